// ControllerKind04's decisions: the difficulty roll, the depth test and its specials, the bands
// of the standing duel, the opponent in the air, the vertical cases, and the three places where
// the twin writes 1024.
#include <gtest/gtest.h>

#include <set>

#include "fighters/kind03/fighter_kind03.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

class Controller04Test : public KindDuelTest {
 protected:
  Controller04Test() : KindDuelTest(sizeof(FighterKind03)) {}
  // The input words planted again, the slot calls kept: a case reads the specials of several
  // decisions.
  void Reset() {
    F(own_).input.pad.held = kKeep;
    F(own_).input.pad.pressed = kKeep2;
  }
  void Decide(bool alt = false) {
    if (alt) {
      ControllerKind04::DecideAlt(g(), controller_);
    } else {
      ControllerKind04::Decide(g(), controller_);
    }
  }
};

TEST_F(Controller04Test, AFailedRollWritesNothingNotEvenTheAction52Word) {
  action_ = 52;
  Place(target_, 110 * U, 200 * U, 0);
  ScriptDraws({kNo});
  Decide();
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(Word2(), 0xA5u);
  // An empty opponent skips the frame before any draw.
  GuestAddr c = NewDuel(own_, 0);
  ScriptDraws({0, 0});
  ControllerKind04::Decide(g(), c);
  EXPECT_EQ(DrawsMade(), 0u);
}

TEST_F(Controller04Test, DepthSixteenIsAlignedAndApartTheSpecialsGoByGate) {
  Place(target_, 150 * U, 200 * U, 16 * U);  // aligned: the close game at 50.0
  ScriptDraws({0, kNo});
  Decide();
  EXPECT_EQ(Word(), Fighter::kInputRight);
  EXPECT_EQ(Word2(), 512u);
  // Apart: 303 needs gate 8 and 64.0; 302 gate 7 and 128.0; 300 gate 5 and 256.0.
  struct Case {
    int32_t dx;
    std::set<uint32_t> gates;
    std::vector<uint32_t> specials;
  };
  const Case cases[] = {
      {63, {8, 7, 5}, {303}},  {64, {8, 7, 5}, {302}}, {127, {8, 5}, {300}},
      {200, {8, 7, 5}, {300}}, {256, {8, 7, 5}, {}},   {10, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    slot_calls_.clear();
    open_gates_ = c.gates;
    Place(target_, 100 * U + c.dx * U, 200 * U, 17 * U);
    ScriptDraws({0, 0});
    Decide();
    EXPECT_EQ(Specials(), c.specials);
  }
}

TEST_F(Controller04Test, ARefusedGaugeDrawsNoNumber) {
  Place(target_, 110 * U, 200 * U, 40 * U);
  open_gates_ = {8};
  F(own_).object.actor.gaugeB = 0;
  ScriptDraws({0, 0});
  Decide();
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(DrawsMade(), 1u);  // the roll alone
}

TEST_F(Controller04Test, BandEdgesOfTheStandingDuel) {
  struct Case {
    int32_t dx;
    bool half;
    uint32_t word, word2, alt2;
  };
  const uint32_t t = Fighter::kInputRight;
  const Case cases[] = {
      {55, true, t, 512, 1024}, {56, true, 0, 256, 256},      {64, true, t, 256, 256},
      {80, true, 0, 512, 512},  {96, true, t, 512, 1024},     {127, true, t, 512, 1024},
      {79, false, 2, 256, 256}, {80, false, t + 2, 512, 512}, {95, false, t + 2, 512, 512},
  };
  for (const Case& c : cases) {
    for (bool alt : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.dx << (c.half ? " non-zero" : " zero") << alt);
      Reset();
      Place(target_, 100 * U + c.dx * U, 200 * U, 0);
      ScriptDraws({0, c.half ? kNo : 0});
      Decide(alt);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), alt ? c.alt2 : c.word2);
    }
  }
}

TEST_F(Controller04Test, TheStepTowardAFarOpponentAndTheSpecialsOfTheStandingDuel) {
  action_ = 52;
  Place(target_, 230 * U, 200 * U, 0);
  ScriptDraws({0, 0});
  Decide();
  EXPECT_EQ(Word(), Fighter::kInputRight + 1);
  EXPECT_EQ(Word2(), 4096u);
  action_ = 0;
  // 305 from 128.0 on the close half, gate 10 asked before the distance.
  open_gates_ = {10};
  Place(target_, 300 * U, 200 * U, 0);
  ScriptDraws({0, kNo, 0});  // the 15-draw does not apply beyond 160.0
  Decide();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{305});
  // 103 on the zero half within 64.0 through gate 1.
  open_gates_ = {1};
  Place(target_, 130 * U, 200 * U, 0);
  ScriptDraws({0, 0});
  Decide();
  EXPECT_EQ(Specials(), (std::vector<uint32_t>{305, 103}));
}

TEST_F(Controller04Test, AnOpponentInTheAirAndTheVerticalCases) {
  // F standing, O above its floor: 304 first, then 2/512 (1024 for the twin) close, then 105/106.
  open_gates_ = {9};
  Place(target_, 130 * U, 150 * U, 0);
  ScriptDraws({0, 0});
  Decide();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{304});
  open_gates_ = {};
  for (bool alt : {false, true}) {
    Reset();
    Place(target_, 120 * U, 150 * U, 0);
    ScriptDraws({0});
    Decide(alt);
    EXPECT_EQ(Word(), 2u);
    EXPECT_EQ(Word2(), alt ? 1024u : 512u);
  }
  open_gates_ = {0};
  Place(target_, 190 * U, 150 * U, 0);
  ScriptDraws({0});
  Decide();
  Place(target_, 220 * U, 100 * U, 0);
  ScriptDraws({0});
  Decide();
  EXPECT_EQ(Specials(), (std::vector<uint32_t>{304, 105, 106}));
  // F above O, both in the air: 0/256 near, 0/512 (1024 for the twin) in the second window.
  open_gates_ = {};
  Body(own_).familyWord = 300 * U;
  Body(target_).familyWord = 300 * U;
  Place(target_, 150 * U, 290 * U, 0);
  for (bool alt : {false, true}) {
    Reset();
    ScriptDraws({0});
    Decide(alt);
    EXPECT_EQ(Word(), 0u);
    EXPECT_EQ(Word2(), 256u);
    Reset();
    Place(target_, 180 * U, 290 * U, 0);
    ScriptDraws({0});
    Decide(alt);
    EXPECT_EQ(Word2(), alt ? 1024u : 512u);
    Place(target_, 150 * U, 290 * U, 0);
  }
  // F below O in the air: the second window writes 512 for both.
  Place(target_, 180 * U, 150 * U, 0);
  for (bool alt : {false, true}) {
    Reset();
    ScriptDraws({0});
    Decide(alt);
    EXPECT_EQ(Word(), 0u);
    EXPECT_EQ(Word2(), 512u);
  }
}

// The class's table: the view-target step walks toward an opponent in view, the nearest is the
// think entry's opponent.
TEST_F(Controller04Test, TheClassTableWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind04Class, ControllerKind04::Construct, own_);
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
