// ControllerKind30: the think (finished without its fighter, the state step repeated outside
// stage events), the state step (the openings, normal play, the walk out of view) and its two
// decisions on one table: the depth, the walk band, the coin's bands, the window move and the
// general rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind44/fighter_kind44.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using C = ControllerKind30;

class Controller30Test : public KindDuelTest {
 protected:
  Controller30Test() : KindDuelTest(sizeof(FighterKind44)) {}
  void Decide(bool b) {
    if (b) {
      C::ChooseAttackB(g(), controller_);
    } else {
      C::ChooseAttackA(g(), controller_);
    }
  }
  FighterController& Ctl(GuestAddr c) { return g().ref<FighterController>(c); }
};

TEST_F(Controller30Test, TheThinkEndsWithoutItsFighterAndRepeatsTheStepOutsideEvents) {
  GuestAddr lone = NewKindController(0);
  C::Think(g(), lone);
  EXPECT_EQ(Ctl(lone).dropped, 1);
  EXPECT_TRUE(controller_calls_.empty());
  GuestAddr c = NewKindController(own_);
  controller_answers_[C::kSlotStepState] = 1;
  Event(1);
  C::Think(g(), c);
  EXPECT_TRUE(controller_calls_.empty());
  Event(0);
  C::Think(g(), c);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotStepState});
  EXPECT_EQ(Ctl(c).dropped, 0);
}

TEST_F(Controller30Test, TheStepOpensToPlayOrToLeavingAndWalksTheFighterOut) {
  for (int16_t opening : {int16_t(0), int16_t(1)}) {
    GuestAddr c = NewKindController(own_);
    Ctl(c).parameter = opening;
    Ctl(c).viewTargetTimer = 5;
    slot_calls_.clear();
    EXPECT_EQ(C::StepState(g(), c), 1u);
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
    EXPECT_EQ(F(own_).object.actor.command, 2);
    EXPECT_EQ(Ctl(c).viewTargetTimer, 0);
    EXPECT_EQ(Ctl(c).parameter, opening == 0 ? 16 : 17);
  }
  GuestAddr c = NewKindController(own_);
  Ctl(c).parameter = 16;
  C::StepState(g(), c);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotDecide});
  // Leaving: action 107 becomes 101 with command 1 in the same step.
  Ctl(c).parameter = 17;
  int started = 0;
  AnswerWith(kind_slot::kCurrentAction, [&](GuestAddr) { return started ? 101u : 107u; });
  AnswerWith(kind_slot::kStartSequence, [&](GuestAddr) {
    ++started;
    return 0u;
  });
  slot_calls_.clear();
  C::StepState(g(), c);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{101});
  EXPECT_EQ(F(own_).object.actor.command, 1);
  EXPECT_EQ(Ctl(c).parameter, 17);
  // Past the view's left edge by more than 128.0: both retire.
  Body(own_).position[0] = Fixed16(-1000 - 128) - 1;
  C::StepState(g(), c);
  EXPECT_EQ(Ctl(c).parameter, 48);
  EXPECT_EQ(g().ref<GameObject>(own_).finished, 1);
  C::StepState(g(), c);
  EXPECT_EQ(Ctl(c).parameter, 49);
  EXPECT_EQ(Ctl(c).dropped, 1);
}

TEST_F(Controller30Test, TheDepthBoundAndTheWalkBand) {
  Target(20, kFloor, 16 * U);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Word(), 0u);  // r = 0 below 40.0: leaf D
  EXPECT_EQ(Word2(), 0x200u);
  Reset();
  Target(20, kFloor, 16 * U + 1);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Word(), kKeep);
  // 128.0 exactly: no 1-in-15 draw, but the coin is drawn.
  Reset();
  Target(128);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(DrawsMade(), 2u);
  EXPECT_EQ(Word(), 8u);  // r = 0 below 192.0: leaf A
  Reset();
  Target(150);
  ScriptDraws({0, 0});
  Decide(false);
  EXPECT_EQ(Word(), 8u | 1u);
  EXPECT_EQ(Word2(), kKeep2);
}

TEST_F(Controller30Test, TheCoinsBandsAndTheWindowMove) {
  struct Case {
    int32_t dx;
    uint32_t r;
    uint32_t word, word2, bWord2;
  };
  const uint32_t T = 8;
  const Case cases[] = {
      {30, 0, 0, 0x200, 0x200},     {50, 0, T | 2, 0x100, 0x100}, {170, 0, T, 0x200, 0x400},
      {30, kHalf, T, 0x200, 0x400}, {60, kHalf, 0, 0x100, 0x100},
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(std::to_string(c.dx) + (b ? " B" : " A"));
      Reset();
      Target(c.dx);
      ScriptDraws({0, c.r});
      Decide(b);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), b ? c.bWord2 : c.word2);
    }
  }
  // Heads beyond 96.0: window 0, in view, within 512.0, the gauge and a 1-in-16 give 300.
  Reset();
  Target(300);
  open_gates_ = {0};
  ScriptDraws({0, kHalf, 0});
  Decide(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
  EXPECT_EQ(Word(), kKeep);
  // Out of the first view range (B reads the second): nothing for A.
  Reset();
  PlayWork& w = g().ref<PlayWork>(GetPlayWork(g()));
  w.scrollLeft = Fixed16(500);
  ScriptDraws({0, kHalf, 0});
  Decide(false);
  EXPECT_TRUE(Specials().empty());
  ScriptDraws({0, kHalf, 0});
  Decide(true);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
}

TEST_F(Controller30Test, TheGeneralRulesActInOrder) {
  struct Case {
    int32_t ownY, targetY, targetFloor, dx;
    uint32_t word2;  // kKeep2: nothing
  };
  const Case cases[] = {
      // Own on the ground, target in the air: C near, D within reach.
      {kFloor, 150, kFloor, 50, 0x100},
      {kFloor, 150, kFloor, 150, 0x200},
      {kFloor, 150, kFloor, 250, kKeep2},
      // Own higher than a standing target: C near only.
      {150, kFloor, kFloor, 50, 0x100},
      {150, kFloor, kFloor, 150, kKeep2},
      // Both in the air, the own fighter lower.
      {150, 100, kFloor, 150, 0x200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ownY) + " " + std::to_string(c.dx));
    Reset();
    Body(own_).position[1] = c.ownY * U;
    Place(target_, (100 + c.dx) * U, c.targetY * U, 0);
    Body(target_).familyWord = uint32_t(c.targetFloor * U);
    ScriptDraws({0});
    Decide(false);
    EXPECT_EQ(Word2(), c.word2);
  }
}

// The class's table: the decision slot that normal play runs is the view-target step, which
// walks toward the opponent in view and takes the nearest for the decisions.
TEST_F(Controller30Test, TheClassTablesDecisionSlotWalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind30Class, ControllerKind30::Construct, own_);
  g().ref<FighterController>(c).parameter = ControllerState::kRunning;
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
