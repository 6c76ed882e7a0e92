/*
 * Runs the per-tick behaviour of fighter kind 48: upkeep after the command dispatch, the triggers
 * that start its moves, and the jump, leap and warp actions. Speeds and positions sit in the body
 * record as 16.16 fixed point with y growing downwards, so a rise has a negative y speed. The jump
 * and warp routines step the animation first and then act on the frame it leaves. Work passes to
 * another action through a slot call, after which the routine answers 0 and leaves the body alone.
 */
#include "quillfang_pch.h"

#include "fighters/kind48/fighter_kind48.h"

#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighter_services/sound_trigger.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::RemS32;

namespace {

using K = FighterKind48;

constexpr int32_t kSoundJump = 686;
constexpr int32_t kSoundWarp = 693;

bool StepEntry(Guest g, GuestAddr fighter) {
  return SlotByte(g, fighter, kind_slot::kIsNewFrame);
}

// The rising drift of the jump and the leap: a speed that is not positive stays 0, a positive one
// takes the x acceleration (and may go below 0 for one tick); x moves forward by the new speed.
void Drift(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.velocity[0] = b.velocity[0] <= 0 ? 0 : AddW(b.velocity[0], b.acceleration[0]);
  MoveForward(g, fighter, b.velocity[0]);
}

// vy += ay, y += vy: true when the fighter is no longer above its floor level.
bool FallReachesFloor(BodyRecord& b) {
  // The speed changes before the position, so a start of -8.0 with 0.21875 acceleration moves
  // -7.78125 on the first tick.
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  return b.position[1] >= int32_t(b.familyWord.get());
}

}  // namespace

void FighterKind48::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind48Commands);
}

void FighterKind48::RunFrame(Guest g, GuestAddr fighter) {
  constexpr int32_t kRefillTicks = 64;
  constexpr int16_t kTrailLayer = -20;
  constexpr int16_t kTrailCount = 4;
  RepeatSlotUntilSet(g, fighter, kind_slot::kDispatchCommand, "kind-48 command dispatch");
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  if (a.gaugeA < 0) return;
  const int32_t t = a.frameCounter;
  // The test against the maximum comes before the step, so the refill itself cannot pass it; a
  // counter of 0 also counts as a multiple of 64.
  if (RemS32(t, kRefillTicks) == 0 && a.gaugeA < a.gaugeAMax) a.gaugeA = int16_t(a.gaugeA + 1);
  if ((t & 1) == 0) CreateEffectC39(g, fighter, 0, 0, 0, kTrailLayer, kTrailCount);
}

uint32_t FighterKind48::CheckInputTrigger(Guest g, GuestAddr fighter) {
  constexpr uint32_t kWordBit = 0x02;
  constexpr uint32_t kWord2Bit = 0x100;
  if (!GateOpen(g, fighter, kSpecialGate)) return 0;
  if ((g.u32(Fighter::InputWordAddress(g, fighter)) & kWordBit) == 0) return 0;
  if ((g.u32(Fighter::InputWord2Address(g, fighter)) & kWord2Bit) == 0) return 0;
  Slot(g, fighter, kSlotSpecial);
  return 1;
}

void FighterKind48::SetSequenceKinds(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, fighter + offsetof(K, timerC), kTimerCKind);
  SetSequenceKindByte(g, fighter + offsetof(K, timerD), kTimerDKind);
}

uint32_t FighterKind48::StartCommand37(Guest g, GuestAddr fighter) {
  RunKindStart(g, fighter, kKind48Dash);
  ClearStepCounter(g, fighter);
  return 1;
}

uint32_t FighterKind48::TriggerMovesFromTimers(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind48TimerMoves) ? 1 : 0;
}

uint32_t FighterKind48::TriggerMove5FromTimer(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind48TimerMove5) ? 1 : 0;
}

uint32_t FighterKind48::UpdateJumpAction(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (FirstTickOf(g, fighter, 0)) TriggerSoundEffect(g, kSoundJump, 0);
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // Tested before this tick's acceleration: from -8.0 with 0.21875 the speed first turns positive
  // on the 37th step (0.09375), and the 38th call hands over without moving the fighter.
  if (b.velocity[1] > 0) {
    // The top of the rise.
    Slot(g, fighter,
         GateOpen(g, fighter, kSpecialGate) ? kSlotSpecial : kind_slot::kFinishActionAirborne);
    return 0;
  }
  Drift(g, fighter);
  if (!FallReachesFloor(b)) return 1;
  // Puts the fighter exactly on the floor before the finish slot runs, since the last step may
  // have carried it below.
  b.position[1] = int32_t(b.familyWord.get());
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

uint32_t FighterKind48::UpdateLeapAction(Guest g, GuestAddr fighter) {
  constexpr int32_t kAirborneStep = 5;  // the arc from this frame on
  return RunKindJump(g, fighter, kAirborneStep - 1);
}

uint32_t FighterKind48::UpdateWarpAction(Guest g, GuestAddr fighter) {
  constexpr int32_t kFlashStep = 2;
  constexpr int32_t kArriveStep = 4;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (CurrentAnimationFrame(g, fighter) == kArriveStep && StepEntry(g, fighter)) {
    // In this action the velocity fields hold the destination, stored by the start rows, and not a
    // speed. Anything that changes them before frame 4 moves the arrival point.
    for (int i = 0; i < 3; ++i) b.position[i] = b.velocity[i];
  }
  // Must follow the copy above: the effect of frame 2 appears at the old place and that of frame 4
  // at the new one. The new-frame test keeps each to a single tick however long the frame is
  // shown.
  if ((CurrentAnimationFrame(g, fighter) == kFlashStep ||
       CurrentAnimationFrame(g, fighter) == kArriveStep) &&
      StepEntry(g, fighter)) {
    CreateEffectC45(g, fighter, b.position[0], b.position[1], b.position[2]);
    TriggerSoundEffect(g, kSoundWarp, 0);
  }
  return 1;
}

GuestAddr ControllerKind38::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

}  // namespace qf
