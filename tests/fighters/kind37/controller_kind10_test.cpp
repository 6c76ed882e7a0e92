// ControllerKind10, the flying chaser: its opening pose, the countdown and the random target in
// view, the steering bits and the close-range request, and the finish.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "fighters/kind37/fighter_kind37.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using C = ControllerKind10;

class Controller10Test : public KindDuelTest {
 protected:
  Controller10Test() : KindDuelTest(sizeof(FighterKind37)) {
    g().set_u32(controller_, kind_controller_table());
    F(target_).object.actor.team = 1;
    F(target_).object.actor.teamB = 1;
    F(own_).object.actor.areaExempt = 1;  // the search looks at the x range only
  }
  GuestAddr kind_controller_table() {
    GuestAddr c = NewKindController(own_);
    return g().u32(c);
  }
  FighterController& Ctl() { return g().ref<FighterController>(controller_); }
  void State(uint16_t s) { Ctl().parameter = int16_t(s); }
  GuestAddr Held() { return HandleGet(g(), AddrOf(controller_, &FighterController::third)); }
  size_t Steers() {
    size_t n = 0;
    for (const ControllerCall& c : controller_calls_) n += c.slot == C::kSlotSteer;
    return n;
  }
  // The own fighter at (x, y, z) and the target at (tx, ty, tz), whole units.
  void Set(int32_t x, int32_t y, int32_t z, int32_t tx, int32_t ty, int32_t tz) {
    Place(own_, x * U, y * U, z * U);
    Place(target_, tx * U, ty * U, tz * U);
  }
};

TEST_F(Controller10Test, TheFirstFrameStopsTheFighterInCommand2) {
  Ctl().viewTargetTimer = 9;
  SetMidAction(own_);
  EXPECT_EQ(C::Think(g(), controller_), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ(F(own_).object.actor.command, 2);
  EXPECT_EQ(Body(own_).velocity[0], 0);
  EXPECT_EQ(Body(own_).velocity[1], 0);
  EXPECT_EQ(Ctl().viewTargetTimer, 0);
  EXPECT_EQ(uint16_t(Ctl().parameter), 16);
}

TEST_F(Controller10Test, TheCountdownRunsWhileTheTargetIsHeldAndAGoneOnePicksAtOnce) {
  State(16);
  Ctl().viewTargetTimer = 5;
  EXPECT_EQ(C::Think(g(), controller_), 1u);
  EXPECT_EQ(Ctl().viewTargetTimer, 4);
  EXPECT_EQ(Steers(), 1u);
  // The target gone: no opponent in view either; the countdown is still set, nothing steers.
  HandleRelease(g(), AddrOf(controller_, &FighterController::third), 0);
  controller_calls_.clear();
  ScriptDraws({0});
  C::Think(g(), controller_);
  EXPECT_EQ(Held(), 0u);
  EXPECT_EQ(Ctl().viewTargetTimer, 256);
  EXPECT_EQ(Steers(), 0u);
  // Next frame an opponent is in view: picked at once and steered at, 256 + 1022 at most.
  PlaceInSlot(1, target_);
  ScriptDraws({0, kNo});
  C::Think(g(), controller_);
  EXPECT_EQ(Held(), target_);
  EXPECT_EQ(Ctl().viewTargetTimer, 1278);
  EXPECT_EQ(Steers(), 1u);
}

TEST_F(Controller10Test, TheSteeringBitsAimHalfTheTargetsHeightAboveItsFeet) {
  GuestAddr record = NewKindRecord(target_);
  Kind(record).height = 40 * U;
  struct Case {
    int32_t x, y, z, tx, ty, tz;
    uint32_t bits;
  };
  constexpr uint32_t L = Fighter::kInputLeft, R = Fighter::kInputRight, Up = Fighter::kInputAct,
                     D = Fighter::kInputDown, N = Fighter::kInputDepthNear,
                     Fa = Fighter::kInputDepthFar;
  const Case cases[] = {
      {0, 80, 0, 0, 100, 0, L | Up | N},    // equal x, equal z, exactly at the aim (100 - 20)
      {0, 79, -1, 1, 100, 0, R | D | Fa},   // below the aim: down
      {500, 0, 300, 0, 100, 0, L | D | N},  // far: no request
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Reset();
    Set(c.x, c.y, c.z, c.tx, c.ty, c.tz);
    ScriptDraws({kNo});  // the roll fails
    C::SteerTowardTarget(g(), controller_);
    EXPECT_EQ(Word(), kKeep | c.bits);
    EXPECT_EQ(Word2(), kKeep2);
    EXPECT_EQ(DrawsMade(), 1u);  // the roll is drawn every frame
  }
  // Without a kind record the height is 0: the aim is the feet.
  F(target_).object.actor.descriptor = 0;
  Reset();
  Set(0, 99, 0, 0, 100, 0);
  ScriptDraws({kNo});
  C::SteerTowardTarget(g(), controller_);
  EXPECT_EQ(Word() & (Up | D), D);
}

TEST_F(Controller10Test, TheCloseRangeRequestUsesFeetDistancesStrictly) {
  struct Case {
    int32_t dx, dy, dz;  // target minus own, 16.16
    bool request;
  };
  const Case cases[] = {
      {63 * U, 63 * U, 15 * U, true},
      {64 * U, 0, 0, false},
      {0, 64 * U, 0, false},
      {0, 0, 16 * U, false},
      {-63 * U, -63 * U, -15 * U, true},
      {0, 0, 16 * U - 1, true},
  };
  GuestAddr record = NewKindRecord(target_);
  Kind(record).height = 200 * U;  // the aim far above: only dy between the feet counts
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx + c.dy + c.dz);
    Reset();
    Place(own_, 0, 100 * U, 0);
    Place(target_, c.dx, 100 * U + c.dy, c.dz);
    ScriptDraws({0});
    C::SteerTowardTarget(g(), controller_);
    if (c.request) {
      EXPECT_EQ(Word(), 0u);
      EXPECT_EQ(Word2(), FighterKind37::kCloseRangeBit);
    } else {
      EXPECT_NE(Word(), 0u);
      EXPECT_EQ(Word2(), kKeep2);
    }
  }
}

TEST_F(Controller10Test, AnEmptyOwnFighterWritesNothingAndOtherStatesOnlyFinish) {
  GuestAddr lonely = NewDuel(0, target_);
  g().set_u32(lonely, g().u32(controller_));
  FighterController& l = g().ref<FighterController>(lonely);
  for (uint16_t state : {uint16_t(0), uint16_t(16)}) {
    l.parameter = int16_t(state);
    l.viewTargetTimer = 7;
    EXPECT_EQ(C::Think(g(), lonely), 1u);
    EXPECT_EQ(uint16_t(l.parameter), state);
    EXPECT_EQ(l.viewTargetTimer, 7);
  }
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_TRUE(slot_calls_.empty());
  C::SteerTowardTarget(g(), lonely);
  EXPECT_TRUE(slot_calls_.empty());

  for (uint16_t state : {uint16_t(1), uint16_t(17), uint16_t(50)}) {
    State(state);
    EXPECT_EQ(C::Think(g(), controller_), 1u);
    EXPECT_EQ(uint16_t(Ctl().parameter), state);
    EXPECT_EQ(Ctl().dropped, 0);
  }
  State(48);
  C::Think(g(), controller_);
  EXPECT_EQ(uint16_t(Ctl().parameter), 49);
  EXPECT_EQ(Ctl().dropped, 1);
}

}  // namespace
}  // namespace qf::test
