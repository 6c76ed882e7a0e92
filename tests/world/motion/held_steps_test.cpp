/*
 * Exercises the steps a fighter runs while held, stunned or mashing free, and the ways out of
 * them: a landing, a standing end, or a hop into action 105. Each test plants input, counters and
 * motion, runs a step, and compares the returned value, the fields and the recorded slot calls.
 * The steps return 1 to stay in the state and 0 once it has been left. Reset comes before the
 * planting in a case, but it does not clear the body's motion, so tests that need a position or
 * speed set it themselves.
 */
#include "core/records/save_blocks.h"
#include "rex/ppc/numeric.h"
#include "tests/world/motion/motion_fixture.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

// Held-button bit that keeps the fighter in the air step; without it the step releases at once. It
// also blocks the button release in CheckHoldRelease.
constexpr uint32_t kReaction = 0x1000;

// Pairs a routine that plants distinctive values with one that checks what the release hop made of
// them.
class HeldSteps : public MotionTest {
 protected:
  // The release hop has put the fighter into action 105 with command 9.
  void ExpectReleaseHop(int16_t bias) {
    EXPECT_EQ(CallsOf(Fighter::kSlotStartAction),
              (std::vector<SlotCall>{{Fighter::kSlotStartAction, f_, 105}}));
    EXPECT_EQ(Actor().command, 9);
    EXPECT_EQ(Actor().actionStarted, 0);
    EXPECT_EQ(Actor().pushVelocityX, 0);
    // The hop starts at -2.0 across and -5.0 vertically, with gravity of 0x3800, about 0.22 a
    // frame.
    EXPECT_EQ(Body().velocity[0], -0x20000);
    EXPECT_EQ(Body().velocity[1], -0x50000);
    EXPECT_EQ(Body().acceleration[1], 0x3800);
    EXPECT_EQ(Body().acceleration[0], 0);
    EXPECT_EQ(Body().acceleration[2], 0);
    EXPECT_EQ(Body().drawLayer, bias) << "the hop keeps the draw-order bias";
    EXPECT_EQ(Actor().byte241, 0);
    EXPECT_EQ(V().sprite.base.loop, 1);
  }
  // Gives the fields that the hop must overwrite nonzero values, so ExpectReleaseHop cannot pass
  // on defaults. The draw layer of 6 is the exception: it must survive.
  void Primed() {
    Actor().command = 3;
    Actor().actionStarted = 1;
    Actor().pushVelocityX = 77;
    Actor().byte241 = 5;
    Body().acceleration[0] = 9;
    Body().acceleration[2] = 9;
    Body().drawLayer = 6;
  }
};

TEST_F(HeldSteps, AirStepReleaseComesBeforeAnyMotion) {
  Body().velocity[0] = kOne;
  // No button is held, so the step ends before the speed is applied and x stays 0.
  EXPECT_EQ(Fighter::StepAirWhileHeld(g(), f_), 0u);
  EXPECT_EQ(Slots(), std::vector<uint32_t>{Fighter::kSlotStepOver});
  EXPECT_EQ(Body().position[0], 0);
}

TEST_F(HeldSteps, AirStepOffersTheAirActionOnAPressWithJumpsLeft) {
  V().input.pad.held = kReaction;
  Body().velocity[0] = kOne;
  Body().velocity[1] = -kOne;
  Body().acceleration[1] = Fixed16(0.25);
  struct Case {
    uint32_t pressed, frozen;
    uint8_t allowance;
    bool offered;
  } cases[] = {{0x01, 0, 1, true}, {0, 0x01, 1, true}, {0x01, 0, 0, false}, {0x02, 0, 1, false}};
  // A press counts from either the live pad or the frozen input, but it must be bit 0x01 and the
  // jump allowance must not be 0.
  for (const Case& c : cases) {
    Reset();
    Body().position[1] = 0;
    V().input.pad.pressed = c.pressed;
    V().frozenInput = c.frozen;
    Actor().jumpAllowance = c.allowance;
    EXPECT_EQ(Fighter::StepAirWhileHeld(g(), f_), 1u) << "still in the air after slot 62";
    EXPECT_EQ(CallsOf(Fighter::kSlotAirAction).size(), c.offered ? 1u : 0u);
  }
  // The motion adds up over the four cases: four moves of 1.0, and four gains of 0.25 that bring
  // the vertical speed from -1.0 to 0.
  EXPECT_EQ(Body().position[0], 4 * kOne);
  EXPECT_EQ(Body().velocity[1], 4 * 0x4000 - kOne);
}

TEST_F(HeldSteps, AirStepUnderTheRuleOptionIgnoresPressesUntilTheFifthFrame) {
  RuleOption(true);
  V().input.pad.held = kReaction;
  V().input.pad.pressed = 0x01;
  Actor().jumpAllowance = 1;
  // The counter climbs to 4 during the first four frames and stops there. The press is honoured
  // once the counter was already 4 when the frame began, so frame 5 is the first to offer the air
  // action.
  for (int frame = 1; frame <= 6; ++frame) {
    slot_calls_.clear();
    Fighter::StepAirWhileHeld(g(), f_);
    EXPECT_EQ(CallsOf(Fighter::kSlotAirAction).size(), frame >= 5 ? 1u : 0u) << frame;
    EXPECT_EQ(V().actionByte1870, std::min(frame, 4)) << frame;
  }
}

TEST_F(HeldSteps, AirStepLandingLeavesByTheActionsEnd) {
  V().input.pad.held = kReaction;
  struct Case {
    uint32_t action;
    std::vector<uint32_t> slots;
  } cases[] = {
      {60, {Fighter::kSlotBeforeReset, Fighter::kSlotEndStanding, Fighter::kSlotNotFrozen}},
      {117, {Fighter::kSlotBeforeReset, Fighter::kSlotEndStanding, Fighter::kSlotNotFrozen}},
      {61, {Fighter::kSlotLanded}},
  };
  for (const Case& c : cases) {
    Reset();
    Actor().byte233 = 0;
    Actor().actionStarted = 1;  // not read: the landing ends standing
    // One raw unit above the floor with a speed of one raw unit, so the fighter lands on exactly
    // kFloor.
    Body().position[1] = kFloor - 1;
    Body().velocity[1] = 1;
    AnswerConst(Fighter::kSlotActionNumber, c.action);
    EXPECT_EQ(Fighter::StepAirWhileHeld(g(), f_), 0u);
    EXPECT_EQ(Body().position[1], kFloor);
    EXPECT_EQ(SlotOrder(), c.slots) << c.action;
    // Actions 60 and 117 end standing and set 7, while 61 hands the landing to a slot and leaves
    // the byte untouched.
    EXPECT_EQ(Actor().byte233, c.action == 61 ? 0 : 7);
  }
}

TEST_F(HeldSteps, CountedBrakeChoosesItsActionEveryFrameAndEndsWithTheRuledCode) {
  struct Case {
    uint32_t held;
    uint32_t action;
  } cases[] = {{0x03, 110}, {0x02, 110}, {0x01, 109}, {0x00, 108}, {0x04, 108}};
  // Bit 0x02 is tested ahead of 0x01, so both together give 110; input with neither bit gives 108.
  for (const Case& c : cases) {
    Reset();
    V().input.pad.held = c.held;
    Actor().hitStrength = 2;
    EXPECT_EQ(Fighter::StepDecelerateCountedByInput(g(), f_), 1u);
    EXPECT_EQ(Actor().hitStrength, 1);
    EXPECT_EQ(CallsOf(Fighter::kSlotRequestAction),
              (std::vector<SlotCall>{{Fighter::kSlotRequestAction, f_, c.action}}));
  }
  for (bool rule : {false, true}) {
    Reset();
    RuleOption(rule);
    V().input.pad.held = 0;
    // A count of 0 on entry ends the state, but the action is still requested and the body still
    // moves one frame first.
    Actor().hitStrength = 0;
    Actor().actionStarted = 0;
    Body().drawLayer = 9;
    Body().position[0] = 0;
    Body().velocity[0] = -kOne;
    Body().acceleration[0] = 0;
    EXPECT_EQ(Fighter::StepDecelerateCountedByInput(g(), f_), 0u);
    EXPECT_EQ(Body().position[0], -kOne) << "one frame of motion; a negative speed stays";
    EXPECT_EQ(Body().drawLayer, 0);
    EXPECT_EQ(Actor().byte233, rule ? 1 : 7);
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{Fighter::kSlotRequestAction, Fighter::kSlotEndStanding,
                                     Fighter::kSlotNotFrozen}));
  }
}

TEST_F(HeldSteps, MashEscapeCountsDownFasterAndShakesOnInput) {
  // Without input: no shake, one a frame; at 0 the hop starts at once.
  Body().position[1] = kFloor;
  Body().actionTimer = 1;
  EXPECT_EQ(Fighter::StepMashEscape(g(), f_), 1u);
  EXPECT_EQ(Body().shakeOffset, 0);
  // Planted after the first step has run the timer down to 0, so the values meet the hop untouched
  // by that step.
  Primed();
  EXPECT_EQ(Fighter::StepMashEscape(g(), f_), 0u);
  ExpectReleaseHop(6);

  // Continuous input: 5 a frame, the shake flipping with the countdown's parity.
  Reset();
  V().input.pad.pressed = 0x2000;
  Body().actionTimer = 20;
  // Collects the shake of every frame that continues; the step that returns 0 is the hop and adds
  // no entry.
  std::vector<int> shakes;
  while (Fighter::StepMashEscape(g(), f_) == 1) shakes.push_back(Body().shakeOffset);
  EXPECT_EQ(shakes, (std::vector<int>{-3, 3, -3, 3}));  // 20, 15, 10, 5; the hop from 0
  // From 4 with input it ends in the first frame (4 - 4 - 1 = -1).
  Reset();
  Body().actionTimer = 4;
  EXPECT_EQ(Fighter::StepMashEscape(g(), f_), 0u);
  V().input.pad.pressed = 0x4000;  // outside the fourteen bits
  // The press does not count as input, so the timer loses 1 and not 5.
  Body().actionTimer = 5;
  EXPECT_EQ(Fighter::StepMashEscape(g(), f_), 1u);
  EXPECT_EQ(Body().actionTimer, 4);
}

TEST_F(HeldSteps, MashEscapeFallsAndIsPutOnTheFloorAtTheHopWithoutTheRuleOption) {
  for (bool rule : {false, true}) {
    Reset();
    RuleOption(rule);
    // The fall runs at 2.0 and then 3.0 a frame: floor - 10, floor - 8, floor - 5. The hop begins
    // on the second step, and without the option the fighter is then put on the floor; with it,
    // the height of floor - 5 stays.
    Body().position[1] = kFloor - 10 * kOne;
    Body().velocity[1] = kOne;
    Body().acceleration[1] = kOne;
    Body().actionTimer = 1;
    EXPECT_EQ(Fighter::StepMashEscape(g(), f_), 1u);
    EXPECT_EQ(Body().position[1], kFloor - 8 * kOne);
    EXPECT_EQ(Fighter::StepMashEscape(g(), f_), 0u);
    EXPECT_EQ(Body().position[1], rule ? kFloor - 5 * kOne : kFloor);
  }
}

TEST_F(HeldSteps, HoldReleaseBySlot11OrByTheOptionGatedButton) {
  struct Case {
    bool rule;
    uint32_t done;
    int16_t window;
    uint32_t held, pressed;
    uint32_t action;
    const char* outcome;  // "hold", "end" (53, 197) or "hop"
  } cases[] = {
      {false, 0, 1, 0x04, 0x200, 115, "hold"},  // no button release without the option
      {true, 0, 1, 0x04, 0x200, 115, "hop"},    // the button release hops even in 115
      {true, 0, 1, 0x08, 0x400, 115, "hop"},
      {true, 0, 0, 0x04, 0x200, 115, "hold"},    // window closed
      {true, 0, 1, 0x0C, 0x200, 115, "hold"},    // direction 12
      {true, 0, 1, 0x1004, 0x200, 115, "hold"},  // the reaction button held
      {true, 0, 1, 0x04, 0x100, 115, "hold"},
      {false, 0x101, 0, 0, 0, 115, "end"},
      {false, 1, 0, 0, 0, 116, "hop"},
  };
  for (const Case& c : cases) {
    Reset();
    Primed();
    // Cleared so that the hop's own -2.0 cannot be confused with a speed left by an earlier case.
    Body().velocity[0] = 0;
    RuleOption(c.rule);
    AnswerConst(Fighter::kSlotActionDone, c.done);
    AnswerConst(Fighter::kSlotActionNumber, c.action);
    Actor().releaseWindow = c.window;
    V().input.pad.held = c.held;
    V().input.pad.pressed = c.pressed;
    std::string outcome = c.outcome;
    EXPECT_EQ(Fighter::CheckHoldRelease(g(), f_), outcome == "hold" ? 1u : 0u) << outcome;
    std::vector<uint32_t> slots = SlotOrder();
    // Stops the test before the two indexed reads below if fewer calls were recorded. Those two
    // slots are called first in every outcome, even when the button causes the release.
    ASSERT_GE(slots.size(), 2u);
    EXPECT_EQ(slots[0], Fighter::kSlotStepHook);
    EXPECT_EQ(slots[1], Fighter::kSlotActionDone);
    if (outcome == "end") {
      EXPECT_EQ(slots, (std::vector<uint32_t>{Fighter::kSlotStepHook, Fighter::kSlotActionDone,
                                              Fighter::kSlotEndStanding, Fighter::kSlotNotFrozen}));
      EXPECT_EQ(Actor().byte233, 7);
    } else if (outcome == "hop") {
      // 6 is the draw layer planted by Primed.
      ExpectReleaseHop(6);
    } else {
      EXPECT_EQ(slots.size(), 2u);
    }
  }
}

TEST_F(HeldSteps, MashRecoveryRegeneratesGaugeAAndEndsOnAnEvent) {
  Options(ProfileRecord::kOptionGaugeARegen);
  Actor().gaugeA = 5;
  Actor().gaugeAMax = 6;
  Body().actionTimer = 100;
  for (int i = 0; i < 12; ++i) Fighter::StepMashRecovery(g(), f_);
  // The step uses acceleration[2] as a frame counter, and the gauge rises on every fourth count.
  EXPECT_EQ(Body().acceleration[2], 12);
  EXPECT_EQ(Actor().gaugeA, 6) << "raised on frames 4 and 8, held at its maximum";
  EXPECT_EQ(Body().actionTimer, 88);
  // A gauge at the top of its width stays at its maximum instead of wrapping.
  Actor().gaugeA = 0x7FFF;
  Actor().gaugeAMax = 0x7FFF;
  // Sets the counter to 3 so that the next step is the fourth and a raise is due.
  Body().acceleration[2] = 3;
  Fighter::StepMashRecovery(g(), f_);
  EXPECT_EQ(Actor().gaugeA, 0x7FFF);
  // Without the option switch nothing regenerates.
  Options(0);
  Actor().gaugeA = 1;
  Body().acceleration[2] = 3;
  Fighter::StepMashRecovery(g(), f_);
  EXPECT_EQ(Actor().gaugeA, 1);

  // A running event ends it whatever the countdown.
  Reset();
  Event(3);
  Body().drawLayer = 4;
  // The ending refills gauge C from 1 to its maximum of 50 and clears the draw layer.
  Actor().gaugeC = 1;
  Actor().gaugeCMax = 50;
  EXPECT_EQ(Fighter::StepMashRecovery(g(), f_), 0u);
  EXPECT_EQ(Body().drawLayer, 0);
  EXPECT_EQ(Actor().gaugeC, 50);
  EXPECT_EQ(Slots(), std::vector<uint32_t>{Fighter::kSlotEndStanding});
}

TEST_F(HeldSteps, MashRecoveryInputStepsTheSpriteByTheStatUnderTheRuleOption) {
  struct Case {
    bool rule;
    uint8_t stat;
    int steps;
  } cases[] = {{true, 40, 13}, {false, 40, 3}, {true, 0, 3}};
  // One input takes 3 extra points off the timer, or 13 with a stat of 40 under the option; the
  // stat has no effect without it. With 13 the timer goes 100 - 1 - 13 = 86, while the sprite
  // timer drops by just the 13.
  for (const Case& c : cases) {
    RuleOption(c.rule);
    Actor().stats[1] = c.stat;
    V().frozenInput = 0x0001;
    V().sprite.base.timer = 100;
    Body().actionTimer = 100;
    EXPECT_EQ(Fighter::StepMashRecovery(g(), f_), 1u);
    EXPECT_EQ(Body().actionTimer, 100 - 1 - c.steps) << int(c.stat);
    EXPECT_EQ(V().sprite.base.timer, 100 - c.steps) << "one sprite step per point";
  }
  // The frozen input from the loop is still set, so this step also takes the extra 3.
  Body().actionTimer = 3;
  RuleOption(false);
  EXPECT_EQ(Fighter::StepMashRecovery(g(), f_), 0u) << "3 - 1 - 3 = -1 ends it";
}

}  // namespace
}  // namespace qf::test
