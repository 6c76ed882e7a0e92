// ControllerKind01: the state machine over states 0 to 49 (openings, target picks, the steer back
// into the play area), empty handles, and the attack decisions' rules, bounds, draws and columns.
#include <gtest/gtest.h>

#include <span>

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind00/fighter_kind00.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_duel_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using C = ControllerKind01;

class Controller01Test : public KindDuelTest {
 protected:
  Controller01Test() : KindDuelTest(sizeof(FighterKind00)) {
    F(target_).object.actor.team = 1;
    F(target_).object.actor.teamB = 1;
    Target(200);
  }
  void Reset() {
    KindDuelTest::Reset();
    controller_calls_.clear();
  }
  FighterController& View(GuestAddr c) { return g().ref<FighterController>(c); }
  PlayWork& Work() { return g().ref<PlayWork>(GetPlayWork(g())); }
};

TEST_F(Controller01Test, TheConstructorBuildsTheBaseAndStoresTheClassTable) {
  GuestAddr c = JunkBlock(sizeof(ControllerKind01));
  EXPECT_EQ(C::Construct(g(), c), c);
  ExpectJunkTailUntouched(c, sizeof(ControllerKind01));
  EXPECT_EQ(g().u32(c), C::kVTable);
  EXPECT_EQ(View(c).parameter, 0);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::fighter)), 0u);
}

TEST_F(Controller01Test, TheOpeningStatesWaitForAStandingAction16) {
  struct Case {
    int16_t state;
    uint32_t sequence;
    int16_t next;
  };
  const Case cases[] = {{1, 66, 20}, {2, 66, 16}, {3, 66, 17}, {4, 66, 18}, {5, 11, 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    GuestAddr k = NewKindController(own_);
    View(k).parameter = c.state;
    View(k).viewTargetTimer = 9;
    Body(own_).velocity[0] = 5;
    // Another action, or in the air: the state waits.
    for (auto [action, y] : {std::pair{15, 200 * U}, std::pair{16, 199 * U}}) {
      Reset();
      action_ = action;
      Body(own_).position[1] = y;
      EXPECT_EQ(C::Think(g(), k), 1u);
      EXPECT_EQ(View(k).parameter, c.state);
      EXPECT_EQ(View(k).viewTargetTimer, 0);
      EXPECT_TRUE(ActionsStarted().empty());
    }
    action_ = 16;
    Body(own_).position[1] = 200 * U;
    EXPECT_EQ(C::Think(g(), k), 1u);
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{c.sequence});
    EXPECT_EQ(F(own_).object.actor.command, 2);
    EXPECT_EQ(Body(own_).velocity[0], 0);
    EXPECT_EQ(View(k).parameter, c.next);
  }
}

TEST_F(Controller01Test, TheStatesPickTheirTargetsAndRunTheirSlots) {
  PlaceInSlot(0, own_);
  PlaceInSlot(1, target_);
  struct Case {
    int16_t state;
    uint8_t mode;
    std::vector<uint32_t> slots;
    int16_t next;
  };
  const Case cases[] = {
      {0, 0, {}, 17},
      {0, 1, {}, 19},
      {16, 0, {C::kSlotStateB}, 16},
      {17, 0, {C::kSlotStateC, C::kSlotOpponent}, 17},
      {18, 0, {C::kSlotStateA, C::kSlotOpponent}, 18},
      {19, 0, {C::kSlotFree}, 19},  // a watched fighter is held from before
      {48, 0, {}, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    Mode(c.mode);
    GuestAddr k = NewKindController(own_);
    HandleRelease(g(), rex::AddrOf(k, &FighterController::target), target_);
    View(k).parameter = c.state;
    View(k).viewTargetTimer = 4;
    Reset();
    EXPECT_EQ(C::Think(g(), k), 1u);
    EXPECT_EQ(ControllerSlotOrder(), c.slots);
    EXPECT_EQ(View(k).parameter, c.next);
    if (c.state == 0) {
      EXPECT_EQ(View(k).viewTargetTimer, 0);
    }
    if (c.state == 17 || c.state == 18) {
      EXPECT_EQ(HandleGet(g(), rex::AddrOf(k, &FighterController::third)), target_);
    }
    EXPECT_EQ(View(k).dropped, c.state == 48 ? 1 : 0);
  }
  // Every other state below 50, and 49, leaves the state alone and calls nothing.
  for (int16_t state = 6; state <= 50; ++state) {
    if ((state >= 16 && state <= 20) || state == 48) continue;
    GuestAddr k = NewKindController(own_);
    View(k).parameter = state;
    Reset();
    EXPECT_EQ(C::Think(g(), k), 1u);
    EXPECT_EQ(View(k).parameter, state);
    EXPECT_TRUE(controller_calls_.empty());
    EXPECT_EQ(View(k).dropped, state == 49 ? 1 : 0) << state;
    EXPECT_EQ(Word(), 0x5Au);
  }
}

TEST_F(Controller01Test, WithoutAnOpponentState18FallsBackTo17OnTheSameTick) {
  PlaceInSlot(0, own_);
  GuestAddr k = NewKindController(own_);
  View(k).parameter = 18;
  EXPECT_EQ(C::Think(g(), k), 1u);
  EXPECT_TRUE(controller_calls_.empty());
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(k, &FighterController::target)), 0u);
  EXPECT_EQ(View(k).parameter, 17);
  // Game mode 0 and nothing watched: state 19 also falls back.
  View(k).parameter = 19;
  EXPECT_EQ(C::Think(g(), k), 1u);
  EXPECT_EQ(View(k).parameter, 17);
}

TEST_F(Controller01Test, State20SteersBackInsideWithTheRunRequestWhenFarOut) {
  Work().edgeLeft = 1000 * U;
  Work().edgeRight = 2000 * U;
  struct Case {
    int32_t x;
    uint32_t word;
    std::vector<uint32_t> codes;
  };
  const Case cases[] = {
      {1000 * U, 0x5A, {}}, {2000 * U, 0x5A, {}}, {900 * U, 8, {}},  {744 * U, 8, {}},
      {700 * U, 8, {2}},    {2300 * U, 4, {3}},   {2256 * U, 4, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x / U);
    GuestAddr k = NewKindController(own_);
    View(k).parameter = 20;
    Body(own_).position[0] = c.x;
    Body(own_).facing = 1;
    Reset();
    EXPECT_EQ(C::Think(g(), k), 1u);
    EXPECT_EQ(Word(), c.word);
    EXPECT_EQ(Specials(), c.codes);
    // The request's side is the fighter's facing.
    for (const SlotCall& call : CallsOf(kind_slot::kRequestInputSequence)) EXPECT_EQ(call.r5, 1u);
  }
}

TEST_F(Controller01Test, AnEmptyOwnHandleWritesNothingInAnyState) {
  GuestAddr k = NewKindController(0);
  Work().edgeLeft = 1000 * U;
  for (int16_t state : {1, 2, 3, 4, 5, 16, 17, 18, 19, 20}) {
    View(k).parameter = state;
    action_ = 16;
    EXPECT_EQ(C::Think(g(), k), 1u);
    EXPECT_EQ(View(k).parameter, state);
  }
  EXPECT_TRUE(controller_calls_.empty());
  EXPECT_TRUE(slot_calls_.empty());
  // The decisions too, with no draw.
  ScriptDraws({0, 0, 0});
  C::ChooseAttackA(g(), NewDuel(own_, 0));
  C::ChooseAttackB(g(), NewDuel(0, target_));
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(Word(), 0x5Au);
}

class ChooseAttackTest : public Controller01Test {
 protected:
  // One decision with the draws after the roll.
  void Choose(std::vector<uint32_t> draws, bool b = false) {
    Reset();
    draws.insert(draws.begin(), 0);
    ScriptDraws(draws);
    (b ? C::ChooseAttackB : C::ChooseAttackA)(g(), controller_);
  }
  void Apart(int32_t dx, int32_t dy = 0, int32_t dz = 0) {
    Place(target_, 100 * U + dx, Body(target_).position[1] + dy, dz);
  }
};

TEST_F(ChooseAttackTest, AFailedRollWritesNothing) {
  Apart(50 * U);
  Reset();
  ScriptDraws({kNo, 0, 0});
  C::ChooseAttackA(g(), controller_);
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(DrawsMade(), 1u);
}

TEST_F(ChooseAttackTest, TheBothStandingTablesByDrawAndColumn) {
  const uint32_t t = Fighter::kInputRight;
  struct Case {
    int32_t dx;
    bool heads;  // the coin non-zero: the second table
    uint32_t a1, a2, b1, b2;
  };
  const Case cases[] = {
      {63, false, 2, 0x100, 2, 0x100},          {64, false, 0, 0x200, 0, 0x200},
      {80, false, t | 2, 0x100, t | 2, 0x200},  {96, false, 2, 0x200, 2, 0x400},
      {128, false, t | 2, 0x200, t | 2, 0x200}, {159, false, t | 2, 0x200, t | 2, 0x200},
      {63, true, 0, 0x100, 0, 0x100},           {64, true, t, 0x100, t, 0x200},
      {128, true, t, 0x200, t, 0x400},
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.dx << (c.heads ? " heads" : " tails") << (b ? " B" : " A"));
      Apart(c.dx * U);
      Choose({c.heads ? kNo : 0}, b);
      EXPECT_EQ(Word(), b ? c.b1 : c.a1);
      EXPECT_EQ(Word2(), b ? c.b2 : c.a2);
    }
  }
  // Facing away, a press turns the fighter toward the target: the direction joins the word.
  Body(own_).facing = 1;
  Apart(50 * U);
  Choose({0});
  EXPECT_NE(Word() & Fighter::kInputRight, 0u);
  EXPECT_EQ(Word2(), 0x100u);
}

TEST_F(ChooseAttackTest, TheStepInHoldsTheDirectionWithoutButtonsOrTurn) {
  Body(own_).facing = 1;
  Apart(170 * U);
  Choose({0});
  EXPECT_EQ(Word(), Fighter::kInputRight | 1);
  EXPECT_EQ(Word2(), 0xA5u);
  EXPECT_EQ(Body(own_).facing, 1);
  // At 160.0 exactly neither the step in nor either table applies: the later rules run, and
  // with both standing none of them presses.
  Apart(160 * U);
  Choose({0, 0});
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(DrawsMade(), 2u);  // the roll and the coin; the step in's draw spared
}

TEST_F(ChooseAttackTest, TheSpecialsNeedTheirGateGaugeStateAndDraw) {
  GuestAddr k = controller_;
  F(own_).object.actor.gaugeB = 17;  // above half of 32
  F(own_).object.actor.gaugeBMax = 30;
  // The shot special at 300.0 on heads in state 19: 101 on a zero coin, else 100.
  Apart(300 * U);
  open_gates_ = {0};
  Choose({kNo, 0, 0});
  EXPECT_TRUE(Specials().empty());  // state 0: no special, and the draw of 4 is spared
  EXPECT_EQ(DrawsMade(), 2u);
  View(k).parameter = 19;
  Choose({kNo, 0, 0});
  EXPECT_EQ(Specials(), std::vector<uint32_t>{101});
  Choose({kNo, 0, kNo});
  EXPECT_EQ(Specials(), std::vector<uint32_t>{100});
  F(own_).object.actor.gaugeB = 16;
  Choose({kNo, 0, 0});
  EXPECT_TRUE(Specials().empty());
  // The full-gauge special beyond 128.0 comes first, even apart in depth.
  F(own_).object.actor.gaugeB = 16;  // above half the maximum
  open_gates_ = {3};
  Apart(130 * U, 0, 40 * U);
  Choose({0});
  EXPECT_EQ(Specials(), std::vector<uint32_t>{105});
  EXPECT_EQ(DrawsMade(), 2u);
  // The close special 104 under 80.0 on heads: the draw before the state test.
  open_gates_ = {2};
  View(k).parameter = 0;
  Apart(70 * U);
  Choose({kNo, 0});
  EXPECT_EQ(DrawsMade(), 3u);               // roll, coin, the draw of 8
  EXPECT_EQ(Word(), Fighter::kInputRight);  // the table's press: state 0 has no special
  View(k).parameter = 19;
  Choose({kNo, 0});
  EXPECT_EQ(Specials(), std::vector<uint32_t>{104});
}

TEST_F(ChooseAttackTest, DepthSixteenStillFightsAndOneUnitMoreStops) {
  Apart(50 * U, 0, 16 * U);
  Choose({0});
  EXPECT_EQ(Word(), 2u);
  Apart(50 * U, 0, 16 * U + 1);
  Choose({0});
  EXPECT_EQ(Word(), 0x5Au);
  EXPECT_EQ(DrawsMade(), 1u);
}

TEST_F(ChooseAttackTest, TheAirRulesByHeightAndColumn) {
  struct Case {
    int32_t ownY, oppY;  // whole units, ground at 200
    int32_t dx;
    std::vector<uint32_t> gates;
    uint32_t word, a2, b2;
    std::vector<uint32_t> specials;
  };
  const Case cases[] = {
      // Own standing, the target in the air.
      {200, 100, 50, {2}, 0x5A, 0xA5, 0xA5, {104}},
      {200, 100, 100, {}, 2, 0x200, 0x400, {}},
      {200, 50, 100, {1}, 0x5A, 0xA5, 0xA5, {102}},
      // Own higher than the target (both in the air, the target lower).
      {100, 150, 50, {}, 0, 0x100, 0x100, {}},
      {100, 150, 100, {}, 2, 0x200, 0x400, {}},
      // Both in the air, the target higher.
      {150, 100, 50, {}, 0, 0x100, 0x100, {}},
      {150, 60, 100, {}, 0, 0x200, 0x200, {}},
      {150, 60, 130, {}, 0x5A, 0xA5, 0xA5, {}},
  };
  for (const Case& c : cases) {
    for (bool b : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << c.ownY << "/" << c.oppY << " dx " << c.dx << (b ? " B" : ""));
      open_gates_ = std::set<uint32_t>(c.gates.begin(), c.gates.end());
      slot_calls_.clear();
      Place(own_, 100 * U, c.ownY * U, 0);
      Place(target_, 100 * U + c.dx * U, c.oppY * U, 0);
      Choose({}, b);
      EXPECT_EQ(Word(), c.word);
      EXPECT_EQ(Word2(), b ? c.b2 : c.a2);
      EXPECT_EQ(Specials(), c.specials);
    }
  }
}

// The class's table: in the free state (19) the controller walks toward an opponent in view and
// takes it as the nearest; close by, with every draw 0, its first attack choice presses (at dx 40
// on the coin's 0: 2 and 0x100) over the approach's word.
TEST_F(Controller01Test, TheClassTableWalksTowardTheOpponentInViewAndChoosesItsAttack) {
  GuestAddr c = NewClassController(kControllerKind01Class, C::Construct, own_);
  View(c).parameter = 19;
  ExpectThinkApproaches(c, own_, target_);
  EXPECT_EQ(View(c).parameter, 19);
  Place(target_, int32_t(Body(own_).position[0]) + 40 * U, Body(own_).position[1],
        Body(own_).position[2]);
  ScriptDraws(std::vector<uint32_t>(16, 0));
  RunThink(c);
  EXPECT_EQ(Word(), 2u);
  EXPECT_EQ(Word2(), 0x100u);
}

}  // namespace
}  // namespace qf::test
