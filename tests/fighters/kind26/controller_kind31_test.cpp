// ControllerKind31: the script's entries, fight, air and exit walk, and the three decision
// routines' bands, boundaries, draws and move request.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind26/fighter_kind26.h"
#include "tests/fighters/support/kind_duel_fixture.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {

using C = ControllerKind31;

class Controller31Test : public KindDuelTest {
 protected:
  Controller31Test() : KindDuelTest(sizeof(FighterKind26)) {}
  struct Case {
    const char* name;
    int32_t dx, targetY, dz;
    std::vector<uint32_t> draws;
    uint32_t word, word2;
  };
  void Run(void (*choose)(Guest, GuestAddr), const Case& c) {
    SCOPED_TRACE(c.name);
    Reset();
    Target(c.dx, c.targetY, c.dz * U);
    ScriptDraws(c.draws);
    choose(g(), controller_);
    EXPECT_EQ(Word(), c.word);
    EXPECT_EQ(Word2(), c.word2);
    EXPECT_TRUE(Specials().empty());
  }
};

constexpr uint32_t kRight = Fighter::kInputRight;

TEST_F(Controller31Test, TheScriptDropsInFightsAndWalksOffTheLeftEdge) {
  GuestAddr c = NewKindController(own_);
  auto& ctl = g().ref<FighterController>(c);
  ctl.parameter = C::kDropIn;
  ctl.viewTargetTimer = 9;
  EXPECT_EQ(C::Think(g(), c), 1u);
  EXPECT_EQ(ctl.parameter, C::kAirborne);
  EXPECT_EQ(ctl.viewTargetTimer, 0);
  EXPECT_EQ(Body(own_).position[1], -128 * U);
  EXPECT_EQ(F(own_).object.actor.command, FighterKind26::kNeutralCommand);
  ExpectStartSlots(false, 33, false);
  // In the air without opponents: an empty target, no decision, until it lands.
  controller_calls_.clear();
  C::Think(g(), c);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::third)), 0u);
  EXPECT_TRUE(ControllerSlotOrder().empty());
  EXPECT_EQ(ctl.parameter, C::kAirborne);
  Body(own_).position[1] = kFloor * U;
  C::Think(g(), c);
  EXPECT_EQ(ctl.parameter, C::kFighting);
  // Fighting: slot 7 every frame; airborne again goes back to 17.
  controller_calls_.clear();
  C::Think(g(), c);
  Body(own_).position[1] = (kFloor - 1) * U;
  C::Think(g(), c);
  EXPECT_EQ(ControllerSlotOrder(), (std::vector<uint32_t>{7, 7}));
  EXPECT_EQ(ctl.parameter, C::kAirborne);

  // The exit walk: started by entry 2, restarted from 16 or 107, left strictly past the edge.
  PlayWork& w = g().ref<PlayWork>(GetPlayWork(g()));
  w.edgeLeft = -1000 * U;
  ctl.parameter = C::kExitWalkStart;
  slot_calls_.clear();
  C::Think(g(), c);
  EXPECT_EQ(ctl.parameter, C::kExitWalk);
  ExpectStartSlots(false, 101, false);
  for (int32_t action : {16, 107, 101, 50}) {
    SCOPED_TRACE(action);
    action_ = action;
    F(own_).object.actor.command = 9;
    slot_calls_.clear();
    C::Think(g(), c);
    bool restarts = action != 101 && action != 50;
    EXPECT_EQ(CountOf(kind_slot::kStartSequence), restarts ? 1u : 0u);
    EXPECT_EQ(F(own_).object.actor.command, action == 50 ? 9 : 1);
  }
  Place(own_, -1128 * U, kFloor * U, 0);  // exactly 128.0 beyond: still walking
  C::Think(g(), c);
  EXPECT_EQ(ctl.parameter, C::kExitWalk);
  Place(own_, -1128 * U - 1, kFloor * U, 0);
  C::Think(g(), c);
  EXPECT_EQ(ctl.parameter, 48);
  EXPECT_EQ(F(own_).object.finished, 1);
  EXPECT_EQ(C::Think(g(), c), 1u);
  EXPECT_EQ(ctl.parameter, 49);
  EXPECT_EQ(ctl.dropped, 1);

  // Without a fighter the entries move on and start nothing.
  GuestAddr empty = NewKindController(0);
  for (auto [state, next] : {std::pair{0, 16}, std::pair{1, 17}, std::pair{2, 18}}) {
    g().ref<FighterController>(empty).parameter = int16_t(state);
    slot_calls_.clear();
    EXPECT_EQ(C::Think(g(), empty), 1u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(g().ref<FighterController>(empty).parameter, next);
  }
}

TEST_F(Controller31Test, TheGroundChoiceByBands) {
  const Case cases[] = {
      {"close", 50, kFloor, 0, {0, kNo}, 2, 0x100},
      {"96.0 is the second band, coin heads", 96, kFloor, 0, {0, kNo, kHalf}, kRight, 0x200},
      {"coin tails", 127, kFloor, 0, {0, kNo, 0}, 0, 0x200},
      {"128.0", 128, kFloor, 0, {0, kNo}, 0, 0x100},
      {"351.0", 351, kFloor, 0, {0, kNo}, kRight, 0x100},
      {"352.0 is far", 352, kFloor, 0, {0, kNo}, kKeep, kKeep2},
      {"target in the air, near", 100, kFloor - 50, 0, {0, kNo}, 0, 0x200},
      {"target in the air, middle", 200, kFloor - 50, 0, {0, kNo}, 0, 0x100},
      {"target in the air, far", 300, kFloor - 50, 0, {0, kNo}, kKeep, kKeep2},
      {"beyond 32.0 in depth", 50, kFloor, 33, {0, kNo}, kKeep, kKeep2},
      {"the 1-in-16 up", 50, kFloor, 0, {0, 0}, 0x01, kKeep2},
      {"a failed roll", 50, kFloor, 0, {kNo}, kKeep, kKeep2},
  };
  for (const Case& c : cases) Run(&C::ChooseGroundMove, c);
  // Airborne, the ground choice writes nothing.
  Body(own_).position[1] = (kFloor - 10) * U;
  Run(&C::ChooseGroundMove, {"own fighter airborne", 50, kFloor - 10, 0, {0, kNo}, kKeep, kKeep2});
  // Under the rule option the 1-in-16 needs the ratio: refused, the bands run in the same frame.
  Body(own_).position[1] = kFloor * U;
  RuleOption(true);
  image().F32(addr::kMirrorShrink, 1.0f);
  F(own_).object.actor.gaugeBMax = 2000;
  F(own_).object.actor.gaugeB = 0;
  Run(&C::ChooseGroundMove, {"ratio refused", 50, kFloor, 0, {0, 0}, 2, 0x100});
}

TEST_F(Controller31Test, TheChoiceStandingOrAirborneAndItsMoveRequest) {
  const Case standing[] = {
      {"close", 50, kFloor, 0, {0, kNo}, 0, 0x200},
      {"96.0", 96, kFloor, 0, {0, kNo}, kRight, 0x400},
      {"160.0", 160, kFloor, 0, {0, kNo}, 0, 0x100},
      {"200.0: dir + 2", 200, kFloor, 0, {0, kNo}, kRight | 2, 0x100},
      {"352.0", 352, kFloor, 0, {0, kNo}, kKeep, kKeep2},
      {"target in the air", 100, kFloor - 50, 0, {0, kNo}, 0, 0x400},
  };
  for (const Case& c : standing) Run(&C::ChooseMove, c);
  Body(own_).position[1] = (kFloor - 50) * U;
  const Case airborne[] = {
      {"air, close", 50, kFloor, 0, {0, kNo}, 0, 0x400},
      {"air, 112.0", 112, kFloor, 0, {0, kNo}, 0, 0x100},
      {"air, far and level", 300, kFloor, 0, {0, kNo}, kKeep, kKeep2},
  };
  for (const Case& c : airborne) Run(&C::ChooseMove, c);
  // Far and high above: turned, then code 300 with the fighter's own facing as the value.
  Body(own_).position[1] = (kFloor - 150) * U;
  Body(own_).facing = 1;
  Reset();
  Target(300);
  ScriptDraws({0, kNo, 0});
  C::ChooseMove(g(), controller_);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{300});
  ASSERT_EQ(CountOf(kind_slot::kRequestInputSequence), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, uint32_t(Body(own_).facing));
  // Below its floor line the fighter gets nothing.
  Body(own_).position[1] = (kFloor + 5) * U;
  Run(&C::ChooseMove, {"below the floor", 50, kFloor, 0, {0, kNo}, kKeep, kKeep2});
}

TEST_F(Controller31Test, TheHoverKeepsItsRangeBeforeTheRollAndTreats6AsFar) {
  const Case cases[] = {
      // Level (|dy| < 96: 1 added) and close (|dx| < 96: away, 4), then the roll fails.
      {"a failed roll keeps the range bits", 50, kFloor, 0, {kNo}, kKeep | 4 | 1, kKeep2},
      {"close: 0x200, no turn", 50, kFloor, 0, {0}, 0, 0x200},
      // Exactly 6.0 in depth: no depth bit, step 3 skipped, the 160 .. 256 band presses.
      {"6.0 reaches the far bands", 200, kFloor, 6, {0}, 0, 0x100},
      {"352 .. 416", 400, kFloor, 6, {0}, kRight, 0x100},
      {"beyond 6.0 only the range", 200, kFloor, 7, {0}, kKeep | kRight | 1 | 0x20, kKeep2},
  };
  for (const Case& c : cases) Run(&C::HoverAndChooseMove, c);
  // In the charge (command 48) only the near 0x400.
  F(own_).object.actor.command = 48;
  Run(&C::HoverAndChooseMove, {"charging, near", 100, kFloor, 0, {0}, kKeep | 1, 0x400});
  Run(&C::HoverAndChooseMove, {"charging, far", 200, kFloor, 0, {0}, kKeep | kRight | 1, kKeep2});
}

// The class's table: the fight's slot 7 is the view-target step, which walks toward the opponent
// in view and then runs the ground choice against the nearest (close by: 2 and 0x100, over the
// walk); the air's slot 11 the hover (the range bit before its roll, where the other choice would
// write nothing).
TEST_F(Controller31Test, TheClassTableWalksAndRunsTheGroundChoiceOnTheFloorAndTheHoverInTheAir) {
  GuestAddr c = NewClassController(kControllerKind31Class, C::Construct, own_);
  auto& ctl = g().ref<FighterController>(c);
  ctl.parameter = C::kFighting;
  ExpectThinkApproachesThenDecides(c, own_, target_, 50,
                                   {{"the ground choice presses", {0, kNo}, 2, 0x100, 3}});
  // In the air, 100.0 above the target: the nearest opponent, then the hover's step away.
  ctl.parameter = C::kAirborne;
  Target(50);
  Place(own_, 100 * U, (kFloor - 100) * U, 0);
  Reset();
  ScriptDraws({kNo});
  RunThink(c);
  EXPECT_EQ(Word(), kKeep | Fighter::kInputLeft);
  EXPECT_EQ(Word2(), kKeep2);
  EXPECT_EQ(ctl.parameter, C::kAirborne);
}

}  // namespace
}  // namespace qf::test
