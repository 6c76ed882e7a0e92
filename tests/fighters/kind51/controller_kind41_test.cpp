// ControllerKind41's two decision routines on one table: what stops a decision, the ground tap,
// the column's presses, group 0's moves and the request that only a higher fighter makes.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "fighters/kind51/fighter_kind51.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using C = ControllerKind41;

class Controller41Test : public KindDuelTest {
 protected:
  Controller41Test() : KindDuelTest(sizeof(FighterKind51)) {
    Target(0);
    Reset();
  }
  void Reset() {
    KindDuelTest::Reset();
    Body(own_).facing = 0;  // toward a target on the right: the turn keeps the words
  }
  void Decide(bool b, GuestAddr c = 0) {
    if (b) {
      C::DecideMoveB(g(), c ? c : controller_);
    } else {
      C::DecideMoveA(g(), c ? c : controller_);
    }
  }
};

TEST_F(Controller41Test, NothingWithoutBothFightersAFailedRollOrBeyondTheDepthLane) {
  Target(70);
  for (bool b : {false, true}) {
    Reset();
    ScriptDraws({0, kHalf});
    Decide(b, NewDuel(own_, 0));
    EXPECT_EQ(Word(), kKeep);
    EXPECT_EQ(DrawsMade(), 0u);
    ScriptDraws({kNo, kHalf});
    Decide(b);
    EXPECT_EQ(Word(), kKeep);
    EXPECT_EQ(Word2(), kKeep2);
    // Beyond 16.0 in depth nothing more is drawn after the roll; at 16.0 exactly it acts.
    Target(70, kFloor, Fixed16(16) + 1);
    ScriptDraws({0, kHalf});
    Decide(b);
    EXPECT_EQ(Word(), kKeep);
    EXPECT_EQ(DrawsMade(), 1u);
    Target(70, kFloor, Fixed16(16));
    ScriptDraws({0, kHalf});
    Decide(b);
    EXPECT_NE(Word(), kKeep);
    Target(70);
  }
}

TEST_F(Controller41Test, TheGroundTapHoldsTowardWithoutTurning) {
  Target(140);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Word(), Fighter::kInputRight | Fighter::kInputAct);
  EXPECT_EQ(Word2(), kKeep2);
  // At 160.0 the tap is not drawn: the coin comes next.
  Reset();
  Target(160);
  ScriptDraws({0, kHalf, kNo});
  Decide(false);
  EXPECT_EQ(DrawsMade(), 3u);  // the roll, the coin, the far move's chance
  EXPECT_EQ(Word(), kKeep);
}

TEST_F(Controller41Test, TheColumnsPressesDifferOnlyWhereTheTableSays) {
  const uint32_t r = Fighter::kInputRight;
  struct Case {
    const char* name;
    int32_t dx, ownY, targetY;
    std::vector<uint32_t> draws;
    uint32_t wordA, word2A, wordB, word2B;
  };
  // clang-format off
  const Case cases[] = {
      {"P1", 70, kFloor, kFloor, {0, kHalf}, r, 0x100, r, 0x200},
      {"P2", 90, kFloor, kFloor, {0, kHalf}, 0, 0x200, r | Fighter::kInputDown, 0x200},
      // Gate 0 closed: no move request, but the fallback press below 512.0.
      {"P3", 300, kFloor, kFloor, {0, kHalf, 0}, r, 0x200, r, 0x400},
      {"P4", 70, 150, 100, {0}, 0, 0x200, 0, 0x400},
      // The same in both columns.
      {"close", 50, kFloor, kFloor, {0, kHalf}, r, 0x200, r, 0x200},
      {"draw 0 close", 50, kFloor, kFloor, {0, 0}, Fighter::kInputDown, 0x100, Fighter::kInputDown, 0x100},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool b : {false, true}) {
      Reset();
      Own(c.ownY);
      Target(c.dx, c.targetY);
      ScriptDraws(c.draws);
      Decide(b);
      EXPECT_EQ(Word(), b ? c.wordB : c.wordA) << b;
      EXPECT_EQ(Word2(), b ? c.word2B : c.word2A) << b;
      EXPECT_TRUE(Specials().empty());
    }
  }
}

TEST_F(Controller41Test, TheMoveRequestsAskTheirGroupsAndPassTheFacing) {
  struct Case {
    const char* name;
    uint32_t gate;
    int32_t dx, ownY, targetY;
    std::vector<uint32_t> draws;
    uint32_t code;
  };
  const Case cases[] = {
      {"100", 0, 170, kFloor, kFloor, {0, kHalf, 0}, 100},
      {"101 on its own chance", 0, 200, kFloor, kFloor, {0, kHalf, 0}, 101},
      {"104 close", 4, 40, kFloor, kFloor, {0, 0, 0}, 104},
      {"102", 1, 110, kFloor, kFloor, {0, 0, 0}, 102},
      {"106", 2, 170, kFloor, kFloor, {0, 0, 0}, 106},
      // The target in the air: no chance drawn.
      {"105", 2, 50, kFloor, 120, {0}, 105},
      {"103", 3, 100, kFloor, 90, {0}, 103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open_gates_ = {c.gate};
    Reset();
    Own(c.ownY);
    Target(c.dx, c.targetY);
    ScriptDraws(c.draws);
    Decide(false);
    EXPECT_EQ(Specials(), std::vector<uint32_t>{c.code});
    ASSERT_EQ(CallsOf(kind_slot::kRequestInputSequence).size(), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, 0u);  // the facing after the turn
    EXPECT_EQ(Word(), kKeep);
    EXPECT_EQ(DrawsMade(), c.draws.size());
  }
}

TEST_F(Controller41Test, Request4ComesOnlyFromAHigherFighter) {
  // The own fighter 100.0 above the target, 110.0 apart: request 4.
  Own(100);
  Target(110, kFloor);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{4});
  // Both in the air, the target 100.0 higher at the same distance: nothing.
  Reset();
  Own(150);
  Target(110, 50);
  ScriptDraws({0, 0, 0});
  Decide(false);
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(Word(), kKeep);
  EXPECT_EQ(Word2(), kKeep2);
}

// The class's table: the view-target step walks toward an opponent in view, the nearest is the
// opponent of DecideMoveA.
TEST_F(Controller41Test, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind41Class, C::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
