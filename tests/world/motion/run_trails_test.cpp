/*
 * Checks the two forms of the run step, StepRun and StepRunUntilFinished: which trail effects a
 * fighter's kind leaves, how the body moves along with them, and what ends the run. A test sets
 * kind, speed and counters, chooses the slot answers, runs a step, then compares the recorded
 * effects, the body and the order of the slots called. Where both forms must agree, the test loops
 * over kSteps. Clear goes before the cases that count effects or slots, because the recorded lists
 * grow from call to call.
 */
#include "rex/ppc/numeric.h"
#include "tests/world/motion/trail_fixture.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

class RunTrails : public TrailTest {
 protected:
  // The effects are expected to repeat these values: y and z as 0x30000 and 0x70000, the extent as
  // 256, and the layer as 6, one above the body's 5.
  RunTrails() {
    Body().scale = 256;
    Body().drawLayer = 5;
    Body().position[1] = Fixed16(3);
    Body().position[2] = Fixed16(7);
  }
  // Each step at once: the ended run and the run let go.
  using Step = uint32_t (*)(Guest, GuestAddr);
  static constexpr Step kSteps[] = {&Fighter::StepRunUntilFinished, &Fighter::StepRun};
};

// The pair lies 20.0 to either side of x, the effect behind the fighter first: from 80.0 with
// facing 0 that is 60.0 (0x3C0000) and then 100.0 (0x640000), and facing 1 swaps them. It appears
// when the step counter is a multiple of four, negative or not, so 6 lays nothing.
TEST_F(RunTrails, PairKindsLayTwoEffectsAroundTheFighter) {
  for (Step step : kSteps) {
    for (uint8_t facing : {0, 1}) {
      Clear();
      Body().kind = 9;
      Body().facing = facing;
      Body().position[0] = Fixed16(80);
      Body().velocity[0] = 0;
      V().stepCounter.count = 0;
      step(g(), f_);
      const int32_t first = facing == 0 ? 0x3C0000 : 0x640000;
      const int32_t second = facing == 0 ? 0x640000 : 0x3C0000;
      EXPECT_EQ(pairs_, (std::vector<Pair>{{first, 0x30000, 0x70000, 256, 0, 0, 6, facing},
                                           {second, 0x30000, 0x70000, 256, 0, 0, 6, facing}}));
    }
    for (int32_t count : {-4, 6, 8}) {
      Clear();
      Body().kind = 56;
      V().stepCounter.count = count;
      step(g(), f_);
      EXPECT_EQ(pairs_.size(), count % 4 == 0 ? 2u : 0u) << count;
    }
  }
}

// The speed is divided by three first and doubled afterwards, so remainders are lost: 0x30001
// becomes 0x20000, 10 becomes 6, and -5 becomes -2 because -5 / 3 truncates to -1.
TEST_F(RunTrails, SkidKindsLoseAThirdAtEachPuff) {
  // With both slots at 1 a puff is due in every case of the loop. The slowing belongs to the puff,
  // so the speed stays whole when none is placed.
  AnswerConst(Fighter::kSlotMotionGate, 1);
  AnswerConst(Fighter::kSlotNewFrameB, 1);
  for (Step step : kSteps) {
    struct Case {
      int32_t v, after;
    } cases[] = {{0x30001, 0x20000}, {-5, -2}, {10, 6}};
    for (const Case& c : cases) {
      Clear();
      Body().kind = 20;
      Body().facing = 0;
      Body().position[0] = 0;
      Body().velocity[0] = c.v;
      step(g(), f_);
      EXPECT_EQ(Body().velocity[0], c.after) << c.v;
      EXPECT_EQ(Body().position[0], c.after) << "moves with the new speed";
      EXPECT_EQ(dust_, (std::vector<Dust>{{0, 0x30000, 0x70000, 256, 6}}))
          << "placed before the move";
    }
  }
  Clear();
  AnswerConst(Fighter::kSlotMotionGate, 0);
  Body().velocity[0] = 9;
  Fighter::StepRun(g(), f_);
  EXPECT_TRUE(dust_.empty());
  EXPECT_EQ(Body().velocity[0], 9) << "slot 10 at 0 places no puff";
}

// With w for the record's 0x30000, the scatter gets w / 3 * 4 = 0x40000 as its x range, the
// record's next word as its height range, w itself as range and -w / 2 = -0x18000 as dx.
TEST_F(RunTrails, ScatterOfKind23) {
  GuestAddr rec = NewKindRecord(f_);
  g().set_u32(rec + 4, 0x30000);
  g().set_u32(rec + 8, 0x50000);
  Body().kind = 23;
  for (Step step : kSteps) {
    Clear();
    Gate(0, 0);
    AnswerConst(Fighter::kSlotMotionGate, 1);
    V().stepCounter.count = 8;
    step(g(), f_);
    EXPECT_EQ(scatters_, (std::vector<Scatter>{{f_, 0x40000, 0x50000, 0x30000, -0x18000, 0}}));
    Clear();
    V().stepCounter.count = 7;
    step(g(), f_);
    EXPECT_TRUE(scatters_.empty());
    // The count is still 7, so the scatter expected here comes from the slot's answer and not from
    // the counter.
    Gate(1, 0);
    step(g(), f_);
    EXPECT_EQ(scatters_.size(), 1u) << "slot 250 opens it";
  }
  Clear();
  // A negative width shows the order of the arithmetic: -7 / 3 is -2 and times 4 gives -8, whereas
  // multiplying first would give -28 / 3 = -9. Half of -7 truncates to -3, which is negated to 3.
  g().set_u32(rec + 4, 0xFFFFFFF9u);  // -7
  Fighter::StepRun(g(), f_);
  EXPECT_EQ(scatters_.back(), (Scatter{f_, -8, 0x50000, -7, 3, 0})) << "divisions truncate";
  F(f_).object.actor.descriptor = 0;
  Fighter::StepRun(g(), f_);
  EXPECT_EQ(scatters_.back(), (Scatter{f_, 0, 0, 0, 0, 0})) << "no kind record reads 0";
}

// The gate's motion answer decides over the move and the counters together. At 0 the position and
// the count of 5 stay; at 1 the body moves by its speed, and count and limit return to 0.
TEST_F(RunTrails, Kind23MovesOnlyThroughItsGate) {
  Body().kind = 23;
  Body().velocity[0] = kOne;
  for (Step step : kSteps) {
    Body().position[0] = 0;
    V().stepCounter.count = 5;
    V().stepCounter.limit = 9;
    Gate(0, 0);
    step(g(), f_);
    EXPECT_EQ(Body().position[0], 0);
    EXPECT_EQ(V().stepCounter.count, 5);
    Gate(0, 1);
    step(g(), f_);
    EXPECT_EQ(Body().position[0], kOne);
    EXPECT_EQ(V().stepCounter.count, 0);
    EXPECT_EQ(V().stepCounter.limit, 0);
  }
}

// The number tested here is the answer of kSlotMotionGate, not the step counter. The move does not
// depend on it: frame 3 places no puff, yet x and y still advance.
TEST_F(RunTrails, DefaultKindsPuffOnMultiplesOfFourAndMoveBothWays) {
  AnswerConst(Fighter::kSlotNewFrameB, 1);
  Body().kind = 0;
  Body().velocity[0] = kOne;
  Body().velocity[1] = 2 * kOne;
  for (Step step : kSteps) {
    for (int32_t frame : {-8, 0, 3, 4}) {
      Clear();
      AnswerConst(Fighter::kSlotMotionGate, uint32_t(frame));
      Body().position[0] = 0;
      Body().position[1] = 0;
      step(g(), f_);
      EXPECT_EQ(dust_.size(), frame % 4 == 0 ? 1u : 0u) << frame;
      EXPECT_EQ(Body().position[0], kOne);
      EXPECT_EQ(Body().position[1], 2 * kOne);
    }
  }
}

// The body moves with the speed from before the acceleration, so three steps of 0x6000 move it by
// 0, 0x6000 and 0xC000. The speed ends at 0x12000, beyond the 0x8000 that kSlotRunSpeed answers.
TEST_F(RunTrails, EndedRunPairKindsAccelerateWithoutCap) {
  Body().kind = 9;
  Body().velocity[0] = 0;
  Body().acceleration[0] = Fixed16(0.375);
  AnswerConst(Fighter::kSlotRunSpeed, 0x8000);
  for (int i = 0; i < 3; ++i) Fighter::StepRunUntilFinished(g(), f_);
  EXPECT_EQ(Body().velocity[0], 0x12000);
  EXPECT_EQ(Body().position[0], 0x6000 + 0xC000);
  Body().velocity[0] = 0;
  // The second of these calls would bring the speed to 0xC000, and the cap holds it at 0x8000.
  for (int i = 0; i < 3; ++i) Fighter::StepRun(g(), f_);
  EXPECT_EQ(Body().velocity[0], 0x8000) << "the run let go caps at slot 122";
  Body().velocity[0] = Fixed16(2);
  Fighter::StepRun(g(), f_);
  EXPECT_EQ(Body().velocity[0], 0x8000) << "a speed above the cap is cut";
}

// Kind 0 in action 23 ends on input 0x1000 although the action is not done, while in action 24 it
// runs on. Kind 20 does not ask for the action number and goes on despite that input until
// kSlotActionDone answers 1. Kind 23 ends without kSlotRunStop and kSlotNotFrozen.
TEST_F(RunTrails, EndedRunEndings) {
  struct Case {
    uint8_t kind;
    int32_t action;
    uint32_t pressed;
    uint32_t done;
    std::vector<uint32_t> slots;  // after 137
    uint32_t result;
  } cases[] = {
      {0,
       23,
       0x1000,
       0,
       {Fighter::kSlotActionNumber, Fighter::kSlotActionDone, Fighter::kSlotRunStop,
        Fighter::kSlotEndStanding, Fighter::kSlotNotFrozen},
       0},
      {0, 24, 0x1000, 0, {Fighter::kSlotActionNumber, Fighter::kSlotActionDone}, 1},
      {20, 23, 0x1000, 0, {Fighter::kSlotActionDone}, 1},
      {20,
       23,
       0,
       1,
       {Fighter::kSlotActionDone, Fighter::kSlotRunStop, Fighter::kSlotEndStanding,
        Fighter::kSlotNotFrozen},
       0},
      {23, 23, 0, 1, {Fighter::kSlotActionDone, Fighter::kSlotEndStanding}, 0},
  };
  for (const Case& c : cases) {
    Clear();
    // Cleared for each case, so a 7 found afterwards was written by that case's ending.
    Actor().byte233 = 0;
    Actor().actionStarted = 1;
    Body().kind = c.kind;
    Action(c.action);
    V().frozenInput = c.pressed;
    AnswerConst(Fighter::kSlotActionDone, c.done);
    EXPECT_EQ(Fighter::StepRunUntilFinished(g(), f_), c.result) << int(c.kind);
    // Drops the slots asked for the trail and the move, which leaves the calls that carry the run
    // on or end it.
    std::vector<uint32_t> all =
        SlotsBut({Fighter::kSlotTrailGate, Fighter::kSlotMotionGate, Fighter::kSlotNewFrameB});
    // Ends the test here if the list is too short, since all[1] and begin() + 2 would otherwise
    // reach past its end.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0], Fighter::kSlotStepHook);
    EXPECT_EQ(all[1], Fighter::kSlotRunOn);
    EXPECT_EQ(std::vector<uint32_t>(all.begin() + 2, all.end()), c.slots) << int(c.kind);
    EXPECT_EQ(Actor().byte233, c.slots.back() == Fighter::kSlotNotFrozen ? 7 : 0);
  }
}

// Forward is 0x08 for facing 0 and 0x04 for facing 1. A run that goes on takes frameFlagByte from
// 0x40 to 0x47, while one that ends leaves it alone and sets byte233 to 7.
TEST_F(RunTrails, RunEndsWhenForwardIsLetGo) {
  struct Case {
    uint8_t facing;
    uint32_t held;
    int32_t window;
    bool ends;
  } cases[] = {
      {0, 0x08, 1, false}, {0, 0x04, 1, true},  {1, 0x08, 1, true},
      {1, 0x04, 1, false}, {1, 0x00, 0, false},  // slot 252 not positive: letting go has no effect
  };
  for (const Case& c : cases) {
    Clear();
    Body().kind = 0;
    Body().facing = c.facing;
    V().input.pad.held = c.held;
    V().frameFlagByte = 0x40;
    Actor().byte233 = 0;
    AnswerConst(Fighter::kSlotRunEndWindowB, uint32_t(c.window));
    EXPECT_EQ(Fighter::StepRun(g(), f_), c.ends ? 0u : 1u) << int(c.facing) << " " << c.held;
    if (c.ends) {
      EXPECT_EQ(SlotsBut({Fighter::kSlotMotionGate, Fighter::kSlotNewFrameB}),
                (std::vector<uint32_t>{Fighter::kSlotRunEndWindowB, Fighter::kSlotRunStop,
                                       Fighter::kSlotActionOpen, Fighter::kSlotEndStanding,
                                       Fighter::kSlotNotFrozen}));
      EXPECT_EQ(Actor().byte233, 7);
      EXPECT_EQ(V().frameFlagByte, 0x40);
    } else {
      EXPECT_EQ(SlotsBut({Fighter::kSlotMotionGate, Fighter::kSlotNewFrameB}),
                (std::vector<uint32_t>{Fighter::kSlotRunEndWindowB, Fighter::kSlotRunOn}));
      EXPECT_EQ(V().frameFlagByte, 0x47);
    }
  }
}

// The frame must be past the window, not equal to it: 2 against 1 ends the run, 1 against 1 and 2
// against 2 do not. With 0x08 held, 5 against -3 does not end it either.
TEST_F(RunTrails, Kind23RunEndsThroughSlot53Alone) {
  Body().kind = 23;
  struct Case {
    int32_t frame, window;
    uint32_t held;
    bool ends;
  } cases[] = {{2, 1, 0, true}, {1, 1, 0, false}, {2, 2, 0, false}, {5, -3, 0x08, false}};
  for (const Case& c : cases) {
    Clear();
    AnswerConst(Fighter::kSlotMotionGate, uint32_t(c.frame));
    AnswerConst(Fighter::kSlotRunEndWindowA, uint32_t(c.window));
    V().input.pad.held = c.held;
    EXPECT_EQ(Fighter::StepRun(g(), f_), c.ends ? 0u : 1u) << c.frame << " " << c.window;
    EXPECT_TRUE(CallsOf(Fighter::kSlotNotFrozen).empty());
    EXPECT_TRUE(CallsOf(Fighter::kSlotRunStop).empty());
    EXPECT_EQ(CallsOf(Fighter::kSlotEndStanding).size(), c.ends ? 1u : 0u);
  }
}

}  // namespace
}  // namespace qf::test
