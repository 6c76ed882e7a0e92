// The fighter's motion steps: one frame of movement under the speeds of the motion block, one end
// test (the floor, a countdown, a timer or slot 11), and the hand-over to a follow-up slot.
#include "world/motion/motion_steps.h"
#include "quillfang_pch.h"

#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_values.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

// The basic movers at the top are shared by the steps here and by those of the neighbouring
// sources. A typical step runs its hook, moves the body, tests for its end and then either returns
// 1 or calls a follow-up slot and returns 0. Positions and speeds are 16.16 fixed point, x speeds
// count along the facing, and y grows downward, so rising speeds are negative. The order of speed
// change and move differs between steps and decides the distance covered.
constexpr uint8_t kHandOverEnd = 7;
constexpr uint8_t kHandOverWaited = 24;
constexpr int32_t kCountdownSound = 1187;
constexpr int16_t kRiseWait = 40;
constexpr int32_t kRiseOverride = Fixed16(-1);  // above -1.0 the rise takes the fixed gravity
constexpr int32_t kRiseGravity = Fixed16(0.1875);
constexpr int32_t kStopBelow = Fixed16(1);  // a delayed slide stops under 1.0
constexpr uint16_t kGaugeTopBit = 0x8000;

// The body's familyWord is read here as a signed floor height.
int32_t Floor(const BodyRecord& b) {
  return int32_t(b.familyWord.get());
}

// Just the low byte of the slot's result counts as the flag; whatever the upper bits hold is
// dropped.
bool ActionDone(Guest g, GuestAddr fighter) {
  return uint8_t(rex::CallVirtual<uint32_t>(g, fighter, Fighter::kSlotActionDone)) != 0;
}
void CallSlot(Guest g, GuestAddr fighter, uint32_t slot) {
  rex::CallVirtual(g, fighter, slot);
}

}  // namespace

void ClearMotionAndCrouchFlag(Guest g, GuestAddr fighter) {
  g.ref<Fighter>(fighter).object.actor.actionStarted = 0;
  ClearActionCounters(g, fighter);
}

// Facing 0 adds the speed and any other value subtracts it, so a negative speed moves the fighter
// backward on either side.
void MoveAlongFacing(Guest g, GuestAddr fighter, int32_t speed) {
  BodyRecord& b = GameObject::Body(g, fighter);
  b.position[0] = b.facing == 0 ? AddW(b.position[0], speed) : rex::ppc::SubW(b.position[0], speed);
}

void MoveXThenY(Guest g, GuestAddr fighter) {
  BodyRecord& b = GameObject::Body(g, fighter);
  MoveAlongFacing(g, fighter, b.velocity[0]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
}

// The speed changes before the move, so gravity already counts in the frame it is added.
// StartHopToPoint relies on this order for its frame count.
void FallUnderGravity(Guest g, GuestAddr fighter) {
  BodyRecord& b = GameObject::Body(g, fighter);
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
}

void RunStepHook(Guest g, GuestAddr fighter) {
  CallSlot(g, fighter, Fighter::kSlotStepHook);
}

uint32_t EndHandOver(Guest g, GuestAddr fighter) {
  // The flag is read before the end slot is called, since that slot may change it.
  bool crouching = g.ref<Fighter>(fighter).object.actor.actionStarted != 0;
  CallSlot(g, fighter, crouching ? Fighter::kSlotEndCrouching : Fighter::kSlotEndStanding);
  g.ref<Fighter>(fighter).object.actor.byte233 = kHandOverEnd;
  CallSlot(g, fighter, Fighter::kSlotNotFrozen);
  return 0;
}

// Unlike EndHandOver, this ignores the crouch flag.
uint32_t EndHandOverStanding(Guest g, GuestAddr fighter) {
  CallSlot(g, fighter, Fighter::kSlotEndStanding);
  g.ref<Fighter>(fighter).object.actor.byte233 = kHandOverEnd;
  CallSlot(g, fighter, Fighter::kSlotNotFrozen);
  return 0;
}

// A body exactly at floor height is still on the ground.
uint32_t Fighter::StepMoveCheckAirborne(Guest g, GuestAddr fighter) {
  MoveXThenY(g, fighter);
  const BodyRecord& b = GameObject::Body(g, fighter);
  if (b.position[1] < Floor(b)) {
    CallSlot(g, fighter, kSlotLeftFloor);
    return 0;
  }
  return 1;
}

uint32_t Fighter::StepMoveUntilActionEnd(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  MoveXThenY(g, fighter);
  return ActionDone(g, fighter) ? EndHandOver(g, fighter) : 1;
}

uint32_t Fighter::StepMove(Guest g, GuestAddr fighter) {
  MoveXThenY(g, fighter);
  return 1;
}

// The new speed is used in the same frame. The depth speed stays constant, because acceleration[2]
// holds other data in several states.
uint32_t Fighter::StepAccelerateAndMove(Guest g, GuestAddr fighter) {
  BodyRecord& b = GameObject::Body(g, fighter);
  b.velocity[0] = AddW(b.velocity[0], b.acceleration[0]);
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  MoveXThenY(g, fighter);
  b.position[2] = AddW(b.position[2], b.velocity[2]);
  return 1;
}

uint32_t Fighter::StepJumpToDepth(Guest g, GuestAddr fighter) {
  BodyRecord& b = GameObject::Body(g, fighter);
  b.position[2] = AddW(b.position[2], b.velocity[2]);
  MoveAlongFacing(g, fighter, b.velocity[0]);
  FallUnderGravity(g, fighter);
  // For this jump acceleration[2] is the depth to land at, not an acceleration.
  int32_t target = b.acceleration[2];
  if (b.position[1] < Floor(b)) {
    int32_t vz = b.velocity[2];
    int32_t z = b.position[2];
    // Overshoot is judged by the direction of travel: moving from 0 toward 10.0, a depth of 10.5
    // is pulled back to 10.0.
    if ((vz < 0 && z < target) || (vz > 0 && z > target)) b.position[2] = target;
    return 1;
  }
  b.position[1] = Floor(b);
  // Landing sets the depth exactly, also when the division of the path left it a little short.
  b.position[2] = target;
  CallSlot(g, fighter, kSlotLanded);
  return 0;
}

uint32_t Fighter::StepDelayedSlide(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  BodyRecord& b = GameObject::Body(g, fighter);
  // While the delay runs nothing moves, and the end of the action is not tested either.
  if (b.actionTimer > 0) {
    b.actionTimer = int16_t(b.actionTimer - 1);
    return 1;
  }
  MoveXThenY(g, fighter);
  // The speed changes after the move here. From 2.5 with an acceleration of -1.0 the slide covers
  // 2.5 and 1.5, then the remaining 0.5 is cut to 0.
  b.velocity[0] = AddW(b.velocity[0], b.acceleration[0]);
  // Only a speed from 0 to just under 1.0 stops; a negative one slides on.
  if (uint32_t(b.velocity[0].get()) < uint32_t(kStopBelow)) {
    b.velocity[0] = 0;
    // Without this the next frame would push the stopped speed below 0, and the slide would run
    // backward.
    b.acceleration[0] = 0;
  }
  return ActionDone(g, fighter) ? EndHandOver(g, fighter) : 1;
}

uint32_t Fighter::StepSkidWithDust(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  if (rex::CallVirtual<int32_t>(g, fighter, kSlotMotionGate) > 0 &&
      uint8_t(rex::CallVirtual<uint32_t>(g, fighter, kSlotNewFrameB)) != 0) {
    BodyRecord& b = GameObject::Body(g, fighter);
    // Each qualifying frame keeps about two thirds of the speed, 3.0 becoming 2.0. Dividing first
    // keeps the intermediate value from overflowing.
    b.velocity[0] = rex::ppc::MulW(b.velocity[0] / 3, 2);
    SpawnEffectB01At(g, b.position[0], b.position[1], b.position[2], b.scale,
                     int32_t(int16_t(uint16_t(b.drawLayer) + 1u)));
  }
  MoveXThenY(g, fighter);
  return ActionDone(g, fighter) ? EndHandOverStanding(g, fighter) : 1;
}

uint32_t Fighter::StepCountdownSound(Guest g, GuestAddr fighter) {
  BodyRecord& b = GameObject::Body(g, fighter);
  // A timer of 3 sounds on the third call; 0 or 1 sounds on the first.
  b.actionTimer = int16_t(b.actionTimer - 1);
  if (b.actionTimer > 0) return 1;
  TriggerSoundEffect(g, kCountdownSound, 0);
  CallSlot(g, fighter, kSlotCountdownOver);
  return 0;
}

uint32_t Fighter::StepRise(Guest g, GuestAddr fighter) {
  // The wait is set again on every frame of the rise, so StepWaitTimer1866 sees a count that
  // starts from the last one.
  g.ref<Fighter>(fighter).countdown1866 = kRiseWait;
  BodyRecord& b = GameObject::Body(g, fighter);
  MoveAlongFacing(g, fighter, b.velocity[0]);
  b.velocity[0] = AddW(b.velocity[0], b.acceleration[0]);
  // This replaces the action's own gravity near the top. From -0.9 the speed passes 0 after five
  // frames, at 0.0375, and the apex slot is called.
  if (b.velocity[1] > kRiseOverride) b.acceleration[1] = kRiseGravity;
  FallUnderGravity(g, fighter);
  if (b.velocity[1] >= 0) {
    CallSlot(g, fighter, kSlotRiseApex);
    return 0;
  }
  return 1;
}

uint32_t Fighter::StepWaitTimer1866(Guest g, GuestAddr fighter) {
  if (g.ref<Fighter>(fighter).countdown1866 > 0) return 1;
  CallSlot(g, fighter, kSlotStepOver);
  g.ref<Fighter>(fighter).object.actor.byte233 = kHandOverWaited;
  CallSlot(g, fighter, kSlotNotFrozen);
  return 0;
}

void DecelerateToStop(Guest g, GuestAddr fighter) {
  BodyRecord& b = GameObject::Body(g, fighter);
  int32_t a = b.acceleration[0];
  int32_t s = AddW(b.velocity[0], a);
  b.velocity[0] = s;
  // A result with the same sign as the acceleration means the speed has crossed 0. From 2.0 with
  // -1.5 it goes to 0.5, then -1.0 is replaced by 0.
  if ((a < 0 && s < 0) || (a >= 0 && s > 0)) b.velocity[0] = 0;
}

uint32_t Fighter::StepDecelerateCounted(Guest g, GuestAddr fighter) {
  DecelerateToStop(g, fighter);
  MoveXThenY(g, fighter);
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  // The move above also happens on the frame that hands over, so a count of 2 gives three moves in
  // all.
  if (a.hitStrength != 0) {
    a.hitStrength = uint8_t(a.hitStrength - 1);
    return 1;
  }
  GameObject::Body(g, fighter).drawLayer = 0;
  return EndHandOver(g, fighter);
}

uint32_t Fighter::StepJumpArc(Guest g, GuestAddr fighter) {
  // While the motion gate is 0 the jump has not left the ground, and neither speed nor position
  // changes.
  if (rex::CallVirtual<int32_t>(g, fighter, kSlotMotionGate) == 0) return 1;
  BodyRecord& b = GameObject::Body(g, fighter);
  MoveAlongFacing(g, fighter, b.velocity[0]);
  FallUnderGravity(g, fighter);
  if (b.position[1] < Floor(b)) return 1;
  b.position[1] = Floor(b);
  CallSlot(g, fighter, kSlotActionOpen);
  // Seen as unsigned, 0x8000 and above are the negative values of the signed gauge.
  bool high = uint16_t(g.ref<Fighter>(fighter).object.actor.gaugeA) >= kGaugeTopBit;
  CallSlot(g, fighter, high ? kSlotLandedGaugeAHigh : kSlotLandedGaugeA);
  return 0;
}

uint32_t Fighter::StepMoveUntilActionEndGaugeC(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  MoveXThenY(g, fighter);
  if (!ActionDone(g, fighter)) return 1;
  // A negative gauge C leaves through its own slot, and the draw layer is then not reset.
  if (uint16_t(g.ref<Fighter>(fighter).object.actor.gaugeC) >= kGaugeTopBit) {
    CallSlot(g, fighter, kSlotGaugeCHighEnd);
    return 0;
  }
  GameObject::Body(g, fighter).drawLayer = 0;
  return EndHandOver(g, fighter);
}

// The end of the action is reported through the object's finished mark instead of the result,
// which stays 1.
uint32_t Fighter::StepMoveUntilFinished(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  MoveXThenY(g, fighter);
  if (ActionDone(g, fighter)) g.ref<Fighter>(fighter).object.finished = 1;
  return 1;
}

}  // namespace qf
