// The kind-47 action updates: the airborne shot's angle and landing, the target strike's rhythm,
// steering and depth clamp, the gauge charge's refill and cue, the charged ball and its release,
// and the airborne attack that finishes its object on landing.
#include <gtest/gtest.h>

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "fighters/kind47/fighter_kind47.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind47;
constexpr int32_t U = Fixed16(1);
constexpr uint32_t kNo = 0xFFFFFFFF;

class Kind47UpdateTest : public KindFighterTest {
 protected:
  Kind47UpdateTest() {
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
  }
  GuestAddr Kind47(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(FighterKind47));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = K::kKind;
    Body(f).facing = facing;
    Body(f).familyWord = uint32_t(200 * U);
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Place(f, 100 * U, 150 * U, 10 * U);
    return f;
  }
  std::vector<GuestAddr> Attacks(uint8_t number) {
    return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(number)));
  }
  const TransformRecord& Block(GuestAddr f) { return F(f).spawnParams; }
  GuestAddr Held(GuestAddr f, Handle Fighter::*h) { return HandleGet(g(), rex::AddrOf(f, h)); }
};

TEST_F(Kind47UpdateTest, TheShotLeavesAtAnglesFrom320To382) {
  for (int32_t a : {320, 382}) {
    image().U16(addr::kSineTable + 2 * a, uint16_t(int16_t(-a)));
    image().U16(addr::kSineTable + 2 * ((a + 256) & 1023), uint16_t(int16_t(a * 3)));
  }
  frame_ = 1;
  new_frame_ = true;
  for (uint32_t draw : {0u, kNo}) {
    int32_t a = draw == 0 ? 320 : 382;
    SCOPED_TRACE(a);
    GuestAddr f = Kind47();
    size_t shots = Attacks(2).size();
    ScriptDraws({draw});
    QuietCooldowns();
    EXPECT_EQ(K::UpdateAirborneShot(g(), f), 1u);
    EXPECT_EQ(Block(f).velocity[0], -a * 32);
    EXPECT_EQ(Block(f).velocity[1], -(a * 3) * 32);
    EXPECT_EQ(Block(f).position[0], 132 * U);  // 32.0 ahead, facing right
    EXPECT_EQ(Block(f).position[1], 118 * U);
    EXPECT_EQ(Block(f).halves108[0], 64);
    EXPECT_EQ(Attacks(2).size(), shots + 1);
    EXPECT_EQ(CountOf(kind_slot::kAttackEventB), 1u);
    EXPECT_EQ(PlayedIds().back(), 29);
    slot_calls_.clear();
  }
}

TEST_F(Kind47UpdateTest, TheShotLandsInTheFrameItArrivesAndCancelsOnlyWithAnAirJump) {
  GuestAddr f = Kind47();
  Body(f).position[1] = 199 * U;
  Body(f).velocity[1] = U;
  frame_ = 2;
  EXPECT_EQ(K::UpdateAirborneShot(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
  GuestAddr h = Kind47();
  F(h).input.pad.pressed = 0x01;
  EXPECT_EQ(K::UpdateAirborneShot(g(), h), 1u);  // +238 0: on
  F(h).object.actor.jumpAllowance = 1;
  EXPECT_EQ(K::UpdateAirborneShot(g(), h), 0u);
  EXPECT_EQ(CountOf(kind_slot::kAirFollowUp), 1u);
}

TEST_F(Kind47UpdateTest, TheAirborneUpdatesLandOnTheTickTheyReachTheGroundNotBefore) {
  // From 50.0 above the ground, falling at 1.0 a tick: 45.0 down after nine ticks, past the
  // ground on the tenth.
  struct Case {
    const char* name;
    uint32_t (*update)(Guest, GuestAddr);
  };
  for (const Case& c :
       {Case{"shot", &K::UpdateAirborneShot}, Case{"attack 09", &K::UpdateAirborneAttack09}}) {
    SCOPED_TRACE(c.name);
    GuestAddr f = Kind47();
    Body(f).acceleration[1] = U;
    frame_ = 5;
    slot_calls_.clear();
    for (int tick = 1; tick <= 9; ++tick) ASSERT_EQ(c.update(g(), f), 1u) << tick;
    EXPECT_EQ(Body(f).position[1], 195 * U);
    EXPECT_EQ(CountOf(kind_slot::kFinishAction), 0u);
    EXPECT_EQ(c.update(g(), f), 0u);
    EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
  }
}

TEST_F(Kind47UpdateTest, TheTargetStrikeRainsOnFrameTwo) {
  size_t emitted = 0;
  Fake(SpawnEffectB02FromEmitterAddress, [&](Guest g) {
    ++emitted;
    g.ctx.r3.u64 = 0;
  });
  GuestAddr f = Kind47();
  Body(f).velocity[0] = 300 * U;  // the target point
  Body(f).velocity[1] = 200 * U;
  Body(f).velocity[2] = 10 * U;
  frame_ = 2;
  new_frame_ = true;
  F(f).stepCounter.count = 5;
  size_t lines = Registered(EffectC50::kVTable).size();
  EXPECT_EQ(K::UpdateTargetStrike(g(), f), 1u);
  EXPECT_EQ(F(f).stepCounter.count, 0);  // cleared on the first tick
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{33});
  EXPECT_EQ(Registered(EffectC50::kVTable).size(), lines + 1);
  EXPECT_EQ(emitted, 1u);
  EXPECT_EQ(Attacks(17).size(), 1u);
  EXPECT_EQ(Block(f).extent, 192);
  EXPECT_EQ(Body(f).velocity[0], 324 * U);
  // Sound every sixth tick, the attack every second.
  new_frame_ = false;
  for (int32_t t = 1; t <= 12; ++t) {
    F(f).stepCounter.count = t;
    QuietCooldowns();
    K::UpdateTargetStrike(g(), f);
  }
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{33, 33, 33}));
  EXPECT_EQ(Attacks(17).size(), 7u);
  EXPECT_EQ(emitted, 13u);
  // Any other frame: nothing.
  frame_ = 3;
  EXPECT_EQ(K::UpdateTargetStrike(g(), f), 1u);
  EXPECT_EQ(emitted, 13u);
}

TEST_F(Kind47UpdateTest, TheTargetStrikeSteersInDepthWithinTheStage) {
  FakeReturning(SpawnEffectB02FromEmitterAddress, 0);
  auto& scale = g().ref<ScaleRecord>(GlobalRecordAddress(GlobalRecord::kScaleRecord));
  scale.lowBound = 0;
  scale.highBound = 100;
  frame_ = 2;
  GuestAddr f = Kind47(1);
  Body(f).velocity[0] = 300 * U;
  Body(f).velocity[2] = 50 * U;
  F(f).input.pad.held = 0x03;  // both depth bits: no change
  K::UpdateTargetStrike(g(), f);
  EXPECT_EQ(Body(f).velocity[0], 276 * U);  // facing left
  EXPECT_EQ(Body(f).velocity[2], 50 * U);
  F(f).input.pad.held = 0x01;
  Body(f).velocity[2] = 90 * U;
  K::UpdateTargetStrike(g(), f);
  EXPECT_EQ(Body(f).velocity[2], 100 * U);
  // The end: slot 274 in the air, 53 on the ground.
  finished_ = true;
  EXPECT_EQ(K::UpdateTargetStrike(g(), f), 0u);
  Body(f).position[1] = 200 * U;
  EXPECT_EQ(K::UpdateTargetStrike(g(), f), 0u);
  EXPECT_EQ(CountOf(K::kSlotEndInAir), 1u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind47UpdateTest, TheGaugeChargeRefillsAndStopsItsCue) {
  struct Case {
    int16_t max;
    int16_t step;
  };
  for (const Case& c : {Case{100, 1}, Case{1000, 3}}) {
    GuestAddr f = Kind47();
    F(f).object.actor.gaugeBMax = c.max;
    F(f).object.actor.gaugeB = 10;
    F(f).input.pad.held = 0x200;
    frame_ = 2;
    EXPECT_EQ(K::UpdateGaugeCharge(g(), f), 1u);
    EXPECT_EQ(F(f).object.actor.gaugeB, 10 + c.step) << c.max;
    EXPECT_EQ(CountOf(kind_slot::kFrameHold), 1u);
    slot_calls_.clear();
  }
  // Frame 3's first tick: the cue into the loop slot and the gathering particles.
  size_t particles = 0;
  Fake(SpawnEffectB18AtAddress, [&](Guest g) {
    ++particles;
    EXPECT_EQ(int32_t(g.ctx.r6.u32), 108 * U);  // the centre, 8.0 ahead
    EXPECT_EQ(int32_t(g.ctx.r7.u32), 78 * U);   // 72.0 above
    g.ctx.r3.u64 = 0;
  });
  GuestAddr f = Kind47();
  F(f).object.actor.gaugeBMax = 100;
  F(f).input.pad.held = 0x200;
  frame_ = 3;
  new_frame_ = true;
  ScriptDraws({0, 0, 0});
  K::UpdateGaugeCharge(g(), f);
  ASSERT_FALSE(Played().empty());
  EXPECT_EQ(Played().back().id, 694);
  EXPECT_EQ(Played().back().holder, rex::AddrOf(f, &K::loopCue));
  EXPECT_EQ(particles, 1u);
  // Released on another frame: the end, the cue stopped, +233 = 7.
  frame_ = 5;
  F(f).input.pad.held = 0;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateGaugeCharge(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kEndAction, kind_slot::kNotFrozen}));
  EXPECT_EQ(F(f).object.actor.byte233, 7);
}

TEST_F(Kind47UpdateTest, TheGaugeChargeEndsOnTheFrameAfterTheGaugeIsFull) {
  // The test comes before the frame's refill: a full gauge ends the charge on the next frame,
  // and a step of 3 may carry it 1 or 2 past the maximum first.
  struct Case {
    int16_t max, start;
    int frames;  // the frames that go on
    int16_t last;
  };
  for (const Case& c : {Case{100, 98, 2, 100}, Case{1000, 998, 1, 1001}}) {
    SCOPED_TRACE(c.max);
    GuestAddr f = Kind47();
    F(f).object.actor.gaugeBMax = c.max;
    F(f).object.actor.gaugeB = c.start;
    F(f).input.pad.held = 0x200;
    frame_ = 2;
    slot_calls_.clear();
    for (int n = 1; n <= c.frames; ++n) ASSERT_EQ(K::UpdateGaugeCharge(g(), f), 1u) << n;
    EXPECT_EQ(F(f).object.actor.gaugeB, c.last);
    EXPECT_EQ(CountOf(kind_slot::kEndAction), 0u);
    EXPECT_EQ(K::UpdateGaugeCharge(g(), f), 0u);
    EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
    EXPECT_EQ(F(f).object.actor.gaugeB, c.last);
  }
}

TEST_F(Kind47UpdateTest, TheChargedBallGrowsOnFrameThreeAndIsReleasedOnFour) {
  GuestAddr f = Kind47(1);
  frame_ = 3;
  new_frame_ = true;
  size_t arcs = Registered(EffectC49::kVTable).size();
  EXPECT_EQ(K::UpdateChargedAttack07(g(), f), 1u);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{680});
  GuestAddr ball = Held(f, &Fighter::handle392);
  ASSERT_NE(ball, 0u);
  EXPECT_EQ(g().ref<GameObject>(ball).body.scale, 0);
  EXPECT_EQ(g().ref<GameObject>(ball).body.position[0], 88 * U);  // 12.0 ahead, facing left
  EXPECT_EQ(g().ref<GameObject>(ball).body.position[1], 78 * U);
  EXPECT_EQ(Registered(EffectC49::kVTable).size(), arcs + 3);
  EXPECT_EQ(Body(f).acceleration[2], 8);
  // Frame 4: the ball and arcs again, no growth; the first tick releases the attack.
  Body(f).acceleration[2] = 16;
  Body(f).scale = 200;
  frame_ = 4;
  EXPECT_EQ(K::UpdateChargedAttack07(g(), f), 1u);
  EXPECT_EQ(g().ref<GameObject>(ball).finished, 1);
  GuestAddr next = Held(f, &Fighter::handle392);
  EXPECT_EQ(g().ref<GameObject>(next).body.scale, 12);  // 3200 / 256 truncated
  EXPECT_EQ(Body(f).acceleration[2], 16);
  ASSERT_EQ(Attacks(7).size(), 1u);
  EXPECT_EQ(Held(f, &Fighter::handle384), Attacks(7)[0]);
  EXPECT_EQ(Block(f).param64, 256);
  EXPECT_EQ(Block(f).spawnSound, 678u);
  EXPECT_EQ(Block(f).offset[0], -12 * U);
  EXPECT_EQ(Block(f).offset[1], -72 * U);
  EXPECT_EQ(Block(f).extent, 400);
  ASSERT_EQ(CountOf(kind_slot::kSignalAttack), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 84u);
}

TEST_F(Kind47UpdateTest, TheChargedBallGrowsForSixteenTicksOfFrameThree) {
  GuestAddr f = Kind47();
  frame_ = 3;
  new_frame_ = true;  // the entry zeroes the tick counter
  for (int tick = 1; tick <= 17; ++tick) {
    K::UpdateChargedAttack07(g(), f);
    new_frame_ = false;
    StepCounters(f);
    EXPECT_EQ(Body(f).acceleration[2], 8 * (tick < 16 ? tick : 16)) << tick;
  }
}

TEST_F(Kind47UpdateTest, TheAirborneAttackFinishesItsObjectOnlyWhenItLandsOnFrameThree) {
  frame_ = 3;
  new_frame_ = true;
  for (uint8_t facing : {0, 1}) {
    GuestAddr f = Kind47(facing);
    Body(f).position[1] = 200 * U;  // at the ground on the first tick
    EXPECT_EQ(K::UpdateAirborneAttack09(g(), f), 0u);
    GuestAddr o = Held(f, &Fighter::handle384);
    ASSERT_NE(o, 0u);
    EXPECT_EQ(g().ref<GameObject>(o).finished, 1);
    EXPECT_EQ(Block(f).offset[0], facing ? -16 * U : 16 * U);
    EXPECT_EQ(Block(f).spawnSound, 679u);
    EXPECT_EQ(Block(f).param64, 480);
  }
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 2u);
  // In the air it goes on; landing on another frame leaves the object alone.
  GuestAddr f = Kind47();
  EXPECT_EQ(K::UpdateAirborneAttack09(g(), f), 1u);
  GuestAddr o = Held(f, &Fighter::handle384);
  frame_ = 5;
  Body(f).position[1] = 200 * U;
  EXPECT_EQ(K::UpdateAirborneAttack09(g(), f), 0u);
  EXPECT_EQ(g().ref<GameObject>(o).finished, 0);
  // No memory: the handle stays empty and the landing still ends the action.
  frame_ = 3;
  GuestAddr h = Kind47();
  Body(h).position[1] = 200 * U;
  heap().FailAll(true);
  EXPECT_EQ(K::UpdateAirborneAttack09(g(), h), 0u);
  heap().FailAll(false);
  EXPECT_EQ(Held(h, &Fighter::handle384), 0u);
}

}  // namespace
}  // namespace qf::test
