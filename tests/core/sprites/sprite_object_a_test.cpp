// The full sprite: what a fresh one draws, the attach (tint, alternative palettes, the effect
// texture), the drawable interface and its three draws against the recording device, destruction,
// and the vertex update (the sprite, glow and shadow rectangles, flips, the tint jitter).
#include "core/sprites/sprite_object_a.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

#include "core/composition/sprite_blur.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/random/random_generator.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/sprite_object_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

// Drives the full sprite through its life in guest memory: construct, attach to a pack, update the
// vertices, draw in up to three passes, destroy. Tests set fields through A() or by byte offset,
// call a routine directly or by class table slot, then read the fields, the recorded draws or the
// deferred texture lists. Attaching sets the tint and shadow bytes and clears the glow, so a test
// turns the glow on after it. Pass 0 fills the effect texture that the glow and the soft shadow
// later sample. Without a cell, neither the draws nor the vertex update do anything.
class FullSprites : public SpriteObjectTest {
 protected:
  // Construct returns the address it was given, and the sprite has no pack yet.
  GuestAddr Sprite() {
    GuestAddr s = Alloc(sizeof(SpriteObjectA));
    EXPECT_EQ(SpriteObject::Construct(g(), s), s);
    return s;
  }
  // The reference stays bound to guest memory, so it shows what later routine calls write, and a
  // write through it is seen by the next call.
  SpriteObjectA& A(GuestAddr s) { return g().ref<SpriteObjectA>(s); }
  // A sprite showing cell 0 (32 x 16, origin (-16, -16)) of a pack with 16 palette pages.
  GuestAddr Attached(uint8_t tint = 1, uint8_t shadow = 1, uint8_t soft = 0) {
    pack_ = Pack({{32, 16, -16, -16}}, {{{0, 10}}});
    GuestAddr s = Sprite();
    SpriteObjectAttachData(g(), s, pack_, 0, 0, tint, 0xDEAD, shadow, soft);
    // Device calls made while attaching are dropped here, so a test counts just its own draws. A
    // second Attached in the same test therefore also wipes what was recorded for the first
    // sprite.
    d3d::Recording().Clear();
    return s;
  }
  GuestAddr Node(GuestAddr s, size_t offset) { return s + uint32_t(offset); }
  GuestAddr pack_ = 0;
};

TEST_F(FullSprites, AttachMakesThePalettesAndTheEffectTextureOnlyWithTheSoftShadow) {
  struct Case {
    uint8_t tint, shadow, soft;
  };
  // The two rounds give each of the three flags both of its values, and soft is set once without
  // shadow, which shows that the effect texture depends on the soft flag alone.
  for (const Case& c : {Case{0, 1, 0}, Case{1, 0, 1}}) {
    GuestAddr p = Pack({{4, 4, 0, 0}}, {{{0, 1}}});
    GuestAddr s = Sprite();
    // The glow is set before the attach to show that the attach clears it.
    A(s).glow = 1;
    SpriteObjectAttachData(g(), s, p, 0, 2, c.tint, 0, c.shadow, c.soft);
    const auto& a = A(s);
    EXPECT_EQ(a.tint, c.tint);
    EXPECT_EQ(a.shadow, c.shadow);
    EXPECT_EQ(a.softShadow, c.soft);
    EXPECT_EQ(a.glow, 0);
    if (c.tint) {
      // The tint palette is page 12 of the pack. A tinted sprite also gets pixel preset 3 where a
      // plain one gets 2.
      EXPECT_EQ(Tex(a.tintPalette.resource).base.get(), PackPage(p, 12));
      EXPECT_EQ(a.base.material.presetB.get(), 3);
    } else {
      EXPECT_EQ(a.tintPalette.resource.get(), 0u);
      EXPECT_EQ(a.base.material.presetB.get(), 2);
    }
    // The alternative palettes are made whatever the flags are, by default from pages 13, 14 and
    // 15.
    for (uint32_t i = 0; i < 3; ++i) {
      ASSERT_NE(a.altPalette[i].resource.get(), 0u);
      EXPECT_EQ(Tex(a.altPalette[i].resource).base.get(), PackPage(p, 13 + i));
      EXPECT_EQ(Tex(a.altPalette[i].resource).width.get(), 256u);
    }
    if (c.soft) {
      ASSERT_NE(a.effectTexture.resource.get(), 0u);
      const auto& t = Tex(a.effectTexture.resource);
      EXPECT_EQ(t.width.get(), 64u);
      EXPECT_EQ(t.format.get(), 0x18280186u);
      EXPECT_EQ(a.effectTexture.kind, 1);
    } else {
      EXPECT_EQ(a.effectTexture.resource.get(), 0u);
    }
  }
  // Page 16 of a pack of 16 pages does not exist: alternative palette 3 stays empty.
  GuestAddr p = Pack({{4, 4, 0, 0}}, {{{0, 1}}});
  GuestAddr s = Sprite();
  // Pages run from 0 to 15, so 16 is the first number out of range. It is set before the attach
  // because the attach reads the page numbers.
  A(s).base.altPage[2] = 16;
  SpriteObjectAttachData(g(), s, p, 0, 0, 1, 0, 1, 0);
  EXPECT_EQ(A(s).altPalette[2].resource.get(), 0u);
  A(s).base.altPage[1] = 7;
  // Changing the page number alone does not move the palette; this call binds the texture again.
  // Its 2 counts from one, so it works on index 1.
  SpriteObjectA::RefreshAltPalette2(g(), s);
  EXPECT_EQ(Tex(A(s).altPalette[1].resource).base.get(), PackPage(p, 7));
  // No pack: nothing.
  GuestAddr t = Sprite();
  // With a null pack the flags are not even stored: tint was passed as 0 but keeps the 1 from
  // Construct, and the soft flag makes no effect texture.
  SpriteObjectAttachData(g(), t, 0, 0, 0, 0, 0, 0, 1);
  EXPECT_EQ(A(t).tint, 1);
  EXPECT_EQ(A(t).effectTexture.resource.get(), 0u);
}

TEST_F(FullSprites, RegistrationPutsTheSpriteInThePassListsItWants) {
  GuestAddr plain = Attached(1, 0, 0), soft = Attached(1, 1, 1);
  // Pass 0 is wanted for the glow byte alone, even though this sprite has no effect texture;
  // DrawPass0 then draws nothing for such a sprite. The second sprite has no glow and gets into
  // the list through its soft shadow.
  A(plain).glow = 1;
  EXPECT_EQ(SpriteObjectA::WantsPass0(g(), plain), 1u);
  EXPECT_EQ(SpriteObjectA::WantsPass1(g(), plain), 0);
  RegisterDrawable(g(), plain);
  RegisterDrawable(g(), soft);
  EXPECT_THAT(ListValues(gfx::kFirstPassList), ElementsAre(plain, soft));
  EXPECT_THAT(ListValues(gfx::kSecondPassList), ElementsAre(soft))
      << "a sprite without its shadow byte is never in pass list 1";
}

TEST_F(FullSprites, PlainAndTintedLayerDraws) {
  GuestAddr s = Attached();
  const auto& a = A(s);
  // Offset 36 is the sprite's colour, with alpha at 48, and goes to constant 0. Offsets 272 and
  // 288 feed constants 1 and 2 of a tinted draw. The vector at 496 goes to constant 3 when tinted
  // but to constant 1 when plain.
  image().Floats(s + 36, {0.1f, 0.2f, 0.3f, 0.4f});
  image().Floats(s + 496, {0.5f, 0.6f, 0.7f, 0.8f});
  image().Floats(s + 272, {1.5f, 0, 0, 0});
  image().Floats(s + 288, {2.5f, 0, 0, 0});
  // A tinted draw finds its sampler 2 texture in two steps: graphics slot 1 holds the address of
  // an object, and the word at offset 16 of that object is the texture.
  GuestAddr surface = Texture(16, 16), slot_object = Alloc(132);
  g().set_u32(slot_object + 16, surface);
  g().set_u32(gfx::kGraphicsSlots + 4, slot_object);
  struct Case {
    const char* what;
    uint8_t tint, frameByteA;
    uint32_t select;
    GuestAddr palette;
  };
  // Selects 2 and 3 pick the alternative palette at index select - 1, while 0 and 4 fall back to
  // the sprite's own palette.
  const Case cases[] = {
      {"tinted", 1, 0, 0, a.base.paletteTexture.resource},
      {"byte A forces plain", 1, 1, 2, a.altPalette[1].resource},
      {"plain, select 4", 0, 0, 4, a.base.paletteTexture.resource},
      {"plain, select 3", 0, 0, 3, a.altPalette[2].resource},
  };
  for (const Case& c : cases) {
    d3d::Recording().Clear();
    A(s).tint = c.tint;
    A(s).paletteSelect = c.select;
    // Byte A is global and not part of the sprite, so it is set again in each round.
    SetFrameGlobalsByteA(g(), c.frameByteA);
    rex::CallVirtual(g(), s, Drawable::kSlotDraw);
    ASSERT_EQ(Draws().size(), 1u) << c.what;
    const auto& d = Draws()[0];
    EXPECT_EQ(d.primitive, 8u) << c.what;
    EXPECT_EQ(d.vertex_count, 3u) << c.what;
    EXPECT_EQ(d.samplers[0].texture, a.base.cellTexture.resource.get()) << c.what;
    EXPECT_EQ(d.samplers[1].texture, c.palette) << c.what;
    EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(0))[3], 0.4f) << c.what;
    bool tinted = c.tint && !c.frameByteA;
    if (tinted) {
      EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(1))[0], 1.5f) << c.what;
      EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(2))[0], 2.5f) << c.what;
      EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(3))[0], 0.5f) << c.what;
      EXPECT_EQ(d.samplers[2].texture, surface) << c.what;
      EXPECT_EQ(d.samplers[3].texture, a.tintPalette.resource.get()) << c.what;
      EXPECT_EQ(g().s32(gfx::kPresetCacheB), 3) << c.what << ": the sprite's own preset";
    } else {
      EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(1))[0], 0.5f) << c.what;
      // The attach with tint left preset 3 in the sprite's material, and clearing the tint byte
      // does not change that. The plain draw still uses 2, so it does not take the preset from the
      // material.
      EXPECT_EQ(g().s32(gfx::kPresetCacheB), 2) << c.what;
    }
  }
}

TEST_F(FullSprites, RenderStatesSetTheThreeSamplers) {
  GuestAddr s = Attached();
  // 9 is too large for the address field: the 8 is cut off and 1 is left, so the value does not
  // spill into neighbouring fields.
  A(s).base.material.address.u = 9u;
  SpriteObjectApplyRenderStates(g(), s);
  EXPECT_EQ(d3d::ReadFetchField(g(), device(), 0, d3d::kFetchAddressU), 1u);
  EXPECT_EQ(d3d::ReadFetchField(g(), device(), 1, d3d::kFetchAddressV), 2u);
  EXPECT_EQ(d3d::ReadFetchField(g(), device(), 1, d3d::kFetchMipFilter), 2u);
  EXPECT_EQ(d3d::ReadFetchField(g(), device(), 2, d3d::kFetchAddressU), 0u);
  EXPECT_EQ(d3d::ReadFetchField(g(), device(), 2, d3d::kFetchMagFilter), 1u);
  EXPECT_EQ(d3d::ReadFetchField(g(), device(), 1, d3d::kFetchMagFilter), 0u);
  uint64_t pending = rex::LoadU64(base(), device() + d3d::kDeviceFetchPending);
  // The top three bits mark samplers 0, 1 and 2 as changed, counted from the highest bit down.
  EXPECT_EQ(pending & 0xE0000000u, 0xE0000000u);
  EXPECT_EQ(g().s32(gfx::kPresetCacheA), 1);
  EXPECT_EQ(g().s32(gfx::kPresetCacheC), 3);
}

TEST_F(FullSprites, GlowPassDrawsFromTheEffectTextureUnlessSkipped) {
  GuestAddr s = Attached(0, 1, 1);
  A(s).glow = 1;
  // The glow takes red, green and blue from this vector but not its alpha of 0.6; the alpha comes
  // from the sprite's colour at offset 48, so the glow fades with the sprite.
  image().Floats(s + 512, {0.9f, 0.8f, 0.7f, 0.6f});
  image().F32(s + 48, 0.5f);
  SpriteObjectA::Draw(g(), s);
  ASSERT_EQ(Draws().size(), 2u);
  const auto& glow = Draws()[0];
  EXPECT_EQ(glow.samplers[0].texture, A(s).effectTexture.resource.get());
  EXPECT_EQ(glow.samplers[0].mag_filter, 1u);
  EXPECT_EQ(glow.samplers[0].mip_filter, 1u);
  auto c0 = glow.Constant(d3d::PixelShaderConstant(0));
  EXPECT_EQ(c0[0], 0.9f);
  EXPECT_EQ(c0[2], 0.7f);
  EXPECT_EQ(c0[3], 0.5f) << "the sprite's alpha";
  EXPECT_EQ(glow.X(0), A(s).glowRect[0].x.get());
  // The glow is drawn first and the sprite second, so the sprite lies on top.
  EXPECT_EQ(Draws()[1].samplers[0].texture, A(s).base.cellTexture.resource.get());

  // Frame byte B skips the glow; the sprite is still drawn.
  d3d::Recording().Clear();
  g().set_u8(kFrameGlobalsByteB, 1);
  SpriteObjectA::Draw(g(), s);
  EXPECT_EQ(Draws().size(), 1u);
  // Byte B has to be off again, or it would be the reason for the missing glow in the next part
  // instead of the missing texture.
  g().set_u8(kFrameGlobalsByteB, 0);

  // Glow set on a sprite attached without the soft shadow: no effect texture, no glow passes.
  GuestAddr t = Attached(0, 1, 0);
  A(t).glow = 1;
  ASSERT_EQ(A(t).effectTexture.resource.get(), 0u);
  SpriteObjectA::DrawPass0(g(), t);
  SpriteObjectA::Draw(g(), t);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].samplers[0].texture, A(t).base.cellTexture.resource.get());
  EXPECT_EQ(rec().Count("D3DDevice_Resolve"), 0u);
}

TEST_F(FullSprites, PassZeroRendersTheCellIntoTheEffectTexture) {
  GuestAddr s = Attached(0, 1, 1);
  SpriteObjectA::DrawPass0(g(), s);
  // Two draws and two resolves, both into the effect texture, so the passes that sample it later
  // see what the second resolve left. The first draw reads the cell through the sprite's palette.
  EXPECT_THAT(Resolves(),
              ElementsAre(A(s).effectTexture.resource.get(), A(s).effectTexture.resource.get()));
  ASSERT_EQ(Draws().size(), 2u);
  EXPECT_EQ(Draws()[0].samplers[0].texture, A(s).base.cellTexture.resource.get());
  EXPECT_EQ(Draws()[0].samplers[1].texture, A(s).base.paletteTexture.resource.get());
}

TEST_F(FullSprites, ShadowSoftOrHard) {
  GuestAddr soft = Attached(0, 1, 1);
  image().F32(soft + 48, 0.5f);
  A(soft).shadowFactor = 0.5f;
  rex::CallVirtual(g(), soft, Drawable::kSlotDrawSecondPass);
  ASSERT_EQ(Draws().size(), 1u);
  // The soft shadow multiplies the sprite's alpha by the shadow factor: 0.5 x 0.5 = 0.25. The hard
  // shadow below has the same two inputs but keeps 0.5, so there the factor does not reach the
  // alpha.
  EXPECT_EQ(Draws()[0].Constant(d3d::PixelShaderConstant(0))[3], 0.25f);
  EXPECT_EQ(Draws()[0].samplers[0].texture, A(soft).effectTexture.resource.get());
  EXPECT_EQ(Draws()[0].samplers[0].mag_filter, 1u);
  EXPECT_EQ(Draws()[0].X(0), A(soft).shadowRect[0].x.get());
  EXPECT_EQ(g().s32(gfx::kPresetCacheB), 1);

  d3d::Recording().Clear();
  GuestAddr hard = Attached(0, 1, 0);
  image().F32(hard + 48, 0.5f);
  A(hard).shadowFactor = 0.5f;
  // A source blend of 1 goes into the material so that the 6 read back can only come from the
  // shadow draw itself.
  A(hard).base.material.blend.source = 1u;
  SpriteObjectA::DrawPass1(g(), hard);
  ASSERT_EQ(Draws().size(), 1u);
  const auto& d = Draws()[0];
  EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(0))[3], 0.5f);
  EXPECT_EQ(d.samplers[0].texture, A(hard).base.cellTexture.resource.get());
  EXPECT_EQ(d.samplers[1].texture, A(hard).base.paletteTexture.resource.get());
  EXPECT_EQ(d.samplers[0].mag_filter, 0u);
  EXPECT_EQ(d.State(d3d::RS::kSrcBlend), 6u) << "the shadow's own blending";
  EXPECT_EQ(g().s32(gfx::kPresetCacheB), 2);
}

TEST_F(FullSprites, NothingIsDrawnWithoutACell) {
  GuestAddr s = Sprite();
  // With the glow on, and the shadow on from Construct, the three passes each have something to
  // draw; the missing cell alone stops them.
  A(s).glow = 1;
  for (uint32_t slot :
       {Drawable::kSlotDraw, Drawable::kSlotDrawFirstPass, Drawable::kSlotDrawSecondPass})
    rex::CallVirtual(g(), s, slot);
  EXPECT_TRUE(rec().calls().empty());
}

TEST_F(FullSprites, DestructionHandsAllSevenTexturesOn) {
  GuestAddr s = Attached(1, 1, 1);
  const auto& a = A(s);
  // The addresses are copied out before the destructor runs. Their order is the expected one: the
  // sprite's own palettes from last to first, then the base's palette and cell.
  std::vector<uint32_t> textures = {a.altPalette[2].resource,       a.altPalette[1].resource,
                                    a.altPalette[0].resource,       a.tintPalette.resource,
                                    a.base.paletteTexture.resource, a.base.cellTexture.resource};
  GuestAddr effect = a.effectTexture.resource;
  // Argument 0 destroys the sprite without freeing its block, so the block can still be read
  // below. The class table is then the base's, because the base part is torn down last.
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), s, 5, 0u), s);
  EXPECT_THAT(
      Deferred(gfx::kDeferredDeleteList),
      ElementsAre(textures[0], textures[1], textures[2], textures[3], textures[4], textures[5]));
  // The effect texture goes to the release list, apart from the six in the delete list.
  EXPECT_THAT(Deferred(gfx::kDeferredReleaseList), ElementsAre(effect));
  EXPECT_TRUE(d3d::IsLive(effect)) << "freed by the next frame begin, not now";
  EXPECT_EQ(A(s).base.vtable.get(), SpriteObject::kVTable);
  EXPECT_NE(heap().BlockSize(s), 0u);
}

// --- Vertex update ----------------------------------------------------------------------------

class FullSpriteVertices : public FullSprites {
 protected:
  FullSpriteVertices() {
    // A generator whose draws are planted: slot 0 answers them one by one.
    GuestAddr table = Alloc(4), next = NextFakeAddress();
    // The first word of the generator object is its class table, here a table with the single
    // entry made above.
    image().U32(kSpriteJitterGenerator, table);
    // The planted values repeat from the start once used up. next_ counts draws only while draws_
    // holds values, so a test that counts them has to fill draws_.
    Fake(next, [this](rex::Guest g) {
      g.ctx.r3.u64 = draws_.empty() ? 0 : draws_[next_++ % draws_.size()];
    });
    image().U32(table, next);
    // The scale 2^-32 maps a 32-bit draw to a fraction from 0 up to but not including 1:
    // 0x80000000 becomes 0.5.
    image().F64(kRandomFractionScale, 1.0 / 4294967296.0);
  }
  std::vector<uint32_t> draws_;
  size_t next_ = 0;
};

// A full sprite constructed over junk while the image's 0 and 1 read 0.25 and 2 (so that each
// start value shows which of the two it took), then bound to a pack by the base routine (which
// keeps its tint, shadow and glow bytes): it wants pass 1 but not pass 0, and before its first
// update draws its unit corners, tinted (the tint constants at 0.25 and 2, the graphics slot 1
// texture, its own presets, screen pixels), and its hard shadow from the same corners. Its first
// update jitters the tint and places the sprite at (0.25, 0.25) scaled by 2 and the shadow on the
// base line 0.25 at shadow factor 2. Its own five textures start empty: destruction hands on
// only the base's two.
TEST_F(FullSpriteVertices, AFreshSpriteDrawsItsUnitCornersTintedAndPlacesItselfOnItsFirstUpdate) {
  GuestAddr pack = Pack({{32, 16, -16, -16}}, {{{0, 10}}});
  GuestAddr s = Alloc(sizeof(SpriteObjectA));
  // Bytes of 0x7F make floats of about 3.4e38, so a member that Construct skipped cannot pass for
  // a start value.
  std::memset(g().host(s), 0x7F, sizeof(SpriteObjectA));
  image().F32(addr::kCoordLow, 0.25f);
  image().F32(addr::kCoordHigh, 2.0f);
  EXPECT_EQ(SpriteObject::Construct(g(), s), s);
  // The two constants go back to 0 and 1 once Construct has read them, so 0.25 and 2 seen later
  // can only come from the sprite's own fields.
  image().F32(addr::kCoordLow, 0.0f);
  image().F32(addr::kCoordHigh, 1.0f);
  const auto& a = A(s);
  EXPECT_EQ(a.base.layer.get(), 5u) << "the layer the draw lists sort it into";
  // Read by the glow pulse of the vertex update and by the glow draw, once an owner turns the
  // glow on over a soft shadow.
  EXPECT_EQ(a.glowPhase.get(), 0.25f);
  EXPECT_EQ(a.glowSize.get(), 2.0f);
  EXPECT_EQ(a.glowColour[0].get(), 0.25f);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), s, Drawable::kSlotInFirstPass), 0u);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), s, Drawable::kSlotInSecondPass) & 0xFF, 1u);

  SpriteObjectBindPack(g(), s, pack, 0, 0);
  GuestAddr surface = Texture(16, 16), slot_object = Alloc(132);
  g().set_u32(slot_object + 16, surface);
  g().set_u32(gfx::kGraphicsSlots + 4, slot_object);
  d3d::Recording().Clear();
  rex::CallVirtual(g(), s, Drawable::kSlotDraw);
  rex::CallVirtual(g(), s, Drawable::kSlotDrawSecondPass);
  ASSERT_EQ(Draws().size(), 2u) << "no glow";
  // Each row is x, y, u, v. With the usual 0 and 1 the corners would be (0, 0), (1, 0) and (0,
  // -1), with v going to 1 at the bottom corner; the -1 comes from neither constant.
  const float corners[3][4] = {
      {0.25f, 0.25f, 0.25f, 0.25f}, {2.0f, 0.25f, 2.0f, 0.25f}, {0.25f, -1.0f, 0.25f, 2.0f}};
  for (const auto& d : Draws()) {
    ASSERT_EQ(d.vertex_count, 3u);
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_THAT((std::vector<float>{d.X(i), d.Y(i), d.Float(i, 8), d.Float(i, 12)}),
                  ElementsAre(corners[i][0], corners[i][1], corners[i][2], corners[i][3]))
          << "vertex " << i;
    }
  }
  const auto& d = Draws()[0];
  using Vec4 = std::array<float, 4>;
  EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(1)), Vec4({0.25f, 0.25f, 0.25f, 0.25f}));
  EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(2)), Vec4({2.0f, 2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(3)), Vec4({0.25f, 0.25f, 0.25f, 0.25f}));
  EXPECT_EQ(d.samplers[1].texture, a.base.paletteTexture.resource.get()) << "its own palette";
  EXPECT_EQ(d.samplers[2].texture, surface);
  EXPECT_EQ(d.samplers[3].texture, 0u) << "no tint palette";
  EXPECT_EQ(d.State(d3d::RS::kViewportEnable), 0u) << "screen pixels";
  EXPECT_EQ(d.pixel_shader, 0x7000u + 4 * 3);
  EXPECT_EQ(d.vertex_shader, 0x7100u + 4 * 3);
  EXPECT_EQ(Draws()[1].samplers[0].texture, a.base.cellTexture.resource.get()) << "hard shadow";

  // One planted zero answers all four draws of the jitter, since the values repeat.
  draws_ = {0u};
  rex::CallVirtual(g(), s, kSlotUpdateVertices);
  EXPECT_EQ(next_, 4u) << "the tint jitters on the first update";
  d3d::Recording().Clear();
  rex::CallVirtual(g(), s, Drawable::kSlotDraw);
  rex::CallVirtual(g(), s, Drawable::kSlotDrawSecondPass);
  ASSERT_EQ(Draws().size(), 2u);
  // The sprite: origin (-16, -16) and 32 x 16 texels, scaled by 2, from (0.25, 0.25).
  const auto& sprite = Draws()[0];
  // The left and top edges are -16 x 2 + 0.25 = -31.75. The right edge is -31.75 + 64 = 32.25 and
  // the bottom is -31.75 + 32 = 0.25.
  EXPECT_THAT((std::vector<float>{sprite.X(0), sprite.Y(0), sprite.X(1), sprite.Y(2)}),
              ElementsAre(-31.75f, -31.75f, 32.25f, 0.25f));
  // The shadow: x scaled by 2 x 2, y by 0.2 x 2 x 2, standing on y 0.25.
  const auto& shadow = Draws()[1];
  // fy is 0.8, so the top is -12.8 + 0.25 = -12.55 and the bottom returns to 0.25. In x the factor
  // is 4: -64 + 0.25 = -63.75, and 128 further on is 64.25. As 0.2 has no exact float, these
  // checks allow rounding.
  const float fy = 0.2f * 2.0f * 2.0f, top = -16.0f * fy + 0.25f;
  EXPECT_FLOAT_EQ(shadow.X(0), -63.75f);
  EXPECT_FLOAT_EQ(shadow.Y(0), top);
  EXPECT_FLOAT_EQ(shadow.X(1), 64.25f);
  EXPECT_FLOAT_EQ(shadow.Y(2), top + 16.0f * fy);

  // Both addresses are copied first, as in the destruction test above, because the destructor
  // works on these fields.
  GuestAddr palette = a.base.paletteTexture.resource, cell = a.base.cellTexture.resource;
  SpriteObjectA::DeletingDestructor(g(), s, 0);
  EXPECT_THAT(Deferred(gfx::kDeferredDeleteList), ElementsAre(palette, cell));
  EXPECT_TRUE(Deferred(gfx::kDeferredReleaseList).empty());
}

// Over junk, every float of the vector members gets a start value: the image's default float
// (0.25 here), its 1 (2 here) or the corners' -1; none keeps the junk.
TEST_F(FullSprites, ConstructionWritesEveryFloatOfTheVectorMembers) {
  GuestAddr s = Alloc(sizeof(SpriteObjectA));
  std::memset(g().host(s), 0x7F, sizeof(SpriteObjectA));
  image().F32(addr::kCoordLow, 0.25f);
  image().F32(addr::kCoordHigh, 2.0f);
  SpriteObject::Construct(g(), s);
  // The rectangles count 12 floats: three vertices of x, y, u, v. A vector member added to the
  // sprite is checked only once it has a row here.
  const struct {
    const char* name;
    size_t offset, floats;
  } members[] = {
      {"position", offsetof(SpriteObjectA, position), 2},
      {"scale", offsetof(SpriteObjectA, scale), 2},
      {"spriteRect", offsetof(SpriteObjectA, spriteRect), 12},
      {"tintConstant1", offsetof(SpriteObjectA, tintConstant1), 4},
      {"tintConstant2", offsetof(SpriteObjectA, tintConstant2), 4},
      {"jitter", offsetof(SpriteObjectA, jitter), 2},
      {"glowRect", offsetof(SpriteObjectA, glowRect), 12},
      {"shadowRect", offsetof(SpriteObjectA, shadowRect), 12},
  };
  for (const auto& m : members) {
    for (uint32_t k = 0; k < m.floats; ++k) {
      const float v = g().f32(s + uint32_t(m.offset) + 4 * k);
      EXPECT_TRUE(v == 0.25f || v == 2.0f || v == -1.0f) << m.name << " float " << k << ": " << v;
    }
  }
}

TEST_F(FullSpriteVertices, SpriteRectFromPositionScaleOriginAndFlips) {
  GuestAddr s = Attached(0, 0, 0);
  auto& a = A(s);
  a.position = {100.0f, 50.0f};
  struct Case {
    uint8_t flipX, flipY;
    float x0, y0, x1, y2;
  };
  // The origin (-16, -16) puts the 32 x 16 cell at x 84 to 116 and y 34 to 50. A flip negates the
  // offsets from the position: x starts at 100 + 16 = 116 and y at 50 + 16 = 66. The bottom edge
  // has offset 0 and stays at 50.
  for (const Case& c :
       {Case{0, 0, 84, 34, 116, 50}, Case{1, 0, 116, 34, 84, 50}, Case{1, 1, 116, 66, 84, 50}}) {
    a.flipX = c.flipX;
    a.flipY = c.flipY;
    rex::CallVirtual(g(), s, kSlotUpdateVertices);
    EXPECT_EQ(a.spriteRect[0].x.get(), c.x0);
    EXPECT_EQ(a.spriteRect[0].y.get(), c.y0);
    EXPECT_EQ(a.spriteRect[1].x.get(), c.x1);
    EXPECT_EQ(a.spriteRect[1].y.get(), c.y0);
    EXPECT_EQ(a.spriteRect[2].x.get(), c.x0);
    EXPECT_EQ(a.spriteRect[2].y.get(), c.y2);
    // The mirroring comes from swapping the corner positions, so the texture coordinates must not
    // be flipped as well.
    EXPECT_EQ(a.spriteRect[1].u.get(), 1.0f) << "u and v stay";
  }
}

TEST_F(FullSpriteVertices, ShadowRectIsScaledFlattenedAndStandsOnItsBaseLine) {
  GuestAddr s = Attached(0, 1, 0);
  auto& a = A(s);
  a.position = {100.0f, 50.0f};
  a.scale = {2.0f, 1.0f};
  a.shadowFactor = 0.5f;
  a.shadowBase = 200.0f;
  // This constant is the flattening factor for the shadow's height.
  image().F32(addr::kLevelWeight, 0.25f);
  SpriteObjectA::UpdateVertices(g(), s);
  // fx = 2 x 0.5 = 1, fy = 0.25 x 1 x 0.5 = 0.125.
  EXPECT_EQ(a.shadowRect[0].x.get(), 84.0f);
  EXPECT_EQ(a.shadowRect[0].y.get(), 198.0f);
  EXPECT_EQ(a.shadowRect[1].x.get(), 116.0f);
  EXPECT_EQ(a.shadowRect[1].y.get(), 198.0f);
  EXPECT_EQ(a.shadowRect[2].x.get(), 84.0f);
  EXPECT_EQ(a.shadowRect[2].y.get(), 200.0f);
  // Without the shadow byte the rect keeps its last values.
  a.shadow = 0;
  // The move makes a recomputed shadow differ from the old one, so the unchanged 84 shows that it
  // was left alone.
  a.position = {0.0f, 0.0f};
  SpriteObjectA::UpdateVertices(g(), s);
  EXPECT_EQ(a.shadowRect[0].x.get(), 84.0f);
}

TEST_F(FullSpriteVertices, GlowGrowsAroundTheSpriteRectAndAdvancesItsPhase) {
  GuestAddr s = Attached(0, 0, 0);
  auto& a = A(s);
  a.glow = 1;
  a.position = {100.0f, 50.0f};
  image().F32(addr::kFloat8200F544, 0.0f);  // a = Gb
  image().F32(kGlowCoefficientB, 0.5f);
  image().F32(kGlowCoefficientC, 0.25f);    // b = Gc + sin
  image().F32(kGlowCoefficientD, 0.0f);     // d = Gd + cos
  image().F32(addr::kFloat82008814, 0.0f);  // e = Gf
  image().F32(addr::kProfilerDisplayScale, 2.0f);
  image().F32(addr::kKernelFactor, 0.125f);  // the phase step
  a.glowPhase = 0.0f;                        // sin 0, cos 1
  SpriteObjectA::UpdateVertices(g(), s);
  // W = 32, H = 16: left 16, right 8, top 16, bottom 32.
  EXPECT_EQ(a.glowRect[0].x.get(), 84.0f - 16);
  EXPECT_EQ(a.glowRect[0].y.get(), 34.0f - 16);
  EXPECT_EQ(a.glowRect[1].x.get(), 116.0f + 8);
  EXPECT_EQ(a.glowRect[1].y.get(), 34.0f - 16);
  EXPECT_EQ(a.glowRect[2].x.get(), 84.0f - 16);
  EXPECT_EQ(a.glowRect[2].y.get(), 50.0f + 32);
  // The phase moves on after it has been used: the rectangle above was built with phase 0.
  EXPECT_EQ(a.glowPhase.get(), 0.125f);
  // With flip x the growth is mirrored.
  a.flipX = 1;
  // The phase goes back to 0 so that the same growths apply; flipped, the first corner is on the
  // right and moves further right by 16.
  a.glowPhase = 0.0f;
  SpriteObjectA::UpdateVertices(g(), s);
  EXPECT_EQ(a.glowRect[0].x.get(), 116.0f + 16);
  EXPECT_EQ(a.glowRect[1].x.get(), 84.0f - 8);
  // A size factor of 0 leaves the glow rect on the sprite rect.
  a.glowSize = 0.0f;
  SpriteObjectA::UpdateVertices(g(), s);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(a.glowRect[i].x.get(), a.spriteRect[i].x.get());
    EXPECT_EQ(a.glowRect[i].y.get(), a.spriteRect[i].y.get());
  }
  // The phase was 0.125 after the update before, so it advances even when the size factor hides
  // the growth.
  EXPECT_EQ(a.glowPhase.get(), 0.25f);
}

TEST_F(FullSpriteVertices, TintJitterRefreshesEverySixthUpdate) {
  // As fractions these are 0.5, 0.25, 0.75 and 0.125, all different, so a result shows which draw
  // it came from.
  draws_ = {0x80000000u, 0x40000000u, 0xC0000000u, 0x20000000u};
  struct Case {
    int32_t countdown;
    int refreshOn;  // the update (1-based) that draws
  };
  // The countdown drops by one per update and a refresh happens when it is no longer above zero,
  // so both 0 and 1 refresh at once and 2 waits for the second update.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}}) {
    GuestAddr s = Attached(1, 0, 0);
    auto& a = A(s);
    a.jitterCountdown = c.countdown;
    next_ = 0;
    for (int update = 1; update <= c.refreshOn; ++update) {
      SpriteObjectA::UpdateVertices(g(), s);
      EXPECT_EQ(next_, update == c.refreshOn ? 4u : 0u) << c.countdown << " update " << update;
    }
    EXPECT_EQ(a.jitterCountdown.get(), 6);
    EXPECT_EQ(a.tintConstant1[0].get(), 0.25f) << "the second draw (of the unit float)";
    EXPECT_EQ(a.tintConstant1[1].get(), 0.5f) << "the first";
    // The spread halves the draw before it is added to 1: 0.125 x 0.5 = 0.0625 for x, and the
    // third draw gives 0.75 x 0.5 = 0.375 for y.
    EXPECT_EQ(a.jitter.x.get(), 1.0f + 0.0625f) << "the fourth draw (of the spread, 0.5)";
    EXPECT_EQ(a.jitter.y.get(), 1.0f + 0.375f);
    // tint constant 2 = extent x (dw K), (dh K) extent y, on every update.
    EXPECT_EQ(a.tintConstant2[0].get(), 1.0625f * 32);
    EXPECT_EQ(a.tintConstant2[1].get(), 16 * 1.375f);
    // The refresh sets the countdown to 6; five updates bring it to 1, and the sixth takes it to 0
    // and makes four new draws.
    for (int i = 0; i < 5; ++i) SpriteObjectA::UpdateVertices(g(), s);
    EXPECT_EQ(next_, 4u) << "no draw for five more updates";
    SpriteObjectA::UpdateVertices(g(), s);
    EXPECT_EQ(next_, 8u);
  }
}

TEST_F(FullSpriteVertices, NothingChangesWithoutACellAndAZeroWidthCellHasAZeroWidthRect) {
  GuestAddr s = Sprite();
  A(s).glow = 1;
  // The whole object is compared byte by byte, so the glow phase and the jitter countdown must
  // also stand still while there is no cell, even with the glow on.
  std::vector<uint8_t> before(g().host(s), g().host(s) + sizeof(SpriteObjectA));
  SpriteObjectA::UpdateVertices(g(), s);
  EXPECT_EQ(std::vector<uint8_t>(g().host(s), g().host(s) + sizeof(SpriteObjectA)), before);
  EXPECT_EQ(next_, 0u);

  // The growth is a share of the cell's width, so a width of 0 leaves the glow's left edge on the
  // sprite's.
  GuestAddr p = Pack({{0, 8, 0, 0}}, {{{0, 1}}});
  GuestAddr z = Sprite();
  SpriteObjectAttachData(g(), z, p, 0, 0, 0, 0, 0, 0);
  A(z).glow = 1;
  SpriteObjectA::UpdateVertices(g(), z);
  EXPECT_EQ(A(z).spriteRect[1].x.get(), A(z).spriteRect[0].x.get());
  EXPECT_EQ(A(z).glowRect[0].x.get(), A(z).spriteRect[0].x.get()) << "no growth in x";
}

}  // namespace
}  // namespace qf::test
