// ControllerKind36's state step (the opening pose, the two thinks, the nearest opponent chosen
// afresh, the finish) and its spacing think (the gauge guard, the spacing bits, action 222, the
// close and middle attacks).
#include <gtest/gtest.h>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "fighters/kind47/fighter_kind47.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using C = ControllerKind36;

class Controller36StepTest : public KindDuelTest {
 protected:
  Controller36StepTest() : KindDuelTest(sizeof(FighterKind47)) {
    F(target_).object.actor.teamB = 1;
    Target(200);
  }
  uint16_t StateOf(GuestAddr c) { return uint16_t(g().ref<FighterController>(c).parameter); }
  void SetState(GuestAddr c, uint16_t s) { g().ref<FighterController>(c).parameter = int16_t(s); }
  GuestAddr TargetOf(GuestAddr c) {
    return HandleGet(g(), rex::AddrOf(c, &FighterController::third));
  }
};

TEST_F(Controller36StepTest, AFreshControllerTakesTheOpeningPoseWithoutAThink) {
  GuestAddr c = NewKindController(own_);
  g().ref<FighterController>(c).viewTargetTimer = 9;
  Body(own_).velocity[0] = 3 * U;
  Body(own_).velocity[1] = 4 * U;
  EXPECT_EQ(C::StepState(g(), c), 1u);
  EXPECT_EQ(StateOf(c), 16);
  EXPECT_EQ(g().ref<FighterController>(c).viewTargetTimer, 0);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, 16u);
  EXPECT_EQ(F(own_).object.actor.command, 2);
  EXPECT_EQ(Body(own_).velocity[0], 0);
  EXPECT_EQ(Body(own_).velocity[1], 0);
  EXPECT_TRUE(ControllerSlotOrder().empty());
}

TEST_F(Controller36StepTest, TheNormalThinkRunsUntilTheFighterRuns) {
  for (int32_t action : {32, 35, 33, 34, 225}) {
    GuestAddr c = NewKindController(own_);
    SetState(c, 16);
    action_ = action;
    controller_calls_.clear();
    EXPECT_EQ(C::StepState(g(), c), 1u);
    EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotThinkNormal});
    bool runs = action == 33 || action == 34 || action == 225;
    EXPECT_EQ(StateOf(c), runs ? 17 : 16) << action;
  }
}

TEST_F(Controller36StepTest, AgainstTheNearestTheTargetIsChosenEachStep) {
  GuestAddr c = NewKindController(own_);
  SetState(c, 17);
  // Nobody of another team in the slots: the target is emptied and the think skipped.
  HandleRelease(g(), rex::AddrOf(c, &FighterController::third), target_);
  action_ = 40;
  EXPECT_EQ(C::StepState(g(), c), 1u);
  EXPECT_EQ(TargetOf(c), 0u);
  EXPECT_TRUE(ControllerSlotOrder().empty());
  EXPECT_EQ(StateOf(c), 17);
  // In a slot: chosen, and the second think runs; a reaction (97) or action 29 ends the state.
  PlaceInSlot(1, own_);
  PlaceInSlot(2, target_);
  struct Case {
    int32_t action;
    uint16_t next;
  };
  for (const Case& k : {Case{30, 17}, Case{97, 16}, Case{29, 16}}) {
    SetState(c, 17);
    action_ = k.action;
    controller_calls_.clear();
    C::StepState(g(), c);
    EXPECT_EQ(TargetOf(c), target_);
    EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotThinkNearest});
    EXPECT_EQ(StateOf(c), k.next) << k.action;
  }
  // No own fighter: nothing written.
  GuestAddr lone = NewKindController(0);
  SetState(lone, 17);
  HandleRelease(g(), rex::AddrOf(lone, &FighterController::third), target_);
  EXPECT_EQ(C::StepState(g(), lone), 1u);
  EXPECT_EQ(TargetOf(lone), target_);
  EXPECT_EQ(StateOf(lone), 17);
}

TEST_F(Controller36StepTest, TheFinishSetsTheFlag) {
  GuestAddr c = NewKindController(own_);
  SetState(c, 48);
  EXPECT_EQ(C::StepState(g(), c), 1u);
  EXPECT_EQ(StateOf(c), 49);
  EXPECT_EQ(g().ref<FighterController>(c).dropped, 1);
  g().ref<FighterController>(c).dropped = 0;
  C::StepState(g(), c);
  EXPECT_EQ(g().ref<FighterController>(c).dropped, 1);
  SetState(c, 5);
  EXPECT_EQ(C::StepState(g(), c), 1u);
  EXPECT_EQ(StateOf(c), 5);
}

TEST_F(Controller36StepTest, TheGaugeGuardOverwritesTheWord) {
  struct Case {
    bool option;
    int16_t cur;
    bool fires;
  };
  const Case cases[] = {
      {true, 99, true}, {true, 100, false}, {false, 249, true}, {false, 250, false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.option << " " << k.cur);
    RuleOption(k.option);
    GuestAddr c = NewDuel(own_, target_);
    F(own_).object.actor.gaugeBMax = 1000;
    F(own_).object.actor.gaugeB = k.cur;
    F(own_).input.pad.held = 0x40;
    ScriptDraws({kNo});  // the roll fails
    C::ThinkSpacing(g(), c);
    // Far apart in x (200.0), level in y: toward in x (0x08) and away in y (0x01) ORed into the
    // word when the guard lets them through.
    EXPECT_EQ(Word(), k.fires ? 0x02u : 0x49u);
  }
}

TEST_F(Controller36StepTest, TheSpacingBitsKeepTheirBands) {
  struct Case {
    int32_t dx, dy;
    uint32_t bits;
  };
  // The own fighter left of and below the target (greater y).
  const Case cases[] = {
      {95, 200, 0x04 | 0x01}, {100, 200, 0x01}, {192, 200, 0x01}, {193, 200, 0x08 | 0x01},
      {100, 95, 0x02},        {100, 96, 0},     {100, 128, 0},    {100, 129, 0x01},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << ", " << k.dy);
    Place(target_, (100 + k.dx) * U, (200 - k.dy) * U, 0);
    GuestAddr c = NewDuel(own_, target_);
    F(own_).object.actor.gaugeBMax = 0;
    F(own_).input.pad.held = 0;
    ScriptDraws({kNo});
    C::ThinkSpacing(g(), c);
    EXPECT_EQ(Word(), k.bits);
  }
  // Depth beyond 6.0 adds the z bit toward the target.
  Place(target_, 200 * U, 100 * U, 7 * U);
  F(own_).input.pad.held = 0;
  ScriptDraws({kNo});
  C::ThinkSpacing(g(), NewDuel(own_, target_));
  EXPECT_EQ(Word(), 0x20u);
}

TEST_F(Controller36StepTest, Action222PressesBeforeTheDepthTest) {
  action_ = 222;
  Place(target_, 200 * U, 100 * U, 40 * U);  // adx 100.0, adz 40.0
  F(own_).input.pad.pressed = 0;
  ScriptDraws({0});
  C::ThinkSpacing(g(), NewDuel(own_, target_));
  EXPECT_EQ(Word2(), 0x200u);
  // Apart in depth in any other action: no attack.
  action_ = 10;
  F(own_).object.actor.gaugeB = 100;
  F(own_).input.pad.pressed = 0;
  Place(target_, 150 * U, 100 * U, 40 * U);
  ScriptDraws({0, 0});
  C::ThinkSpacing(g(), NewDuel(own_, target_));
  EXPECT_EQ(Word2(), 0u);
  // Lined up: the close attack with enough gauge, the middle one on its draw.
  Place(target_, 150 * U, 100 * U, 0);
  ScriptDraws({0});
  C::ThinkSpacing(g(), NewDuel(own_, target_));
  EXPECT_EQ(Word(), 0u);
  EXPECT_EQ(Word2(), 0x100u);
  Place(target_, 320 * U, 100 * U, 0);
  ScriptDraws({0, 0});
  C::ThinkSpacing(g(), NewDuel(own_, target_));
  EXPECT_EQ(Word2(), 0x200u);
  // An empty target: nothing written.
  F(own_).input.pad.held = 0x5A;
  C::ThinkSpacing(g(), NewDuel(own_, 0));
  EXPECT_EQ(Word(), 0x5Au);
}

}  // namespace
}  // namespace qf::test
