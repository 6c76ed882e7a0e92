// ControllerKind18's think B and its twin ChooseMoveA: nothing without both fighters or after a
// failed roll, the long-range special at any depth, the depth limit, the ground duel's two halves
// and the air cases.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "fighters/kind27/fighter_kind27.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

class Controller18Test : public KindDuelTest {
 protected:
  Controller18Test() : KindDuelTest(sizeof(FighterKind27)) {}
  void Think() { ControllerKind18::ThinkB(g(), controller_); }
};

TEST_F(Controller18Test, NothingIsWrittenWithoutBothFightersOrAfterAFailedRoll) {
  open_gates_ = {7};
  Target(400);
  ScriptDraws({kNo, 0});
  Think();
  EXPECT_EQ(Word(), kKeep);
  EXPECT_TRUE(Specials().empty());
  for (bool own : {false, true}) {
    controller_ = own ? NewDuel(own_, 0) : NewDuel(0, target_);
    ScriptDraws({0, 0});
    Think();
    EXPECT_EQ(DrawsMade(), 0u);
    EXPECT_EQ(Word(), kKeep);
    EXPECT_EQ(Word2(), kKeep2);
    EXPECT_TRUE(Specials().empty());
  }
}

TEST_F(Controller18Test, TheLongRangeSpecialTurnsAndFiresAtAnyDepth) {
  open_gates_ = {7};
  Body(own_).facing = 0;
  Target(-385, kFloor, 500 * U);  // behind the fighter, far apart in depth
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
  // Turned toward the target first (the direction bit toward it in the held word), and the own
  // facing handed on.
  EXPECT_EQ(Word(), (kKeep & 3u) | Fighter::kInputLeft);
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, 0u);
  // 384.0 is not beyond it, and an empty gauge refuses: the depth test then stops the frame.
  for (bool empty : {false, true}) {
    SCOPED_TRACE(empty);
    Reset();
    Target(empty ? 400 : 384, kFloor, 500 * U);
    F(own_).object.actor.gaugeB = empty ? 0 : 1000;
    ScriptDraws({0, 0});
    Think();
    EXPECT_TRUE(Specials().empty());
    EXPECT_EQ(Word(), kKeep);
  }
}

TEST_F(Controller18Test, SixteenApartInDepthStillFightsAndOneUnitMoreDoesNot) {
  for (int32_t extra : {0, 1}) {
    SCOPED_TRACE(extra);
    Reset();
    Target(20, kFloor, 16 * U + extra);
    ScriptDraws({0, 0});  // the roll, then r = 0 of the ground duel
    Think();
    EXPECT_EQ(Word(), extra ? kKeep : 0u);
    EXPECT_EQ(Word2(), extra ? kKeep2 : 0x200u);
  }
}

TEST_F(Controller18Test, TheGroundDuelsTwoHalves) {
  const uint32_t t = Fighter::kInputRight;
  struct Case {
    int32_t dx;
    std::vector<uint32_t> draws;  // the roll, the hop's chance between 128.0 and 160.0, the half
    uint32_t word, word2;
  };
  const Case cases[] = {
      {31, {0, 0}, 0, 0x200},
      {47, {0, 0}, t | 2, 0x100},
      {79, {0, 0}, 2, 0x200},
      {150, {0, kNo, 0}, t | 2, 0x400},
      {31, {0, kHalf, kNo}, t, 0x400},
      {47, {0, kHalf, kNo}, 0, 0x100},
      {63, {0, kHalf}, t, 0x200},
      {79, {0, kHalf}, t, 0x400},
      // The hop holds only the first word; 128.0 itself is no hop.
      {140, {0, 0}, t | 1, kKeep2},
      {128, {0, 0}, t | 2, 0x400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " draws " << c.draws.size());
    Reset();
    Target(c.dx);
    ScriptDraws(c.draws);
    Think();
    EXPECT_EQ(Word(), c.word);
    EXPECT_EQ(Word2(), c.word2);
    EXPECT_TRUE(Specials().empty());
    EXPECT_EQ(DrawsMade(), c.draws.size());
  }
}

TEST_F(Controller18Test, TheGroundSpecialsByGateAndChance) {
  struct Case {
    int32_t dx;
    std::set<uint32_t> gates;
    std::vector<uint32_t> draws;
    uint32_t special;
  };
  const Case cases[] = {
      {40, {1}, {0, 0, 0}, 104},      {100, {0}, {0, 0}, 101},
      {40, {}, {0, kHalf, 0}, 100},   {100, {5}, {0, kHalf, 0}, 107},
      {100, {3}, {0, kHalf, 0}, 102}, {200, {3}, {0, kHalf, 0}, 103},
      {500, {8}, {0, kHalf, 0}, 301},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.special);
    Reset();
    open_gates_ = c.gates;
    Target(c.dx);
    ScriptDraws(c.draws);
    Think();
    EXPECT_EQ(Specials(), std::vector<uint32_t>{c.special});
    EXPECT_EQ(Word(), kKeep);
  }
}

TEST_F(Controller18Test, TheAirCases) {
  struct Case {
    int32_t dx, ownY, targetY, ownFloor;
    std::set<uint32_t> gates;
    uint32_t word, word2;
    uint32_t special;
  };
  const Case cases[] = {
      // Standing under an airborne target.
      {20, kFloor, kFloor - 50, kFloor, {}, 0, 0x200, 0},
      {50, kFloor, kFloor - 50, kFloor, {4}, kKeep, kKeep2, 105},
      {90, kFloor, kFloor - 100, kFloor, {4}, kKeep, kKeep2, 106},
      // Above the target (own airborne over a standing one).
      {40, kFloor - 50, kFloor, kFloor, {}, 0, 0x100, 0},
      {70, kFloor - 90, kFloor, kFloor, {}, 2, 0x200, 0},
      // Both airborne, the target higher.
      {70, kFloor - 20, kFloor - 100, kFloor, {}, 0, 0x400, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.ownY << " " << c.targetY);
    Reset();
    open_gates_ = c.gates;
    Place(own_, 100 * U, c.ownY * U, 0);
    Body(own_).familyWord = c.ownFloor * U;
    Target(c.dx, c.targetY);
    ScriptDraws({0});
    Think();
    EXPECT_EQ(Word(), c.word);
    EXPECT_EQ(Word2(), c.word2);
    EXPECT_EQ(Specials(), c.special ? std::vector<uint32_t>{c.special} : std::vector<uint32_t>{});
  }
}

TEST_F(Controller18Test, ChooseMoveAIsThinkBWithItsOwnButtons) {
  const uint32_t t = Fighter::kInputRight;
  struct Case {
    int32_t dx, ownY, targetY;
    std::vector<uint32_t> draws;
    uint32_t word, word2B, word2A;
  };
  const Case cases[] = {
      {150, kFloor, kFloor, {0, kNo, 0}, t | 2, 0x400, 0x200},
      {31, kFloor, kFloor, {0, kHalf, kNo}, t, 0x400, 0x200},
      {63, kFloor, kFloor, {0, kHalf}, t, 0x200, 0x100},
      {79, kFloor, kFloor, {0, kHalf}, t, 0x400, 0x200},
      {70, kFloor - 20, kFloor - 100, {0}, 0, 0x400, 0x200},
      // The presses the two share; at 40.0 the halves differ, group 1 closed makes no draw.
      {40, kFloor, kFloor, {0, 0}, t | 2, 0x100, 0x100},
      {40, kFloor, kFloor, {0, kHalf, kNo}, 0, 0x100, 0x100},
  };
  for (bool a : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (a ? "A " : "B ") << c.dx << " " << c.ownY);
      Reset();
      Place(own_, 100 * U, c.ownY * U, 0);
      Target(c.dx, c.targetY);
      ScriptDraws(c.draws);
      if (a) {
        ControllerKind18::ChooseMoveA(g(), controller_);
      } else {
        Think();
      }
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), a ? c.word2A : c.word2B);
      EXPECT_EQ(DrawsMade(), c.draws.size());
    }
  }
}

// The class's table: the step its think ends with takes the nearest opponent, then ChooseMoveA
// (slot 6) and ThinkB (slot 5) decide in turn; close by with the non-zero half they press 512 and
// 0x400.
TEST_F(Controller18Test, TheClassTableRunsChooseMoveAThenThinkBAgainstTheNearestOpponent) {
  GuestAddr c = NewClassController(kControllerKind18Class, ControllerKind18::Construct, own_);
  Target(20);
  ExpectThinkDecides(
      c, own_, target_,
      {{"ChooseMoveA presses, ThinkB's roll fails", {0, kHalf, kNo}, Fighter::kInputRight, 512, 4},
       {"ChooseMoveA's roll fails, ThinkB presses",
        {kNo, 0, kHalf, kNo},
        Fighter::kInputRight,
        0x400,
        4}},
      true);
}

// The class's table: the view-target step walks toward an opponent in view, the nearest is the
// opponent of ChooseMoveA and ThinkB.
TEST_F(Controller18Test, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind18Class, ControllerKind18::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
