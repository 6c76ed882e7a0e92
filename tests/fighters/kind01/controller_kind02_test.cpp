// ControllerKind02: its construction, the think entry through slot 7, the state step over the
// states 0, 16, 48 and 49, and the two decision routines' lists, bands, draws and columns.
#include <gtest/gtest.h>

#include "fighters/kind01/controller_kind02.h"
#include "fighters/kind01/fighter_kind01.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using C = ControllerKind02;

class ControllerKind02Test : public KindFighterTest {
 protected:
  FighterController& View(GuestAddr c) { return g().ref<FighterController>(c); }
};

TEST_F(ControllerKind02Test, TheConstructorBuildsTheBaseAndStoresTheClassTable) {
  GuestAddr c = Alloc(sizeof(ControllerKind02));
  for (uint32_t i = 0; i < sizeof(ControllerKind02); i += 4) g().set_u32(c + i, 0xA5A5A5A5);
  EXPECT_EQ(C::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), C::kVTable);
  EXPECT_EQ(View(c).parameter, 0);
  EXPECT_EQ(View(c).dropped, 0);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::fighter)), 0u);
}

TEST_F(ControllerKind02Test, TheThinkRunsSlot7AndAnswers1Whatever) {
  GuestAddr c = NewKindController(NewKind(sizeof(Fighter)));
  for (uint32_t answer : {0u, 1u, 0x55u}) {
    controller_calls_.clear();
    controller_answers_[C::kSlotStepState] = answer;
    EXPECT_EQ(C::Think(g(), c), 1u);
    EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotStepState});
  }
}

TEST_F(ControllerKind02Test, TheStateStepStartsRunsAndFinishes) {
  GuestAddr c = NewKindController(NewKind(sizeof(Fighter)));
  controller_answers_[C::kSlotDecide] = 0x33;
  View(c).viewTargetTimer = 12;
  // Fresh: the work word cleared and running, but no decision this step.
  EXPECT_EQ(C::StepState(g(), c), 1u);
  EXPECT_EQ(View(c).parameter, 16);
  EXPECT_EQ(View(c).viewTargetTimer, 0);
  EXPECT_TRUE(controller_calls_.empty());
  // Running: the decision's answer is the step's.
  EXPECT_EQ(C::StepState(g(), c), 0x33u);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotDecide});
  EXPECT_EQ(View(c).parameter, 16);
  // A finish requested becomes finished; finished stays so.
  View(c).parameter = 48;
  EXPECT_EQ(C::StepState(g(), c), 1u);
  EXPECT_EQ(View(c).parameter, 49);
  EXPECT_EQ(View(c).dropped, 1);
  View(c).dropped = 0;
  EXPECT_EQ(C::StepState(g(), c), 1u);
  EXPECT_EQ(View(c).parameter, 49);
  EXPECT_EQ(View(c).dropped, 1);
  EXPECT_EQ(controller_calls_.size(), 1u);
}

TEST_F(ControllerKind02Test, OtherStatesAreInert) {
  GuestAddr c = NewKindController(NewKind(sizeof(Fighter)));
  for (int16_t state : std::initializer_list<int16_t>{1, 15, 17, 47, 50, -1}) {
    SCOPED_TRACE(state);
    View(c).parameter = state;
    View(c).viewTargetTimer = 5;
    View(c).dropped = 0;
    EXPECT_EQ(C::StepState(g(), c), 1u);
    EXPECT_EQ(View(c).parameter, state);
    EXPECT_EQ(View(c).viewTargetTimer, 5);
    EXPECT_EQ(View(c).dropped, 0);
  }
  EXPECT_TRUE(controller_calls_.empty());
}

class Controller02ThinkTest : public KindDuelTest {
 protected:
  Controller02ThinkTest() : KindDuelTest(sizeof(FighterKind01)) {}
  void Think(bool twin = false) {
    if (twin) {
      C::ThinkB(g(), controller_);
    } else {
      C::ThinkA(g(), controller_);
    }
  }
};

TEST_F(Controller02ThinkTest, NothingIsWrittenWithoutBothFightersOrAfterAFailedRoll) {
  action_ = 52;
  Target(40);
  ScriptDraws({kNo});
  Think();
  EXPECT_EQ(Word(), kKeep);
  EXPECT_EQ(Word2(), kKeep2);  // not even the action-52 button
  controller_ = NewDuel(own_, 0);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(Word2(), kKeep2);
  // With both and the roll won, action 52 holds 0x1000 unless a press follows.
  controller_ = NewDuel(own_, target_);
  Target(300);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Word2(), 0x1000u);
  EXPECT_EQ(Word(), kKeep);
}

TEST_F(Controller02ThinkTest, ApartInDepthOnlyTheDepthMovesAndExactly16IsNear) {
  open_gates_ = {7, 10, 3};
  struct Case {
    int32_t dx, dz;
    std::vector<uint32_t> specials;
  };
  const Case cases[] = {
      {100, Fixed16(17), {300}}, {200, Fixed16(17), {303}}, {40, Fixed16(16) + 1, {300}},
      {300, Fixed16(17), {}},    {40, Fixed16(16), {106}},  // near: list B's first move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx * 1000 + c.dz / U);
    Reset();
    Target(c.dx, kFloor, c.dz);
    ScriptDraws({0, 0, 0});
    Think();
    EXPECT_EQ(Specials(), c.specials);
    EXPECT_EQ(Word(), kKeep);
  }
}

TEST_F(Controller02ThinkTest, OnTheGroundTheJumpBandIsOpenAndTheCoinPicksTheList) {
  // 128 and 160: no jump draw; list B (the coin's 0) finds nothing there.
  for (int32_t dx : {128, 160}) {
    SCOPED_TRACE(dx);
    Reset();
    Target(dx);
    ScriptDraws({0, 0});
    Think();
    EXPECT_EQ(DrawsMade(), 2u);
    EXPECT_EQ(Word(), kKeep);
    EXPECT_TRUE(Specials().empty());
  }
  // 150: the jump toward the target on its draw, nothing else written.
  Reset();
  Target(150);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Word(), 9u);
  EXPECT_EQ(Word2(), kKeep2);
  // Otherwise list C, whose presses end at 128: only its moves reach 150.
  open_gates_ = {0, 11};
  for (auto [draw, special] : {std::pair{0u, 101u}, std::pair{kNo, 304u}}) {
    Reset();
    ScriptDraws({0, kNo, kHalf, draw, 0});
    Think();
    EXPECT_EQ(Specials(), std::vector<uint32_t>{special});
    EXPECT_EQ(Word(), kKeep);
  }
}

TEST_F(Controller02ThinkTest, TheTwinsDifferOnlyInSomeSecondWords) {
  struct Case {
    int32_t dx;
    uint32_t coin;
    uint32_t word;  // toward the target (+x): 8
    uint32_t a, b;
  };
  const Case cases[] = {
      {60, 0, 2, 0x100, 0x200},       // B2
      {70, 0, 2, 0x200, 0x200},       // B3
      {100, 0, 10, 0x200, 0x400},     // B5
      {50, kHalf, 8, 0x200, 0x400},   // C1
      {60, kHalf, 0, 0x100, 0x100},   // C2
      {70, kHalf, 8, 0x100, 0x200},   // C3
      {120, kHalf, 0, 0x200, 0x400},  // C5
  };
  for (const Case& c : cases) {
    for (bool twin : {false, true}) {
      SCOPED_TRACE(c.dx * 10 + twin);
      Reset();
      Target(c.dx);
      ScriptDraws({0, c.coin});
      Think(twin);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), twin ? c.b : c.a);
    }
  }
}

TEST_F(Controller02ThinkTest, AboveTheTargetTheGatesComeFirstAndGate6ServesBothMoves) {
  // The own fighter in the air 50 above the target on the ground.
  Place(own_, 100 * U, (kFloor - 50) * U, 0);
  // Q1's gate open but dx 60: straight on to Q3's press.
  open_gates_ = {5};
  Target(60);
  ScriptDraws({0});
  Think();
  EXPECT_EQ(Word(), 2u);
  EXPECT_EQ(Word2(), 0x200u);
  EXPECT_EQ(DrawsMade(), 1u);
  // Close: Q1's move on its draw.
  Reset();
  Target(40);
  ScriptDraws({0, 0});
  Think();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{12});
  // Gate 6: below 128 both ways 200, above both 201, at 128 neither (and no draw).
  open_gates_ = {6};
  struct Case {
    int32_t dx, dy;
    std::vector<uint32_t> specials;
  };
  const Case cases[] = {{120, 120, {200}}, {200, 200, {201}}, {128, 60, {}}, {200, 128, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx * 1000 + c.dy);
    Reset();
    Place(own_, 100 * U, (kFloor - c.dy) * U, 0);
    Target(c.dx);
    ScriptDraws({0, 0});
    Think();
    EXPECT_EQ(Specials(), c.specials);
    EXPECT_EQ(DrawsMade(), c.specials.empty() ? 1u : 2u);
  }
}

TEST_F(Controller02ThinkTest, TheTargetInTheAirAndBothInTheAir) {
  // The own fighter on the ground, the target 50 up: P2 at dx 50 with its gate.
  Place(own_, 100 * U, kFloor * U, 0);
  open_gates_ = {2};
  Target(50, kFloor - 50);
  ScriptDraws({0});
  Think();
  EXPECT_EQ(Specials(), std::vector<uint32_t>{104});
  // Both in the air, the target higher: R3's twin presses 0x400.
  open_gates_.clear();
  Place(own_, 100 * U, (kFloor - 20) * U, 0);
  for (bool twin : {false, true}) {
    Reset();
    Target(60, kFloor - 50);
    ScriptDraws({0});
    Think(twin);
    EXPECT_EQ(Word(), 0u);
    EXPECT_EQ(Word2(), twin ? 0x400u : 0x200u);
  }
}

// The class's table: a running controller's decision slot walks toward an opponent in view and
// takes it as the nearest; close by, with every draw 0, its first decision presses (list B's 2 and
// 0x100 at dx 40) over the approach's word.
TEST_F(ControllerKind02Test, TheClassTableWalksTowardTheOpponentInViewAndDecidesAgainstIt) {
  GuestAddr own = NewKind(sizeof(FighterKind01));
  GuestAddr opponent = NewKind(sizeof(FighterKind01));
  GuestAddr c = NewClassController(kControllerKind02Class, C::Construct, own);
  View(c).parameter = 16;
  ExpectThinkApproaches(c, own, opponent);
  Place(opponent, int32_t(Body(own).position[0]) + Fixed16(40), Body(own).position[1],
        Body(own).position[2]);
  ScriptDraws(std::vector<uint32_t>(16, 0));
  RunThink(c);
  EXPECT_EQ(F(own).input.pad.held, 2u);
  EXPECT_EQ(F(own).input.pad.pressed, 0x100u);
}

}  // namespace
}  // namespace qf::test
