// The rotated sprite (its quad and flattened shadow, the worked examples, its draws and attach)
// and the strip sprite (vertices from points, the strip draw, vector storage).
#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/sprites/sprite_object_b.h"
#include "core/sprites/sprite_object_c.h"
#include "platform/d3d/d3d_device.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/sprite_object_fixture.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;
using ::testing::ElementsAre;

class RotatedSprites : public SpriteObjectTest {
 protected:
  GuestAddr Sprite() {
    GuestAddr s = Alloc(sizeof(SpriteObjectB));
    EXPECT_EQ(SpriteObjectB::Construct(g(), s), s);
    return s;
  }
  SpriteObjectB& B(GuestAddr s) { return g().ref<SpriteObjectB>(s); }
  // A rotated sprite showing one cell of `w` x `h` with origin (ox, oy).
  GuestAddr Showing(int16_t w, int16_t h, int16_t ox, int16_t oy, uint8_t effect = 1) {
    GuestAddr s = Sprite();
    SpriteObjectCreateTexture64(g(), s, Pack({{w, h, ox, oy}}, {{{0, 1}}}, 1), 0, 0, effect);
    d3d::Recording().Clear();
    return s;
  }
  void ExpectCorners(const SpriteVertex* v, const float (&xy)[4][2], float tolerance = 0) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(v[i].x.get(), xy[i][0], tolerance) << "corner " << i;
      EXPECT_NEAR(v[i].y.get(), xy[i][1], tolerance) << "corner " << i;
    }
  }
};

// Before its first update a fresh rotated sprite draws the unit quad it was built with, whole
// texture, in screen pixels with pixel preset 2 and vertex preset 3; it takes part in the effect
// passes, and its first update places its cell unscaled and unturned.
TEST_F(RotatedSprites, AFreshSpriteDrawsItsUnitQuadAndUpdatesUnscaledAndUnturned) {
  GuestAddr s = Showing(32, 16, -16, -16);
  EXPECT_EQ(B(s).base.vtable.get(), SpriteObjectB::kVTable);
  rex::CallVirtual(g(), s, Drawable::kSlotDraw);
  ASSERT_EQ(Draws().size(), 1u);
  const auto& d = Draws()[0];
  ASSERT_EQ(d.vertex_count, 4u);
  const float quad[4][4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, -1, 1, 1}, {0, -1, 0, 1}};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_THAT((std::vector<float>{d.X(i), d.Y(i), d.Float(i, 8), d.Float(i, 12)}),
                ElementsAre(quad[i][0], quad[i][1], quad[i][2], quad[i][3]))
        << "vertex " << i;
  }
  EXPECT_EQ(d.State(d3d::RS::kViewportEnable), 0u);
  EXPECT_EQ(d.pixel_shader, 0x7000u + 4 * 2);
  EXPECT_EQ(d.vertex_shader, 0x7100u + 4 * 3);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), s, Drawable::kSlotInSecondPass), 1u);

  B(s).position = {100.0f, 50.0f};
  SpriteObjectB::UpdateVertices(g(), s);
  ExpectCorners(B(s).quad, {{84, 34}, {116, 34}, {116, 50}, {84, 50}});
}

TEST_F(RotatedSprites, QuadAtAngleZeroAndMirrored) {
  GuestAddr s = Showing(32, 16, -16, -16);
  auto& b = B(s);
  b.position = {100.0f, 50.0f};
  SpriteObjectB::UpdateVertices(g(), s);
  ExpectCorners(b.quad, {{84, 34}, {116, 34}, {116, 50}, {84, 50}});
  b.flipX = 1;
  rex::CallVirtual(g(), s, kSlotUpdateVertices);
  ExpectCorners(b.quad, {{116, 34}, {84, 34}, {84, 50}, {116, 50}});
  EXPECT_EQ(b.quad[1].u.get(), 1.0f) << "texture coordinates stay: the picture is mirrored";
}

TEST_F(RotatedSprites, ShadowOfTheWorkedExampleIsTheSameWithBothFlips) {
  // sin 0.6 and cos 0.8.
  GuestAddr s = Showing(10, 20, 1, 2);
  auto& b = B(s);
  b.angle = float(std::atan2(0.6, 0.8));
  b.scale = {1.5f, 3.0f};
  b.position = {100.0f, 200.0f};
  b.shadowWidth = 2.0f;
  b.shadowGround = 300.0f;
  image().F32(addr::kLevelWeight, 0.5f);
  const float shadow[4][2] = {{92.8f, 317.1f}, {128.8f, 344.1f}, {20.8f, 488.1f}, {-15.2f, 461.1f}};
  SpriteObjectB::UpdateVertices(g(), s);
  ExpectCorners(b.shadow, shadow, 1e-3f);
  b.flipX = 1;
  b.flipY = 1;
  SpriteObjectB::UpdateVertices(g(), s);
  ExpectCorners(b.shadow, shadow, 1e-3f);
  // Without the effect byte the shadow keeps its last values.
  b.effect = 0;
  b.position = {0.0f, 0.0f};
  SpriteObjectB::UpdateVertices(g(), s);
  ExpectCorners(b.shadow, shadow, 1e-3f);
}

TEST_F(RotatedSprites, DrawsAQuadListAndAFlatShadowFromTheEffectTexture) {
  GuestAddr s = Showing(8, 8, 0, 0);
  const auto& b = B(s);
  image().Floats(s + 36, {0.1f, 0.2f, 0.3f, 0.4f});
  rex::CallVirtual(g(), s, Drawable::kSlotDraw);
  ASSERT_EQ(Draws().size(), 1u);
  EXPECT_EQ(Draws()[0].primitive, 13u);
  EXPECT_EQ(Draws()[0].vertex_count, 4u);
  EXPECT_EQ(Draws()[0].Constant(d3d::PixelShaderConstant(0))[3], 0.4f);
  EXPECT_EQ(Draws()[0].Constant(d3d::PixelShaderConstant(1))[3], 0.0f);
  EXPECT_EQ(Draws()[0].samplers[1].texture, b.base.paletteTexture.resource.get());

  d3d::Recording().Clear();
  rex::CallVirtual(g(), s, Drawable::kSlotDrawSecondPass);
  ASSERT_EQ(Draws().size(), 1u);
  const auto& d = Draws()[0];
  EXPECT_EQ(d.primitive, 8u);
  EXPECT_EQ(d.vertex_count, 3u);
  EXPECT_EQ(d.X(0), b.shadow[0].x.get());
  EXPECT_THAT(d.Constant(d3d::PixelShaderConstant(0)), ElementsAre(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(d.samplers[0].texture, b.effectTexture.resource.get());
  EXPECT_EQ(d.samplers[0].mip_filter, 1u);

  d3d::Recording().Clear();
  rex::CallVirtual(g(), s, Drawable::kSlotDrawFirstPass);
  EXPECT_THAT(Resolves(),
              ElementsAre(b.effectTexture.resource.get(), b.effectTexture.resource.get()));
  // The pass questions answer the effect byte.
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), s, Drawable::kSlotInSecondPass), 1u);
}

TEST_F(RotatedSprites, AttachWithoutTheEffectOrWithoutAPack) {
  GuestAddr s = Showing(8, 8, 0, 0, 0);
  EXPECT_EQ(B(s).effect, 0);
  EXPECT_EQ(B(s).effectTexture.resource.get(), 0u);
  // Without an effect texture the effect passes draw nothing.
  SpriteObjectB::DrawPass0(g(), s);
  SpriteObjectB::DrawPass1(g(), s);
  EXPECT_TRUE(Draws().empty());
  GuestAddr t = Sprite();
  B(t).effect = 7;
  SpriteObjectCreateTexture64(g(), t, 0, 0, 0, 1);
  EXPECT_EQ(B(t).effect, 7) << "a null pack leaves the byte";
  EXPECT_EQ(B(t).base.pack.get(), 0u);
  // Nothing is updated or drawn without a cell.
  SpriteObjectB::UpdateVertices(g(), t);
  SpriteObjectB::Draw(g(), t);
  EXPECT_TRUE(rec().calls().empty());
}

TEST_F(RotatedSprites, DeletingDestructorReleasesTheEffectTextureFirst) {
  GuestAddr s = Showing(8, 8, 0, 0);
  GuestAddr effect = B(s).effectTexture.resource, cell = B(s).base.cellTexture.resource;
  GuestAddr palette = B(s).base.paletteTexture.resource;
  EXPECT_EQ(SpriteObjectB::DeletingDestructor(g(), s, 0), s);
  EXPECT_THAT(Deferred(gfx::kDeferredReleaseList), ElementsAre(effect));
  EXPECT_THAT(Deferred(gfx::kDeferredDeleteList), ElementsAre(palette, cell));
  EXPECT_NE(heap().BlockSize(s), 0u);
  EXPECT_EQ(SpriteObjectB::DeletingDestructor(g(), s, 1), s);
  EXPECT_EQ(heap().BlockSize(s), 0u);
}

// --- The strip sprite ---------------------------------------------------------------------------

class StripSprites : public SpriteObjectTest {
 protected:
  GuestAddr Strip(bool bound = true) {
    GuestAddr s = Alloc(sizeof(SpriteObjectC));
    EXPECT_EQ(SpriteObjectC::Construct(g(), s), s);
    if (bound) SpriteObjectAttachIfData(g(), s, Pack({{16, 32, 0, 0}}, {{{0, 1}}}, 1), 0, 0);
    d3d::Recording().Clear();
    return s;
  }
  SpriteObjectC& C(GuestAddr s) { return g().ref<SpriteObjectC>(s); }
  void AddPoint(GuestAddr s, float x0, float y0, float x1, float y1, float v) {
    // Points are 20 bytes; the vector's words are plain byte bounds, filled in place while there
    // is room and grown here by hand.
    auto& p = C(s).points;
    if (p.end - p.last >= 20) {
      g().ref<StripPoint>(p.last) = {x0, y0, x1, y1, v};
      p.last = p.last + 20;
      return;
    }
    uint32_t n = (p.last - p.first) / 20;
    GuestAddr storage = Alloc(20 * (n + 1));
    for (uint32_t i = 0; i < 20 * n; ++i) g().set_u8(storage + i, g().u8(p.first + i));
    g().ref<StripPoint>(storage + 20 * n) = {x0, y0, x1, y1, v};
    p.first = storage;
    p.last = storage + 20 * (n + 1);
    p.end = p.last.get();
  }
  uint32_t Vertices(GuestAddr s) { return Vector16Size(g(), AddrOf(s, &SpriteObjectC::vertices)); }
};

// A strip constructed over junk has no points and no vertices, so it builds and draws nothing
// until it has two; its spans start at 0, so that strip lies at u 0 and v 0, drawn through its
// table as one triangle strip in screen pixels with pixel preset 2 and vertex preset 3.
// InitFields starts it over: presets and spans back, no points, and the point storage kept (the
// next points go into it and the destructor frees it).
TEST_F(StripSprites, AFreshStripWaitsForTwoPointsAndInitFieldsStartsItOver) {
  GuestAddr s = Alloc(sizeof(SpriteObjectC));
  std::memset(g().host(s), 0xA5, sizeof(SpriteObjectC));
  EXPECT_EQ(SpriteObjectC::Construct(g(), s), s);
  SpriteObjectAttachIfData(g(), s, Pack({{16, 32, 0, 0}}, {{{0, 1}}}, 1), 0, 0);
  d3d::Recording().Clear();
  EXPECT_EQ(C(s).base.layer.get(), 2u) << "the layer the draw lists sort it into";
  auto update_and_draw = [&] {
    rex::CallVirtual(g(), s, kSlotUpdateVertices);
    rex::CallVirtual(g(), s, Drawable::kSlotDraw);
  };
  auto expect_start_strip = [&] {
    ASSERT_EQ(Draws().size(), 1u);
    const auto& d = Draws()[0];
    EXPECT_EQ(d.primitive, 6u) << "a triangle strip";
    ASSERT_EQ(d.vertex_count, 4u);
    const float xy[4][2] = {{10, 20}, {30, 40}, {50, 60}, {70, 80}};
    for (uint32_t i = 0; i < 4; ++i) {
      EXPECT_THAT((std::vector<float>{d.X(i), d.Y(i), d.Float(i, 8), d.Float(i, 12)}),
                  ElementsAre(xy[i][0], xy[i][1], 0.0f, 0.0f))
          << "vertex " << i;
    }
    EXPECT_EQ(d.State(d3d::RS::kViewportEnable), 0u) << "screen pixels";
    EXPECT_EQ(d.pixel_shader, 0x7000u + 4 * 2);
    EXPECT_EQ(d.vertex_shader, 0x7100u + 4 * 3);
  };
  update_and_draw();
  AddPoint(s, 10, 20, 30, 40, 1.5f);
  update_and_draw();
  EXPECT_TRUE(Draws().empty()) << "no point, then one point";
  AddPoint(s, 50, 60, 70, 80, 2.0f);
  update_and_draw();
  expect_start_strip();

  auto& c = C(s);
  c.uSpan = 8;
  c.vSpan = 64;
  c.base.material.presetB = 5;
  c.base.material.presetC = 1;
  c.base.material.viewport = 1;
  GuestAddr storage = c.points.first;
  SpriteObjectC::InitFields(g(), s);
  d3d::Recording().Clear();
  update_and_draw();
  EXPECT_TRUE(Draws().empty()) << "the points are gone";
  AddPoint(s, 10, 20, 30, 40, 1.5f);
  AddPoint(s, 50, 60, 70, 80, 2.0f);
  update_and_draw();
  expect_start_strip();
  EXPECT_EQ(c.points.first.get(), storage) << "the new points are in the kept storage";
  SpriteObjectC::Destruct(g(), s);
  EXPECT_EQ(heap().BlockSize(storage), 0u);
}

TEST_F(StripSprites, VerticesFromPointsAndTheStripDraw) {
  GuestAddr s = Strip();
  auto& c = C(s);
  c.uSpan = 8;   // u at the second edge: 8 / 16
  c.vSpan = 64;  // v scale: 64 / 32
  AddPoint(s, 10, 20, 30, 40, 1.5f);
  SpriteObjectC::UpdateVertices(g(), s);
  EXPECT_EQ(Vertices(s), 0u) << "one point builds nothing";
  SpriteObjectC::Draw(g(), s);
  EXPECT_TRUE(Draws().empty());

  AddPoint(s, 50, 60, 70, 80, 2.0f);
  rex::CallVirtual(g(), s, kSlotUpdateVertices);
  ASSERT_EQ(Vertices(s), 4u);
  const auto* v = &g().ref<SpriteVertex>(c.vertices.first);
  const float expect[4][4] = {{10, 20, 0, 3}, {30, 40, 0.5f, 3}, {50, 60, 0, 4}, {70, 80, 0.5f, 4}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(v[i].x.get(), expect[i][0]) << i;
    EXPECT_EQ(v[i].y.get(), expect[i][1]) << i;
    EXPECT_EQ(v[i].u.get(), expect[i][2]) << i;
    EXPECT_EQ(v[i].v.get(), expect[i][3]) << i;
  }
  image().Floats(s + 36, {0.1f, 0.2f, 0.3f, 0.4f});
  rex::CallVirtual(g(), s, Drawable::kSlotDraw);
  ASSERT_EQ(Draws().size(), 1u);
  const auto& d = Draws()[0];
  EXPECT_EQ(d.primitive, 6u);
  EXPECT_EQ(d.vertex_count, 4u);
  EXPECT_EQ(d.Float(3, 8), 0.5f);
  EXPECT_EQ(d.Constant(d3d::PixelShaderConstant(0))[3], 0.4f);
  EXPECT_EQ(d.samplers[1].texture, c.base.paletteTexture.resource.get());

  // Rebuilt in place every update.
  GuestAddr storage = c.vertices.first;
  SpriteObjectC::UpdateVertices(g(), s);
  EXPECT_EQ(c.vertices.first.get(), storage);
  EXPECT_EQ(Vertices(s), 4u);
}

TEST_F(StripSprites, TwoVerticesAreNotDrawnThreeAreAndNoTextureDrawsNothing) {
  GuestAddr s = Strip();
  auto& c = C(s);
  GuestAddr vertices = Alloc(16 * 3);
  c.vertices.first = vertices;
  c.vertices.end = vertices + 48;
  for (uint32_t n : {2u, 3u}) {
    d3d::Recording().Clear();
    c.vertices.last = vertices + 16 * n;
    SpriteObjectC::Draw(g(), s);
    EXPECT_EQ(Draws().size(), n == 3 ? 1u : 0u) << n;
  }
  d3d::Recording().Clear();
  ReleaseResourceNode(g(), AddrOf(s, &SpriteObject::cellTexture));
  SpriteObjectC::Draw(g(), s);
  EXPECT_TRUE(rec().calls().empty());
}

TEST_F(StripSprites, DestructorFreesBothVectorsAndTheSpriteOnlyWithBitZero) {
  GuestAddr s = Strip();
  AddPoint(s, 0, 0, 1, 1, 0);
  AddPoint(s, 0, 0, 1, 1, 1);
  SpriteObjectC::UpdateVertices(g(), s);
  GuestAddr points = C(s).points.first, vertices = C(s).vertices.first;
  EXPECT_EQ(SpriteObjectC::DeletingDestructor(g(), s, 0), s);
  EXPECT_EQ(heap().BlockSize(points), 0u);
  EXPECT_EQ(heap().BlockSize(vertices), 0u);
  EXPECT_EQ(C(s).points.first.get() | C(s).vertices.end.get(), 0u);
  EXPECT_EQ(C(s).base.vtable.get(), SpriteObject::kVTable);
  EXPECT_NE(heap().BlockSize(s), 0u);
  EXPECT_EQ(SpriteObjectC::DeletingDestructor(g(), s, 1), s);
  EXPECT_EQ(heap().BlockSize(s), 0u);
}

}  // namespace
}  // namespace qf::test
