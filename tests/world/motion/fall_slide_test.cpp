/*
 * Drives the airborne-fall and slide steps of a fighter one frame at a time and checks motion,
 * landing, effects, sounds and the order of the slot calls. The fixture answers those slot calls
 * with scripted values, so a test chooses what the fighter's own methods would say and then reads
 * the recorded calls back. A step returns 1 while the action goes on and 0 once it has been left.
 * State carries over between steps, so loops clear the recordings and reset the fields they depend
 * on before each case.
 */
#include "core/image_constants.h"
#include "rex/ppc/numeric.h"
#include "tests/world/motion/trail_fixture.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

// Supplies a fighter with a fixed scale and draw layer, both of which reappear in the dust
// records, and lets landing succeed unless a test answers that slot with 0.
class FallSlide : public TrailTest {
 protected:
  FallSlide() {
    Body().scale = 256;
    Body().drawLayer = 5;
    AnswerConst(Fighter::kSlotMayLand, 1);
  }
  // Gauge B pays the recovery (its least cost, 1) or refuses it.
  void GaugeB(bool pays) { Actor().gaugeB = pays ? 1 : 0; }
  // In the air above the floor, falling by `vy` a frame.
  void Airborne(int32_t y, int32_t vy) {
    Body().position[1] = y;
    Body().velocity[1] = vy;
    Actor().byte242 = 0;
  }
  // Armed under the option in action 24.
  void Armed() {
    // The tests that use this may override the option or the action afterwards, so it has to be
    // called first.
    RuleOption(true);
    Action(24);
    Actor().byte241 = 1;
  }
};

TEST_F(FallSlide, FallLandsWhenSlot246Agrees) {
  Body().kind = 9;
  Body().position[0] = 0;
  Body().velocity[0] = kOne;
  Body().facing = 1;
  // Two units above the floor at rest with an acceleration of 2.0: the speed becomes 2.0 before
  // the move, so the fighter arrives at exactly y = floor. That pins the landing test as reaching
  // the floor, not passing it.
  Airborne(kFloor - 2 * kOne, 0);
  Body().acceleration[1] = 2 * kOne;
  EXPECT_EQ(Fighter::StepAirborneFall(g(), f_), 1u) << "y = floor lands, then waits for slot 11";
  EXPECT_EQ(Body().position[1], kFloor);
  // A forward speed of +1.0 moves x to -1.0 because facing 1 mirrors horizontal motion.
  EXPECT_EQ(Body().position[0], -kOne);
  EXPECT_EQ(Actor().byte242, 1);
  EXPECT_EQ(trio_, (std::vector<Dust>{{-kOne, kFloor, 0, 256, 5}}));
  EXPECT_TRUE(Played(276));
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{Fighter::kSlotMayLand, Fighter::kSlotLandingResponse,
                                   Fighter::kSlotStepHook, Fighter::kSlotActionDone}));
  Clear();
  // byte242 is now 1, so this step goes straight to waiting for the action to end, without moving
  // or raising dust again.
  EXPECT_EQ(Fighter::StepAirborneFall(g(), f_), 1u);
  EXPECT_TRUE(trio_.empty()) << "landed once";
  EXPECT_EQ(Body().position[0], -kOne) << "no more motion";

  Clear();
  // With the landing refused, floor - 1 + 2 = floor + 1 is kept: the position is not pulled back
  // to the floor and byte242 stays 0.
  AnswerConst(Fighter::kSlotMayLand, 0);
  Airborne(kFloor - kOne, 2 * kOne);
  Body().acceleration[1] = 0;
  EXPECT_EQ(Fighter::StepAirborneFall(g(), f_), 1u);
  EXPECT_EQ(Body().position[1], kFloor + kOne) << "stays below the floor";
  EXPECT_EQ(Actor().byte242, 0);
  EXPECT_TRUE(trio_.empty());
}

TEST_F(FallSlide, LandingSoundByKind) {
  struct Case {
    uint8_t kind;
    int32_t sound;
  } cases[] = {{6, 877},  {26, 814}, {31, 321}, {33, 326}, {44, 275},
               {45, 868}, {53, 670}, {56, 276}, {35, 28},  {55, 28}};
  for (const Case& c : cases) {
    Clear();
    Body().kind = c.kind;
    // Starting on the floor with no vertical speed lands in the same step, and resetting byte242
    // lets every kind land afresh.
    Airborne(kFloor, 0);
    Fighter::StepAirborneFall(g(), f_);
    EXPECT_TRUE(Played(c.sound)) << int(c.kind);
  }
}

TEST_F(FallSlide, FallRecoveryOnTheLandingFrame) {
  struct Case {
    bool option;
    int32_t action;
    bool pays;
    uint32_t held;
    bool recovers;
    uint8_t facing;
  } cases[] = {
      {true, 24, true, 0x0C, true, 1},   {true, 24, true, 0x08, true, 0},
      {true, 24, true, 0x00, true, 0},   {true, 24, false, 0x04, false, 0},
      {false, 24, true, 0x04, false, 0}, {true, 25, true, 0x04, false, 0},
  };
  // In the table 0x0C holds both 0x04 and 0x08, and the result is facing 1, so 0x04 wins. 0x08
  // alone, or no direction, ends with facing 0. The last three rows each break one condition:
  // gauge, option, action.
  for (const Case& c : cases) {
    Clear();
    Armed();
    RuleOption(c.option);
    Action(c.action);
    GaugeB(c.pays);
    Body().facing = 0;
    V().input.pad.held = c.held;
    Airborne(kFloor, 0);
    // Recovery returns 0 and replaces the rest of the landing step, which is why the step hook is
    // then not called.
    EXPECT_EQ(Fighter::StepAirborneFall(g(), f_), c.recovers ? 0u : 1u) << c.option << c.action;
    EXPECT_EQ(CallsOf(Fighter::kSlotRecover).size(), c.recovers ? 1u : 0u);
    EXPECT_EQ(Body().facing, c.facing);
    EXPECT_EQ(CallsOf(Fighter::kSlotStepHook).size(), c.recovers ? 0u : 1u);
  }
}

TEST_F(FallSlide, FallArmsOnlyInAction24UnderTheOption) {
  // The step counter at 4 is the earliest at which arming happens; the later part of the test
  // repeats the step at 3 and finds byte241 still 0.
  V().frozenInput = 0x4000;
  V().stepCounter.count = 4;
  V().sequences[2].output.count = 1;
  V().sequences[1].output.count = 1;
  Airborne(0, 0);
  struct Case {
    bool option;
    int32_t action;
    bool arms;
  } cases[] = {{true, 24, true}, {false, 24, false}, {true, 23, false}};
  for (const Case& c : cases) {
    Actor().byte241 = 0;
    // Arming sets both flags, so they are cleared per case; otherwise the first row's result would
    // leak into the rows that must not arm.
    V().restartPending3 = V().restartPending2 = 0;
    RuleOption(c.option);
    Action(c.action);
    Fighter::StepAirborneFall(g(), f_);
    EXPECT_EQ(Actor().byte241, c.arms ? 1 : 0);
    EXPECT_EQ(V().restartPending3, c.arms ? 1 : 0);
    EXPECT_EQ(V().restartPending2, c.arms ? 1 : 0);
  }
  RuleOption(true);
  Action(24);
  Actor().byte241 = 0;
  V().stepCounter.count = 3;
  Fighter::StepAirborneFall(g(), f_);
  EXPECT_EQ(Actor().byte241, 0) << "not before counter 4";
  // Nonzero counters and a pending flag are planted so that their clearing is visible. The count
  // of 9 would otherwise be late enough to arm, yet byte241 stays 0 because the counter has been
  // cleared before it is tested.
  V().stepCounter.count = 9;
  V().stepCounter.limit = 9;
  V().restartPending3 = 1;
  Gate(1, 0);
  Fighter::StepAirborneFall(g(), f_);
  EXPECT_EQ(V().stepCounter.count, 0) << "slot 250 clears the counters first";
  EXPECT_EQ(V().stepCounter.limit, 0);
  EXPECT_EQ(V().restartPending3, 0);
  EXPECT_EQ(Actor().byte241, 0);
}

TEST_F(FallSlide, FallEndRestartsPendingSequencesUnderTheOption) {
  AnswerConst(Fighter::kSlotActionDone, 1);
  for (bool option : {true, false}) {
    Clear();
    RuleOption(option);
    Action(24);
    // Marks the fighter as already landed, so the step goes to its ending at once.
    Actor().byte242 = 1;
    Actor().byte233 = 0;
    Actor().actionStarted = 1;
    // restartPending3 governs sequences[2] and restartPending2 governs sequences[1]. Just the
    // first is pending, so with the option on sequences[2] gets count and total 5 from a length of
    // 4, while sequences[1] stays at 0 despite its length of 2.
    V().restartPending3 = 1;
    V().restartPending2 = 0;
    V().sequences[2].outputLength = 4;
    V().sequences[2].output.count = 0;
    V().sequences[2].output.total = 0;
    V().sequences[1].outputLength = 2;
    V().sequences[1].output.count = 0;
    EXPECT_EQ(Fighter::StepAirborneFall(g(), f_), 0u);
    EXPECT_EQ(V().sequences[2].output.count, option ? 5 : 0);
    EXPECT_EQ(V().sequences[2].output.total, option ? 5 : 0);
    EXPECT_EQ(V().sequences[1].output.count, 0) << "not pending";
    EXPECT_EQ(Actor().byte233, 7);
    EXPECT_EQ(SlotsBut({Fighter::kSlotActionNumber, Fighter::kSlotTrailGate}),
              (std::vector<uint32_t>{Fighter::kSlotStepHook, Fighter::kSlotActionDone,
                                     Fighter::kSlotEndStanding, Fighter::kSlotNotFrozen}));
  }
}

TEST_F(FallSlide, SlidePairKindsBrakeToTheirFloor) {
  for (uint8_t kind : {9, 44, 56}) {
    Body().kind = kind;
    Body().velocity[0] = 0;
    Body().acceleration[0] = Fixed16(-0.375);
    // Thirty steps of -0.375 would reach -11.25, but the speed is held at -9.0, which step 24
    // reaches exactly. With +0.375 the bound is again a minimum: 0.375 is raised to 9.0, and the
    // next step may go on to 9.375.
    for (int i = 0; i < 30; ++i) Fighter::StepSlide(g(), f_);
    EXPECT_EQ(Body().velocity[0], -0x90000) << int(kind);
    Body().velocity[0] = 0;
    Body().acceleration[0] = Fixed16(0.375);
    Fighter::StepSlide(g(), f_);
    EXPECT_EQ(Body().velocity[0], 0x90000) << "a lower speed jumps to 9.0";
    Fighter::StepSlide(g(), f_);
    EXPECT_EQ(Body().velocity[0], 0x96000);
  }
}

TEST_F(FallSlide, SlideTrails) {
  Body().position[0] = Fixed16(80);
  Body().kind = 44;
  Body().actionTimer = 0;
  Fighter::StepSlide(g(), f_);
  ASSERT_EQ(pairs_.size(), 2u) << "frame 0 places the pair";
  // The pair sits 20.0 from the fighter: 80.0 - 20.0 = 60.0, or 0x3C0000.
  EXPECT_EQ(pairs_[0].x, 0x3C0000);
  EXPECT_EQ(Body().actionTimer, 1);
  Clear();
  Fighter::StepSlide(g(), f_);
  EXPECT_TRUE(pairs_.empty());

  Clear();
  Body().kind = 3;
  Body().facing = 1;
  Body().actionTimer = 4;
  AnswerConst(Fighter::kSlotAnimationNumber, 24);
  AnswerConst(Fighter::kSlotMotionGate, 4);
  Fighter::StepSlide(g(), f_);
  ASSERT_EQ(dust_.size(), 1u);
  EXPECT_EQ(dust_[0].x, 0x500000 + 0xC0000) << "behind a fighter facing left";
  // The dust is biased one above the fighter's draw layer of 5.
  EXPECT_EQ(dust_[0].bias, 6u);

  Clear();
  Body().kind = 23;
  NewKindRecord(f_);
  AnswerConst(Fighter::kSlotMotionGate, 1);
  // The recordings are not cleared between the two timers, so a single scatter means exactly one
  // of them fired.
  for (int16_t timer : {7, 8}) {
    Body().actionTimer = timer;
    Fighter::StepSlide(g(), f_);
  }
  EXPECT_EQ(scatters_.size(), 1u) << "only on timer 8";
}

TEST_F(FallSlide, Kind3BrakesByAnEighthOnTheWantedFrame) {
  Body().kind = 3;
  // An eighth is taken off when animation 24 is on frame 4 or animation 7 on frame 5: 0x10000 -
  // 0x2000 = 0xE000. The eighth is truncated toward zero, so a speed of 7 loses nothing and never
  // quite stops this way, while -9 loses -1 and becomes -8.
  struct Case {
    int32_t animation, frame, v, after;
  } cases[] = {{24, 4, 0x10000, 0xE000},
               {24, 5, 0x10000, 0x10000},
               {7, 5, 0x10000, 0xE000},
               {24, 4, 7, 7},
               {24, 4, -9, -8}};
  for (const Case& c : cases) {
    AnswerConst(Fighter::kSlotAnimationNumber, uint32_t(c.animation));
    AnswerConst(Fighter::kSlotMotionGate, uint32_t(c.frame));
    Body().velocity[0] = c.v;
    Fighter::StepSlide(g(), f_);
    EXPECT_EQ(Body().velocity[0], c.after) << c.v;
  }
}

TEST_F(FallSlide, SlideLandingRecoversInAnyAction) {
  Armed();
  // Replaces the action 24 set by Armed, to show that the slide's recovery, unlike the fall's,
  // does not ask for that action.
  Action(30);
  GaugeB(true);
  V().input.pad.held = 0x04;
  EXPECT_EQ(Fighter::StepSlide(g(), f_), 0u);
  EXPECT_EQ(CallsOf(Fighter::kSlotRecover).size(), 1u);
  EXPECT_EQ(Body().facing, 1);
  EXPECT_TRUE(CallsOf(Fighter::kSlotLandingResponse).empty());
  Clear();
  GaugeB(false);
  EXPECT_EQ(Fighter::StepSlide(g(), f_), 1u);
  EXPECT_EQ(CallsOf(Fighter::kSlotLandingResponse).size(), 1u) << "refused: lands";
}

TEST_F(FallSlide, SlideEndings) {
  AnswerConst(Fighter::kSlotActionDone, 1);
  // Kind 0 stops the run and hands over with either option, kind 3 hands over just under the
  // option and does not stop the run, and kind 23 does neither. The standing end is called once in
  // every row.
  struct Case {
    uint8_t kind;
    bool option;
    bool stop, handOver;
  } cases[] = {{0, true, true, true},    {0, false, true, true},   {3, true, false, true},
               {3, false, false, false}, {23, true, false, false}, {23, false, false, false}};
  for (const Case& c : cases) {
    Clear();
    Body().kind = c.kind;
    RuleOption(c.option);
    // Cleared per case because a hand-over writes 7 here, which would hide a later row that must
    // leave it alone.
    Actor().byte233 = 0;
    Actor().actionStarted = 1;
    EXPECT_EQ(Fighter::StepSlide(g(), f_), 0u);
    EXPECT_EQ(CallsOf(Fighter::kSlotRunStop).size(), c.stop ? 1u : 0u) << int(c.kind);
    EXPECT_EQ(CallsOf(Fighter::kSlotEndStanding).size(), 1u);
    EXPECT_EQ(CallsOf(Fighter::kSlotNotFrozen).size(), c.handOver ? 1u : 0u)
        << int(c.kind) << c.option;
    EXPECT_EQ(Actor().byte233, c.handOver ? 7 : 0);
  }
}

}  // namespace
}  // namespace qf::test
