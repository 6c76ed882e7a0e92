// ControllerKind24: the state routine, the two move decisions (their cells side by side) and the
// range keeping.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "fighters/kind08/fighter_kind08.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using C = ControllerKind24;

class Kind24DuelTest : public KindDuelTest {
 protected:
  Kind24DuelTest() : KindDuelTest(sizeof(FighterKind08)) {}
  void Decide(bool twin) {
    if (twin) {
      C::DecideMoveB(g(), controller_);
    } else {
      C::DecideMoveA(g(), controller_);
    }
  }
  uint16_t StateOf(GuestAddr c) { return uint16_t(g().ref<FighterController>(c).parameter); }
};

TEST_F(Kind24DuelTest, TheStatesTurnBetween16And17) {
  GuestAddr c = NewKindController(own_);
  SetMidAction(own_);
  F(own_).object.actor.command = 9;
  EXPECT_EQ(C::Think(g(), c), 1u);
  EXPECT_EQ(StateOf(c), 16);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ(F(own_).object.actor.command, 2);
  EXPECT_EQ(Body(own_).velocity[0], 0);
  EXPECT_EQ(Body(own_).velocity[1], 0);
  EXPECT_TRUE(controller_calls_.empty());
  // 16: slot 7 each frame; 35 and 215 stay, 216 moves on.
  for (int32_t action : {35, 215}) {
    action_ = action;
    C::Think(g(), c);
    EXPECT_EQ(StateOf(c), 16);
  }
  EXPECT_EQ(ControllerSlotOrder(), (std::vector<uint32_t>{C::kSlotDecide, C::kSlotDecide}));
  action_ = 216;
  C::Think(g(), c);
  EXPECT_EQ(StateOf(c), 17);
  // 17: no opponent, so no slot 11; above 29 outside 96..159 it stays, 100 returns to 16.
  controller_calls_.clear();
  action_ = 200;
  C::Think(g(), c);
  EXPECT_EQ(StateOf(c), 17);
  action_ = 100;
  C::Think(g(), c);
  EXPECT_EQ(StateOf(c), 16);
  EXPECT_TRUE(controller_calls_.empty());
  // 48 becomes 49; both raise the finished byte.
  g().ref<FighterController>(c).parameter = 48;
  C::Think(g(), c);
  EXPECT_EQ(StateOf(c), 49);
  EXPECT_EQ(g().ref<FighterController>(c).dropped, 1);
  action_ = 0;
}

TEST_F(Kind24DuelTest, TheStandingCellsOfBothColumns) {
  const uint32_t t = Fighter::kInputRight;
  struct Case {
    int32_t dx;
    uint32_t coin;
    uint32_t aWord, aWord2, bWord, bWord2;
  };
  const Case cases[] = {
      {20, kHalf, t, 0x200, t, 0x400},      {20, 0, t, 0x200, t, 0x400},
      {40, kHalf, 0, 0x200, 0, 0x200},      {100, kHalf, 2, 0x200, 2, 0x400},
      {100, 0, 2, 0x200, 2, 0x400},         {128, kHalf, 0, 0x100, 0, 0x100},
      {128, 0, t, 0x100, t | 2, 0x200},     {300, kHalf, t, 0x200, t, 0x400},
      {300, 0, t | 2, 0x200, t | 2, 0x200},
  };
  for (const Case& c : cases) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.dx << " coin " << c.coin << " twin " << twin);
      Reset();
      Target(c.dx);
      // dx 128.0 exactly takes neither the far rules nor move 101's: the first draw is the coin.
      // Past 128.0 the hop (below 256.0) and move 100 draw and fail first.
      std::vector<uint32_t> draws = {0};
      if (c.dx > 128 && c.dx < 256) draws.push_back(kNo);
      if (c.dx > 128) draws.push_back(kNo);
      draws.push_back(c.coin);
      ScriptDraws(draws);
      Decide(twin);
      EXPECT_EQ(Word(), twin ? c.bWord : c.aWord);
      EXPECT_EQ(Word2(), twin ? c.bWord2 : c.aWord2);
    }
  }
}

TEST_F(Kind24DuelTest, DepthSixteenIsTheSameLaneAndBeyondOnlyTheDeepSpecials) {
  // At 16.0 the standing rules press.
  Target(40, kFloor, 16 * U);
  ScriptDraws({0, kHalf});
  Decide(false);
  EXPECT_EQ(Word2(), 0x200u);
  // Beyond: 301 when move 4, the range, the draw and the gauge agree; else nothing.
  open_gates_ = {4, 5};
  Reset();
  Target(100, kFloor, 16 * U + 1);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{301});
  Reset();
  Target(200, kFloor, 16 * U + 1);
  ScriptDraws({0, 0});
  Decide(true);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{302});
  // Off the floor: nothing at all.
  Reset();
  Place(own_, 100 * U, (kFloor - 10) * U, 0);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(Word(), kKeep);
  EXPECT_EQ(Word2(), kKeep2);
}

TEST_F(Kind24DuelTest, TheFarRulesAndTheRequests) {
  const uint32_t t = Fighter::kInputRight;
  // 128.0 to 256.0: the hop holds only the first word.
  Target(200);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Word(), t | Fighter::kInputAct);
  EXPECT_EQ(Word2(), kKeep2);
  // Move 100 after the hop's draw fails; move 300 close and 101 near.
  struct Case {
    int32_t dx;
    std::set<uint32_t> gates;
    std::vector<uint32_t> draws;
    std::vector<uint32_t> specials;
  };
  const Case cases[] = {
      {200, {1}, {0, kNo, 0}, {100}},
      {300, {1}, {0, 0}, {100}},  // beyond 256.0: no hop draw
      {40, {3}, {0, 0}, {300}},
      {100, {0, 3}, {0, 0}, {101}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    Reset();
    open_gates_ = c.gates;
    Target(c.dx);
    ScriptDraws(c.draws);
    Decide(false);
    EXPECT_EQ(Specials(), c.specials);
  }
  // The gauge's long reach: gauge B below its maximum with move 2 beyond 192.0.
  Reset();
  open_gates_ = {2};
  F(own_).object.actor.gaugeBMax = 2000;
  Target(300);
  ScriptDraws({0});
  Decide(false);
  EXPECT_EQ(Word(), 0x200u);
  EXPECT_EQ(Word2(), kKeep2);
  open_gates_ = {};
}

TEST_F(Kind24DuelTest, TheAirRules) {
  struct Case {
    int32_t ownY, targetY, dx;
    uint32_t aWord2, bWord2;
  };
  const Case cases[] = {
      {kFloor, kFloor - 50, 40, 0x200, 0x200},         // target up, near
      {kFloor, kFloor - 50, 100, 0x100, 0x100},        // target up, mid
      {kFloor, kFloor - 100, 200, 0x200, 0x400},       // target high, far
      {kFloor - 100, kFloor, 100, 0x100, 0x100},       // own higher
      {kFloor - 100, kFloor, 200, 0x200, 0x400},       // own higher, far
      {kFloor - 100, kFloor - 150, 200, 0x200, 0x400}  // both up, target higher
  };
  for (const Case& c : cases) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.ownY << " " << c.targetY << " " << c.dx);
      Reset();
      Place(own_, 100 * U, c.ownY * U, 0);
      Target(c.dx, c.targetY);
      ScriptDraws({0});
      Decide(twin);
      EXPECT_EQ(Word2(), twin ? c.bWord2 : c.aWord2);
    }
  }
}

TEST_F(Kind24DuelTest, AnEmptyTargetWritesNothing) {
  GuestAddr c = NewDuel(own_, 0);
  Reset();
  for (auto decide : {&C::DecideMoveA, &C::DecideMoveB, &C::DecideSpacing}) {
    ScriptDraws({0, 0});
    decide(g(), c);
    EXPECT_EQ(Word(), kKeep);
    EXPECT_EQ(Word2(), kKeep2);
    EXPECT_EQ(DrawsMade(), 0u);
  }
}

TEST_F(Kind24DuelTest, SpacingKeepsTheBandsAndPresses) {
  F(own_).object.actor.gaugeBMax = 1000;
  // 96.0 to 192.0 away and level: no horizontal bit, then the near press of 0x100.
  Target(150);
  ScriptDraws({0, kNo});
  C::DecideSpacing(g(), controller_);
  EXPECT_EQ(Word() & 0x0C, 0u);
  EXPECT_EQ(Word2(), 0x100u);
  // Low on gauge B: only down.
  Reset();
  F(own_).object.actor.gaugeB = 200;
  C::DecideSpacing(g(), controller_);
  EXPECT_EQ(Word(), Fighter::kInputDown);
  EXPECT_EQ(Word2(), kKeep2);
  F(own_).object.actor.gaugeB = 1000;
  // Charging: 0x400 inside 128.0, nothing more.
  Reset();
  F(own_).object.actor.command = FighterKind08::kChargeCommand;
  Target(100);
  ScriptDraws({0});
  C::DecideSpacing(g(), controller_);
  EXPECT_EQ(Word2(), 0x400u);
  F(own_).object.actor.command = 0;
  // Move 6 high above: 303.
  Reset();
  open_gates_ = {6};
  Target(150, kFloor - 120);
  ScriptDraws({0, 0});
  C::DecideSpacing(g(), controller_);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{303});
  open_gates_ = {};
}

// The class's table: the view-target step walks toward an opponent in view, the nearest is the
// opponent of A and B.
TEST_F(Kind24DuelTest, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind24Class, C::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
