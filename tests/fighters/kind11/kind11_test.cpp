// The kind-11 class: its construction, set-up and rest, event 500, and the hatching's sound,
// smoke, burst and hand-over to a kind-52 fighter (also when none can be made).
#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

#include "core/handles/handle.h"
#include "fighters/kind11/fighter_kind11.h"
#include "fighters/kind52/fighter_kind52.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::ppc::Fixed16;
using K = FighterKind11;
constexpr int32_t U = Fixed16(1);
constexpr int32_t kFloor = 200 * U;

class Kind11Test : public KindFighterTest {
 protected:
  Kind11Test() {
    HearSoundEffects();
    ObjectRegistry::Init(g(), 2);
    image().F32(addr::kCoordHigh, 1.0f);
  }
  GuestAddr Kind11(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = 11;
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).familyWord = uint32_t(kFloor);
    Place(f, 100 * U, 150 * U, 10 * U);
    return f;
  }
};

TEST_F(Kind11Test, TheClassBuildsItsHandleSetsUpAndRests) {
  GuestAddr f = JunkBlock(sizeof(K));
  EXPECT_EQ(K::Construct(g(), f), f);
  EXPECT_EQ(g().u32(f), K::kVTable);
  EXPECT_EQ(HandleGet(g(), AddrOf(f, &K::burstEffect)), 0u);
  EXPECT_EQ(F(f).flagWord, 0u);
  ExpectJunkTailUntouched(f, sizeof(K));

  GuestAddr egg = Kind11();
  F(egg).object.actor.slot = 4;
  RunAt(kKind11Inits[0].address, egg);
  EXPECT_EQ(F(egg).object.actor.descriptor, 0x82016BC0u);
  EXPECT_EQ(F(egg).animations, 0x82317750u);
  EXPECT_EQ(Body(egg).scale, 256);
  EXPECT_EQ(F(egg).object.actor.slotCopy, 4);  // InitFighterBase ran

  SetMidAction(egg);
  Body(egg).drawLayer = 33;
  slot_calls_.clear();
  EXPECT_EQ(RunAt(RowNamed(kKind11Starts, "FighterKind11::StartRest").address, egg), 1u);
  ExpectStartSlots(false, 68, false);
  EXPECT_EQ(F(egg).object.actor.command, 35);
  EXPECT_EQ(F(egg).object.actor.actionStarted, 0);
  EXPECT_EQ(F(egg).object.actor.pushVelocityX, 0);
  EXPECT_EQ(Body(egg).drawLayer, 33);  // no draw order of its own
}

TEST_F(Kind11Test, Event500ReachesSlot258AndOtherEventsOnlyTheCommonHandling) {
  GuestAddr f = Kind11();
  K::OnSequenceEvent(g(), f, 500, 3);
  ASSERT_EQ(CallsOf(K::kSlotEvent500).size(), 1u);
  EXPECT_EQ(CallsOf(K::kSlotEvent500)[0].fighter, f);
  slot_calls_.clear();
  for (int32_t event : {1, 499, 501}) K::OnSequenceEvent(g(), f, event, 0);
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Kind11Test, TheHatchingSmokesInSteps0To3AndBurstsAtStep4) {
  GuestAddr f = Kind11();
  struct Case {
    int32_t step;
    std::vector<uint32_t> draws;
    size_t smoke;
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0}, 4},   // both draws hit: two pairs
      {3, {0, 0, ~0u}, 2},    // the second misses
      {2, {~0u, ~0u}, 0},     // neither
      {4, {0, 0, 0, 0}, 0},   // past the smoke
      {-1, {0, 0, 0, 0}, 0},  // before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    frame_ = c.step;
    ScriptDraws(c.draws);
    std::vector<GuestAddr> before = Objects();
    EXPECT_EQ(K::UpdateHatch(g(), f), 1u);
    std::vector<GuestAddr> smoke = MadeOf(before, EffectC49::kVTable);
    ASSERT_EQ(smoke.size(), c.smoke);
    if (!smoke.empty()) {
      EXPECT_EQ(F(f).object.finished, 0);
    }
  }
  // The first tick of step 0 sounds 584; of step 4 the burst: 38, the aura into the handle, the
  // shell's flash from the block, 585.
  frame_ = 0;
  new_frame_ = true;
  QuietCooldowns();
  size_t played = Played().size();
  ScriptDraws({~0u, ~0u});
  K::UpdateHatch(g(), f);
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{584});
  frame_ = 4;
  QuietCooldowns();
  played = Played().size();
  std::vector<GuestAddr> before = Objects();
  K::UpdateHatch(g(), f);
  std::vector<int32_t> sounds = PlayedIds(played);
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds.front(), 38);
  EXPECT_EQ(sounds.back(), 585);
  // The aura is made from the block as it stands before the flash resets it: 120 frames in, held
  // for good, 120 out, to the image's full level.
  EXPECT_EQ(HeldAura(AddrOf(f, &K::burstEffect)),
            (std::tuple{EffectC34::kVTable, 120, -1, 120, std::array{1.0f, 1.0f, 1.0f, 1.0f}}));
  EXPECT_EQ(MadeOf(before, EffectC13::kVTable).size(), 1u);
  const TransformRecord& t = F(f).spawnParams;
  EXPECT_EQ(t.halves108[0], 256);
  EXPECT_EQ(t.drawLayer, -20);
  EXPECT_EQ(t.extent, 512);  // twice the scale
  EXPECT_EQ(t.offset[1], 0);
  EXPECT_EQ(t.colour.a, 1.0f);  // the aura's
}

TEST_F(Kind11Test, TheEndHandsOverToAKind52FighterWithoutAController) {
  GuestAddr f = Kind11(1);
  F(f).object.actor.slot = 5;
  F(f).object.actor.level = 7;
  GuestAddr aura = NewKind(sizeof(GameObject));
  HandleRelease(g(), AddrOf(f, &K::burstEffect), aura);
  finished_ = true;
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::UpdateHatch(g(), f), 1u);
  EXPECT_EQ(g().ref<GameObject>(aura).actor.command, 1);
  EXPECT_EQ(F(f).object.finished, 1);
  std::vector<GuestAddr> made = MadeOf(before, FighterKind52::kVTable);
  ASSERT_EQ(made.size(), 1u);
  const GameObject& n = g().ref<GameObject>(made[0]);
  EXPECT_EQ(n.body.position[0], 100 * U);
  EXPECT_EQ(n.body.position[2], 10 * U);
  EXPECT_NE(n.body.position[1], 150 * U);  // the spawn's y, not the egg's
  EXPECT_EQ(n.body.facing, 1);
  EXPECT_EQ(n.actor.command, 1);
  EXPECT_EQ(n.actor.actionStarted, 0);
  EXPECT_EQ(n.actor.slot, 5);
  EXPECT_EQ(n.actor.level, 0);
  EXPECT_EQ(HandleGet(g(), AddrOf(made[0], &GameObject::controlLink)), 0u);
  // No memory for the hatchling: none comes, and the egg is finished all the same.
  GuestAddr egg = Kind11();
  before = Objects();
  heap().FailAll(true);
  EXPECT_EQ(K::UpdateHatch(g(), egg), 1u);
  heap().FailAll(false);
  EXPECT_TRUE(MadeOf(before, FighterKind52::kVTable).empty());
  EXPECT_EQ(F(egg).object.finished, 1);
}

}  // namespace
}  // namespace qf::test
