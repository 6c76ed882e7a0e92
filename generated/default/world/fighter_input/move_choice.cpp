// The direction decisions of a fighter: the lane and reaction buttons, up, turns standing and
// crouching, crouching down and standing up, forward movement, and standing still in action 22.
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "world/fighter_input/fighter_input.h"
#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighters/fighter.h"

namespace qf {
namespace {

using namespace fighter_input;
namespace slot = input_slot;

// Each of these five action numbers blocks one choice below while that action runs; for example,
// action 20 keeps a held down from starting the crouch again.
constexpr int32_t kActionNoUp = 25;
constexpr int32_t kActionNoTurn = 17;
constexpr int32_t kActionNoCrouchTurn = 19;
constexpr int32_t kActionNoCrouch = 20;
constexpr int32_t kActionNoStandUp = 21;
constexpr int32_t kActionWalk = 22;
// Forward movement starts from these two actions only; in others a held forward direction falls
// through to the last test.
constexpr int32_t kForwardActions[] = {16, 1};
constexpr uint32_t kDepthBits = Fighter::kInputDepthNear | Fighter::kInputDepthFar;

uint32_t Held(Guest g, GuestAddr fighter) {
  return fighter_input::Held(g.ref<Fighter>(fighter));
}

// Under the rule option, in the run, slot 110 before the start.
void OpenFromRun(Guest g, GuestAddr fighter) {
  if (GameRuleFlagActive(g) && Action(g, fighter) == kActionRun) {
    rex::CallVirtual(g, fighter, slot::kBeforeReactionStart, 0);
  }
}

// Left while facing right turns left; right (left not held) while facing left turns right.
bool Turn(Guest g, GuestAddr fighter, uint32_t start) {
  Fighter& f = g.ref<Fighter>(fighter);
  uint32_t i = Held(g, fighter);
  uint8_t& facing = f.object.body.facing;
  if ((i & Fighter::kInputLeft) && facing == 0) {
    // Facing 0 is right and 1 is left. The new side is stored before the start slot runs, so the
    // slot already sees it. With left and right both held, left wins: a fighter facing left then
    // does not turn.
    facing = 1;
  } else if (!(i & Fighter::kInputLeft) && (i & Fighter::kInputRight) && facing == 1) {
    facing = 0;
  } else {
    return false;
  }
  Start(g, fighter, start);
  return true;
}

}  // namespace

// Tries the choices in a fixed order and returns at the first that starts, or 0 when none does.
// The input word and action are read again for each test, because the virtual calls in between may
// change them.
uint32_t Fighter::ChooseMoveFromInput(Guest g, GuestAddr fighter) {
  if (Ask(g, fighter, slot::kLaneAllowed)) {
    uint32_t i = Held(g, fighter);
    uint32_t button = GameRuleFlagActive(g) ? kInputButtonB : kInputButtonA;
    if ((i & kDepthBits) || (i & button)) return Start(g, fighter, slot::kLane);
  }
  if (Ask(g, fighter, slot::kReactionButtonAllowed) && (Held(g, fighter) & kReactionButton)) {
    OpenFromRun(g, fighter);
    // Read again because slot 110 may just have run. The up bit is tested before down, so holding
    // both gives the up reaction.
    uint32_t i = Held(g, fighter);
    if (i & kInputAct) return Start(g, fighter, slot::kReactionUp);
    if (i & kInputDown) return Start(g, fighter, slot::kReactionDown);
    return Start(g, fighter, slot::kReaction);
  }
  if (Ask(g, fighter, slot::kUpAllowed) && Action(g, fighter) != kActionNoUp &&
      (Held(g, fighter) & kInputAct)) {
    return Start(g, fighter, slot::kUp);
  }
  // The field is compared with 0 for standing and 1 for crouching; another value passes neither
  // kind of test.
  auto crouching = [&] { return g.ref<Fighter>(fighter).object.actor.actionStarted; };
  // Turn changes the facing, so it stands last in the condition and runs only once the action and
  // stance allow it. No query slot gates this standing turn.
  if (Action(g, fighter) != kActionNoTurn && crouching() == 0 && Turn(g, fighter, slot::kTurn)) {
    return 1;
  }
  // One answer gates the crouching turn, crouching down and standing up alike, so on a refusal a
  // crouching fighter does not rise here even with down released.
  if (Ask(g, fighter, slot::kCrouchAllowed)) {
    if (Action(g, fighter) != kActionNoCrouchTurn && crouching() == 1 &&
        Turn(g, fighter, slot::kTurnCrouching)) {
      return 1;
    }
    if (Action(g, fighter) != kActionNoCrouch && crouching() == 0 &&
        (Held(g, fighter) & kInputDown)) {
      OpenFromRun(g, fighter);
      return Start(g, fighter, slot::kCrouch);
    }
    if (Action(g, fighter) != kActionNoStandUp && crouching() == 1 &&
        !(Held(g, fighter) & kInputDown)) {
      return Start(g, fighter, slot::kStandUp);
    }
  }
  if (Ask(g, fighter, slot::kForwardAllowed)) {
    int32_t act = Action(g, fighter);
    if ((act == kForwardActions[0] || act == kForwardActions[1]) && crouching() == 0) {
      uint8_t facing = g.ref<Fighter>(fighter).object.body.facing;
      uint32_t i = Held(g, fighter);
      // Only the direction faced counts as forward: facing 0 needs right, facing 1 needs left.
      if ((facing == 0 && (i & kInputRight)) || (facing == 1 && (i & kInputLeft))) {
        return Start(g, fighter, slot::kForward);
      }
    }
  }
  if (Action(g, fighter) == kActionWalk && (Held(g, fighter) & kDirections) == 0) {
    return Start(g, fighter, slot::kStandUpNoInput);
  }
  return 0;
}

}  // namespace qf
