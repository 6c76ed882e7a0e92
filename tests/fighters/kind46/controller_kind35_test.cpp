// ControllerKind35's two attack decisions: the gauge special during action 220, the depth plane
// with its one special, the grounded duel by coin (specials by gate and band, presses by band,
// the held far press that does not turn) with the twin's buttons, and the target in the air.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fighters/kind46/fighter_kind46.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class Controller35Test : public KindDuelTest {
 protected:
  Controller35Test() : KindDuelTest(sizeof(FighterKind46)) {}
  void Think(bool twin = false) {
    if (twin) {
      ControllerKind35::ChooseAttackB(g(), controller_);
    } else {
      ControllerKind35::ChooseAttackA(g(), controller_);
    }
  }
};

TEST_F(Controller35Test, Action220TakesTheGaugeSpecialFirstAndAFailedRollNothing) {
  action_ = 220;
  open_gates_ = {2};
  Target(40);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
  EXPECT_EQ(Word(), kKeep);
  Reset();
  ScriptDraws({kNo});
  Think();
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(Word(), kKeep);
}

TEST_F(Controller35Test, BeyondTheDepthPlaneOnlySpecial301AndExactly16IsNear) {
  open_gates_ = {1};
  Target(40, kFloor, Fixed16(16) + 1);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{301});
  Reset();
  ScriptDraws({0, kNo});
  Think();
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(Word(), kKeep);
  Reset();
  open_gates_.clear();
  Target(40, kFloor, Fixed16(16));
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Word(), 2u);  // heads under 96.0
  EXPECT_EQ(Word2(), 0x200u);
}

TEST_F(Controller35Test, TheGroundedDuelByCoinAndBandWithTheTwinsButtons) {
  struct Case {
    const char* name;
    int32_t dx;
    std::set<uint32_t> gates;
    std::vector<uint32_t> draws;  // after the roll
    uint32_t word, word2, twinWord2;
    std::vector<uint32_t> specials;
  };
  const Case cases[] = {
      {"heads, near", 40, {}, {0}, 2, 0x200, 0x200, {}},
      {"heads, 301 beyond 64", 80, {1}, {0, 0}, kKeep, kKeep2, kKeep2, {301}},
      {"heads, 300 under 96", 40, {2}, {0, 0}, kKeep, kKeep2, kKeep2, {300}},
      {"heads, 96.0: no press, 100 may follow", 96, {0}, {0, 0}, kKeep, kKeep2, kKeep2, {100}},
      {"heads, 96.0 without the gate", 96, {}, {0}, kKeep, kKeep2, kKeep2, {}},
      {"tails, near", 40, {}, {kHalf}, 0, 0x200, 0x400, {}},
      {"tails, held far press", 100, {}, {kHalf}, 8, 0x200, 0x100, {}},
      {"tails, 160.0: only 101", 160, {0}, {kHalf, 0}, kKeep, kKeep2, kKeep2, {101}},
      {"tails, 192.0: nothing", 192, {0}, {kHalf}, kKeep, kKeep2, kKeep2, {}},
  };
  for (const Case& c : cases) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (twin ? " B" : " A"));
      Reset();
      open_gates_ = c.gates;
      Target(c.dx);
      std::vector<uint32_t> draws = {0};
      draws.insert(draws.end(), c.draws.begin(), c.draws.end());
      ScriptDraws(draws);
      Think(twin);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), twin ? c.twinWord2 : c.word2);
      EXPECT_EQ(Specials(), c.specials);
    }
  }
}

TEST_F(Controller35Test, TheTargetInTheAir) {
  // Standing under an airborne target: the gauge special when it is near enough.
  open_gates_ = {2};
  Target(60, 120);
  ScriptDraws({0});
  Think();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
  // Without it, a standing fighter below presses nothing (the presses need it higher or aloft).
  Reset();
  open_gates_.clear();
  ScriptDraws({0});
  Think();
  EXPECT_EQ(Word(), kKeep);
  // Both aloft, the target higher: the air presses, the twin's far one 0x400.
  for (bool twin : {false, true}) {
    Reset();
    Place(own_, 100 * U, 150 * U, 0);
    Target(60, 100);
    ScriptDraws({0});
    Think(twin);
    EXPECT_EQ(Word(), 0u);
    EXPECT_EQ(Word2(), twin ? 0x400u : 0x200u);
  }
}

// The class's table: the base's view-target step walks toward the opponent in view, then A
// (slot 6) and B (slot 5) decide in turn against the nearest; close by with draw 1 they press
// 0x200 and 0x400 over the walk.
TEST_F(Controller35Test, TheClassTableWalksTowardTheOpponentThenRunsAThenB) {
  GuestAddr c = NewClassController(kControllerKind35Class, ControllerKind35::Construct, own_);
  ExpectThinkApproachesThenDecides(c, own_, target_, 40,
                                   {{"A presses, B's roll fails", {0, kHalf}, 0, 0x200, 3},
                                    {"A's roll fails, B presses", {kNo, 0, kHalf}, 0, 0x400, 3}});
}

}  // namespace
}  // namespace qf::test
