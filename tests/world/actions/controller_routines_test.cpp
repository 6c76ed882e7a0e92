/*
 * Checks the routines by which a controller reads the fight and writes pad input for the fighter
 * it owns. A test sets positions, gauges, mode and scripted random draws, calls one routine, and
 * then reads the fighter's held word, the controller's counters or its target handles. Slot
 * answers come from maps keyed by fighter, so own fighter and opponents can report different
 * actions. Random draws are part of the input: their number and order matter, so a routine that
 * draws once more or once less shifts the later results.
 */
#include "core/records/play_work.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighters/fighter_queries.h"

namespace qf::test {
namespace {

// Sets up one controller owning a team 1 fighter. The two maps answer 0 for a fighter that has no
// entry, so a test needs to fill in just the actions and phases it cares about.
class ControllerRoutineTest : public SlotFighterTest {
 protected:
  ControllerRoutineTest()
      : SlotFighterTest({Fighter::kSlotActionNumber, Fighter::kSlotMotionGate,
                         Fighter::kSlotRandomInputAct, Fighter::kSlot230, Fighter::kSlot231}) {
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) { return action_[f]; });
    AnswerWith(Fighter::kSlotMotionGate, [this](GuestAddr f) { return phase_[f]; });
    own_ = NewFighter(1);
    c_ = NewController(own_, 0);
    // Starts with an empty script. The tests that leave it empty expect what the highest draw
    // would give, such as 1022 in the view target timer.
    ScriptDraws({});
  }
  uint32_t InputWord() { return F(own_).input.pad.held; }
  FighterController& C(GuestAddr c) { return g().ref<FighterController>(c); }
  PlayWork& Work() { return g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork)); }
  std::vector<uint32_t> ControllerSlots() const {
    std::vector<uint32_t> out;
    for (const ControllerCall& c : controller_calls_) out.push_back(c.slot);
    return out;
  }
  // An opponent (team 2) at x, z in fighter slot `slot`.
  GuestAddr Opponent(uint32_t slot, int32_t x, int32_t z = 0) {
    // The position is written before the fighter is put in its slot, so a search over the slots
    // finds it already in place.
    GuestAddr f = NewFighter(2);
    F(f).object.body.position[0] = x;
    F(f).object.body.position[2] = z;
    PlaceInSlot(slot, f);
    return f;
  }

  // Offsets of the handle fields inside the controller. Added to c_ they give the guest address
  // that HandleGet and HandleRelease take.
  static constexpr GuestAddr kTarget = offsetof(FighterController, target);
  static constexpr GuestAddr kNearest = offsetof(FighterController, third);
  GuestAddr own_, c_;
  std::map<GuestAddr, uint32_t> action_, phase_;
};

// The word is rewritten just when the facing disagrees with the side the target is on: facing 1
// with the target at larger x, or facing 0 with it at smaller x. From 0xF07 the first gives 0xB
// and the second 0x7, so bits 0x3 survive, bits 0xF00 are dropped, and 8 or 4 gives the direction.
// Equal x and facing 2 leave the word as it was.
TEST_F(ControllerRoutineTest, TurnTowardTargetWritesOnlyWhenFacingAway) {
  GuestAddr target = NewFighter(2);
  struct Case {
    int32_t ownX, targetX;
    uint8_t facing;
    uint32_t word;
  };
  for (const Case& c :
       {Case{0, 10, 1, 0xB}, Case{0, 10, 2, 0xF07}, Case{0, 10, 0, 0xF07}, Case{10, 0, 0, 0x7},
        Case{10, 0, 1, 0xF07}, Case{10, 0, 2, 0xF07}, Case{5, 5, 0, 0xF07}, Case{5, 5, 1, 0xF07}}) {
    F(own_).input.pad.held = 0xF07;
    F(own_).object.body.position[0] = c.ownX;
    F(own_).object.body.facing = c.facing;
    F(target).object.body.position[0] = c.targetX;
    FighterController::TurnTowardTarget(g(), c_, target);
    EXPECT_EQ(InputWord(), c.word) << c.ownX << " " << c.targetX << " " << int(c.facing);
  }
  // With no fighter to steer, the routine has to return without touching one; reaching the end of
  // the test is the check.
  FighterController::TurnTowardTarget(g(), NewController(0, 0), target);  // no own fighter
}

TEST_F(ControllerRoutineTest, GaugeBTestHalvesTheCostOrTheMaximum) {
  RuleOption(false);
  struct Case {
    int32_t cost;
    int16_t max, current;
    uint32_t result;
  };
  // The gauge must exceed the limit, which is truncated toward zero. Cost 7 at 0.5 gives 3.5, cut
  // to 3, so 3 fails and 4 passes; -7 gives -3, so -3 fails and -2 passes. Cost -1 uses the
  // maximum instead: 99 gives 49, so 50 is needed. For cost -2 the expected limits fit the maximum
  // divided by 32: 63 gives 1 and -33 gives -1.
  for (const Case& c : {Case{7, 0, 3, 0}, Case{7, 0, 4, 1}, Case{-7, 0, -3, 0}, Case{-7, 0, -2, 1},
                        Case{-1, 99, 49, 0}, Case{-1, 99, 50, 1}, Case{-2, 63, 1, 0},
                        Case{-2, 63, 2, 1}, Case{-2, -33, -1, 0}, Case{-2, -33, 0, 1}}) {
    F(own_).object.actor.gaugeBMax = c.max;
    F(own_).object.actor.gaugeB = c.current;
    EXPECT_EQ(FighterController::HasGaugeBFor(g(), c_, c.cost, 0.5f), c.result)
        << c.cost << " " << c.max << " " << c.current;
    // The question must not spend the gauge, whichever way it is answered.
    EXPECT_EQ(F(own_).object.actor.gaugeB, c.current);
  }
  EXPECT_EQ(FighterController::HasGaugeBFor(g(), NewController(0, 0), -1, 0.5f), 0u);
  // Under the rule option the portion test decides and nothing is spent.
  RuleOption(true);
  F(own_).object.actor.gaugeBMax = 100;
  for (auto [current, result] : {std::pair<int16_t, uint32_t>{0, 0}, {100, 1}}) {
    F(own_).object.actor.gaugeB = current;
    EXPECT_EQ(FighterController::HasGaugeBFor(g(), c_, 7, 0.5f), result) << current;
    EXPECT_EQ(F(own_).object.actor.gaugeB, current);
  }
}

// The controller arrives in r3 and must be replaced by its own fighter, while r4 and r5 pass on
// unchanged and the slot's answer comes back. A controller without a fighter answers 0 and makes
// no slot call, so the count for slot 231 stays at 1.
TEST_F(ControllerRoutineTest, ForwardersHandTheCallersRegistersToTheFighter) {
  AnswerConst(Fighter::kSlot230, 0x1234);
  AnswerConst(Fighter::kSlot231, 0x77);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), FighterController::ForwardSlot230Address, c_, 5u, 6u),
            0x1234u);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), FighterController::ForwardSlot231Address, c_, 9u, 6u),
            0x77u);
  ASSERT_EQ(CallsOf(Fighter::kSlot230).size(), 1u);
  EXPECT_EQ(CallsOf(Fighter::kSlot230)[0].fighter, own_);
  EXPECT_EQ(CallsOf(Fighter::kSlot230)[0].r4, 5u);
  EXPECT_EQ(CallsOf(Fighter::kSlot230)[0].r5, 6u);
  EXPECT_EQ(CallsOf(Fighter::kSlot231)[0].r4, 9u);
  GuestAddr orphan = NewController(0, 0);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), FighterController::ForwardSlot231Address, orphan, 9u),
            0u);
  EXPECT_EQ(CallsOf(Fighter::kSlot231).size(), 1u);
}

// The two routines use different bounds, the scroll pair and the edge pair, and the numbers differ
// so that a mix-up shows. At x = 51 the fighter is inside -100 to 100 but outside 0 to 50, giving
// 0 and 1.
TEST_F(ControllerRoutineTest, OutsideViewCountsTheBoundsAsInside) {
  Work().scrollLeft = -100;
  Work().scrollRight = 100;
  Work().edgeLeft = 0;
  Work().edgeRight = 50;
  struct Case {
    int32_t x;
    uint32_t outside, outsideB;
  };
  for (const Case& c : {Case{-101, 1, 1}, Case{-100, 0, 1}, Case{0, 0, 0}, Case{50, 0, 0},
                        Case{51, 0, 1}, Case{100, 0, 1}, Case{101, 1, 1}}) {
    F(own_).object.body.position[0] = c.x;
    EXPECT_EQ(FighterController::IsFighterOutsideView(g(), c_), c.outside) << c.x;
    EXPECT_EQ(FighterController::IsFighterOutsideViewB(g(), c_), c.outsideB) << c.x;
  }
}

TEST_F(ControllerRoutineTest, ReactionButtonPressesByKindAndMode) {
  struct Case {
    bool rule;
    uint8_t mode, kind;
    bool pressed;
  };
  // Under the rule option, mode and kind decide together: kind 0 presses in mode 3 but not in mode
  // 0, and kind 9 does the opposite. With the option off, the listed cases press whatever the mode
  // and kind.
  for (const Case& c :
       {Case{true, 0, 0, false}, Case{true, 3, 0, true}, Case{true, 0, 9, true},
        Case{true, 3, 9, false}, Case{true, 0, 14, true}, Case{true, 3, 14, false},
        Case{true, 0, 56, true}, Case{true, 0, 57, false}, Case{true, 3, 57, false},
        Case{true, 0, 6, false}, Case{true, 1, 1, false}, Case{true, 2, 56, false},
        Case{false, 1, 0, true}, Case{false, 0, 57, true}, Case{false, 3, 6, true}}) {
    RuleOption(c.rule);
    Mode(c.mode);
    F(own_).object.body.kind = c.kind;
    F(own_).input.pad.held = 0;
    C(c_).reactionCounter = 3;
    FighterController::StepReactionButton(g(), c_);
    EXPECT_EQ(InputWord(), c.pressed ? 0x1000u : 0u)
        << c.rule << " mode " << int(c.mode) << " kind " << int(c.kind);
    // The counter drops from 3 to 2 whether or not the button was pressed.
    EXPECT_EQ(C(c_).reactionCounter, 2);
  }
  C(c_).reactionCounter = 0;
  F(own_).input.pad.held = 0;
  FighterController::StepReactionButton(g(), c_);
  EXPECT_EQ(InputWord(), 0u) << "a spent counter presses nothing";
}

TEST_F(ControllerRoutineTest, ReactionReloadsOnlyForACloseActingOpponent) {
  RuleOption(false);
  Difficulty(2);                        // limit 512
  F(own_).object.actor.stats[2] = 200;  // threshold 800: the chance always passes
  GuestAddr opp = NewFighter(2);
  HandleRelease(g(), c_ + kNearest, opp);
  struct Case {
    uint32_t action, phase;
    int32_t dx, dz;
    uint32_t thirdDraw;
    int32_t counter;
  };
  // A reload needs an action of at least 160, phase 1, a distance below 0x1000000 in x and below
  // 0x300000 in z on either side, and a second draw that is not the scripted 0. Each failing case
  // breaks one of these, so the counter stays 0 and the failing condition can be told from the
  // row.
  for (const Case& c :
       {Case{160, 1, 0xFFFFFF, 0x2FFFFF, 0xFFFFFFFF, 8},
        Case{160, 1, -0xFFFFFF, -0x2FFFFF, 0xFFFFFFFF, 8}, Case{159, 1, 0, 0, 0xFFFFFFFF, 0},
        Case{160, 2, 0, 0, 0xFFFFFFFF, 0}, Case{160, 1, 0x1000000, 0, 0xFFFFFFFF, 0},
        Case{160, 1, 0, -0x300000, 0xFFFFFFFF, 0}, Case{160, 1, 0, 0, 0, 0}}) {
    action_[opp] = c.action;
    phase_[opp] = c.phase;
    F(opp).object.body.position[0] = c.dx;
    F(opp).object.body.position[2] = c.dz;
    C(c_).reactionCounter = 0;
    // The leading 0 feeds the difficulty chance, and the case's own draw is the second one taken.
    ScriptDraws({0, c.thirdDraw});
    FighterController::StepReactionButton(g(), c_);
    EXPECT_EQ(C(c_).reactionCounter, c.counter) << c.action << " " << c.dx << " " << c.dz;
  }
  // A running counter is reloaded.
  action_[opp] = 200;
  C(c_).reactionCounter = 5;
  ScriptDraws({});
  FighterController::StepReactionButton(g(), c_);
  // A reload leaves 8 and is not also counted down in the same step.
  EXPECT_EQ(C(c_).reactionCounter, 8);
  // Without a nearest opponent the two draws are made and the counter runs on.
  HandleRelease(g(), c_ + kNearest, 0);
  C(c_).reactionCounter = 5;
  ScriptDraws({});
  FighterController::StepReactionButton(g(), c_);
  EXPECT_EQ(C(c_).reactionCounter, 4);
  // The draws are made before the missing opponent matters. Skipping them would shift the random
  // sequence for whatever draws next.
  EXPECT_EQ(DrawsMade(), 2u);
}

TEST_F(ControllerRoutineTest, ViewTargetIsChosenAgainWhenLostOrOnTime) {
  // Wide bounds keep the opponents in view, and make 0x1000001 the first x outside when a case
  // below needs it.
  Work().scrollLeft = Work().edgeLeft = -0x1000000;
  Work().scrollRight = Work().edgeRight = 0x1000000;
  GuestAddr a = Opponent(0, 0x10000);
  PlaceInSlot(1, own_);
  ScriptDraws({});
  // A fresh controller chooses at once.
  FighterController::RefreshViewTarget(g(), c_);
  EXPECT_EQ(HandleGet(g(), c_ + kTarget), a);
  // The timer is 256 plus a draw, which is 1022 here and 0 once the script says so.
  EXPECT_EQ(C(c_).viewTargetTimer, 1022 + 256);
  // A kept target only counts the timer down.
  C(c_).viewTargetTimer = 1;
  FighterController::RefreshViewTarget(g(), c_);
  EXPECT_EQ(C(c_).viewTargetTimer, 0);
  EXPECT_EQ(HandleGet(g(), c_ + kTarget), a);
  GuestAddr b = Opponent(2, 0x20000);
  ScriptDraws({0, 0});  // the pick takes the first candidate, the timer draws 0
  FighterController::RefreshViewTarget(g(), c_);
  EXPECT_EQ(C(c_).viewTargetTimer, 256);
  struct Case {
    bool down;
    int32_t x;
    uint8_t exempt;
    bool renewed;
  };
  // Each case puts b in the target handle and runs the timer from 50. A renewed choice shows as
  // the timer at 256 and the handle back at a, the first candidate; a kept target shows as 49.
  // Being down or out of view loses the target, but areaExempt on the own fighter keeps one that
  // is out of view, and x exactly on the bound still counts as in view.
  for (const Case& c : {Case{true, 0, 0, true}, Case{false, 0x1000001, 0, true},
                        Case{false, 0x1000001, 1, false}, Case{false, 0x1000000, 0, false}}) {
    HandleRelease(g(), c_ + kTarget, b);
    F(b).down = c.down;
    F(b).object.body.position[0] = c.x;
    F(own_).object.actor.areaExempt = c.exempt;
    C(c_).viewTargetTimer = 50;
    ScriptDraws({0, 0});
    FighterController::RefreshViewTarget(g(), c_);
    EXPECT_EQ(C(c_).viewTargetTimer, c.renewed ? 256 : 49) << c.down << " " << c.x;
    if (c.renewed) {
      EXPECT_EQ(HandleGet(g(), c_ + kTarget), a);
    }
  }
  F(b).down = 0;
}

TEST_F(ControllerRoutineTest, TargetThinksCallTheirSlotThenTheNearestPair) {
  ScriptDraws({});
  FighterController::TargetThinkB(g(), c_);
  // Without an opponent the routine must stop before the class slots, since they would run with no
  // target.
  EXPECT_TRUE(ControllerSlots().empty()) << "no opponent: no class slot";
  Work().scrollLeft = Work().edgeLeft = -0x1000000;
  Work().scrollRight = Work().edgeRight = 0x1000000;
  GuestAddr opp = Opponent(0, 0);
  PlaceInSlot(1, own_);
  using Think = void (*)(Guest, GuestAddr);
  const std::pair<Think, uint32_t> thinks[] = {{FighterController::TargetThinkA, 2},
                                               {FighterController::TargetThinkB, 3},
                                               {FighterController::TargetThinkC, 4}};
  for (const auto& [think, slot] : thinks) {
    controller_calls_.clear();
    think(g(), c_);
    // Order matters: each think calls its own slot first, then 6, then 5. The nearest handle must
    // also point at the opponent when it returns.
    EXPECT_EQ(ControllerSlots(), (std::vector<uint32_t>{slot, 6, 5}));
    EXPECT_EQ(HandleGet(g(), c_ + kNearest), opp);
  }
}

TEST_F(ControllerRoutineTest, DifficultyChanceComparesOneDrawWithTheThreshold) {
  // Finds the smallest 32-bit draw that scales to r, by rounding r * 2^32 / limit up. For r = 90
  // and limit 1792 that is 215707063; one less would scale to 89. r must stay below limit, or the
  // result no longer fits in 32 bits.
  auto draw_for = [](uint32_t r, uint32_t limit) {
    return uint32_t(((uint64_t(r) << 32) + limit - 1) / limit);
  };
  F(own_).object.actor.level = 10;
  F(own_).object.actor.stats[2] = 20;  // +228: threshold 90
  struct Case {
    int8_t difficulty;
    bool rule;
    int16_t decisionThreshold;
    uint32_t draw;
    uint32_t result;
  };
  // A roll equal to the threshold passes, so 90 passes and 91 fails against 90. The rule option
  // takes decisionThreshold instead, compared as signed: -1 fails even on a roll of 0. The highest
  // draw rolls 511 at difficulty 2 and 1023 at difficulty 1, which is why 1022 fails there.
  for (const Case& c :
       {Case{0, false, 0, draw_for(90, 1792), 1}, Case{0, false, 0, draw_for(91, 1792), 0},
        Case{2, true, 511, 0xFFFFFFFF, 1}, Case{2, true, -1, 0, 0},
        Case{1, true, 1023, 0xFFFFFFFF, 1}, Case{1, true, 1022, 0xFFFFFFFF, 0}}) {
    State().difficulty = c.difficulty;
    RuleOption(c.rule);
    F(own_).object.actor.decisionThreshold = c.decisionThreshold;
    ScriptDraws({c.draw});
    EXPECT_EQ(FighterController::RollDifficultyChance(g(), c_), c.result)
        << int(c.difficulty) << " " << c.decisionThreshold << " " << c.draw;
    // One draw is used even when the threshold already settles the answer.
    EXPECT_EQ(DrawsMade(), 1u);
  }
  EXPECT_EQ(FighterController::RollDifficultyChance(g(), NewController(0, 0)), 0u);
}

TEST_F(ControllerRoutineTest, LaneCountTakesOwnTeamOnOwnLaneOutsideAction101) {
  // Sets up the slot handles before fighters are placed in them.
  InitGameStateSlotHandles(g(), GlobalRecordAddress(GlobalRecord::kGameState));
  F(own_).object.body.position[2] = 5;
  PlaceInSlot(0, own_);
  auto at = [this](uint32_t slot, uint8_t team, int32_t z) {
    GuestAddr f = NewFighter(team);
    F(f).object.body.position[2] = z;
    PlaceInSlot(slot, f);
    return f;
  };
  at(3, 1, 5);
  at(4, 2, 5);  // other team
  at(5, 1, 6);  // other lane
  action_[at(6, 1, 5)] = 101;
  // The two counted are the own fighter in slot 0 and the one in slot 3. Slots 4, 5 and 6 each
  // fail a single condition.
  EXPECT_EQ(FighterController::CountTeamOnSameLane(g(), c_), 2u);
  F(own_).object.actor.teamB = 255;
  // This fighter matches the own team value of 255 and the lane, so a plain comparison would count
  // it; 0 shows that 255 is ruled out first.
  at(7, 255, 5);
  EXPECT_EQ(FighterController::CountTeamOnSameLane(g(), c_), 0u) << "no team is never counted";
}

TEST_F(ControllerRoutineTest, RandomInputStepsOrABitWhileEnabled) {
  struct Case {
    uint8_t enable;
    bool b;
    int32_t z;
    uint32_t act;
    std::vector<uint32_t> draws;
    uint32_t result;
    uint32_t bits;
  };
  // RandomInputStep needs flag 0x80 and RandomInputStepB needs 0x40; with the wrong flag the
  // answer is 0 and no bit is added. When the act slot answers 0 on an empty script, z up to and
  // including 0x600000 gives 0x20 and 0x600001 gives 0x10. When it answers 1, z no longer decides:
  // an empty script gives 0x01 and a draw of 0 gives 0x20.
  for (const Case& c :
       {Case{0x40, false, 0, 0, {}, 0, 0}, Case{0x80, true, 0, 0, {}, 0, 0},
        Case{0x80, false, 0, 0, {}, 1, 0x20}, Case{0x40, true, 0x600000, 0, {0}, 1, 0x10},
        Case{0x80, false, 0x600000, 0, {}, 1, 0x20}, Case{0x80, false, 0x600001, 0, {}, 1, 0x10},
        Case{0x80, false, 0x600001, 1, {}, 1, 0x01}, Case{0x80, false, 0, 1, {0}, 1, 0x20}}) {
    F(own_).input.pad.held = 0x300;
    F(own_).object.actor.actionFlags = c.enable;
    F(own_).object.body.position[2] = c.z;
    AnswerConst(Fighter::kSlotRandomInputAct, c.act);
    ScriptDraws(c.draws);
    uint32_t r = c.b ? FighterController::RandomInputStepB(g(), c_)
                     : FighterController::RandomInputStep(g(), c_);
    EXPECT_EQ(r, c.result) << c.z;
    // The 0x300 already held must survive, so the new bit is added to the word and does not
    // replace it.
    EXPECT_EQ(InputWord(), 0x300 | c.bits) << c.z;
  }
}

TEST_F(ControllerRoutineTest, ActionRangeAsksTheSlotTwice) {
  std::vector<uint32_t> answers = {96, 200};
  size_t i = 0;
  // Replaces the fixture's map lookup with alternating answers, so the two bound tests can see
  // different actions. 96 passes the lower bound, then 200 fails the upper one, giving 0.
  AnswerWith(Fighter::kSlotActionNumber, [&](GuestAddr) { return answers[i++ % 2]; });
  EXPECT_EQ(FighterActionIn96To159(g(), own_), 0u);
  answers = {159, 159};
  EXPECT_EQ(FighterActionIn96To159(g(), own_), 1u);
  answers = {95, 100};
  i = 0;
  EXPECT_EQ(FighterActionIn96To159(g(), own_), 0u);
  // 95 fails the lower bound, so the second question is never asked, although its answer of 100
  // would have passed.
  EXPECT_EQ(i, 1u);
}

}  // namespace
}  // namespace qf::test
