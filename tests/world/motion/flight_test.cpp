/*
 * Checks the free-flight step: acceleration and braking per axis, the height cap and depth band,
 * and the ways a flight ends. The limits, steps and brakes come from slot answers that the
 * constructor makes equal on the three axes, so expected speeds follow from three constants. A
 * step returns 1 while the flight continues and 0 when it ends or another action takes over. Input
 * is written straight into the pad record, and position and speed persist between steps.
 */
#include "core/records/global_records.h"
#include "core/records/settings.h"
#include "tests/world/motion/trail_fixture.h"

namespace qf::test {
namespace {

// 16.16 fixed point: a limit of 4.0, an acceleration of 1.0 a frame and a brake of 0.5 a frame.
constexpr int32_t kLimit = 4 * 0x10000;
constexpr int32_t kStep = 0x10000;
constexpr int32_t kBrake = 0x8000;

class Flight : public TrailTest {
 protected:
  Flight() {
    // The x, y and z slots of each group are consecutive, so adding the axis index selects the
    // slot.
    for (uint32_t axis = 0; axis < 3; ++axis) {
      AnswerConst(Fighter::kSlotFlightLimitX + axis, kLimit);
      AnswerConst(Fighter::kSlotFlightStepX + axis, kStep);
      AnswerConst(Fighter::kSlotFlightBrakeX + axis, kBrake);
    }
    // The depth bounds are whole units, while positions are 16.16: a z of 150.0 is held at 100.0.
    Scale().lowBound = -100;
    Scale().highBound = 100;
    Body().position[1] = 0;  // above the floor at 64.0
  }
  ScaleRecord& Scale() { return g().ref<ScaleRecord>(GetScaleRecord(g())); }
  uint32_t Step() { return Fighter::StepFlight(g(), f_); }
};

TEST_F(Flight, InputAcceleratesUpToTheLimit) {
  struct Case {
    uint32_t held;
    int32_t vx, vy;
    int32_t vxAfter, vyAfter;
    uint8_t facing;
  } cases[] = {
      {0x0C, 0, 0, -kStep, 0x8000 - 0x8000, 1},  // left wins; y brakes 0 + 0.5 then snaps
      {0x08, 0, 0, kStep, 0, 0},
      {0x04, -kLimit, 0, -kLimit, 0, 9},  // exactly -m: not accelerated, facing kept
      {0x04, -kLimit + 1, 0, -kLimit + 1 - kStep, 0, 1},  // overshoots by up to s - 1
      {0x03, 0, 0, 0, -kStep, 9},                         // up wins; x brakes
      {0x02, 0, kLimit - 1, 0, kLimit - 1 + kStep, 9},
  };
  for (const Case& c : cases) {
    // A facing value that no row's input produces, so a row that expects 9 proves the facing was
    // left alone.
    Body().facing = 9;
    Body().velocity[0] = c.vx;
    Body().velocity[1] = c.vy;
    // Vertical speed moves the fighter, so the height is reset to keep the floor out of every
    // case.
    Body().position[1] = 0;
    V().input.pad.held = c.held;
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(Body().velocity[0], c.vxAfter) << c.held;
    EXPECT_EQ(Body().velocity[1], c.vyAfter) << c.held;
    EXPECT_EQ(Body().facing, c.facing) << c.held;
  }
}

TEST_F(Flight, BrakingSnapsOnlyFromZeroToJustUnderOne) {
  struct Case {
    // The brake comes first, then any result from 0 to 0xFFFF becomes 0. 0x18000 gives 0x10000,
    // exactly 1.0, and is kept; 0x17FFF gives 0xFFFF and snaps. Negative results are kept, as
    // -0x10000 gives -0x8000.
    int32_t v, after;
  } cases[] = {{0x20000, 0x18000},  {0x18000, 0x10000},  {0x10000, 0}, {0x17FFF, 0},
               {-0x10000, -0x8000}, {-0x10001, -0x8001}, {-0x8000, 0}, {0, 0}};
  for (const Case& c : cases) {
    Body().velocity[0] = c.v;
    V().input.pad.held = 0;
    Step();
    EXPECT_EQ(Body().velocity[0], c.after) << c.v;
  }
  // -1 brakes to 0x7FFF and snaps.
  Body().velocity[0] = -1;
  Step();
  EXPECT_EQ(Body().velocity[0], 0);
}

TEST_F(Flight, DepthMovesOnlyWithItsOptionAndOffersSlot65Otherwise) {
  V().input.pad.held = 0x30;
  Body().velocity[2] = 0;
  Step();
  EXPECT_EQ(Body().velocity[2], 0) << "no depth movement, and no z braking while held";
  EXPECT_EQ(CallsOf(Fighter::kSlotFlightTakeOver).size(), 1u);
  AnswerConst(Fighter::kSlotFlightTakeOver, 1);
  EXPECT_EQ(Step(), 0u) << "slot 65 took over";
  Clear();
  V().input.pad.held = 0x40;
  EXPECT_EQ(Step(), 0u) << "button 0x40 without the option";
  RuleOption(true);
  // Under the option an empty gauge B ends the flight, so it is filled to make the return value
  // depend on the button alone.
  Actor().gaugeB = 100;
  V().stepsThisUpdate = 1;
  EXPECT_EQ(Step(), 1u) << "the option asks for 0x80 instead";
  Options(ProfileRecord::kOptionDepthFlight);
  Clear();
  // 0x80 together with both depth directions: +1.0 and -1.0 cancel, so the two calls to the z step
  // slot are the evidence that both were applied.
  V().input.pad.held = 0xB0;
  Body().velocity[2] = 0;
  Step();
  EXPECT_EQ(Body().velocity[2], 0) << "both depth presses apply";
  EXPECT_EQ(CallsOf(Fighter::kSlotFlightStepX + 2).size(), 2u);
  EXPECT_TRUE(CallsOf(Fighter::kSlotFlightTakeOver).empty());
  V().input.pad.held = 0x20;
  Step();
  EXPECT_EQ(Body().velocity[2], kStep);
}

TEST_F(Flight, PositionIsCappedAndHeldInTheDepthBand) {
  struct Case {
    int32_t y, vy, z, yAfter, zAfter;
  } cases[] = {
      {-384 * kOne, -kOne, 150 * kOne, -384 * kOne, 100 * kOne},
      {-10 * kOne, 0, -150 * kOne, -11 * kOne, -100 * kOne},
      {-10 * kOne, 0, 5 * kOne, -11 * kOne, 5 * kOne},
  };
  for (const Case& c : cases) {
    V().input.pad.held = 0x01;
    Body().position[1] = c.y;
    Body().velocity[1] = c.vy;
    Body().position[2] = c.z;
    Body().velocity[2] = 0;
    Step();
    EXPECT_EQ(Body().position[1], c.yAfter);
    EXPECT_EQ(Body().position[2], c.zAfter);
  }
  EXPECT_EQ(Body().velocity[1], -kStep) << "the upward speed is kept";
}

TEST_F(Flight, FloorEndsTheFlight) {
  // The first step reaches speed 1.0 and floor - 1; the second reaches 2.0 and floor + 1, which
  // ends the flight.
  Body().position[1] = kFloor - 2 * kOne;
  Body().velocity[1] = 0;
  V().input.pad.held = 0x02;
  EXPECT_EQ(Step(), 1u);
  EXPECT_TRUE(CallsOf(Fighter::kSlotLanded).empty());
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(Body().position[1], kFloor + kOne) << "left where it reached";
  EXPECT_EQ(CallsOf(Fighter::kSlotLanded).size(), 1u);
}

TEST_F(Flight, StageEventForcesDownInput) {
  // The event overwrites the held buttons with 2, so the depth buttons set here neither move the
  // fighter nor offer the takeover.
  Event(1);
  V().input.pad.held = 0x30;
  Body().velocity[1] = 0;
  Step();
  EXPECT_EQ(V().input.pad.held, 2u);
  EXPECT_EQ(Body().velocity[1], kStep);
  EXPECT_TRUE(CallsOf(Fighter::kSlotFlightTakeOver).empty());
}

TEST_F(Flight, GaugeBDrainsEveryThirtyCountsUnderTheOption) {
  RuleOption(true);
  struct Case {
    int32_t count;
    int16_t gauge, after;
    // A drain falls due when the count is a multiple of 30, and it grows with the count: 1 at 0, 2
    // at 300, 3 at 600. At 3000 it empties a gauge of 5, which stops at 0. The 29 row drains
    // nothing and still ends, because the gauge is already 0.
    bool ends;
  } cases[] = {{0, 50, 49, false}, {300, 50, 48, false}, {600, 50, 47, false}, {31, 50, 50, false},
               {30, 1, 0, true},   {29, 0, 0, true},     {3000, 5, 0, true}};
  for (const Case& c : cases) {
    Clear();
    V().updateCounterB.count = c.count;
    Actor().gaugeB = c.gauge;
    EXPECT_EQ(Step(), c.ends ? 0u : 1u) << c.count;
    EXPECT_EQ(Actor().gaugeB, c.after) << c.count;
    EXPECT_EQ(CallsOf(Fighter::kSlotLeftFloor).size(), c.ends ? 1u : 0u);
  }
  // Drain off by +1880, or costs waived: a gauge of 0 still ends the flight.
  V().updateCounterB.count = 30;
  Actor().gaugeB = 5;
  V().stepsThisUpdate = 1;
  Step();
  EXPECT_EQ(Actor().gaugeB, 5);
  // Undoes the first exemption while the count stays at 30, so a drain is still due and the cost
  // option alone has to waive it.
  V().stepsThisUpdate = 0;
  Mode(2);
  g().ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings)).costOptionSlot0 = 2;
  Step();
  EXPECT_EQ(Actor().gaugeB, 5) << "waived";
  Actor().gaugeB = 0;
  EXPECT_EQ(Step(), 0u);
  RuleOption(false);
  Actor().gaugeB = 0;
  Clear();
  EXPECT_EQ(Step(), 1u) << "no drain and no gauge test without the option";
  EXPECT_EQ(SlotsBut({}).back(), Fighter::kSlotFlightOver);
  AnswerConst(Fighter::kSlotFlightOver, 1);
  EXPECT_EQ(Step(), 0u);
}

}  // namespace
}  // namespace qf::test
