/*
 * Checks the single motion steps frame by frame: plain moves, jumps, slides, skids, countdowns and
 * the rise. A test writes position, speed and acceleration into the body record, calls the step,
 * and compares the new values together with the slots it called. Most steps answer 1 to go on and
 * 0 after handing over through a slot. The order of braking and moving differs between steps, so
 * the expected positions pin down which speed was used. Acceleration, timers and slot answers
 * carry over between calls unless a test writes them again.
 */
#include "rex/ppc/numeric.h"
#include "tests/world/motion/motion_fixture.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

using Step = uint32_t (*)(Guest, GuestAddr);

class MotionSteps : public MotionTest {
 protected:
  // Writes x, y and their speeds, and puts facing back to 0 unless one is given. Depth,
  // accelerations and timers keep their old values, so a test has to set those itself.
  void Place(int32_t x, int32_t y, int32_t vx, int32_t vy, uint8_t facing = 0) {
    Body().position[0] = x;
    Body().position[1] = y;
    Body().velocity[0] = vx;
    Body().velocity[1] = vy;
    Body().facing = facing;
  }
};

TEST_F(MotionSteps, MoveAlongTheFacingWhateverTheSpeedsSign) {
  struct Case {
    uint8_t facing;
    // The position expected from a start at 10.0. Facing left subtracts the speed, so -1.0 while
    // facing left moves to 11.0.
    int32_t vx, x;
  } cases[] = {
      {0, kOne, 11 * kOne}, {1, kOne, 9 * kOne},   {2, kOne, 9 * kOne},  // any non-zero is left
      {0, -kOne, 9 * kOne}, {1, -kOne, 11 * kOne},
  };
  for (const Case& c : cases) {
    Place(10 * kOne, 0, c.vx, 3, c.facing);
    EXPECT_EQ(Fighter::StepMove(g(), f_), 1u);
    EXPECT_EQ(Body().position[0], c.x) << int(c.facing) << " " << c.vx;
    EXPECT_EQ(Body().position[1], 3);
  }
  Place(0x7FFFFFFF, 0, 1, 0);  // wraps
  Fighter::StepMove(g(), f_);
  EXPECT_EQ(uint32_t(Body().position[0]), 0x80000000u);
}

TEST_F(MotionSteps, ActionEndHandsOverBySlot53Or54ThenCode7ThenSlot197) {
  struct Case {
    Step step;
    bool hook;
    bool standingOnly;  // the skid ends through slot 53 whatever +232 holds
  } cases[] = {
      {&Fighter::StepMoveUntilActionEnd, true, false},
      {&Fighter::StepDelayedSlide, true, false},
      {&Fighter::StepSkidWithDust, true, true},
      {&Fighter::StepMoveUntilActionEndGaugeC, true, false},
  };
  for (const Case& c : cases) {
    for (uint8_t crouch : {0, 1}) {
      Reset();
      Place(0, 0, 0, 0);
      Actor().actionStarted = crouch;
      Actor().byte233 = 0;
      // The low byte of 0x100 is 0, so the action does not count as done and the step goes on.
      AnswerConst(Fighter::kSlotActionDone, 0x100);  // only the low byte counts
      EXPECT_EQ(c.step(g(), f_), 1u);
      EXPECT_EQ(Actor().byte233, 0);
      AnswerConst(Fighter::kSlotActionDone, 1);
      // Drops the calls of the first step, so that the order below belongs to the ending call
      // alone.
      slot_calls_.clear();
      // Runs in the middle of the step, which is the only moment when the order of the write and
      // the slot call can be seen.
      AnswerWith(Fighter::kSlotNotFrozen, [this](GuestAddr) {
        EXPECT_EQ(Actor().byte233, 7) << "+233 is written before slot 197";
        return 0u;
      });
      EXPECT_EQ(c.step(g(), f_), 0u);
      uint32_t end =
          crouch && !c.standingOnly ? Fighter::kSlotEndCrouching : Fighter::kSlotEndStanding;
      std::vector<uint32_t> order = Slots();
      // The slice below takes the last three entries and would be out of range on a shorter list.
      ASSERT_GE(order.size(), 3u);
      EXPECT_EQ(order.front(), Fighter::kSlotStepHook);
      // Only the first and the last three calls are compared, because a step such as the skid asks
      // further slots in between.
      EXPECT_EQ(std::vector<uint32_t>(order.end() - 3, order.end()),
                (std::vector<uint32_t>{Fighter::kSlotActionDone, end, Fighter::kSlotNotFrozen}));
      // Removed so that this check does not stay installed for the rounds that follow.
      answers_.erase(Fighter::kSlotNotFrozen);
    }
  }
}

TEST_F(MotionSteps, AirborneTestAndTheTwoLandingsTreatTheFloorAsLanded) {
  // In the air after the move: slot 63; on the floor exactly: not airborne.
  Place(0, kFloor - 2, 0, 1);
  // The move ends at kFloor - 1, one unit above the floor, which is still airborne.
  EXPECT_EQ(Fighter::StepMoveCheckAirborne(g(), f_), 0u);
  EXPECT_EQ(Slots(), std::vector<uint32_t>{Fighter::kSlotLeftFloor});
  Reset();
  Place(0, kFloor - 1, 0, 1);
  EXPECT_EQ(Fighter::StepMoveCheckAirborne(g(), f_), 1u);
  EXPECT_TRUE(Slots().empty());

  // Jump to depth: y reaching the floor exactly lands, sets z to the target, slot 64.
  Reset();
  // Gravity is added before the move: 3 + 2 = 5 covers the 5 units exactly. With the old speed the
  // body would still be 2 units up.
  Place(0, kFloor - 5, 0, 3);
  Body().acceleration[1] = 2;
  Body().position[2] = 100;
  Body().velocity[2] = 0;
  Body().acceleration[2] = 7 * kOne;
  EXPECT_EQ(Fighter::StepJumpToDepth(g(), f_), 0u);
  EXPECT_EQ(Body().position[1], kFloor);
  EXPECT_EQ(Body().position[2], 7 * kOne) << "z jumps to the target on landing even at vz 0";
  EXPECT_EQ(Slots(), std::vector<uint32_t>{Fighter::kSlotLanded});

  // Jump arc: waits on slot 10; the landing reads gauge A unsigned for 181 or 182.
  for (auto [gauge, slot] : {std::pair<uint16_t, uint32_t>{0x7FFF, Fighter::kSlotLandedGaugeA},
                             {0x8000, Fighter::kSlotLandedGaugeAHigh}}) {
    Reset();
    Place(0, kFloor - 4, kOne, 2);
    // Again the raised speed counts: 2 + 2 = 4 reaches the floor in the one call that moves.
    Body().acceleration[1] = 2;
    // As a signed value 0x8000 is -32768 and would count as low; read unsigned it is just above
    // 0x7FFF and takes the high slot.
    Actor().gaugeA = int16_t(gauge);
    AnswerConst(Fighter::kSlotMotionGate, 0);
    EXPECT_EQ(Fighter::StepJumpArc(g(), f_), 1u);
    EXPECT_EQ(Body().position[0], 0) << "nothing moves while slot 10 answers 0";
    AnswerConst(Fighter::kSlotMotionGate, uint32_t(-1));  // any non-zero
    EXPECT_EQ(Fighter::StepJumpArc(g(), f_), 0u);
    EXPECT_EQ(Body().position[0], kOne);
    EXPECT_EQ(Body().position[1], kFloor);
    // Two gate calls, because the waiting call asked slot 10 as well.
    EXPECT_EQ(Slots(), (std::vector<uint32_t>{Fighter::kSlotMotionGate, Fighter::kSlotMotionGate,
                                              Fighter::kSlotActionOpen, slot}));
  }
}

TEST_F(MotionSteps, JumpToDepthStopsZAtTheTargetInTheAir) {
  struct Case {
    // z moves first and is then held at the target: 10 - 4 = 6 is past 8 and becomes 8, while 10 -
    // 1 = 9 has not reached it. With a positive speed any z beyond the target is pulled to it,
    // which is why target 0 is taken at once.
    int32_t z, vz, target, zAfter;
  } cases[] = {
      {10, -4, 8, 8},                    // moving toward smaller z past the target
      {10, -1, 8, 9},  {10, 4, 12, 12},  // toward larger z past it
      {10, 4, 0, 0},                     // a target behind the motion is taken at once
      {10, 0, 50, 10},                   // no depth speed: z stays in the air
  };
  for (const Case& c : cases) {
    Place(0, 0, 0, 0);
    // No gravity and no vertical speed keep y at 0, so the landing, which would also set z, cannot
    // interfere.
    Body().acceleration[1] = 0;
    Body().position[2] = c.z;
    Body().velocity[2] = c.vz;
    Body().acceleration[2] = c.target;
    EXPECT_EQ(Fighter::StepJumpToDepth(g(), f_), 1u);
    EXPECT_EQ(Body().position[2], c.zAfter) << c.z << " " << c.vz << " " << c.target;
  }
}

TEST_F(MotionSteps, DelayedSlideWaitsThenStopsOnlyPositiveSpeedsBelowOne) {
  Place(0, 0, 2 * kOne, 0);
  Body().acceleration[0] = Fixed16(-0.25);
  Body().actionTimer = 3;
  // Each waiting call takes one off the timer and moves nothing.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Fighter::StepDelayedSlide(g(), f_), 1u);
  EXPECT_EQ(Body().position[0], 0) << "three frames of waiting";
  EXPECT_EQ(Body().actionTimer, 0);
  Fighter::StepDelayedSlide(g(), f_);
  EXPECT_EQ(Body().position[0], 2 * kOne) << "moves with the speed before the braking";
  // 2.0 - 0.25 = 1.75, which is 0x1C000.
  EXPECT_EQ(Body().velocity[0], 0x1C000);
  // A speed that falls to 0.5 stops, and its acceleration with it.
  Place(0, 0, kOne, 0);
  // The timer is still 0 from above, so this slide moves on its first call: a full 1.0, then the
  // speed drops to 0.5 and is stopped.
  Body().acceleration[0] = Fixed16(-0.5);
  Fighter::StepDelayedSlide(g(), f_);
  EXPECT_EQ(Body().position[0], kOne);
  EXPECT_EQ(Body().velocity[0], 0);
  EXPECT_EQ(Body().acceleration[0], 0);
  // A speed of -0.5 is never stopped.
  Place(0, 0, -0x8000, 0);
  Body().acceleration[0] = 0;
  Fighter::StepDelayedSlide(g(), f_);
  Fighter::StepDelayedSlide(g(), f_);
  // Two calls at -0.5 each.
  EXPECT_EQ(Body().position[0], -kOne);
  EXPECT_EQ(Body().velocity[0], -0x8000);
}

TEST_F(MotionSteps, SkidThirdsTheSpeedAndRaisesDustWhenBothSlotsAllow) {
  struct Case {
    // A gate answer of -1 does not fire, unlike in the jump arc, where it lets the step move. The
    // frame answer 0x100 has a low byte of 0 and does not fire either.
    uint32_t gate, frame;
    bool fires;
  } cases[] = {{1, 1, true}, {0, 1, false}, {uint32_t(-1), 1, false}, {1, 0x100, false}};
  for (const Case& c : cases) {
    Reset();
    // -65538 / 3 = -21846, which is -0x5556, and doubled it leaves two thirds of the speed.
    Place(0, 0, -0x10000 - 2, 0);
    Body().position[2] = 5;
    Body().scale = 256;
    // The largest 16-bit layer: adding 1 gives 0x8000, which goes out as 0xFFFF8000 once
    // sign-extended.
    Body().drawLayer = 0x7FFF;
    AnswerConst(Fighter::kSlotMotionGate, c.gate);
    AnswerConst(Fighter::kSlotNewFrameB, c.frame);
    Fighter::StepSkidWithDust(g(), f_);
    if (!c.fires) {
      EXPECT_TRUE(dust_.empty()) << c.gate << " " << c.frame;
      EXPECT_EQ(Body().velocity[0], -0x10000 - 2);
      continue;
    }
    // (v / 3) truncates toward zero before the doubling; the bias + 1 goes out sign-extended.
    EXPECT_EQ(Body().velocity[0], -0x5556 * 2);
    EXPECT_EQ(Body().position[0], -0x5556 * 2) << "moves with the reduced speed";
    // The dust has x 0 although the body ends at -0x5556 * 2, so it is raised before the move.
    EXPECT_EQ(dust_, (std::vector<Dust>{{0, 0, 5, 256, 0xFFFF8000u}}));
  }
}

TEST_F(MotionSteps, CountdownsAndTimers) {
  // The countdown sound plays at once from 1 and from 0 (which becomes -1).
  for (int16_t start : {1, 0}) {
    Reset();
    Body().actionTimer = start;
    EXPECT_EQ(Fighter::StepCountdownSound(g(), f_), 0u);
    // This countdown ends as soon as the lowered timer is zero or less, while the mash countdown
    // still waits at 0.
    EXPECT_EQ(Body().actionTimer, start - 1);
    EXPECT_TRUE(Played(1187));
    EXPECT_EQ(Slots(), std::vector<uint32_t>{Fighter::kSlotCountdownOver});
  }
  Reset();
  Body().actionTimer = 2;
  // 2 drops to 1, which is above zero, so there is no sound yet.
  EXPECT_EQ(Fighter::StepCountdownSound(g(), f_), 1u);
  EXPECT_FALSE(Played(1187));

  // The wait timer is only read: 1 waits, 0 hands over with code 24.
  Reset();
  V().countdown1866 = 1;
  EXPECT_EQ(Fighter::StepWaitTimer1866(g(), f_), 1u);
  EXPECT_EQ(V().countdown1866, 1);
  V().countdown1866 = 0;
  EXPECT_EQ(Fighter::StepWaitTimer1866(g(), f_), 0u);
  EXPECT_EQ(Actor().byte233, 24);
  EXPECT_EQ(Slots(), (std::vector<uint32_t>{Fighter::kSlotStepOver, Fighter::kSlotNotFrozen}));
}

TEST_F(MotionSteps, RiseTakesTheFixedGravityAboveMinusOneAndEndsAtTheApex) {
  Place(0, 0, kOne, -0x8000);
  Body().acceleration[0] = Fixed16(-0.25);
  Body().acceleration[1] = 0x100;
  EXPECT_EQ(Fighter::StepRise(g(), f_), 1u);
  // The rise loads the same timer that StepWaitTimer1866 reads.
  EXPECT_EQ(V().countdown1866, 40);
  EXPECT_EQ(Body().position[0], kOne);
  // x moved by the old 1.0 before braking brought the speed to 0.75.
  EXPECT_EQ(Body().velocity[0], 0xC000);
  EXPECT_EQ(Body().acceleration[1], 0x3000) << "-0.5 is above -1.0: overridden at once";
  // -0x8000 + 0x3000 = -0x5000, and y, unlike x, moves with the new speed.
  EXPECT_EQ(Body().velocity[1], -0x5000);
  EXPECT_EQ(Body().position[1], -0x5000);
  Place(0, 0, 0, -2 * kOne);
  Body().acceleration[1] = 0x100;
  Fighter::StepRise(g(), f_);
  EXPECT_EQ(Body().acceleration[1], 0x100) << "-2.0 keeps its own gravity";
  Place(0, 0, 0, -0x3000);
  // -0x3000 is also above -1.0, so the fixed gravity of 0x3000 replaces the 0x100 and brings the
  // speed to exactly 0, which is the apex.
  EXPECT_EQ(Fighter::StepRise(g(), f_), 0u);
  EXPECT_EQ(Body().velocity[1], 0);
  EXPECT_EQ(CallsOf(Fighter::kSlotRiseApex).size(), 1u);
}

TEST_F(MotionSteps, CountedDecelerationClearsOnlyTheSpeedOnTheAccelerationsSide) {
  struct Case {
    // An end speed of 0x8000 is not cleared in itself: 0x18000 - 0x10000 leaves it standing, while
    // a start at 0x8000 with the same braking gives 0. With zero acceleration only a positive
    // speed is cleared.
    int32_t v, a, after;
  } cases[] = {{0x8000, 0, 0},        {-0x8000, 0, -0x8000},        {0x18000, -0x10000, 0x8000},
               {0x8000, -0x10000, 0}, {-0x18000, 0x10000, -0x8000}, {-0x8000, 0x10000, 0}};
  for (const Case& c : cases) {
    Place(0, 0, c.v, 0);
    Body().acceleration[0] = c.a;
    // The count of frames left: at 1 the step runs once more, and the next call hands over.
    Actor().hitStrength = 1;
    EXPECT_EQ(Fighter::StepDecelerateCounted(g(), f_), 1u);
    EXPECT_EQ(Body().velocity[0], c.after) << c.v << " " << c.a;
    // The body starts at 0 and moves with the changed speed, so position and speed end up equal.
    EXPECT_EQ(Body().position[0], c.after);
  }
  Reset();
  Body().drawLayer = 5;
  Actor().actionStarted = 1;
  // The last row used up the count, so this call ends the step, resets the draw layer and takes
  // the crouching slot.
  EXPECT_EQ(Fighter::StepDecelerateCounted(g(), f_), 0u);
  EXPECT_EQ(Body().drawLayer, 0);
  EXPECT_EQ(Slots(), (std::vector<uint32_t>{Fighter::kSlotEndCrouching, Fighter::kSlotNotFrozen}));
}

TEST_F(MotionSteps, GaugeCEndAndTheFinishedFlag) {
  AnswerConst(Fighter::kSlotActionDone, 1);
  Body().drawLayer = 3;
  // Set as a raw bit pattern; at this value the gauge slot replaces the standing or crouching end,
  // and neither the draw layer reset nor slot 197 follows.
  Actor().gaugeC = int16_t(0x8000);
  EXPECT_EQ(Fighter::StepMoveUntilActionEndGaugeC(g(), f_), 0u);
  EXPECT_EQ(Slots(), (std::vector<uint32_t>{Fighter::kSlotStepHook, Fighter::kSlotActionDone,
                                            Fighter::kSlotGaugeCHighEnd}));
  EXPECT_EQ(Body().drawLayer, 3);

  Reset();
  // Slot 11 still answers 1 from above; this step only raises the finished flag and goes on
  // answering 1.
  EXPECT_EQ(Fighter::StepMoveUntilFinished(g(), f_), 1u);
  EXPECT_EQ(V().object.finished, 1);
  EXPECT_EQ(Fighter::StepMoveUntilFinished(g(), f_), 1u) << "never hands over";
}

TEST_F(MotionSteps, AccelerateAndMoveAndTheMotionClear) {
  Place(0, 0, kOne, 2 * kOne);
  Body().velocity[2] = 3;
  Body().acceleration[0] = 1;
  Body().acceleration[1] = 2;
  Body().acceleration[2] = 99;  // not a depth acceleration
  EXPECT_EQ(Fighter::StepAccelerateAndMove(g(), f_), 1u);
  // The acceleration is added before the move, so the first frame already covers 1.0 + 1.
  EXPECT_EQ(Body().position[0], kOne + 1);
  EXPECT_EQ(Body().position[1], 2 * kOne + 2);
  EXPECT_EQ(Body().position[2], 3);
  EXPECT_EQ(Body().velocity[2], 3);

  Actor().actionStarted = 1;
  Body().drawLayer = 4;
  ClearMotionAndCrouchFlag(g(), f_);
  EXPECT_EQ(Actor().actionStarted, 0);
  // All three axes are cleared, including acceleration[2], which can hold a target depth.
  for (int32_t w : Body().velocity) EXPECT_EQ(w, 0);
  for (int32_t w : Body().acceleration) EXPECT_EQ(w, 0);
  EXPECT_EQ(Body().position[0], kOne + 1) << "only the motion block";
}

}  // namespace
}  // namespace qf::test
