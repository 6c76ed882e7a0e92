/*
 * Per-update routines for the fighter's single actions: drops, frame-timed attacks, falls, dives
 * and the follow-up countdown. The bodies written out here share a pattern: step the animation,
 * act on a given frame, contact or landing, then answer 1 to go on or 0 once the action has ended
 * or been replaced. State between updates lives in the fighter's own records, so some general
 * fields serve as phase markers or stored values for one action. Positions and speeds are 16.16
 * fixed point with y growing downward, so negative vertical speeds rise.
 */
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "fighters/kind01/fighter_kind01.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind01;

// Matches when one or more of the three low action flags are set; the fall and the dive react to
// this wider group.
constexpr uint8_t kContactBits = 0x07;
// The lowest of those three flags, tested alone by UpdateUntilContact.
constexpr uint8_t kTouchBit = 0x01;

// The ground height as a signed word, so it compares correctly with a signed y. With y growing
// downward, a position greater than or equal to it is on or below the ground.
int32_t Ground(const BodyRecord& b) {
  return int32_t(b.familyWord.get());
}
bool Finished(Guest g, GuestAddr fighter) {
  return SlotByte(g, fighter, kind_slot::kAnimationFinished);
}
// The end of an action that runs out: slot 53, and the update answers 0.
uint32_t EndAction(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kEndAction);
  return 0;
}
// A new action in place of the running one, keeping the draw order: the per-action reset, slot 9
// with `action`, the crouch flag and the command.
void Restart(Guest g, GuestAddr fighter, int32_t action, uint8_t command) {
  BeginAction(g, fighter);
  StartActionSlot(g, fighter, action);
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  // Written after the start slot has run, so these two values stand whatever the slot left in
  // them.
  a.actionStarted = 0;
  a.command = command;
}

}  // namespace

// Runs in two phases kept in byte242: 0 while airborne, 1 once landed. The action ends when the
// landing animation is over, not at the touch of the ground.
uint32_t FighterKind01::UpdateDropAndLand(Guest g, GuestAddr fighter) {
  constexpr uint32_t kImpactCode = 16;
  constexpr int32_t kLandingSound = 28;
  constexpr uint8_t kLandedRequest = 7;
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  ActorRecord& a = f.object.actor;
  // Airborne: no animation step until the fighter is down.
  if (a.byte242 == 0) {
    FallStep(g, fighter);
    if (b.position[1] >= Ground(b)) {
      // Snapped before the effects spawn, so they appear at ground level even if the fall step
      // overshot.
      b.position[1] = Ground(b);
      Slot(g, fighter, kind_slot::kLandWithImpact, kImpactCode);
      a.byte242 = uint8_t(a.byte242 + 1);
      SpawnEffectB01Trio(g, b.position[0], b.position[1], b.position[2], b.scale,
                         uint32_t(int32_t(b.drawLayer)));
      TriggerSoundEffect(g, kLandingSound, 0);
    }
  }
  // A separate test, not an else: the update that lands raises byte242 to 1 and also takes the
  // first animation step here.
  if (a.byte242 == 1) {
    Slot(g, fighter, kind_slot::kStepAnimation);
    if (Finished(g, fighter)) {
      Slot(g, fighter, kind_slot::kEndAction);
      // Set after the end-action slot, so that slot cannot overwrite the request.
      a.byte233 = kLandedRequest;
      Slot(g, fighter, kind_slot::kNotFrozen);
      return 0;
    }
  }
  return 1;
}

uint32_t FighterKind01::UpdateAttack22AtFrame3(Guest g, GuestAddr fighter) {
  constexpr int32_t kFrame = 3;
  constexpr uint32_t kAhead = 0x4000;  // 64.0 per unit of size
  constexpr uint32_t kUp = 0x3800;     // 56.0
  constexpr uint32_t kSprite = 4;
  constexpr int32_t kAttackParam = 960;
  constexpr int32_t kSound = 906;
  Slot(g, fighter, kind_slot::kStepAnimation);
  // A frame can last several updates, so the new-frame byte is needed to make the attack fire once
  // per showing of frame 3.
  if (CurrentAnimationFrame(g, fighter) == kFrame && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    // The block belongs to the fighter and is reused by its spawns, so it is reset before filling
    // to drop values from an earlier one.
    ResetTransformRecord(g, block);
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    TransformRecord& e = f.spawnParams;
    e.displayParam = kSprite;
    e.spriteParam = kSprite;
    e.param64 = kAttackParam;
    uint32_t s = uint32_t(b.scale.get());
    e.position[0] = PointAhead(b, s, kAhead);
    // Scale 1.0 is stored as 256, so 256 * 0x3800 = 0x380000, which is 56.0 in 16.16; subtracting
    // it moves the point up.
    e.position[1] = SubW(b.position[1], MulW(s, kUp));
    e.position[2] = b.position[2];
    e.velocity[0] = b.velocity[0];
    CreateAttackObject22(g, fighter, block);
    TriggerSoundEffect(g, kSound, 0);
  }
  return Finished(g, fighter) ? EndAction(g, fighter) : 1;
}

uint32_t FighterKind01::UpdateBurstAtFrame18(Guest g, GuestAddr fighter) {
  constexpr int32_t kFrame = 18;
  constexpr uint32_t kAhead = 0x5800;  // 88.0 per unit of the x size
  constexpr int32_t kBurstSpeed = Fixed16(1);
  constexpr int32_t kBursts = 4;
  constexpr int32_t kSound = 23;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (CurrentAnimationFrame(g, fighter) == kFrame && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t s = b.scale;
    // Divides before multiplying by 3, so the remainder is lost: scale 256 gives 64 and a size of
    // 192, while 255 gives 63 and 189.
    int32_t q = s / 4;
    int32_t x = PointAhead(b, uint32_t(b.scaleX.get()), kAhead);
    CreateAttackObject15(g, fighter, x, b.position[1], b.position[2], 0, 0, MulW(3, q));
    TriggerSoundEffect(g, kSound, 0);
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    ResetTransformRecord(g, block);
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& now = f.object.body;
    TransformRecord& e = f.spawnParams;
    e.velocity[0] = kBurstSpeed;
    e.velocity[1] = kBurstSpeed;
    e.displayParam = 0;
    e.spriteParam = 0;
    e.position[1] = now.position[1];
    e.position[2] = now.position[2];
    e.facing = now.facing;
    e.extent = MulW(2, now.scale);
    e.drawLayer = now.drawLayer;
    // Reuses the x worked out for the attack object, so the bursts come from the same spot ahead
    // of the fighter.
    e.position[0] = x;
    for (int32_t i = 0; i < kBursts; ++i) {
      GuestAddr burst = SpawnEffectB06FromEmitter(g, block);
      // A spawn that yields no object is skipped, and the remaining bursts are still tried.
      if (!burst) continue;
      // Every burst starts upward or level.
      auto& vy = g.ref<GameObject>(burst).body.velocity[1];
      if (vy > 0) vy = int32_t(0u - uint32_t(vy.get()));
    }
    Slot(g, fighter, kind_slot::kAttackEventA);
  }
  return Finished(g, fighter) ? EndAction(g, fighter) : 1;
}

uint32_t FighterKind01::UpdateArcToLanding(Guest g, GuestAddr fighter) {
  // The arc from frame 2 on: braked while rising, falling at 0.1875, landing through slot 246.
  return RunKindJump(g, fighter, 1);
}

uint32_t FighterKind01::UpdateFallUntilGround(Guest g, GuestAddr fighter) {
  constexpr int32_t kHoldFrame = 8;
  constexpr int32_t kKnockBack = Fixed16(-1);
  constexpr uint32_t kImpactCode = 8;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  // On frame 8 the fighter hangs in place: the animation has been stepped, but the fall, contact
  // and landing checks are passed over.
  if (CurrentAnimationFrame(g, fighter) == kHoldFrame) return 1;
  FallStep(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // Set after this update's fall step, so the backward push of 1.0 can only show in later
  // movement.
  if ((f.object.actor.actionFlags & kContactBits) != 0) b.velocity[0] = kKnockBack;
  // Requires downward speed too, so a fighter still rising from ground level is not landed at
  // once.
  if (b.velocity[1] > 0 && b.position[1] >= Ground(b)) {
    Slot(g, fighter, kind_slot::kLandWithImpact, kImpactCode);
    Slot(g, fighter, kind_slot::kLand);
  }
  return 1;
}

uint32_t FighterKind01::UpdateUntilContact(Guest g, GuestAddr fighter) {
  constexpr int32_t kContactAction = 219;
  constexpr uint8_t kContactCommand = 2;
  Slot(g, fighter, kind_slot::kStepAnimation);
  // Checked before the end of the animation, so contact wins when both happen in the same update.
  if ((g.ref<Fighter>(fighter).object.actor.actionFlags & kTouchBit) != 0) {
    Restart(g, fighter, kContactAction, kContactCommand);
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    b.velocity[0] = 0;
    b.velocity[1] = 0;
    return 0;
  }
  return Finished(g, fighter) ? EndAction(g, fighter) : 1;
}

uint32_t FighterKind01::UpdateDiveAndRebound(Guest g, GuestAddr fighter) {
  constexpr int32_t kBounceAction = 221;
  constexpr uint8_t kBounceCommand = 5;
  constexpr int32_t kReboundAction = 223;
  constexpr uint8_t kReboundCommand = 21;
  constexpr int32_t kFall = Fixed16(0.25);
  constexpr int32_t kBounceVx = Fixed16(2.5);
  constexpr int32_t kBounceVy = Fixed16(-4);
  constexpr int32_t kReboundVx = Fixed16(4);
  constexpr int32_t kReboundSlowest = Fixed16(-2);
  constexpr int32_t kReboundFastest = Fixed16(-6);  // under the rule option
  constexpr int32_t kReboundDivisor = 20;
  Slot(g, fighter, kind_slot::kStepAnimation);
  bool go =
      CurrentAnimationFrame(g, fighter) == 1 || SlotByte(g, fighter, kind_slot::kCheckLanding);
  if (go) {
    Fighter& f = g.ref<Fighter>(fighter);
    BodyRecord& b = f.object.body;
    // A zero in acceleration[0] permits the bounce-off; the value 1 selects the rebound further
    // down. Here the field is a marker, not a rate.
    if (b.acceleration[0] == 0 && (f.object.actor.actionFlags & kContactBits) != 0) {
      // Bounce-off.
      Restart(g, fighter, kBounceAction, kBounceCommand);
      Fighter& now = g.ref<Fighter>(fighter);
      now.object.actor.jumpAllowance = 0;
      // Speeds are written after the restart so they apply to the new action: 2.5 forward and 4.0
      // upward.
      now.object.body.velocity[0] = kBounceVx;
      now.object.body.velocity[1] = kBounceVy;
      now.object.body.acceleration[1] = kFall;
      return 0;
    }
    MoveForward(g, fighter, b.velocity[0]);
    // The dive moves by its stored speeds without changing them here, so within this step its path
    // is a straight line.
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    if (b.position[1] >= Ground(b)) {
      Slot(g, fighter, kind_slot::kLand);
      Slot(g, fighter, kind_slot::kAfterLand);
    }
  }
  if (!Finished(g, fighter)) return 1;
  if (g.ref<Fighter>(fighter).object.body.acceleration[0] != 1) return EndAction(g, fighter);
  // Rebound: upward by a twentieth of the depth the dive started from, at least 2.0.
  BeginAction(g, fighter);
  StartActionSlot(g, fighter, kReboundAction);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // Read before the field is reused for the fall rate below. A stored -100.0 gives -5.0, which is
  // kept; -20.0 gives -1.0, which is raised to the minimum of -2.0.
  int32_t vy = b.acceleration[1] / kReboundDivisor;
  b.velocity[1] = vy < kReboundSlowest ? vy : kReboundSlowest;
  f.object.actor.command = kReboundCommand;
  f.object.actor.actionStarted = 0;
  b.velocity[0] = kReboundVx;
  // Limits the upward speed under the rule option: a stored -200.0 gives -10.0, cut to -6.0.
  if (GameRuleFlagActive(g) && b.velocity[1] < kReboundFastest) b.velocity[1] = kReboundFastest;
  b.acceleration[1] = kFall;
  return 0;
}

// The countdown logic is shared; this class supplies its follow-up table, first gate and first
// slot.
uint32_t FighterKind01::UpdateCountdownFollowUp(Guest g, GuestAddr fighter) {
  return RunFollowUpCountdown(g, fighter, kFollowUps, kFirstFollowUpGate, kSlotFollowUp0);
}

}  // namespace qf
