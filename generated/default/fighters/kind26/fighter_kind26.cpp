/*
 * Implements the particular moves of one fighter kind: its command routes, motion and button
 * specials, sprite animation, paired effect and looping sound. UpdateFrame feeds the input to a
 * motion timer, and the special checks later read that timer's output, try the motion special
 * first and then the buttons. Both public checks share one routine and differ only in the row of
 * options they pass. The option flag in the player's profile selects a different action for the
 * jump command and can make a check refuse outright.
 */
#include "quillfang_pch.h"

#include "fighters/kind26/fighter_kind26.h"

#include "core/records/game_state.h"
#include "core/records/save_blocks.h"
#include "core/sound/cue_slot.h"
#include "core/sprites/sprite_object.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind26;

constexpr int32_t kEmitFrame = 1;
constexpr uint32_t kSpriteFrames = 14;
constexpr int32_t kLoopSound = 811;
constexpr uint32_t kHorizontalBits = Fighter::kInputLeft | Fighter::kInputRight;
constexpr uint32_t kMotionGate = 0;
constexpr uint32_t kMotionFlagBit = 0;

// The pair: with scales of 1.0, 48.0 to either side and 64.0 above the fighter, told apart by
// the block's facing byte (0, then 1).
void EmitPair(Guest g, GuestAddr fighter) {
  constexpr int32_t kRise = Fixed16(4);  // the block's first velocity word
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  e.velocity[1] = 0;
  e.velocity[2] = 0;
  e.param52 = 32;
  e.displayParam = 1;
  e.spriteParam = 1;
  e.velocity[0] = kRise;
  e.position[2] = b.position[2];
  e.extent = b.scale;
  e.halves108[0] = 32;
  e.drawLayer = int16_t(b.drawLayer + 1);
  e.facing = 0;
  // At scale 1.0, held as 256, this is 3 * 256 * 4096 = 3145728, or 48.0 in 16.16. A fighter at X
  // 100 emits at 148 and then at 52.
  int32_t side = MulW(MulW(3, b.scaleX), 4096);
  e.position[0] = AddW(b.position[0], side);
  e.position[1] = SubW(b.position[1], MulW(b.scaleY, 16384));
  SpawnEffectB22FromEmitter(g, block);
  Fighter& after = g.ref<Fighter>(fighter);
  // The second spawn reuses the same block, so only speed, facing and X are written again. The
  // remaining fields must still hold what was set for the first.
  TransformRecord& e2 = after.spawnParams;
  e2.velocity[0] = kRise;
  e2.facing = 1;
  e2.position[0] = SubW(after.object.body.position[0], side);
  SpawnEffectB22FromEmitter(g, block);
}

bool OptionAction(Guest g) {
  return (GameStateView(g).profile.flagWord & ProfileRecord::kOptionAction25Alt) != 0;
}

// The motion special and the button specials of both checks (their differences in `row`).
uint32_t RunSpecialCheck(Guest g, GuestAddr fighter, const Kind26SpecialCheckRow& row) {
  if (row.optionRefuses && OptionAction(g)) return 0;
  auto command = [&] { return g.ref<Fighter>(fighter).object.actor.command; };
  GuestAddr timer = AddrOf(fighter, &K::timer);
  if (GateOpen(g, fighter, kMotionGate) && g.ref<K>(fighter).timer.output.count > 0) {
    bool started;
    if (row.flagGuard) {
      // A set flag refuses the special without calling its slot. A successful start sets the flag,
      // so the special cannot start again until the flag is cleared elsewhere.
      started = Fighter::TestFlag1860(g, fighter, kMotionFlagBit) == 0 &&
                Slot(g, fighter, K::kSlotMotionSpecial) != 0;
      if (started) {
        Fighter& f = g.ref<Fighter>(fighter);
        f.object.body.facing = g.ref<K>(fighter).timer.outputSide;
        Fighter::SetFlag1860(g, fighter, kMotionFlagBit, 1);
      }
    } else {
      Slot(g, fighter, K::kSlotMotionSpecial);
      g.ref<Fighter>(fighter).object.body.facing = g.ref<K>(fighter).timer.outputSide;
      started = command() != K::kNeutralCommand;
    }
    // The motion is used up even when no move started, so one input is not tried again on the next
    // tick.
    SequenceTimerReset(g, timer);
    if (started) return 1;
  }
  // Taken after the motion attempt, so a change of command made there is not credited to a button.
  uint8_t before = command();
  auto press = [&](uint32_t slot) {
    Slot(g, fighter, slot);
    // From neutral, a non-neutral command counts as a start. Otherwise the command has to differ
    // from the earlier one, so a slot that leaves the same command in place lets the next button
    // be tried.
    return row.fromNeutral ? command() != K::kNeutralCommand : command() != before;
  };
  auto pressed = [&](uint32_t bit) {
    return (g.ref<Fighter>(fighter).input.pad.pressed & bit) != 0;
  };
  // Under the rule flag each of the three buttons has its own slot. Without it two buttons cover
  // all three: 0x100 gives slot B with left or right held and slot A otherwise, and 0x200 gives
  // slot C.
  if (GameRuleFlagActive(g)) {
    if (pressed(0x100) && press(K::kSlotButtonA)) return 1;
    if (pressed(0x200) && press(K::kSlotButtonB)) return 1;
    if (pressed(0x400) && press(K::kSlotButtonC)) return 1;
    return 0;
  }
  if (pressed(0x100)) {
    bool sideways = (g.ref<Fighter>(fighter).input.pad.held & kHorizontalBits) != 0;
    if (press(sideways ? K::kSlotButtonB : K::kSlotButtonA)) return 1;
  }
  if (pressed(0x200) && press(K::kSlotButtonC)) return 1;
  return 0;
}

}  // namespace

void FighterKind26::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  // Commands 41 and 45 share the target 258; the other commands each have their own.
  static constexpr CommandRoute kRoutes[] = {
      {37, 257}, {41, 258}, {43, 259}, {44, 260}, {45, 258}, {48, 261},
  };
  ForwardKindCommand(ctx, base, kRoutes);
}

void FighterKind26::RequestMove(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind26Arming, code, value);
}

void FighterKind26::StepSpritePage(Guest g, GuestAddr fighter) {
  K& k = g.ref<K>(fighter);
  uint32_t step = k.spriteStep + 1;
  k.spriteStep = step;
  // The frame advances on every second call, so the 14 frames take 28 calls to loop.
  if (step < 2) return;
  k.spriteStep = 0;
  uint32_t frame = k.spriteFrame + 1;
  k.spriteFrame = frame;
  if (frame >= kSpriteFrames) {
    k.spriteFrame = 0;
    frame = 0;
  }
  uint32_t v = uint16_t(k.base.object.body.spawnValue);
  // Frame 0 has its own page, numbered by v alone, and the other 13 frames sit in a block further
  // on. With v = 1 the pages are 1 and then 30 to 42.
  uint32_t page = frame == 0 ? v : kSpriteFrames * v + frame + 15;
  SpriteObjectSelectPage(g, AddrOf(fighter, &Fighter::sprite), int32_t(page));
}

void FighterKind26::DoNothing(PPCContext&, uint8_t*) {}

void FighterKind26::ConfigureSequences(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, AddrOf(fighter, &K::timer), kTimerKind);
}

void FighterKind26::ResetMembers(Guest g, GuestAddr fighter) {
  ResetKindMembers(g, fighter, RowNamed(kKind26Constructors, "FighterKind26::Construct"));
}

uint32_t FighterKind26::EmitterActionStep(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  // The frame can last several ticks, so the new-frame test keeps the pair from being emitted more
  // than once per showing.
  if (CurrentAnimationFrame(g, fighter) == kEmitFrame &&
      SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    EmitPair(g, fighter);
  }
  StepSpritePage(g, fighter);
  return 1;
}

void FighterKind26::UpdateLoopSound(Guest g, GuestAddr fighter) {
  // The command step runs from here, not only the sound. It comes first so that the action tested
  // below is the current one.
  RepeatSlotUntilSet(g, fighter, kind_slot::kDispatchCommand, "kind 26's command step");
  GuestAddr cue = AddrOf(fighter, &K::loopCue);
  if (g.ref<Fighter>(fighter).object.actor.gaugeA < 0) return CueStopAndRelease(g, cue);
  // These actions are silent; 101 is the sequence the controller uses for the exit walk.
  switch (int32_t(Slot(g, fighter, kind_slot::kCurrentAction))) {
    case 1:
    case 101:
    case 107:
    case 114:
      return CueStopAndRelease(g, cue);
    default:
      break;
  }
  // The loop starts only when no cue is held, so a sound that is already playing is not restarted
  // each tick.
  if (g.ref<K>(fighter).loopCue.cue == 0) TriggerSoundEffect(g, kLoopSound, cue);
}

uint32_t FighterKind26::HandleJumpCommand(Guest g, GuestAddr fighter) {
  if (!OptionAction(g)) return Fighter::StartAction25(g, fighter);
  // The counter is cleared before the option action starts, so that action begins with it at zero.
  ClampedCounter& c = g.ref<Fighter>(fighter).updateCounterB;
  c.count = 0;
  c.unused4 = 0;
  c.limit = 0;
  return Slot(g, fighter, kSlotOptionAction);
}

void FighterKind26::UpdateFrame(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  // The input and gate are gathered after the base timers have run, and they then drive the motion
  // timer that RunSpecialCheck reads.
  MemberStep s = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::timer), s.input, s.step, s.gate);
}

uint32_t FighterKind26::TryStartSpecialMove(Guest g, GuestAddr fighter) {
  return RunSpecialCheck(g, fighter, kKind26SpecialCheck);
}

uint32_t FighterKind26::TryStartSpecialMoveFromCommand26(Guest g, GuestAddr fighter) {
  return RunSpecialCheck(g, fighter, kKind26SpecialCheckFromNeutral);
}

}  // namespace qf
