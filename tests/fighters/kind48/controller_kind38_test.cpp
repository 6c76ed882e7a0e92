// ControllerKind38's two move choices on one table: what stops a choice, the ground tap, the
// columns' presses, the requests by group and the bands that need the fighters at other heights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighters/kind48/fighter_kind48.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using C = ControllerKind38;

class Controller38Test : public KindDuelTest {
 protected:
  Controller38Test() : KindDuelTest(sizeof(FighterKind48)) {}
  // The words planted again and the own fighter facing +x.
  void Again() {
    Reset();
    Body(own_).facing = 0;
  }
  void Choose(bool b) {
    if (b) {
      C::ChooseMoveB(g(), controller_);
    } else {
      C::ChooseMoveA(g(), controller_);
    }
  }
  void Own(int32_t y, int32_t x = 100) { Place(own_, x * U, y * U, 0); }
};

TEST_F(Controller38Test, NothingOnAFailedRollOrBeyondTheDepthLane) {
  Target(70);
  for (bool b : {false, true}) {
    Again();
    ScriptDraws({kNo, kHalf});
    Choose(b);
    EXPECT_EQ(Word(), kKeep);
    EXPECT_EQ(Word2(), kKeep2);
    Target(70, kFloor, Fixed16(16) + 1);
    ScriptDraws({0, kHalf});
    Choose(b);
    EXPECT_EQ(Word(), kKeep);
    EXPECT_EQ(DrawsMade(), 1u);
    Target(70, kFloor, Fixed16(16));
    ScriptDraws({0, kHalf});
    Choose(b);
    EXPECT_NE(Word(), kKeep);
    Target(70);
  }
}

TEST_F(Controller38Test, TheGroundTapHoldsTowardStrictlyInsideItsBand) {
  Target(140);
  ScriptDraws({0, 0});
  Choose(false);
  EXPECT_EQ(Word(), Fighter::kInputRight | Fighter::kInputAct);
  EXPECT_EQ(Word2(), kKeep2);
  EXPECT_TRUE(CallsOf(kind_slot::kRequestInputSequence).empty());
  // 128.0 and 160.0 draw no tap: the coin comes next.
  for (int32_t dx : {128, 160}) {
    Again();
    Target(dx);
    ScriptDraws({0, kHalf, kNo, kNo});
    Choose(false);
    EXPECT_EQ(Word(), kKeep) << dx;
  }
}

TEST_F(Controller38Test, TheColumnsPressWhatTheirTablesSay) {
  const uint32_t r = Fighter::kInputRight;
  struct Case {
    const char* name;
    int32_t dx, ownY, targetY;
    std::vector<uint32_t> draws;
    uint32_t wordA, word2A, wordB, word2B;
  };
  const Case cases[] = {
      {"heads 50", 50, kFloor, kFloor, {0, kHalf}, r, 512, r, 1024},
      {"heads 70", 70, kFloor, kFloor, {0, kHalf}, 0, 256, 0, 256},
      {"heads 90", 90, kFloor, kFloor, {0, kHalf}, r, 512, r, 1024},
      {"tails 40", 40, kFloor, kFloor, {0, 0}, 0, 512, r | 2, 512},
      // 50.0 with group 2 closed: (2, 256) in both.
      {"tails 50", 50, kFloor, kFloor, {0, 0}, 2, 256, 2, 256},
      {"tails 70", 70, kFloor, kFloor, {0, 0}, 2, 512, 2, 1024},
      {"tails 150", 150, kFloor, kFloor, {0, kNo, 0}, r, 256, 0, 512},
      {"above 40", 40, 150, 190, {0}, 2, 256, 2, 256},
      {"above 70", 70, 150, 190, {0}, 2, 512, 2, 512},
      // Only B has the band to 112.0 while above the target.
      {"above 100", 100, 150, 190, {0}, kKeep, kKeep2, 2, 1024},
      {"below in the air 50", 50, 150, 100, {0}, 0, 256, 0, 256},
      {"below in the air 100", 100, 150, 100, {0}, 0, 512, 2, 1024},
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (b ? " B" : " A"));
      Again();
      Own(c.ownY);
      Target(c.dx, c.targetY);
      ScriptDraws(c.draws);
      Choose(b);
      EXPECT_EQ(Word(), b ? c.wordB : c.wordA);
      EXPECT_EQ(Word2(), b ? c.word2B : c.word2A);
      EXPECT_TRUE(Specials().empty());
    }
  }
}

TEST_F(Controller38Test, TheRequestsAskTheirGroupsAndPassTheFacing) {
  struct Case {
    const char* name;
    uint32_t gate;
    int32_t dx, ownY, targetY;
    std::vector<uint32_t> draws;
    uint32_t code;
  };
  const Case cases[] = {
      {"104 close", 2, 50, kFloor, kFloor, {0, 0, 0}, 104},
      {"100", 0, 120, kFloor, kFloor, {0, 0, 0}, 100},
      // The first chance lost below 128.0: 101 draws its own.
      {"101 on its own chance", 0, 100, kFloor, kFloor, {0, 0, kNo, 0}, 101},
      {"101", 0, 200, kFloor, kFloor, {0, 0, 0}, 101},
      {"107 left of the target", 3, 170, kFloor, kFloor, {0, kHalf, 0}, 107},
      {"105 the target in the air", 3, 20, kFloor, 190, {0, 0}, 105},
      {"102", 1, 60, kFloor, 110, {0}, 102},
      {"103", 1, 100, kFloor, 80, {0}, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_gates_ = {c.gate};
    Again();
    Own(c.ownY);
    Target(c.dx, c.targetY);
    ScriptDraws(c.draws);
    Choose(false);
    EXPECT_EQ(Specials(), std::vector<uint32_t>{c.code});
    ASSERT_EQ(CallsOf(kind_slot::kRequestInputSequence).size(), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, 0u);  // the facing after the turn
    EXPECT_EQ(Word(), kKeep);
    EXPECT_EQ(DrawsMade(), c.draws.size());
  }
}

TEST_F(Controller38Test, TheDashSideFollowsXAloneAndItsValueIsTheFacing) {
  open_gates_ = {3};
  // The own fighter right of the target: 106, whatever it faced; the turn makes it face -x.
  for (uint8_t facing : {0, 1}) {
    Again();
    Own(kFloor, 300);
    Target(30);  // at 130.0: 170.0 to the left
    Body(own_).facing = facing;
    ScriptDraws({0, kHalf, 0});
    Choose(true);
    EXPECT_EQ(Specials(), std::vector<uint32_t>{106});
    EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, uint32_t(Body(own_).facing));
  }
}

TEST_F(Controller38Test, At200OnlyThePoweredRequestRemains) {
  open_gates_ = {3, 5};
  F(own_).object.actor.gaugeB = 1000;
  F(own_).object.actor.gaugeBMax = 1000;
  Target(200);
  ScriptDraws({0, kHalf, 0});
  Choose(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
  EXPECT_EQ(DrawsMade(), 3u);  // the roll, the coin, the 1-in-8: no 1-in-16 for 106 or 107
  // Without the gauge nothing is asked and nothing pressed.
  Again();
  F(own_).object.actor.gaugeB = 10;
  ScriptDraws({0, kHalf, 0});
  Choose(false);
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(Word(), kKeep);
}

TEST_F(Controller38Test, AtEqualHeightsTheAirBandsStayQuiet) {
  open_gates_ = {0, 1, 2, 3, 5};
  for (bool b : {false, true}) {
    Again();
    Own(150);
    Target(40, 150);
    ScriptDraws({0, 0, 0, 0});
    Choose(b);
    EXPECT_EQ(Word(), kKeep);
    EXPECT_EQ(Word2(), kKeep2);
    EXPECT_TRUE(Specials().empty());
  }
}

// The class's table: the base's step takes the nearest opponent, then A (slot 6) and B (slot 5)
// decide in turn; close by with the non-zero half they press 512 and 1024.
TEST_F(Controller38Test, TheClassTableRunsAThenBAgainstTheNearestOpponent) {
  GuestAddr c = NewClassController(kControllerKind38Class, C::Construct, own_);
  Target(40);
  ExpectThinkDecides(
      c, own_, target_,
      {{"A presses, B's roll fails", {0, kHalf}, Fighter::kInputRight, 512, 3},
       {"A's roll fails, B presses", {kNo, 0, kHalf}, Fighter::kInputRight, 1024, 3}});
}

}  // namespace
}  // namespace qf::test
