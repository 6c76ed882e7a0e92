// The kind-5 action updates: the four shots on their frame, the spin, the leap and the
// after-image; the special frame's fan, drops, refill, wave and looped strike; the air steering
// and the countdown.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/handles/handle.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind05/fighter_kind05.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind05;
// One whole unit in 16.16 fixed point, 65536. Positions, speeds and accelerations below are
// written as multiples of it, while scales use 256 for 1.0.
constexpr int32_t U = Fixed16(1);

// Each test builds a fighter with Kind05, puts it in a state with Enter, sets the inputs the
// update reads (frame_, finished_, action_, open_gates_, the scripted draws), then calls one
// update directly. Results are read from the return value, the fighter's memory, the recorded slot
// calls and sounds, and the objects newly registered. These records build up within a test, so
// slot_calls_ has to be cleared before a later step is checked by itself.
class Kind05UpdateTest : public KindFighterTest {
 protected:
  Kind05UpdateTest() {
    // A sine table whose entry is its own index: each spark's motion names its angle.
    for (uint32_t i = 0; i < 1024; ++i) g().set_u16(addr::kSineTable + 2 * i, uint16_t(i));
    // Only the number of trio spawns is kept. The leap test uses it to tell an accepted landing
    // from a refused one.
    Fake(SpawnEffectB01TrioAddress, [this](Guest) { ++trios_; });
    FakeReturning(SpawnEffectB11AtAddress, 0);
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
  }
  // A kind-5 fighter standing on a floor at 100.0, facing `facing`, at scale 1.0.
  GuestAddr Kind05(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(FighterKind05));
    K::Construct(g(), f);
    // The table word is written after Construct so that the fixture's table is the one in place
    // when an update calls through the fighter's slots.
    g().set_u32(f, vtable_);
    // familyWord is the floor's height. Since y grows downward, a fighter at 98.0 is above this
    // floor and one at 101.0 has fallen past it.
    Body(f).familyWord = uint32_t(100 * U);
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Place(f, 200 * U, 100 * U, 10 * U);
    return f;
  }
  // Leaves current one short of pending, so the next update sees the state as just entered and
  // runs its first-call work. Calling it again with the same state repeats that work.
  void Enter(GuestAddr f, int16_t state) {
    F(f).actionState.current = int16_t(state - 1);
    F(f).actionState.pending = state;
  }
  // Lists the live objects of one numbered attack class, so a test can count shots without picking
  // up sparks or other effects.
  std::vector<GuestAddr> Attacks(uint8_t number) {
    return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(number)));
  }
  const BodyRecord& BodyOf(GuestAddr object) { return g().ref<GameObject>(object).body; }

  int trios_ = 0;
};

// The angle falls from 416 at step 0 to 160 at step 4, and a fighter facing -x uses 1024 minus it,
// 608 or 864. Only the two end steps are run, as they show both the range and the wrap of the step
// counter.
TEST_F(Kind05UpdateTest, TheSparkFanTurnsThroughFiveDirectionsMirroredFacingMinusX) {
  struct Case {
    uint8_t facing;
    int16_t step;
    int32_t angle;
  };
  for (const Case& c :
       {Case{0, 0, 416}, Case{1, 0, 1024 - 416}, Case{0, 4, 160}, Case{1, 4, 1024 - 160}}) {
    SCOPED_TRACE(c.facing * 10 + c.step);
    GuestAddr f = Kind05(c.facing);
    Enter(f, 2);
    Body(f).actionTimer = c.step;
    const std::vector<GuestAddr> before = Objects();
    EXPECT_EQ(K::UpdateSparkFan(g(), f), 1u);
    std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(made.size(), 1u);
    const BodyRecord& s = BodyOf(made[0]);
    // -1 when facing +x and 1 when facing -x, so subtracting dir * 40.0 puts the spark 40.0 ahead
    // either way.
    int32_t dir = 2 * c.facing - 1;
    // A cosine is the sine entry a quarter turn, 256, further on, wrapped to the 1024 entries. For
    // angle 416 it is 672; for 864 the sum 1120 wraps to 96.
    int32_t cos = (c.angle + 256) & 1023;
    EXPECT_EQ(s.velocity[0], 8 * c.angle);  // positive either way
    EXPECT_EQ(s.velocity[1], -8 * cos);
    EXPECT_EQ(s.position[0], 200 * U + 16 * c.angle - dir * 40 * U);
    // 16 * 768 * 256 is 48.0, so the spark starts 48.0 above the fighter's origin, plus the small
    // share from the cosine.
    EXPECT_EQ(s.position[1], 100 * U - 16 * (768 * 256 + cos));
    // actionTimer holds the fan's step: it goes up by one per spark and returns to 0 after step 4.
    EXPECT_EQ(Body(f).actionTimer, c.step == 4 ? 0 : c.step + 1);
    EXPECT_EQ(CountOf(kind_slot::kAttackEventB), 1u);
    slot_calls_.clear();
    // An odd tick throws nothing; frame 3 ends the state after its step.
    F(f).stepCounter.count = 1;
    frame_ = 3;
    EXPECT_EQ(K::UpdateSparkFan(g(), f), 0u);
    EXPECT_EQ(MadeSince(before).size(), 1u);
    EXPECT_EQ(F(f).actionState.pending, 3);
    frame_ = 0;
  }
}

TEST_F(Kind05UpdateTest, TheGroundShotFiresOnlyWhileTheButtonAndGateHold) {
  GuestAddr f = Kind05(1);
  Enter(f, 2);
  F(f).input.pad.pressed = 0x200;
  // Gate 3 closed: nothing, but the frame count still moves the state.
  frame_ = 4;
  // No gate is open yet, so the pressed button 0x200 is not enough to fire. Frame 4 still moves
  // the state on, which is why Enter has to put state 2 back before the shot is tried again.
  EXPECT_EQ(K::UpdateGroundShot(g(), f), 0u);
  EXPECT_TRUE(Attacks(23).empty());
  EXPECT_EQ(F(f).actionState.pending, 3);
  open_gates_ = {3};
  Enter(f, 2);
  frame_ = 0;
  EXPECT_EQ(K::UpdateGroundShot(g(), f), 1u);
  ASSERT_EQ(Attacks(23).size(), 1u);
  const BodyRecord& shot = BodyOf(Attacks(23)[0]);
  EXPECT_EQ(shot.position[0], 200 * U - 64 * U);  // 64.0 ahead, facing -x
  EXPECT_EQ(shot.position[1], 100 * U - 52 * U);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{40});
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 1u);
  // The state is still 2 and gate 3 still open; with the button no longer pressed, the shot count
  // stays at one.
  F(f).input.pad.pressed = 0;
  EXPECT_EQ(K::UpdateGroundShot(g(), f), 1u);
  EXPECT_EQ(Attacks(23).size(), 1u);
  // State 3 ends the action once the animation has.
  Enter(f, 3);
  finished_ = true;
  EXPECT_EQ(K::UpdateGroundShot(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind05UpdateTest, TheAirShotsFlyLandAtTheGroundAndTheCancelWins) {
  // Acceleration is added before the move: the fall speed goes from 1.0 to 2.0, and 98.0 + 2.0
  // reaches the floor at 100.0 in this one call. Moving first would stop at 99.0 and not land.
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    slot_calls_.clear();
    GuestAddr f = Kind05();
    Enter(f, 1);
    Body(f).position[1] = 98 * U;
    Body(f).velocity[0] = U;
    Body(f).velocity[1] = U;
    Body(f).acceleration[1] = U;
    F(f).object.actor.jumpAllowance = 1;
    F(f).input.pad.pressed = cancel ? 0x01 : 0;
    EXPECT_EQ(K::UpdateAirShot(g(), f), 0u);
    EXPECT_EQ(Body(f).position[0], 201 * U);
    EXPECT_EQ(Body(f).position[1], 100 * U);  // exactly at the ground: lands
    // The whole slot list is compared, so the follow-up must replace the normal finish on the
    // landing tick, not run beside it.
    EXPECT_EQ(SlotOrder(),
              std::vector<uint32_t>{cancel ? kind_slot::kAirFollowUp : kind_slot::kFinishAction});
  }
  // The spray: one shot on the first spawn call, its vertical speed drawn.
  GuestAddr f = Kind05();
  // Halfway up, so the spray's call cannot end in a landing.
  Body(f).position[1] = 50 * U;
  Enter(f, 2);
  ScriptDraws({0});
  EXPECT_EQ(K::UpdateAirSpray(g(), f), 1u);
  ASSERT_EQ(Attacks(23).size(), 1u);
  EXPECT_EQ(BodyOf(Attacks(23)[0]).position[0], 200 * U + 20 * U);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventB), 1u);
}

TEST_F(Kind05UpdateTest, TheSpinRisesThrowsSparksAndChainsTheJump) {
  GuestAddr f = Kind05(1);
  // The spin angle advances by 128 a call and wraps at 1024: 1023 + 128 = 1151, which leaves 127.
  // The spark below still uses the old angle, 1023, mirrored to 1.
  Body(f).actionTimer = 1023;
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::UpdateRisingSpin(g(), f), 1u);
  // One call lifts the fighter 6.0, from 100.0 to 94.0, and the spark's height is measured from
  // the new position.
  EXPECT_EQ(Body(f).position[1], 94 * U);
  EXPECT_EQ(Body(f).actionTimer, 127);
  std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(BodyOf(made[0]).velocity[0], 8 * 1);  // angle 1024 - 1023: still positive
  EXPECT_EQ(BodyOf(made[0]).position[1], 94 * U - 64 * U);
  finished_ = true;
  slot_calls_.clear();
  // An arbitrary layer, set so the check at the end shows that starting the jump sequence leaves
  // drawLayer as it was.
  Body(f).drawLayer = 9;
  EXPECT_EQ(K::UpdateRisingSpin(g(), f), 0u);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 220u);
  EXPECT_EQ(F(f).object.actor.command, 43);
  // Speed along x is kept relative to the facing, so 2.0 is forward even though this fighter faces
  // -x. The 0x2000 below is a pull of 0.125 per tick.
  EXPECT_EQ(Body(f).velocity[0], 2 * U);
  EXPECT_EQ(Body(f).velocity[1], -4 * U);
  EXPECT_EQ(Body(f).acceleration[1], 0x2000);
  EXPECT_EQ(Body(f).actionTimer, 0);
  EXPECT_EQ(Body(f).drawLayer, 9);
}

TEST_F(Kind05UpdateTest, TheLeapBrakesLandsOnceAndFallsPastWhenRefused) {
  GuestAddr f = Kind05();
  Body(f).position[1] = 50 * U;
  // About 0.1 forward against a brake of -0.25: 6553 - 16384 = -9831. The speed is allowed below
  // zero for one call, which moves the fighter slightly back, and the next call sets it to 0.
  Body(f).velocity[0] = 6553;
  Body(f).acceleration[0] = Fixed16(-0.25);
  Body(f).velocity[1] = -U;
  F(f).stepCounter.count = 1;  // odd: no sparks
  // Below frame 3 neither the brake nor the move is applied, so x must still be exactly 200.0.
  frame_ = 2;                  // not yet moving
  EXPECT_EQ(K::UpdateLeapStrike(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], 200 * U);
  frame_ = 3;
  EXPECT_EQ(K::UpdateLeapStrike(g(), f), 1u);
  EXPECT_EQ(Body(f).velocity[0], -9831);
  EXPECT_EQ(Body(f).position[0], 200 * U - 9831);
  EXPECT_EQ(K::UpdateLeapStrike(g(), f), 1u);
  EXPECT_EQ(Body(f).velocity[0], 0);
  // Falling onto the ground: landed, answered 1 without asking for the end.
  Body(f).velocity[1] = 60 * U;
  // finished_ is set before the landing call on purpose: that call must still answer 1, and only
  // the next one, with byte242 already 1, may end the action.
  finished_ = true;
  may_land_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateLeapStrike(g(), f), 1u);
  // A fall of 60.0 from near 50.0 overshoots the floor, so landing has to set y back to exactly
  // 100.0.
  EXPECT_EQ(Body(f).position[1], 100 * U);
  EXPECT_EQ(Body(f).acceleration[1], 0x3000);
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  EXPECT_EQ(trios_, 1);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kAfterLand}));
  // Landed: the end of the sequence ends it.
  EXPECT_EQ(K::UpdateLeapStrike(g(), f), 0u);
  // Refused landing: falls past and no trio.
  GuestAddr r = Kind05();
  Body(r).position[1] = 99 * U;
  Body(r).velocity[1] = 2 * U;
  may_land_ = false;
  // finished_ is still true from above. The fighter drops from 99.0 to at least 101.0 and is not
  // pulled back to the floor, as the next check shows.
  EXPECT_EQ(K::UpdateLeapStrike(g(), r), 0u);
  EXPECT_GT(Body(r).position[1], 100 * U);
  EXPECT_EQ(trios_, 1);
}

TEST_F(Kind05UpdateTest, TheLeapSparksFollowTheFrameTable) {
  struct Case {
    int32_t action, frame;
    size_t sparks;
  };
  // Each action has a window of four frames that throw two sparks, 3 to 6 for action 216 and 8 to
  // 11 for 217. The cases take both ends of each window and the frame just after it.
  for (const Case& c : {Case{216, 3, 2}, Case{216, 6, 2}, Case{216, 7, 0}, Case{216, 8, 0},
                        Case{217, 8, 2}, Case{217, 11, 2}, Case{217, 12, 0}, Case{217, 2, 0}}) {
    SCOPED_TRACE(c.action * 100 + c.frame);
    GuestAddr f = Kind05();
    // Marks the leap as already landed, so the fighter stays at its placed position and the spark
    // offsets can be checked exactly.
    F(f).object.actor.byte242 = 1;
    action_ = c.action;
    frame_ = c.frame;
    ScriptDraws({});
    const std::vector<GuestAddr> before = Objects();
    K::UpdateLeapStrike(g(), f);
    std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(made.size(), c.sparks);
    if (c.frame == 3) {
      // rx = ry = 15 (the draws answer n - 1): (15 - 24) ahead, (15 + 32) up.
      EXPECT_EQ(BodyOf(made[0]).position[0], 200 * U - 9 * U);
      EXPECT_EQ(BodyOf(made[0]).position[1], 100 * U - 47 * U);
    }
  }
}

TEST_F(Kind05UpdateTest, TheAfterImageFirstCallSoundsHitsAndLeavesItsImages) {
  std::vector<std::array<uint32_t, 3>> sparks;
  // Records three of the spawner's argument registers and answers 0 in r3 in place of a created
  // object. The checks below use the first, the x position, and the third, the vertical speed.
  Fake(SpawnEffectB19AtAddress, [&](Guest g) {
    sparks.push_back({g.ctx.r3.u32, g.ctx.r5.u32, g.ctx.r7.u32});
    g.ctx.r3.u64 = 0;
  });
  GuestAddr f = Kind05();
  Enter(f, 2);
  ScriptDraws({0, 0});
  EXPECT_EQ(K::UpdateAfterImageSpecial(g(), f), 1u);
  // Angle 0, divisor 1: q = 16384, so the spark sits at the fighter; falling at 1/16.
  ASSERT_EQ(sparks.size(), 1u);
  EXPECT_EQ(sparks[0][0], uint32_t(200 * U));
  EXPECT_EQ(sparks[0][2], uint32_t(-0x1000));
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 1u);
  // The after-image state's first call: the image, 940, then the tick steps at 0.
  Enter(f, 4);
  F(f).stepCounter.count = 6;
  action_ = 230;
  frame_ = 5;
  const std::vector<GuestAddr> before = Objects();
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateAfterImageSpecial(g(), f), 0u);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{940, 33}));
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 1u);
  EXPECT_EQ(F(f).object.actor.hitMask, 0xFFFFFFFFu);
  EXPECT_EQ(MadeSince(before).size(), 2u);  // the after-image and an EffectC12
  // The image's spawn parameters copy the fighter's action and frame at that moment, 230 and 5,
  // which is why both were set to distinct values before the call.
  EXPECT_EQ(F(f).spawnParams.param88, 230);
  EXPECT_EQ(F(f).spawnParams.param92, 5);
  EXPECT_EQ(F(f).spawnParams.drawLayer, -20);
  EXPECT_EQ(F(f).actionState.pending, 5);
  // Tick 2: only the hit mask.
  frame_ = 0;
  Enter(f, 4);
  // This call uses up the state's first-call work, whose sounds and mask would otherwise hide what
  // tick 2 does alone. The sound count is taken after it for the same reason.
  K::UpdateAfterImageSpecial(g(), f);
  size_t sounds = Played().size();
  F(f).stepCounter.count = 2;
  F(f).object.actor.hitMask = 0;
  EXPECT_EQ(K::UpdateAfterImageSpecial(g(), f), 1u);
  EXPECT_EQ(F(f).object.actor.hitMask, 0xFFFFFFFFu);
  EXPECT_EQ(Played().size(), sounds);
}

TEST_F(Kind05UpdateTest, TheFanFiresOneToSevenShotsByTheStat) {
  // The count is 1 + stat / 8, rounded down and held at 7: 8 gives 2, 48 and 55 both give 7, and
  // 56 would give 8 without the limit.
  for (auto [stat, shots] : {std::pair{0, 1u}, std::pair{48, 7u}, std::pair{55, 7u},
                             std::pair{56, 7u}, std::pair{200, 7u}, std::pair{8, 2u}}) {
    SCOPED_TRACE(stat);
    // A fresh registry for each case, or the shots of earlier cases would be counted again.
    ObjectRegistry::Init(g(), 2);
    GuestAddr f = Kind05(1);
    F(f).object.actor.stats[2] = uint8_t(stat);
    Enter(f, 1);
    frame_ = 2;
    EXPECT_EQ(K::UpdateProjectileFan(g(), f), 0u);
    EXPECT_EQ(Attacks(1).size(), shots);
    EXPECT_EQ(F(f).stepCallback.count, 4);
  }
}

TEST_F(Kind05UpdateTest, TheSkyDropsStopAtTheirLimitAndTheEndFollowsGaugeB) {
  GuestAddr f = Kind05();
  Enter(f, 2);
  std::vector<uint8_t> first_flags;
  // Twenty ticks are far more than four drops need, so the count shows that the limit stops them
  // and not the end of the loop.
  for (int tick = 0; tick < 20; ++tick) {
    EXPECT_EQ(K::UpdateSkyDrops(g(), f), 1u);
    // The sound flag is sampled at tick 0 and again at tick 2: the first drop carries the default
    // sound and by tick 2 the flag is off.
    if (tick == 0) first_flags.push_back(F(f).spawnParams.defaultSound);
    if (tick == 2) first_flags.push_back(F(f).spawnParams.defaultSound);
    StepCounters(f);
  }
  EXPECT_EQ(Body(f).actionTimer, 4);  // stat 0: four drops
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 4u);
  EXPECT_EQ(first_flags, (std::vector<uint8_t>{1, 0}));
  // 0xFE000000 read as signed fixed point is -512.0, a start height far above the stage floor.
  EXPECT_EQ(F(f).spawnParams.position[1], int32_t(0xFE000000));
  // Zero and -1 are the two sides of the choice: an empty gauge still ends normally, and only one
  // below zero takes the negative ending.
  for (int16_t gauge : {int16_t(0), int16_t(-1)}) {
    SCOPED_TRACE(gauge);
    slot_calls_.clear();
    F(f).object.actor.gaugeB = gauge;
    Enter(f, 3);
    finished_ = true;
    EXPECT_EQ(K::UpdateSkyDrops(g(), f), 0u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{gauge < 0 ? kind_slot::kEndActionNegative
                                                           : kind_slot::kEndAction});
    finished_ = false;
  }
}

TEST_F(Kind05UpdateTest, TheRefillIsLimitedToTheMaximumAtFullWidth) {
  HearSoundEffects();
  struct Case {
    uint8_t stat;
    int16_t max, gauge, after;
  };
  // The gain is max * stat / 128, then the sum is limited to max. Stat 64 of 100 adds 50, so -80
  // becomes -30. Stat 255 of 20000 adds 39843, which no longer fits a signed halfword, so the sum
  // has to be limited before it is stored. A gain of 0 still plays 935.
  const Case cases[] = {
      {0, 100, 30, 30},    {128, 100, 30, 100},       {64, 100, 100, 100},
      {64, 100, -80, -30}, {255, 20000, 1000, 20000}, {64, 1000, 100, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stat * 100000 + c.max);
    GuestAddr f = Kind05();
    F(f).object.actor.stats[2] = c.stat;
    F(f).object.actor.gaugeAMax = c.max;
    F(f).object.actor.gaugeA = c.gauge;
    Enter(f, 2);
    QuietCooldowns();
    size_t heard = Played().size();
    EXPECT_EQ(K::UpdateGaugeARefill(g(), f), 1u);
    EXPECT_EQ(F(f).object.actor.gaugeA, c.after);
    EXPECT_EQ(PlayedIds(heard), std::vector<int32_t>{935});
  }
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).back().r4, 20u);
}

TEST_F(Kind05UpdateTest, TheWaveRaisesEveryTeamsGaugeAndSkipsReactionsBelowZero) {
  struct Other {
    int16_t gauge, max;
    int32_t action;
    uint8_t team;
    int16_t after;
  };
  // At stat 64 the wave's share is the whole maximum, twice what the refill gives: -50 + 100 = 50,
  // -200 + 100 is still negative and becomes 0, and 90 + 100 is cut to 100.
  const Other others[] = {
      {-50, 100, 100, 0, -50},  // negative in a reaction action: left alone
      {-50, 100, 20, 1, 50},    // negative elsewhere: raised
      {-200, 100, 20, 1, 0},    // still below 0: set to 0
      {90, 100, 96, 2, 100},    // limited to the maximum
      {10, 100, 20, 255, 10},   // no team
  };
  GuestAddr f = Kind05();
  F(f).object.actor.stats[2] = 64;
  std::vector<GuestAddr> fighters;
  for (uint32_t i = 0; i < std::size(others); ++i) {
    GuestAddr o = NewFighter(others[i].team);
    F(o).object.actor.gaugeA = others[i].gauge;
    F(o).object.actor.gaugeAMax = others[i].max;
    PlaceInSlot(i + 1, o);
    fighters.push_back(o);
  }
  // Gives each fighter its own current action, since the wave looks at the action of the one it is
  // about to raise. Anyone else, the caster included, answers 0.
  AnswerWith(kind_slot::kCurrentAction, [&](GuestAddr who) {
    for (size_t i = 0; i < fighters.size(); ++i) {
      if (fighters[i] == who) return uint32_t(others[i].action);
    }
    return 0u;
  });
  Enter(f, 2);
  EXPECT_EQ(K::UpdateGaugeAWave(g(), f), 1u);
  for (size_t i = 0; i < fighters.size(); ++i) {
    EXPECT_EQ(F(fighters[i]).object.actor.gaugeA, others[i].after) << i;
  }
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).back().r4, 30u);
  EXPECT_TRUE(PlayedIds().empty());  // no falling spark on the first call
  // Later calls: a falling spark and 936 on even ticks.
  ScriptDraws({0, 0, 0});
  EXPECT_EQ(K::UpdateGaugeAWave(g(), f), 1u);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{936});
  // A share past the halfword saturates instead of wrapping into a drain.
  F(f).object.actor.stats[2] = 255;
  F(fighters[1]).object.actor.gaugeA = 0;
  F(fighters[1]).object.actor.gaugeAMax = 32767;
  // Entering the state again makes the next call a first call, the one seen above to hand out the
  // shares.
  Enter(f, 2);
  K::UpdateGaugeAWave(g(), f);
  EXPECT_EQ(F(fighters[1]).object.actor.gaugeA, 32767);
}

TEST_F(Kind05UpdateTest, TheLoopedStrikeRenewsItsObjectAndStartsTheCueOnce) {
  GuestAddr f = Kind05();
  Enter(f, 2);
  // 12 is the last count without the cue; 13, used further down, is the first that starts it.
  F(f).updateCounterA.count = 12;
  EXPECT_EQ(K::UpdateLoopedStrike(g(), f), 1u);
  GuestAddr handle = rex::AddrOf(f, &Fighter::handle384);
  GuestAddr first = HandleGet(g(), handle);
  // Stops the test here if no object was made, because the next line reads through this address.
  ASSERT_NE(first, 0u);
  EXPECT_EQ(g().ref<GameObject>(first).finished, 0);
  EXPECT_TRUE(PlayedIds().empty());  // the frame counter has not passed 12
  EXPECT_EQ(F(f).spawnParams.extent, 2 * 256);
  // Two ticks on: the previous object is marked finished, and at 13 the cue starts.
  F(f).stepCounter.count = 2;
  F(f).updateCounterA.count = 13;
  EXPECT_EQ(K::UpdateLoopedStrike(g(), f), 1u);
  GuestAddr second = HandleGet(g(), handle);
  EXPECT_NE(second, first);
  // The handle now names the new object, so the old one must be marked finished or it would stay
  // alive with nothing referring to it.
  EXPECT_EQ(g().ref<GameObject>(first).finished, 1);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0], (PlayedEffect{934, f + 1884}));
  EXPECT_FLOAT_EQ(F(f).spawnParams.float144, 2.0f * g().f32(0x820198A0));
  // A cue already held is not asked for again.
  g().ref<CueSlot>(f + 1884).cue = 0x1234;
  // Clears the way for 934 to sound again, so the silence checked next comes from the held cue and
  // not from a cooldown.
  QuietCooldowns();
  EXPECT_EQ(K::UpdateLoopedStrike(g(), f), 1u);
  EXPECT_EQ(Played().size(), 1u);
  // The first sequence record fired: slot 248 with 3, the record back to idle, the state on.
  F(f).sequences[0].output.count = 2;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateLoopedStrike(g(), f), 0u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact).at(0).r4, 3u);
  EXPECT_EQ(F(f).sequences[0].output.count, 0);
  EXPECT_EQ(F(f).actionState.pending, 3);
}

TEST_F(Kind05UpdateTest, SteeringStepsByHalfUpToItsUnevenLimits) {
  struct Case {
    int32_t vx;
    uint32_t held;
    uint8_t facing;
    int32_t after;
  };
  // Speeds are relative to the facing and one step is 0x8000, or 0.5. A forward step is taken only
  // below 4.0, so 3.75 may reach 4.25, while a backward step is still taken at -4.0 and ends at
  // -4.5. Left is forward for a fighter facing -x, as in the third case. Holding both directions
  // adds and removes 0.5.
  const Case cases[] = {
      {0x3C000, Fighter::kInputRight, 0, 0x44000},            // 3.75 -> 4.25
      {0x44000, Fighter::kInputRight, 0, 0x44000},            // stays
      {0x40000, Fighter::kInputLeft, 1, 0x40000},             // exactly 4.0: no forward step
      {-0x40000, Fighter::kInputLeft, 0, -0x48000},           // -4.0 -> -4.5
      {-0x48000, Fighter::kInputLeft, 0, -0x48000},           // stays
      {0, Fighter::kInputLeft | Fighter::kInputRight, 0, 0},  // both steps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vx);
    GuestAddr f = Kind05(c.facing);
    Body(f).position[1] = 50 * U;
    Body(f).velocity[0] = c.vx;
    F(f).input.pad.held = c.held;
    EXPECT_EQ(K::UpdateAirborneSteering(g(), f), 1u);
    EXPECT_EQ(Body(f).velocity[0], c.after);
    // The changed speed is applied in the same call, with its sign turned for a fighter facing -x.
    EXPECT_EQ(Body(f).position[0], c.facing ? 200 * U - c.after : 200 * U + c.after);
  }
  // At the landing level exactly: lands.
  GuestAddr f = Kind05();
  Body(f).position[1] = 99 * U;
  Body(f).velocity[1] = U;
  EXPECT_EQ(K::UpdateAirborneSteering(g(), f), 0u);
  // slot_calls_ was not cleared since the start, so a count of one also shows that none of the six
  // steering cases landed.
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
}

TEST_F(Kind05UpdateTest, TheCountdownEndsAndChainsByItsStep) {
  struct Case {
    int32_t count;
    int16_t step;
    uint32_t result;
    std::vector<uint32_t> slots;
  };
  // The count is lowered before it is tested, so 1 ends at once, and 0 or a negative count ends as
  // well. The step then picks the follow-up: 0 takes slot D, 1 takes E, 3 takes G, and 4 has none.
  // The end always comes before the follow-up.
  const Case cases[] = {
      {5, 0, 1, {}},
      {1, 0, 0, {kind_slot::kEndAction, K::kSlotD}},
      {0, 3, 0, {kind_slot::kEndAction, K::kSlotG}},
      {-4, 1, 0, {kind_slot::kEndAction, K::kSlotE}},
      {1, 4, 0, {kind_slot::kEndAction}},
      {1, 2, 0, {kind_slot::kEndAction}},  // gate 8 closed
  };
  open_gates_ = {6, 7, 9};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count * 10 + c.step);
    slot_calls_.clear();
    GuestAddr f = Kind05();
    // This action keeps its countdown in the z acceleration as a plain integer, not as fixed
    // point, and its chain step in actionTimer.
    Body(f).acceleration[2] = c.count;
    Body(f).actionTimer = c.step;
    EXPECT_EQ(K::UpdateCountdownFollowUp(g(), f), c.result);
    EXPECT_EQ(SlotOrder(), c.slots);
  }
}

}  // namespace
}  // namespace qf::test
