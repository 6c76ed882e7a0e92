// Kind 27's charged shot and beam: the charge's growth and its three ends, the sparks' anchors,
// the wind-up, the shot's record, the beam's countdown, decay and pieces (with its attack object
// gone midway), the recovery's two ends and the trailing glow's frame table.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "fighters/kind27/fighter_kind27.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind27;
using Step = uint32_t (*)(Guest, GuestAddr);

constexpr GuestAddr kEffectB14Table = family_b::kConstructors[family_b::RowOf(14)].table;

struct Method {
  const char* name;
  Step step;
  bool beam;
};
const Method kMethods[] = {{"shot", &K::StepChargeShot, false}, {"beam", &K::StepChargeBeam, true}};

class Kind27ChargedTest : public KindFighterTest {
 protected:
  Kind27ChargedTest() {
    ObjectRegistry::Init(g(), 2);
    Options(0);
    HearSoundEffects();
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(addr::kStateC, 0.5f);
    FakeReturning(SpawnEffectB18AtAddress, 0);
  }
  // Facing right (dir +1) at (400.0, 200.0, 100.0), scale 1.0 everywhere but s52 = 2.0.
  GuestAddr Kind27() {
    GuestAddr f = NewKind(sizeof(FighterKind27));
    Body(f).scale = 512;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).facing = 1;
    Body(f).drawLayer = 40;
    Place(f, Fixed16(400), Fixed16(200), Fixed16(100));
    return f;
  }
  // The latch enters `state` at the next commit.
  void Enter(GuestAddr f, int16_t state) {
    F(f).actionState.current = int16_t(state + 100);
    F(f).actionState.pending = state;
  }
  // The latch stays in `state`.
  void Stay(GuestAddr f, int16_t state) {
    F(f).actionState.current = state;
    F(f).actionState.pending = state;
  }
  size_t Heard(int32_t id) const {
    size_t n = 0;
    for (const PlayedEffect& e : Played()) n += e.id == id;
    return n;
  }
  std::vector<GuestAddr> Objects(GuestAddr table) { return Registered(table); }
  std::vector<GuestAddr> AttackObjects(uint8_t number) {
    return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(number)));
  }
};

TEST_F(Kind27ChargedTest, TheChargeGrowsByTheStatSpendsGaugeBAndEndsByFrameGaugeOrButtons) {
  for (const Method& m : kMethods) {
    for (auto [stat, step] : {std::pair{0, 21845}, std::pair{23, 0x80000}}) {
      SCOPED_TRACE(testing::Message() << m.name << " stat " << stat);
      GuestAddr f = Kind27();
      F(f).object.actor.stats[2] = uint8_t(stat);
      F(f).object.actor.gaugeB = 100;
      F(f).stepCounter.count = 9;
      F(f).stepCounter.limit = 9;
      Body(f).acceleration[2] = Fixed16(128);
      Enter(f, 1);
      QuietCooldowns();
      size_t heard = Heard(46);
      slot_calls_.clear();
      EXPECT_EQ(m.step(g(), f), 1u);
      EXPECT_EQ(F(f).stepCounter.count, 0);  // cleared on entry
      EXPECT_EQ(F(f).stepCounter.limit, 0);
      EXPECT_EQ(Body(f).acceleration[2], Fixed16(128) + step);
      EXPECT_EQ(F(f).object.actor.gaugeB, 99);
      EXPECT_EQ(CountOf(kind_slot::kFrameHold), 1u);
      EXPECT_EQ(Heard(46), heard + 1);
    }
  }
  // The ends, each on a charging update that is not the first.
  struct End {
    const char* name;
    int32_t frame;
    int16_t gauge;
    bool ruled;
    int32_t tick;
    uint32_t buttons;
    bool ends;
  };
  const End ends[] = {
      {"frame 1", 1, 50, false, 0, 0, true},
      {"gauge -1", 0, -1, false, 0, 0, true},
      {"gauge -1 under the option", 0, -1, true, 0, 0, false},
      {"button at tick 4", 0, 50, false, 4, 0x200, false},
      {"button at tick 5", 0, 50, false, 5, 0x400, true},
      {"other buttons at tick 5", 0, 50, false, 5, 0x80, false},
  };
  for (const End& e : ends) {
    SCOPED_TRACE(e.name);
    RuleOption(e.ruled);
    GuestAddr f = Kind27();
    frame_ = e.frame;
    F(f).object.actor.gaugeB = e.gauge;
    F(f).stepCounter.count = e.tick;
    F(f).input.pad.pressed = e.buttons;
    Stay(f, 1);
    slot_calls_.clear();
    EXPECT_EQ(K::StepChargeShot(g(), f), e.ends ? 0u : 1u);
    EXPECT_EQ(F(f).actionState.pending, e.ends ? 2 : 1);
    EXPECT_EQ(CountOf(kind_slot::kFrameHold), e.ends ? 0u : 1u);
    // Under the option nothing is spent.
    if (e.ruled || e.gauge > 0) {
      EXPECT_EQ(F(f).object.actor.gaugeB, e.ruled ? e.gauge : int16_t(e.gauge - 1));
    }
  }
}

TEST_F(Kind27ChargedTest, SparksGatherOnEvenTicksAtEachMethodsAnchor) {
  std::vector<std::array<int32_t, 8>> sparks;
  Fake(SpawnEffectB18AtAddress, [&](Guest g) {
    sparks.push_back({g.ctx.r3.s32, g.ctx.r4.s32, g.ctx.r5.s32, g.ctx.r6.s32, g.ctx.r7.s32,
                      g.ctx.r8.s32, g.ctx.r9.s32, g.ctx.r10.s32});
    g.ctx.r3.u64 = 0;
  });
  ScriptDraws({0, 0, 0, 0, 0, 0});  // every draw 0: the spark 96.0 short of the anchor
  // Shot: 68.0 behind, 66.0 above by s52 (2.0): 132.0; beam: 8.0 ahead, 44.0 by s52: 88.0.
  const std::pair<int32_t, int32_t> anchors[] = {{Fixed16(332), Fixed16(68)},
                                                 {Fixed16(408), Fixed16(112)}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(kMethods[i].name);
    GuestAddr f = Kind27();
    F(f).object.actor.gaugeB = 50;
    sparks.clear();
    for (int32_t tick : {2, 3}) {
      F(f).stepCounter.count = tick;
      Stay(f, 1);
      kMethods[i].step(g(), f);
    }
    ASSERT_EQ(sparks.size(), 1u);  // tick 3 throws none
    auto [ax, ay] = anchors[i];
    const int32_t half = Fixed16(96);
    EXPECT_EQ(sparks[0][0], ax - half);
    EXPECT_EQ(sparks[0][1], ay - half);
    EXPECT_EQ(sparks[0][2], Fixed16(100) - half);
    EXPECT_EQ(sparks[0][3], ax);
    EXPECT_EQ(sparks[0][4], ay);
    EXPECT_EQ(sparks[0][5], Fixed16(100));
    EXPECT_EQ(sparks[0][6], 64);
    EXPECT_EQ(sparks[0][7], 41);  // one layer above the fighter
  }
}

TEST_F(Kind27ChargedTest, TheWindUpSignalsOnlyFromFrameZeroAndEndsAtItsFrame) {
  for (const Method& m : kMethods) {
    SCOPED_TRACE(m.name);
    int32_t last = m.beam ? 2 : 5;
    GuestAddr f = Kind27();
    frame_ = 0;
    Enter(f, 2);
    slot_calls_.clear();
    EXPECT_EQ(m.step(g(), f), 1u);
    ASSERT_EQ(CountOf(kind_slot::kLandWithImpact), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 1u);
    frame_ = 1;
    Enter(f, 2);
    slot_calls_.clear();
    m.step(g(), f);
    EXPECT_EQ(CountOf(kind_slot::kLandWithImpact), 0u);
    frame_ = last - 1;
    EXPECT_EQ(m.step(g(), f), 1u);
    frame_ = last;
    EXPECT_EQ(m.step(g(), f), 0u);
    EXPECT_EQ(F(f).actionState.pending, 3);
  }
}

TEST_F(Kind27ChargedTest, TheShotFiresOneAttackObject30SizedByTheWholeChargeTowardZero) {
  // s52 257: -64 * 257 / 256 is -64.25, -64 toward zero.
  for (auto [charge, extent] : {std::pair{Fixed16(64), 64}, std::pair{-Fixed16(64), -64}}) {
    SCOPED_TRACE(charge);
    GuestAddr f = Kind27();
    Body(f).scale = 257;
    Body(f).acceleration[2] = charge + 0x8000;  // the fraction plays no part
    Stay(f, 3);
    QuietCooldowns();
    size_t before = AttackObjects(30).size();
    slot_calls_.clear();
    EXPECT_EQ(K::StepChargeShot(g(), f), 0u);
    EXPECT_EQ(F(f).actionState.pending, 4);
    EXPECT_EQ(AttackObjects(30).size(), before + 1);
    const TransformRecord& r = F(f).spawnParams;
    EXPECT_EQ(r.position[0], Fixed16(400) - 3 * 256);  // plain products: under a pixel
    EXPECT_EQ(r.position[1], Fixed16(200) - 5 * 256);
    EXPECT_EQ(r.position[2], Fixed16(100));
    EXPECT_EQ(r.velocity[0], Fixed16(4));
    EXPECT_EQ(r.velocity[1], -Fixed16(4));
    EXPECT_EQ(r.acceleration[1], 0x2000);
    EXPECT_EQ(r.extent, extent);
    ASSERT_EQ(CountOf(kind_slot::kSignalAttack), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 50u);
  }
  EXPECT_EQ(Heard(29), 2u);
}

TEST_F(Kind27ChargedTest, TheBeamCountdownIsAQuarterOfTheChargeHeldTo254) {
  const std::pair<int32_t, uint32_t> cases[] = {{64, 16}, {1012, 253}, {1016, 254}, {2000, 254}};
  for (auto [whole, frames] : cases) {
    SCOPED_TRACE(whole);
    GuestAddr f = Kind27();
    Body(f).acceleration[2] = Fixed16(whole);
    Enter(f, 3);
    slot_calls_.clear();
    QuietCooldowns();
    size_t heard = Played().size();
    K::StepChargeBeam(g(), f);
    EXPECT_EQ(PlayedIds(heard), std::vector<int32_t>{968});
    ASSERT_EQ(CountOf(kind_slot::kSignalAttack), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, frames + 20);
    EXPECT_EQ(Body(f).actionTimer, int16_t(frames - 1));
    EXPECT_EQ(Body(f).acceleration[1], Fixed16(whole) / 8);
  }
}

// One run of the beam's firing state from a charge of 64.0 (16 left): the updates it takes, the
// charge at each, the rise of +36, and the pieces' far end.
TEST_F(Kind27ChargedTest, TheBeamDecaysFromSevenLeftAndItsFarEndFollowsTheCharge) {
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "object destroyed" : "object alive");
    GuestAddr f = Kind27();
    const int32_t c = Fixed16(64);
    Body(f).acceleration[2] = c;
    Enter(f, 3);
    size_t pieces_before = Objects(EffectC49::kVTable).size();
    int updates = 0;
    std::vector<int32_t> charges;  // the charge each update drew its pieces with
    GuestAddr beam = 0;
    int16_t told = 0;
    for (;;) {
      charges.push_back(Body(f).acceleration[2]);
      uint32_t r = K::StepChargeBeam(g(), f);
      ++updates;
      if (updates == 1) {
        beam = HandleGet(g(), rex::AddrOf(f, &Fighter::handle384));
        ASSERT_NE(beam, 0u);
        GameObject::Body(g(), beam).actionTimer = 99;
        if (destroyed) HandleTarget::Destruct(g(), beam);
      }
      if (!destroyed && Body(f).actionTimer == 7) told = GameObject::Body(g(), beam).actionTimer;
      if (r == 0 || updates > 40) break;
      Stay(f, 3);
      StepCounters(f);
    }
    EXPECT_EQ(updates, 17);  // the countdown's 16, plus one
    EXPECT_EQ(F(f).actionState.pending, 4);
    // The charge shrinks by 8.0 an update from the update that starts with 7 left.
    for (int i = 0; i < updates; ++i) {
      int32_t shrunk = i <= 9 ? 0 : i - 9;
      EXPECT_EQ(charges[size_t(i)], c - shrunk * (c / 8)) << i;
    }
    // Raised on the entry update only, once the object is gone.
    EXPECT_EQ(Body(f).acceleration[0], (destroyed ? 1 : 17) * Fixed16(16));
    if (!destroyed) {
      EXPECT_EQ(told, 8);  // told on the update that starts with 8 left
    }
    std::vector<GuestAddr> pieces = Objects(EffectC49::kVTable);
    ASSERT_EQ(pieces.size(), pieces_before + 3 * 17);
    // Near end 60.0 behind and 62.0 up; far end (charge >> 18) * 256 * s56 beyond it.
    const BodyRecord& last = g().ref<GameObject>(pieces.back()).body;
    int32_t xn = Fixed16(400) - Fixed16(60);
    EXPECT_EQ(last.velocity[0], xn);
    EXPECT_EQ(last.velocity[1], Fixed16(200) - Fixed16(62));
    EXPECT_EQ(last.acceleration[0], xn + (charges.back() >> 18) * 256 * 256);
  }
}

TEST_F(Kind27ChargedTest, TheRecoveryEndsBy53Or86OnTheGaugesSign) {
  for (const Method& m : kMethods) {
    for (auto [gauge, slot] : {std::pair{int16_t(0), kind_slot::kEndAction},
                               std::pair{int16_t(-1), kind_slot::kEndActionNegative}}) {
      SCOPED_TRACE(testing::Message() << m.name << " gauge " << gauge);
      GuestAddr f = Kind27();
      F(f).object.actor.gaugeB = gauge;
      frame_ = 2;
      finished_ = false;
      Enter(f, 4);
      slot_calls_.clear();
      EXPECT_EQ(m.step(g(), f), 1u);
      // Only the beam's entry on frame 2 signals 3.
      ASSERT_EQ(CountOf(kind_slot::kLandWithImpact), m.beam ? 1u : 0u);
      if (m.beam) {
        EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 3u);
      }
      finished_ = true;
      slot_calls_.clear();
      EXPECT_EQ(m.step(g(), f), 0u);
      EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
      EXPECT_EQ(F(f).actionState.pending, 4);  // the latch is left alone
    }
  }
}

// The trailing glow by frame, worked from the frame tables: facing right at (400.0, 200.0), s52
// 2.0, the charge 64.0 (a quarter 16, a half 32, the whole 64), layer 40.
TEST_F(Kind27ChargedTest, TheTrailingGlowFollowsEachMethodsFrameTable) {
  struct Case {
    size_t method;
    int32_t frame;
    bool glows;
    int32_t x;
    int32_t y;
    int32_t extent;
    int16_t layer;
  };
  const int32_t X = Fixed16(400), Y = Fixed16(200);
  const Case cases[] = {
      {0, 1, true, X - Fixed16(12), Y - Fixed16(34), 32, 41},
      {0, 2, true, X + Fixed16(34), Y - Fixed16(34), 64, 41},
      {0, 3, true, X + Fixed16(40), Y - 3 * 256, 128, 41},
      {0, 4, true, X + Fixed16(26), Y - Fixed16(74), 128, 41},
      {0, 0, true, X - Fixed16(68), Y - Fixed16(66), 32, 41},
      {0, -3, true, X - Fixed16(68), Y - Fixed16(66), 32, 41},
      {0, 5, false, 0, 0, 0, 0},
      {1, 1, true, X - Fixed16(12), Y - Fixed16(56), 32, 41},
      {1, 2, true, X - Fixed16(60), Y - Fixed16(62), 64, -20},
      {1, 0, true, X + Fixed16(8), Y - Fixed16(44), 32, 41},
      {1, 3, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << kMethods[c.method].name << " frame " << c.frame);
    GuestAddr f = Kind27();
    Body(f).acceleration[2] = Fixed16(64);
    frame_ = c.frame;
    Stay(f, 5);  // past the last state: the glow alone
    size_t before = Objects(kEffectB14Table).size();
    slot_calls_.clear();
    EXPECT_EQ(kMethods[c.method].step(g(), f), 1u);
    EXPECT_TRUE(SlotOrder().empty());
    std::vector<GuestAddr> glows = Objects(kEffectB14Table);
    ASSERT_EQ(glows.size(), before + (c.glows ? 1 : 0));
    if (!c.glows) continue;
    const BodyRecord& b = g().ref<GameObject>(glows.back()).body;
    EXPECT_EQ(b.position[0], c.x);
    EXPECT_EQ(b.position[1], c.y);
    EXPECT_EQ(b.position[2], Fixed16(100));
    EXPECT_EQ(b.scale, c.extent);
    EXPECT_EQ(b.drawLayer, c.layer);
    EXPECT_EQ(b.actionTimer, 1);
  }
}

}  // namespace
}  // namespace qf::test
