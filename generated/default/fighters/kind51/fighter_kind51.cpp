/*
 * Carries a kind-51 fighter from construction through input recognition and move starts to the
 * frame steps of its actions. Construct builds five input-sequence members, RequestMove arms them
 * by code, StepSequenceMembers feeds them the input, and two table-driven checks start moves from
 * the ready ones. Starts and steps share the body's velocity, acceleration and actionTimer words,
 * whose meaning changes with the action. A game-rule flag switches several routines to another
 * start, speed or ending.
 */
#include "quillfang_pch.h"

#include "fighters/kind51/fighter_kind51.h"

#include <cstring>

#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_init.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using K = FighterKind51;

namespace {

constexpr int32_t kSoundDash = 883;
constexpr int32_t kSoundDashEnd = 884;
constexpr int32_t kSound226 = 886;
constexpr int32_t kSoundOrbit = 945;

}  // namespace

GuestAddr FighterKind51::Construct(Guest g, GuestAddr fighter) {
  // Has to come first: it covers the Fighter base and the members, so a later clear would wipe
  // what the constructors below write.
  std::memset(g.host(fighter), 0, sizeof(K));
  Fighter::Construct(g, fighter);
  // Stored after the base constructor, so the class's own table word is the one left in the
  // object.
  g.set_u32(fighter, kVTable);
  HandleConstructEmpty(g, AddrOf(fighter, &K::handle));
  ConstructTimer(g, AddrOf(fighter, &K::timerA), SequenceTimerVariantA::kVTable);
  InitTripleCallbackRecord(g, AddrOf(fighter, &K::recordB), 256, 512, 0);
  ConstructTimer(g, AddrOf(fighter, &K::timerC), SequenceTimerVariantD::kVTable);
  SequenceInit(g, AddrOf(fighter, &K::recordD), 256, 4);
  ConstructTimer(g, AddrOf(fighter, &K::timerE), SequenceTimerVariantB::kVTable);
  return fighter;
}

// The handle is left alone, and the set-up values Construct gave records B and D (256, 512, 0 and
// 256, 4) are not passed again.
void FighterKind51::ResetMembers(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  SequenceTimerReset(g, AddrOf(fighter, &K::timerA));
  ClearSequenceWords(g, AddrOf(fighter, &K::recordB));
  SequenceTimerReset(g, AddrOf(fighter, &K::timerC));
  LatchRecordInit(g, AddrOf(fighter, &K::recordD));
  SequenceTimerReset(g, AddrOf(fighter, &K::timerE));
}

// The arming table is tried first and ends the call on a match: code 101 finds timer A with mask
// 512. Code 500 goes to a virtual slot whose answer is dropped; another unmatched code does
// nothing more here.
void FighterKind51::RequestMove(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  constexpr int32_t kSlot273Code = 500;
  if (ArmByCode(g, fighter, kKind51Arming, code, value)) return;
  if (code == kSlot273Code) {
    rex::CallVirtual<uint32_t>(g, fighter, kSlotRequest500, uint32_t(code), value);
  }
}

// Table order is the priority, not the gate number: timer C (gate 3) and record D (gate 4) are
// tried before timer E (gate 2).
uint32_t FighterKind51::TryStartSpecialMove(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind51Windows) ? 1 : 0;
}

uint32_t FighterKind51::StartMove226(Guest g, GuestAddr fighter) {
  ClearStepCounter(g, fighter);
  TriggerSoundEffect(g, kSound226, 0);
  if (GameRuleFlagActive(g)) return Fighter::StartAction294(g, fighter);
  return RunKindStart(g, fighter, kKind51Start226);
}

uint32_t FighterKind51::TryStartDirectionalMove(Guest g, GuestAddr fighter) {
  if (!GameRuleFlagActive(g) && GateOpen(g, fighter, kDirectionalGate)) {
    // Member 2 (sequences[1]) faces 0, member 3 (sequences[2]) faces 1; a tap recognised while the
    // flag is set is dropped.
    for (uint8_t side : {uint8_t(0), uint8_t(1)}) {
      // Side 0 gives index 1 and side 1 gives index 2, so sequences[0] is not read here.
      GuestAddr record =
          AddrOf(fighter, &Fighter::sequences) + (1 + side) * sizeof(MultiPressRecord);
      if (g.ref<MultiPressRecord>(record).output.count <= 0) continue;
      if (Fighter::TestFlag1860(g, fighter, kDirectionalFlag) == 0) {
        // Facing is set before the slot call, so the move starts already turned to the tapped
        // side. When side 0 starts, the loop ends and side 1's record keeps its state.
        g.ref<Fighter>(fighter).object.body.facing = side;
        Slot(g, fighter, kSlotDirectionalMove);
        Fighter::SetFlag1860(g, fighter, kDirectionalFlag, 1);
        LatchRecordInit(g, record);
        return 1;
      }
      LatchRecordInit(g, record);
    }
  }
  return Fighter::ChooseAirActionFromInput(g, fighter);
}

uint32_t FighterKind51::StepHover(Guest g, GuestAddr fighter) {
  return RunSteeredHover(g, fighter, 1);
}

namespace {

// Every second tick of the leap an attack object on the circle of radius R around the fighter, at
// the angle the tick gives (a sixteenth of a turn apart); the sound every 64 ticks.
void ReleaseOrbitAttack(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t h = b.actionTimer;
  if (rex::ppc::RemS32(h, 64) == 0) TriggerSoundEffect(g, kSoundOrbit, 0);
  if ((h & 1) == 0) {
    // Tick 2 gives 64 and tick 30 gives 960; tick 32 is back at 0, so one turn takes 32 ticks and
    // 16 objects.
    int32_t angle = (h & 31) * 32;
    int32_t radius = b.acceleration[2];
    int32_t s = int16_t(SinFromTable(g, angle));
    int32_t c = int16_t(CosFromTable(g, angle));
    // A radius of 0x180 gives 384 / 32 * 4 = 48. The division comes first, so a radius that is no
    // multiple of 32 loses its remainder.
    int32_t k4 = int32_t(uint32_t(DivS32(radius, 32)) * 4u);
    // Products here and below are formed unsigned, so an overflow wraps to 32 bits instead of
    // being undefined as in signed arithmetic.
    int32_t sx = DivS32(int32_t(uint32_t(s) * uint32_t(b.scaleX.get())), 256);
    int32_t cy = DivS32(int32_t(uint32_t(c) * uint32_t(b.scaleY.get())), 256);
    int32_t x = int32_t(uint32_t(b.position[0].get()) + uint32_t(k4) * uint32_t(sx));
    int32_t z = int32_t(uint32_t(b.position[2].get()) - uint32_t(k4) * uint32_t(cy));
    CreateAttackObject21(g, fighter, x, int32_t(b.familyWord.get()), z,
                         int32_t(0u - uint32_t(radius) * 1024u), radius);
  }
  // Counts odd ticks too. A wrap from 32767 to -32768 keeps the rhythm, since 65536 is a multiple
  // of both 32 and 64.
  b.actionTimer = int16_t(h + 1);
}

}  // namespace

// Objects are released from frame 3 on, while byte242 is 0 and the landing check fails, and before
// LeapFallAndLand runs. A nonzero answer from that call keeps the action going and skips the
// animation-end test.
uint32_t FighterKind51::StepLeapWithOrbit(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 0 && CurrentAnimationFrame(g, fighter) > 2) {
    if (!SlotByte(g, fighter, kind_slot::kCheckLanding)) ReleaseOrbitAttack(g, fighter);
    if (LeapFallAndLand(g, fighter)) return 1;
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

uint32_t FighterKind51::StepDash(Guest g, GuestAddr fighter) {
  constexpr int32_t kMinimumSpeed = 0x4000;
  constexpr uint32_t kNoDashAction = 23;
  constexpr uint32_t kCancelBit = 0x1000;
  constexpr uint8_t kEndBits = 16;
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // Under the rule flag the dash runs on actionTimer and does not step the animation here: speed
  // falls by a sixteenth a frame, 4.0 to 3.75, but not below 0x4000 (0.25). A timer of 1 or less
  // ends it on this step.
  if (GameRuleFlagActive(g)) {
    int32_t v = DivS32(int32_t(uint32_t(b.velocity[0].get()) * 15u), 16);
    b.velocity[0] = v < kMinimumSpeed ? kMinimumSpeed : v;
    MoveForward(g, fighter, b.velocity[0]);
    b.actionTimer = int16_t(b.actionTimer - 1);
    if (b.actionTimer <= 0) {
      TriggerSoundEffect(g, kSoundDashEnd, 0);
      Slot(g, fighter, kSlotDashEnd);
      return 0;
    }
  } else {
    Slot(g, fighter, kind_slot::kStepAnimation);
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    // The button test counts just in action 23, and the action is asked for only if the animation
    // has not finished.
    if (SlotByte(g, fighter, kind_slot::kAnimationFinished) ||
        (Slot(g, fighter, kind_slot::kCurrentAction) == kNoDashAction &&
         (f.input.pad.pressed & kCancelBit) != 0)) {
      TriggerSoundEffect(g, kSoundDashEnd, 0);
      Slot(g, fighter, kind_slot::kFinishActionAirborne);
      // Written after the finish slot, so 16 is the value in place when kNotFrozen is called.
      f.object.actor.byte233 = kEndBits;
      Slot(g, fighter, kind_slot::kNotFrozen);
      return 0;
    }
  }
  if (f.stepCounter.count == 0) TriggerSoundEffect(g, kSoundDash, 0);
  return 1;
}

// --- Set-up, dispatch, starts and the special check ----------------------------------------------

namespace {

constexpr CommandRoute kKind51Routes[] = {
    {35, K::kSlotCommand35}, {36, K::kSlotCommand36}, {37, K::kSlotCommand37},
    {38, K::kSlotCommand38}, {39, K::kSlotCommand39}, {40, K::kSlotCommand40},
    {41, K::kSlotCommand41}, {42, K::kSlotCommand42}, {43, K::kSlotCommand43},
};
static_assert([] {
  // Commands 35 to 43 in order; the own slots 257 to 264 each once, 36 to the base's slot 35.
  uint32_t seen = 0;
  for (size_t i = 0; i < std::size(kKind51Routes); ++i) {
    const CommandRoute& r = kKind51Routes[i];
    if (r.command != 35 + i) return false;
    if (r.command == 36) {
      if (r.slot != 35) return false;
      continue;
    }
    // Command 37's slot 257 sets bit 0 and command 35's slot 264 sets bit 7. Eight rows must fill
    // eight bits, so a repeated slot leaves a gap and fails the build.
    seen |= 1u << (r.slot - kind_slot::kFirstOwn);
  }
  return seen == 0xFF;
}());

}  // namespace

// InitFighterBase runs last, with the records and scale already in place; a field that its reset
// touches would have to be set after it.
void FighterKind51::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.descriptor = kKindRecord;
  f.animations = kSecondRecord;
  f.object.body.scale = kScale;
  InitFighterBase(g, fighter);
}

void FighterKind51::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind51Routes);
}

// The row must run first because it clears the motion words, which then hold the circle instead of
// a speed. Facing 0 puts the centre at x + 5.0 with step 16 and start angle -256; the other facing
// mirrors all three.
uint32_t FighterKind51::StartCommand40(Guest g, GuestAddr fighter) {
  constexpr int32_t kCentreAhead = Fixed16(5);
  constexpr int32_t kAngleStep = 16;
  constexpr int16_t kStartAngle = 256;
  constexpr int32_t kSoundCircle = 844;
  RunKindStart(g, fighter, kKind51Start40);
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // +32 the circle centre's z, +44 the depth the circle ends at.
  b.velocity[2] = int32_t(b.position[2]);
  b.acceleration[2] = int32_t(b.position[2]);
  bool left = b.facing != 0;
  b.velocity[0] = AddW(b.position[0], left ? -kCentreAhead : kCentreAhead);
  b.acceleration[1] = left ? -kAngleStep : kAngleStep;
  b.actionTimer = left ? kStartAngle : int16_t(-kStartAngle);
  TriggerSoundEffect(g, kSoundCircle, 0);
  return 1;
}

int32_t FighterKind51::GetRiseSpeed(Guest g, GuestAddr) {
  return GameRuleFlagActive(g) ? Fixed16(-4) : Fixed16(-6);
}

void FighterKind51::PlaySound886(Guest g, GuestAddr) {
  TriggerSoundEffect(g, kSound226, 0);
}

// One reading of input, step and gate serves the five members, so they judge the same frame. The
// routine letters follow the record type, not the member: StepSequenceRecordC steps recordB and
// StepSequenceRecordB steps recordD.
void FighterKind51::StepSequenceMembers(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  auto [input, step, gate] = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::timerA), input, step, gate);
  StepSequenceRecordC(g, AddrOf(fighter, &K::recordB), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::timerC), input, step, gate);
  StepSequenceRecordB(g, AddrOf(fighter, &K::recordD), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::timerE), input, step, gate);
}

// Unlike TryStartSpecialMove, this table has no row for timer E and ties each special to a flag
// from 0 to 4, clear of kDirectionalFlag at 5.
uint32_t FighterKind51::CheckSpecialInputs(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind51SpecialChecks) ? 1 : 0;
}

}  // namespace qf
