// Steps of the jump and of a few held actions: steering in the air with the kind's speeds, the
// fall to the landing, the stance switch of actions 40, 42 and 44, the mash countdown and the
// finish that earns the gamer-picture award.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/sprites/sprite_object.h"
#include "core/system/award_queue.h"
#include "rex/ppc/numeric.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/motion/motion_steps.h"
#include "world/motion/trail_kinds.h"

namespace qf {
namespace {

// Each step handles one frame and returns 1 to stay in its state or 0 after calling the slot that
// ends it. StepJumpControl picks the x speed from the pad without moving the body, while
// StepAirborneUntilLanding and StepStanceSwitch apply the speeds themselves. The current action
// number, read through a slot, decides which landing or stance slot is called. Because a slot call
// can change the fighter's state, the number is read again at each test rather than kept.
constexpr uint32_t kDirections = 0x0F;
constexpr uint32_t kReactionButton = 0x1000;
constexpr uint32_t kMashBits = 0x3FFF;
constexpr uint8_t kFollowUpFrom = 4;  // under the rule option, from the fourth frame
constexpr int32_t kLandingAction60 = 60;
constexpr int32_t kLandingAction117 = 117;
constexpr int32_t kStanceAction40 = 40;
constexpr int32_t kStanceAction42 = 42;
constexpr int32_t kStanceAction44 = 44;
constexpr int32_t kMashSteps = 3;
constexpr uint32_t kAward = 0;
// The controller code by the countdown 0 .. 4.
constexpr auto kAwardCountdownCodes = std::to_array<int16_t>({3, 4, 2, 1, 5});

int32_t Action(Guest g, GuestAddr fighter) {
  return int32_t(SlotWord(g, fighter, Fighter::kSlotActionNumber));
}

// A jump speed of the kind's rate block: +4 along the facing, +8 against it; 0 without a block.
int32_t JumpSpeed(Guest g, GuestAddr fighter, bool along) {
  // A kind without a rate block therefore stops in x when a direction is steered.
  const GuestAddr rates = GetKindRateRecordField(g, fighter);
  if (rates == 0) return 0;
  const KindParameterBlock& r = g.ref<KindParameterBlock>(rates);
  return along ? r.jumpSpeedAlong : r.jumpSpeedAgainst;
}

// Outside session state 6 just player 0 qualifies. In state 6 it is player 0 or 1, and the
// player's bit must also be set in the local mask.
bool AwardEligible(Guest g, uint8_t player) {
  if (SessionServiceIsState6(g) == 0) return player == 0;
  if (player > 1) return false;
  return IsUserBitSetInLocalMask(g, player) != 0;
}

}  // namespace

uint32_t Fighter::StepJumpControl(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  const uint32_t held = f.input.pad.held;
  // Facing 0 looks toward positive x, so right held with facing 0 takes the speed along the facing
  // and with facing 1 the speed against it. With neither side held the old speed stays. If both
  // are held, the left test runs last and decides.
  if (held & kInputRight) b.velocity[0] = JumpSpeed(g, fighter, b.facing == 0);
  if (held & kInputLeft) b.velocity[0] = JumpSpeed(g, fighter, b.facing != 0);
  // The comparison is exact: up alone cancels the x speed, while up with right keeps the speed
  // chosen above.
  if ((held & kDirections) == kInputAct) b.velocity[0] = 0;
  // jumpForcedEnd ends the jump even though the action itself has not finished.
  if (!SlotFlag(g, fighter, kSlotActionDone) && f.jumpForcedEnd == 0) return 1;
  SlotWord(g, fighter, kSlotJumpOver);
  TriggerSoundEffect(g, trail::SoundOf(trail::kJumpSounds, b.kind, trail::kJumpSoundDefault), 0);
  return 0;
}

uint32_t Fighter::StepAirborneUntilLanding(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  MoveAlongFacing(g, fighter, b.velocity[0]);
  FallUnderGravity(g, fighter);
  bool test = true;
  if (GameRuleFlagActive(g)) {
    // Counting from 0, frames 1 to 3 refuse the follow-up and frame 4 allows it. The byte is then
    // held at 4, so the test stays open and the signed value cannot wrap.
    f.actionByte1870 = uint8_t(f.actionByte1870 + 1);
    if (int8_t(f.actionByte1870) < int8_t(kFollowUpFrom)) {
      test = false;
    } else {
      f.actionByte1870 = kFollowUpFrom;
    }
  }
  // The step carries on after the air action, so a fighter that reaches the floor in this frame
  // still lands.
  if (test && (PressedPair(g, fighter) & kInputAct) != 0 && f.object.actor.jumpAllowance != 0) {
    SlotWord(g, fighter, kSlotAirAction);
  }
  if (b.position[1] < int32_t(b.familyWord.get())) return 1;
  b.position[1] = int32_t(b.familyWord.get());
  // These two actions end standing through the shared hand-over; the rest go to the landing slot.
  if (Action(g, fighter) == kLandingAction60 || Action(g, fighter) == kLandingAction117) {
    SlotWord(g, fighter, kSlotBeforeReset);
    return EndHandOverStanding(g, fighter);
  }
  SlotWord(g, fighter, kSlotLanded);
  return 0;
}

uint32_t Fighter::StepStanceSwitch(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  SlotWord(g, fighter, kSlotActionClose);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  MoveAlongFacing(g, fighter, b.velocity[0]);
  // No gravity is applied: the y speed stays as the action set it.
  b.position[1] = rex::ppc::AddW(b.position[1], b.velocity[1]);
  const uint32_t held = f.input.pad.held;
  // With the reaction button held, the stance inputs are not looked at. An action other than 40,
  // 42 or 44 falls through to the end test.
  if (held & kReactionButton) {
    if (Action(g, fighter) == kStanceAction42) {
      SlotWord(g, fighter, kSlotStanceButton42);
      return 0;
    }
    if (Action(g, fighter) == kStanceAction44) {
      SlotWord(g, fighter, kSlotStanceButton44);
      return 0;
    }
    if (Action(g, fighter) == kStanceAction40) {
      SlotWord(g, fighter, kSlotStanceButton40);
      return 0;
    }
  } else if (Action(g, fighter) != kStanceAction42 && (held & kInputAct)) {
    SlotWord(g, fighter, kSlotStanceC);
    return 1;
  } else if (Action(g, fighter) != kStanceAction44 && (held & kInputDown)) {
    SlotWord(g, fighter, kSlotStanceB);
    return 1;
  } else if (Action(g, fighter) != kStanceAction40 && (held & (kInputAct | kInputDown)) == 0) {
    // Releasing both up and down switches unless the action is already 40.
    SlotWord(g, fighter, kSlotStanceA);
    return 1;
  }
  // A frame that switches stance has returned before this point, so the end of the action is
  // tested just on frames without a switch.
  if (!SlotFlag(g, fighter, kSlotActionDone)) return 1;
  SlotWord(g, fighter, f.object.actor.actionStarted == 0 ? kSlotEndStanding : kSlotEndCrouching);
  return 0;
}

uint32_t Fighter::StepMashCountdown(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // The count goes through unsigned 16-bit arithmetic, so it wraps in a defined way.
  b.actionTimer = int16_t(uint16_t(b.actionTimer) - 1u);
  if (PressedPair(g, fighter) & kMashBits) {
    int32_t n = kMashSteps;
    // A stat of 8 adds 2 to the base of 3. With the step's own count the timer loses 6, so a timer
    // of 5 reaches -1 and the state ends in that frame; a timer of 0 would go on.
    if (GameRuleFlagActive(g)) n += f.object.actor.stats[3] >> 2;  // stat +229
    b.actionTimer = int16_t(uint16_t(b.actionTimer) - uint16_t(n));
    for (int32_t i = 0; i < n; ++i) {
      SpriteObjectStepAnimation(g, AddrOf(fighter, &Fighter::sprite), 0);
    }
  }
  if (GameStateView(g).stageEvent != 0 || b.actionTimer < 0) {
    SlotWord(g, fighter, kSlotEndStanding);
    return 0;
  }
  return 1;
}

uint32_t Fighter::StepFinishWithAward(Guest g, GuestAddr fighter) {
  RunStepHook(g, fighter);
  if (SlotFlag(g, fighter, kSlotActionDone)) {
    // The award goes to the user of the active pad, whoever earned it.
    if (AwardEligible(g, g.ref<Fighter>(fighter).object.actor.playerIndex))
      QueueAwardKind0(g, kAward);
    SlotWord(g, fighter, kSlotEndStanding);
    return 0;
  }
  // The code below is written when the motion gate is 0 and a new animation frame has begun.
  if (int32_t(SlotWord(g, fighter, kSlotMotionGate)) != 0 ||
      !SlotFlag(g, fighter, kSlotNewFrameB)) {
    return 1;
  }
  // The code goes to the controller linked to the fighter in slot 0, which need not be the fighter
  // running this step. Without that fighter or its controller nothing is written and the step goes
  // on.
  const GuestAddr first = SlotFighter(g, 0);
  if (first == 0) return 1;
  const GuestAddr controller = HandleGet(g, AddrOf(first, &GameObject::controlLink));
  if (controller == 0) return 1;
  // Read as unsigned, a negative timer becomes a large number and fails the same bound test as one
  // above 4. A timer of 3 selects code 1.
  const uint16_t t = uint16_t(g.ref<Fighter>(fighter).object.body.actionTimer);
  if (t >= kAwardCountdownCodes.size()) return 1;
  g.ref<FighterController>(controller).parameter = kAwardCountdownCodes[t];
  return 1;
}

}  // namespace qf
