// ControllerKind39's two thinks on one decision table: the difficulty roll and the depth, the walk
// band, the approach and attack bands by draw, the gauge special at range, the target in the air,
// the own fighter above or below, and where B differs from A.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind49/fighter_kind49.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using C = ControllerKind39;

class Controller39Test : public KindDuelTest {
 protected:
  Controller39Test() : KindDuelTest(sizeof(FighterKind49)) {}
  void Think(bool b) {
    if (b) {
      C::ThinkB(g(), controller_);
    } else {
      C::ThinkA(g(), controller_);
    }
  }
};

TEST_F(Controller39Test, NothingWithoutBothFightersAFailedRollOrTooMuchDepth) {
  Target(20, kFloor, 16 * U);
  ScriptDraws({kNo, 0});
  Think(false);
  EXPECT_EQ(Word(), kKeep);
  // Depth 16.0 exactly goes on (r = 0 below 64.0: down and 0x100).
  ScriptDraws({0, 0});
  Think(false);
  EXPECT_EQ(Word(), 2u);
  EXPECT_EQ(Word2(), 0x100u);
  Reset();
  Target(20, kFloor, 16 * U + 1);
  ScriptDraws({0, 0});
  Think(false);
  EXPECT_EQ(Word(), kKeep);
  // An empty target handle: nothing, and no draw.
  GuestAddr lone = NewDuel(own_, 0);
  ScriptDraws({0, 0});
  C::ThinkA(g(), lone);
  EXPECT_EQ(Word(), kKeep);
  EXPECT_EQ(DrawsMade(), 0u);
}

TEST_F(Controller39Test, TheGroundBandsByDraw) {
  struct Case {
    int32_t dx;
    uint32_t r;
    uint32_t aWord, aWord2, bWord, bWord2;
  };
  const uint32_t T = 8;
  const Case cases[] = {
      // Approach band (r = 1).
      {40, kHalf, T, 0x200, T, 0x400},
      {60, kHalf, 0, 0x100, 0, 0x100},
      {70, kHalf, T, 0x100, T, 0x200},
      {90, kHalf, T, 0x200, T, 0x400},
      {100, kHalf, 0, 0x200, T | 2, 0x200},
      // Attack band (r = 0).
      {40, 0, 2, 0x100, 2, 0x100},
      {70, 0, 2, 0x200, 2, 0x400},
      {100, 0, T | 2, 0x200, T | 2, 0x200},
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(std::to_string(c.dx) + (b ? " B" : " A") + (c.r ? " approach" : " attack"));
      Reset();
      Target(c.dx);
      ScriptDraws({0, c.r});
      Think(b);
      EXPECT_EQ(Word(), b ? c.bWord : c.aWord);
      EXPECT_EQ(Word2(), b ? c.bWord2 : c.aWord2);
    }
  }
  // From 56.0 on, the approach band asks group 2 first; its answer changes nothing.
  for (bool open : {false, true}) {
    Reset();
    open_gates_ = open ? std::set<uint32_t>{2} : std::set<uint32_t>{};
    Target(60);
    ScriptDraws({0, kHalf});
    Think(false);
    ASSERT_EQ(CallsOf(kind_slot::kCheckActionGate).size(), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kCheckActionGate)[0].r4, 2u);
    EXPECT_EQ(Word2(), 0x100u);
  }
}

TEST_F(Controller39Test, TheWalkBandAndTheFarSpecial) {
  // 128.0 < ADX < 160.0 and one in 15: the walk toward the target, no second word.
  Target(-140);
  ScriptDraws({0, 0});
  Think(false);
  EXPECT_EQ(Word(), 4u | 1u);
  EXPECT_EQ(Word2(), kKeep2);
  // 160.0 exactly: no walk draw; r = 0 and group 3 closed: nothing.
  Reset();
  Target(160);
  ScriptDraws({0, 0, 0});
  Think(false);
  EXPECT_EQ(Word(), kKeep);
  EXPECT_EQ(DrawsMade(), 2u);
  // Both on the ground at 200.0: r = 1 writes nothing; r = 0 with group 3 open, in view, gauge
  // and one in 16: special 300 with the facing.
  open_gates_ = {3};
  Target(200);
  Reset();
  ScriptDraws({0, kHalf});
  Think(false);
  EXPECT_EQ(Word(), kKeep);
  EXPECT_TRUE(Specials().empty());
  Body(own_).facing = 1;
  ScriptDraws({0, 0, 0});
  Think(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
  // Turned toward the target (the right bit in place of the kept ones), its facing passed along.
  EXPECT_EQ(Word(), 2u | 8u);
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, 1u);
  Body(own_).facing = 0;
  // Out of the first view range: A asks no special; B reads the second range.
  PlayWork& w = g().ref<PlayWork>(GetPlayWork(g()));
  w.scrollRight = Fixed16(50);
  for (bool b : {false, true}) {
    SCOPED_TRACE(b);
    Reset();
    ScriptDraws({0, 0, 0});
    Think(b);
    EXPECT_EQ(Specials().size(), b ? 1u : 0u);
  }
  // 512.0 or more: no special.
  Reset();
  Target(512);
  ScriptDraws({0, 0, 0});
  Think(false);
  EXPECT_TRUE(Specials().empty());
}

TEST_F(Controller39Test, TheTargetInTheAir) {
  open_gates_ = {1, 3};
  // Under 32.0 with group 3: special 300 on one in 16; else group 1 below 64.0 and 96.0: 102.
  Target(20, 150);
  ScriptDraws({0, 0});
  Think(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
  Reset();
  ScriptDraws({0, kNo});
  Think(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{102});
  Reset();
  Target(50, 150);
  ScriptDraws({0});
  Think(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{102});
  Reset();
  Target(50, 90);  // ADY 110.0: on to the height steps (own fighter lower, on the ground)
  ScriptDraws({0});
  Think(false);
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(Word(), kKeep);
}

TEST_F(Controller39Test, TheHeightSteps) {
  struct Case {
    const char* name;
    int32_t dx, ownY, targetY;
    std::vector<uint32_t> draws;
    uint32_t aWord, aWord2, bWord, bWord2;
    bool request4;
  };
  // Both in the air over a floor at 300.
  const Case cases[] = {
      {"above near", 40, 150, 200, {0}, 2, 0x100, 2, 0x100, false},
      {"above 96", 90, 150, 240, {0}, 2, 0x200, 2, 0x200, false},
      {"above 128", 120, 150, 270, {0, 0}, kKeep, 0x100, kKeep, 0x100, true},
      {"above 128 lost", 120, 150, 270, {0, kNo}, kKeep, kKeep2, kKeep, kKeep2, false},
      {"above exactly 128", 128, 100, 228, {0, 0, 0}, kKeep, kKeep2, kKeep, kKeep2, false},
      {"above far", 130, 100, 240, {0, 0}, kKeep, 0x200, kKeep, 0x200, true},
      {"below near", 40, 200, 150, {0}, 0, 0x100, 0, 0x100, false},
      {"below 96", 90, 240, 150, {0}, 0, 0x200, 0, 0x400, false},
      {"level", 40, 150, 150, {0}, kKeep, kKeep2, kKeep, kKeep2, false},
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (b ? " B" : " A"));
      Reset();
      Body(own_).familyWord = uint32_t(300 * U);
      Body(own_).position[1] = c.ownY * U;
      Target(c.dx, c.targetY, 0, 300);
      ScriptDraws(c.draws);
      Think(b);
      EXPECT_EQ(Word(), b ? c.bWord : c.aWord);
      EXPECT_EQ(Word2(), b ? c.bWord2 : c.aWord2);
      EXPECT_EQ(Specials(), c.request4 ? std::vector<uint32_t>{4} : std::vector<uint32_t>{});
    }
  }
}

// The class's table: the base's step takes the nearest opponent, then A (slot 6) and B (slot 5)
// decide in turn; at dx 70 in the attack band they press down with 0x200 and 0x400.
TEST_F(Controller39Test, TheClassTableRunsAThenBAgainstTheNearestOpponent) {
  GuestAddr c = NewClassController(kControllerKind39Class, C::Construct, own_);
  Target(70);
  ExpectThinkDecides(c, own_, target_,
                     {{"A presses, B's roll fails", {0, 0, kNo}, 2, 0x200, 3},
                      {"A's roll fails, B presses", {kNo, 0, 0}, 2, 0x400, 3}});
}

}  // namespace
}  // namespace qf::test
