// Action starts that set an initial motion: the walk, jumps, falls, the capped launch of action
// 294 and the change of depth lane. Their speeds come from the kind's rate record (the parameter
// block the rule option chooses); a fighter without a kind record reads a record of zeros.
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

// The numbers below are values of the actor's command byte. Each start in this file writes one of
// them after the common reset, next to its own action number.
constexpr uint8_t kCommandStand = 1;
constexpr uint8_t kCommandAction25 = 4;
constexpr uint8_t kCommandAir = 5;
constexpr uint8_t kCommandLaneChange = 18;
constexpr uint8_t kCommandAction294 = 29;

constexpr int32_t kActionJumpStraight = 27;  // vx 0; also the fall
constexpr int32_t kActionJumpForward = 28;   // vx > 0
constexpr int32_t kActionJumpBack = 29;      // vx < 0
constexpr int32_t kActionLaneFar = 50;
constexpr int32_t kActionLaneNear = 51;

constexpr int32_t kLaunchSpeedCap = Fixed16(5);
constexpr int16_t kLaunchTimer = 30;
constexpr int32_t kLaneGravity = Fixed16(0.078125);
constexpr int32_t kLane = Fixed16(96);  // lanes at 0, 96.0 and 192.0
constexpr int32_t kLaneStepX = Fixed16(128);
constexpr int32_t kLaneAimFrames = 48;

// Jump and lane sounds of the kinds that have their own; every other kind plays the default.
struct KindSoundRow {
  uint8_t kind;
  int32_t jump;
  int32_t lane;
};
constexpr KindSoundRow kKindSounds[] = {
    {47, 671, 671}, {33, 327, 340}, {44, 944, 944}, {53, 671, 671}};
constexpr KindSoundRow kDefaultKindSound = {0, 343, 343};

// Linear search by kind with a fallback row: kind 33 gets 327 for a jump and 340 for a lane
// change, a kind outside the table gets 343 for both. The returned reference points at a constant
// table row, so it stays valid after the call.
const KindSoundRow& SoundsOf(Guest g, GuestAddr fighter) {
  uint8_t kind = g.ref<Fighter>(fighter).object.body.kind;
  for (const KindSoundRow& r : kKindSounds) {
    if (r.kind == kind) return r;
  }
  return kDefaultKindSound;
}

// One word of the kind's rate record, looked up afresh at each read.
int32_t RateWord(Guest g, GuestAddr fighter, be<int32_t> KindParameterBlock::*word) {
  // A block address of 0 yields 0, so a fighter without a record starts with no speed and no
  // gravity from here.
  GuestAddr block = GetKindRateRecordField(g, fighter);
  return block != 0 ? int32_t(g.ref<KindParameterBlock>(block).*word) : 0;
}

// The sign is relative to the facing, not to the screen: StartJump reads the same speed for right
// while facing right and for left while facing left.
int32_t JumpAction(int32_t vx) {
  return vx == 0 ? kActionJumpStraight : vx > 0 ? kActionJumpForward : kActionJumpBack;
}

// The lane a change towards larger z aims at from a z between the lanes.
int32_t FarLaneFrom(int32_t z) {
  if (z > Fixed16(24)) return 2 * kLane;
  if (z > Fixed16(-72)) return kLane;
  if (rex::ppc::AbsW(z) <= kLane) return 0;
  return (z / kLane + 1) * kLane;
}
// The lane a change towards smaller z aims at from a z between the lanes.
int32_t NearLaneFrom(int32_t z) {
  if (z < Fixed16(168)) return 0;
  if (z < Fixed16(264)) return kLane;
  if (rex::ppc::AbsW(2 * kLane - z) <= kLane) return 2 * kLane;
  return (z / kLane) * kLane - kLane;
}

}  // namespace

uint32_t Fighter::StartAction22(Guest g, GuestAddr fighter) {
  Fighter& f = OpenAction(g, fighter, 0, true, 22);
  f.object.actor.command = kCommandStand;
  f.object.actor.actionStarted = 0;
  f.object.body.velocity[0] = RateWord(g, fighter, &KindParameterBlock::walkSpeed);
  return 1;
}

uint32_t Fighter::StartAction25(Guest g, GuestAddr fighter) {
  Fighter& f = OpenAction(g, fighter, 0, true, 25);
  f.object.actor.actionStarted = 0;
  f.object.actor.command = kCommandAction25;
  f.object.body.velocity[1] = RateWord(g, fighter, &KindParameterBlock::jumpSpeed);
  f.object.body.acceleration[1] = RateWord(g, fighter, &KindParameterBlock::gravity);
  f.jumpForcedEnd = 0;
  return 1;
}

// Passing false to the reset keeps the current velocity, and its sign then picks the action. No
// speed, gravity or sound is set here, and the jump allowance is set to 1 instead of being spent
// as in StartJump.
uint32_t Fighter::StartJumpKeepMotion(Guest g, GuestAddr fighter) {
  SetDrawBias(g, fighter, 0);
  ResetForAction(g, fighter, false);
  Fighter& f = g.ref<Fighter>(fighter);
  StartActionSlot(g, fighter, JumpAction(f.object.body.velocity[0]));
  f.object.actor.actionStarted = 0;
  f.object.actor.jumpAllowance = 1;
  f.object.actor.command = kCommandAir;
  f.countdown1864 = 0;
  f.chainBits = 0;
  return 1;
}

uint32_t Fighter::StartJump(Guest g, GuestAddr fighter) {
  SetDrawBias(g, fighter, 0);
  ResetForAction(g, fighter, true);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& body = f.object.body;
  // The jump rises at seven eighths of the record's speed. Dividing first truncates, so a word of
  // 100 gives 12 and then 84, and it keeps the product within 32 bits.
  int32_t q = RateWord(g, fighter, &KindParameterBlock::jumpSpeed) / 8;
  body.velocity[1] = int32_t(uint32_t(q) * 7u);
  body.acceleration[1] = RateWord(g, fighter, &KindParameterBlock::gravity);
  auto along = &KindParameterBlock::jumpSpeedAlong;
  auto against = &KindParameterBlock::jumpSpeedAgainst;
  // The held direction is compared with the facing, which a jump does not change: facing 0 with
  // left held reads the speed against it. If both directions are held, the left test runs last and
  // its speed stays.
  if (f.input.pad.held & kInputRight) {
    body.velocity[0] = RateWord(g, fighter, body.facing == 0 ? along : against);
  }
  if (f.input.pad.held & kInputLeft) {
    body.velocity[0] = RateWord(g, fighter, body.facing != 0 ? along : against);
  }
  // This has to follow the velocity writes, because the sign of vx selects action 27, 28 or 29.
  StartActionSlot(g, fighter, JumpAction(body.velocity[0]));
  f.object.actor.actionStarted = 0;
  f.object.actor.command = kCommandAir;
  // The test keeps the counter from wrapping below 0; a jump started with no allowance still goes
  // ahead.
  if (f.object.actor.jumpAllowance != 0) --f.object.actor.jumpAllowance;
  TriggerSoundEffect(g, SoundsOf(g, fighter).jump, 0);
  f.countdown1864 = 0;
  f.chainBits = 0;
  f.jumpForcedEnd = 0;
  return 1;
}

namespace {

uint32_t StartFallWith(Guest g, GuestAddr fighter, bool clear_motion) {
  Fighter& f = OpenAction(g, fighter, 0, clear_motion, kActionJumpStraight);
  // The slot runs before the command and gravity are written, so these writes have the last word
  // over anything it does to the same fields.
  rex::CallVirtual(g, fighter, Fighter::kSlotFallStarted, 1u);
  f.object.actor.actionStarted = 0;
  f.object.actor.command = kCommandAir;
  f.object.body.acceleration[1] = RateWord(g, fighter, &KindParameterBlock::gravity);
  return 1;
}

}  // namespace

uint32_t Fighter::StartFall(Guest g, GuestAddr fighter) {
  return StartFallWith(g, fighter, true);
}

uint32_t Fighter::StartFallKeepMotion(Guest g, GuestAddr fighter) {
  return StartFallWith(g, fighter, false);
}

uint32_t Fighter::StartAction294(Guest g, GuestAddr fighter) {
  Fighter& f = OpenAction(g, fighter, 0, true, 294);
  f.object.actor.actionStarted = 0;
  f.object.actor.command = kCommandAction294;
  // The cap limits only vx, and only from above: a slot answer of 7.0 gives vx 5.0 while
  // kSlotActionOpen still receives 7.0. Negative answers pass unchanged.
  int32_t e = rex::CallVirtual<int32_t>(g, fighter, kSlotLaunchSpeed);
  f.object.body.velocity[0] = e <= kLaunchSpeedCap ? e : kLaunchSpeedCap;
  f.object.body.acceleration[1] = RateWord(g, fighter, &KindParameterBlock::gravity);
  f.object.actor.pushVelocityX = 0;
  rex::CallVirtual(g, fighter, kSlotActionOpen, e);
  f.object.body.actionTimer = kLaunchTimer;
  return 1;
}

uint32_t Fighter::StartLaneChange(Guest g, GuestAddr fighter) {
  SetDrawBias(g, fighter, 0);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& body = f.object.body;
  int32_t z = body.position[2];
  uint32_t w = f.input.pad.held;
  // At or past an outer lane, a held depth direction pointing further out is refused. Returning 0
  // here leaves the action and command as they were; only the draw bias has been set.
  if (z <= 0 && (w & kInputDepthNear)) return 0;
  if (z >= 2 * kLane && (w & kInputDepthFar)) return 0;

  uint32_t d = w;
  uint32_t button = GameRuleFlagActive(g) ? kInputButtonB : kInputButtonA;
  // The button can stand in for a depth direction, with down choosing near. It is checked after
  // the refusals above, so it can still start a change from an outer lane.
  if (w & button) {
    if (w & kInputDown) {
      d |= z >= 0 ? kInputDepthNear : kInputDepthFar;
    } else {
      d |= z > 2 * kLane ? kInputDepthNear : kInputDepthFar;
    }
  }
  ResetForAction(g, fighter, true);
  f.object.actor.actionStarted = 0;
  f.object.actor.command = kCommandLaneChange;
  body.acceleration[1] = kLaneGravity;

  bool far = (d & kInputDepthFar) != 0;
  int32_t action = far ? kActionLaneFar : kActionLaneNear;
  int32_t target = 0;
  bool on_lane = z == 0 || z == kLane || z == 2 * kLane;
  // From an outer lane, a direction that leads off the lanes wraps to the opposite one: at z 0 the
  // button with down asks for near and gets target 192.0, played with the far action.
  if (z == 0) {
    action = kActionLaneFar;
    target = far ? kLane : 2 * kLane;
  } else if (z == kLane) {
    target = far ? 2 * kLane : 0;
  } else if (z == 2 * kLane) {
    action = kActionLaneNear;
    target = far ? 0 : kLane;
  }
  StartActionSlot(g, fighter, action);
  if (!on_lane) {
    // Between lanes the target comes from where the fighter stands after the slot.
    target = far ? FarLaneFrom(body.position[2]) : NearLaneFrom(body.position[2]);
  }

  // The aim point lies 128.0 to the held side, or at the fighter's own x without a direction. With
  // both held the two steps cancel and the facing ends as 0.
  int32_t x = body.position[0];
  w = f.input.pad.held;
  if (w & kInputLeft) {
    body.facing = 1;
    x = int32_t(uint32_t(x) - uint32_t(kLaneStepX));
  }
  if (w & kInputRight) {
    body.facing = 0;
    x = int32_t(uint32_t(x) + uint32_t(kLaneStepX));
  }
  rex::CallVirtual(g, fighter, kSlotAimAtPoint, x, target, kLaneAimFrames);
  // Since vx counts along the facing, which may just have been turned, its magnitude is what moves
  // the fighter that way.
  body.velocity[0] = rex::ppc::AbsW(body.velocity[0]);
  // The z acceleration word carries the target lane's depth here, not an acceleration.
  body.acceleration[2] = target;
  TriggerSoundEffect(g, SoundsOf(g, fighter).lane, 0);
  return 1;
}

}  // namespace qf
