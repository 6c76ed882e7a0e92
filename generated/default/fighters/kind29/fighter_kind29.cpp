/*
 * Runs the per-tick steps of kind 29's actions and tries the moves of timers 4 and 5. An action
 * step advances the animation through a virtual slot, answers 0 once the finished animation has
 * handed over through an end slot, and answers 1 until then. In between, the current frame number
 * decides what happens: movement, a sound, a landing or a shard. Speeds and positions stay in the
 * fighter's body record as 16.16 fixed point, so a speed written on one tick is still there for
 * the next.
 */
#include "quillfang_pch.h"

#include "fighters/kind29/fighter_kind29.h"

#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

namespace {

constexpr int32_t kSoundBounce = 901;
constexpr int32_t kSoundLanding = 900;

// The animation's end hands over through slot 53: true when it did.
bool Ended(Guest g, GuestAddr fighter) {
  if (!SlotByte(g, fighter, kind_slot::kAnimationFinished)) return false;
  // The end slot may put the fighter into another action, so the callers return 0 straight after
  // it and leave velocity and position alone.
  Slot(g, fighter, kind_slot::kEndAction);
  return true;
}

}  // namespace

void FighterKind29::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind29Commands);
}

uint32_t FighterKind29::StepSlideOnStep2(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (Ended(g, fighter)) return 0;
  // There is no new-frame test, so the fighter moves on every tick that frame 2 is held. The speed
  // is whatever velocity[0] already holds; this step does not set it.
  if (CurrentAnimationFrame(g, fighter) == 2) {
    MoveForward(g, fighter, g.ref<Fighter>(fighter).object.body.velocity[0]);
  }
  return 1;
}

uint32_t FighterKind29::StepDash(Guest g, GuestAddr fighter) {
  // The speed of sequence steps 0 to 3; a later step keeps the last one set.
  constexpr int32_t kSpeeds[] = {Fixed16(4), Fixed16(4), Fixed16(2), 0};
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (Ended(g, fighter)) return 0;
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // As an unsigned value a negative frame becomes huge and fails the test below, so it cannot
  // index before the table.
  uint32_t step = uint32_t(CurrentAnimationFrame(g, fighter));
  if (step <= 3) b.velocity[0] = kSpeeds[step];
  MoveForward(g, fighter, b.velocity[0]);
  return 1;
}

uint32_t FighterKind29::StepHitSoundAtStep2(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (Ended(g, fighter)) return 0;
  // A frame can last several ticks; the new-frame test keeps the sound from repeating on each of
  // them.
  if (CurrentAnimationFrame(g, fighter) == 2 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    PlayHitSound(g, fighter, 8, 64, 1);
  }
  return 1;
}

uint32_t FighterKind29::StepBounce(Guest g, GuestAddr fighter) {
  constexpr int32_t kHopSequence = 221;
  constexpr uint8_t kHopCommand = 5;
  constexpr uint32_t kLandingCode = 2;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (uint8_t(Slot(g, fighter, kind_slot::kFrameEvent, 0)) != 0) {
    TriggerSoundEffect(g, kSoundBounce, 0);
  }
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  if (CurrentAnimationFrame(g, fighter) == 1 || SlotByte(g, fighter, kind_slot::kCheckLanding)) {
    // With any of the low three action flags set the bounce becomes a hop. The new action is begun
    // first and its fields are written afterwards, so these values are the ones that stay. Command
    // 5 is not in kKind29Commands, so the base class runs the hop.
    if ((f.object.actor.actionFlags & 7) != 0) {
      BeginAction(g, fighter);
      StartActionSlot(g, fighter, kHopSequence);
      f.object.actor.actionStarted = 0;
      f.object.actor.command = kHopCommand;
      f.object.actor.jumpAllowance = 0;
      b.velocity[0] = Fixed16(-2);
      // Y grows downward: -4.0 sends the fighter up and the positive acceleration pulls it back.
      b.velocity[1] = Fixed16(-4);
      b.acceleration[1] = Fixed16(0.25);
      return 1;
    }
    // Straight on: the y acceleration is not applied.
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    // familyWord serves as the floor height here. Reaching or passing it clamps y to it before the
    // effect is placed, so the effect appears on the floor and not below it.
    int32_t floor = int32_t(b.familyWord.get());
    if (b.position[1] >= floor) {
      b.position[1] = floor;
      Slot(g, fighter, kind_slot::kLandWithImpact, kLandingCode);
      SpawnEffectB01Trio(g, b.position[0], b.position[1], b.position[2], b.scale,
                         uint32_t(int32_t(b.drawLayer) + 1));
      TriggerSoundEffect(g, kSoundLanding, 0);
    }
  }
  // The end is tested last here, so movement and landing still happen on the tick the animation
  // finishes.
  return Ended(g, fighter) ? 0 : 1;
}

uint32_t FighterKind29::StepShardSpray(Guest g, GuestAddr fighter) {
  constexpr int32_t kLastSprayStep = 16;
  constexpr int16_t kShardLife = 64;
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter,
         f.object.actor.gaugeB >= 0 ? kind_slot::kEndAction : kind_slot::kEndActionNegative);
    return 0;
  }
  // Even timer values below frame 16 release a shard, so one appears every second tick. The 16-bit
  // wrap from 32767 to -32768 goes from odd to even and keeps that rhythm.
  if ((b.actionTimer & 1) == 0 && CurrentAnimationFrame(g, fighter) < kLastSprayStep) {
    // The draws in the order kx, ky, vx, vy.
    int32_t d = 2 * int32_t(int8_t(b.facing)) - 1;
    // Offsets are whole units at scale 256: with facing 1, scaleX 256 and kx -16, x grows by 16 *
    // 65536, which is 16.0. The unsigned products wrap instead of overflowing.
    int32_t kx = RandomBelow(g, 32) - 16;
    uint32_t x =
        uint32_t(b.position[0].get()) - ((uint32_t(b.scaleX.get()) * uint32_t(d * kx)) << 8);
    int32_t ky = RandomBelow(g, 64) + 16;
    uint32_t y = uint32_t(b.position[1].get()) - ((uint32_t(b.scaleY.get()) * uint32_t(ky)) << 8);
    int32_t vx = RandomBelow(g, Fixed16(8)) - Fixed16(4);
    int32_t vy = -RandomBelow(g, Fixed16(4));
    CreateAttackObject36(g, fighter, int32_t(x), int32_t(y), b.position[2], vx, vy, 0, 0, 0x4000, 0,
                         kShardLife);
    Slot(g, fighter, kSlotShardDone);
  }
  b.actionTimer = int16_t(b.actionTimer + 1);
  return 1;
}

uint32_t FighterKind29::TryStartFlaggedSpecialMove(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind29Timer4) ? 1 : 0;
}

// The row names the same slot for bit 1, bit 0 and neither, so the timer's bits do not change
// which move starts.
uint32_t FighterKind29::TryStartTimer5Move(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind29Timer5) ? 1 : 0;
}

}  // namespace qf
