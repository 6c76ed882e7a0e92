// ControllerKind03's decision: the difficulty roll, the depth test, the bands of the standing
// duel, the specials by gate, and the draws that the conditions before them spare.
#include <gtest/gtest.h>

#include <span>

#include "fighters/kind02/fighter_kind02.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class Controller03Test : public KindDuelTest {
 protected:
  Controller03Test() : KindDuelTest(sizeof(FighterKind02)) {}
  void Decide() { ControllerKind03::Decide(g(), controller_); }
  // The standing duel at dx (whole units) with the draw of 2 non-zero (`half`) or zero.
  struct Band {
    int32_t dx;
    bool half;
    uint32_t word, word2;
  };
  void ExpectBands(std::span<const Band> bands, void (*think)(Guest, GuestAddr)) {
    for (const Band& c : bands) {
      SCOPED_TRACE(testing::Message() << c.dx << (c.half ? " non-zero" : " zero"));
      F(own_).input.pad.held = 0x5A;
      F(own_).input.pad.pressed = 0xA5;
      Place(target_, 100 * U + c.dx * U, 200 * U, 0);
      ScriptDraws({0, c.half ? kNo : 0});
      think(g(), controller_);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), c.word2);
    }
  }
};

TEST_F(Controller03Test, AFailedRollWritesNothingNotEvenTheAction52Word) {
  action_ = 52;
  Place(target_, 110 * U, 200 * U, 0);
  ScriptDraws({kNo});
  Decide();
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(Word2(), 0xA5u);
  EXPECT_TRUE(Specials().empty());
}

TEST_F(Controller03Test, AnEmptyOpponentSkipsTheFrame) {
  GuestAddr c = NewDuel(own_, 0);
  ScriptDraws({0, 0});
  ControllerKind03::Decide(g(), c);
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(Word(), 0x5Au);
}

TEST_F(Controller03Test, DepthSixteenIsAlignedAndTheNextUnitIsApart) {
  Place(target_, 140 * U, 200 * U, 16 * U);
  ScriptDraws({0, kNo});  // the roll, then a non-zero half
  Decide();
  EXPECT_EQ(Word(), Fighter::kInputRight);
  EXPECT_EQ(Word2(), 512u);

  F(own_).input.pad.held = 0x5A;
  Place(target_, 140 * U, 200 * U, 16 * U + 1);
  ScriptDraws({0, kNo});
  Decide();
  EXPECT_EQ(Word(), 0x5Au);  // apart, and gate 6 shut: nothing
  EXPECT_EQ(DrawsMade(), 1u);
}

TEST_F(Controller03Test, BandEdgesOfTheStandingDuel) {
  const uint32_t t = Fighter::kInputRight;
  const Band cases[] = {
      {55, true, t, 512},  {56, true, 0, 256},  {63, true, 0, 256},      {64, true, t, 256},
      {80, true, t, 512},  {96, true, 0, 512},  {127, true, 0, 512},     {63, false, 2, 256},
      {64, false, 2, 512}, {95, false, 2, 512}, {96, false, t + 2, 512}, {127, false, t + 2, 512},
  };
  ExpectBands(cases, &ControllerKind03::Decide);
}

TEST_F(Controller03Test, TheStepTowardAFarOpponentWritesTheFirstWordOnly) {
  action_ = 52;
  Place(target_, 100 * U + 130 * U, 200 * U, 0);
  ScriptDraws({0, 0});
  Decide();
  EXPECT_EQ(Word(), Fighter::kInputRight + 1);
  EXPECT_EQ(Word2(), 4096u);  // from the action-52 step, kept
}

TEST_F(Controller03Test, FarSpecialsNeedTheirGateAndDraw) {
  // Beyond 128.0 on the non-zero half: special 101 through gate 0 within 384.0.
  Place(target_, 100 * U + 200 * U, 200 * U, 0);
  ScriptDraws({0, kNo, 0});
  Decide();
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(DrawsMade(), 2u);  // the gate is shut: no chance drawn
  open_gates_ = {0};
  ScriptDraws({0, kNo, 0});
  Body(own_).facing = 1;
  Decide();
  ASSERT_EQ(Specials(), std::vector<uint32_t>{101});
  // The value byte is the fighter's facing (after the turn toward the opponent).
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, Body(own_).facing);
  ScriptDraws({0, 0, 0});
  Decide();
  EXPECT_EQ(Specials(), (std::vector<uint32_t>{101, 100}));
}

TEST_F(Controller03Test, ApartInDepthTheGaugeSpecialDrawsBeforeItsGaugeTest) {
  Place(target_, 150 * U, 200 * U, 40 * U);
  open_gates_ = {6};
  F(own_).object.actor.gaugeB = 16;  // not above half of 32
  ScriptDraws({0, 0});
  Decide();
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(DrawsMade(), 2u);
  F(own_).object.actor.gaugeB = 17;
  ScriptDraws({0, 0});
  Decide();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
}

TEST_F(Controller03Test, AnOpponentInTheAirGetsSpecial102WithoutADraw) {
  Place(target_, 150 * U, 150 * U, 0);
  open_gates_ = {2};
  ScriptDraws({0});
  Decide();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{102});
  EXPECT_EQ(DrawsMade(), 1u);
}

TEST_F(Controller03Test, FromAboveExactly128ReachesNeitherSpecial4) {
  Place(own_, 100 * U, 50 * U, 0);
  Place(target_, 228 * U, 180 * U, 0);
  ScriptDraws({0, 0, 0});
  Decide();
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(Word(), 0x5Au);
  Place(target_, 229 * U, 180 * U, 0);
  ScriptDraws({0, 0});
  Decide();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{4});
  // Close from above: the press of 2 / 256.
  Place(target_, 130 * U, 100 * U, 0);
  ScriptDraws({0});
  Decide();
  EXPECT_EQ(Word(), 2u);
  EXPECT_EQ(Word2(), 256u);
}

TEST_F(Controller03Test, TheThinkEntryChoosesTheTwinUnderTheRuleOption) {
  // Grounded at dx 100 with a non-zero half: Decide presses (0, 512), the twin down toward the
  // target with 0x400.
  Place(target_, 200 * U, 200 * U, 0);
  ScriptDraws({0, kNo});
  ControllerKind03::Think(g(), controller_);
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(Word2(), 512u);
  RuleOption(true);
  ScriptDraws({0, kNo});
  ControllerKind03::Think(g(), controller_);
  EXPECT_EQ(Word(), Fighter::kInputRight | Fighter::kInputDown);
  EXPECT_EQ(Word2(), 0x400u);
}

TEST_F(Controller03Test, ThinkByDistanceBandsOfTheStandingDuel) {
  const uint32_t t = Fighter::kInputRight, down = Fighter::kInputDown;
  const Band cases[] = {
      {55, true, t, 0x400},          {56, true, 0, 0x100},        {64, true, t, 0x200},
      {80, true, t, 0x400},          {96, true, t | down, 0x400}, {127, true, t | down, 0x400},
      {63, false, down, 0x100},      {64, false, down, 0x400},    {96, false, t | down, 0x200},
      {127, false, t | down, 0x200},
  };
  ExpectBands(cases, &ControllerKind03::ThinkByDistance);
  // At dx 128.0 exactly the step toward the target does not apply; with its gate shut the last
  // band row draws no chance and nothing is written.
  F(own_).input.pad.held = 0x5A;
  Place(target_, 228 * U, 200 * U, 0);
  ScriptDraws({0, kNo});
  ControllerKind03::ThinkByDistance(g(), controller_);
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(DrawsMade(), 2u);
}

TEST_F(Controller03Test, ThinkByDistanceInTheAirAndWithoutATarget) {
  // Both in the air, the target higher and close: (0, 0x400) where Decide presses 512.
  Place(own_, 100 * U, 150 * U, 0);
  Place(target_, 160 * U, 100 * U, 0);
  ScriptDraws({0});
  ControllerKind03::ThinkByDistance(g(), controller_);
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(Word2(), 0x400u);
  // Action 52 alone leaves 0x1000 in input word 2.
  action_ = 52;
  F(own_).input.pad.held = 0x5A;
  Place(target_, 400 * U, 100 * U, 0);
  ScriptDraws({0});
  ControllerKind03::ThinkByDistance(g(), controller_);
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(Word2(), 0x1000u);
  // An empty target: no roll, nothing written.
  GuestAddr c = NewDuel(own_, 0);
  F(own_).input.pad.pressed = 0xA5;
  ScriptDraws({0});
  ControllerKind03::ThinkByDistance(g(), c);
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(Word2(), 0xA5u);
}

// The class's table: the view-target step walks toward an opponent in view, the nearest is the
// think entry's opponent.
TEST_F(Controller03Test, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind03Class, ControllerKind03::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
