#include "tests/world/support/slot_fighter_fixture.h"
#include "world/actions/fighter_queries.h"

namespace qf::test {
namespace {

class ControllerRoutineTest : public SlotFighterTest {
 protected:
  ControllerRoutineTest()
      : SlotFighterTest({Fighter::kSlotActionNumber, Fighter::kSlotRandomInputAct}) {
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) { return action_[f]; });
    own_ = NewFighter(1);
    c_ = NewController(own_, 0);
    ScriptDraws({});
  }
  uint32_t InputWord() { return F(own_).input.pad.held; }

  GuestAddr own_, c_;
  std::map<GuestAddr, uint32_t> action_;
};

TEST_F(ControllerRoutineTest, DifficultyChanceComparesOneDrawWithTheThreshold) {
  auto draw_for = [](uint32_t r, uint32_t limit) {
    return uint32_t(((uint64_t(r) << 32) + limit - 1) / limit);
  };
  F(own_).object.actor.level = 10;
  F(own_).object.actor.stats[2] = 20;  // +228: threshold 90
  struct Case {
    int8_t difficulty;
    bool rule;
    int16_t half288;
    uint32_t draw;
    uint32_t result;
  };
  for (const Case& c :
       {Case{0, false, 0, draw_for(90, 1792), 1}, Case{0, false, 0, draw_for(91, 1792), 0},
        Case{2, true, 511, 0xFFFFFFFF, 1}, Case{2, true, -1, 0, 0},
        Case{1, true, 1023, 0xFFFFFFFF, 1}, Case{1, true, 1022, 0xFFFFFFFF, 0}}) {
    State().difficulty = c.difficulty;
    RuleOption(c.rule);
    F(own_).object.actor.half288 = c.half288;
    ScriptDraws({c.draw});
    EXPECT_EQ(FighterController::RollDifficultyChance(g(), c_), c.result)
        << int(c.difficulty) << " " << c.half288 << " " << c.draw;
    EXPECT_EQ(DrawsMade(), 1u);
  }
  EXPECT_EQ(FighterController::RollDifficultyChance(g(), NewController(0, 0)), 0u);
}

TEST_F(ControllerRoutineTest, LaneCountTakesOwnTeamOnOwnLaneOutsideAction101) {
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
  EXPECT_EQ(FighterController::CountTeamOnSameLane(g(), c_), 2u);
  F(own_).object.actor.team_b = 255;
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
  for (const Case& c :
       {Case{0x40, false, 0, 0, {}, 0, 0}, Case{0x80, true, 0, 0, {}, 0, 0},
        Case{0x80, false, 0, 0, {}, 1, 0x20}, Case{0x40, true, 0x600000, 0, {0}, 1, 0x10},
        Case{0x80, false, 0x600000, 0, {}, 1, 0x20}, Case{0x80, false, 0x600001, 0, {}, 1, 0x10},
        Case{0x80, false, 0x600001, 1, {}, 1, 0x01}, Case{0x80, false, 0, 1, {0}, 1, 0x20}}) {
    F(own_).input.pad.held = 0x300;
    F(own_).object.actor.action_flags = c.enable;
    F(own_).object.body.position[2] = c.z;
    AnswerConst(Fighter::kSlotRandomInputAct, c.act);
    ScriptDraws(c.draws);
    uint32_t r = c.b ? FighterController::RandomInputStepB(g(), c_)
                     : FighterController::RandomInputStep(g(), c_);
    EXPECT_EQ(r, c.result) << c.z;
    EXPECT_EQ(InputWord(), 0x300 | c.bits) << c.z;
  }
}

TEST_F(ControllerRoutineTest, ActionRangeAsksTheSlotTwice) {
  std::vector<uint32_t> answers = {96, 200};
  size_t i = 0;
  AnswerWith(Fighter::kSlotActionNumber, [&](GuestAddr) { return answers[i++ % 2]; });
  EXPECT_EQ(FighterActionIn96To159(g(), own_), 0u);
  answers = {159, 159};
  EXPECT_EQ(FighterActionIn96To159(g(), own_), 1u);
  answers = {95, 100};
  i = 0;
  EXPECT_EQ(FighterActionIn96To159(g(), own_), 0u);
  EXPECT_EQ(i, 1u);
}

}  // namespace
}  // namespace qf::test
