// The lane duel's think of ControllerKind16 (ThinkB, ChooseAction) and ControllerKind23 (ThinkA,
// ChooseMove): the empty handles, the depth limit, each column's ground rules and specials, the
// gauge refusal that goes on to the air rules, the profile special of kind 25's controller, and
// the air rules with each column's second presses.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "core/image_constants.h"
#include "fighters/kind23/fighter_kind23.h"
#include "fighters/kind25/fighter_kind25.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

class LaneDuelTest : public KindDuelTest {
 protected:
  LaneDuelTest() : KindDuelTest(sizeof(FighterKind23)) {}
  // Columns 0 and 2 are kind 23's controller's, 1 and 3 kind 25's.
  void Think(int column) {
    switch (column) {
      case 0:
        return ControllerKind16::ThinkB(g(), controller_);
      case 1:
        return ControllerKind23::ThinkA(g(), controller_);
      case 2:
        return ControllerKind16::ChooseAction(g(), controller_);
      default:
        return ControllerKind23::ChooseMove(g(), controller_);
    }
  }
};

TEST_F(LaneDuelTest, NothingWithAnEmptyHandleAndNothingBeyond16InDepth) {
  for (int column : {0, 1, 2, 3}) {
    controller_ = NewDuel(own_, 0);
    ScriptDraws({0, 0});
    Think(column);
    EXPECT_EQ(DrawsMade(), 0u);
    EXPECT_EQ(Word(), kKeep);
    controller_ = NewDuel(own_, target_);
    for (int32_t extra : {0, 1}) {
      SCOPED_TRACE(testing::Message() << column << " +" << extra);
      Reset();
      Target(40, kFloor, 16 * U + extra);
      ScriptDraws({0, 0});  // the roll, then RandomBelow(2) = 0
      Think(column);
      // The zero half presses at dx < 64.0: (dir | down) for kind 23, dir for kind 25.
      uint32_t word = column % 2 == 0 ? (2 | Fighter::kInputRight) : Fighter::kInputRight;
      const uint32_t word2[] = {512, 256, 256, 512};
      EXPECT_EQ(Word(), extra ? kKeep : word);
      EXPECT_EQ(Word2(), extra ? kKeep2 : word2[column]);
    }
  }
}

TEST_F(LaneDuelTest, TheGroundRulesOfEachColumn) {
  const uint32_t t = Fighter::kInputRight;
  struct Case {
    int column;
    int32_t dx;
    std::vector<uint32_t> draws;
    uint32_t word, word2;
  };
  const Case cases[] = {
      {0, 40, {0, kHalf}, 0, 256},
      {0, 80, {0, kHalf}, 0, 512},
      {0, 120, {0, kHalf}, t, 1024},
      {0, 80, {0, 0}, t | 2, 1024},
      {0, 140, {0, 0}, t | 1, kKeep2},  // the hop holds only the first word
      {1, 40, {0, kHalf}, 0, 256},
      {1, 80, {0, kHalf}, t, 512},
      {1, 200, {0, 0}, t | 1, kKeep2},
      // The second pair: kind 23's presses at half, kind 25's at twice the first pair's words.
      {2, 40, {0, kHalf}, 0, 256},
      {2, 80, {0, kHalf}, 0, 512},
      {2, 120, {0, kHalf}, t, 512},
      {2, 40, {0, 0}, t | 2, 256},
      {2, 80, {0, 0}, t | 2, 512},
      {2, 140, {0, 0}, t | 1, kKeep2},
      {3, 40, {0, kHalf}, 0, 256},
      {3, 80, {0, kHalf}, t, 1024},
      {3, 40, {0, 0}, t, 512},
      {3, 200, {0, 0}, t | 1, kKeep2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " dx " << c.dx);
    Reset();
    Target(c.dx);
    ScriptDraws(c.draws);
    Think(c.column);
    EXPECT_EQ(Word(), c.word);
    EXPECT_EQ(Word2(), c.word2);
  }
  // At exactly 128.0 (column 0) and 192.0 (column 1) no hop is tried: no draw for it.
  for (auto [column, dx] : {std::pair{0, 128}, std::pair{1, 192}}) {
    SCOPED_TRACE(column);
    Reset();
    Target(dx);
    ScriptDraws({0, 0});
    Think(column);
    EXPECT_NE(Word(), t | 1u);
  }
}

TEST_F(LaneDuelTest, ColumnZerosGaugeSpecialsAndARefusalGoingOn) {
  struct Case {
    int32_t dx;
    std::set<uint32_t> gates;
    std::vector<uint32_t> draws;
    int16_t gauge;
    std::vector<uint32_t> specials;
  };
  const Case cases[] = {
      {150, {1}, {0, kNo, kHalf}, 1000, {100}},
      {150, {2}, {0, kNo, kHalf}, 1000, {101}},
      {300, {2}, {0, kHalf}, 1000, {103}},
      {150, {2}, {0, kNo, 0}, 1000, {101}},
      {150, {1, 2}, {0, kNo, kHalf}, 8, {}},  // neither 100 nor 101 is paid for
      // Gauge B must lie above half the cost: 16 for 100, 32 for 101.
      {150, {1}, {0, kNo, kHalf}, 9, {100}},
      {150, {1, 2}, {0, kNo, kHalf}, 16, {100}},
      {150, {2}, {0, kNo, kHalf}, 16, {}},
      {150, {2}, {0, kNo, kHalf}, 17, {101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " gauge " << c.gauge);
    Reset();
    open_gates_ = c.gates;
    F(own_).object.actor.gaugeB = c.gauge;
    Target(c.dx);
    ScriptDraws(c.draws);
    Think(0);
    EXPECT_EQ(Specials(), c.specials);
  }
  // A refused special goes on to the air rules: on the same floor no air rule acts.
  EXPECT_EQ(Word(), kKeep);
}

TEST_F(LaneDuelTest, ChooseActionAt300RequestsTheFarSpecialOnlyWhenItIsPaidFor) {
  // Group 1 fails, group 2 passes: 103 with the gauge, else on to the air rules (nothing there
  // for two fighters on one floor).
  for (int16_t gauge : {1000, 8}) {
    SCOPED_TRACE(gauge);
    Reset();
    open_gates_ = {2};
    F(own_).object.actor.gaugeB = gauge;
    Body(own_).facing = 1;
    Target(300);
    ScriptDraws({0, kHalf});
    Think(2);
    EXPECT_EQ(Specials(), gauge == 1000 ? std::vector<uint32_t>{103} : std::vector<uint32_t>{});
    if (gauge == 1000) {
      // Turned toward the target first; the request's value byte is the own facing.
      EXPECT_EQ(Word(), (kKeep & 3u) | Fighter::kInputRight);
      EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence).at(0).r5, 1u);
    } else {
      EXPECT_EQ(Word(), kKeep);
      EXPECT_EQ(Word2(), kKeep2);
    }
  }
  // With the zero half at 100.0 only 101 can come.
  Reset();
  open_gates_ = {1, 2};
  F(own_).object.actor.gaugeB = 1000;
  Target(100);
  ScriptDraws({0, 0});
  Think(2);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{101});
}

TEST_F(LaneDuelTest, ColumnOnesSpecialsAndTheProfileSpecialWithoutATurn) {
  open_gates_ = {0};
  Body(own_).facing = 1;  // facing away from the target
  Target(150);
  ScriptDraws({0, 0, 0});
  Think(1);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{104});
  EXPECT_EQ(Word(), (kKeep & 3u) | Fighter::kInputRight);  // turned first
  // The profile special needs gate 1, the flag word's 0x80 and more than 128.0.
  Options(0x80);
  open_gates_ = {1};
  Body(own_).facing = 1;
  for (int32_t dx : {128, 129}) {
    SCOPED_TRACE(dx);
    Reset();
    Target(dx);
    ScriptDraws({0, 0, kHalf});
    Think(1);
    EXPECT_EQ(Specials(), dx == 129 ? std::vector<uint32_t>{100} : std::vector<uint32_t>{});
  }
  EXPECT_EQ(Word(), kKeep);  // no turn
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence).at(0).r5, 1u);
  // Under the rule option the ratio of gauge B decides (nothing spent).
  RuleOption(true);
  image().F32(addr::kMirrorShrink, 1.0f);
  F(own_).object.actor.gaugeBMax = 100;
  for (int16_t gauge : {0, 100}) {
    SCOPED_TRACE(gauge);
    Reset();
    F(own_).object.actor.gaugeB = gauge;
    Target(150);
    ScriptDraws({0, 0, kHalf});
    Think(1);
    EXPECT_EQ(Specials(), gauge == 100 ? std::vector<uint32_t>{100} : std::vector<uint32_t>{});
    EXPECT_EQ(F(own_).object.actor.gaugeB, gauge);
  }
}

TEST_F(LaneDuelTest, TheAirRulesWithTheColumnsX) {
  const uint32_t t = Fighter::kInputRight;
  struct Case {
    int32_t dx, ownY, targetY;
    uint32_t word;
    std::array<uint32_t, 4> word2;  // by column
  };
  const Case cases[] = {
      {20, kFloor, kFloor - 50, t | 2, {256, 256, 256, 256}},     // A1
      {50, kFloor, kFloor - 100, 0, {512, 512, 512, 512}},        // A2
      {80, kFloor, kFloor - 100, 2, {1024, 512, 512, 1024}},      // A3: X
      {40, kFloor - 50, kFloor, 2, {256, 256, 256, 256}},         // A4
      {70, kFloor - 70, kFloor, 2, {1024, 512, 512, 512}},        // kind 25's second row
      {90, kFloor - 90, kFloor, 2, {1024, 512, 512, 1024}},       // A5: X
      {40, kFloor - 10, kFloor - 80, 0, {256, 256, 256, 256}},    // A6
      {80, kFloor - 10, kFloor - 100, 0, {512, 512, 512, 1024}},  // A7
  };
  for (int column : {0, 1, 2, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << column << " dx " << c.dx << " y " << c.ownY);
      Reset();
      Place(own_, 100 * U, c.ownY * U, 0);
      Target(c.dx, c.targetY);
      ScriptDraws({0});
      Think(column);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), c.word2[column]);
    }
  }
}

// The class's table: the base's view-target step walks toward the opponent in view, then
// ChooseAction (slot 6) and ThinkB (slot 5) decide in turn against the nearest; at 100.0 with the
// non-zero half they press 512 and 1024 over the walk.
TEST_F(LaneDuelTest, TheClassTableWalksTowardTheOpponentThenRunsChooseActionThenThinkB) {
  GuestAddr c = NewClassController(kControllerKind16Class, ControllerKind16::Construct, own_);
  ExpectThinkApproachesThenDecides(
      c, own_, target_, 100,
      {{"ChooseAction presses, ThinkB's roll fails", {0, kHalf}, Fighter::kInputRight, 512, 3},
       {"ChooseAction's roll fails, ThinkB presses",
        {kNo, 0, kHalf},
        Fighter::kInputRight,
        1024,
        3}});
}

}  // namespace
}  // namespace qf::test
