// The kind-3 gauge specials: the fan's shot count, the charge ring's charge, release and ends,
// the orbit shots' sixteen places and the halo's attack and shots.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <tuple>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/settings.h"
#include "fighters/kind03/fighter_kind03.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/attacks/attack_construction.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind03;
constexpr int32_t U = Fixed16(1);

class Kind03SpecialTest : public KindFighterTest {
 protected:
  Kind03SpecialTest() {
    // A sine table whose entry is its own index: each shot's place names its angle.
    for (uint32_t i = 0; i < 1024; ++i) g().set_u16(addr::kSineTable + 2 * i, uint16_t(i));
    FakeReturning(SpawnEffectB18AtAddress, 0);
  }
  GuestAddr Kind03() {
    GuestAddr f = NewKind(sizeof(FighterKind03));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    return f;
  }
  // The handler enters `state` on its next call.
  void Enter(GuestAddr f, int16_t state) {
    F(f).actionState.current = int16_t(state - 1);
    F(f).actionState.pending = state;
  }
  // The registered objects of attack class `number`, oldest first.
  std::vector<GuestAddr> Objects(uint8_t number) {
    return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(number)));
  }
};

TEST_F(Kind03SpecialTest, TheFanFiresOneShotPerFourOfStatFourUpToSeven) {
  HearSoundEffects();
  const std::pair<uint8_t, size_t> cases[] = {{0, 1}, {3, 1}, {4, 2}, {27, 7}, {28, 7}, {255, 7}};
  for (auto [stat, shots] : cases) {
    SCOPED_TRACE(int(stat));
    GuestAddr f = Kind03();
    F(f).object.actor.stats[2] = stat;
    Place(f, 1000 * U, 500 * U, 0);
    ObjectRegistry::Init(g(), 2);
    Enter(f, 1);
    frame_ = 2;
    size_t heard = Played().size();
    const std::vector<GuestAddr> before = KindFighterTest::Objects();
    EXPECT_EQ(K::HandleFanSpecial(g(), f), 0u);
    std::vector<GuestAddr> made = Objects(1);
    ASSERT_EQ(made.size(), shots);
    // Each shot asks for 29; its cooldown lets the first through.
    EXPECT_EQ(PlayedIds(heard), std::vector<int32_t>{29});
    // Each shot is followed by its spark, at the shot's place, extent and layer.
    const std::vector<GuestAddr> all = MadeSince(before);
    ASSERT_EQ(all.size(), 2 * shots);
    for (size_t i = 0; i < shots; ++i) {
      const BodyRecord& shot = g().ref<GameObject>(all[2 * i]).body;
      const BodyRecord& spark = g().ref<GameObject>(all[2 * i + 1]).body;
      EXPECT_EQ(all[2 * i], made[i]);
      EXPECT_EQ((std::tuple{spark.position[0].get(), spark.position[1].get(),
                            spark.position[2].get(), spark.scale.get(), spark.drawLayer.get()}),
                (std::tuple{shot.position[0].get(), shot.position[1].get(), shot.position[2].get(),
                            shot.scale.get(), shot.drawLayer.get()}))
          << i;
    }
    // The first shot: 32.0 ahead plus the sine, 52.0 up plus the cosine (scale 1.0).
    int32_t k = int32_t(shots) - 1;
    int32_t angle = 256 - 32 * k;
    const BodyRecord& first = g().ref<GameObject>(made.front()).body;
    EXPECT_EQ(first.position[0], 1000 * U + (angle + 256 * 128) * 64);
    EXPECT_EQ(first.position[1], 500 * U - (256 * 208 + angle + 256) * 64);
  }
}

TEST_F(Kind03SpecialTest, EachChargesSparkIsHandedEveryArgument) {
  // Facing 1, x scale 1.0, y scale 2.0, size 1.5. The ring's and the shot's focus 12.0 behind and
  // 144.0 above (72.0 by the y scale), the spark 108.0 above (by the size); the beam's focus and
  // spark both 72.0 above (48.0 by the size), none behind. The draws less 96.0 from the focus's x,
  // the spark's height and z; the focus as its three gathering words, extent 64, one layer up, and
  // the row's variant.
  struct Case {
    const char* name;
    uint32_t (*update)(Guest, GuestAddr);
    int16_t state;
    int32_t frame;  // a frame before the release
    int32_t focusX, sparkY, focusY, variant;
  };
  const Case cases[] = {
      {"ring", &K::HandleChargeRing, 2, 1, 1012 * U, 392 * U, 356 * U, 0},
      {"shot", &K::UpdateChargedShot, 2, 1, 1012 * U, 392 * U, 356 * U, 1},
      {"beam", &K::UpdateChargedBeam, 1, 0, 1000 * U, 428 * U, 428 * U, 0},
  };
  std::vector<std::array<int32_t, 9>> sparks;
  Fake(SpawnEffectB18AtAddress, [&](Guest t) {
    const GuestAddr ninth = rex::detail::StackArgSlot(t.ctx.r1.u32, 8) + 4;
    sparks.push_back({t.ctx.r3.s32, t.ctx.r4.s32, t.ctx.r5.s32, t.ctx.r6.s32, t.ctx.r7.s32,
                      t.ctx.r8.s32, t.ctx.r9.s32, t.ctx.r10.s32, t.s32(ninth)});
    t.ctx.r3.u64 = 0;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuestAddr f = Kind03();
    Body(f).facing = 1;
    Body(f).scaleY = 512;
    Body(f).scale = 384;
    Body(f).drawLayer = 5;
    F(f).object.actor.gaugeB = 100;
    Place(f, 1000 * U, 500 * U, 50 * U);
    Enter(f, c.state);
    frame_ = c.frame;
    sparks.clear();
    ScriptDraws({0, 0xFFFFFFFFu, 0});  // 0, just under 192.0, 0
    EXPECT_EQ(c.update(g(), f), 1u);
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0], (std::array<int32_t, 9>{c.focusX - 96 * U,
                                                 c.sparkY + (192 * U - 1) - 96 * U, 50 * U - 96 * U,
                                                 c.focusX, c.focusY, 50 * U, 64, 6, c.variant}));
  }
}

TEST_F(Kind03SpecialTest, TheRingChargesThirtyFramesAndReleasesSixteenShotsSizedByIt) {
  GuestAddr f = Kind03();
  F(f).object.actor.stats[2] = 16;
  F(f).object.actor.gaugeB = 100;
  Place(f, 1000 * U, 500 * U, 50 * U);
  ObjectRegistry::Init(g(), 2);
  Enter(f, 2);
  frame_ = 1;
  for (int i = 0; i < 29; ++i) ASSERT_EQ(K::HandleChargeRing(g(), f), 1u) << i;
  frame_ = 2;  // the charge's last frame
  EXPECT_EQ(K::HandleChargeRing(g(), f), 0u);
  EXPECT_EQ(Body(f).acceleration[2], 4177920);  // 63.75
  EXPECT_EQ(F(f).object.actor.gaugeB, 70);      // one unit a frame
  EXPECT_EQ(CallCount(SpawnEffectB18AtAddress), 30u);
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 29u);
  HearSoundEffects();
  EXPECT_EQ(K::HandleChargeRing(g(), f), 0u);  // the release, on entering state 3
  EXPECT_EQ(F(f).actionState.pending, 4);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{24});
  std::vector<GuestAddr> shots = Objects(12);
  ASSERT_EQ(shots.size(), 16u);
  std::set<int32_t> angles;
  for (GuestAddr s : shots) {
    const BodyRecord& b = g().ref<GameObject>(s).body;
    EXPECT_EQ(b.scale, 63);  // E
    // x' = x + K * s - 40.0 ahead: K = 126 with the angle as its sine.
    int32_t offset = b.position[0] - 1000 * U - 10240 * 256;
    EXPECT_EQ(offset % 126, 0);
    angles.insert(offset / 126);
  }
  EXPECT_EQ(angles.size(), 16u);
  EXPECT_EQ(*angles.rbegin(), 960);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact).at(0).r4, 2u);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).at(0).r4, 50u);
}

TEST_F(Kind03SpecialTest, TheChargeEndsOnAButtonOnlyFromTheThirdTick) {
  GuestAddr f = Kind03();
  F(f).object.actor.gaugeB = 100;
  Enter(f, 2);
  frame_ = 0;
  EXPECT_EQ(K::HandleChargeRing(g(), f), 1u);  // entry clears the ticks
  F(f).input.pad.pressed = 1024;
  F(f).stepCounter.count = 1;
  EXPECT_EQ(K::HandleChargeRing(g(), f), 1u);
  F(f).stepCounter.count = 2;
  EXPECT_EQ(K::HandleChargeRing(g(), f), 0u);
  EXPECT_EQ(F(f).actionState.pending, 3);
}

TEST_F(Kind03SpecialTest, UnderTheOptionTheChargeCostsNothingAndANegativeGaugeGoesOn) {
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    RuleOption(option);
    GuestAddr f = Kind03();
    F(f).object.actor.gaugeB = -5;
    Enter(f, 2);
    frame_ = 0;
    EXPECT_EQ(K::HandleChargeRing(g(), f), option ? 1u : 0u);
    EXPECT_EQ(F(f).object.actor.gaugeB, -5);  // no drain from a gauge that cannot pay
  }
  RuleOption(true);
  GuestAddr f = Kind03();
  F(f).object.actor.gaugeB = 10;
  Enter(f, 2);
  K::HandleChargeRing(g(), f);
  EXPECT_EQ(F(f).object.actor.gaugeB, 10);
}

TEST_F(Kind03SpecialTest, OrbitShotsComeAtSixteenPlacesEverySecondTick) {
  ObjectRegistry::Init(g(), 2);
  HearSoundEffects();
  GuestAddr f = Kind03();
  Place(f, 1000 * U, 500 * U, 0);
  Enter(f, 2);
  frame_ = 0;
  for (int32_t tick = 0; tick < 64; ++tick) {
    F(f).stepCounter.count = tick;
    QuietCooldowns();
    size_t heard = Played().size();
    EXPECT_EQ(K::HandleOrbitShots(g(), f), 1u);
    EXPECT_EQ(PlayedIds(heard), tick == 0 ? std::vector<int32_t>{34} : std::vector<int32_t>{})
        << tick;
  }
  std::vector<GuestAddr> shots = Objects(21);
  ASSERT_EQ(shots.size(), 32u);
  std::set<int32_t> places;
  for (GuestAddr s : shots) places.insert(g().ref<GameObject>(s).body.position[0]);
  EXPECT_EQ(places.size(), 16u);
  // r = 356 at statByte4 0: R = 11, the sine of the angle at scale 1.0.
  const BodyRecord& second = g().ref<GameObject>(shots[1]).body;
  EXPECT_EQ(second.position[0], 1000 * U + 4 * 11 * 64);
  EXPECT_EQ(second.velocity[1], -1024 * 356);
  EXPECT_EQ(second.scale, 356);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 32u);
  // Sparks while accZ is a multiple of 20 (it counts every frame below 3).
  EXPECT_EQ(Registered(EffectC12::kVTable).size(), 4u);  // 0, 20, 40, 60
  frame_ = 3;
  EXPECT_EQ(K::HandleOrbitShots(g(), f), 0u);
  EXPECT_EQ(F(f).actionState.pending, 3);
}

TEST_F(Kind03SpecialTest, TheHaloKeepsItsAttackAndShootsFromYZero) {
  ObjectRegistry::Init(g(), 2);
  GuestAddr f = Kind03();
  GuestAddr link = rex::AddrOf(rex::AddrOf(f, &GameObject::actor), &ActorRecord::handles);
  HandleRelease(g(), link, NewKind(1024));  // an earlier attack
  F(f).object.actor.slotCopy = 4;
  F(f).object.actor.team = 1;
  F(f).object.actor.stats[2] = 10;
  Place(f, 300 * U, 400 * U, 20 * U);
  Enter(f, 2);
  frame_ = 2;
  EXPECT_EQ(K::HandleHaloSpecial(g(), f), 1u);
  std::vector<GuestAddr> halos = Objects(34);
  ASSERT_EQ(halos.size(), 1u);
  EXPECT_EQ(HandleGet(g(), link), halos[0]);
  const ActorRecord& o = g().ref<GameObject>(halos[0]).actor;
  EXPECT_EQ(o.slotCopy, 4);
  EXPECT_EQ(o.team, 1);
  EXPECT_EQ(o.teamB, 1);
  // Its level word (2 from its class) is cleared; +184 of its actor record is left alone.
  EXPECT_EQ(g().ref<GameObject>(halos[0]).word340, 0u);
  EXPECT_EQ(o.word184, 0u);
  // The shot of tick 0 from the emit block: y 0, the rest from the angle and statByte4.
  ASSERT_EQ(Objects(13).size(), 1u);
  const TransformRecord& e = F(f).spawnParams;
  EXPECT_EQ(e.position[0], 300 * U);
  EXPECT_EQ(e.position[1], 0);
  EXPECT_EQ(e.position[2], 20 * U);
  EXPECT_EQ(e.extent, 8 * 32);                         // R = 8 * (10 + 22)
  EXPECT_EQ(e.velocity[2], ((256 * 32) / 256) * 256);  // the cosine of angle 0 is 256 here
  EXPECT_EQ(e.halves108[0], 16);
  F(f).stepCounter.count = 2;
  K::HandleHaloSpecial(g(), f);
  EXPECT_EQ(Objects(13).size(), 1u);  // every fourth tick
  F(f).stepCounter.count = 4;
  K::HandleHaloSpecial(g(), f);
  EXPECT_EQ(Objects(13).size(), 2u);
  EXPECT_EQ(Objects(34).size(), 1u);  // the halo once, on entry
}

TEST_F(Kind03SpecialTest, TheHaloKeepsItsClassLevelInDisplayModeOne) {
  ObjectRegistry::Init(g(), 2);
  g().ref<Settings>(GetSettings(g())).displayMode = 1;
  GuestAddr f = Kind03();
  Enter(f, 2);
  frame_ = 2;
  K::HandleHaloSpecial(g(), f);
  std::vector<GuestAddr> halos = Objects(34);
  ASSERT_EQ(halos.size(), 1u);
  EXPECT_EQ(g().ref<GameObject>(halos[0]).word340, 2u);
}

// The charged shot and beam: their charge state, release, fire and tails, by row.
struct ChargedCase {
  const char* name;
  uint32_t (*update)(Guest, GuestAddr);
  int16_t charge;  // the charge state; fire, recovery and the first tail-only state follow
  int32_t step;    // the charge a frame at stat byte 0
  int32_t buttonTick;
};
const ChargedCase kChargedCases[] = {
    {"shot", &K::UpdateChargedShot, 2, 5461, 2},
    {"beam", &K::UpdateChargedBeam, 1, 21845, 5},
};
constexpr GuestAddr kEffectB14Table = 0x8200EF48;  // the puffs' class table (image data)

TEST_F(Kind03SpecialTest, ChargesGrowByStatAndIgnoreButtonsBeforeTheirTick) {
  image().F32(addr::kCoordLow, 0.25f);
  image().F32(addr::kCoordHigh, 0.75f);
  for (const ChargedCase& c : kChargedCases) {
    SCOPED_TRACE(c.name);
    GuestAddr f = Kind03();
    F(f).object.actor.gaugeB = 100;
    F(f).input.pad.pressed = 0x100;
    Enter(f, c.charge);
    frame_ = 0;
    slot_calls_.clear();
    for (int32_t tick = 0; tick < c.buttonTick; ++tick) {
      F(f).stepCounter.count = tick;
      ASSERT_EQ(c.update(g(), f), 1u) << tick;
      EXPECT_EQ(Body(f).acceleration[2], (tick + 1) * c.step);
    }
    // The charge's tint: cyan for the shot, red for the beam.
    const Vec4& tint = F(f).tintB;
    bool beam = c.charge == 1;
    EXPECT_EQ(tint.r, beam ? 0.75f : 0.25f);
    EXPECT_EQ(tint.g, beam ? 0.25f : 0.75f);
    EXPECT_EQ(tint.b, beam ? 0.25f : 0.75f);
    F(f).stepCounter.count = c.buttonTick;
    EXPECT_EQ(c.update(g(), f), 0u);
    EXPECT_EQ(F(f).actionState.pending, c.charge + 1);
    EXPECT_EQ(F(f).object.actor.gaugeB, 100 - (c.buttonTick + 1));  // one point a frame
    EXPECT_EQ(CountOf(kind_slot::kFrameHold), size_t(c.buttonTick));
  }
}

TEST_F(Kind03SpecialTest, UnderTheOptionChargesSpendNothingAndANegativeGaugeGoesOn) {
  for (const ChargedCase& c : kChargedCases) {
    for (bool option : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (option ? " option" : ""));
      RuleOption(option);
      GuestAddr f = Kind03();
      F(f).object.actor.gaugeB = -5;  // drained below zero
      Enter(f, c.charge);
      frame_ = 0;
      EXPECT_EQ(c.update(g(), f), option ? 1u : 0u);
      EXPECT_EQ(F(f).object.actor.gaugeB, -5);
      // The recovery then ends through slot 86.
      Enter(f, int16_t(c.charge + 3));
      finished_ = true;
      slot_calls_.clear();
      EXPECT_EQ(c.update(g(), f), 0u);
      EXPECT_EQ(CountOf(kind_slot::kEndActionNegative), 1u);
      EXPECT_EQ(CountOf(kind_slot::kEndAction), 0u);
      finished_ = false;
    }
  }
}

TEST_F(Kind03SpecialTest, StatesPastTheLastRunOnlyTheTail) {
  ObjectRegistry::Init(g(), 2);
  for (const ChargedCase& c : kChargedCases) {
    SCOPED_TRACE(c.name);
    GuestAddr f = Kind03();
    Body(f).acceleration[2] = 64 * 256 * 256;
    Enter(f, int16_t(c.charge + 4));
    frame_ = 1;
    size_t before = Registered(kEffectB14Table).size();
    slot_calls_.clear();
    EXPECT_EQ(c.update(g(), f), 1u);
    EXPECT_TRUE(SlotOrder().empty());
    std::vector<GuestAddr> puffs = Registered(kEffectB14Table);
    ASSERT_EQ(puffs.size(), before + 1);
    // The shot's puff sized by the whole charge, the beam's by five eighths of it.
    EXPECT_EQ(g().ref<GameObject>(puffs.back()).body.scale, c.charge == 2 ? 64 : 40);
  }
  // The beam puffs on every frame up to 7, the shot only on frames 1 and 2.
  GuestAddr f = Kind03();
  Enter(f, 5);
  size_t before = Registered(kEffectB14Table).size();
  for (int32_t frame : {0, 4, 7, 8}) {
    frame_ = frame;
    K::UpdateChargedBeam(g(), f);
  }
  EXPECT_EQ(Registered(kEffectB14Table).size(), before + 3);
}

TEST_F(Kind03SpecialTest, TheShotFiresOneObjectSizedByTheChargeAndAZeroScaleGivesZero) {
  ObjectRegistry::Init(g(), 2);
  HearSoundEffects();
  for (int32_t s52 : {256, 0}) {
    SCOPED_TRACE(s52);
    GuestAddr f = Kind03();
    Body(f).scale = s52;
    Body(f).acceleration[2] = 64 * 256 * 256;
    Place(f, 500 * U, 300 * U, 10 * U);
    Enter(f, 4);
    size_t before = Objects(40).size();
    QuietCooldowns();
    size_t heard = Played().size();
    EXPECT_EQ(K::UpdateChargedShot(g(), f), 0u);
    EXPECT_EQ(PlayedIds(heard), std::vector<int32_t>{31});
    EXPECT_EQ(F(f).actionState.pending, 5);
    std::vector<GuestAddr> shots = Objects(40);
    ASSERT_EQ(shots.size(), before + 1);
    const BodyRecord& b = g().ref<GameObject>(shots.back()).body;
    EXPECT_EQ(b.scale, s52 ? 64 : 0);  // the trapped division answers 0
    EXPECT_EQ(b.position[0], 540 * U);
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).back().r4, 80u);
  }
}

TEST_F(Kind03SpecialTest, TheBeamLastsItsFrameCountPlusOneAndCapsItAt254) {
  ObjectRegistry::Init(g(), 2);
  image().F32(K::kBeamTint, 0.5f);
  GuestAddr f = Kind03();
  int32_t c = Fixed16(8);  // (c / 4) >> 16 = 2 frames
  Body(f).acceleration[2] = c;
  Enter(f, 3);
  frame_ = 3;
  EXPECT_EQ(K::UpdateChargedBeam(g(), f), 1u);
  GuestAddr beam = HandleGet(g(), rex::AddrOf(f, &Fighter::handle384));
  ASSERT_NE(beam, 0u);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).at(0).r4, 22u);
  EXPECT_EQ(F(f).tintA.r, 0.5f);  // the beam's tint float, on tick 0
  EXPECT_EQ(Body(f).acceleration[1], c / 8);
  EXPECT_EQ(K::UpdateChargedBeam(g(), f), 1u);
  EXPECT_EQ(K::UpdateChargedBeam(g(), f), 0u);
  EXPECT_EQ(F(f).actionState.pending, 4);
  EXPECT_EQ(Body(f).acceleration[0], 3 * Fixed16(16));  // pushed while the object lives
  EXPECT_EQ(Body(f).acceleration[2], c - 3 * (c / 8));  // the last eight frames fade
  // A huge charge: 254 frames, and the object told at 8 left.
  GuestAddr h = Kind03();
  Body(h).acceleration[2] = 0x7FFFFFFF;
  Enter(h, 3);
  slot_calls_.clear();
  K::UpdateChargedBeam(g(), h);
  EXPECT_EQ(Body(h).actionTimer, 253);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).at(0).r4, 274u);
  GuestAddr big = HandleGet(g(), rex::AddrOf(h, &Fighter::handle384));
  ASSERT_NE(big, 0u);
  Body(h).actionTimer = 8;
  K::UpdateChargedBeam(g(), h);
  EXPECT_EQ(g().ref<GameObject>(big).body.actionTimer, 8);
}

}  // namespace
}  // namespace qf::test
