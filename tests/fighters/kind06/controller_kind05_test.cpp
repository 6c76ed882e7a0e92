// ControllerKind05: the driver's repeat, the script states and their stage events, the melee
// decision's depth and distance edges, following the fighter it belongs to, and mimicking it.
#include <gtest/gtest.h>

#include "core/handles/handle.h"
#include "fighters/kind06/fighter_kind06.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using C = ControllerKind05;
constexpr int32_t U = Fixed16(1);
constexpr uint32_t kNo = 0xFFFFFFFF;

class Controller05Test : public KindFighterTest {
 protected:
  Controller05Test() {
    own_ = NewKind(sizeof(FighterKind06));
    source_ = NewKind(sizeof(FighterKind06));
    target_ = NewKind(sizeof(FighterKind06));
    for (GuestAddr f : {own_, source_, target_}) Body(f).familyWord = uint32_t(200 * U);
    Place(own_, 100 * U, 200 * U, 50 * U);
    controller_ = NewKindController(own_);
    Link(&FighterController::fourth, source_);
    Link(&FighterController::third, target_);
    F(own_).input.pad.held = 0x5A;
    F(own_).input.pad.pressed = 0xA5;
  }
  void Link(Handle FighterController::*member, GuestAddr object) {
    HandleRelease(g(), rex::AddrOf(controller_, member), object);
  }
  FighterController& Ctl() { return g().ref<FighterController>(controller_); }
  uint16_t Script() { return uint16_t(Ctl().parameter); }
  uint32_t Word() { return F(own_).input.pad.held; }
  uint32_t Word2() { return F(own_).input.pad.pressed; }

  GuestAddr own_ = 0, source_ = 0, target_ = 0, controller_ = 0;
};

TEST_F(Controller05Test, TheDriverRepeatsTheScriptStepOrEndsWithoutAFighter) {
  controller_answers_[C::kSlotStepScript] = 1;
  C::RunStateHandlers(g(), controller_);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotStepScript});
  // A step that never says done is stopped within the frame.
  controller_answers_[C::kSlotStepScript] = 0x100;  // only the low byte counts
  controller_calls_.clear();
  C::RunStateHandlers(g(), controller_);
  EXPECT_EQ(controller_calls_.size(), 10000u);
  EXPECT_EQ(Ctl().dropped, 0);
  Link(&FighterController::fighter, 0);
  controller_calls_.clear();
  C::RunStateHandlers(g(), controller_);
  EXPECT_TRUE(controller_calls_.empty());
  EXPECT_EQ(Ctl().dropped, 1);
}

TEST_F(Controller05Test, TheFreshScriptWaitsOutAStageEventThenOpens) {
  State().stageEvent = 3;
  Ctl().viewTargetTimer = 9;
  EXPECT_EQ(C::StepScript(g(), controller_), 1u);
  EXPECT_EQ(Script(), 0);
  EXPECT_TRUE(ActionsStarted().empty());
  State().stageEvent = 0;
  Body(own_).velocity[0] = 5;
  Body(own_).velocity[1] = 6;
  EXPECT_EQ(C::StepScript(g(), controller_), 1u);
  EXPECT_EQ(Script(), 16);
  EXPECT_EQ(Ctl().viewTargetTimer, 0);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ(F(own_).object.actor.command, 2);
  EXPECT_EQ(Body(own_).velocity[0], 0);
  EXPECT_EQ(Body(own_).velocity[1], 0);
  // Running: the decision slot only while no stage event runs.
  State().stageEvent = 1;
  C::StepScript(g(), controller_);
  EXPECT_TRUE(controller_calls_.empty());
  State().stageEvent = 0;
  EXPECT_EQ(C::StepScript(g(), controller_), 1u);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotDecide});
  // Finishing: 48 moves to 49, both raise the done flag.
  Ctl().parameter = 48;
  C::StepScript(g(), controller_);
  EXPECT_EQ(Script(), 49);
  EXPECT_EQ(Ctl().dropped, 1);
}

TEST_F(Controller05Test, FollowingAlternatesWithTheStageEvents) {
  Ctl().parameter = 17;
  State().stageEvent = 0;
  C::StepScript(g(), controller_);
  // The source becomes the followed object; follow, then mimic.
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(controller_, &FighterController::target)), source_);
  EXPECT_EQ(ControllerSlotOrder(), (std::vector<uint32_t>{C::kSlotFollow, C::kSlotMimic}));
  State().stageEvent = 2;
  C::StepScript(g(), controller_);
  EXPECT_EQ(Script(), 18);
  controller_calls_.clear();
  C::StepScript(g(), controller_);
  EXPECT_EQ(Script(), 18);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotFollow});
  State().stageEvent = 0;
  C::StepScript(g(), controller_);
  EXPECT_EQ(Script(), 17);
  // The source gone: the own fighter is marked for removal, and nothing is followed.
  EXPECT_EQ(g().ref<GameObject>(own_).finished, 0);
  Link(&FighterController::fourth, 0);
  controller_calls_.clear();
  C::StepScript(g(), controller_);
  EXPECT_EQ(g().ref<GameObject>(own_).finished, 1);
  EXPECT_TRUE(controller_calls_.empty());
  // Without an own fighter there is nothing to mark.
  Link(&FighterController::fighter, 0);
  EXPECT_EQ(C::StepScript(g(), controller_), 1u);
}

TEST_F(Controller05Test, MeleeDecidesAtDepth16AndTakes128ToTheAirCase) {
  // Both on the ground 30.0 apart: tails presses down and 256.
  Place(target_, 130 * U, 200 * U, 50 * U + 16 * U);
  ScriptDraws({0, 0});
  C::ThinkMelee(g(), controller_);
  EXPECT_EQ(Word(), Fighter::kInputDown);
  EXPECT_EQ(Word2(), 0x100u);
  F(own_).input.pad.held = 0x5A;
  Place(target_, 130 * U, 200 * U, 50 * U + 16 * U + 1);
  ScriptDraws({0, 0});
  C::ThinkMelee(g(), controller_);
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(DrawsMade(), 1u);  // the roll only
  // 128.0: no hop draw, heads, the charge needs less than 128.0: nothing.
  open_gates_ = {0};
  Place(target_, 228 * U, 200 * U, 50 * U);
  ScriptDraws({0, kNo, 0});
  C::ThinkMelee(g(), controller_);
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(Word2(), 0x100u);
  EXPECT_TRUE(Specials().empty());
  EXPECT_EQ(DrawsMade(), 2u);  // the roll and the coin
  // Between 128.0 and 160.0 the hop: the first word only, toward the target.
  Place(target_, 229 * U, 200 * U, 50 * U);
  ScriptDraws({0, 0});
  C::ThinkMelee(g(), controller_);
  EXPECT_EQ(Word(), Fighter::kInputRight | Fighter::kInputAct);
  // Heads below 128.0 with the gate open: the charge.
  Place(target_, 200 * U, 200 * U, 50 * U);
  ScriptDraws({0, kNo, 0});
  C::ThinkMelee(g(), controller_);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{100});
  // Without a target nothing is written.
  F(own_).input.pad.held = 0x5A;
  Link(&FighterController::third, 0);
  C::ThinkMelee(g(), controller_);
  EXPECT_EQ(Word(), 0x5Au);
}

TEST_F(Controller05Test, FollowRestartsOnTheSourcesOpeningAndSeeksItsDepth) {
  AnswerWith(kind_slot::kCurrentAction, [&](GuestAddr f) { return f == source_ ? 1u : 16u; });
  // No followed object: only the restart.
  ControllerKind05::ThinkFollow(g(), controller_);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{1});
  EXPECT_EQ(F(own_).object.actor.command, 1);
  EXPECT_EQ(Word(), 0x5Au);
  AnswerConst(kind_slot::kCurrentAction, 0);
  Link(&FighterController::target, source_);
  // Far apart in depth, the followed object at z -1 unit: toward larger z, though F.z > A.z.
  Place(source_, 105 * U, 200 * U, -1);
  ControllerKind05::ThinkFollow(g(), controller_);
  EXPECT_EQ(Word(), Fighter::kInputDepthFar);
  Place(source_, 105 * U, 200 * U, 0);
  ControllerKind05::ThinkFollow(g(), controller_);
  EXPECT_EQ(Word(), Fighter::kInputDepthNear);
  // Level in depth and far in x: the walk and the run request (2 toward larger x).
  Place(source_, 300 * U, 200 * U, 50 * U);
  ControllerKind05::ThinkFollow(g(), controller_);
  EXPECT_EQ(Word(), Fighter::kInputRight);
  ASSERT_EQ(CountOf(kind_slot::kRequestInputSequence), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r4, 2u);
  // Close: nothing.
  F(own_).input.pad.held = 0x5A;
  Place(source_, 140 * U, 200 * U, 60 * U);
  ControllerKind05::ThinkFollow(g(), controller_);
  EXPECT_EQ(Word(), 0x5Au);
}

TEST_F(Controller05Test, MimicCopiesBothWordsThenClearsTheFirstInTheSourcesBlockedActions) {
  Place(source_, 120 * U, 200 * U, 60 * U);
  F(source_).input.pad.held = 0x09;
  F(source_).input.pad.pressed = 0x200;
  for (int32_t action : {39, 40, 46, 47, 51, 52, 54, 55}) {
    SCOPED_TRACE(action);
    AnswerConst(kind_slot::kCurrentAction, uint32_t(action));
    C::ThinkMimic(g(), controller_);
    bool cleared = (action >= 40 && action <= 46) || (action >= 52 && action <= 54);
    EXPECT_EQ(Word(), cleared ? 0u : 0x09u);
    EXPECT_EQ(Word2(), 0x200u);
  }
  EXPECT_TRUE(Specials().empty());
  // The source's slot 243 asks for the charge.
  AnswerConst(kOther, 1);
  C::ThinkMimic(g(), controller_);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{100});
  // Far from the source: the nearest opponent is sought and slot 6 runs when there is one.
  Place(source_, 400 * U, 200 * U, 60 * U);
  F(target_).object.actor.teamB = 1;
  Place(target_, 150 * U, 200 * U, 50 * U);
  PlaceInSlot(0, target_);
  PlaceInSlot(1, own_);
  Link(&FighterController::third, 0);
  C::ThinkMimic(g(), controller_);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(controller_, &FighterController::third)), target_);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotNearestFound});
  // Without the source nothing at all.
  Link(&FighterController::fourth, 0);
  controller_calls_.clear();
  C::ThinkMimic(g(), controller_);
  EXPECT_TRUE(controller_calls_.empty());
}

// The class's table: a running free companion takes the nearest opponent into +44 and its melee
// think decides against it (close by, the coin's 0: down and 0x100).
TEST_F(Controller05Test, TheClassTableDecidesAgainstTheNearestOpponent) {
  GuestAddr c = NewClassController(kControllerKind05Class, C::Construct, own_);
  g().ref<FighterController>(c).parameter = int16_t(ControllerState::kRunning);
  Place(target_, 120 * U, 200 * U, 50 * U);
  ExpectThinkDecides(c, own_, target_,
                     {{"the coin's 0", {0, 0}, Fighter::kInputDown, 0x100, 2},
                      {"the coin's 1", {0, kNo}, 0, 0x100, 2},
                      {"a failed roll", {kNo}, 0x5A, 0xA5, 1}});
}

}  // namespace
}  // namespace qf::test
