/*
 * Runs the steps for steering a jump, staying airborne until landing, switching stance, mashing
 * out of a countdown and finishing with an award. A step answers 1 while it goes on and 0 once it
 * has handed over, except that a stance change through slots A, B or C answers 1. Tests script
 * what the slots answer, set pad bits and records by hand, and compare the order of the slots
 * called. Clear separates the cases but keeps the slot answers, so a test that needs another
 * answer has to set it again.
 */
#include "core/drawing/draw_lists.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/system/award_queue.h"
#include "core/system/user_signin.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/motion/trail_fixture.h"
#include "world/fighters/fighter_controller.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

class JumpStance : public TrailTest {
 protected:
  // Gives the fighter a kind record holding both steering speeds. Without this call the jump
  // control steers at 0.
  void Rates(int32_t along, int32_t against) {
    GuestAddr rec = NewKindRecord(f_);
    Kind(rec).plain.jumpSpeedAlong = along;
    Kind(rec).plain.jumpSpeedAgainst = against;
  }
  // The word at +4 of the pending list reads 1 after one award and 0 when none was queued.
  uint32_t PendingAwards() { return g().u32(kAwardPendingList + 4); }
  // The session service answers `state`; the local mask holds `mask`.
  void Session(int32_t state, uint32_t mask) {
    // The table reaches just far enough to include the state entry, hence the + 1. Only that entry
    // is filled in, so the fake service can answer nothing else.
    GuestAddr table = Alloc(4 * (xsession::kServiceState + 1));
    GuestAddr answer = NextFakeAddress();
    // The state is sign-extended to the full 64-bit register, so a negative state would stay
    // negative.
    Fake(answer, [state](Guest g) { g.ctx.r3.u64 = uint64_t(int64_t(state)); });
    g().set_u32(table + 4 * xsession::kServiceState, answer);
    GuestAddr service = Alloc(16);
    // The first word of the service object points to its method table, and the global then points
    // to the object.
    g().set_u32(service, table);
    g().set_u32(kSessionService, service);
    g().ref<SessionMemberTable>(kSessionMemberTable).localMemberMask = mask;
  }
};

TEST_F(JumpStance, JumpControlSteersWithTheKindSpeeds) {
  constexpr int32_t kAlong = 3 * kOne, kAgainst = kOne;
  Rates(kAlong, kAgainst);
  struct Case {
    uint8_t facing;
    // 0x08 and 0x04 are the two directions. Facing 0 makes 0x08 the along direction and facing 1
    // makes it the against direction. 0x01 alone stops the fighter, and no bits at all leave the
    // speed as it was.
    uint32_t held;
    int32_t speed;
  } cases[] = {
      {0, 0x08, kAlong}, {0, 0x04, kAgainst}, {1, 0x08, kAgainst},
      {1, 0x04, kAlong}, {0, 0x0C, kAgainst},  // both: the 0x04 assignment wins
      {0, 0x01, 0},      {0, 0x05, kAgainst},  // 0x01 with a direction keeps the speed
      {0, 0x00, 77},     {0, 0x101, 0},
  };
  for (const Case& c : cases) {
    Body().facing = c.facing;
    // 77 equals neither steering speed, so a row that expects it proves the speed was not written.
    Body().velocity[0] = 77;
    V().input.pad.held = c.held;
    EXPECT_EQ(Fighter::StepJumpControl(g(), f_), 1u);
    EXPECT_EQ(Body().velocity[0], c.speed) << c.held << " facing " << int(c.facing);
  }
}

TEST_F(JumpStance, JumpControlWithoutKindRecordSteersAtZero) {
  Body().velocity[0] = 77;
  V().input.pad.held = 0x08;
  EXPECT_EQ(Fighter::StepJumpControl(g(), f_), 1u);
  // The missing record reads as speed 0, which is written; the old 77 is not kept.
  EXPECT_EQ(Body().velocity[0], 0);
}

TEST_F(JumpStance, JumpEndsWithTheKindsSound) {
  struct Case {
    uint8_t kind;
    // Kinds 53 and 47 share a sound, while 54, next to 53, gets the same one as kind 0.
    int32_t sound;
  } cases[] = {{53, 671}, {47, 671}, {33, 327}, {44, 944}, {54, 343}, {0, 343}};
  for (const Case& c : cases) {
    Clear();
    Body().kind = c.kind;
    AnswerConst(Fighter::kSlotActionDone, 1);
    EXPECT_EQ(Fighter::StepJumpControl(g(), f_), 0u);
    EXPECT_TRUE(Played(c.sound)) << int(c.kind);
    EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{Fighter::kSlotStepHook, Fighter::kSlotActionDone,
                                                  Fighter::kSlotJumpOver}));
  }
  Clear();
  AnswerConst(Fighter::kSlotActionDone, 0);
  // Ends the jump although slot 11 still answers that the action is not done.
  V().jumpForcedEnd = 1;
  EXPECT_EQ(Fighter::StepJumpControl(g(), f_), 0u) << "the forced end";
}

TEST_F(JumpStance, AirborneFollowUpWaitsForTheFourthFrameUnderTheOption) {
  RuleOption(true);
  V().input.pad.pressed = 0x01;
  Actor().jumpAllowance = 1;
  // y 0 is well above the floor at 64.0, so none of these calls lands.
  Body().position[1] = 0;
  for (int call = 1; call <= 6; ++call) {
    Clear();
    EXPECT_EQ(Fighter::StepAirborneUntilLanding(g(), f_), 1u);
    // Calls 1 to 3 only count; from the fourth on, each call with the press still set reaches the
    // air action.
    EXPECT_EQ(CallsOf(Fighter::kSlotAirAction).size(), call >= 4 ? 1u : 0u) << call;
  }
  // Six calls leave the counter at 4, so it stops once the wait is over.
  EXPECT_EQ(V().actionByte1870, 4);
  RuleOption(false);
  V().actionByte1870 = 0;
  Clear();
  Fighter::StepAirborneUntilLanding(g(), f_);
  EXPECT_EQ(CallsOf(Fighter::kSlotAirAction).size(), 1u) << "at once without the option";
  Clear();
  V().input.pad.pressed = 0;
  V().frozenInput = 0x01;
  // The 0x01 bit is still present, now in frozenInput, but without an allowance it starts nothing.
  Actor().jumpAllowance = 0;
  Fighter::StepAirborneUntilLanding(g(), f_);
  EXPECT_TRUE(CallsOf(Fighter::kSlotAirAction).empty()) << "no jumps left";
}

TEST_F(JumpStance, AirborneLandingHandsOverByAction) {
  for (int32_t action : {117, 60, 5}) {
    Clear();
    Action(action);
    Actor().byte233 = 0;
    // Set to show that the landing still ends through the standing slot, where other steps would
    // take the crouching one.
    Actor().actionStarted = 1;
    // 63.5 plus a fall of 1.0 passes the floor at 64.0, and the step puts y back on the floor
    // exactly.
    Body().position[1] = kFloor - 0x8000;
    Body().velocity[1] = Fixed16(1);
    EXPECT_EQ(Fighter::StepAirborneUntilLanding(g(), f_), 0u);
    EXPECT_EQ(Body().position[1], kFloor);
    if (action == 5) {
      // Action 5 leaves the rest to the landing slot: no standing end, no code 7 and no slot 197.
      EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{Fighter::kSlotLanded});
      EXPECT_EQ(Actor().byte233, 0);
    } else {
      EXPECT_EQ(SlotOrder(),
                (std::vector<uint32_t>{Fighter::kSlotBeforeReset, Fighter::kSlotEndStanding,
                                       Fighter::kSlotNotFrozen}));
      EXPECT_EQ(Actor().byte233, 7);
    }
  }
}

TEST_F(JumpStance, StanceSwitchByActionAndInput) {
  struct Case {
    int32_t action;
    // 0x1000 is tested ahead of the directions: 44 with 0x1001 takes the button slot, though 0x01
    // alone would give stance C. Action 41 has no button slot and falls through to the ordinary
    // end.
    uint32_t held;
    std::vector<uint32_t> slots;  // besides 7, 253, 111 and 11
    uint32_t result;
  } cases[] = {
      {42, 0x01, {Fighter::kSlotEndStanding}, 0},  // none of 66 .. 68: on to the slot 11 test
      {42, 0x02, {Fighter::kSlotStanceB}, 1},
      {44, 0x01, {Fighter::kSlotStanceC}, 1},
      {44, 0x02, {Fighter::kSlotEndStanding}, 0},
      {42, 0x00, {Fighter::kSlotStanceA}, 1},
      {40, 0x00, {Fighter::kSlotEndStanding}, 0},
      {42, 0x1000, {Fighter::kSlotStanceButton42}, 0},
      {44, 0x1001, {Fighter::kSlotStanceButton44}, 0},
      {40, 0x1000, {Fighter::kSlotStanceButton40}, 0},
      {41, 0x1000, {Fighter::kSlotEndStanding}, 0},
  };
  // With the action reported as done, a row that finds no stance slot ends through slot 53 or 54
  // and answers 0.
  AnswerConst(Fighter::kSlotActionDone, 1);
  for (const Case& c : cases) {
    Clear();
    Action(c.action);
    V().input.pad.held = c.held;
    EXPECT_EQ(Fighter::StepStanceSwitch(g(), f_), c.result) << c.action << " " << c.held;
    EXPECT_EQ(SlotsBut({Fighter::kSlotActionNumber, Fighter::kSlotStepHook,
                        Fighter::kSlotActionClose, Fighter::kSlotActionDone}),
              c.slots)
        << c.action << " " << c.held;
  }
  Clear();
  Action(40);
  V().input.pad.held = 0;
  // A non-zero actionStarted selects the crouching end.
  Actor().actionStarted = 1;
  Body().velocity[0] = kOne;
  Body().velocity[1] = 2 * kOne;
  Body().position[0] = Body().position[1] = 0;
  EXPECT_EQ(Fighter::StepStanceSwitch(g(), f_), 0u);
  EXPECT_EQ(CallsOf(Fighter::kSlotEndCrouching).size(), 1u) << "crouching ends through 54";
  // The step still moves the body by its speed in the call that ends the action.
  EXPECT_EQ(Body().position[0], kOne);
  EXPECT_EQ(Body().position[1], 2 * kOne);
  EXPECT_EQ(SlotOrder().front(), Fighter::kSlotStepHook);
  EXPECT_EQ(SlotOrder()[1], Fighter::kSlotActionClose);
}

TEST_F(JumpStance, MashCountdown) {
  Body().actionTimer = 2;
  EXPECT_EQ(Fighter::StepMashCountdown(g(), f_), 1u);
  EXPECT_EQ(Fighter::StepMashCountdown(g(), f_), 1u);
  // The timer goes 2, 1, 0, -1, and the step ends only once it is below zero, so a start value of
  // 2 lasts three calls.
  EXPECT_EQ(Fighter::StepMashCountdown(g(), f_), 0u);
  EXPECT_EQ(Body().actionTimer, -1);
  // One slot call over all three steps: nothing is called while the countdown still waits.
  EXPECT_EQ(Slots(), std::vector<uint32_t>{Fighter::kSlotEndStanding});

  struct Case {
    bool option;
    uint8_t stat;
    // The whole cost of a frame with a mash press. It is 7 only with both the option and the stat
    // of 13, otherwise 4, against 1 for a frame without a press.
    int16_t after;
  } cases[] = {{true, 13, 100 - 7}, {false, 13, 100 - 4}, {true, 3, 100 - 4}};
  for (const Case& c : cases) {
    Clear();
    RuleOption(c.option);
    Actor().stats[3] = c.stat;
    V().input.pad.pressed = 0x0001;
    V().sprite.base.loop = 0;
    Body().actionTimer = 100;
    EXPECT_EQ(Fighter::StepMashCountdown(g(), f_), 1u);
    EXPECT_EQ(Body().actionTimer, c.after);
  }
  Clear();
  V().input.pad.pressed = 0x4000;  // outside the mash bits
  Body().actionTimer = 100;
  Fighter::StepMashCountdown(g(), f_);
  EXPECT_EQ(Body().actionTimer, 99);
  Event(1);
  // The timer is still far from its end here, so the event alone makes the step answer 0.
  EXPECT_EQ(Fighter::StepMashCountdown(g(), f_), 0u) << "a stage event ends it";
}

TEST_F(JumpStance, AwardGoesToThePlayerOfTheActivePadWhenEligible) {
  // The queue works on a list in guest memory, so the list has to be constructed before the first
  // AwardQueueClear.
  ListConstruct(g(), kAwardPendingList);
  image().U32(kSignedInMask, 1u);
  image().U32(kActivePadWord, 0);
  AnswerConst(Fighter::kSlotActionDone, 1);
  struct Case {
    int32_t state;
    // In state 0 the award goes to player 0, matching the active pad. In state 6 the local mask
    // matters: 0x2 admits player 1 and refuses player 0. A set bit is not enough, as player 2 is
    // refused under 0xFF.
    uint32_t mask;
    uint8_t player;
    bool award;
  } cases[] = {
      {0, 0, 0, true},    {0, 0, 1, false},  {0, 0, 255, false},  {6, 0x2, 1, true},
      {6, 0x2, 0, false}, {6, 0x1, 0, true}, {6, 0xFF, 2, false},
  };
  for (const Case& c : cases) {
    Clear();
    AwardQueueClear(g());
    Session(c.state, c.mask);
    Actor().playerIndex = c.player;
    EXPECT_EQ(Fighter::StepFinishWithAward(g(), f_), 0u);
    EXPECT_EQ(PendingAwards(), c.award ? 1u : 0u) << c.state << " " << int(c.player);
    // The handover is the same whether or not an award was queued.
    EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{Fighter::kSlotStepHook, Fighter::kSlotActionDone,
                                                  Fighter::kSlotEndStanding}));
  }
}

TEST_F(JumpStance, AwardStepPassesTheCountdownCodeToSlotZerosController) {
  // The controller belongs to this second fighter in slot 0, while the step runs on f_.
  GuestAddr first = NewFighter();
  PlaceInSlot(0, first);
  GuestAddr controller = NewController(first, 0);
  HandleRelease(g(), rex::AddrOf(first, &GameObject::controlLink), controller);
  AnswerConst(Fighter::kSlotNewFrameB, 1);
  // A reference into guest memory, so it shows what the latest step wrote without being fetched
  // again.
  auto& parameter = g().ref<FighterController>(controller).parameter;
  // Indexed by the timer: 0 gives 3, 1 gives 4, 2 gives 2, 3 gives 1 and 4 gives 5.
  const int16_t codes[] = {3, 4, 2, 1, 5};
  for (int16_t t = 0; t < 5; ++t) {
    Body().actionTimer = t;
    EXPECT_EQ(Fighter::StepFinishWithAward(g(), f_), 1u);
    EXPECT_EQ(parameter, codes[t]) << t;
  }
  for (int16_t t : {5, -1}) {
    // 99 is not one of the codes, so it can only remain if the step wrote nothing.
    parameter = 99;
    Body().actionTimer = t;
    EXPECT_EQ(Fighter::StepFinishWithAward(g(), f_), 1u);
    EXPECT_EQ(parameter, 99) << t << ": nothing written";
  }
  // Timer 0 would write code 3, so a 99 below comes from the slot answers and not from the timer.
  Body().actionTimer = 0;
  AnswerConst(Fighter::kSlotMotionGate, 1);
  Fighter::StepFinishWithAward(g(), f_);
  EXPECT_EQ(parameter, 99) << "slot 10 non-zero";
  AnswerConst(Fighter::kSlotMotionGate, 0);
  AnswerConst(Fighter::kSlotNewFrameB, 0);
  Fighter::StepFinishWithAward(g(), f_);
  EXPECT_EQ(parameter, 99) << "slot 249 zero";
  AnswerConst(Fighter::kSlotNewFrameB, 1);
  // Unlinks the controller; the step has to accept the empty link and still answer 1.
  HandleRelease(g(), rex::AddrOf(first, &GameObject::controlLink), 0);
  EXPECT_EQ(Fighter::StepFinishWithAward(g(), f_), 1u) << "no controller";
}

}  // namespace
}  // namespace qf::test
