// The kind-52 charge-and-burst (its states, the release, the gauge under and without the option,
// the gathering particles, the ring, the glow and the recovery's two ends) and the three moves
// (straight, the arc with its bounce-back and dust, the arc that lands and waits).
#include <gtest/gtest.h>

#include <vector>

#include "core/maths/vector_routines.h"
#include "fighters/kind52/fighter_kind52.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_effects.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind52;
constexpr int32_t U = Fixed16(1);
constexpr int32_t kFloor = 200 * U;
constexpr int32_t X = 400 * U, Y = 150 * U, Z = 100 * U;
constexpr GuestAddr kEffectB14Table = family_b::kConstructors[family_b::RowOf(14)].table;

class Kind52ActionsTest : public KindFighterTest {
 protected:
  Kind52ActionsTest() {
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    // A sine table whose entry is its own index: each object's place names its angle.
    for (uint32_t i = 0; i < 1024; ++i) g().set_u16(addr::kSineTable + 2 * i, uint16_t(i));
    FakeReturning(SpawnEffectB18AtAddress, 0);
    Fake(SpawnEffectB01TrioAddress, [this](Guest g) { dust_layers_.push_back(g.ctx.r7.u32); });
  }
  // Facing 0 (toward larger x) at (400.0, 150.0, 100.0) over a floor at 200.0, scale 1.0.
  GuestAddr Kind52(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).drawLayer = 40;
    Body(f).familyWord = uint32_t(kFloor);
    F(f).object.actor.gaugeB = 100;
    Place(f, X, Y, Z);
    return f;
  }
  void Enter(GuestAddr f, int16_t state) {
    F(f).actionState.current = int16_t(state + 100);
    F(f).actionState.pending = state;
  }
  void Stay(GuestAddr f, int16_t state) {
    F(f).actionState.current = state;
    F(f).actionState.pending = state;
    F(f).actionState.first = 0;  // the constructed latch reports its first commit as a change
  }
  int16_t Pending(GuestAddr f) { return F(f).actionState.pending; }
  std::vector<GuestAddr> Rings() {
    return Registered(rex::ClassTableAddress(g(), DeclaredAttackClass(12)));
  }
  std::vector<Call> CallsTo(GuestAddr address) {
    std::vector<Call> out;
    for (const Call& c : calls()) {
      if (c.address == address) out.push_back(c);
    }
    return out;
  }
  std::vector<uint32_t> dust_layers_;
};

TEST_F(Kind52ActionsTest, TheStatesAdvanceByTheSequencesStep) {
  GuestAddr f = Kind52();
  Enter(f, 0);
  EXPECT_EQ(K::UpdateChargeBurst(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kStepAnimation});
  EXPECT_EQ(Pending(f), 1);
  // The wind-up waits for step 2, the release for step 4 (slot 248 with 3 on its entry).
  struct Case {
    int16_t state;
    int32_t step;
    bool advances;
  };
  for (Case c : {Case{1, 1, false}, Case{1, 2, true}, Case{3, 3, false}, Case{3, 4, true}}) {
    SCOPED_TRACE(testing::Message() << c.state << " at " << c.step);
    Enter(f, c.state);
    frame_ = c.step;
    slot_calls_.clear();
    EXPECT_EQ(K::UpdateChargeBurst(g(), f), c.advances ? 0u : 1u);
    EXPECT_EQ(Pending(f), c.advances ? c.state + 1 : c.state);
    EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact).size(), c.state == 3 ? 1u : 0u);
  }
}

TEST_F(Kind52ActionsTest, TheChargeReleasesOnTheButtonsOnlyFromCount2) {
  GuestAddr f = Kind52();
  F(f).object.actor.stats[2] = 7;
  F(f).stepCounter.count = 9;
  F(f).input.pad.pressed = 0x100;
  Enter(f, 2);
  QuietCooldowns();
  size_t played = Played().size();
  EXPECT_EQ(K::UpdateChargeBurst(g(), f), 1u);  // the count cleared on entry: no release
  EXPECT_EQ(F(f).stepCounter.count, 0);
  EXPECT_EQ(Body(f).acceleration[2], 8 * 8192);  // (stat + 1) / 8 a frame
  EXPECT_EQ(F(f).object.actor.gaugeB, 99);
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 1u);
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{46});
  for (int32_t count : {1, 2}) {
    SCOPED_TRACE(count);
    F(f).stepCounter.count = count;
    EXPECT_EQ(K::UpdateChargeBurst(g(), f), count < 2 ? 1u : 0u);
    EXPECT_EQ(Pending(f), count < 2 ? 2 : 3);
  }
  // Other buttons never release; step 3 always does.
  Stay(f, 2);
  F(f).input.pad.pressed = 0x80;
  EXPECT_EQ(K::UpdateChargeBurst(g(), f), 1u);
  frame_ = 3;
  EXPECT_EQ(K::UpdateChargeBurst(g(), f), 0u);
}

TEST_F(Kind52ActionsTest, WithoutTheOptionANegativeGaugeStopsTheChargeAndWithItNothingIsSpent) {
  for (bool ruled : {false, true}) {
    SCOPED_TRACE(ruled);
    RuleOption(ruled);
    GuestAddr f = Kind52();
    F(f).object.actor.gaugeB = -1;
    Stay(f, 2);
    EXPECT_EQ(K::UpdateChargeBurst(g(), f), ruled ? 1u : 0u);
    EXPECT_EQ(F(f).object.actor.gaugeB, -1);
    F(f).object.actor.gaugeB = 50;
    Stay(f, 2);
    K::UpdateChargeBurst(g(), f);
    EXPECT_EQ(F(f).object.actor.gaugeB, ruled ? 50 : 49);
  }
}

TEST_F(Kind52ActionsTest, AParticleGathersAtTheHandOnEvenCounts) {
  GuestAddr f = Kind52(1);
  Stay(f, 2);
  for (int32_t count : {0, 1, 2, -2, -1}) {
    SCOPED_TRACE(count);
    F(f).stepCounter.count = count;
    size_t before = CallsTo(SpawnEffectB18AtAddress).size();
    ScriptDraws({0, 0, 0});
    K::UpdateChargeBurst(g(), f);
    ASSERT_EQ(CallsTo(SpawnEffectB18AtAddress).size(), before + (count % 2 == 0 ? 1 : 0));
  }
  // Facing 1: the hand 8.0 toward smaller x and 88.0 up; the start box 96.0 below it (its y from
  // the scale +52), the draws added.
  Body(f).scale = 512;
  F(f).stepCounter.count = 0;
  ScriptDraws({0, 0x80000000u, 0});
  K::UpdateChargeBurst(g(), f);
  const Call c = CallsTo(SpawnEffectB18AtAddress).back();
  EXPECT_EQ(int32_t(c.r3), X - 8 * U - 96 * U);
  EXPECT_EQ(int32_t(c.r4), Y - 176 * U - 96 * U + 96 * U);
  EXPECT_EQ(int32_t(c.r5), Z - 96 * U);
  EXPECT_EQ(int32_t(c.r6), X - 8 * U);
}

TEST_F(Kind52ActionsTest, TheBurstRingsSixteenObjectsSpreadByTheCharge) {
  struct Case {
    const char* name;
    int32_t charge, scale, size, radius;
  };
  const Case cases[] = {
      {"below 1.0", U - 1, 256, 0, 0},
      {"3.5", 3 * U + U / 2, 256, 3, 6},
      // A zero scale sizes nothing.
      {"zero scale", 3 * U, 0, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuestAddr f = Kind52();
    Body(f).scale = c.scale;
    Body(f).acceleration[2] = c.charge;
    std::vector<GuestAddr> before = Rings();
    Enter(f, 4);
    QuietCooldowns();
    size_t played = Played().size();
    slot_calls_.clear();
    EXPECT_EQ(K::UpdateChargeBurst(g(), f), 0u);
    EXPECT_EQ(Pending(f), 5);
    EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{24});
    ASSERT_EQ(CallsOf(kind_slot::kSignalAttack).size(), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 50u);
    std::vector<GuestAddr> made = Rings();
    ASSERT_EQ(made.size(), before.size() + 16);
    for (int32_t i = 0; i < 16; ++i) {
      const BodyRecord& o = g().ref<GameObject>(made[made.size() - 16 + size_t(i)]).body;
      const int32_t s = i * 64, cos = (i * 64 + 256) & 1023;
      EXPECT_EQ(o.position[0], X + 28 * U + s * c.radius) << i;
      EXPECT_EQ(o.position[1], Y) << i;
      EXPECT_EQ(o.position[2], Z - cos * c.radius) << i;
      EXPECT_EQ(o.scale, c.size) << i;
    }
  }
  // Staying in state 4 makes nothing and still moves on.
  GuestAddr f = Kind52();
  size_t rings = Rings().size();
  Stay(f, 4);
  EXPECT_EQ(K::UpdateChargeBurst(g(), f), 0u);
  EXPECT_EQ(Rings().size(), rings);
  EXPECT_EQ(Pending(f), 5);
}

TEST_F(Kind52ActionsTest, TheRecoveryEndsByGaugeBsSignAndTheGlowFollowsTheStep) {
  for (auto [gauge, slot] : {std::pair{int16_t(-1), kind_slot::kEndActionNegative},
                             {int16_t(0), kind_slot::kEndAction}}) {
    GuestAddr f = Kind52();
    F(f).object.actor.gaugeB = gauge;
    Enter(f, 5);
    finished_ = true;
    slot_calls_.clear();
    EXPECT_EQ(K::UpdateChargeBurst(g(), f), 0u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
  }
  finished_ = false;
  struct Case {
    int32_t step;
    bool glows;
    int32_t x, y;
  };
  const Case cases[] = {{1, false, 0, 0},
                        {2, true, X + 8 * U, Y - 88 * U},
                        {3, true, X + 32 * U, Y - 36 * U},
                        {4, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    GuestAddr f = Kind52();
    Body(f).acceleration[2] = 2 * U;
    frame_ = c.step;
    Stay(f, 7);  // past the last state: the glow alone
    size_t before = Registered(kEffectB14Table).size();
    EXPECT_EQ(K::UpdateChargeBurst(g(), f), 1u);
    std::vector<GuestAddr> glows = Registered(kEffectB14Table);
    ASSERT_EQ(glows.size(), before + (c.glows ? 1 : 0));
    if (!c.glows) continue;
    const BodyRecord& b = g().ref<GameObject>(glows.back()).body;
    EXPECT_EQ(b.position[0], c.x);
    EXPECT_EQ(b.position[1], c.y);
    EXPECT_EQ(b.position[2], Z);
    EXPECT_EQ(b.scale, 2);
    EXPECT_EQ(b.drawLayer, -20);
  }
}

TEST_F(Kind52ActionsTest, TheStraightMoveTrailsEveryThirdFrameAndSnapsOnlyAtTheEnd) {
  GuestAddr f = Kind52();
  Body(f).velocity[0] = 8 * U;
  Body(f).velocity[1] = U;
  Body(f).acceleration[1] = U;  // never applied
  Body(f).actionTimer = 0;
  std::vector<GuestAddr> before = Objects();
  for (int frame = 0; frame < 7; ++frame) EXPECT_EQ(K::UpdateStraightMove(g(), f), 1u);
  EXPECT_EQ(MadeSince(before).size(), 3u);  // t = 0, 3, 6
  EXPECT_EQ(Body(f).actionTimer, 7);
  EXPECT_EQ(Body(f).position[0], X + 56 * U);
  EXPECT_EQ(Body(f).position[1], Y + 7 * U);
  EXPECT_EQ(Body(f).velocity[1], U);
  // The end: in the air slot 63, at or below the floor onto it and slot 53.
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateStraightMove(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kFinishActionAirborne), 1u);
  Body(f).position[1] = kFloor + U;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateStraightMove(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
  EXPECT_EQ(Body(f).position[1], kFloor);
}

TEST_F(Kind52ActionsTest, TheArcBouncesBackOnContactAndLandsOnlyFalling) {
  GuestAddr f = Kind52(1);
  Body(f).velocity[0] = 4 * U;
  Body(f).velocity[1] = -3 * U;
  Body(f).acceleration[1] = U;
  Place(f, X, kFloor + 10 * U, Z);  // below the floor but rising
  EXPECT_EQ(K::UpdateArcMove(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], X - 4 * U);
  EXPECT_EQ(Body(f).velocity[1], -2 * U);
  EXPECT_EQ(CallCount(SpawnEffectB01TrioAddress), 0u);
  // A contact: the x speed -1.0 from then on, kept without a further contact.
  F(f).object.actor.actionFlags = 4;
  EXPECT_EQ(K::UpdateArcMove(g(), f), 1u);
  EXPECT_EQ(Body(f).velocity[0], -U);
  F(f).object.actor.actionFlags = 0;
  Place(f, X, Y, Z);
  K::UpdateArcMove(g(), f);  // level (y velocity 0): no landing
  EXPECT_EQ(Body(f).position[0], X + U);
  EXPECT_EQ(Body(f).velocity[0], -U);
  // Falling past the floor: onto it with the dust one layer above, then slot 64.
  Place(f, X, kFloor - U / 2, Z);
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateArcMove(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], kFloor);
  ASSERT_EQ(CallCount(SpawnEffectB01TrioAddress), 1u);
  const Call dust = CallsTo(SpawnEffectB01TrioAddress).back();
  EXPECT_EQ(int32_t(dust.r4), kFloor);
  EXPECT_EQ(uint32_t(dust.r6), 256u);
  EXPECT_EQ(dust_layers_, std::vector<uint32_t>{41});
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kFinishAction}));
  // The sequence's end comes first.
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateArcMove(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kEndAction}));
}

TEST_F(Kind52ActionsTest, TheArcLandsAndEndsInOneFrameAndAnotherPhaseDoesNothing) {
  GuestAddr f = Kind52();
  Body(f).velocity[1] = 2 * U;
  Place(f, X, kFloor - U, Z);
  finished_ = true;  // the sequence ended in the air: phase 0 does not look
  QuietCooldowns();
  size_t played = Played().size();
  EXPECT_EQ(K::UpdateArcAndLanding(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], kFloor);
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  EXPECT_EQ(F(f).object.actor.byte233, 7);
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{28});
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kind_slot::kLandWithImpact, kind_slot::kStepAnimation,
                                   kind_slot::kEndAction, kind_slot::kNotFrozen}));
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 9u);
  ASSERT_EQ(CallCount(SpawnEffectB01TrioAddress), 1u);
  EXPECT_EQ(uint32_t(CallsTo(SpawnEffectB01TrioAddress)[0].r6), 256u);
  EXPECT_EQ(dust_layers_, std::vector<uint32_t>{40});
  // In the air phase 0 moves alone, whatever the sequence says.
  GuestAddr air = Kind52();
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateArcAndLanding(g(), air), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  // Phase 2: nothing at all.
  F(air).object.actor.byte242 = 2;
  Body(air).velocity[1] = 5 * U;
  EXPECT_EQ(K::UpdateArcAndLanding(g(), air), 1u);
  EXPECT_EQ(Body(air).position[1], Y);
  EXPECT_TRUE(SlotOrder().empty());
}

}  // namespace
}  // namespace qf::test
