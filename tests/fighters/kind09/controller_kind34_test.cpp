// ControllerKind34: the roll and the depth cut, the ground specials and their windows, the two
// standing tables by draw and column, May(0, 0) asked once or twice, the fall-through to the air
// rules, the falling requests and empty handles.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/handles/handle.h"
#include "fighters/kind09/fighter_kind09.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using C = ControllerKind34;

class Controller34Test : public KindDuelTest {
 protected:
  Controller34Test() : KindDuelTest(sizeof(FighterKind09)) {
    F(target_).object.actor.team = 1;
    F(target_).object.actor.teamB = 1;
    Target(200);
    AnswerWith(Fighter::kSlot230, [this](GuestAddr) {
      const SlotCall& c = slot_calls_.back();
      return allowed_.count({c.r4, c.r5}) ? 1u : 0u;
    });
  }
  // One decision with the draws after the roll.
  void Decide(std::vector<uint32_t> draws, bool b = false) {
    Reset();
    draws.insert(draws.begin(), 0);
    ScriptDraws(draws);
    (b ? C::DecideMoveB : C::DecideMoveA)(g(), controller_);
  }
  void Apart(int32_t dx, int32_t dy = 0, int32_t dz = 0) {
    Place(target_, 100 * U + dx, Body(target_).position[1] + dy, dz);
  }
  size_t Asked(uint32_t a, uint32_t b) const {
    size_t n = 0;
    for (const SlotCall& c : CallsOf(Fighter::kSlot230)) n += c.r4 == a && c.r5 == b ? 1 : 0;
    return n;
  }

  std::set<std::pair<uint32_t, uint32_t>> allowed_;
};

TEST_F(Controller34Test, TheConstructorStoresTheClassTable) {
  GuestAddr c = JunkBlock(sizeof(ControllerKind34));
  EXPECT_EQ(C::Construct(g(), c), c);
  ExpectJunkTailUntouched(c, sizeof(ControllerKind34));
  EXPECT_EQ(g().u32(c), 0x822BB860u);
}

TEST_F(Controller34Test, AFailedRollOrAnEmptyHandleWritesNothing) {
  Apart(50 * U);
  F(own_).input.pad.held = 0x5A;
  ScriptDraws({kNo, 0, 0});
  C::DecideMoveA(g(), controller_);
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(DrawsMade(), 1u);
  ScriptDraws({0, 0, 0});
  C::DecideMoveA(g(), NewDuel(own_, 0));
  C::DecideMoveB(g(), NewDuel(0, target_));
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_TRUE(Specials().empty());
}

TEST_F(Controller34Test, DepthSixteenSkipsOnlyTheGroundSpecialsAndMoreSkipsAll) {
  allowed_ = {{6, 5}};
  F(own_).object.actor.gaugeB = 100;
  Apart(50 * U, 0, 16 * U);
  Decide({0, 0});  // the gauge move's draw would win, but the coin is drawn instead
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(Word(), 2u);  // draw 0, dx < 80.0
  EXPECT_EQ(Asked(6, 5), 0u);
  Apart(50 * U, 0, 16 * U + 1);
  Decide({0, 0});
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(DrawsMade(), 1u);
  // Below 16.0 the gauge move is asked for.
  Apart(50 * U, 0, 15 * U);
  Decide({0});
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
}

TEST_F(Controller34Test, TheRangeWindowsAreStrictAtBothEnds) {
  allowed_ = {{3, 3}};
  struct Case {
    int32_t dx;
    uint32_t special;  // 0: none
  };
  const Case cases[] = {{48, 0},    {49, 108},  {79, 108}, {80, 0},    {176, 0},
                        {177, 106}, {207, 106}, {208, 0},  {305, 107}, {336, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    Apart(c.dx * U);
    Decide({0, kNo, kNo, kNo});
    if (c.special) {
      EXPECT_EQ(Specials(), std::vector<uint32_t>{c.special});
    } else {
      EXPECT_TRUE(Specials().empty());
    }
  }
}

TEST_F(Controller34Test, TheStandingTablesByDrawAndColumn) {
  const uint32_t t = Fighter::kInputRight;
  struct Case {
    int32_t dx;
    bool heads;
    uint32_t a1, a2, b1, b2;
  };
  const Case cases[] = {
      {79, false, 2, 0x100, 2, 0x100},          {80, false, t | 2, 0x200, t | 2, 0x400},
      {191, false, t | 2, 0x200, t | 2, 0x400}, {300, false, 2, 0x200, 2, 0x200},
      {63, true, t, 0x200, t, 0x200},           {64, true, 0, 0x100, 0, 0x100},
      {80, true, t, 0x100, 0, 0x400},           {96, true, t, 0x100, t, 0x200},
      {128, true, t, 0x200, t, 0x200},
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.dx << (c.heads ? " heads" : " tails") << (b ? " B" : " A"));
      Apart(c.dx * U);
      Decide({c.heads ? kNo : 0}, b);  // the coin (the step in's band is apart)
      EXPECT_EQ(Word(), b ? c.b1 : c.a1);
      EXPECT_EQ(Word2(), b ? c.b2 : c.a2);
    }
  }
}

TEST_F(Controller34Test, MayZeroZeroIsAskedOnceBelow192AndTwiceFromThere) {
  for (auto [dx, asked] : {std::pair{150, 1u}, std::pair{192, 2u}, std::pair{400, 2u}}) {
    SCOPED_TRACE(dx);
    Apart(dx * U);
    Decide({kNo, kNo});
    EXPECT_EQ(Asked(0, 0), asked);
  }
  allowed_ = {{0, 0}};
  Apart(150 * U);
  Decide({kNo, kNo});
  EXPECT_EQ(Specials(), std::vector<uint32_t>{102});
  Apart(400 * U);
  Decide({kNo, kNo});
  EXPECT_EQ(Specials(), std::vector<uint32_t>{103});
  // From 512.0 both draws fall through to the air rules, which do nothing on the floor.
  for (uint32_t coin : {0u, kNo}) {
    Apart(512 * U);
    Decide({coin});
    EXPECT_TRUE(Specials().empty());
    EXPECT_EQ(Word(), 0x5Au);
  }
}

TEST_F(Controller34Test, TheAirRules) {
  // Action 221 in the air: up toward a higher target, else down; no turn.
  action_ = 221;
  Body(own_).position[1] = 150 * U;
  Body(own_).facing = 1;
  Apart(50 * U, -80 * U);
  Decide({});
  EXPECT_EQ(Word(), 1u);
  EXPECT_EQ(Word2(), 0xA5u);
  EXPECT_EQ(Body(own_).facing, 1);
  Apart(50 * U, 80 * U);  // back on the floor, below
  Decide({});
  EXPECT_EQ(Word(), 2u);
  action_ = 0;
  // Higher than the target and falling: 100 near, 101 far; rising asks nothing.
  allowed_ = {{4, 4}};
  for (auto [vy, dx, special] :
       {std::tuple{U, 150, 100u}, std::tuple{U, 300, 101u}, std::tuple{0, 150, 0u}}) {
    Body(own_).velocity[1] = vy;
    Place(target_, 100 * U + dx * U, 200 * U, 0);
    Decide({});
    if (special) {
      EXPECT_EQ(Specials(), std::vector<uint32_t>{special});
    } else {
      EXPECT_TRUE(Specials().empty());
    }
  }
  // Grounded under a high target.
  Body(own_).position[1] = 200 * U;
  allowed_ = {{1, 1}};
  Place(target_, 150 * U, 100 * U, 0);
  Decide({kNo});
  EXPECT_EQ(Specials(), std::vector<uint32_t>{104});
  // Both in the air, the target higher: the outer band's buttons by column.
  allowed_.clear();
  Body(own_).facing = 0;  // facing the target: the press's turn leaves the word
  Body(own_).position[1] = 150 * U;
  Place(target_, 200 * U, 50 * U, 0);
  for (bool b : {false, true}) {
    Decide({}, b);
    EXPECT_EQ(Word(), 0u);
    EXPECT_EQ(Word2(), b ? 0x400u : 0x200u);
  }
}

// The class's table: the step its think ends with takes the nearest opponent, then A (slot 6) and
// B (slot 5) decide in turn; at 80.0 with draw 0 they press 0x200 and 0x400.
TEST_F(Controller34Test, TheClassTableRunsAThenBAgainstTheNearestOpponent) {
  GuestAddr c = NewClassController(kControllerKind34Class, C::Construct, own_);
  Apart(80 * U);
  const uint32_t down = Fighter::kInputRight | 2;
  ExpectThinkDecides(c, own_, target_,
                     {{"A presses, B's roll fails", {0, 0}, down, 0x200, 3},
                      {"A's roll fails, B presses", {kNo, 0, 0}, down, 0x400, 3}},
                     true);
}

// The class's table: the view-target step walks toward an opponent in view, the nearest is the
// opponent of A and B.
TEST_F(Controller34Test, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind34Class, C::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
