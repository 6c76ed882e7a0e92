// ControllerKind43's two decision routines on one table: the depth rule, the ground tap, the
// columns' presses, the requests of the ground branches and of a target in the air, and the air
// rules that find nothing.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "fighters/kind52/fighter_kind52.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using C = ControllerKind43;
constexpr uint32_t kRight = Fighter::kInputRight;

class Controller43Test : public KindDuelTest {
 protected:
  Controller43Test() : KindDuelTest(sizeof(FighterKind52)) {
    F(own_).object.actor.gaugeB = 100;  // pays for either gauge cost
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
  void ExpectNothingWritten() {
    EXPECT_EQ(Word(), kKeep);
    EXPECT_EQ(Word2(), kKeep2);
    EXPECT_TRUE(Specials().empty());
  }
};

TEST_F(Controller43Test, NothingWithoutBothFightersOrWithAFailedRoll) {
  Target(60);
  for (bool b : {false, true}) {
    Reset();
    ScriptDraws({0, kHalf});
    Decide(b, NewDuel(own_, 0));
    Decide(b, NewDuel(0, target_));
    ExpectNothingWritten();
    EXPECT_EQ(DrawsMade(), 0u);
    ScriptDraws({kNo, kHalf});
    Decide(b);
    ExpectNothingWritten();
    EXPECT_EQ(DrawsMade(), 1u);
  }
}

TEST_F(Controller43Test, BeyondTheDepthLaneOnly301AndAt16TheSameDepth) {
  open_gates_ = {0, 1, 2, 3, 4, 5, 6, 7};
  // 20.0 apart in depth, close on the ground: only 301, gauge cost 64.
  Target(60, kFloor, Fixed16(20));
  ScriptDraws({0, 0, 0, 0});
  Decide(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{301});
  EXPECT_EQ(Word(), kKeep);
  EXPECT_EQ(DrawsMade(), 2u);  // the roll, the chance
  // Gauge B short of the cost: nothing at all, and no ground rule.
  Reset();
  F(own_).object.actor.gaugeB = 32;
  ScriptDraws({0, 0, 0, 0});
  Decide(false);
  ExpectNothingWritten();
  EXPECT_EQ(DrawsMade(), 2u);
  F(own_).object.actor.gaugeB = 100;
  // 16.0 exactly is the same depth: the spacing branch presses at 60.0.
  Reset();
  Target(60, kFloor, Fixed16(16));
  ScriptDraws({0, kHalf});
  Decide(false);
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(Word2(), 0x100u);
}

TEST_F(Controller43Test, TheGroundTapHoldsTowardWithoutTurning) {
  Body(own_).facing = 1;  // away from the target: a turn would show
  Target(150);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Word(), kRight | Fighter::kInputAct);
  EXPECT_EQ(Word2(), kKeep2);
  EXPECT_EQ(Body(own_).facing, 1);
}

TEST_F(Controller43Test, TheColumnsPressesDifferWhereTheTableSays) {
  struct Case {
    const char* name;
    int32_t dx, ownY, targetY;
    std::vector<uint32_t> draws;
    uint32_t wordA, word2A, wordB, word2B;
  };
  const uint32_t d = Fighter::kInputDown;
  const Case cases[] = {
      {"spacing 50", 50, kFloor, kFloor, {0, kHalf}, kRight, 0x200, kRight, 0x400},
      {"spacing 60", 60, kFloor, kFloor, {0, kHalf}, 0, 0x100, 0, 0x100},
      {"spacing 70", 70, kFloor, kFloor, {0, kHalf}, 0, 0x200, kRight | d, 0x200},
      {"spacing 90", 90, kFloor, kFloor, {0, kHalf}, kRight, 0x100, kRight, 0x200},
      // Group 0 closed: the press below 128.0.
      {"spacing 120", 120, kFloor, kFloor, {0, kHalf}, kRight, 0x200, kRight, 0x400},
      {"close 50", 50, kFloor, kFloor, {0, 0}, d, 0x100, d, 0x100},
      {"close 70", 70, kFloor, kFloor, {0, 0}, d, 0x200, d, 0x400},
      // The own fighter 70.0 higher than the target.
      {"higher", 40, 130, kFloor, {0}, d, 0x100, d, 0x100},
      {"higher 90", 90, 130, kFloor, {0}, d, 0x200, d, 0x400},
      // Both in the air, the target 30.0 higher.
      {"lower in the air", 40, 150, 120, {0}, 0, 0x100, 0, 0x100},
      {"lower in the air 90", 90, 150, 120, {0}, 0, 0x200, kRight | d, 0x200},
  };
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
      EXPECT_EQ(DrawsMade(), c.draws.size());
    }
  }
}

TEST_F(Controller43Test, TheRequestsAskTheirGroupsAndTheGauge) {
  struct Case {
    const char* name;
    uint32_t gate;
    int32_t dx, ownY, targetY;
    std::vector<uint32_t> draws;
    uint32_t code;
  };
  const Case cases[] = {
      {"105 close", 3, 60, kFloor, kFloor, {0, 0, 0}, 105},
      {"102", 4, 100, kFloor, kFloor, {0, 0, 0}, 102},
      {"301 close branch", 6, 300, kFloor, kFloor, {0, 0, 0}, 301},
      {"300 close branch", 7, 500, kFloor, kFloor, {0, 0, 0}, 300},
      {"100 spacing", 0, 170, kFloor, kFloor, {0, kHalf, 0}, 100},
      // Group 0 asked again for 101 after 100's chance failed.
      {"101 spacing", 0, 170, kFloor, kFloor, {0, kHalf, kNo, 0}, 101},
      // A target in the air above a grounded fighter: no chance for group 1.
      {"103", 1, 50, kFloor, 110, {0}, 103},
      {"104", 1, 50, kFloor, 100, {0}, 104},
      {"300 target in the air", 7, 20, kFloor, 150, {0, 0}, 300},
      {"100 higher", 0, 110, 100, kFloor, {0, 0}, 100},
      {"101 higher", 0, 130, 50, kFloor, {0, 0}, 101},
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

TEST_F(Controller43Test, RulesThatFindNothingEndTheTickWithoutOutput) {
  // r = 0 at 100.0 with groups 4, 6 and 7 shut, both on the floor at one height.
  open_gates_ = {0, 1, 2, 3, 5};
  Target(100);
  ScriptDraws({0, 0});
  Decide(false);
  ExpectNothingWritten();
  EXPECT_EQ(DrawsMade(), 2u);
  // Both in the air at one height: rule 8.3 needs the target higher.
  Reset();
  Own(150);
  Target(40, 150);
  ScriptDraws({0, 0, 0});
  Decide(false);
  ExpectNothingWritten();
  // The heights' requests at exactly 128.0 apart: neither, and one draw at most.
  Reset();
  Own(50);
  Target(128, 178);
  ScriptDraws({0, 0, 0});
  Decide(false);
  ExpectNothingWritten();
  EXPECT_EQ(DrawsMade(), 1u);
}

// The class's table: the view-target step walks toward an opponent in view, the nearest is the
// opponent of DecideMoveA.
TEST_F(Controller43Test, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind43Class, C::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
