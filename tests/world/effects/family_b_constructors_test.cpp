#include <cstdint>
#include <cstring>
#include <vector>

#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/packs/resource_pack.h"
#include "core/sprites/sprite_object.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/display/display_construction.h"
#include "world/effects/family_b_effects.h"
#include "world/fighters/transform_record.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

// The classes as the game lays them out, written out apart from the rows: constructor,
// size, class table, display class and where it lies (0: none), additive sprite.
struct Expected {
  const char* name;
  GuestAddr address;
  uint32_t size;
  GuestAddr table;
  uint8_t display;
  uint32_t displayAt;
  bool additive;
  bool block;
};
const std::vector<Expected> kClasses = {
    {"B01", 0x82449B70, 1140, 0x8200EA40, 32, 916, false, false},
    {"B02", 0x82449CD8, 1140, 0x8200EB00, 42, 916, true, true},
    {"B03", 0x82449E08, 1140, 0x8200EB58, 23, 916, false, true},
    {"B04", 0x82449EE8, 1140, 0x8200EBB0, 22, 916, true, true},
    {"B05", 0x82449FB0, 1140, 0x8200EC08, 22, 916, true, true},
    {"B06", 0x8244A078, 1156, 0x8200EC60, 12, 916, true, true},
    {"B07", 0x8244A1A8, 1156, 0x8200ECB8, 13, 916, true, true},
    {"B08", 0x8244A2C0, 1140, 0x8200ED10, 35, 916, false, false},
    {"B09", 0x8244A358, 1124, 0x8200ED68, 49, 916, false, false},
    {"B10", 0x8244A530, 1140, 0x8200EDC0, 36, 916, false, false},
    {"B11", 0x8244AB20, 1140, 0x8200EE18, 40, 916, true, false},
    {"B11Variant6", 0x8244A5C0, 1140, 0x8200EE18, 40, 916, true, false},
    {"B13", 0x8244A758, 916, 0x8200EF00, 0, 0, true, false},
    {"B14", 0x8244A958, 1140, 0x8200EF48, 16, 916, true, false},
    {"B15", 0x8244ABA8, 1140, 0x8200EFA0, 40, 916, true, false},
    {"B16", 0x8244AC40, 984, 0x8200EFF8, 17, 756, true, false},
    {"B17", 0x8244AE18, 1160, 0x8200F050, 14, 916, true, false},
    {"B18", 0x8244AED8, 1140, 0x8200F0A8, 40, 916, true, false},
    {"B19", 0x8244B008, 1132, 0x8200F158, 41, 916, true, false},
    {"B20", 0x8244B1C8, 1148, 0x8200F208, 24, 916, true, true},
    {"B21", 0x8244B328, 1136, 0x8200F2A8, 26, 916, false, false},
    {"B22", 0x8244B528, 1868, 0x8200F300, 18, 388, true, true},
    {"B28", 0x8244A8D0, 1140, 0x8200F548, 39, 916, true, false},
    {"B25", 0x8244D970, 1132, 0x8200F3E8, 41, 916, true, false},
    {"B26", 0x8244DA68, 1140, 0x8200F440, 16, 916, true, false},
    {"B27", 0x8244DC78, 1156, 0x8200F4F0, 27, 916, false, false},
};

class FamilyBConstructorTest : public EffectTest {
 protected:
  FamilyBConstructorTest() {
    block_ = crt::OperatorNew(g(), sizeof(EffectEmitBlock));
    InitTransformRecordMember(g(), block_);
  }
  EffectEmitBlock& Block() { return g().ref<EffectEmitBlock>(block_); }

  // Runs the constructor at `address` on junk of `size` bytes through the function table.
  GuestAddr Build(GuestAddr address, uint32_t size, uint32_t r4) {
    GuestAddr o = crt::OperatorNew(g(), size);
    std::memset(g().host(o), 0xCD, size);
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), address, o, r4), o);
    return o;
  }
  GuestAddr Build(const Expected& c, uint32_t r4) { return Build(c.address, c.size, r4); }

  // The blend bytes of a sprite built alone, additive or not.
  std::vector<uint8_t> BlendOf(bool additive) {
    GuestAddr s = crt::OperatorNew(g(), sizeof(SpriteObjectA));
    SpriteObject::Construct(g(), s);
    if (additive) SetBlendAdditiveAt72(g(), s);
    return Bytes(s);
  }
  std::vector<uint8_t> Bytes(GuestAddr sprite) {
    const uint8_t* p =
        g().host(rex::AddrOf(rex::AddrOf(sprite, &SpriteObject::material), &MaterialBlock::blend));
    return {p, p + sizeof(MaterialBlock::blend)};
  }

  GuestAddr block_ = 0;
};

TEST_F(FamilyBConstructorTest, EveryClassHasItsTablesMemberBlendAndParameter) {
  ASSERT_EQ(std::size(family_b::kConstructors), kClasses.size());
  const auto additive = BlendOf(true), plain = BlendOf(false);
  Block().spriteParam = 3;
  for (size_t i = 0; i < kClasses.size(); ++i) {
    const Expected& c = kClasses[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(family_b::kConstructors[i].address, c.address);
    EXPECT_EQ(family_b::kConstructors[i].size, c.size);
    GuestAddr o = Build(c, c.block ? block_ : 2);
    EXPECT_EQ(Obj(o).base.vtable, c.table);
    EXPECT_EQ(Effect(o).parameter, c.block ? 3u : 0u);
    EXPECT_EQ(Obj(o).category, kCategoryFightersAndEffects) << "registered by the base";
    if (c.display != 0) {
      GuestAddr table = display_build::kDisplayConstructors[display_build::RowOf(c.display)].vtable;
      EXPECT_EQ(g().u32(o + c.displayAt), table);
    }
    GuestAddr sprite =
        o + (c.address == EffectB22::ConstructAddress ? EffectB22::kSprites[0] : 388);
    EXPECT_EQ(Bytes(sprite), c.additive ? additive : plain);
  }
}

TEST_F(FamilyBConstructorTest, BlockFormsCopyPlaceScaleBiasAndFacing) {
  Block().position[0] = Fixed16(1);
  Block().position[1] = Fixed16(-2);
  Block().position[2] = Fixed16(3);
  for (int i = 0; i < 3; ++i) Block().velocity[i] = 0x500 * (i + 1);
  Block().extent = 300;
  Block().drawLayer = -7;
  Block().facing = 1;
  GuestAddr b03 = Build(EffectB03::ConstructAddress, 1140, block_);
  EXPECT_EQ(Body(b03).position[1], -0x20000);
  EXPECT_EQ(Body(b03).velocity[2], 0xF00);
  EXPECT_EQ(Body(b03).scale, 300);
  EXPECT_EQ(Body(b03).drawLayer, -7);
  EXPECT_EQ(Body(b03).facing, 1);
  GuestAddr b04 = Build(EffectB04::ConstructAddress, 1140, block_);
  EXPECT_EQ(Body(b04).velocity[2], 0) << "velocity only for B03 and B22";
  GuestAddr b20 = Build(EffectB20::ConstructAddress, 1148, block_);
  EXPECT_EQ(Body(b20).facing, 0) << "B20 leaves the facing";
  EXPECT_EQ(Body(b20).position[2], 0x30000);
}

TEST_F(FamilyBConstructorTest, B02ScalesByOneAndAHalfAndZeroScaleGivesNoVelocity) {
  for (auto [s, want] : {std::pair{512, 768}, {-3, -5}, {0, 0}}) {
    Block().extent = s;
    GuestAddr o = Build(EffectB02::ConstructAddress, 1140, block_);
    EXPECT_EQ(Body(o).scale, want);
    if (s == 0) {
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Body(o).velocity[i], 0);
    } else if (s > 0) {
      EXPECT_LE(Body(o).velocity[1], 0) << "a positive scale never moves it down";
    }
  }
}

TEST_F(FamilyBConstructorTest, B06NegatesADownwardVelocityOnlyAtOrBelowTheLine) {
  Block().velocity[0] = 0;           // amplitude 0: no x velocity
  Block().velocity[1] = Fixed16(1);  // y amplitude 256
  Block().extent = -1;               // a draw below the amplitude then moves down
  for (int32_t y : {-1, 0}) {
    Block().position[1] = y;
    bool down = false;
    for (int k = 0; k < 24; ++k) {
      GuestAddr o = Build(EffectB06::ConstructAddress, 1156, block_);
      EXPECT_EQ(Body(o).velocity[0], 0);
      down = down || Body(o).velocity[1] > 0;
    }
    EXPECT_EQ(down, y < 0) << "y " << y;
  }
}

TEST_F(FamilyBConstructorTest, B13ShowsItsNarrowScaleBeforeItsFirstUpdate) {
  GuestAddr o = Build(EffectB13::ConstructAddress, 916, 0);
  EXPECT_EQ(Body(o).scaleX, 64);
  EXPECT_EQ(Body(o).scaleY, 256);
  EXPECT_EQ(Body(o).actionTimer, 16);
}

TEST_F(FamilyBConstructorTest, FixedVariantSixBuildsWhatVariantSixBuilds) {
  GuestAddr a = Build(EffectB11::ConstructVariant6Address, 1140, 0);
  GuestAddr b = Build(EffectB11::ConstructAddress, 1140, 6);
  // The category nodes differ (each is linked where it stands); the rest is alike.
  constexpr uint32_t kNode = offsetof(GameObject, categoryNode);
  EXPECT_EQ(std::memcmp(g().host(a + kNode + 16), g().host(b + kNode + 16), 1140 - kNode - 16), 0);
}

TEST_F(FamilyBConstructorTest, B22HasPictures2And1AndTheBlocksLifeAndScaleChange) {
  Block().halves108[0] = 40;
  Block().param52 = -3;
  Block().velocity[0] = Fixed16(0.03125);
  GuestAddr o = Build(EffectB22::ConstructAddress, EffectB22::kSize, block_);
  EXPECT_EQ(g().u32(o + EffectB22::kDisplays[0] + EffectB22::kPicture), 2u);
  EXPECT_EQ(g().u32(o + EffectB22::kDisplays[1] + EffectB22::kPicture), 1u);
  EXPECT_EQ(EffectBody::Of(Body(o)).life(), 40);
  EXPECT_EQ(Body(o).acceleration[2], -3);
  EXPECT_EQ(Body(o).velocity[0], 0x800);
  EXPECT_EQ(Body(o).scaleFactorX, 64);
}

TEST_F(FamilyBConstructorTest, B14StartsWithoutFadeAndB15Loops) {
  GuestAddr b14 = Build(EffectB14::ConstructAddress, 1140, 1);
  EXPECT_EQ(g().ref<EffectB14Fade>(b14).fade, 0);
  EXPECT_EQ(g().ref<EffectB14Fade>(b14).length, 0);
  GuestAddr b15 = Build(EffectB15::ConstructAddress, 1140, 1);
  EXPECT_EQ(g().ref<SpriteObject>(b15 + 388).loop, 1);
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

// The teardowns written out by hand: the resource nodes handed to the
// deferred releases, in order (a display member's palette then texture, a sprite's nodes then
// its own palette and cell).
struct TeardownCase {
  const char* name;
  GuestAddr address;
  uint32_t size;
  std::vector<uint32_t> nodes;
};

TEST_F(FamilyBConstructorTest, DestructorsReleaseMembersInReverseAndFreeOnlyWithBitZero) {
  const std::vector<TeardownCase> cases = {
      {"DeleteDisplayEffectAt388", 0x8244A660, 696, {416, 404}},
      {"EffectB16", 0x8244ACD0, 984, {784, 772, 664, 412, 400}},
      {"EffectB22",
       0x8244B718,
       1868,
       {1820, 1808, 1796, 1664, 1600, 1364, 1352, 1292, 1280, 1268, 1136, 1072, 836, 824, 628, 616,
        416, 404}},
  };
  for (const TeardownCase& c : cases) {
    for (uint32_t flags : {0u, 1u}) {
      SCOPED_TRACE(c.name);
      GuestAddr o = NewEffect(c.size);
      for (uint32_t n : c.nodes) g().ref<ResourceNode>(o + n) = {o + n, 0, kResourceFromDevice, {}};
      auto& released = g().ref<GuestWordVector>(gfx::kDeferredReleaseList);
      released.last = released.first.get();
      EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), c.address, o, flags), o);
      std::vector<uint32_t> got;
      for (GuestAddr w = released.first; w < released.last; w += 4) got.push_back(g().u32(w) - o);
      EXPECT_EQ(got, c.nodes);
      if (flags & 1) {
        EXPECT_EQ(heap().BlockSize(o), 0u);
      } else {
        EXPECT_NE(heap().BlockSize(o), 0u) << "r4 = 0 keeps the memory";
        EXPECT_EQ(Obj(o).categoryNode.list, 0u);
      }
    }
  }
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

TEST_F(FamilyBConstructorTest, TheSpriteAndDisplayTeardownReleasesTheDisplayFirstAndKeepsMemory) {
  // The display's palette and texture, the sprite's five nodes, then its own palette and cell.
  const std::vector<uint32_t> nodes = {944, 932, 868, 856, 844, 712, 648, 412, 400};
  GuestAddr o = NewEffect(1140);
  for (uint32_t n : nodes) g().ref<ResourceNode>(o + n) = {o + n, 0, kResourceFromDevice, {}};
  auto& released = g().ref<GuestWordVector>(gfx::kDeferredReleaseList);
  released.last = released.first.get();
  rex::CallGuest<void>(g(), DestroySpriteDisplayEffectAddress, o);
  std::vector<uint32_t> got;
  for (GuestAddr w = released.first; w < released.last; w += 4) got.push_back(g().u32(w) - o);
  EXPECT_EQ(got, nodes);
  EXPECT_NE(heap().BlockSize(o), 0u);
  EXPECT_EQ(Obj(o).categoryNode.list, 0u);
}

}  // namespace
}  // namespace qf::test
