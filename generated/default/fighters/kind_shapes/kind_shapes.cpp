/*
 * Carries out the behaviour the fighter kinds share, mostly from tables: starting actions, arming
 * input windows, turning open windows into moves, moving the body, steering a controlled fighter
 * and handing over to a successor. A request arms a member's countdown in ArmByCode; TryWindowRows
 * or TryRecordFollowUp later finds it open, asks the permission and calls a start slot, while
 * RunKindStart turns a row into a running action. Velocity, acceleration and actionTimer in
 * BodyRecord are reused by each action for its own purpose, so their meaning depends on what the
 * start stored. Effects are described in the fighter's one spawnParams block, which has to be
 * filled anew for each spawn.
 */
#include "quillfang_pch.h"

#include "fighters/kind_shapes/kind_shapes.h"

#include <string>
#include <string_view>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/shared/step_until_done.h"
#include "core/timing/state_latch.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/host_thunk.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "rex/runtime.h"
#include "world/actions/command_dispatch.h"
#include "world/actions/fighter_queries.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

void MoveForward(Guest g, GuestAddr f, int32_t speed) {
  auto& x = g.ref<Fighter>(f).object.body.position[0];
  uint32_t v = uint32_t(x.get());
  // The side is any non-zero facing, and a negative speed moves backwards: facing 0, x 0x50000 and
  // speed -0x10000 give 0x40000.
  x = int32_t(g.ref<Fighter>(f).object.body.facing ? v - uint32_t(speed) : v + uint32_t(speed));
}

bool RepeatSlotUntilSet(Guest g, GuestAddr object, uint32_t slot, const char* what,
                        uint32_t* answer) {
  static rex::OnceKeys<std::string> unanswered;
  // The object's first word is its table, with 4 bytes a slot, so slot 53 is read at +212. The
  // word is looked up once, before the repeat, and serves only the test below; the call itself
  // goes through the table again.
  GuestAddr word = g.u32(g.u32(object) + 4 * slot);
  uint32_t last = 0;
  bool done = StepUntilDone(rex::WorldLog(), what, [&] {
    // Without a function to call the repeat could make no progress, so it ends at once and
    // `answer` stays 0. The warning is keyed by `what`, so two slots repeated under one text share
    // a single warning.
    if (!rex::Answered(word)) {
      if (unanswered.First(std::string_view(what))) {
        rex::WorldLog().warn("{}: slot {} (0x{:08X}) is not built; the repeat ends for the frame",
                             what, slot, word);
      }
      return true;
    }
    last = rex::CallVirtual<uint32_t>(g, object, slot);
    // Only the low byte decides: an answer of 0x100 repeats, though `answer` receives the whole
    // word.
    return uint8_t(last) != 0;
  });
  if (answer) *answer = last;
  return done;
}

uint32_t RunFollowUpCountdown(Guest g, GuestAddr f, uint32_t follow_ups, uint32_t first_gate,
                              uint32_t first_start) {
  BodyRecord& b = g.ref<Fighter>(f).object.body;
  // The count drops before it is tested, so a stored 1 ends on this very call and a stored 3
  // answers 1 twice before ending on the third.
  b.acceleration[2] = SubW(b.acceleration[2], 1);
  if (b.acceleration[2] > 0) return 1;
  // The ending runs before the chain counter is read and before a follow-up starts; the other way
  // round it would end the action just begun.
  Slot(g, f, kind_slot::kEndAction);
  // A negative counter reads as a large one: no follow-up.
  uint32_t k = uint16_t(g.ref<Fighter>(f).object.body.actionTimer);
  // With three follow-ups and a counter of 1, gate first_gate + 1 is asked and slot first_start +
  // 1 runs; a counter of 3 starts nothing and leaves the gate unasked.
  if (k < follow_ups && GateOpen(g, f, first_gate + k)) Slot(g, f, first_start + k);
  return 0;
}

int32_t PointAhead(const BodyRecord& b, uint32_t scale, uint32_t units) {
  // Relies on facing being 0 or 1, unlike MoveForward, which takes any non-zero value. At scale
  // 256 and 8192 units the point lies 32.0 ahead, towards smaller x for facing 1.
  uint32_t dir = uint32_t(2 * int32_t(b.facing) - 1);
  return SubW(b.position[0], MulW(MulW(dir, scale), units));
}

// True means `end` has already run, so the caller must regard the action as left and not go on
// with its step.
bool StepOrEnd(Guest g, GuestAddr f, uint32_t end) {
  Slot(g, f, kind_slot::kStepAnimation);
  if (!SlotByte(g, f, kind_slot::kAnimationFinished)) return false;
  Slot(g, f, end);
  return true;
}

// The first row for the command wins, so a duplicate further down is not reached. A routed slot's
// answer is cut to its low byte, kAnswerOne calls nothing, and a command without a row goes to the
// base dispatch.
uint32_t DispatchKindCommand(Guest g, GuestAddr f, std::span<const CommandRoute> routes) {
  uint8_t command = g.ref<Fighter>(f).object.actor.command;
  for (const CommandRoute& r : routes) {
    if (r.command != command) continue;
    return r.slot == CommandRoute::kAnswerOne ? 1 : uint8_t(Slot(g, f, r.slot));
  }
  return Fighter::DispatchCommand(g, f);
}

// The same routing on the raw guest registers: r3 brings the fighter in and takes the fixed answer
// out. In the other cases the registers are passed on untouched, so the arguments the caller
// loaded reach the slot or the base dispatch.
void ForwardKindCommand(PPCContext& ctx, uint8_t* base, std::span<const CommandRoute> routes) {
  uint8_t command = Guest{ctx, base}.ref<Fighter>(ctx.r3.u32).object.actor.command;
  for (const CommandRoute& r : routes) {
    if (r.command != command) continue;
    if (r.slot == CommandRoute::kAnswerOne) {
      ctx.r3.u64 = 1;
    } else {
      ForwardToSlot(ctx, base, r.slot);
    }
    return;
  }
  Fighter::DispatchCommand(ctx, base);
}

void ConstructTimer(Guest g, GuestAddr member, GuestAddr variant) {
  SequenceTimer::Construct(g, member);
  // Stored after the base construction, so that the variant's table is the one that stands.
  g.ref<SequenceTimer>(member).vtable = variant;
}

// The sign extension matters for a source byte of 0xFF, which reaches the members as 0xFFFFFFFF.
// Any non-zero freezeTimer closes the gate word to exactly 1.
MemberStep MemberStepOf(Guest g, GuestAddr f) {
  const Fighter& v = g.ref<Fighter>(f);
  // The listener's source byte sign-extended, as the base input step passes it to its members.
  return {v.input.pad.held, uint32_t(int32_t(int8_t(v.input.source))),
          v.object.actor.freezeTimer != 0 ? 1u : 0u};
}

namespace {

// Gauge B paid for a cost-gated start: 0 to go ahead.
uint32_t PayStart(Guest g, GuestAddr f, const KindStartRow& row) {
  // Under the rule option the price is a portion of the gauge, taken from guest memory when the
  // row gives an address and from the row's own value otherwise.
  if (GameRuleFlagActive(g)) {
    float ratio = row.ratio ? g.f32(row.ratio) : row.ratioValue;
    // Such a row only asks whether the portion could be paid; nothing is spent here.
    if (row.ratioCheck) return FighterCanAffordGaugeBPortion(g, f, ratio) != 0 ? 0 : 1;
    return FighterSpendGaugeBPortion(g, f, ratio, 0);
  }
  // A row priced only by portion is free without the rule option.
  if (row.ratioOnly) return 0;
  // kCostGaugeMax is a marker, not a price: the cost becomes the full gauge over maxDivisor, so a
  // maximum of 3000 with divisor 3 costs 1000.
  uint32_t cost = row.cost == KindStartRow::kCostGaugeMax
                      ? uint32_t(rex::ppc::DivS32(int32_t(g.ref<Fighter>(f).object.actor.gaugeBMax),
                                                  row.maxDivisor))
                      : row.cost;
  return FighterSpendGaugeB(g, f, cost, row.exact ? 1 : 0);
}

// Writes one entry of a start row. Several fields ignore the entry's value and copy a position or
// the ground line instead, and some park a position in a velocity or acceleration word, where the
// action must read it as a place and not as a rate.
void StoreField(Guest g, GuestAddr f, KindStartRow::Store s) {
  BodyRecord& b = g.ref<Fighter>(f).object.body;
  switch (s.field) {
    case KindStartRow::kNoField:
      break;
    case KindStartRow::kVelX:
      b.velocity[0] = s.value;
      break;
    case KindStartRow::kVelY:
      b.velocity[1] = s.value;
      break;
    case KindStartRow::kAccX:
      b.acceleration[0] = s.value;
      break;
    case KindStartRow::kAccY:
      b.acceleration[1] = s.value;
      break;
    case KindStartRow::kAccZ:
      b.acceleration[2] = s.value;
      break;
    case KindStartRow::kActionTick:
      b.actionTimer = int16_t(s.value);
      break;
    case KindStartRow::kActionFlag:
      g.ref<Fighter>(f).object.actor.actionStarted = uint8_t(s.value);
      break;
    case KindStartRow::kActionParam:
      g.ref<Fighter>(f).object.actor.pushVelocityX = s.value;
      break;
    case KindStartRow::kYAtGround:
      b.position[1] = int32_t(b.familyWord.get());
      break;
    case KindStartRow::kJumpAllowance:
      g.ref<Fighter>(f).object.actor.jumpAllowance = uint8_t(s.value);
      break;
    // Keeps the height at the moment of the start; the word must not be added to the speed as a
    // fall acceleration while it holds this.
    case KindStartRow::kAccYAtY:
      b.acceleration[1] = b.position[1];
      break;
    // The speed word becomes an absolute x that lies `value` ahead: x 0x100000 with value 0x40000
    // gives 0xC0000 for facing 1 and 0x140000 for facing 0.
    case KindStartRow::kVelXAhead: {
      uint32_t x = uint32_t(b.position[0].get());
      b.velocity[0] = int32_t(b.facing ? x - uint32_t(s.value) : x + uint32_t(s.value));
      break;
    }
    case KindStartRow::kVelYAtGround:
      b.velocity[1] = int32_t(b.familyWord.get());
      break;
    case KindStartRow::kVelZAtZ:
      b.velocity[2] = b.position[2];
      break;
    // The target depth is stored first and then clamped in place; +8 is the address of
    // velocity[2], the third 4-byte word.
    case KindStartRow::kVelZBeyondZ:
      b.velocity[2] = AddW(b.position[2], s.value);
      ClampWordToRange(g, GetScaleRecord(g),
                       AddrOf(AddrOf(f, &GameObject::body), &BodyRecord::velocity) + 8);
      break;
    case KindStartRow::kActionTimer:
      g.ref<Fighter>(f).object.body.actionTimer = int16_t(s.value);
      break;
    case KindStartRow::kClearStepCounter:
      ClearStepCounter(g, f);
      break;
    // An x relative to the view's centre, independent of where the fighter stands or faces.
    case KindStartRow::kVelXAtViewCentre:
      b.velocity[0] = AddW(g.ref<PlayWork>(GetPlayWork(g)).centreX, s.value);
      break;
    case KindStartRow::kVelYAtY:
      b.velocity[1] = b.position[1];
      break;
    case KindStartRow::kClearUpdateCounter: {
      ClampedCounter& c = g.ref<Fighter>(f).updateCounterA;
      c.count = 0;
      c.unused4 = 0;
      c.limit = 0;
      break;
    }
  }
}

}  // namespace

// Runs a start in a fixed order: payment, draw layer, diversion, reset, action, stores, hooks,
// rule-option overrides, sounds and tail. It answers 0 only for a refused payment or when a
// diverted slot does; an action started here answers 1.
uint32_t RunKindStart(Guest g, GuestAddr f, const KindStartRow& row) {
  // This hook runs even when the payment below is refused.
  if (row.beforeCost) Slot(g, f, kind_slot::kBeforeStart);
  // A row with cost 0 and no ratioOnly skips the payment altogether, under the rule option too.
  if ((row.cost != 0 || row.ratioOnly) && PayStart(g, f, row) != 0) return 0;
  if (row.fixedLayer) {
    g.ref<Fighter>(f).object.body.drawLayer = int16_t(row.layerBase);
  } else if (!row.keepLayer) {
    SetDrawBias(g, f, row.layerBase);
  }
  // The diversion comes after the payment, so the other slot starts with the price already taken,
  // but before the reset, while the current action can still be asked for.
  if (row.divertSlot != 0 && int32_t(Slot(g, f, kind_slot::kCurrentAction)) == row.divertAction) {
    return Slot(g, f, row.divertSlot);
  }
  if (row.paramFirst) g.ref<Fighter>(f).object.actor.pushVelocityX = 0;
  if (row.hooks == KindStartRow::kBeforeStart || row.hooks == KindStartRow::kBeforeAndAfter) {
    Slot(g, f, kind_slot::kBeforeStart);
  }
  // The reset has to precede the action and the row's stores, or it could undo what they set up.
  ResetForAction(g, f, row.clear);
  // Going through the slot lets the fighter's class answer the request itself; the other way
  // starts the sequence directly.
  if (row.throughRequest) {
    Slot(g, f, kind_slot::kRequestAction, uint32_t(row.action));
  } else {
    StartActionSlot(g, f, row.action);
  }
  ActorRecord& a = g.ref<Fighter>(f).object.actor;
  // Written after the action was started, so the row's command is the one that stands.
  a.command = row.command;
  if (!row.keepActionFlag) a.actionStarted = 0;
  // The order of the stores counts, since some read what others write: kYAtGround before kAccYAtY
  // keeps the ground line, after it the old height.
  for (const KindStartRow::Store& s : row.stores) StoreField(g, f, s);
  if (row.hooks == KindStartRow::kBeforeAndAfter || row.hooks == KindStartRow::kAfterOnly) {
    if (row.afterWithArgs) {
      rex::CallVirtual<uint32_t>(g, f, kind_slot::kAfterStart, uint32_t(row.afterArgs[0]),
                                 uint32_t(row.afterArgs[1]), uint32_t(row.afterArgs[2]));
    } else {
      Slot(g, f, kind_slot::kAfterStart);
    }
  }
  // ruledStore2 does not count by itself: it is applied only when the row also has a ruled command
  // or a first ruled store.
  bool ruled = row.ruledCommand != 0 || row.ruledStore.field != KindStartRow::kNoField;
  // These come after the plain stores and the after-start hook, so under the rule option they
  // replace what those wrote.
  if (ruled && GameRuleFlagActive(g)) {
    StoreField(g, f, row.ruledStore);
    StoreField(g, f, row.ruledStore2);
    if (row.ruledCommand != 0) g.ref<Fighter>(f).object.actor.command = row.ruledCommand;
  }
  int32_t sound = row.sound;
  // soundElse replaces the first sound for every kind but soundKind; sound2 plays for both.
  if (row.soundElse != KindStartRow::kNoSound &&
      g.ref<Fighter>(f).object.body.kind != row.soundKind) {
    sound = row.soundElse;
  }
  if (sound != KindStartRow::kNoSound) TriggerSoundEffect(g, sound, 0);
  if (row.sound2 != KindStartRow::kNoSound) TriggerSoundEffect(g, row.sound2, 0);
  // Last of all, so the tail sees the finished start and may change any of it.
  if (row.tail != nullptr) row.tail(g, f, row.tailValue);
  return 1;
}

namespace {

// The side byte a timer row arms with.
uint32_t ArmedSide(const ArmingRow& row, uint32_t value) {
  switch (row.value) {
    case ArmingRow::kGiven:
      return value;
    case ArmingRow::kInverted:
      return value == 0 ? 1 : 0;
    case ArmingRow::kFixed0:
      return 0;
    case ArmingRow::kFixed1:
      return 1;
  }
  return value;
}

}  // namespace

bool ArmByCode(Guest g, GuestAddr f, std::span<const ArmingRow> rows, int32_t code,
               uint32_t value) {
  // The base's own members are restarted first, for any code, whether or not a row below matches.
  Fighter::ResetSequenceCounter(g, f, uint32_t(code));
  for (const ArmingRow& row : rows) {
    if (row.code != code) continue;
    // Only the low byte of the value picks the alternate member, so 0x100 counts as 0.
    bool alternate = row.alternateByValue ? uint8_t(value) != 0 : GameRuleFlagActive(g);
    // A ruledOffset of 0 means there is no second member, so offset 0 cannot serve as an
    // alternate.
    uint32_t offset = row.ruledOffset && alternate ? row.ruledOffset : row.offset;
    GuestAddr member = f + offset;
    switch (row.member) {
      case ArmingRow::kTimer:
        SequenceArmByKind(g, member, row.mask, ArmedSide(row, value), ArmingRow::kArmFrames);
        break;
      case ArmingRow::kPressRecord:
        // An outputLength of 8 opens the record for a count of 9.
        TimedCallbackSlot::Start(g, AddrOf(member, &MultiPressRecord::output),
                                 g.ref<MultiPressRecord>(member).outputLength + 1);
        break;
      case ArmingRow::kChordRecord:
        TimedCallbackSlot::Start(g, AddrOf(member, &ChordRecord::output),
                                 g.ref<ChordRecord>(member).outputLength + 1);
        break;
    }
    // One row at most is armed for a code; later rows with the same code are passed over.
    return true;
  }
  return false;
}

// Only asks for the next state: in state 1 it stores 2 as pending, and the current state holds
// until the latch is next committed. It counts from the snapshot taken at the commit, so calling
// it twice in one step does not skip a state. The 0 lets a step return the call directly.
uint32_t ActionLatch::Advance() const {
  g.ref<Fighter>(fighter).actionState.pending = int16_t(state + 1);
  return 0;
}

// Belongs at the start of a step, before the state is read, since the commit is what brings a
// pending state into force. The result is a snapshot; `entered` marks the step in which the state
// changed.
ActionLatch CommitActionLatch(Guest g, GuestAddr fighter) {
  StateLatchCommit(g, AddrOf(fighter, &Fighter::actionState));
  const StateLatch& s = g.ref<Fighter>(fighter).actionState;
  return {g, fighter, uint16_t(s.current), s.changed != 0};
}

void ClearStepCounter(Guest g, GuestAddr fighter) {
  ClampedCounter& tick = g.ref<Fighter>(fighter).stepCounter;
  tick.count = 0;
  tick.unused4 = 0;
  tick.limit = 0;
}

void GrowCharge(Guest g, GuestAddr fighter, uint32_t shift, int32_t divisor) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // The 1 added makes a stat of 0 grow as well. Stat 3 with shift 16 and divisor 4 adds (4 << 16)
  // / 4, which is 1.0.
  int32_t step = DivS32(int32_t((uint32_t(f.object.actor.stats[2]) + 1) << shift), divisor);
  b.acceleration[2] = AddW(b.acceleration[2], step);
}

void StartBeamCountdown(Guest g, GuestAddr fighter) {
  constexpr int32_t kLongest = 254;
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t c = b.acceleration[2];
  // A quarter of the charge in whole frames: 64.0 gives 16. Results up to 253 stay as they are and
  // anything above becomes 254.
  int32_t frames = rex::ppc::Sraw(DivS32(c, 4), 16);
  b.actionTimer = int16_t(frames > kLongest - 1 ? kLongest : frames);
  // An eighth of the charge, which StepBeamCountdown takes off in each of its last updates. Timer
  // values 7 down to 0 make eight of them, so a charge of 64.0 loses 8.0 at a time and ends at 0.
  b.acceleration[1] = DivS32(c, 8);
}

bool StepBeamCountdown(Guest g, GuestAddr fighter) {
  constexpr int16_t kLastFrames = 8;
  constexpr int32_t kRise = Fixed16(16);  // an update
  // A beam that is gone stops the growth of acceleration[0] but not the fighter's own countdown.
  if (GuestAddr beam = HandleGet(g, AddrOf(fighter, &Fighter::handle384))) {
    // Tested for equality, so the beam is given its remaining frames once, as the fighter's timer
    // passes 8.
    if (g.ref<Fighter>(fighter).object.body.actionTimer == kLastFrames) {
      g.ref<GameObject>(beam).body.actionTimer = kLastFrames;
    }
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    b.acceleration[0] = AddW(b.acceleration[0], kRise);
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (b.actionTimer < kLastFrames) b.acceleration[2] = SubW(b.acceleration[2], b.acceleration[1]);
  b.actionTimer = int16_t(b.actionTimer - 1);
  // The update that finds the timer at 0 still drains the charge and then answers true, so a timer
  // of 16 takes 17 calls.
  return b.actionTimer < 0;
}

void SpawnChargeSpark(Guest g, GuestAddr fighter, int32_t cx, int32_t cy, int32_t ax, int32_t ay,
                      int32_t variant) {
  constexpr int32_t kSpread = Fixed16(192);
  constexpr int32_t kHalfSpread = Fixed16(96);
  constexpr int32_t kExtent = 64;
  // Three separate statements fix the order of the draws as x, y, z; inside the call's argument
  // list C++ would leave it open.
  int32_t r1 = RandomBelow(g, kSpread);
  int32_t r2 = RandomBelow(g, kSpread);
  int32_t r3 = RandomBelow(g, kSpread);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t z = b.position[2];
  // Each draw below 192.0 less 96.0 scatters the first point from -96.0 up to just under +96.0
  // around the centre. The second point is not scattered and uses the fighter's depth.
  SpawnEffectB18At(g, AddW(SubW(cx, kHalfSpread), r1), AddW(SubW(cy, kHalfSpread), r2),
                   AddW(SubW(z, kHalfSpread), r3), ax, ay, z, kExtent, b.drawLayer + 1, variant);
}

void FallStep(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  MoveForward(g, fighter, b.velocity[0]);
  // The speed changes before it is applied: vy -0x10000 with ay 0x3000 becomes -0xD000, and y
  // rises by 0xD000 in the same update.
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
}

uint32_t RunAirborneTail(Guest g, GuestAddr fighter) {
  constexpr uint32_t kAirFollowUpButton = 0x01;
  FallStep(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // Has to stay ahead of the ground test: a press on the landing update takes the follow-up, and
  // the landing slot is not called.
  if ((f.input.pad.pressed & kAirFollowUpButton) != 0 && f.object.actor.jumpAllowance != 0) {
    Slot(g, fighter, kind_slot::kAirFollowUp);
    return 0;
  }
  if (b.position[1] >= int32_t(b.familyWord.get())) {
    Slot(g, fighter, kind_slot::kFinishAction);
    return 0;
  }
  return 1;
}

// Steps a controller's life, and `decide` runs only in the running state. A fresh controller
// spends its first call on the change to running, so its first decision falls on the second. Once
// a finish is requested, `dropped` is set on that call and on each later one; unknown states
// answer 1 and change nothing.
uint32_t StepControllerState(Guest g, GuestAddr controller, uint32_t decide) {
  FighterController& c = g.ref<FighterController>(controller);
  switch (uint16_t(c.parameter)) {
    case ControllerState::kFresh:
      c.viewTargetTimer = 0;
      c.parameter = int16_t(ControllerState::kRunning);
      return 1;
    case ControllerState::kRunning:
      return rex::CallVirtual<uint32_t>(g, controller, decide);
    case ControllerState::kFinishRequested:
      c.parameter = int16_t(ControllerState::kFinished);
      c.dropped = 1;
      return 1;
    case ControllerState::kFinished:
      c.dropped = 1;
      return 1;
    default:
      return 1;
  }
}

uint32_t RunKindJump(Guest g, GuestAddr fighter, int32_t still_frames) {
  constexpr int32_t kFallGravity = 12288;  // 0.1875
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // The arc waits until the frame is past still_frames, and stops for good once a landing has
  // raised byte242.
  if (f.object.actor.byte242 == 0 && CurrentAnimationFrame(g, fighter) > still_frames) {
    if (b.velocity[1] < 0) {
      int32_t vx = b.velocity[0];
      // The old speed is tested, not the new one. From 0x1000 a brake of -0x3000 gives -0x2000 for
      // one update, and the next sets 0.
      b.velocity[0] = vx > 0 ? AddW(vx, b.acceleration[0]) : 0;
      MoveForward(g, fighter, b.velocity[0]);
    } else {
      b.acceleration[1] = kFallGravity;
    }
    b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    if (b.position[1] >= int32_t(b.familyWord.get()) &&
        SlotByte(g, fighter, kind_slot::kCheckLanding)) {
      Slot(g, fighter, kind_slot::kLand);
      Slot(g, fighter, kind_slot::kAfterLand);
      f.object.actor.byte242 = uint8_t(f.object.actor.byte242 + 1);
      // The landing does not end the action: it answers 1, and kEndAction follows in a later call,
      // when the animation has finished.
      return 1;
    }
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

namespace {

// A window row's member: its countdown (above 0 while open), its button bits and its reset.
int32_t WindowCount(Guest g, GuestAddr member, WindowRow::Record record) {
  switch (record) {
    case WindowRow::kTimer:
      return g.ref<SequenceTimer>(member).output.count;
    case WindowRow::kPressRecord:
      return g.ref<MultiPressRecord>(member).output.count;
    case WindowRow::kChordRecord:
      return g.ref<ChordRecord>(member).output.count;
  }
  // A record type outside the enum counts as closed, so its row is passed over.
  return 0;
}
// The record type must match the member at the row's offset, because each kind has its own layout
// and its own reset.
void ResetWindow(Guest g, GuestAddr member, WindowRow::Record record) {
  switch (record) {
    case WindowRow::kTimer:
      SequenceTimerReset(g, member);
      break;
    case WindowRow::kPressRecord:
      LatchRecordInit(g, member);
      break;
    case WindowRow::kChordRecord:
      ClearSequenceWords(g, member);
      break;
  }
}
bool FlagFree(Guest g, GuestAddr f, uint8_t flag) {
  // kNoFlag is a marker and is answered as free without asking the fighter.
  return flag == WindowRow::kNoFlag || Fighter::TestFlag1860(g, f, flag) == 0;
}

}  // namespace

// Walks the rows in table order, so a row's place is its priority. A row that fails a test leaves
// its window open for a later call; a row that gets through consumes its window, and normally ends
// the walk.
bool TryWindowRows(Guest g, GuestAddr f, std::span<const WindowRow> rows) {
  constexpr uint32_t kDirectionBits = 0x0F;
  auto allowed = [&](uint32_t a, uint32_t b) {
    return uint8_t(rex::CallVirtual<uint32_t>(g, f, Fighter::kSlot230, a, b)) != 0;
  };
  for (const WindowRow& w : rows) {
    GuestAddr member = f + w.member;
    if (w.perBitGates) {
      if (WindowCount(g, member, w.record) <= 0) continue;
      // These rows read the member as a SequenceTimer, whatever `record` says.
      uint8_t bits = g.ref<SequenceTimer>(member).buttonFlags;
      uint32_t start = WindowRow::kNoStart;
      if ((bits & 2) && allowed(w.gateBit1[0], w.gateBit1[1])) {
        start = w.startBit1;
      } else if ((bits & 3) == 1 && allowed(w.gateBit0[0], w.gateBit0[1])) {
        start = w.startBit0;
      }
      if (start == WindowRow::kNoStart) continue;
      Slot(g, f, start);
      if (w.restoreFacing) {
        // The start may turn the fighter, so the stored side is written after it, and before the
        // reset clears the window.
        g.ref<Fighter>(f).object.body.facing = g.ref<SequenceTimer>(member).outputSide;
      }
      ResetWindow(g, member, w.record);
      return true;
    }
    if (w.pairGate ? !allowed(w.gate, w.gate2) : !GateOpen(g, f, w.gate)) continue;
    // Every option bit is needed: options 3 against a flag word of 1 skips the row.
    if (w.options != 0 && (GameStateView(g).profile.flagWord & w.options) != w.options) continue;
    if (WindowCount(g, member, w.record) <= 0) continue;
    if (w.stillUnlessRuled && !GameRuleFlagActive(g) &&
        (g.ref<Fighter>(f).input.pad.held & kDirectionBits) != 0) {
      continue;
    }
    bool timer = w.record == WindowRow::kTimer;
    // Press and chord records count as having no bits, so they take the startNone path, and one
    // with `needs` set can never pass.
    uint8_t bits = timer ? g.ref<SequenceTimer>(member).buttonFlags : 0;
    if ((bits & w.needs) != w.needs) continue;
    uint32_t start = WindowRow::kNoStart;
    uint8_t flag = WindowRow::kNoFlag;
    auto free = [&](uint8_t bit) { return w.flagsUntested || FlagFree(g, f, bit); };
    // A used flag on bit 1 falls through to bit 0 when both are set. With bit 1 alone nothing
    // starts, because the last branch needs both bits clear.
    if ((bits & 2) && free(w.flagBit1)) {
      start = w.startBit1, flag = w.flagBit1;
    } else if ((bits & 1) && free(w.flagBit0)) {
      start = w.startBit0, flag = w.flagBit0;
    } else if ((bits & 3) == 0) {
      // Bit 2's start has no one-shot flag of its own, so `flag` stays kNoFlag.
      if ((bits & 4) && w.startBit2 != WindowRow::kNoStart) {
        start = w.startBit2;
      } else if (free(w.flagNone)) {
        start = w.startNone, flag = w.flagNone;
      }
    }
    if (start == WindowRow::kNoStart && (w.passUnstarted || w.failUnstarted)) {
      ResetWindow(g, member, w.record);
      if (w.failUnstarted) return false;
      continue;
    }
    // Without passUnstarted or failUnstarted, a window that starts nothing still goes through the
    // facing and the reset below and normally answers true.
    if (start != WindowRow::kNoStart) {
      Slot(g, f, start);
      if (flag != WindowRow::kNoFlag) Fighter::SetFlag1860(g, f, flag, 1);
    }
    if (w.restoreFacing && timer) {
      uint8_t stored = g.ref<SequenceTimer>(member).outputSide;
      g.ref<Fighter>(f).object.body.facing = w.invertFacing ? (stored == 0 ? 1 : 0) : stored;
    }
    // Written last, so it wins over a restored facing.
    if (w.setFacing != WindowRow::kNoFlag) g.ref<Fighter>(f).object.body.facing = w.setFacing;
    ResetWindow(g, member, w.record);
    // The window is already consumed here; only the walk goes on, so a later row can start on top
    // of this one.
    if (w.goOnCommand != 0 && g.ref<Fighter>(f).object.actor.command == w.goOnCommand) {
      continue;
    }
    return true;
  }
  return false;
}

bool TryRecordFollowUp(Guest g, GuestAddr f, const RecordFollowUpRow& row) {
  constexpr uint8_t kContactBits = 0x07;
  constexpr uint32_t kDirectionBits = 0x0F;
  // Each refusal in this function leaves the record as it is, so it can still be used while its
  // count lasts.
  if (!GateOpen(g, f, row.gate)) return false;
  bool ruled = GameRuleFlagActive(g);
  GuestAddr record = f + (ruled ? row.ruledRecord : row.record);
  int32_t action = int32_t(Slot(g, f, kind_slot::kCurrentAction));
  bool open = g.ref<MultiPressRecord>(record).output.count > 0;
  if (ruled) {
    if (action == 164 || !open) return false;
  } else {
    const Fighter& v = g.ref<Fighter>(f);
    if (action != 162 || (v.object.actor.actionFlags & kContactBits) == 0 || !open ||
        (v.input.pad.held & kDirectionBits) != 0) {
      return false;
    }
  }
  Slot(g, f, row.start);
  // Cleared only after the start has run, and then it cannot start a second move.
  LatchRecordInit(g, record);
  return true;
}

float ColourFull(Guest g) {
  return g.f32(addr::kCoordHigh);
}
float ColourNone(Guest g) {
  return g.f32(addr::kCoordLow);
}

void EndByGauge(Guest g, GuestAddr f) {
  // Read before the slot is called, since ending the action may change the gauge.
  bool negative = g.ref<Fighter>(f).object.actor.gaugeB < 0;
  Slot(g, f, negative ? kind_slot::kEndActionNegative : kind_slot::kEndAction);
}

void TagAttackObject(Guest g, GuestAddr f, GuestAddr object) {
  const ActorRecord& a = g.ref<Fighter>(f).object.actor;
  ActorRecord& o = g.ref<GameObject>(object).actor;
  o.slotCopy = a.slotCopy;
  o.team = a.team;
  // Both team bytes of the object take the owner's `team`; the owner's own teamB is not used.
  o.teamB = a.team;
  // The level word the attack object lends its owner (+340).
  if (Settings::GetDisplayMode(g, GetSettings(g)) != 1) g.ref<GameObject>(object).word340 = 0;
}

void HoldAttackObject34(Guest g, GuestAddr fighter, int32_t value, uint8_t command) {
  GuestAddr a = CreateAttackObject34(g, fighter, fighter, value, command);
  // A failed creation gives 0, which must not be tagged. The handle call below gets the result in
  // either case.
  if (a != 0) TagAttackObject(g, fighter, a);
  HandleRelease(g, AddrOf(AddrOf(fighter, &GameObject::actor), &ActorRecord::handles), a);
}

// A special in four latched states: step the animation, wait for the fire frame and throw the
// whole fan at once, wait for the callback count, then fade and wait for the animation's end. Each
// move to the next state takes effect at a later call's commit.
uint32_t RunFanSpecial(Guest g, GuestAddr fighter, const FanRow& row) {
  constexpr int32_t kShotSound = 29;
  ActionLatch l = CommitActionLatch(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  switch (l.state) {
    case 0:
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1: {
      if (CurrentAnimationFrame(g, fighter) < row.fireFrame) return 1;
      uint8_t stat = f.object.actor.stats[2];
      // k is the last index, so k + 1 shots fly: stat 5 with divisor 2 gives k = 2 and three
      // shots, while a stat at or above the limit gives seven.
      int32_t k = stat < row.limit ? stat / row.divisor : 6;
      BodyRecord& b = f.object.body;
      TransformRecord& e = f.spawnParams;
      GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
      int32_t sx = b.scaleX, sy = b.scaleY;
      int32_t dir = 2 * int32_t(int8_t(b.facing)) - 1;
      for (int32_t i = 0; i <= k; ++i) {
        // The fan is centred on 256: step 32 with k = 2 gives 224, 256 and 288. The mirror below
        // turns these into 800, 768 and 736.
        int32_t angle = 256 - row.step / 2 * k + row.step * i;
        if (b.facing != 0) angle = 1024 - angle;
        int32_t sn = int16_t(SinFromTable(g, angle));
        int32_t cs = int16_t(CosFromTable(g, angle));
        // Without the reset the block keeps whatever earlier spawns left in the fields not written
        // here.
        if (row.resetBlock) ResetTransformRecord(g, block);
        e.velocity[0] = sn;
        e.velocity[1] = cs;
        e.displayParam = row.display;
        e.spriteParam = row.display;
        GuestAddr shot = 0;
        if (row.shot == FanRow::kShot01) {
          // dir is 1 for facing 1, so the `ahead` part moves towards smaller x, as MoveForward
          // does. With sx 256 and ahead 512 it is 256 * 512 * 64, or 128.0.
          uint32_t ox = uint32_t(sn * sx / 256) - uint32_t(dir) * uint32_t(sx) * row.ahead;
          e.position[0] = AddW(b.position[0], MulW(ox, 64));
          uint32_t oy = uint32_t(sy) * row.up + uint32_t(cs * sy / 256);
          e.position[1] = SubW(b.position[1], MulW(oy, 64));
          shot = CreateAttackObject01FromTemplate(g, fighter, block);
        } else {
          shot = CreateAttackObject03(g, fighter, block);
        }
        // A shot that could not be created makes neither sound nor impact, and the rest of the fan
        // still flies.
        if (shot) {
          TriggerSoundEffect(g, kShotSound, 0);
          const BodyRecord& o = g.ref<GameObject>(shot).body;
          SpawnEffectB28At(g, o.position[0], o.position[1], o.position[2], o.scale, o.drawLayer,
                           row.impactVariant);
        }
      }
      Slot(g, fighter, kind_slot::kAttackEventA);
      float full = ColourFull(g), none = ColourNone(g);
      if (row.fadeRed) {
        Fighter::SetColourVectorsFromSetting(g, fighter, full, none, none, 4);
      } else {
        Fighter::SetColourVectorsFromSetting(g, fighter, none, full, full, 4);
      }
      Fighter& after = g.ref<Fighter>(fighter);
      // The same 4 as the colour change above. State 2 waits for this count to run out but does
      // not lower it itself.
      after.stepCallback.count = 4;
      after.stepCallback.total = 4;
      return l.Advance();
    }
    case 2:
      if (f.stepCallback.count > 0) return 1;
      return l.Advance();
    case 3:
      // Only on the first call in this state, or the 30-step fade would start over on each update.
      if (l.entered) {
        Fighter::SetColourVectorsFromSetting(g, fighter, ColourNone(g), ColourNone(g),
                                             ColourNone(g), 30);
      }
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
        EndByGauge(g, fighter);
        return 0;
      }
      return 1;
    default:
      return 1;
  }
}

namespace {

int32_t AbsDiff(int32_t a, int32_t b) {
  // The unsigned difference wraps instead of overflowing: 3 and 10 give 0xFFFFFFF9, negated to 7.
  uint32_t d = uint32_t(a) - uint32_t(b);
  return int32_t(int32_t(d) < 0 ? 0u - d : d);
}

}  // namespace

bool ResolveDuel(Guest g, GuestAddr controller, Duel& d) {
  d.own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  d.opponent = HandleGet(g, AddrOf(controller, &FighterController::third));
  // On false only the two addresses are set; the distances and flags in `d` keep their old
  // contents and must not be used.
  if (!d.own || !d.opponent) return false;
  const BodyRecord& o = g.ref<Fighter>(d.own).object.body;
  const BodyRecord& t = g.ref<Fighter>(d.opponent).object.body;
  d.dx = AbsDiff(o.position[0], t.position[0]);
  d.dy = AbsDiff(o.position[1], t.position[1]);
  d.dz = AbsDiff(o.position[2], t.position[2]);
  int32_t oy = o.position[1], ty = t.position[1];
  int32_t og = int32_t(o.familyWord.get()), tg = int32_t(t.familyWord.get());
  // Standing means exactly on the ground line and air means above it, so a fighter below its line
  // is neither.
  d.ownStanding = oy == og;
  d.opponentStanding = ty == tg;
  d.ownAir = oy < og;
  d.opponentAir = ty < tg;
  d.ownAbove = oy < ty;
  d.ownBelow = oy > ty;
  // Equal x counts as left.
  d.toward = o.position[0] < t.position[0] ? Fighter::kInputRight : Fighter::kInputLeft;
  return true;
}

void Press(Guest g, GuestAddr controller, const Duel& d, uint32_t word, uint32_t word2) {
  Fighter& f = g.ref<Fighter>(d.own);
  // Replaces both input words whole, so KeepRange, which adds bits to the held word, has to come
  // after it.
  f.input.pad.held = word;
  f.input.pad.pressed = word2;
  TurnOwnTowardTarget(g, d.own, d.opponent);
}

void Special(Guest g, GuestAddr controller, const Duel& d, int32_t code) {
  // The turn must come first, because the facing read below becomes the window's value byte.
  TurnOwnTowardTarget(g, d.own, d.opponent);
  // The controllers pass no value of their own: the fighter's facing is the window's value byte.
  uint32_t facing = g.ref<Fighter>(d.own).object.body.facing;
  rex::CallVirtual<void>(g, d.own, kind_slot::kRequestInputSequence, uint32_t(code), facing);
}

bool Available(Guest g, GuestAddr controller, uint32_t gate) {
  return uint8_t(OwnFighterSlot(g, controller, Fighter::kSlot231, gate)) != 0;
}

bool Chance(Guest g, int32_t n) {
  // One in n: n = 4 succeeds for one of four values, and n = 1 every time.
  return RandomBelow(g, n) == 0;
}

// The reference is to the fighter's single block, so a second call wipes what the first caller
// filled in. Finish one spawn before asking again.
TransformRecord& FreshSpawnParams(Guest g, GuestAddr fighter) {
  ResetTransformRecord(g, AddrOf(fighter, &Fighter::spawnParams));
  return g.ref<Fighter>(fighter).spawnParams;
}

void StartOpeningPose(Guest g, GuestAddr own) {
  constexpr int32_t kOpeningSequence = 16;
  constexpr uint8_t kOpeningCommand = 2;
  BeginAction(g, own);
  StartActionSlot(g, own, kOpeningSequence);
  Fighter& v = g.ref<Fighter>(own);
  // Set after the sequence has started, so that this command stands. Only the speeds are cleared
  // here; the accelerations are left alone.
  v.object.actor.command = kOpeningCommand;
  v.object.body.velocity[0] = 0;
  v.object.body.velocity[1] = 0;
}

bool TargetNearest(Guest g, GuestAddr controller, GuestAddr own, uint32_t decide) {
  constexpr int32_t kLastCommonAction = 29;
  GuestAddr target = AddrOf(controller, &FighterController::third);
  HandleRelease(g, target, FindNearestOpponent(g, own));
  // Without an opponent no decision is made, but the action is still tested below. That test comes
  // after `decide`, so it judges an action the decision has just started.
  if (HandleGet(g, target)) rex::CallVirtual<uint32_t>(g, controller, decide);
  return FighterActionIn96To159(g, own) != 0 ||
         int32_t(Slot(g, own, kind_slot::kCurrentAction)) <= kLastCommonAction;
}

void KeepRange(Guest g, const Duel& d) {
  constexpr int32_t kNearX = rex::ppc::Fixed16(96), kFarX = rex::ppc::Fixed16(192);
  constexpr int32_t kNearY = rex::ppc::Fixed16(96), kFarY = rex::ppc::Fixed16(128);
  constexpr int32_t kDepth = rex::ppc::Fixed16(6);
  Fighter& f = g.ref<Fighter>(d.own);
  const BodyRecord& o = f.object.body;
  const BodyRecord& p = g.ref<Fighter>(d.opponent).object.body;
  uint32_t w = f.input.pad.held;
  // Too near presses away and too far presses towards; from 96.0 to 192.0 no x bit is added. With
  // the fighter at the larger x, a gap of 60.0 adds 0x08 and one of 200.0 adds 0x04.
  if (d.dx < kNearX) w |= o.position[0] > p.position[0] ? 0x08 : 0x04;
  if (d.dx > kFarX) w |= o.position[0] <= p.position[0] ? 0x08 : 0x04;
  // y grows downward, so 0x02 moves to larger y. Here the free band runs from 96.0 to 128.0.
  if (d.dy < kNearY) w |= o.position[1] > p.position[1] ? 0x02 : 0x01;
  if (d.dy > kFarY) w |= o.position[1] > p.position[1] ? 0x01 : 0x02;
  // Depth is only ever closed, never widened.
  if (d.dz > kDepth) w |= o.position[2] <= p.position[2] ? 0x20 : 0x10;
  f.input.pad.held = w;
}

GuestAddr HandOverToSuccessor(Guest g, GuestAddr fighter, GuestAddr effect_handle,
                              const Successor& successor) {
  constexpr uint8_t kEndEffect = 1;
  if (GuestAddr effect = HandleGet(g, effect_handle)) {
    g.ref<GameObject>(effect).actor.command = kEndEffect;
  }
  // Copied out before the spawn, which reuses the same slot number, so the successor gets the
  // state as it was beforehand.
  const GameObject& o = g.ref<Fighter>(fighter).object;
  const uint8_t slot = o.actor.slot;
  const uint8_t level = o.actor.level;
  const int32_t x = o.body.position[0];
  const int32_t floor = int32_t(o.body.familyWord.get());
  const int32_t z = o.body.position[2];
  const uint8_t facing = o.body.facing;
  GuestAddr next;
  {
    // The record needs a guest address, so it lives on the guest stack, and the braces give the
    // frame back right after the spawn. It is cleared first because stack memory holds leftovers.
    rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
    ClearSpawnRecord(g, frame.addr());
    SpawnRecord& r = g.ref<SpawnRecord>(frame.addr());
    if (successor.copyLevel) r.level = level;
    r.controller = successor.controller;
    r.flags = 0;
    next = SpawnFighter(g, frame.addr(), successor.kind, slot, x, z);
  }
  if (next) {
    BeginAction(g, next);
    ClearActionCounters(g, next);
    StartActionSlot(g, next, successor.sequence);
    GameObject& n = g.ref<Fighter>(next).object;
    // The spawn takes only x and z; y is the old fighter's ground line when the row asks for it.
    if (successor.floorY) n.body.position[1] = floor;
    n.body.facing = facing;
    n.actor.command = successor.command;
    n.actor.actionStarted = 0;
  } else {
    REX_LOG_ONCE(rex::WorldLog(), warn,
                 "the kind-{} successor could not be spawned; the fighter leaves all the same",
                 successor.kind);
  }
  // Set whether or not a successor came, so a returned 0 means the fighter leaves with nobody in
  // its place.
  g.ref<Fighter>(fighter).object.finished = 1;
  return next;
}

void ThrowBoltPairs(Guest g, GuestAddr fighter, int32_t n, uint32_t up, uint32_t spread,
                    uint32_t kind) {
  // Two independent draws at one in n, so a call throws none, two or four bolts. Both bolts of a
  // pair get the same arguments, including the index from 1 to 6.
  for (int draw = 0; draw < 2; ++draw) {
    if (RandomBelow(g, n) != 0) continue;
    const int32_t index = RandomBelow(g, 6) + 1;
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    const int32_t x = b.position[0], y = b.position[1], z = b.position[2];
    // Smaller y is higher: scaleY 256 with `up` 24576 puts the top 96.0 above the fighter.
    const int32_t top = SubW(y, MulW(uint32_t(b.scaleY.get()), up));
    for (int pair = 0; pair < 2; ++pair)
      CreateEffectC49(g, x, top, z, x, y, z, spread, kind, index);
  }
}

FlashPoint ThrowFlash(Guest g, GuestAddr fighter, uint32_t ahead, uint32_t up, int32_t extent) {
  constexpr int32_t kGlowLayer = -20;
  constexpr int32_t kGlowVariant = 1;
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  const uint32_t size = uint32_t(b.scale.get());
  // Both effects use this one point, and it is returned so that the caller can place more there.
  const FlashPoint p{PointAhead(b, size, ahead), SubW(b.position[1], MulW(size, up))};
  const int32_t z = b.position[2];
  TransformRecord& t = FreshSpawnParams(g, fighter);
  t.position[0] = p.x;
  t.position[1] = p.y;
  t.position[2] = z;
  t.extent = extent;
  t.displayParam = 1;
  t.spriteParam = 1;
  t.drawLayer = int16_t(b.drawLayer + 1);
  t.facing = b.facing;
  CreateEffectC01(g, AddrOf(fighter, &Fighter::spawnParams));
  SpawnEffectB11At(g, p.x, p.y, z, extent, kGlowLayer, kGlowVariant);
  return p;
}

}  // namespace qf

namespace qf {

namespace {

// The burst of a hand-over's step 3.
void HandOverBurst(Guest g, GuestAddr fighter, GuestAddr effect_handle,
                   const HandOverStepRow& row) {
  constexpr int32_t kSoundBurst = 38;
  constexpr int16_t kLayerBelow = -20;
  const GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  TriggerSoundEffect(g, kSoundBurst, 0);
  {
    // Each of the three effects gets a freshly reset block, so no field set for one carries over
    // into the next.
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.halves108[1] = 120;
    t.halves108[0] = -1;
    t.halves108[2] = 120;
    const float level = g.f32(addr::kCoordHigh);
    Set4Floats(g, AddrOf(block, &TransformRecord::colour), level, level, level, level);
  }
  // Kept in the handle that HandOverToSuccessor later resolves to tell this effect to end.
  HandleRelease(g, effect_handle, CreateEffectC34(g, block));
  {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    t.drawLayer = kLayerBelow;
    t.defaultSound = 0;
    t.halves108[0] = 200;
    t.offset[0] = int32_t(b.position[0]);
    // The ground line and not the fighter's y, which RunHandOverStep has been raising.
    t.offset[1] = int32_t(b.familyWord.get());
    t.offset[2] = int32_t(b.position[2]);
    t.extent = MulW(4, uint32_t(b.scale.get()));
  }
  CreateEffectC13(g, 0, block);
  TriggerSoundEffect(g, row.pillarSound, 0);
  {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    t.offset[0] = 0;
    t.offset[1] = row.blastDrop;
    t.halves108[1] = 4;
    t.halves108[0] = 80;
    t.halves108[2] = 120;
  }
  CreateEffectC38(g, fighter, block);
  RequestGlobalEffect260(g);
}

}  // namespace

uint32_t RunHandOverStep(Guest g, GuestAddr fighter, GuestAddr effect_handle,
                         const HandOverStepRow& row) {
  constexpr int32_t kRise = Fixed16(0.25);  // a frame
  constexpr int32_t kSparkSteps = 3;
  constexpr int32_t kBurstStep = 3;
  constexpr int32_t kSparkChance = 16;
  constexpr uint32_t kSparkUp = 3 * 8192;  // 96.0 at scale 1.0
  constexpr uint32_t kSparkSpread = 4;
  constexpr uint32_t kSparkKind = 1;
  Slot(g, fighter, kind_slot::kStepAnimation);
  // Tested first, so the update that hands over throws no sparks and moves nothing more.
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    HandOverToSuccessor(g, fighter, effect_handle, row.next);
    return 1;
  }
  // Lifts the fighter by 0.25 on each update spent in frame 1; four such updates raise it by 1.0.
  if (CurrentAnimationFrame(g, fighter) == 1) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    b.position[1] = SubW(b.position[1], kRise);
  }
  if (FirstTickOf(g, fighter, 0)) TriggerSoundEffect(g, row.startSound, 0);
  const int32_t step = CurrentAnimationFrame(g, fighter);
  if (step >= 0 && step < kSparkSteps) {
    ThrowBoltPairs(g, fighter, kSparkChance, kSparkUp, kSparkSpread, kSparkKind);
  }
  // On the first tick only; a repeat would create a new burst each update and overwrite the handle
  // of the one before.
  if (FirstTickOf(g, fighter, kBurstStep)) HandOverBurst(g, fighter, effect_handle, row);
  return 1;
}

uint32_t RunSteeredHover(Guest g, GuestAddr fighter, int32_t first_step) {
  constexpr int32_t kSteer = Fixed16(0.5);
  constexpr int32_t kSteerLimit = Fixed16(4);
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  if (CurrentAnimationFrame(g, fighter) >= first_step &&
      CurrentAnimationFrame(g, fighter) <= b.acceleration[2]) {
    // The limit is tested before the step, so in steps of 0.5 from 0 the speed stops at exactly
    // 4.0. With both inputs held the two steps cancel, except at the upward limit, where only the
    // downward one applies.
    if ((f.input.pad.held & Fighter::kInputAct) && b.velocity[1] > -kSteerLimit) {
      b.velocity[1] = AddW(b.velocity[1], -kSteer);
    }
    if ((f.input.pad.held & Fighter::kInputDown) && b.velocity[1] < kSteerLimit) {
      b.velocity[1] = AddW(b.velocity[1], kSteer);
    }
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
  }
  int32_t floor = int32_t(b.familyWord.get());
  if (b.position[1] >= floor) b.position[1] = floor;
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    // After the clamp y cannot be past the floor, so this separates only above it from on it.
    if (b.position[1] < floor) {
      Slot(g, fighter, kind_slot::kFinishActionAirborne);
    } else {
      b.position[1] = floor;
      Slot(g, fighter, kind_slot::kFinishAction);
    }
    return 0;
  }
  return 1;
}

bool LeapFallAndLand(Guest g, GuestAddr fighter) {
  constexpr int32_t kFallAcceleration = 0x3000;
  constexpr int32_t kSoundLanding = 28;
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  if (b.velocity[1] < 0) {
    int32_t v = b.velocity[0];
    v = v <= 0 ? 0 : AddW(v, b.acceleration[0]);
    b.velocity[0] = v;
    MoveForward(g, fighter, v);
  } else {
    b.acceleration[1] = kFallAcceleration;
  }
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  int32_t floor = int32_t(b.familyWord.get());
  // The slot is asked only at or past the floor. If it refuses, y is not clamped and the fall
  // carries on below the line.
  if (b.position[1] < floor || !SlotByte(g, fighter, kind_slot::kCheckLanding)) return false;
  b.position[1] = floor;
  Slot(g, fighter, kind_slot::kAfterLand);
  // RunKindJump tests this same byte, and any non-zero value keeps its arc at rest.
  f.object.actor.byte242 = uint8_t(f.object.actor.byte242 + 1);
  SpawnEffectB01Trio(g, b.position[0], b.position[1], b.position[2], b.scale,
                     uint32_t(int32_t(b.drawLayer) + 1));
  TriggerSoundEffect(g, kSoundLanding, 0);
  return true;
}

}  // namespace qf
