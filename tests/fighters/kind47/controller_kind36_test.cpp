// ControllerKind36's move choice: the action-bound inputs before the roll, the lane special by
// depth, a refused gauge check going on, the bands with no draw, 11a's single word, B's codes and
// buttons, an empty handle, and the think entry's choice by option.
#include <gtest/gtest.h>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind47/fighter_kind47.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class Controller36Test : public KindDuelTest {
 protected:
  // Gauge B empty: the gauge cases fill it.
  Controller36Test() : KindDuelTest(sizeof(FighterKind47)) { F(own_).object.actor.gaugeB = 0; }
  void A() { ControllerKind36::ChooseMoveA(g(), controller_); }
  void B() { ControllerKind36::ChooseMoveB(g(), controller_); }
};

TEST_F(Controller36Test, Action226RefillsOnlyBeyond192) {
  action_ = 226;
  Place(target_, 292 * U, 200 * U, 0);  // dx exactly 192.0: falls through to the roll
  ScriptDraws({kNo});
  A();
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(DrawsMade(), 1u);
  Place(target_, 292 * U + 1, 200 * U, 0);
  ScriptDraws({});
  A();
  EXPECT_EQ(Word(), 0x200u);
  EXPECT_EQ(Word2(), 0xA5u);
  EXPECT_EQ(DrawsMade(), 0u);
}

TEST_F(Controller36Test, TheLaneSpecialFollowsDepth) {
  open_gates_ = {2};
  const std::pair<int32_t, uint32_t> lanes[] = {{-5 * U, 102}, {100 * U, 105}, {192 * U, 106}};
  for (auto [z, code] : lanes) {
    Body(own_).position[2] = z;
    Body(target_).position[2] = z;
    Place(target_, 300 * U, 200 * U, z);
    ScriptDraws({0});
    A();
    ScriptDraws({0});
    B();
  }
  // B's special at or below depth 0 is 104.
  EXPECT_EQ(Specials(), (std::vector<uint32_t>{102, 104, 105, 105, 106, 106}));
}

TEST_F(Controller36Test, ARefusedGaugeCheckInStepSixGoesOn) {
  GameStateView(g()).profile.flagWord = ProfileRecord::kOptionAction25Alt;
  open_gates_ = {0, 2};
  Body(own_).position[2] = 100 * U;
  Place(target_, 300 * U, 200 * U, 100 * U);
  ScriptDraws({0, 0});
  A();
  RuleOption(true);  // gauge B 0 covers no ratio cost
  ScriptDraws({0, 0});
  A();
  EXPECT_EQ(Specials(), (std::vector<uint32_t>{102, 105}));
}

TEST_F(Controller36Test, FarApartOnTheGroundWithoutADrawWritesNothing) {
  Place(target_, 700 * U, 200 * U, 0);
  ScriptDraws({0, kNo, kNo});
  A();
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(Word2(), 0xA5u);
  EXPECT_TRUE(Specials().empty());
}

TEST_F(Controller36Test, Step11aWritesTheFirstWordOnly) {
  Place(target_, 300 * U, 200 * U, 0);
  ScriptDraws({0, kNo, 0});
  A();
  EXPECT_EQ(Word(), 9u);
  EXPECT_EQ(Word2(), 0xA5u);
}

TEST_F(Controller36Test, BTakesItsOwnCodesAndButtons) {
  // Step 8: (0, 0x200) against (0, 9).
  Place(target_, 400 * U, 200 * U, 0);
  ScriptDraws({0, 0});
  A();
  EXPECT_EQ(Word2(), 0x200u);
  Reset();
  ScriptDraws({0, 0});
  B();
  EXPECT_EQ(Word2(), 9u);
  // Step 13a from above: 102 against 200.
  Reset();
  open_gates_ = {5};
  Place(own_, 100 * U, 40 * U, 0);
  Place(target_, 150 * U, 200 * U, 0);
  ScriptDraws({0, kNo, 0});
  A();
  ScriptDraws({0, kNo, 0});
  B();
  EXPECT_EQ(Specials(), (std::vector<uint32_t>{102, 200}));
  // Step 14 with gate 4 closed: A writes nothing, B goes on to (0, 0x400).
  Reset();
  open_gates_ = {};
  Place(own_, 100 * U, 150 * U, 0);
  Place(target_, 250 * U, 100 * U, 0);
  ScriptDraws({0, kNo});
  A();
  EXPECT_EQ(Word(), 0x5Au);
  ScriptDraws({0, kNo});
  B();
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(Word2(), 0x400u);
}

TEST_F(Controller36Test, AnEmptyHandleWritesNothing) {
  GuestAddr alone = NewDuel(own_, 0);
  action_ = 226;
  Place(target_, 900 * U, 200 * U, 0);
  ControllerKind36::ChooseMoveA(g(), alone);
  EXPECT_EQ(Word(), 0x5Au);
}

TEST_F(Controller36Test, ThinkPicksTheSecondDecisionUnderTheOption) {
  std::vector<uint32_t> called;
  GuestAddr table = Alloc(64);
  for (uint32_t slot : {ControllerKind36::kSlotDecideFirst, ControllerKind36::kSlotDecideSecond}) {
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [&called, slot](Guest g) {
      called.push_back(slot);
      g.ctx.r3.u64 = 0;
    });
    g().set_u32(table + 4 * slot, fake);
  }
  GuestAddr c = Alloc(64);
  g().set_u32(c, table);
  ControllerKind36::Think(g(), c);
  RuleOption(true);
  ControllerKind36::Think(g(), c);
  EXPECT_EQ(called, (std::vector<uint32_t>{ControllerKind36::kSlotDecideFirst,
                                           ControllerKind36::kSlotDecideSecond}));
}

// The class's table: the view-target step walks toward an opponent in view, the nearest is the
// opponent of the think entry (its first decision, slot 7).
TEST_F(Controller36Test, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind36Class, ControllerKind36::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
