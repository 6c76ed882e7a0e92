// The kind-4 action updates: the hops, leaps, jumps, drop, tumble and countdown; the fan, the
// sweep and the spiral; the landing strike and the arc burst with its seventeen handles.
#include <gtest/gtest.h>

#include <vector>

#include "core/handles/handle.h"
#include "fighters/kind04/fighter_kind04.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/fighters/transform_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind04;
constexpr int32_t U = Fixed16(1);

class Kind04UpdateTest : public KindFighterTest {
 protected:
  Kind04UpdateTest() {
    // A sine table whose entry is its own index: each shot's motion names its angle.
    for (uint32_t i = 0; i < 1024; ++i) g().set_u16(addr::kSineTable + 2 * i, uint16_t(i));
    FakeReturning(SpawnEffectB01TrioAddress, 0);
    FakeReturning(SpawnEffectB02FromEmitterAddress, 0);
    FakeReturning(SpawnEffectB11AtAddress, 0);
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
  }
  // A kind-4 fighter standing on a floor at 100.0, facing `facing`, at scale 1.0.
  GuestAddr Kind04(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(FighterKind04));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).familyWord = uint32_t(100 * U);
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Place(f, 200 * U, 100 * U, 10 * U);
    return f;
  }
  void Enter(GuestAddr f, int16_t state) {
    F(f).actionState.current = int16_t(state - 1);
    F(f).actionState.pending = state;
  }
  std::vector<GuestAddr> Attacks(uint8_t number) {
    return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(number)));
  }
};

TEST_F(Kind04UpdateTest, TheHopLandsWhereTheFallLeftIt) {
  GuestAddr f = Kind04();
  Body(f).position[1] = 99 * U;
  Body(f).velocity[1] = 2 * U;
  frame_ = 3;
  may_land_ = true;
  EXPECT_EQ(K::UpdateHop(g(), f), 1u);
  EXPECT_EQ(Body(f).acceleration[1], 0x3000);  // falling: the hop's gravity
  EXPECT_GT(Body(f).position[1], 100 * U);     // not put back on the ground line
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kLand,
                                                kind_slot::kAfterLand}));
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  // Rising, the forward motion stops.
  GuestAddr r = Kind04();
  Body(r).position[1] = 50 * U;
  Body(r).velocity[0] = 3 * U;
  Body(r).acceleration[0] = U;
  Body(r).velocity[1] = -2 * U;
  EXPECT_EQ(K::UpdateHop(g(), r), 1u);
  EXPECT_EQ(Body(r).velocity[0], 0);
  EXPECT_EQ(Body(r).acceleration[0], 0);
}

TEST_F(Kind04UpdateTest, TheLeapEndsInItsLandingFrameWhenTheSequenceIsOver) {
  GuestAddr f = Kind04();
  Body(f).position[1] = 99 * U;
  Body(f).velocity[1] = 2 * U;
  frame_ = 1;
  may_land_ = true;
  finished_ = true;
  EXPECT_EQ(K::UpdateLeapAndRecover(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], 100 * U);
  EXPECT_EQ(CallCount(SpawnEffectB01TrioAddress), 1u);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{28});
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kAfterLand,
                                                kind_slot::kEndAction, kind_slot::kNotFrozen}));
  EXPECT_EQ(F(f).object.actor.byte233, 7);
  // Frame 0: nothing but the step.
  slot_calls_.clear();
  frame_ = 0;
  EXPECT_EQ(K::UpdateLeapAndRecover(g(), Kind04()), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kStepAnimation});
}

TEST_F(Kind04UpdateTest, TheJumpsTestTheInputBitBeforeTheirEvents) {
  using Update = uint32_t (*)(Guest, GuestAddr);
  for (Update update : {&K::UpdateJumpA, &K::UpdateJumpB}) {
    // Both present: the air action.
    slot_calls_.clear();
    GuestAddr f = Kind04();
    Body(f).position[1] = 50 * U;
    F(f).input.pad.pressed = 1;
    F(f).object.actor.jumpAllowance = 3;
    F(f).object.actor.actionFlags = 4;
    EXPECT_EQ(update(g(), f), 0u);
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kAirFollowUp}));
  }
  // The event alone: A starts over as sequence 179 12.0 higher, B rises 6.0 and goes on.
  slot_calls_.clear();
  GuestAddr a = Kind04();
  Body(a).position[1] = 50 * U;
  F(a).object.actor.actionFlags = 1;
  EXPECT_EQ(K::UpdateJumpA(g(), a), 0u);
  EXPECT_EQ(Body(a).position[1], 38 * U);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{179});
  EXPECT_EQ(F(a).object.actor.command, 5);
  GuestAddr b = Kind04();
  Body(b).position[1] = 50 * U;
  F(b).object.actor.actionFlags = 2;
  EXPECT_EQ(K::UpdateJumpB(g(), b), 1u);
  EXPECT_EQ(Body(b).position[1], 44 * U);
  EXPECT_EQ(F(b).object.actor.actionFlags, 0);
  // On the ground: the landing action.
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateJumpB(g(), Kind04()), 0u);
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
}

TEST_F(Kind04UpdateTest, TheDropIgnoresItsEventsWhileAccelerating) {
  GuestAddr f = Kind04(1);
  Body(f).position[1] = 50 * U;
  Body(f).velocity[0] = 2 * U;
  Body(f).velocity[1] = 3 * U;
  Body(f).acceleration[0] = 1;
  F(f).object.actor.actionFlags = 1;
  frame_ = 2;
  EXPECT_EQ(K::UpdateDrop(g(), f), 1u);
  EXPECT_EQ(CountOf(kind_slot::kAirFollowUp), 0u);
  EXPECT_EQ(Body(f).position[0], 198 * U);  // facing left
  EXPECT_EQ(Body(f).position[1], 53 * U);
  // Without acceleration the event takes the air action.
  Body(f).acceleration[0] = 0;
  EXPECT_EQ(K::UpdateDrop(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kAirFollowUp), 1u);
  // Off frame 2 and refused a landing: only the end test.
  slot_calls_.clear();
  frame_ = 5;
  finished_ = true;
  EXPECT_EQ(K::UpdateDrop(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], 53 * U);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kEndAction}));
}

TEST_F(Kind04UpdateTest, TheTumbleTrailsOnEvenCountsAndLandsInSequence227) {
  for (int16_t count : {-2, -1, 0, 3, 4}) {
    SCOPED_TRACE(count);
    GuestAddr f = Kind04();
    Body(f).position[1] = 50 * U;
    Body(f).actionTimer = count;
    const std::vector<GuestAddr> before = Objects();
    EXPECT_EQ(K::UpdateTumble(g(), f), 1u);
    EXPECT_EQ(MadeSince(before).size(), count % 2 == 0 ? 1u : 0u);
    EXPECT_EQ(Body(f).actionTimer, count + 1);
  }
  GuestAddr f = Kind04();
  Body(f).position[1] = 99 * U;
  Body(f).velocity[1] = 2 * U;
  Body(f).actionTimer = 1;
  F(f).object.actor.command = 45;
  EXPECT_EQ(K::UpdateTumble(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], 100 * U);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{227});
  EXPECT_EQ(F(f).object.actor.command, 2);
  EXPECT_EQ(Body(f).velocity[1], 0);  // the motion words cleared
  EXPECT_EQ(CountOf(kind_slot::kStepAnimation), 0u);
}

TEST_F(Kind04UpdateTest, TheCountdownEndsAndChainsTheFollowUpOfItsCounter) {
  GuestAddr f = Kind04();
  Body(f).acceleration[2] = 2;
  EXPECT_EQ(K::UpdateCountdownChain(g(), f), 1u);
  open_gates_ = {8};
  Body(f).actionTimer = 1;
  EXPECT_EQ(K::UpdateCountdownChain(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kEndAction, K::kSlotLateT7}));
  // Already at 0 or below: ends at once; a closed gate or another counter chains nothing.
  for (int16_t counter : {0, 1, 4, -1}) {
    SCOPED_TRACE(counter);
    slot_calls_.clear();
    open_gates_ = {7, 9, 10};
    Body(f).acceleration[2] = counter == 4 ? -5 : 0;
    Body(f).actionTimer = counter;
    EXPECT_EQ(K::UpdateCountdownChain(g(), f), 0u);
    std::vector<uint32_t> order = {kind_slot::kEndAction};
    if (counter == 0) order.push_back(K::kSlotLateT6);
    EXPECT_EQ(SlotOrder(), order);
  }
}

TEST_F(Kind04UpdateTest, TheFanFiresFromTheThirdFrameOneShotPerFourOfTheStat) {
  struct Case {
    uint8_t stat, facing;
    std::vector<int32_t> angles;
  };
  const Case cases[] = {
      {0, 0, {256}},
      {0, 1, {768}},
      {24, 0, {64, 128, 192, 256, 320, 384, 448}},
      {200, 1, {960, 896, 832, 768, 704, 640, 576}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.stat) * 10 + c.facing);
    GuestAddr f = Kind04(c.facing);
    F(f).object.actor.stats[2] = c.stat;
    ObjectRegistry::Init(g(), 2);
    Enter(f, 1);
    frame_ = 2;
    EXPECT_EQ(K::UpdateFanVolley(g(), f), 1u);
    EXPECT_TRUE(Attacks(1).empty());
    frame_ = 3;
    EXPECT_EQ(K::UpdateFanVolley(g(), f), 0u);
    std::vector<int32_t> angles;
    for (GuestAddr s : Attacks(1)) angles.push_back(g().ref<GameObject>(s).body.velocity[0] / 16);
    EXPECT_EQ(angles, c.angles);
    EXPECT_EQ(F(f).stepCallback.count, 4);
    EXPECT_EQ(F(f).actionState.pending, 2);
  }
  // A shot that is not made plays no sound and raises no flash.
  GuestAddr f = Kind04();
  Enter(f, 1);
  size_t played = Played().size();
  heap().FailAll(true);
  EXPECT_EQ(K::UpdateFanVolley(g(), f), 0u);
  heap().FailAll(false);
  EXPECT_EQ(Played().size(), played);
}

TEST_F(Kind04UpdateTest, TheSweepsFirstFrameShootsFlashesAndDrawsThreeBolts) {
  GuestAddr f = Kind04();
  Enter(f, 2);
  frame_ = 3;
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::UpdateSweepBarrage(g(), f), 1u);
  EXPECT_EQ(Attacks(19).size(), 1u);
  // Three bolts, the shot and one flash.
  EXPECT_EQ(MadeSince(before).size(), 5u);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{918});
  EXPECT_EQ(Body(f).actionTimer, 32);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 1u);
  // Ticks 1 .. 3 fire nothing; tick 4 a shot without a flash; frame 4 ends the state.
  for (int32_t tick = 1; tick <= 4; ++tick) {
    F(f).stepCounter.count = tick;
    EXPECT_EQ(K::UpdateSweepBarrage(g(), f), 1u);
  }
  EXPECT_EQ(Attacks(19).size(), 2u);
  EXPECT_EQ(MadeSince(before).size(), 6u);
  frame_ = 4;
  EXPECT_EQ(K::UpdateSweepBarrage(g(), f), 0u);
  EXPECT_EQ(F(f).actionState.pending, 3);
}

TEST_F(Kind04UpdateTest, TheSpiralFiresSixteenShotsInSixtyFourTicks) {
  GuestAddr f = Kind04();
  Enter(f, 2);
  for (int tick = 0; tick < 64; ++tick) {
    ASSERT_EQ(K::UpdateSpiralBarrage(g(), f), 1u) << tick;
    StepCounters(f);
  }
  EXPECT_EQ(Attacks(8).size(), 16u);
  EXPECT_EQ(uint16_t(Body(f).actionTimer), uint16_t(16 * 128));
  // The first shot: angle 0, radius 128 at the fighter's x (its sine is 0).
  EXPECT_EQ(g().ref<GameObject>(Attacks(8).front()).body.position[0], 200 * U);
  // The template as the record is filled: x' also in the size word, the y-derived word in z
  // (here the last shot's: angle 15 * 128 & 1023 = 896, radius 128 + 16 * 16 * 480 / 256).
  const TransformRecord& e = F(f).spawnParams;
  int32_t r = 128 + (16 * 16 * ((15 * 128) >> 2)) / 256;
  EXPECT_EQ(e.extent, 200 * U + (256 * 896 / 256) * r);
  EXPECT_EQ(e.position[0], e.extent);
  EXPECT_EQ(e.position[2], 100 * U - (256 * ((896 + 256) & 1023) / 256) * r);
  EXPECT_EQ(e.position[1], 100 * U);
  EXPECT_EQ(e.halves108[0], 24);
  // Tick 64 still shoots before the state moves on.
  EXPECT_EQ(K::UpdateSpiralBarrage(g(), f), 0u);
  EXPECT_EQ(Attacks(8).size(), 17u);
  EXPECT_EQ(F(f).actionState.pending, 3);
}

TEST_F(Kind04UpdateTest, TheVolleysEndByTheGauge) {
  for (int16_t gauge : {-1, 0}) {
    SCOPED_TRACE(gauge);
    slot_calls_.clear();
    GuestAddr f = Kind04();
    F(f).object.actor.gaugeB = gauge;
    Enter(f, 3);
    finished_ = true;
    EXPECT_EQ(K::UpdateSpiralBarrage(g(), f), 0u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{gauge < 0 ? kind_slot::kEndActionNegative
                                                           : kind_slot::kEndAction});
  }
}

TEST_F(Kind04UpdateTest, TheArcBurstFansUpToSeventeenShotsAndWaitsForThem) {
  struct Case {
    uint8_t stat, facing;
    size_t shots;
    int32_t first, last;
  };
  for (const Case& c :
       {Case{0, 0, 5, 128, 384}, Case{48, 0, 17, 768, 768}, Case{0, 1, 5, 896, 640}}) {
    SCOPED_TRACE(int(c.stat) * 10 + c.facing);
    ObjectRegistry::Init(g(), 2);
    GuestAddr f = Kind04(c.facing);
    F(f).object.actor.stats[2] = c.stat;
    Enter(f, 3);
    size_t heard = Played().size();
    EXPECT_EQ(K::UpdateArcBurst(g(), f), 1u);
    std::vector<GuestAddr> shots = Attacks(20);
    ASSERT_EQ(shots.size(), c.shots);
    // Each shot asks for 29; the cooldown lets the first through.
    EXPECT_EQ(PlayedIds(heard), std::vector<int32_t>{29});
    // The shot's motion is -16 times the sine of its angle.
    EXPECT_EQ(-g().ref<GameObject>(shots.front()).body.velocity[0] / 16, c.first);
    EXPECT_EQ(-g().ref<GameObject>(shots.back()).body.velocity[0] / 16, c.last);
    EXPECT_EQ(Body(f).position[0], c.facing ? 200 * U - 384 * U : 200 * U + 384 * U);
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).back().r4, 80u);
    // Waits while any is alive, then goes on.
    for (size_t i = 0; i < shots.size(); ++i) {
      EXPECT_EQ(HandleGet(g(), f + 1884 + 8 * uint32_t(i)), shots[i]);
    }
    for (size_t i = 0; i < 17; ++i) HandleRelease(g(), f + 1884 + 8 * uint32_t(i), 0);
    EXPECT_EQ(K::UpdateArcBurst(g(), f), 0u);
    EXPECT_EQ(F(f).actionState.pending, 4);
  }
  // Every creation failed: the state leaves on its first tick.
  GuestAddr f = Kind04();
  Enter(f, 3);
  heap().FailAll(true);
  EXPECT_EQ(K::UpdateArcBurst(g(), f), 0u);
  heap().FailAll(false);
}

TEST_F(Kind04UpdateTest, TheHeldAttackObjectIsTaggedOrTheHandleEmptied) {
  GuestAddr f = Kind04();
  F(f).object.actor.slotCopy = 5;
  F(f).object.actor.team = 2;
  Enter(f, 2);
  EXPECT_EQ(K::UpdateArcBurst(g(), f), 1u);
  std::vector<GuestAddr> held = Attacks(34);
  ASSERT_EQ(held.size(), 1u);
  GuestAddr handle = f + 88;
  EXPECT_EQ(HandleGet(g(), handle), held[0]);
  const GameObject& o = g().ref<GameObject>(held[0]);
  EXPECT_EQ(o.actor.slotCopy, 5);
  EXPECT_EQ(o.actor.team, 2);
  EXPECT_EQ(o.actor.teamB, 2);
  EXPECT_EQ(o.word340, 0u);
  // The burst finishes it.
  Enter(f, 3);
  F(f).object.word340 = 9;
  K::UpdateArcBurst(g(), f);
  EXPECT_EQ(o.finished, 1);
  EXPECT_EQ(F(f).object.word340, 0u);
  // Not made: the handle is emptied.
  Enter(f, 2);
  heap().FailAll(true);
  K::UpdateArcBurst(g(), f);
  heap().FailAll(false);
  EXPECT_EQ(HandleGet(g(), handle), 0u);
}

TEST_F(Kind04UpdateTest, TheLandingStrikeLandsOnEveryTickOfStep7) {
  GuestAddr f = Kind04();
  Body(f).position[1] = 99 * U;
  Body(f).velocity[1] = 2 * U;
  frame_ = 7;
  for (int tick = 0; tick < 3; ++tick) EXPECT_EQ(K::UpdateLandingStrike(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 100 * U);
  EXPECT_EQ(CountOf(kind_slot::kLandWithImpact), 3u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 8u);
  EXPECT_EQ(PlayedIds(),
            std::vector<int32_t>{28});  // the effect's own re-trigger guard holds the rest
  // The end comes before everything else.
  slot_calls_.clear();
  finished_ = true;
  EXPECT_EQ(K::UpdateLandingStrike(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kEndAction}));
  // Step 10's first tick: two flashes and the fade.
  finished_ = false;
  frame_ = 10;
  new_frame_ = true;
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::UpdateLandingStrike(g(), f), 1u);
  EXPECT_EQ(MadeSince(before).size(), 2u);
  EXPECT_EQ(CallCount(SpawnEffectB11AtAddress), 2u);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).back().r4, 22u);
  // Step 8's first tick: the blast.
  frame_ = 8;
  EXPECT_EQ(K::UpdateLandingStrike(g(), f), 1u);
  EXPECT_EQ(Attacks(8).size(), 1u);
}

}  // namespace
}  // namespace qf::test
