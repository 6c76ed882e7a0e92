// ControllerKind32: the state machine (the start by the spawn parameter, the exit past the play
// area's left edge, the damage hand-over, the retirement) and the move choices of its two columns.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind45/fighter_kind45.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using C = ControllerKind32;

class Kind32ControllerTest : public KindDuelTest {
 protected:
  Kind32ControllerTest() : KindDuelTest(sizeof(FighterKind45)) {}
  void Choose(bool b) {
    if (b) {
      C::ChooseMoveB(g(), controller_);
    } else {
      C::ChooseMoveA(g(), controller_);
    }
  }
};

TEST_F(Kind32ControllerTest, TheSpawnParameterStartsTheFighterAndPicksTheState) {
  GuestAddr c = NewKindController(own_);
  auto& ctl = g().ref<FighterController>(c);
  for (auto [spawn, next] : {std::pair{0, 16}, {1, 17}, {2, 18}}) {
    SCOPED_TRACE(spawn);
    ctl.parameter = int16_t(spawn);
    ctl.viewTargetTimer = 9;
    F(own_).object.actor.areaExempt = 0;
    SetMidAction(own_);
    slot_calls_.clear();
    EXPECT_EQ(C::Think(g(), c), 1u);
    EXPECT_EQ(ctl.parameter, next);
    EXPECT_EQ(ctl.viewTargetTimer, 0);
    ExpectStartSlots(false, 16, false);
    EXPECT_EQ(F(own_).object.actor.command, 2);
    EXPECT_EQ(Body(own_).velocity[0], 0);
    EXPECT_EQ(Body(own_).velocity[1], 0);
    EXPECT_EQ(F(own_).object.actor.areaExempt, spawn == 2 ? 1 : 0);
  }
  // Without an own fighter nothing starts and the state stays.
  GuestAddr empty = NewKindController(0);
  g().ref<FighterController>(empty).parameter = 2;
  slot_calls_.clear();
  EXPECT_EQ(C::Think(g(), empty), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(g().ref<FighterController>(empty).parameter, 2);
}

TEST_F(Kind32ControllerTest, State18ChoosesWhileTargetedLeavesPastTheEdgeOrWhenHurt) {
  GuestAddr c = NewKindController(own_);
  auto& ctl = g().ref<FighterController>(c);
  F(target_).object.actor.teamB = 1;
  PlaceInSlot(0, own_);
  PlaceInSlot(1, target_);
  F(own_).object.actor.gaugeA = 100;
  F(own_).object.actor.gaugeAMax = 100;
  ctl.parameter = 18;
  C::Think(g(), c);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::third)), target_);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotChoiceTargeted});
  EXPECT_EQ(ctl.parameter, 18);
  // No opponent: the target empties, no choice, but the exit test runs. Exactly 256.0 left of
  // the edge stays; one unit further is gone.
  PlaceInSlot(1, 0);
  const int32_t edge = g().ref<PlayWork>(GetPlayWork(g())).edgeLeft;
  Body(own_).position[0] = edge - Fixed16(256);
  controller_calls_.clear();
  C::Think(g(), c);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::third)), 0u);
  EXPECT_TRUE(ControllerSlotOrder().empty());
  EXPECT_EQ(ctl.parameter, 18);
  Body(own_).position[0] = edge - Fixed16(256) - 1;
  C::Think(g(), c);
  EXPECT_EQ(ctl.parameter, 48);
  EXPECT_EQ(F(own_).object.finished, 1);
  C::Think(g(), c);
  EXPECT_EQ(ctl.parameter, 49);
  EXPECT_EQ(ctl.dropped, 1);
  // Hurt inside the play area: state 16, held in it again, the mark +250 set.
  Body(own_).position[0] = Fixed16(100);
  F(own_).object.finished = 0;
  F(own_).object.actor.areaExempt = 1;
  F(own_).object.actor.gaugeA = 99;
  ctl.parameter = 18;
  C::Think(g(), c);
  EXPECT_EQ(ctl.parameter, 16);
  EXPECT_EQ(F(own_).object.actor.areaExempt, 0);
  EXPECT_EQ(F(own_).object.actor.bytes249[1], 1);
  controller_calls_.clear();
  C::Think(g(), c);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotChoiceFree});
}

TEST_F(Kind32ControllerTest, TheChoicesByDistanceWithTheirColumns) {
  const uint32_t t = Fighter::kInputRight;
  struct Case {
    int32_t dx, dy, dz;
    std::vector<uint32_t> draws;
    uint32_t word, word2A, word2B;
    std::vector<uint32_t> specials;
    std::set<uint32_t> gates = {};
  };
  const Case cases[] = {
      {20, 0, 0, {0, kHalf}, t, 512, 1024, {}},
      {32, 0, 0, {0, kHalf}, 0, 256, 256, {}},  // 32.0 exactly: the next band
      {50, 0, 0, {0, kHalf}, t, 256, 1024, {}},
      {90, 0, 0, {0, kHalf}, t, 512, 1024, {}},
      {40, 0, 0, {0, 0}, 2, 256, 256, {}},
      {70, 0, 0, {0, 0}, 2, 512, 512, {}},
      // The 1-in-15 step in only strictly between 128.0 and 160.0.
      {140, 0, 0, {0, 0}, t | 1, kKeep2, kKeep2, {}},
      {128, 0, 0, {0, kHalf}, kKeep, kKeep2, kKeep2, {}},
      {160, 0, 0, {0, kHalf}, kKeep, kKeep2, kKeep2, {}},
      // The far special needs group 2 and a draw below 16.
      {100, 0, 0, {0, kHalf, 0}, kKeep, kKeep2, kKeep2, {101}, {2}},
      {100, 0, 0, {0, kHalf, 0}, kKeep, kKeep2, kKeep2, {}},
      // Depth: exactly 16.0 still acts.
      {20, 0, 16, {0, kHalf}, t, 512, 1024, {}},
      // The target in the air close by: 102 on heads, 106 on tails facing +x.
      {30, 50, 0, {0, kHalf}, kKeep, kKeep2, kKeep2, {102}, {0}},
      {30, 50, 0, {0, 0}, kKeep, kKeep2, kKeep2, {106}, {1}},
      {30, 120, 0, {0}, kKeep, kKeep2, kKeep2, {103}, {0}},
  };
  for (bool b : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << b << " " << c.dx << " " << c.dy << " " << c.dz);
      Reset();
      open_gates_ = c.gates;
      Target(c.dx, kFloor - c.dy, c.dz * U);
      ScriptDraws(c.draws);
      Choose(b);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), b ? c.word2B : c.word2A);
      EXPECT_EQ(Specials(), c.specials);
    }
  }
  // Beyond 16.0 in depth: nothing.
  Reset();
  Target(20, kFloor, 16 * U + 1);
  ScriptDraws({0, kHalf});
  Choose(false);
  EXPECT_EQ(Word(), kKeep);
}

TEST_F(Kind32ControllerTest, SteeringOnlyTheFirstWordAndSpecialsWithTheOwnFacing) {
  for (int32_t action : {223, 224}) {
    for (auto [dy, word] : {std::pair{10, 1u}, {0, 2u}, {-10, 2u}}) {
      SCOPED_TRACE(testing::Message() << action << " " << dy);
      Reset();
      action_ = action;
      Target(20, kFloor - dy);
      Body(own_).position[1] = kFloor * U;
      ScriptDraws({0});
      Choose(false);
      EXPECT_EQ(Word(), word);
      EXPECT_EQ(Word2(), kKeep2);
    }
  }
  action_ = 0;
  // The request's value is the fighter's facing, taken after the turn toward the target: the
  // close air special by facing is 105 once the fighter faces -x.
  Reset();
  open_gates_ = {1};
  Body(own_).facing = 1;
  Target(-30, kFloor - 50);
  ScriptDraws({0, 0});
  Choose(false);
  EXPECT_EQ(Specials(), std::vector<uint32_t>{105});
  ASSERT_EQ(CallsOf(kind_slot::kRequestInputSequence).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kRequestInputSequence)[0].r5, Body(own_).facing);
  // Empty target: nothing written.
  controller_ = NewDuel(own_, 0);
  Reset();
  ScriptDraws({0, kHalf});
  Choose(false);
  EXPECT_EQ(Word(), kKeep);
}

// The class's table: slot 7, which state 16 runs, is the view-target step, which walks toward
// the opponent in view and takes the nearest for the move choices.
TEST_F(Kind32ControllerTest, TheClassTablesSlot7WalksTowardTheOpponentInView) {
  GuestAddr c = NewClassController(kControllerKind32Class, ControllerKind32::Construct, own_);
  g().ref<FighterController>(c).parameter = ControllerState::kRunning;
  ExpectThinkApproaches(c, own_, target_);
}

}  // namespace
}  // namespace qf::test
