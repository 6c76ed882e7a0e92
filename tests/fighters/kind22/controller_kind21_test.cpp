// ControllerKind21, the hovering hunter: its first frame, the nearest opponent each frame, the
// random point it steers at and the homing button.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "fighters/kind22/fighter_kind22.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using C = ControllerKind21;
constexpr uint32_t L = Fighter::kInputLeft, R = Fighter::kInputRight, Up = Fighter::kInputAct,
                   D = Fighter::kInputDown, N = Fighter::kInputDepthNear,
                   Fa = Fighter::kInputDepthFar;

class Controller21Test : public KindDuelTest {
 protected:
  Controller21Test() : KindDuelTest(sizeof(FighterKind22)) {
    g().set_u32(controller_, g().u32(NewKindController(own_)));
    F(target_).object.actor.team = 1;
    F(target_).object.actor.teamB = 1;
  }
  FighterController& Ctl() { return g().ref<FighterController>(controller_); }
};

TEST_F(Controller21Test, TheFirstFrameStartsSequence16InCommand1) {
  SetMidAction(own_);
  Ctl().viewTargetTimer = 3;
  EXPECT_EQ(C::Think(g(), controller_), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ(F(own_).object.actor.command, 1);
  EXPECT_EQ(Body(own_).velocity[2], 0);  // the motion words cleared
  EXPECT_EQ(Ctl().viewTargetTimer, 0);
  EXPECT_EQ(uint16_t(Ctl().parameter), 16);
  // Hunting: the nearest opponent, none at all leaves the decision out.
  HandleRelease(g(), AddrOf(controller_, &FighterController::third), 0);
  C::Think(g(), controller_);
  EXPECT_TRUE(controller_calls_.empty());
  PlaceInSlot(1, target_);
  C::Think(g(), controller_);
  EXPECT_EQ(ControllerSlotOrder(), std::vector<uint32_t>{C::kSlotDecide});
}

TEST_F(Controller21Test, TheRandomPointSetsOneBitOfEachAxis) {
  struct Case {
    int32_t x, y, z;  // the own fighter, 16.16
    uint32_t drawX, drawY;
    uint32_t bits;
  };
  // The target at (100, 200, 0). A draw of 0x80000000 puts px at the target's x; 0 puts py on
  // its y.
  const Case cases[] = {
      {100 * U, 200 * U, 0, 0x80000000, 0, L | Up | N},  // exactly at the point
      {100 * U - 1, 200 * U - 1, -1, 0x80000000, 0, R | D | Fa},
      {36 * U, 200 * U, 0, 0, 0, L | Up | N},   // px = 36.0: at it
      {35 * U, 10 * U, 0, 0, kNo, R | Up | N},  // py 8.0 and a bit: above it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Reset();
    Place(own_, c.x, c.y, c.z);
    Target(0);
    ScriptDraws({c.drawX, c.drawY});
    C::DecideMove(g(), controller_);
    EXPECT_EQ(Word(), kKeep | c.bits);
    EXPECT_EQ(Word2(), kKeep2);  // nothing capturable
  }
}

TEST_F(Controller21Test, ACapturableFighterAnywhereInRangePressesTheHomingButton) {
  GuestAddr prey = NewKind(sizeof(Fighter));
  F(prey).object.actor.team = 1;
  Kind(NewKindRecord(prey)).kindCode = 36;
  AnswerWith(kind_slot::kCurrentAction, [prey](GuestAddr f) {
    return f == prey ? uint32_t(FighterKind22::kCapturableAction) : 0u;
  });
  Place(prey, 500 * U, 0, 0);
  PlaceInSlot(9, prey);
  ScriptDraws({0, 0});
  C::DecideMove(g(), controller_);
  EXPECT_EQ(Word2(), FighterKind22::kHomingBit);
}

TEST_F(Controller21Test, AnEmptyOwnFighterOrTargetWritesNothing) {
  GuestAddr lonely = NewDuel(0, target_);
  g().set_u32(lonely, g().u32(controller_));
  for (uint16_t state : {uint16_t(0), uint16_t(16)}) {
    g().ref<FighterController>(lonely).parameter = int16_t(state);
    EXPECT_EQ(C::Think(g(), lonely), 1u);
    EXPECT_EQ(uint16_t(g().ref<FighterController>(lonely).parameter), state);
  }
  C::DecideMove(g(), lonely);
  C::DecideMove(g(), NewDuel(own_, 0));
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(Word(), kKeep);
  EXPECT_TRUE(slot_calls_.empty());
}

}  // namespace
}  // namespace qf::test
