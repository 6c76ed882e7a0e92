// Steps of held states: the air step while the reaction button is held, the counted braking with
// an action chosen by input, and the states left by a countdown that input shortens or by a
// release (the mash escape, the hold release test, the mash recovery).
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "core/records/save_blocks.h"
#include "core/sprites/sprite_object.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_values.h"
#include "world/motion/motion_steps.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

// These steps run a state one frame at a time and return 1 while it lasts, 0 once a follow-up slot
// has been called or a new action started. They read the fighter's pad words, move the body
// through the shared helpers of motion_steps.cpp, then test the floor, a counter or the buttons.
// The mash steps count in the body's actionTimer, which input drains faster. StepMashEscape and
// CheckHoldRelease both leave through StartReleaseHop. Heights grow downward, so a y below the
// floor value means airborne.
constexpr uint32_t kReactionButton = 0x1000;
constexpr uint32_t kMashBits = 0x3FFF;  // any of the low fourteen bits counts as input
constexpr uint32_t kReleaseButtons = 0x600;
constexpr uint32_t kDirectionBits = 0x0F;
constexpr uint8_t kAirGateFrames = 4;  // under the rule option, no air action before frame 5
constexpr int32_t kActionLanding60 = 60;
constexpr int32_t kActionLanding117 = 117;
constexpr int32_t kActionHeld = 115;
constexpr int32_t kActionCrouchBrake = 110;  // input 0x02
constexpr int32_t kActionActBrake = 109;     // input 0x01
constexpr int32_t kActionBrake = 108;
constexpr uint8_t kHandOverEnd = 7;
constexpr uint8_t kHandOverRuled = 1;
constexpr int16_t kMashPenalty = 4;
constexpr int8_t kShake = 3;
constexpr int32_t kRegenPeriod = 4;
constexpr int32_t kMashSteps = 3;

constexpr int32_t kActionReleaseHop = 105;
constexpr uint8_t kCommandReleaseHop = 9;
constexpr int32_t kReleaseHopVx = Fixed16(-2);
constexpr int32_t kReleaseHopVy = Fixed16(-5);
// Added once per frame by FallUnderGravity, this turns the rise of -5.0 into a fall on frame 23,
// since 23 x 0.21875 is 5.03.
constexpr int32_t kReleaseHopAy = Fixed16(0.21875);

uint32_t Pressed(const Fighter& f) {
  return f.input.pad.pressed | f.frozenInput;
}

}  // namespace

// The speeds are written after the reset and the action start, so neither can overwrite them. The
// x speed is negative, which under MoveAlongFacing carries the fighter backward whichever way it
// faces. The result is 0 so that callers can return it as their own end of state.
uint32_t StartReleaseHop(Guest g, GuestAddr fighter) {
  ResetForAction(g, fighter, true);
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.pushVelocityX = 0;
  StartActionSlot(g, fighter, kActionReleaseHop);
  f.object.actor.actionStarted = 0;
  f.object.actor.command = kCommandReleaseHop;
  f.object.body.velocity[0] = kReleaseHopVx;
  f.object.body.velocity[1] = kReleaseHopVy;
  f.object.body.acceleration[1] = kReleaseHopAy;
  return 0;
}

uint32_t Fighter::StepAirWhileHeld(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  if ((f.input.pad.held & kReactionButton) == 0) {
    rex::CallVirtual(g, fighter, kSlotStepOver);
    return 0;
  }
  BodyRecord& b = f.object.body;
  MoveAlongFacing(g, fighter, b.velocity[0]);
  FallUnderGravity(g, fighter);
  uint32_t pressed = Pressed(f);
  bool test = true;
  if (GameRuleFlagActive(g)) {
    // Counting from 0, frames 1 to 4 keep the air action shut and frame 5 opens it. Setting the
    // byte back to 4 makes each later frame reach 5 again and keeps the signed byte from wrapping
    // negative.
    f.actionByte1870 = uint8_t(f.actionByte1870 + 1);
    test = int8_t(f.actionByte1870) > int8_t(kAirGateFrames);
    if (test) f.actionByte1870 = kAirGateFrames;
  }
  // The air action does not end the step: the floor test below still runs in the same frame and
  // reads the action number afresh.
  if (test && (pressed & kInputAct) != 0 && f.object.actor.jumpAllowance != 0) {
    rex::CallVirtual(g, fighter, kSlotAirAction);
  }
  int32_t floor = int32_t(b.familyWord.get());
  if (b.position[1] < floor) return 1;
  b.position[1] = floor;
  int32_t action = rex::CallVirtual<int32_t>(g, fighter, kSlotActionNumber);
  if (action == kActionLanding60 ||
      rex::CallVirtual<int32_t>(g, fighter, kSlotActionNumber) == kActionLanding117) {
    rex::CallVirtual(g, fighter, kSlotBeforeReset);
    return EndHandOverStanding(g, fighter);
  }
  rex::CallVirtual(g, fighter, kSlotLanded);
  return 0;
}

// The action is requested on every frame, and down wins when both inputs are held. Braking comes
// before the move, so the frame that stops the fighter adds no further x distance.
uint32_t Fighter::StepDecelerateCountedByInput(Guest g, GuestAddr fighter) {
  uint32_t held = g.ref<Fighter>(fighter).input.pad.held;
  int32_t action = (held & kInputDown)  ? kActionCrouchBrake
                   : (held & kInputAct) ? kActionActBrake
                                        : kActionBrake;
  rex::CallVirtual(g, fighter, kSlotRequestAction, action);
  DecelerateToStop(g, fighter);
  MoveXThenY(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  // hitStrength serves as the frame counter here: a value of 3 returns 1 three times and hands
  // over on the fourth call.
  if (f.object.actor.hitStrength != 0) {
    f.object.actor.hitStrength = uint8_t(f.object.actor.hitStrength - 1);
    return 1;
  }
  f.object.body.drawLayer = 0;
  rex::CallVirtual(g, fighter,
                   f.object.actor.actionStarted == 0 ? kSlotEndStanding : kSlotEndCrouching);
  // Written after the end slot and before the not-frozen slot, the same order as in EndHandOver.
  g.ref<Fighter>(fighter).object.actor.byte233 =
      GameRuleFlagActive(g) ? kHandOverRuled : kHandOverEnd;
  rex::CallVirtual(g, fighter, kSlotNotFrozen);
  return 0;
}

// The floor is tested before the fall, so a body that drops past it is put back on the next frame.
// A timer of 0 still holds; the escape comes when it goes below 0.
uint32_t Fighter::StepMashEscape(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  b.shakeOffset = 0;
  int32_t floor = int32_t(b.familyWord.get());
  if (b.position[1] < floor) {
    FallUnderGravity(g, fighter);
  } else {
    b.position[1] = floor;
  }
  if ((Pressed(f) & kMashBits) != 0) {
    // The side of the shake follows the timer's parity before the penalty. With input on
    // successive frames the timer drops by 5, so 10 shakes by -3, 5 by +3 and 0 by -3, after which
    // it is -5 and the hop starts.
    uint16_t h = uint16_t(b.actionTimer);
    b.actionTimer = int16_t(uint16_t(h - kMashPenalty));
    b.shakeOffset = (h & 1) ? kShake : int8_t(-kShake);
  }
  b.actionTimer = int16_t(b.actionTimer - 1);
  if (b.actionTimer >= 0) return 1;
  // Under the rule option the hop starts from the height reached; otherwise it starts from the
  // floor.
  if (!GameRuleFlagActive(g)) b.position[1] = int32_t(b.familyWord.get());
  return StartReleaseHop(g, fighter);
}

uint32_t Fighter::CheckHoldRelease(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  bool release = uint8_t(rex::CallVirtual<uint32_t>(g, fighter, kSlotActionDone)) != 0;
  bool by_button = false;
  if (GameRuleFlagActive(g)) {
    const Fighter& f = g.ref<Fighter>(fighter);
    uint32_t held = f.input.pad.held;
    uint32_t direction = held & kDirectionBits;
    // The direction must equal left or right alone, so left together with down does not release.
    if (f.object.actor.releaseWindow > 0 && (held & kReactionButton) == 0 &&
        (direction == kInputLeft || direction == kInputRight) &&
        (Pressed(f) & kReleaseButtons) != 0) {
      release = true;
      by_button = true;
    }
  }
  if (!release) return 1;
  // Action 115 that simply ran out ends standing, while a release by button hops from that action
  // too.
  if (rex::CallVirtual<int32_t>(g, fighter, kSlotActionNumber) == kActionHeld && !by_button) {
    return EndHandOverStanding(g, fighter);
  }
  return StartReleaseHop(g, fighter);
}

uint32_t Fighter::StepMashRecovery(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  ActorRecord& a = f.object.actor;
  // acceleration[2] is a plain frame counter in this state, not a speed change, so a step that
  // reads it as depth data must not share the state.
  int32_t count = AddW(b.acceleration[2], 1);
  b.acceleration[2] = count;
  if (rex::ppc::RemS32(count, kRegenPeriod) == 0 &&
      (GameStateView(g).profile.flagWord & ProfileRecord::kOptionGaugeARegen) != 0) {
    // Formed at full width and limited after, so a gauge at 0x7FFF cannot wrap below its maximum.
    int32_t raised = int32_t(a.gaugeA) + 1;
    a.gaugeA = int16_t(raised > a.gaugeAMax ? int32_t(a.gaugeAMax) : raised);
  }
  b.actionTimer = int16_t(b.actionTimer - 1);
  if ((Pressed(f) & kMashBits) != 0) {
    // With a stat of 9 under the rule option, k is 2 + 3 = 5, and the timer loses 6 in that frame.
    // The animation advances by the same k extra steps to keep pace with the shortened timer.
    int32_t k = GameRuleFlagActive(g) ? (a.stats[1] >> 2) + kMashSteps : kMashSteps;
    b.actionTimer = int16_t(b.actionTimer - k);
    for (int32_t i = 0; i < k; ++i) {
      SpriteObjectStepAnimation(g, AddrOf(fighter, &Fighter::sprite), 0);
    }
  }
  // A stage event ends the recovery at once, whatever is left on the timer.
  if (GameStateView(g).stageEvent == 0 && b.actionTimer >= 0) return 1;
  b.drawLayer = 0;
  a.gaugeC = a.gaugeCMax;
  rex::CallVirtual(g, fighter, kSlotEndStanding);
  return 0;
}

}  // namespace qf
