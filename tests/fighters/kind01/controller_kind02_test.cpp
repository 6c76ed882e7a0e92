// ControllerKind02: its construction, the think entry through slot 7 and the state step over the
// states 0, 16, 48 and 49.
#include <gtest/gtest.h>

#include "fighters/kind01/controller_kind02.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {
namespace {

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

}  // namespace
}  // namespace qf::test
