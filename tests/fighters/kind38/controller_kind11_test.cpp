// ControllerKind11, the growing attacker: the entry pose, the wait (left behind, near, the view
// stopped), the growth, the fight and the two buttons by distance and height.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "core/records/play_work.h"
#include "fighters/kind38/fighter_kind38.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using C = ControllerKind11;

// A duel whose target is on another team and whose view is still moving, so that by default
// neither a missing opponent nor a stopped view decides the outcome. The tests set the state
// directly, run Think for one frame and read the state back.
class Controller11Test : public KindDuelTest {
 protected:
  Controller11Test() : KindDuelTest(sizeof(FighterKind38)) {
    // Takes over the table of a kind controller, through which the calls of the decision slot are
    // recorded for Decisions() to count.
    g().set_u32(controller_, g().u32(NewKindController(own_)));
    F(target_).object.actor.team = 1;
    F(target_).object.actor.teamB = 1;
    // The view still moving: its right edges differ in their whole parts.
    View().scrollRight = 900 * U;
    View().edgeRight = 1000 * U;
    // With the left edge at 0, a fighter's distance behind the view is simply its negative x.
    View().edgeLeft = 0;
  }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
  FighterController& Ctl() { return g().ref<FighterController>(controller_); }
  // The state lives in the signed 16-bit parameter field, hence the casts here and in StateNow.
  void State(uint16_t s) { Ctl().parameter = int16_t(s); }
  uint16_t StateNow() { return uint16_t(Ctl().parameter); }
  size_t Decisions() {
    size_t n = 0;
    for (const ControllerCall& c : controller_calls_) n += c.slot == C::kSlotDecide;
    return n;
  }
};

TEST_F(Controller11Test, TheEntryHidesTheFighterSmallAndWaits) {
  // The box lists and the y speed start out nonzero, so the zeros expected below must come from
  // the entry itself.
  F(own_).object.small.boxLists = 0x48;
  Body(own_).velocity[1] = 5;
  EXPECT_EQ(C::Think(g(), controller_), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ(F(own_).object.small.boxLists, 0);
  EXPECT_EQ(F(own_).object.actor.command, 1);
  // A quarter of the full scale of 384 that the growth ends at.
  EXPECT_EQ(Body(own_).scale, 96);
  EXPECT_EQ(Body(own_).velocity[1], 0);
  EXPECT_EQ(StateNow(), C::kWaiting);
}

// The limit is strict: 128.0 behind the edge stays, and one raw step more removes the fighter.
// Removal takes two frames, first the finish request with the object marked finished, then the
// finished state with the controller dropped.
TEST_F(Controller11Test, AFighterFarBehindTheViewIsRemovedBeforeAnySearch) {
  State(C::kWaiting);
  PlaceInSlot(1, target_);
  Place(own_, -128 * U, kFloor * U, 0);  // exactly 128.0 left of the edge: kept
  Target(0);
  Place(target_, -128 * U, kFloor * U, 0);
  C::Think(g(), controller_);
  EXPECT_EQ(F(own_).object.finished, 0);
  EXPECT_EQ(StateNow(), C::kGrowing);  // the target is near
  State(C::kWaiting);
  // The opponent stays in slot 1 while the held target is let go. A search would therefore find it
  // again, and the handle still being empty afterwards shows that the removal came first.
  HandleRelease(g(), AddrOf(controller_, &FighterController::third), 0);
  Place(own_, -128 * U - 1, kFloor * U, 0);
  C::Think(g(), controller_);
  EXPECT_EQ(F(own_).object.finished, 1);
  EXPECT_EQ(StateNow(), ControllerState::kFinishRequested);
  EXPECT_EQ(HandleGet(g(), AddrOf(controller_, &FighterController::third)), 0u);
  C::Think(g(), controller_);
  EXPECT_EQ(StateNow(), ControllerState::kFinished);
  EXPECT_EQ(Ctl().dropped, 1);
}

// Near means less than 128 units away in x and less than 48 in depth, on either side; both must
// hold. A stopped view replaces the distance, so 500 units away still grows, but nothing replaces
// the opponent.
TEST_F(Controller11Test, TheGrowthStartsNearOrOnceTheViewStopsButNeverWithoutAnOpponent) {
  struct Case {
    bool opponent;
    int32_t dx, dz;
    bool viewStill;
    bool grows;
  };
  const Case cases[] = {
      {true, 127, 47, false, true}, {true, 128, 0, false, false}, {true, 0, 48, false, false},
      {true, 500, 0, true, true},   {false, 0, 0, true, false},   {true, -127, -47, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.opponent << " " << c.dx << " " << c.dz);
    State(C::kWaiting);
    // Sets slot 1 anew for each case, to the target or to nothing, so no opponent carries over
    // from the case before.
    HandleRelease(g(), GameStateSlotHandle(1), c.opponent ? target_ : 0);
    Place(own_, 100 * U, kFloor * U, 0);
    Place(target_, (100 + c.dx) * U, kFloor * U, c.dz * U);
    // The whole parts agree though the fractions differ.
    View().scrollRight = c.viewStill ? 1000 * U + 5 : 900 * U;
    C::Think(g(), controller_);
    EXPECT_EQ(StateNow(), c.grows ? C::kGrowing : C::kWaiting);
  }
}

// Each frame adds 9 to the scale: 96 + 9 = 105 after the first, 96 + 31 * 9 = 375 after the 31st
// and 96 + 32 * 9 = 384 after the last.
TEST_F(Controller11Test, TheFighterGrowsIn32FramesAndOpensToHits) {
  State(C::kGrowing);
  Body(own_).scale = 96;
  std::vector<int32_t> scales;
  for (int frame = 0; frame < 32; ++frame) {
    // Read before the frame runs, so even the 32nd pass still finds the lists closed; they open in
    // the same call that reaches the full scale.
    EXPECT_EQ(F(own_).object.small.boxLists, 0) << frame;
    C::Think(g(), controller_);
    scales.push_back(Body(own_).scale);
  }
  EXPECT_EQ(scales[0], 105);
  EXPECT_EQ(scales[30], 375);
  EXPECT_EQ(scales[31], 384);
  EXPECT_EQ(F(own_).object.small.boxLists, 255);
  EXPECT_EQ(StateNow(), ControllerState::kRunning);
  // Fighting: the nearest opponent each frame, the decision while one exists.
  PlaceInSlot(1, target_);
  C::Think(g(), controller_);
  EXPECT_EQ(Decisions(), 1u);
  // With slot 1 empty, the next frame clears the held target as well and makes no decision, so the
  // count stays at 1.
  HandleRelease(g(), GameStateSlotHandle(1), 0);
  C::Think(g(), controller_);
  EXPECT_EQ(Decisions(), 1u);
  EXPECT_EQ(HandleGet(g(), AddrOf(controller_, &FighterController::third)), 0u);
}

// Against a standing target, under 64.0 gives 0x100, from there to under 128.0 gives 0x200, and
// beyond that nothing. Against one in the air only 0x100 is possible, under 48.0 in x and under
// 96.0 in height. The depth limit of 16.0 is inclusive, unlike the others.
TEST_F(Controller11Test, TheButtonsFollowDistanceAndHeightAfterTheRoll) {
  struct Case {
    int32_t dx;        // 16.16
    int32_t y, floor;  // the target's, whole units
    int32_t dz;
    uint32_t button;
  };
  const Case cases[] = {
      {64 * U - 1, kFloor, kFloor, 0, 0x100},
      {64 * U, kFloor, kFloor, 0, 0x200},
      {128 * U - 1, kFloor, kFloor, 0, 0x200},
      {128 * U, kFloor, kFloor, 0, 0},
      {47 * U, 150, kFloor, 0, 0x100},
      {48 * U, 150, kFloor, 0, 0},
      {10 * U, 105, kFloor, 0, 0x100},
      {10 * U, 104, kFloor, 0, 0},  // dy 96.0: none
      {10 * U, kFloor, kFloor, 16 * U, 0x100},
      {10 * U, kFloor, kFloor, 16 * U + 1, 0},
      {10 * U, 250, kFloor, 0, 0},  // below its floor: neither standing nor in the air
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.y << " " << c.dz);
    Reset();
    Place(target_, 100 * U + c.dx, c.y * U, c.dz);
    // The target's own floor decides how it is judged: y equal to it is standing, a smaller y is
    // in the air.
    Body(target_).familyWord = uint32_t(c.floor * U);
    ScriptDraws({0});
    C::DecideAttack(g(), controller_);
    // A chosen button clears the first word and replaces the second; without one, both keep the
    // marks they had before the call.
    if (c.button != 0) {
      EXPECT_EQ(Word(), 0u);
      EXPECT_EQ(Word2(), c.button);
    } else {
      EXPECT_EQ(Word(), kKeep);
      EXPECT_EQ(Word2(), kKeep2);
    }
  }
  // A failed roll, or the fighter itself in the air: nothing.
  Reset();
  Place(target_, 110 * U, kFloor * U, 0);
  ScriptDraws({kNo});
  C::DecideAttack(g(), controller_);
  EXPECT_EQ(Word2(), kKeep2);
  Place(own_, 100 * U, (kFloor - 1) * U, 0);
  // This roll would pass, so only the fighter's own height, one unit off the floor, holds the
  // button back.
  ScriptDraws({0});
  C::DecideAttack(g(), controller_);
  EXPECT_EQ(Word2(), kKeep2);
}

// With no own fighter, Think still answers 1 but leaves the state alone, runs no slot and uses up
// no random draw; the decision called directly is just as quiet.
TEST_F(Controller11Test, AnEmptyOwnFighterWritesNothing) {
  GuestAddr lonely = NewDuel(0, target_);
  g().set_u32(lonely, g().u32(controller_));
  for (uint16_t state : {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(16)}) {
    g().ref<FighterController>(lonely).parameter = int16_t(state);
    EXPECT_EQ(C::Think(g(), lonely), 1u);
    EXPECT_EQ(uint16_t(g().ref<FighterController>(lonely).parameter), state);
  }
  C::DecideAttack(g(), lonely);
  EXPECT_TRUE(slot_calls_.empty());
  EXPECT_EQ(DrawsMade(), 0u);
}

}  // namespace
}  // namespace qf::test
