/*
 * Checks the draws of EffectC18, EffectB22, EffectC50 and EffectC20 on objects built by hand. Each
 * test plants members at the offsets the class uses, places the effect, and takes the expected
 * screen position and scale from Projected before the draw runs. After the draw it compares the
 * members' fields and the list of registered members with what was expected. Where one object is
 * drawn repeatedly, object_calls_ is cleared first so that earlier calls are not counted.
 */
#include <cstdint>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/world/effects/member_effect_fixture.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/layered_draws.h"

namespace qf::test {
namespace {

using rex::ppc::MulS;

class LayeredDrawTest : public MemberEffectTest {};

TEST_F(LayeredDrawTest, EffectC18DrawsNothingInModeZeroAndItsSecondDisplayInEveryDisplayMode) {
  GuestAddr o = NewEffect(sizeof(EffectC18));
  const GuestAddr first = o + 388, second = o + 608, sprite = o + 1092;
  PlantDisplay(first, 220);
  PlantDisplay(second);
  PlantSprite(sprite);
  Place(o, 0x30000, -0x10000, 0x400, -0x20);  // a negative bias sorts above z
  const Vec2 at = Projected(o, false), scale = Projected(o, true);
  EffectC18& e = g().ref<EffectC18>(o);

  e.mode = 0;
  // The 7 is a marker: if mode 0 still projected the position into the display, it would be
  // overwritten.
  g().ref<DisplayObject>(first).position.x = 7.0f;
  object_calls_.clear();
  EffectC18::Draw(g(), o);
  EXPECT_TRUE(object_calls_.empty()) << "mode 0 computes and registers nothing";
  EXPECT_EQ(g().ref<DisplayObject>(first).position.x, 7.0f);

  // Effect mode 2 registers the second display even in display mode 1, where effect mode 1 would
  // register the sprite. The key is z minus the bias: 0x400 - (-0x20) = 0x420.
  e.mode = 2;
  for (uint8_t mode : {1, 0}) {
    SetDisplayMode(mode);
    object_calls_.clear();
    EffectC18::Draw(g(), o);
    const DisplayObject& d = g().ref<DisplayObject>(second);
    EXPECT_EQ(d.position.x, at.x);
    EXPECT_EQ(d.scale.y, scale.y);
    EXPECT_EQ(d.base.sortKey, 0x420);
    EXPECT_EQ(Registered(), std::vector<GuestAddr>{second}) << "display mode " << int(mode);
    EXPECT_TRUE(ObjectCallsOf(Fighter::kSpriteSlotPrepareDraw).empty());
  }

  // Effect mode 1 fills both the first display and the sprite in each display mode, but registers
  // just one: the sprite in display mode 1, the display in 0 and 2. The sprite takes the display's
  // position, and its scale is the projected one times kK2.
  e.mode = 1;
  for (uint8_t mode : {0, 1, 2}) {
    SetDisplayMode(mode);
    object_calls_.clear();
    EffectC18::Draw(g(), o);
    const DisplayObject& d = g().ref<DisplayObject>(first);
    const SpriteObjectA& s = g().ref<SpriteObjectA>(sprite);
    EXPECT_EQ(s.position.x, d.position.x);
    EXPECT_EQ(s.position.y, at.y);
    EXPECT_EQ(s.scale.x, MulS(scale.x, kK2));
    EXPECT_EQ(s.base.sortKey, 0x420);
    EXPECT_EQ(Registered(), std::vector<GuestAddr>{mode == 1 ? sprite : first});
  }
}

TEST_F(LayeredDrawTest, EffectB22FlipsAllFourMembersAndRegistersOnePairByDisplayMode) {
  GuestAddr o = NewEffect(EffectB22::kSize);
  const GuestAddr a = o + 388, b = o + 600, c = o + 812, d = o + 1340;
  PlantDisplay(a, 212);
  PlantDisplay(b, 212);
  PlantSprite(c);
  PlantSprite(d);
  Place(o, -0x50000, 0x20000, 0x300, 0x100);  // the bias plays no part
  const Vec2 at = Projected(o, false), scale = Projected(o, true);
  struct Case {
    uint8_t facing, mode, flip;
    std::vector<GuestAddr> registered;
  };
  // Facing 2 has to give a flip of 1, not a copied 2. The flips run 1, 0, 1 on one object, so a
  // draw that left an old flip in place would fail.
  for (const Case& k : {Case{2, 1, 1, {c, d}}, Case{0, 0, 0, {a, b}}, Case{1, 2, 1, {a, b}}}) {
    Body(o).facing = k.facing;
    SetDisplayMode(k.mode);
    object_calls_.clear();
    EffectB22::Draw(g(), o);
    const DisplayObject &da = g().ref<DisplayObject>(a), &db = g().ref<DisplayObject>(b);
    const SpriteObjectA &sc = g().ref<SpriteObjectA>(c), &sd = g().ref<SpriteObjectA>(d);
    EXPECT_EQ(std::vector<int>({da.flipX, db.flipX, sc.flipX, sd.flipX}),
              std::vector<int>(4, k.flip));
    // The keys are z less 20 for a and c and z plus 20 for b and d, here 748 and 788.
    EXPECT_EQ(
        std::vector<int32_t>({da.base.sortKey, db.base.sortKey, sc.base.sortKey, sd.base.sortKey}),
        (std::vector<int32_t>{0x300 - 20, 0x300 + 20, 0x300 - 20, 0x300 + 20}));
    EXPECT_EQ(db.position.x, at.x);
    EXPECT_EQ(db.scale.y, scale.y);
    EXPECT_EQ(sd.scale.x, MulS(scale.x, kK2));
    // All four members are prepared in each display mode, though just two are registered.
    EXPECT_EQ(ObjectCallsOf(GraphicsObject::kSlotUpdateVertices).size(), 2u);
    EXPECT_EQ(ObjectCallsOf(Fighter::kSpriteSlotPrepareDraw).size(), 2u);
    EXPECT_EQ(Registered(), k.registered) << "display mode " << int(k.mode);
  }
}

TEST_F(LayeredDrawTest, EffectC50KeysByTheFirstPointAndScalesByTheSecond) {
  GuestAddr o = NewEffect(sizeof(EffectC50));
  const GuestAddr d = o + 388;
  PlantDisplay(d, 216);
  g().ref<DisplayObject>(d).position = {3.0f, 4.0f};
  Body(o).drawLayer = 0x10;
  // The end points differ only in depth.
  const int32_t first[3] = {0x20000, -0x40000, 0x100}, second[3] = {0x20000, -0x40000, 0x9000};
  for (int i = 0; i < 3; ++i) {
    Body(o).velocity[i] = first[i];
    Body(o).acceleration[i] = second[i];
  }
  // Placing the object at each point in turn gives the two expected projections. The zeros
  // afterwards mean that the draw has to load the position words from velocity and acceleration
  // itself.
  Place(o, first[0], first[1], first[2], 0x10);
  const Vec2 at_first = Projected(o, false);
  Place(o, second[0], second[1], second[2], 0x10);
  const Vec2 at_second = Projected(o, false), scale = Projected(o, true);
  Place(o, 0, 0, 0, 0x10);
  SetDisplayMode(1);

  EffectC50::Draw(g(), o);
  const DisplayObject& disp = g().ref<DisplayObject>(d);
  EXPECT_EQ(g().ref<Vec2>(d + DisplayObject58::kPointA).x, at_first.x);
  EXPECT_EQ(g().ref<Vec2>(d + DisplayObject58::kPointA).y, at_first.y);
  EXPECT_EQ(g().ref<Vec2>(d + DisplayObject58::kPointB).y, at_second.y);
  EXPECT_EQ(disp.scale.x, scale.x);
  // The depth comes from the first point: 0x100 - 0x10 = 0xF0. The second point would have given
  // 0x8FF0.
  EXPECT_EQ(disp.base.sortKey, 0x100 - 0x10);
  EXPECT_EQ(disp.position.x, 3.0f) << "its own position pair is left alone";
  EXPECT_EQ(Body(o).position[2], 0x9000) << "the position words keep the second point";
  EXPECT_EQ(Registered(), std::vector<GuestAddr>{d}) << "in every display mode";
}

TEST_F(LayeredDrawTest, EffectC20ServesAllFourClassesFromItsDisplayAt396) {
  for (uint32_t size : {724u, 728u, 2272u}) {
    GuestAddr o = NewEffect(size);
    const GuestAddr d = o + 396;
    PlantDisplay(d);
    Place(o, 0x10000, 0x10000, 0x200, -3);
    // Facing 4 has to come out as flipX 1, not as a copied 4.
    Body(o).facing = 4;
    const Vec2 scale = Projected(o, true);
    SetDisplayMode(1);
    object_calls_.clear();
    EffectC20::Draw(g(), o);
    const DisplayObject& disp = g().ref<DisplayObject>(d);
    EXPECT_EQ(disp.flipX, 1);
    EXPECT_EQ(disp.scale.y, scale.y);
    EXPECT_EQ(disp.base.sortKey, 0x203);
    EXPECT_EQ(Registered(), std::vector<GuestAddr>{d});
  }
}

}  // namespace
}  // namespace qf::test
