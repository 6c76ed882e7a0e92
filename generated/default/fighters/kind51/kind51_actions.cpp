/*
 * Runs the per-tick updates of six fighter actions. The five written out here first advance the
 * animation through a slot, then move the body or throw attacks, and return 1 while the action
 * goes on or 0 once they have called the slot that ends or replaces it. Motion lives in the shared
 * BodyRecord, whose velocity, acceleration and timer fields change meaning from action to action.
 * Heights grow downward, so a smaller position[1] is higher up, and familyWord holds the floor
 * height. Positions are 16.16 fixed point, while a scale of 256 means 1.0.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "fighters/kind51/fighter_kind51.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/step_blocks.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;
using K = FighterKind51;

namespace {

constexpr int16_t kLayerBelow = -20;

GuestAddr Block(GuestAddr fighter) {
  return AddrOf(fighter, &Fighter::spawnParams);
}

// The landing test that ends the circling and straight moves: still above the floor the fighter
// leaves it (slot 63), else it stands on it (slot 64).
void Land(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t floor = int32_t(b.familyWord.get());
  // Exactly at the floor counts as landed. A fighter that has sunk past it is first set back to
  // the floor, so the finishing slot starts from a valid height.
  if (b.position[1] < floor) {
    Slot(g, fighter, kind_slot::kFinishActionAirborne);
  } else {
    b.position[1] = floor;
    Slot(g, fighter, kind_slot::kFinishAction);
  }
}

// The moving actions' trail: the tick counters cleared on a frame event, a copy of the sprite
// every second tick.
void Trail(Guest g, GuestAddr fighter) {
  constexpr int16_t kTrailCount = 4;
  // Only the low byte of the slot's result counts as the answer. Clearing comes before the parity
  // test, so a frame event restarts the rhythm with a copy on that same tick. The counter is not
  // advanced here.
  if (uint8_t(Slot(g, fighter, kind_slot::kFrameEvent, 0)) != 0) ClearStepCounter(g, fighter);
  if ((g.ref<Fighter>(fighter).stepCounter.count & 1) == 0) {
    CreateEffectC39(g, fighter, 0, 0, 0, kLayerBelow, kTrailCount);
  }
}

// The twin strike's flash 26.0 behind and 88.0 above the fighter (at size 1.0), half as wide
// again as the fighter.
void ThrowStrikeFlash(Guest g, GuestAddr fighter) {
  constexpr uint32_t kUp = 0x5800;
  constexpr uint32_t kBehind = 0x1A00;
  constexpr int32_t kSoundFlash = 38;
  const int32_t s52 = g.ref<Fighter>(fighter).object.body.scale;
  // The distance ahead is negative in wrapping arithmetic, which puts the flash behind. The
  // division truncates: a scale of 256 gives 384, and 257 gives 385.
  ThrowFlash(g, fighter, 0u - kBehind, kUp, AddW(s52, DivS32(s52, 2)));
  TriggerSoundEffect(g, kSoundFlash, 0);
  Slot(g, fighter, kind_slot::kAttackEventA);
}

// One blade AttackObject08 `ahead` units in front of the fighter and `up` above it (times the
// scales), turned by the image's float at `angle` (the pooled 0.0 for the first, the flight
// rotation offset for the second).
void ThrowBlade(Guest g, GuestAddr fighter, GuestAddr angle, uint32_t up, uint32_t ahead) {
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  TransformRecord& t = FreshSpawnParams(g, fighter);
  t.param64 = 256;
  t.halves108[0] = 16;
  t.displayParam = 1;
  t.spriteParam = 1;
  t.float68 = g.f32(angle);
  t.position[2] = int32_t(b.position[2]);
  t.extent = int32_t(b.scale);
  // Up means subtracting. With scaleY 256 and up 0x4600 the product is 256 * 17920 = 4587520,
  // which is 70.0 in 16.16.
  t.position[1] = SubW(b.position[1], MulW(uint32_t(b.scaleY.get()), up));
  t.position[0] = PointAhead(b, uint32_t(b.scaleX.get()), ahead);
  CreateAttackObject08(g, fighter, Block(fighter));
}

}  // namespace

// Counts ticks in byte242 to time the flash, but uses the animation frame to time the blades, so
// the two do not depend on each other.
uint32_t FighterKind51::UpdateTwinStrikeAction(Guest g, GuestAddr fighter) {
  constexpr uint8_t kFlashTick = 3;
  constexpr uint8_t kLastTick = 4;
  constexpr int32_t kBladeFrame = 3;
  constexpr uint32_t kBladeSignal = 40;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  // Tested before the counter moves on: counting from 0, the flash comes on the fourth call that
  // gets this far.
  if (g.ref<Fighter>(fighter).object.actor.byte242 == kFlashTick) ThrowStrikeFlash(g, fighter);
  uint8_t& tick = g.ref<Fighter>(fighter).object.actor.byte242;
  tick = uint8_t(tick + 1);
  // Holding the counter at 4 keeps the flash to one per action. Left to run, the byte would wrap
  // after 255 and reach 3 again.
  if (tick > kLastTick) tick = kLastTick;
  if (FirstTickOf(g, fighter, kBladeFrame)) {
    // At scale 1.0 the first blade starts 70.0 up and 40.0 ahead, the second 60.0 up and 32.0
    // ahead.
    ThrowBlade(g, fighter, addr::kCoordLow, 0x4600, 0x2800);
    ThrowBlade(g, fighter, attack_steps::kFlightRotationOffset, 0x3C00, 0x2000);
    Slot(g, fighter, kind_slot::kSignalAttack, kBladeSignal);
  }
  return 1;
}

// Here velocity[0] and velocity[2] are the centre of the circle, not speeds. actionTimer is the
// current angle, acceleration[1] the angle added per tick and acceleration[2] the depth to return
// to. Whatever starts this action must fill them that way.
uint32_t FighterKind51::UpdateCircleAction(Guest g, GuestAddr fighter) {
  constexpr int32_t kRadius = 320;  // times the sine table's value
  constexpr int32_t kTurnFrame = 2;
  constexpr int32_t kEndFrame = 4;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Land(g, fighter);
    return 0;
  }
  const int32_t frame = CurrentAnimationFrame(g, fighter);
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (frame < kEndFrame) {
    // Without the new-frame test the facing would flip on every tick that frame 2 is shown.
    if (frame == kTurnFrame && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
      b.facing = uint8_t(1 - b.facing);
    }
    const int16_t angle = b.actionTimer;
    const int32_t s = int16_t(SinFromTable(g, angle));
    const int32_t c = int16_t(CosFromTable(g, angle));
    b.position[0] = AddW(b.velocity[0], MulW(kRadius, uint32_t(s)));
    b.position[2] = AddW(b.velocity[2], MulW(kRadius, uint32_t(c)));
    // The angle moves on after it has been used, so the starting angle itself is drawn. Narrowing
    // to 16 bits lets it wrap round.
    b.actionTimer = int16_t(angle + b.acceleration[1]);
  }
  // Only the depth is put back; x stays where the circle left it, and the height is not touched
  // before Land.
  if (frame == kEndFrame) b.position[2] = int32_t(b.acceleration[2]);
  return 1;
}

// Moves at a constant speed until the animation ends. The floor is not tested on the way, so Land
// corrects the height at the end.
uint32_t FighterKind51::UpdateLineMoveAction(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Land(g, fighter);
    return 0;
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  MoveForward(g, fighter, b.velocity[0]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  return 1;
}

uint32_t FighterKind51::UpdateSteeredAirAction(Guest g, GuestAddr fighter) {
  constexpr uint32_t kFollowUpButtons = 0x300;
  constexpr int32_t kFollowUpSpeed = Fixed16(-7);
  constexpr int32_t kSteer = Fixed16(0.5);
  constexpr int32_t kSteerLimit = Fixed16(4);
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // Either of the two buttons will do, but only on a fresh press. Upward speed is negative, so the
  // follow-up opens once the rise is slower than 7.0 per tick and stays open during the fall.
  if ((f.input.pad.pressed & kFollowUpButtons) != 0 && b.velocity[1] > kFollowUpSpeed) {
    Slot(g, fighter, kSlotAirFollowUp);
    return 0;
  }
  const uint32_t held = f.input.pad.held;
  // Steering goes by screen direction, not by facing. The limit is tested before the step, so 3.75
  // can still become 4.25. Holding both directions from rest cancels out: -0.5, then back to 0.
  if ((held & Fighter::kInputLeft) && b.velocity[0] > -kSteerLimit) {
    b.velocity[0] = SubW(b.velocity[0], kSteer);
  }
  if ((held & Fighter::kInputRight) && b.velocity[0] < kSteerLimit) {
    b.velocity[0] = AddW(b.velocity[0], kSteer);
  }
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  b.position[0] = AddW(b.position[0], b.velocity[0]);
  // The floor alone ends this action; the end of the animation is not asked about. The landing
  // tick leaves no trail copy.
  const int32_t floor = int32_t(b.familyWord.get());
  if (b.position[1] < floor) {
    Trail(g, fighter);
    return 1;
  }
  b.position[1] = floor;
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

uint32_t FighterKind51::UpdateDiveAction(Guest g, GuestAddr fighter) {
  constexpr int32_t kDiveFrame = 2;
  constexpr uint32_t kImpact = 3;
  constexpr int32_t kSoundShock = 28;
  Slot(g, fighter, kind_slot::kStepAnimation);
  // The dive moves only while frame 2 is shown; the other frames play on the spot.
  if (CurrentAnimationFrame(g, fighter) == kDiveFrame) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    const int32_t floor = int32_t(b.familyWord.get());
    // Landing does not end the action. The height is set before the impact slot and the effects,
    // which take their place from the body, and the method then goes on to the animation test.
    if (floor <= b.position[1]) {
      b.position[1] = floor;
      Slot(g, fighter, kind_slot::kLandWithImpact, kImpact);
      const BodyRecord& a = g.ref<Fighter>(fighter).object.body;
      SpawnEffectB01Trio(g, a.position[0], a.position[1], a.position[2], a.scale,
                         uint32_t(int32_t(a.drawLayer) + 1));
      TriggerSoundEffect(g, kSoundShock, 0);
    }
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  Trail(g, fighter);
  return 1;
}

// What is particular to this change of kind sits in the row; RunHandOverStep does the work and its
// result is returned unchanged.
uint32_t FighterKind51::UpdateHandOverToKind47(Guest g, GuestAddr fighter) {
  constexpr HandOverStepRow kRow{
      .next = {.kind = 47, .controller = 36, .sequence = 1, .command = 1},
      .startSound = 620,
      .pillarSound = 621,
      .blastDrop = Fixed16(-64)};
  return RunHandOverStep(g, fighter, AddrOf(fighter, &K::handle), kRow);
}

}  // namespace qf
