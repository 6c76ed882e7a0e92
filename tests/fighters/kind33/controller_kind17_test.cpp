// ControllerKind17's move choices: the ground rules by distance with the specials, the air rules,
// the depth limit, and the second words its two columns differ in.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "fighters/kind33/controller_kind17.h"
#include "fighters/kind33/fighter_kind33.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using C = ControllerKind17;

class Kind17ControllerTest : public KindDuelTest {
 protected:
  Kind17ControllerTest() : KindDuelTest(sizeof(FighterKind33)) {}
};

TEST_F(Kind17ControllerTest, TheChoicesByDistanceWithTheirColumns) {
  const uint32_t t = Fighter::kInputRight;
  struct Case {
    int32_t dx, dy, dz;  // whole units, or raw 16.16 where `raw`
    std::vector<uint32_t> draws;
    uint32_t word, word2A, word2B;
    std::vector<uint32_t> specials;
    std::set<uint32_t> gates = {};
    bool raw = false;
  };
  const Case cases[] = {
      {40, 0, 0, {0}, 0, 256, 256, {}},
      {80, 0, 0, {0}, t, 512, 1024, {}},  // 80.0 exactly: the next band
      {319, 0, 0, {0}, t, 512, 1024, {}},
      {320, 0, 0, {0}, 0, 512, 512, {}},
      {140, 0, 0, {0, 0}, t | 1, kKeep2, kKeep2, {}},  // the step in
      {128, 0, 0, {0}, t, 512, 1024, {}},              // 128.0 and 160.0: no step in
      {160, 0, 0, {0}, t, 512, 1024, {}},
      // Group 1's special on a draw of 0, group 0's beyond 256.0.
      {40, 0, 0, {0, 0}, kKeep, kKeep2, kKeep2, {102}, {1}},
      {300, 0, 0, {0, 0}, kKeep, kKeep2, kKeep2, {101}, {0}},
      {200, 0, 0, {0, kNo}, 0 | t, 512, 1024, {}, {0}},          // group 0 within 256.0: no draw
      {450, 0, 0, {0, kNo}, kKeep, kKeep2, kKeep2, {102}, {1}},  // no draw below 512.0
      // Both standing at 400.0 with the groups closed: nothing at all.
      {400, 0, 0, {0}, kKeep, kKeep2, kKeep2, {}},
      // The target in the air.
      {0x1FFFFF, 0x5FFFFF, 0, {0}, t | 2, 256, 256, {}, {}, true},
      {0x200000, 0x5FFFFF, 0, {0}, 0, 512, 512, {}, {}, true},
      {200, 100, 0, {0}, t, 512, 1024, {}},
      {200, 50, 0, {0}, kKeep, kKeep2, kKeep2, {}},
      // Depth: 16.0 still acts, one unit more does not.
      {40 * U, 0, 0x100000, {0}, 0, 256, 256, {}, {}, true},
      {40 * U, 0, 0x100001, {0}, kKeep, kKeep2, kKeep2, {}, {}, true},
  };
  for (bool b : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << b << " " << c.dx << " " << c.dy << " " << c.dz);
      Reset();
      open_gates_ = c.gates;
      if (c.raw) {
        Place(target_, 100 * U + c.dx, kFloor * U - c.dy, c.dz);
      } else {
        Target(c.dx, kFloor - c.dy, c.dz * U);
      }
      ScriptDraws(c.draws);
      if (b) {
        C::ChooseMoveB(g(), controller_);
      } else {
        C::ChooseMoveA(g(), controller_);
      }
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), b ? c.word2B : c.word2A);
      EXPECT_EQ(Specials(), c.specials);
    }
  }
  // The own fighter in the air: nothing.
  Reset();
  Target(40);
  Body(own_).position[1] = (kFloor - 10) * U;
  ScriptDraws({0});
  C::ChooseMoveA(g(), controller_);
  EXPECT_EQ(Word(), kKeep);
  // Empty target: nothing.
  controller_ = NewDuel(own_, 0);
  Reset();
  ScriptDraws({0});
  C::ChooseMoveA(g(), controller_);
  EXPECT_EQ(Word(), kKeep);
}

// The class's table: the base's view-target step B walks toward the opponent in view (slot 3)
// and takes the nearest for the decisions.
TEST_F(Kind17ControllerTest, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind17Class, ControllerKind17::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
