/*
 * Tests lightning bolt effects through three stages: spawning over a target, the update that walks
 * a bolt into a list of points, and the draw that projects those points. A bolt keeps its start in
 * the body's velocity and its end in the body's acceleration, with y growing more negative
 * upwards. The spawn tests find new bolts through a registry pass that records calls, while the
 * walk and draw tests call EffectC49::Update and Draw directly. Update has to run before Draw,
 * because Draw reads the path that Update filled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/drawing/frame_begin.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/display/vector12.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/vector_presets.h"
#include "world/fighter_services/world_random.h"

namespace qf::test {
namespace {

class LightningBoltsTest : public EffectTest {
 protected:
  LightningBoltsTest() {
    // Palette 1's entry j is (j, 0, 0) at scale 1, so a bolt's colour names its index.
    image().F32(kPaletteScale, 1.0f);
    for (uint32_t j = 0; j < kPaletteEntries; ++j) {
      image().U8(kPaletteTables[1] + 3 * j, uint8_t(j));
      image().U8(kPaletteTables[1] + 3 * j + 1, 0);
      image().U8(kPaletteTables[1] + 3 * j + 2, 0);
    }
    // The bolts' table records their updates, so the registry's pass lists them in order.
    PlantTable(EffectC49::kVTable, kTableSlots);
  }
  // Drops earlier recorded calls, runs one update pass and returns the objects whose slot 2 was
  // called, in pass order. Bolts from earlier spawns are still listed, so callers must filter them
  // out.
  std::vector<GuestAddr> Bolts() {
    object_calls_.clear();
    ObjectRegistry::UpdatePass(g());
    std::vector<GuestAddr> out;
    for (const ObjectCall& c : ObjectCallsOf(2)) out.push_back(c.object);
    return out;
  }
  uint32_t Points(GuestAddr bolt) { return Vector12Size(g(), rex::AddrOf(bolt, &EffectC49::path)); }
  // The target stands 10 units above a floor at 0. With the default height its top is at -10 - 80
  // = -90.
  GuestAddr Target(int32_t x, int32_t width = 40, int32_t height = 80) {
    GuestAddr t = NewOwner(0);
    Body(t).position[0] = x;
    Body(t).position[1] = -10 * kUnit;
    Body(t).position[2] = 5 * kUnit;
    EffectBody::Of(Body(t)).floorHeight() = 0;
    FighterKindRecord& k = Kind(NewKindRecord(t));
    k.width = width * kUnit;
    k.height = height * kUnit;
    return t;
  }
  PlayWork& Play() { return g().ref<PlayWork>(GetPlayWork(g())); }
};

TEST_F(LightningBoltsTest, CountPlusOneBoltsWithIndicesCountPlusOneDownToOne) {
  // The palette colour only shows in display mode 1, and the index check below reads it back from
  // the bolt.
  SetDisplayMode(1);
  Play().edgeLeft = 0;
  Play().edgeRight = 1000 * kUnit;
  struct Case {
    int32_t count;
    std::vector<float> indices;
  };
  // Bolts from one case stay registered during the next, so those already counted are remembered
  // and skipped.
  std::vector<GuestAddr> seen;
  for (const Case& c : {Case{0, {1}}, Case{3, {4, 3, 2, 1}}, Case{-1, {}}}) {
    GuestAddr t = Target(100 * kUnit);
    GuestAddr last = SpawnEffectsAcrossObject(g(), t, 1, c.count);
    std::vector<float> got;
    for (GuestAddr b : Bolts()) {
      if (Obj(b).base.vtable != EffectC49::kVTable ||
          std::find(seen.begin(), seen.end(), b) != seen.end())
        continue;
      seen.push_back(b);
      got.push_back(g().f32(b + 388 + 40));
      EXPECT_EQ(Body(b).velocity[1], -90 * kUnit);  // from the top
      EXPECT_EQ(Body(b).acceleration[1], 0);        // to the ground line
      EXPECT_EQ(Body(b).velocity[0], Body(b).acceleration[0]);
      // A target at x 100 with width 40 reaches 20 to each side, so a bolt's random x lies from 80
      // up to, but not including, 120.
      EXPECT_GE(Body(b).velocity[0], 80 * kUnit);
      EXPECT_LT(Body(b).velocity[0], 120 * kUnit);
      EXPECT_EQ(Obj(b).actor.byte242, 6);
    }
    EXPECT_EQ(got, c.indices) << c.count;
    // The spawn returns 0 exactly when it makes no bolt, as with a count of -1.
    EXPECT_EQ(last != 0, !c.indices.empty());
  }
}

TEST_F(LightningBoltsTest, OnlyTargetsNearThePlayAreaAreStruck) {
  Play().edgeLeft = 100 * kUnit;
  Play().edgeRight = 200 * kUnit;
  struct Case {
    int32_t x;
    bool struck;
  };
  // The play area is widened by 64 units on both sides, limits included: 100 - 64 = 36 and 200 +
  // 64 = 264 still count, and one raw step beyond does not.
  for (Case c : {Case{36 * kUnit, true}, Case{36 * kUnit - 1, false}, Case{264 * kUnit, true},
                 Case{264 * kUnit + 1, false}}) {
    EXPECT_EQ(SpawnEffectsAcrossObject(g(), Target(c.x), 0, 0) != 0, c.struck) << c.x;
  }
  // This target is well inside the area, so only its zero descriptor can stop the spawn.
  GuestAddr t = Target(150 * kUnit);
  Obj(t).actor.descriptor = 0;
  EXPECT_EQ(SpawnEffectsAcrossObject(g(), t, 0, 3), 0u);
  EXPECT_EQ(SpawnEffectsAcrossObject(g(), 0, 0, 3), 0u);
}

// The start y of 0x10000 lies below the floor at 0 and is raised to 0, while the end at -0x10000
// is already above it and stays.
TEST_F(LightningBoltsTest, C50KeepsBothPointsAtOrAboveTheFloor) {
  GuestAddr e = CreateEffectC50(g(), 0, 0x10000, 0, 0, -0x10000, 0, 0, 0);
  ASSERT_NE(e, 0u);
  EXPECT_EQ(Body(e).velocity[1], 0);
  EXPECT_EQ(Body(e).acceleration[1], -0x10000);
  EXPECT_EQ(Body(e).actionTimer, 2);
  EXPECT_EQ(g().f32(e + 388 + 40), 1.0f);  // the neutral colour outside display mode 1
}

TEST_F(LightningBoltsTest, TheWalkRecordsEveryStepWithSpreadZeroOrOne) {
  for (uint32_t spread : {0u, 1u}) {
    // Straight down 640.0 from y = -768.0: the walk reaches the end, a point every step.
    GuestAddr b = CreateEffectC49(g(), 0, -700 * kUnit, 0, 0, -60 * kUnit, 0, spread, 0, 0);
    ASSERT_NE(b, 0u);
    EffectC49::Update(g(), b);
    EXPECT_EQ(Body(b).actionTimer, 1);
    uint32_t n = Points(b);
    EXPECT_GT(n, 10u);
    // The last recorded point is the step that arrived or left; the start is never recorded.
    const Vector12& v = g().ref<Vector12>(rex::AddrOf(b, &EffectC49::path));
    EXPECT_NE(g().s32(v.first + 4), -700 * kUnit);
    // The second update ends it.
    EffectC49::Update(g(), b);
    EXPECT_EQ(Obj(b).finished, 1);
  }
}

TEST_F(LightningBoltsTest, AFirstStepInsideTheEndBoxRecordsNothingAndStillDraws) {
  GuestAddr b = CreateEffectC49(g(), 0, -100 * kUnit, 0, kUnit, -100 * kUnit, 0, 0, 0, 0);
  Body(b).drawLayer = 3;
  // Gives the start a depth that can be recognised in the display: 10 units less the draw layer of
  // 3 is the value expected at offset 8.
  Body(b).velocity[2] = 10 * kUnit;
  EffectC49::Update(g(), b);
  EXPECT_EQ(Points(b), 0u);
  GuestAddr display = rex::AddrOf(b, &EffectC49::display);
  g().set_u32(display, display_table_);
  // Clears calls recorded so far, so that the single slot 9 call counted below can only come from
  // this draw.
  object_calls_.clear();
  EffectC49::Draw(g(), b);
  EXPECT_EQ(g().s32(display + 8), 10 * kUnit - 3);
  EXPECT_EQ(ObjectCallsOf(9).size(), 1u);  // prepared, then registered
  EXPECT_EQ(Registered(), std::vector<GuestAddr>{display});
}

TEST_F(LightningBoltsTest, TheDrawProjectsEveryRecordedPointInOrder) {
  GuestAddr b = CreateEffectC49(g(), 0, -700 * kUnit, 0, 0, -60 * kUnit, 0, 3, 0, 0);
  EffectC49::Update(g(), b);
  uint32_t n = Points(b);
  ASSERT_GT(n, 0u);
  GuestAddr display = rex::AddrOf(b, &EffectC49::display);
  // Swaps in the recording table before drawing, so the display's calls go to the fixture.
  g().set_u32(display, display_table_);
  EffectC49::Draw(g(), b);
  const ElementArray& points = g().ref<ElementArray>(b + EffectC49::kPoints);
  // Projected points take 8 bytes each, so the byte span divided by 8 must equal the number of
  // path points.
  EXPECT_EQ((points.items.last - points.items.first) / 8, n);
  // The object stands on the last point afterwards.
  const Vector12& path = g().ref<Vector12>(rex::AddrOf(b, &EffectC49::path));
  // The last pointer is one past the end: going back 12 bytes reaches the final point, and 4 more
  // its y.
  EXPECT_EQ(Body(b).position[1], g().s32(path.last - 12 + 4));
  EffectC49::Draw(g(), b);  // emptied and refilled, not appended
  EXPECT_EQ((points.items.last - points.items.first) / 8, n);
}

}  // namespace
}  // namespace qf::test
