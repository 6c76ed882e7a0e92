// ControllerKind42's move choices: the depth limit and request 300, the standing ranges of both
// twins, the request paths whose draws come after their conditions, and the air cases.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "fighters/kind29/fighter_kind29.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using C = ControllerKind42;

class Kind42DuelTest : public KindDuelTest {
 protected:
  Kind42DuelTest() : KindDuelTest(sizeof(FighterKind29)) {}
  void Think(bool twin) {
    if (twin) {
      C::ChooseMoveB(g(), controller_);
    } else {
      C::ChooseMoveA(g(), controller_);
    }
  }
};

TEST_F(Kind42DuelTest, BeyondSixteenInDepthOnlyRequest300) {
  for (bool twin : {false, true}) {
    // At 16.0 the main path: the standing ranges press.
    Reset();
    Body(own_).facing = 0;
    Target(40, kFloor, 16 * U);
    ScriptDraws({0, kHalf});
    Think(twin);
    EXPECT_EQ(Word(), 0u);
    EXPECT_EQ(Word2(), 256u);
    // Beyond: 300 when group 5, the range, the draw and the gauge agree; else nothing at all.
    open_gates_ = {5};
    Reset();
    Target(40, kFloor, 16 * U + 1);
    Body(own_).facing = 1;
    ScriptDraws({0, 0});
    Think(twin);
    EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
    EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, 1u);  // the own facing
    for (int32_t dx : {40, 128}) {
      Reset();
      Target(dx, kFloor, 16 * U + 1);
      ScriptDraws({0, kNo});
      Think(twin);
      EXPECT_TRUE(Specials().empty());
      EXPECT_EQ(Word(), kKeep);
      EXPECT_EQ(Word2(), kKeep2);
    }
    // The gauge refuses: nothing.
    Reset();
    F(own_).object.actor.gaugeB = 8;
    ScriptDraws({0, 0});
    Think(twin);
    EXPECT_TRUE(Specials().empty());
    F(own_).object.actor.gaugeB = 1000;
    open_gates_ = {};
  }
}

TEST_F(Kind42DuelTest, TheStandingRangesOfBothTwins) {
  const uint32_t t = Fighter::kInputRight;
  struct Case {
    int32_t dx;
    uint32_t coin;
    uint32_t aWord, aWord2, bWord, bWord2;
  };
  const Case cases[] = {
      {40, kHalf, 0, 256, 0, 256}, {56, kHalf, 0, 512, 0, 1024}, {70, kHalf, t, 256, t | 2, 512},
      {80, kHalf, t, 512, t, 512}, {127, kHalf, t, 512, t, 512}, {40, 0, 2, 256, 2, 256},
      {70, 0, 2, 512, 2, 1024},    {100, 0, t, 512, t, 512},
  };
  for (const Case& c : cases) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.dx << " coin " << c.coin << " twin " << twin);
      Reset();
      Target(c.dx);
      ScriptDraws({0, c.coin});
      Think(twin);
      EXPECT_EQ(Word(), twin ? c.bWord : c.aWord);
      EXPECT_EQ(Word2(), twin ? c.bWord2 : c.aWord2);
    }
  }
  // 128.0 to 160.0: the hop holds only the first word and ends the choice.
  Reset();
  Target(140);
  ScriptDraws({0, 0});
  Think(false);
  EXPECT_EQ(Word(), t | Fighter::kInputAct);
  EXPECT_EQ(Word2(), kKeep2);
  EXPECT_EQ(DrawsMade(), 2u);
}

TEST_F(Kind42DuelTest, TheRequestsDrawOnlyAfterTheirConditions) {
  struct Case {
    int32_t dx;
    std::set<uint32_t> gates;
    std::vector<uint32_t> draws;
    int16_t gauge;
    std::vector<uint32_t> specials;
    size_t drawsMade;
  };
  const Case cases[] = {
      // The hop's draw fails (kNo) at 150; the coin; then 100's gate, range, draw and gauge.
      {150, {1}, {0, kNo, kHalf, 0}, 1000, {100}, 4},
      {150, {}, {0, kNo, kHalf, 0}, 1000, {}, 3},  // group 1 closed: no draw for it
      {400, {1}, {0, kHalf, 0}, 1000, {}, 2},      // beyond 384.0: no draw either
      {150, {1}, {0, kNo, kHalf, 0}, 8, {}, 4},    // the gauge refuses after the draw
      {200, {0}, {0, 0, 0}, 1000, {101}, 3},       // the zero half: 101 without the gauge
      {300, {0}, {0, 0}, 1000, {}, 2},             // beyond 256.0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " gauge " << c.gauge);
    Reset();
    open_gates_ = c.gates;
    F(own_).object.actor.gaugeB = c.gauge;
    Target(c.dx);
    ScriptDraws(c.draws);
    Think(false);
    EXPECT_EQ(Specials(), c.specials);
    EXPECT_EQ(DrawsMade(), c.drawsMade);
    if (c.specials.empty()) {
      EXPECT_EQ(Word(), kKeep);  // on through steps 4 to 6: nothing for two on one floor
    }
  }
}

TEST_F(Kind42DuelTest, TheAirCases) {
  struct Case {
    int32_t ownY, targetY, dx;
    std::set<uint32_t> gates;
    uint32_t aWord, aWord2, bWord2;
    std::vector<uint32_t> specials;
  };
  const Case cases[] = {
      // The own fighter stands, the target is in the air: 103 within 64.0 and 96.0.
      {kFloor, kFloor - 50, 40, {2}, kKeep, kKeep2, kKeep2, {103}},
      // Above the target.
      {kFloor - 100, kFloor - 40, 40, {}, 2, 256, 256, {}},
      {kFloor - 100, kFloor - 10, 90, {}, 2, 512, 512, {}},
      // Both in the air, the own fighter below.
      {kFloor - 10, kFloor - 70, 40, {}, 0, 256, 256, {}},
      {kFloor - 10, kFloor - 100, 90, {}, 0, 512, 1024, {}},
      {kFloor - 10, kFloor - 100, 100, {}, kKeep, kKeep2, kKeep2, {}},
  };
  for (const Case& c : cases) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.ownY << " " << c.targetY << " " << c.dx);
      Reset();
      open_gates_ = c.gates;
      Place(own_, 100 * U, c.ownY * U, 0);
      Target(c.dx, c.targetY);
      ScriptDraws({0});
      Think(twin);
      EXPECT_EQ(Specials(), c.specials);
      EXPECT_EQ(Word(), c.aWord);
      EXPECT_EQ(Word2(), twin ? c.bWord2 : c.aWord2);
    }
  }
}

TEST_F(Kind42DuelTest, AnEmptyTargetOrAFailedRollWritesNothing) {
  controller_ = NewDuel(own_, 0);
  ScriptDraws({0, 0});
  Think(false);
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(Word(), kKeep);
  controller_ = NewDuel(own_, target_);
  Target(40);
  ScriptDraws({kNo, 0});
  Think(true);
  EXPECT_EQ(Word(), kKeep);
}

// The class's table: the view-target step walks toward an opponent in view, the nearest is the
// opponent of ChooseMoveA.
TEST_F(Kind42DuelTest, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind42Class, C::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
