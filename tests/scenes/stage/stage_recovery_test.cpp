// The players' knock-outs, credits and revives: a credit spent and the revive with its blinking,
// the game over with none left, computer-controlled players, events cutting a revive short, and
// the blink's opacity at its edges.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_routine_fixture.h"
#include "world/display/display_effect_constants.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {

using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

class StageRecoveryTest : public StageRoutineTest {
 protected:
  // Operands on which one fused rounding and two roundings differ.
  static constexpr float kC0 = 0.1f, kC1 = 1.0f, kHigh = 0.7f, kLow = 0.3f;
  static constexpr float kStep = 1.0f / 3.0f, kFastStep = 0.11f;
  static constexpr uint32_t kTableSlots = 160;

  StageRecoveryTest() {
    image().F32(addr::kCoordLow, kC0);
    image().F32(addr::kCoordHigh, kC1);
    image().F32(addr::kOne, kHigh);
    image().F32(addr::kHalf, kLow);
    image().F32(kReviveBlinkStep, kStep);
    image().F32(display_effects::kParticleShrinkStep, kFastStep);
    InitGameStateSlotHandles(g(), GetGameState(g()));
    fighter_table_ = Alloc(4 * kTableSlots);
    GuestAddr action = NextFakeAddress();
    Fake(action,
         [this](rex::Guest t) { t.ctx.r3.u64 = uint64_t(int64_t(actions_[t.ctx.r3.u32])); });
    g().set_u32(fighter_table_ + 4 * GameObject::kSlotCurrentAction, action);
    GuestAddr revive = NextFakeAddress();
    Fake(revive, [this](rex::Guest t) { revived_.push_back(t.ctx.r3.u32); });
    g().set_u32(fighter_table_ + 4 * Fighter::kSlotRevive, revive);
    GS().stageEvent = 0;
    GS().runByte = 1;
    S().gameOverFlag = 0;
    S().scene.hud.active = 1;
    S().scene.phase.pending = 5;
    for (int8_t& e : GS().slotEntries) e = -1;
  }
  GameState& GS() { return GameStateView(g()); }
  Fighter& F(GuestAddr f) { return g().ref<Fighter>(f); }
  void Run() { Stage::UpdatePlayerRecovery(g(), stage_); }
  // A player's fighter in `slot` with full gauges (A 100, B 50, C 30, pair 4).
  GuestAddr Player(uint32_t slot) {
    GuestAddr f = Alloc(sizeof(Fighter));
    Fighter& v = F(f);
    v.object.base.vtable = fighter_table_;
    v.object.actor.gaugeA = 100;
    v.object.actor.gaugeAMax = 100;
    v.object.actor.gaugeB = 50;
    v.object.actor.gaugeBMax = 50;
    v.object.actor.gaugeC = 30;
    v.object.actor.gaugeCMax = 30;
    v.object.body.spritePage = 4;
    v.object.body.spawnValue = 4;
    v.object.small.boxLists = 255;
    v.vector1776.a = 1.0f;
    GS().slotEntries[slot] = 1;
    HandleRelease(g(), GameStateSlotHandle(slot), f);
    actions_[f] = 16;
    return f;
  }
  // Knocked out: gauge A spent, lying in a reaction action; the other pairs spent too.
  void KnockOut(GuestAddr f, int32_t action = 100) {
    F(f).object.actor.gaugeA = -5;
    F(f).object.actor.gaugeB = 3;
    F(f).object.actor.gaugeC = 1;
    F(f).object.body.spritePage = 0;
    actions_[f] = action;
  }
  void ExpectRestored(GuestAddr f) {
    EXPECT_EQ(F(f).object.actor.gaugeA, 100);
    EXPECT_EQ(F(f).object.actor.gaugeB, 50);
    EXPECT_EQ(F(f).object.actor.gaugeC, 30);
    EXPECT_EQ(F(f).object.body.spritePage, 4);
  }
  // The player knocked out and revived: the fighter reaches action 114 the frame after.
  void Revive(GuestAddr f) {
    KnockOut(f);
    Run();
    actions_[f] = 114;
    Run();
  }
  float Expected(int32_t t) {
    if (t >= 8) {
      float a = MulS(float(t), kStep);
      return FmaddS(a, kHigh, MulS(SubS(kC1, a), kLow));
    }
    float a = MulS(float(t), kFastStep);
    return FmaddS(a, kLow, MulS(SubS(kC1, a), kC0));
  }

  GuestAddr fighter_table_ = 0;
  std::map<GuestAddr, int32_t> actions_;
  std::vector<GuestAddr> revived_;
};

TEST_F(StageRecoveryTest, OneCreditRevivesTheFirstKnockOutAndTheNextEndsTheGame) {
  GuestAddr p1 = Player(1), p2 = Player(2);
  KnockOut(p1);
  Run();
  EXPECT_EQ(GS().runByte, 0);
  EXPECT_EQ(S().recoveryState[0], 1);
  EXPECT_EQ(F(p1).object.small.boxLists, 0);  // no rule option: no boxes while down
  EXPECT_EQ(F(p1).object.actor.gaugeA, -5);   // nothing restored before action 114
  Run();
  EXPECT_EQ(S().recoveryState[0], 1);  // still waiting for action 114
  actions_[p1] = 114;
  Run();
  ExpectRestored(p1);
  EXPECT_EQ(revived_, std::vector<GuestAddr>{p1});
  EXPECT_EQ(F(p1).object.small.boxLists, 0x60);
  EXPECT_EQ(F(p1).reviveMarkerA, 1);
  EXPECT_EQ(F(p1).reviveMarkerB, 0);
  EXPECT_EQ(S().recoveryState[0], 2);
  EXPECT_EQ(S().recoveryTimer[0], 256);
  EXPECT_EQ(S().scene.phase.pending, 5);

  KnockOut(p2);
  Run();
  EXPECT_EQ(S().gameOverFlag, 1);
  EXPECT_EQ(S().scene.phase.pending, 6);
  EXPECT_EQ(S().scene.hud.active, 0);
  EXPECT_EQ(S().recoveryState[1], 0);  // the game-over exit leaves the state as it was
  int32_t timer = S().recoveryTimer[0];
  Run();  // the game is over: nothing runs, the blink stops where it was
  EXPECT_EQ(S().recoveryTimer[0], timer);
}

TEST_F(StageRecoveryTest, BothOutWithNoCreditEndsOnPlayerOneAndLeavesPlayerTwo) {
  GS().runByte = 0;
  GuestAddr p1 = Player(1), p2 = Player(2);
  KnockOut(p1);
  KnockOut(p2);
  F(p2).object.small.boxLists = 77;
  Run();
  EXPECT_EQ(S().gameOverFlag, 1);
  EXPECT_EQ(S().scene.phase.pending, 6);
  EXPECT_EQ(S().recoveryState[0], 0);
  EXPECT_EQ(F(p2).object.small.boxLists, 77);  // player 2 not looked at
}

TEST_F(StageRecoveryTest, OnlyAKnockOutInAReactionActionSpendsACredit) {
  GS().runByte = 3;
  GuestAddr p1 = Player(1);
  for (int32_t action : {95, 160, 16}) {
    KnockOut(p1, action);
    Run();
    EXPECT_EQ(GS().runByte, 3) << action;
  }
  for (int32_t action : {96, 159}) {
    S().recoveryState[0] = 0;
    KnockOut(p1, action);
    Run();
    EXPECT_EQ(S().recoveryState[0], 1) << action;
  }
  EXPECT_EQ(GS().runByte, 1);
}

TEST_F(StageRecoveryTest, RuleOptionKeepsBoxListFourWhileDown) {
  GS().profile.flags = uint8_t(GS().profile.flags | ProfileRecord::kCollidable);
  GuestAddr p1 = Player(1);
  KnockOut(p1);
  Run();
  EXPECT_EQ(F(p1).object.small.boxLists, 8);
}

TEST_F(StageRecoveryTest, ComputerControlledAbsentOrUnchosenPlayersSpendNothing) {
  GS().runByte = 0;
  GuestAddr p1 = Player(1);
  KnockOut(p1);
  GuestAddr controller = Alloc(96);
  HandleRelease(g(), p1 + uint32_t(offsetof(GameObject, controlLink)), controller);
  GuestAddr p2 = Player(2);
  KnockOut(p2);
  GS().slotEntries[2] = -1;  // no player chose slot 2
  Run();
  EXPECT_EQ(S().gameOverFlag, 0);
  EXPECT_EQ(S().recoveryState[0], 0);
  EXPECT_EQ(S().recoveryState[1], 0);
  GS().slotEntries[2] = 1;
  HandleRelease(g(), GameStateSlotHandle(2), 0);  // chosen, but no live fighter
  Run();
  EXPECT_EQ(S().gameOverFlag, 0);
}

TEST_F(StageRecoveryTest, AnEventRestoresAKnockedOutOrBlinkingPlayerAndStopsTheBlink) {
  GS().runByte = 5;
  GuestAddr p1 = Player(1), p2 = Player(2);
  KnockOut(p1);
  Run();
  Revive(p2);
  F(p1).object.actor.gaugeB = 2;
  F(p2).object.actor.gaugeB = 2;
  F(p2).vector1776.a = 0.25f;
  GS().stageEvent = 3;
  Run();
  for (GuestAddr f : {p1, p2}) {
    ExpectRestored(f);
    EXPECT_EQ(F(f).reviveMarkerA, 0);
  }
  EXPECT_EQ(S().recoveryState[0], 0);
  EXPECT_EQ(S().recoveryState[1], 0);
  EXPECT_EQ(F(p2).vector1776.a, 0.25f);  // the opacity stays as the blink left it
  // A knock-out while the event runs is not counted.
  KnockOut(p1);
  Run();
  EXPECT_EQ(S().recoveryState[0], 0);
  EXPECT_EQ(GS().runByte, 3);
}

TEST_F(StageRecoveryTest, TheBlinkRunsTwoHundredFiftySixFramesByItsTwoFormulas) {
  GS().runByte = 2;
  GuestAddr p1 = Player(1);
  Revive(p1);
  Run();  // t = 255
  EXPECT_EQ(F(p1).vector1776.a, Expected(255));
  while (S().recoveryTimer[0] > 9) Run();
  Run();  // t = 8: still the first formula
  EXPECT_EQ(S().recoveryTimer[0], 8);
  EXPECT_EQ(F(p1).vector1776.a, Expected(8));
  Run();  // t = 7
  EXPECT_EQ(F(p1).vector1776.a, Expected(7));
  while (S().recoveryTimer[0] > 2) Run();
  EXPECT_EQ(S().recoveryState[0], 2);
  Run();  // t = 1
  EXPECT_EQ(F(p1).vector1776.a, Expected(1));
  EXPECT_EQ(F(p1).reviveMarkerA, 1);
  Run();  // t = 0: the blink ends
  EXPECT_EQ(F(p1).vector1776.a, Expected(0));
  EXPECT_EQ(S().recoveryState[0], 0);
  EXPECT_EQ(F(p1).reviveMarkerA, 0);
  EXPECT_EQ(F(p1).object.small.boxLists, 255);
}

}  // namespace
}  // namespace qf::test
