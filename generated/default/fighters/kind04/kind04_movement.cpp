/*
 * Runs the kind's movement actions one tick at a time. Each update returns 1 while its action goes
 * on and 0 once it has ended or handed over to another action. Most step the animation first, then
 * move the body by its stored velocity and test the ground line; y grows downward, so negative
 * vertical speed rises. The hop and the leap keep their landing phase in byte242, while the
 * countdown and the tumble count in body fields. Slots do the ending and landing work, so state is
 * often read again after them.
 */
#include "quillfang_pch.h"

#include "fighters/kind04/fighter_kind04.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/actions/fixed_starts.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

using K = FighterKind04;

// One set bit among the low three is enough for an event; which one it was makes no difference
// here.
constexpr uint8_t kEventBits = 0x07;
constexpr uint32_t kAirButton = 0x01;
constexpr int32_t kLandingSound = 28;

// The common start of the restarted jump: sequence 179 as command 5.
constexpr size_t kStartAction179Row = [] {
  for (size_t i = 0; i < kFixedStartRows.size(); ++i) {
    if (kFixedStartRows[i].action == 179) return i;
  }
  // The size stands for "not found", which the assertion below turns into a build error.
  return kFixedStartRows.size();
}();
// The index test comes first so that a failed search never reads past the table. The address then
// pins the row, while the search lets rows be reordered freely.
static_assert(kStartAction179Row < kFixedStartRows.size() &&
              kFixedStartRows[kStartAction179Row].address == 0x82471FA0);

int32_t Ground(const BodyRecord& b) {
  return int32_t(b.familyWord.get());
}
bool Finished(Guest g, GuestAddr fighter) {
  return SlotByte(g, fighter, kind_slot::kAnimationFinished);
}
void Drift(Guest g, GuestAddr fighter) {
  MoveForward(g, fighter, g.ref<Fighter>(fighter).object.body.velocity[0]);
}
// vy += ay, then y += vy.
void Fall(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
}
// y += vy, no acceleration.
void Glide(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.position[1] = AddW(b.position[1], b.velocity[1]);
}
bool Grounded(Guest g, GuestAddr fighter) {
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // At or past the line counts as grounded, because a fall can overshoot it within one tick.
  return b.position[1] >= Ground(b);
}
void SnapToGround(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.position[1] = Ground(b);
}
// Three dust puffs at the feet and the landing sound.
void DustTrio(Guest g, GuestAddr fighter) {
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  SpawnEffectB01Trio(g, b.position[0], b.position[1], b.position[2], b.scale,
                     uint32_t(int32_t(b.drawLayer)));
  TriggerSoundEffect(g, kLandingSound, 0);
}
// One dust cloud from the emit block, turned to rise if it would sink.
void DustCloud(Guest g, GuestAddr fighter) {
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  // The block is reused by other spawns of this fighter, so it is reset before the fields are
  // filled.
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  e.displayParam = 0;
  e.spriteParam = 0;
  e.position[0] = b.position[0];
  e.position[1] = b.position[1];
  e.position[2] = b.position[2];
  e.extent = b.scale;
  e.drawLayer = b.drawLayer;
  e.facing = b.facing;
  GuestAddr cloud = SpawnEffectB02FromEmitter(g, block);
  // Without a cloud there is no body whose speed could be turned.
  if (cloud == 0) return;
  auto& vy = g.ref<GameObject>(cloud).body.velocity[1];
  // Positive is downward: a speed of 3 becomes -3, while zero or a rising speed stays as it is.
  if (vy > 0) vy = SubW(0, vy);
}
uint32_t End(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kEndAction);
  return 0;
}
// The settling end: slot 53, the landed request, slot 197.
uint32_t Settle(Guest g, GuestAddr fighter) {
  constexpr uint8_t kLandedRequest = 7;
  Slot(g, fighter, kind_slot::kEndAction);
  // Written between the two slots: the end slot runs with the old value in place, the last slot
  // with the request already set.
  g.ref<Fighter>(fighter).object.actor.byte233 = kLandedRequest;
  Slot(g, fighter, kind_slot::kNotFrozen);
  return 0;
}
bool EventSeen(Guest g, GuestAddr fighter) {
  return (g.ref<Fighter>(fighter).object.actor.actionFlags & kEventBits) != 0;
}
bool AirPress(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  // Needs both a press and a nonzero allowance; the allowance is only read here, not spent.
  return (f.input.pad.pressed & kAirButton) != 0 && f.object.actor.jumpAllowance != 0;
}

// The jumps' shared frame up to their event: the step, the drift and the fall, then the air
// press. True when the air action took over.
bool JumpFrame(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  Drift(g, fighter);
  Fall(g, fighter);
  // Tested after the move, so an air action starts from this tick's position. The caller must then
  // return 0 without touching the body further.
  if (!AirPress(g, fighter)) return false;
  Slot(g, fighter, kind_slot::kAirFollowUp);
  return true;
}
// The jumps' end: in the air the action goes on; on the ground the landing action takes over.
uint32_t JumpLanding(Guest g, GuestAddr fighter) {
  // Does not snap y to the line; the landing slot gets the height the fall left.
  if (!Grounded(g, fighter)) return 1;
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

}  // namespace

// Drifts on frames 1 and 2, then moves only vertically from frame 3 until byte242 leaves zero. The
// landing tick returns 1 before the animation is asked whether it has finished, so the end comes
// on a later tick at the earliest.
uint32_t FighterKind04::UpdateHop(Guest g, GuestAddr fighter) {
  constexpr int32_t kFallGravity = Fixed16(0.1875);
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (CurrentAnimationFrame(g, fighter) >= 1 && CurrentAnimationFrame(g, fighter) < 3) {
    Drift(g, fighter);
  }
  bool landed = false;
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 0 && CurrentAnimationFrame(g, fighter) > 2) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // Still rising: sideways motion is cancelled. The fall gravity is set only once the speed is
    // no longer negative, so the rise uses the acceleration already stored.
    if (b.velocity[1] < 0) {
      b.velocity[0] = 0;
      b.acceleration[0] = 0;
    } else {
      b.acceleration[1] = kFallGravity;
    }
    Fall(g, fighter);
    landed = Grounded(g, fighter) && SlotByte(g, fighter, kind_slot::kCheckLanding);
  }
  if (landed) {
    // Down where the fall left it: the hop does not put y on the ground line.
    Slot(g, fighter, kind_slot::kLand);
    Slot(g, fighter, kind_slot::kAfterLand);
    uint8_t& phase = g.ref<Fighter>(fighter).object.actor.byte242;
    // Leaving zero shuts off the fall block above, so the landing slots run once.
    phase = uint8_t(phase + 1);
    return 1;
  }
  return Finished(g, fighter) ? End(g, fighter) : 1;
}

// Waits through frame 0, then drifts and falls until landing moves byte242 from 0 to 1. An
// animation that finishes in the air does not end the action; landing has to come first. Both can
// happen on the same tick, since the phase is read again below.
uint32_t FighterKind04::UpdateLeapAndRecover(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (CurrentAnimationFrame(g, fighter) <= 0) return 1;
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  if (a.byte242 == 0) {
    Drift(g, fighter);
    Fall(g, fighter);
    if (Grounded(g, fighter) && SlotByte(g, fighter, kind_slot::kCheckLanding)) {
      SnapToGround(g, fighter);
      Slot(g, fighter, kind_slot::kAfterLand);
      g.ref<Fighter>(fighter).object.actor.byte242 = 1;
      DustTrio(g, fighter);
    }
  }
  // The recovery, from the landing frame on.
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 1 && Finished(g, fighter)) {
    return Settle(g, fighter);
  }
  return 1;
}

// Checks in fixed order: the air press wins over the event, and the event over landing.
uint32_t FighterKind04::UpdateJumpA(Guest g, GuestAddr fighter) {
  constexpr int32_t kLift = Fixed16(12);
  if (JumpFrame(g, fighter)) return 0;
  if (EventSeen(g, fighter)) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // Lifted before the start runs, so the new jump begins 12 units higher.
    b.position[1] = SubW(b.position[1], kLift);
    FixedStart<kFixedStartRows, kStartAction179Row>::Run(g, fighter);
    return 0;
  }
  return JumpLanding(g, fighter);
}

// Unlike jump A, the event does not leave this action: it lifts the body by 6 and goes on.
uint32_t FighterKind04::UpdateJumpB(Guest g, GuestAddr fighter) {
  constexpr int32_t kLift = Fixed16(6);
  if (JumpFrame(g, fighter)) return 0;
  if (EventSeen(g, fighter)) {
    // Cleared so that one event lifts once. The landing test then uses the lifted height: 2 below
    // the line becomes 4 above it, and the jump continues.
    g.ref<Fighter>(fighter).object.actor.actionFlags = 0;
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    b.position[1] = SubW(b.position[1], kLift);
  }
  return JumpLanding(g, fighter);
}

uint32_t FighterKind04::UpdateLunge(Guest g, GuestAddr fighter) {
  constexpr int32_t kBurstFrame = 7;
  constexpr int32_t kBurst = Fixed16(16);
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (Finished(g, fighter)) return End(g, fighter);
  // Holds on each tick of frame 7, replacing the stored speed. The drift below still covers frame
  // 7 and stops from frame 8.
  if (CurrentAnimationFrame(g, fighter) == kBurstFrame)
    g.ref<Fighter>(fighter).object.body.velocity[0] = kBurst;
  if (CurrentAnimationFrame(g, fighter) < kBurstFrame + 1) Drift(g, fighter);
  return 1;
}

uint32_t FighterKind04::UpdateDustInPlace(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (Finished(g, fighter)) return Settle(g, fighter);
  // Limits the clouds to one per animation frame, however many ticks that frame is shown.
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) DustCloud(g, fighter);
  return 1;
}

uint32_t FighterKind04::UpdateDustSlide(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (Finished(g, fighter)) return Settle(g, fighter);
  // Slides and raises dust on frames 8 to 31.
  if (CurrentAnimationFrame(g, fighter) > 7 && CurrentAnimationFrame(g, fighter) < 32) {
    Drift(g, fighter);
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) DustCloud(g, fighter);
  }
  return 1;
}

uint32_t FighterKind04::UpdateDrop(Guest g, GuestAddr fighter) {
  constexpr int32_t kFallFrame = 2;
  Slot(g, fighter, kind_slot::kStepAnimation);
  // Frame 2 always moves; on other frames the landing slot decides.
  bool moves = CurrentAnimationFrame(g, fighter) == kFallFrame ||
               SlotByte(g, fighter, kind_slot::kCheckLanding);
  if (moves) {
    // A nonzero sideways acceleration acts as a switch here: it keeps an event from starting the
    // air follow-up. The value is not added to the speed.
    if (g.ref<Fighter>(fighter).object.body.acceleration[0] == 0 && EventSeen(g, fighter)) {
      Slot(g, fighter, kind_slot::kAirFollowUp);
      return 0;
    }
    Drift(g, fighter);
    Glide(g, fighter);
    if (Grounded(g, fighter)) {
      SnapToGround(g, fighter);
      Slot(g, fighter, kind_slot::kAfterLand);
      DustTrio(g, fighter);
    }
  }
  return Finished(g, fighter) ? End(g, fighter) : 1;
}

// Leaves a trail while falling at constant speed, and ends only on the ground; no animation test
// can stop it sooner.
uint32_t FighterKind04::UpdateTumble(Guest g, GuestAddr fighter) {
  constexpr int16_t kTrailOrder = -20;
  constexpr int16_t kTrailCount = 8;
  constexpr int32_t kLandingAction = 227;
  constexpr uint8_t kLandingCommand = 2;
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // Every second frame by the counter as it stands (C remainder: negative counts too).
  if (int32_t(b.actionTimer) % 2 == 0) {
    CreateEffectC39(g, fighter, 0, 0, 0, kTrailOrder, kTrailCount);
  }
  g.ref<Fighter>(fighter).object.body.actionTimer =
      int16_t(g.ref<Fighter>(fighter).object.body.actionTimer + 1);
  Drift(g, fighter);
  Glide(g, fighter);
  if (!Grounded(g, fighter)) return 1;
  SnapToGround(g, fighter);
  DustTrio(g, fighter);
  // The landing action, keeping the draw order.
  BeginAction(g, fighter);
  ClearActionCounters(g, fighter);
  StartActionSlot(g, fighter, kLandingAction);
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  // Set after the start call, so these values stand whatever it stored in the same fields.
  a.command = kLandingCommand;
  a.actionStarted = 0;
  return 0;
}

// Uses acceleration[2] as a tick counter: a value of 3 returns 1 twice and ends on the third call.
// A value of 1 or less ends at once.
uint32_t FighterKind04::UpdateCountdownChain(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.acceleration[2] = SubW(b.acceleration[2], 1);
  if (b.acceleration[2] > 0) return 1;
  Slot(g, fighter, kind_slot::kEndAction);
  // The late follow-up the step counter names (0 .. 3: T6's .. T9's), when its gate is open.
  int32_t n = g.ref<Fighter>(fighter).object.body.actionTimer;
  // Outside 0 to 3 the chain simply ends. With n = 2 the gate is the first late gate plus 2 and
  // the slot is T8's; a closed gate also ends the chain.
  if (n >= 0 && n <= 3) {
    uint32_t i = uint32_t(n);
    if (GateOpen(g, fighter, kFirstLateGate + i)) Slot(g, fighter, kSlotLateT6 + i);
  }
  return 0;
}

}  // namespace qf
