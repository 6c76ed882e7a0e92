// The kind-1 specials: the two fans, the spiral, the double blast with its companion and sparks,
// and the charged blast's charge, wait, release and its divisions by the size scale.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "fighters/kind01/fighter_kind01.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind01;
constexpr int32_t U = Fixed16(1);
constexpr float kP = 1.0f, kQ = 0.0f, kR = 0.5f;

class Kind01VolleyTest : public KindFighterTest {
 protected:
  Kind01VolleyTest() {
    // A sine table whose entry is its own index: each shot's speed names its angle.
    for (uint32_t i = 0; i < 1024; ++i) g().set_u16(addr::kSineTable + 2 * i, uint16_t(i));
    image().F32(addr::kCoordHigh, kP);
    image().F32(addr::kCoordLow, kQ);
    image().F32(addr::kStateC, kR);
    ObjectRegistry::Init(g(), 2);
  }
  GuestAddr Kind01(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(FighterKind01));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = K::kKind;
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Place(f, 1000 * U, 500 * U, 30 * U);
    return f;
  }
  // The update enters `state` on its next call.
  void Enter(GuestAddr f, int16_t state) {
    F(f).actionState.current = int16_t(state - 1);
    F(f).actionState.pending = state;
  }
  std::vector<GuestAddr> Attacks(uint8_t number) {
    return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(number)));
  }
  // A fan of `update` fired from state 1 (nothing before frame 2) by a fighter with stat byte 4
  // `stat`, facing `facing`: the fighter and the shots of attack class `number` it made, oldest
  // first.
  std::pair<GuestAddr, std::vector<GuestAddr>> Fan(uint32_t (*update)(Guest, GuestAddr),
                                                   uint8_t number, uint8_t stat, uint8_t facing) {
    GuestAddr f = Kind01(facing);
    F(f).object.actor.stats[2] = stat;
    const size_t before = Attacks(number).size();
    Enter(f, 1);
    frame_ = 1;
    EXPECT_EQ(update(g(), f), 1u);
    frame_ = 2;
    EXPECT_EQ(update(g(), f), 0u);
    std::vector<GuestAddr> made = Attacks(number);
    made.erase(made.begin(), made.begin() + std::ptrdiff_t(before));
    return {f, made};
  }
  // The fade last started: its target and frames (the start colour for a fade from one colour).
  std::array<float, 3> Target(GuestAddr f) {
    const Vec4& t = F(f).tintB;
    return {t.r, t.g, t.b};
  }
  std::array<float, 3> From(GuestAddr f) {
    const Vec4& t = F(f).tintA;
    return {t.r, t.g, t.b};
  }
  int32_t FadeFrames(GuestAddr f) { return F(f).tintFade.total; }
};

using Colour = std::array<float, 3>;

TEST_F(Kind01VolleyTest, TheFanFiresOneShotPerFourOfTheStatUpToSevenMirroredByTheFacing) {
  struct Case {
    uint8_t stat, facing;
    std::vector<int32_t> angles;
  };
  const Case cases[] = {
      {0, 0, {256}},
      {0, 1, {768}},
      {27, 0, {64, 128, 192, 256, 320, 384, 448}},
      {200, 1, {960, 896, 832, 768, 704, 640, 576}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.stat) * 10 + c.facing);
    const auto [f, made] = Fan(&K::UpdateFanVolley, 1, c.stat, c.facing);
    ASSERT_EQ(made.size(), c.angles.size());
    for (size_t i = 0; i < c.angles.size(); ++i) {
      // The shot's speed x is 16 times the sine of its angle; its place 32.0 ahead of the fighter
      // plus the sine, 68.0 up plus the cosine.
      int32_t a = c.angles[i];
      int32_t d = 2 * c.facing - 1;
      const BodyRecord& b = g().ref<GameObject>(made[i]).body;
      EXPECT_EQ(b.velocity[0], 16 * a);
      EXPECT_EQ(b.position[0], 1000 * U + 64 * a - 8192 * d * 256);
      EXPECT_EQ(b.position[1], 500 * U - (64 * ((a + 256) & 1023) + 17408 * 256));
    }
    EXPECT_EQ(Target(f), (Colour{kP, kQ, kQ}));
    EXPECT_EQ(FadeFrames(f), 4);
    EXPECT_EQ(F(f).stepCallback.count, 4);
    EXPECT_EQ(F(f).stepCallback.total, 4);
    EXPECT_EQ(F(f).actionState.pending, 2);
  }
}

TEST_F(Kind01VolleyTest, TheNarrowFanSpreads48ApartFromBlocksWithoutAPlace) {
  GuestAddr f = Kind01();
  F(f).object.actor.stats[2] = 8;  // three shots
  Enter(f, 1);
  frame_ = 2;
  EXPECT_EQ(K::UpdateNarrowFanVolley(g(), f), 0u);
  std::vector<GuestAddr> made = Attacks(3);
  ASSERT_EQ(made.size(), 3u);
  EXPECT_TRUE(Attacks(1).empty());
  // The block holds the last shot's angle, display words 1 and no place.
  const TransformRecord& e = F(f).spawnParams;
  EXPECT_EQ(e.velocity[0], 256 + 48);
  EXPECT_EQ(e.velocity[1], 256 + 48 + 256);
  EXPECT_EQ(e.displayParam, 1u);
  EXPECT_EQ(e.spriteParam, 1u);
  EXPECT_EQ(e.position[0], 0);
  EXPECT_EQ(Target(f), (Colour{kQ, kP, kP}));
}

TEST_F(Kind01VolleyTest, TheNarrowFansAnglesAreEvery48CentredOn256MirroredByTheFacing) {
  struct Case {
    uint8_t stat, facing;
    std::vector<int32_t> angles;
  };
  const Case cases[] = {
      {0, 0, {256}},
      {4, 0, {232, 280}},
      {8, 1, {816, 768, 720}},
      {200, 0, {112, 160, 208, 256, 304, 352, 400}},
      {27, 1, {912, 864, 816, 768, 720, 672, 624}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.stat) * 10 + c.facing);
    std::vector<int32_t> angles;
    for (GuestAddr shot : Fan(&K::UpdateNarrowFanVolley, 3, c.stat, c.facing).second) {
      // The shot's speeds are 16 times the sine and minus 16 times the cosine of its angle (here
      // the angle and the angle + 256).
      const BodyRecord& b = g().ref<GameObject>(shot).body;
      int32_t a = b.velocity[0] / 16;
      EXPECT_EQ(b.velocity[1], -16 * ((a + 256) & 1023));
      angles.push_back(a);
    }
    EXPECT_EQ(angles, c.angles);
  }
}

TEST_F(Kind01VolleyTest, TheFansWaitOnTheirWordThenRecoverAndEndByGauge) {
  GuestAddr f = Kind01();
  Enter(f, 0);
  EXPECT_EQ(K::UpdateFanVolley(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kStepAnimation});
  Enter(f, 2);
  F(f).stepCallback.count = 1;
  EXPECT_EQ(K::UpdateFanVolley(g(), f), 1u);
  F(f).stepCallback.count = 0;
  EXPECT_EQ(K::UpdateFanVolley(g(), f), 0u);
  EXPECT_EQ(F(f).actionState.pending, 3);
  // The recovery: the fade out on entry; slot 53 with gauge B at 0, 86 below it.
  for (int16_t gauge : {0, -1}) {
    Enter(f, 3);
    slot_calls_.clear();
    finished_ = false;
    EXPECT_EQ(K::UpdateNarrowFanVolley(g(), f), 1u);
    EXPECT_EQ(Target(f), (Colour{kQ, kQ, kQ}));
    EXPECT_EQ(FadeFrames(f), 30);
    finished_ = true;
    F(f).object.actor.gaugeB = gauge;
    EXPECT_EQ(K::UpdateNarrowFanVolley(g(), f), 0u);
    EXPECT_EQ(SlotOrder().back(),
              gauge < 0 ? kind_slot::kEndActionNegative : kind_slot::kEndAction);
  }
}

TEST_F(Kind01VolleyTest, AStateAboveTheLastDoesNothing) {
  for (auto update : {&K::UpdateFanVolley, &K::UpdateSpiralVolley, &K::UpdateDoubleBlast}) {
    GuestAddr f = Kind01();
    F(f).actionState.current = 4;
    F(f).actionState.pending = 4;
    slot_calls_.clear();
    EXPECT_EQ(update(g(), f), 1u);
    EXPECT_TRUE(SlotOrder().empty());
  }
  // The charged blast's state 5 runs only its tail (no fade before the tick's first 20).
  GuestAddr f = Kind01();
  F(f).actionState.current = 5;
  F(f).actionState.pending = 5;
  F(f).stepCounter.count = 40;
  frame_ = 3;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateChargedBlast(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(FadeFrames(f), 0);
}

TEST_F(Kind01VolleyTest, TheSpiralShootsOnEvenCountsAndPulsesEveryTwenty) {
  HearSoundEffects();
  GuestAddr f = Kind01(1);
  F(f).object.actor.stats[2] = 4;  // speed (4 + 16) * 16 = 320
  Enter(f, 1);
  frame_ = 2;
  EXPECT_EQ(K::UpdateSpiralVolley(g(), f), 1u);
  frame_ = 3;
  EXPECT_EQ(K::UpdateSpiralVolley(g(), f), 0u);
  Body(f).actionTimer = 99;  // cleared on entering state 2
  for (int32_t t = 0; t <= 40; ++t) {
    SCOPED_TRACE(t);
    const size_t shots = Attacks(14).size();
    const size_t heard = Played().size();
    F(f).tintFade.total = 0;
    EXPECT_EQ(K::UpdateSpiralVolley(g(), f), 1u);
    EXPECT_EQ(Attacks(14).size() - shots, t % 2 == 0 ? 1u : 0u);
    EXPECT_EQ(PlayedIds(heard), t % 64 == 0 ? std::vector<int32_t>{35} : std::vector<int32_t>{});
    if (t % 2 == 0) {
      const TransformRecord& e = F(f).spawnParams;
      int32_t a = (t & 31) * 32;
      EXPECT_EQ(e.velocity[0], 320 * (8 * a / 256));
      EXPECT_EQ(e.velocity[1], 0x80000);
      EXPECT_EQ(e.velocity[2], 320 * (8 * ((a + 256) & 1023) / 256));
      EXPECT_EQ(e.extent, 320);
      EXPECT_EQ(e.position[0], 1000 * U - 2048 * 256);  // facing 1: 8.0 toward -x
      EXPECT_EQ(e.position[1], 500 * U - 144 * U);
    }
    if (t == 0) {
      EXPECT_EQ(Target(f), (Colour{kQ, kP, kP}));
      EXPECT_EQ(FadeFrames(f), 4);
    } else if (t % 20 == 0) {
      EXPECT_EQ(From(f), (Colour{kQ, kR, kR}));
      EXPECT_EQ(FadeFrames(f), 20);
    } else {
      EXPECT_EQ(FadeFrames(f), 0);
    }
  }
  frame_ = 4;
  EXPECT_EQ(K::UpdateSpiralVolley(g(), f), 0u);
  EXPECT_EQ(F(f).actionState.pending, 3);
}

TEST_F(Kind01VolleyTest, TheDoubleBlastFiresTwiceWithItsCompanionAndSparks) {
  GuestAddr f = Kind01();
  F(f).object.actor.slotCopy = 5;
  F(f).object.actor.team = 2;
  Enter(f, 1);
  frame_ = 3;
  EXPECT_EQ(K::UpdateDoubleBlast(g(), f), 0u);
  ASSERT_EQ(Attacks(8).size(), 1u);
  // The companion held by +88, tagged with the fighter's slot and team, its +340 cleared.
  GuestAddr held =
      HandleGet(g(), rex::AddrOf(rex::AddrOf(f, &GameObject::actor), &ActorRecord::handles));
  ASSERT_NE(held, 0u);
  EXPECT_EQ(g().ref<GameObject>(held).actor.slotCopy, 5);
  EXPECT_EQ(g().ref<GameObject>(held).actor.teamB, 2);
  EXPECT_EQ(g().ref<GameObject>(held).word340, 0u);
  EXPECT_EQ(Target(f), (Colour{kQ, kQ, kP}));
  EXPECT_EQ(F(f).spawnParams.halves108[0], 16);
  // State 2: sparks on counts 0 and 8 only, until phase 5.
  frame_ = 4;
  std::vector<GuestAddr> before = Objects();
  for (int i = 0; i < 20; ++i) EXPECT_EQ(K::UpdateDoubleBlast(g(), f), 1u);
  EXPECT_EQ(MadeSince(before).size(), 2u);
  frame_ = 5;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateDoubleBlast(g(), f), 0u);
  EXPECT_EQ(Attacks(8).size(), 2u);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).at(0).r4, 40u);
  EXPECT_EQ(F(f).spawnParams.param64, 256);
  // State 3: the fade out and sparks on 0, 8, 16 and 24.
  before = Objects();
  for (int i = 0; i < 40; ++i) EXPECT_EQ(K::UpdateDoubleBlast(g(), f), 1u);
  EXPECT_EQ(MadeSince(before).size(), 4u);
  EXPECT_EQ(Target(f), (Colour{kQ, kQ, kQ}));
  finished_ = true;
  EXPECT_EQ(K::UpdateDoubleBlast(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind01VolleyTest, TheDoubleBlastsSecondFiresAtOnceWhenThePhaseIsAlreadyThere) {
  // Phase already 5 on entering state 2: the second blast with no spark.
  GuestAddr f = Kind01();
  Enter(f, 2);
  frame_ = 5;
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::UpdateDoubleBlast(g(), f), 0u);
  EXPECT_EQ(MadeSince(before).size(), 1u);
  EXPECT_EQ(Attacks(8).size(), 1u);
}

class Kind01ChargeTest : public Kind01VolleyTest {
 protected:
  // A fighter charging: state 1 entered on the next call, gauge B to spare.
  GuestAddr Charging(uint8_t stat = 7) {
    GuestAddr f = Kind01();
    F(f).object.actor.stats[2] = stat;
    F(f).object.actor.gaugeB = 1000;
    Enter(f, 1);
    frame_ = 0;
    return f;
  }
};

TEST_F(Kind01ChargeTest, TheChargeGrowsAnEighthOfTheStatAFrameAndEndsOnAButtonFromFrame4) {
  FakeReturning(SpawnEffectB18AtAddress, 0);
  GuestAddr f = Charging(7);
  F(f).input.pad.pressed = 0x200;
  // The button held from the start: frames 0 .. 3 go on.
  for (int i = 0; i < 4; ++i) ASSERT_EQ(K::UpdateChargedBlast(g(), f), 1u) << i;
  EXPECT_EQ(Body(f).acceleration[2], 4 * 8 * 8192);
  EXPECT_EQ(CallCount(SpawnEffectB18AtAddress), 2u);  // frames 0 and 2
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 4u);
  EXPECT_LT(F(f).object.actor.gaugeB, 1000);  // spent frame by frame
  EXPECT_EQ(K::UpdateChargedBlast(g(), f), 0u);
  EXPECT_EQ(F(f).actionState.pending, 2);
}

TEST_F(Kind01ChargeTest, UnderTheRuleOptionTheGaugeIsNeitherSpentNorAnEnd) {
  FakeReturning(SpawnEffectB18AtAddress, 0);
  for (bool ruled : {false, true}) {
    SCOPED_TRACE(ruled);
    RuleOption(ruled);
    GuestAddr f = Charging();
    F(f).object.actor.gaugeB = 10;
    EXPECT_EQ(K::UpdateChargedBlast(g(), f), 1u);
    EXPECT_EQ(F(f).object.actor.gaugeB < 10, !ruled);
    // Gauge B below 0 ends the charge only while the option is off; the phase ends it always.
    F(f).object.actor.gaugeB = -5;
    EXPECT_EQ(K::UpdateChargedBlast(g(), f), ruled ? 1u : 0u);
    if (ruled) {
      frame_ = 1;
      EXPECT_EQ(K::UpdateChargedBlast(g(), f), 0u);
    }
    EXPECT_EQ(F(f).actionState.pending, 2);
  }
  RuleOption(false);
}

TEST_F(Kind01ChargeTest, TheWaitSignalsAndKind13PlaysItsSoundOnALongCharge) {
  HearSoundEffects();
  const std::pair<uint8_t, int32_t> cases[] = {{1, 40}, {13, 39}, {13, 40}};
  for (auto [kind, counter] : cases) {
    SCOPED_TRACE(int(kind) * 100 + counter);
    GuestAddr f = Kind01();
    Body(f).kind = kind;
    F(f).updateCounterA.count = counter;
    Enter(f, 2);
    frame_ = 3;
    size_t heard = Played().size();
    slot_calls_.clear();
    EXPECT_EQ(K::UpdateChargedBlast(g(), f), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact).at(0).r4, 1u);
    EXPECT_EQ(F(f).stepCallback.count, 20);
    EXPECT_EQ(Played().size() - heard, kind == 13 && counter >= 40 ? 1u : 0u);
    if (Played().size() > heard) {
      EXPECT_EQ(Played().back().id, 830);
    }
    F(f).stepCallback.count = 0;
    EXPECT_EQ(K::UpdateChargedBlast(g(), f), 0u);
    EXPECT_EQ(F(f).actionState.pending, 3);
  }
}

TEST_F(Kind01ChargeTest, TheReleaseLastsAQuarterOfTheChargeCappedAt254) {
  struct Case {
    int32_t charge;
    int16_t frames;
  };
  const Case cases[] = {
      {3 * U, 0}, {40 * U, 10}, {1015 * U, 253}, {1016 * U, 254}, {4000 * U, 254}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charge / U);
    GuestAddr f = Kind01();
    Body(f).acceleration[2] = c.charge;
    Body(f).scale = 512;
    Enter(f, 3);
    frame_ = 1;
    slot_calls_.clear();
    uint32_t r = K::UpdateChargedBlast(g(), f);
    ASSERT_EQ(Attacks(9).size(), 1u);
    GuestAddr blast = HandleGet(g(), rex::AddrOf(f, &Fighter::handle384));
    EXPECT_EQ(blast, Attacks(9)[0]);
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).at(0).r4, uint32_t(c.frames + 20));
    // The block: its extent the charge over the size scale and 256.
    EXPECT_EQ(F(f).spawnParams.extent, c.charge / 512 / 256);
    EXPECT_EQ(F(f).spawnParams.offset[0], 10240 * 256);
    EXPECT_EQ(F(f).spawnParams.offset[1], -17408 * 256);
    if (c.frames == 0) {
      // One frame: the drain once, then the counter below 0 ends the blast.
      EXPECT_EQ(r, 0u);
      EXPECT_EQ(Body(f).acceleration[2], c.charge - c.charge / 8);
      EXPECT_EQ(F(f).actionState.pending, 4);
    } else {
      EXPECT_EQ(r, 1u);
      EXPECT_EQ(Body(f).actionTimer, c.frames - 1);
      EXPECT_EQ(Body(f).acceleration[2], c.charge);
      EXPECT_EQ(Body(f).acceleration[0], 0x100000);
    }
    ObjectRegistry::Init(g(), 2);
  }
}

TEST_F(Kind01ChargeTest, AZeroSizeScaleTrapsAndSizesByZero) {
  GuestAddr f = Kind01();
  Body(f).acceleration[2] = 100 * U;
  Body(f).scale = 0;
  Enter(f, 3);
  frame_ = 1;
  EXPECT_EQ(K::UpdateChargedBlast(g(), f), 1u);
  EXPECT_EQ(F(f).spawnParams.extent, 0);
  EXPECT_GE(logs().Count("trap"), 2u);  // the block's extent and the glow's
}

}  // namespace
}  // namespace qf::test
