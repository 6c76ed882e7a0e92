// ControllerKind14: its state step (the fighter set up standing or in the air, the decision slot,
// the finish states) and its two decisions on one table: the beam's release, the walk band, the
// bands by coin, the separate draws of the far specials, and the air tiers where B differs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighters/kind10/fighter_kind10.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using C = ControllerKind14;

class Controller14Test : public KindDuelTest {
 protected:
  Controller14Test() : KindDuelTest(sizeof(FighterKind10)) {}
  void Decide(bool b) {
    if (b) {
      C::ChooseAttackB(g(), controller_);
    } else {
      C::ChooseAttackA(g(), controller_);
    }
  }
};

TEST_F(Controller14Test, TheThinkSetsTheFighterUpThenRunsTheDecision) {
  // On the floor: standing action 16 as command 2, speeds cleared.
  GuestAddr c = NewKindController(own_);
  g().ref<FighterController>(c).viewTargetTimer = 9;
  Body(own_).velocity[0] = 5;
  EXPECT_EQ(C::Think(g(), c), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ(F(own_).object.actor.command, 2);
  EXPECT_EQ(Body(own_).velocity[0], 0);
  EXPECT_EQ(g().ref<FighterController>(c).viewTargetTimer, 0);
  EXPECT_EQ(g().ref<FighterController>(c).parameter, 16);
  EXPECT_EQ(C::Think(g(), c), 1u);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotDecide});
  // In the air: only slot 63, and the state is 16 all the same.
  slot_calls_.clear();
  GuestAddr air = NewKindController(own_);
  Body(own_).position[1] = kFloor * U - 1;
  EXPECT_EQ(C::Think(g(), air), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kFinishActionAirborne});
  EXPECT_EQ(g().ref<FighterController>(air).parameter, 16);
  // The finish states mark the controller; without an own fighter the first state waits.
  g().ref<FighterController>(air).parameter = 48;
  EXPECT_EQ(C::Think(g(), air), 1u);
  EXPECT_EQ(g().ref<FighterController>(air).parameter, 49);
  EXPECT_EQ(g().ref<FighterController>(air).dropped, 1);
  GuestAddr lone = NewKindController(0);
  EXPECT_EQ(C::Think(g(), lone), 1u);
  EXPECT_EQ(g().ref<FighterController>(lone).parameter, 0);
}

TEST_F(Controller14Test, NothingWithoutBothFightersOrTooMuchDepth) {
  Target(20, kFloor, 16 * U + 1);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Word(), kKeep);
  Target(20, kFloor, 16 * U);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Word(), 2u);  // the coin's 0 side below 48.0: down and 0x100
  EXPECT_EQ(Word2(), 0x100u);
  Reset();
  GuestAddr lone = NewDuel(own_, 0);
  ScriptDraws({0, 0});
  C::ChooseAttackA(g(), lone);
  EXPECT_EQ(Word(), kKeep);
  EXPECT_EQ(DrawsMade(), 0u);
}

TEST_F(Controller14Test, WhileTheBeamRunsOnlyItsReleaseIsPressedAndOnlyNear) {
  action_ = 221;
  for (int32_t dx : {127, 128, 140}) {
    Reset();
    Target(dx);
    ScriptDraws({0, kNo});
    Decide(false);
    EXPECT_EQ(Word(), kKeep) << dx;
    EXPECT_EQ(Word2(), dx < 128 ? 0x400u : kKeep2) << dx;
  }
}

TEST_F(Controller14Test, TheGroundBandsByCoin) {
  struct Case {
    int32_t dx;
    uint32_t r;
    uint32_t aWord, aWord2, bWord, bWord2;
  };
  const uint32_t T = 8;
  const Case cases[] = {
      {40, kHalf, T, 0x200, T, 0x400},  {50, kHalf, 0, 0x100, 0, 0x100},
      {70, kHalf, 0, 0x200, 0, 0x200},  {90, kHalf, T, 0x100, T | 2, 0x200},
      {110, kHalf, T, 0x200, T, 0x400}, {40, 0, 2, 0x100, 2, 0x100},
      {70, 0, 2, 0x200, 2, 0x400},
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(std::to_string(c.dx) + (b ? " B" : " A") + (c.r ? " heads" : " tails"));
      Reset();
      Target(c.dx);
      // The roll, the 1-in-64 of special 300 (window 3 shut: not drawn), the coin.
      ScriptDraws({0, c.r});
      Decide(b);
      EXPECT_EQ(Word(), b ? c.bWord : c.aWord);
      EXPECT_EQ(Word2(), b ? c.bWord2 : c.aWord2);
      EXPECT_TRUE(Specials().empty());
    }
  }
}

TEST_F(Controller14Test, TheWalkBandAndTheFarSpecialsDrawSeparately) {
  // 128.0 exactly: no walk draw; the coin's heads with window 0 shut: nothing.
  Target(128);
  ScriptDraws({0, kHalf});
  Decide(false);
  EXPECT_EQ(Word(), kKeep);
  EXPECT_EQ(DrawsMade(), 2u);
  // Inside the band with a 0 draw: the walk toward the target, no turn.
  Reset();
  Target(150);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Word(), 8u | 1u);
  EXPECT_EQ(Word2(), kKeep2);
  // Window 0 open at 200.0: the first 1-in-16 fails, the second gives 101.
  Reset();
  Target(200);
  open_gates_ = {0};
  ScriptDraws({0, kHalf, kNo, 0});
  Decide(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{101});
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, Body(own_).facing);
}

TEST_F(Controller14Test, Special300NeedsWindow3TheDrawAndTheGauge) {
  Target(20);
  open_gates_ = {3};
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
  // Too little gauge B: the coin's bands instead.
  slot_calls_.clear();
  F(own_).object.actor.gaugeB = 0;
  ScriptDraws({0, 0, 0});
  Decide(false);
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(Word2(), 0x100u);
}

TEST_F(Controller14Test, TheAirTiersDifferInB) {
  struct Case {
    int32_t dx, dy;
    uint32_t aWord2, bWord2;  // kKeep2: nothing
  };
  const Case cases[] = {{50, 70, 0x100, 0x100},
                        {90, 90, 0x200, 0x400},
                        {110, 90, 0x200, 0x200},
                        {110, 100, kKeep2, kKeep2}};
  // The own fighter in the air above the target.
  Body(own_).position[1] = 150 * U;
  Body(own_).familyWord = kFloor * U;
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(std::to_string(c.dx) + (b ? " B" : " A"));
      Reset();
      Place(target_, (100 + c.dx) * U, (150 + c.dy) * U, 0);
      Body(target_).familyWord = uint32_t((150 + c.dy) * U);
      ScriptDraws({0});
      Decide(b);
      EXPECT_EQ(Word2(), b ? c.bWord2 : c.aWord2);
      if (Word2() != kKeep2) {
        EXPECT_EQ(Word(), 2u);
      }
    }
  }
}

// The class's table: the decision slot that the running think calls is the view-target step,
// which walks toward the opponent in view and takes the nearest for the decisions.
TEST_F(Controller14Test, TheClassTablesDecisionSlotWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind14Class, ControllerKind14::Construct, own_);
  g().ref<FighterController>(c).parameter = ControllerState::kRunning;
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
