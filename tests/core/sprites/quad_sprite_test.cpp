// The quad sprite family: construction defaults, the whole-pixel vertices of each kind, the
// packed colours of the four-quadrant kind and what a draw hands to the device.
#include "core/sprites/quad_sprite.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>

#include "core/drawing/graphics_area.h"
#include "platform/crt/crt.h"
#include "tests/core/support/draw_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using ::testing::ElementsAre;
using ::testing::Pair;

class QuadSprites : public DrawTest {
 protected:
  GuestAddr Vec2(float x, float y) {
    GuestAddr v = Alloc(8);
    image().Floats(v, {x, y});
    return v;
  }
  GuestAddr Rgba(float r, float gr, float b, float a) {
    GuestAddr v = Alloc(16);
    image().Floats(v, {r, gr, b, a});
    return v;
  }
  std::vector<std::pair<float, float>> Vertices(GuestAddr quad, int n) {
    std::vector<std::pair<float, float>> out;
    for (int i = 0; i < n; ++i)
      out.emplace_back(g().f32(quad + 80 + 12 * i), g().f32(quad + 84 + 12 * i));
    return out;
  }
  uint32_t Colour(GuestAddr quad, int vertex) { return g().u32(quad + 88 + 12 * vertex); }
  // Size, pivot at their offsets of a rectangle kind (fields = position offset).
  void Shape(GuestAddr quad, uint32_t fields, float px, float py, float w, float h, float pivx,
             float pivy, float sx, float sy) {
    image().Floats(quad + fields, {px, py, w, h, pivx, pivy, sx, sy});
  }
};

TEST_F(QuadSprites, ConstructionDefaults) {
  GuestAddr q = Alloc(148);
  QuadSpriteA::Construct(g(), q);
  const auto& h = g().ref<QuadSpriteHeader>(q);
  EXPECT_EQ(h.vtable, gfx::kQuadSpriteATable);
  EXPECT_EQ(h.layer, 5u);
  EXPECT_EQ(h.sort_key, 0);
  EXPECT_EQ(h.colour[3], 1.0f);
  EXPECT_EQ(h.material.sampler.mag_filter, 1u);
  EXPECT_EQ(h.material.sampler.mip_filter, 2u);
  EXPECT_EQ(h.material.address.v, 2u);
  EXPECT_EQ(h.material.blend.destination, 7u);
  EXPECT_EQ(h.material.viewport, 0u);
  EXPECT_EQ(h.material.preset_c, 1);
  EXPECT_EQ(h.material.preset_b, 0);
  EXPECT_EQ(g().f32(q + 124), 1.0f);  // size

  GuestAddr e = Alloc(136);
  QuadSpriteE::Construct(g(), e);
  EXPECT_EQ(g().f32(e + 132), 1.0f);
  for (int v = 0; v < 3; ++v) EXPECT_EQ(Colour(e, v), 0xFFFFFFFFu);

  GuestAddr c = Alloc(124);
  image().F32(c + 24, 0.5f);  // alpha keeps what the memory held
  QuadSpriteC::Construct(g(), c);
  EXPECT_EQ(g().f32(c + 12), 1.0f);
  EXPECT_EQ(g().f32(c + 120), 1.0f);
  EXPECT_EQ(Colour(c, 1), 0xFFFFFFFFu);

  QuadSprite::Destruct(g(), q);
  EXPECT_EQ(g().u32(q), gfx::kQuadSpriteBaseTable);
  GuestAddr heap_quad = crt::OperatorNew(g(), 176);
  QuadSpriteD::Construct(g(), heap_quad);
  rex::CallVirtual(g(), heap_quad, 5, 1u);  // the deleting destructor frees it
  EXPECT_EQ(heap().BlockSize(heap_quad), 0u);
}

TEST_F(QuadSprites, RectangleKindsBuildWholePixelVertices) {
  GuestAddr a = Alloc(148), d = Alloc(176);
  QuadSpriteA::Construct(g(), a);
  QuadSpriteD::Construct(g(), d);
  GuestAddr pos = Vec2(10.6f, 20.2f);
  QuadSpriteA::Place(g(), a, pos, 100.0f, 50.0f);
  QuadSpriteD::Place(g(), d, pos, 100.0f, 50.0f);
  image().Floats(a + 132, {0.5f, 0.5f});
  image().Floats(d + 156, {0.5f, 0.5f});
  rex::CallVirtual(g(), a, 6);
  rex::CallVirtual(g(), d, 6);
  EXPECT_THAT(Vertices(a, 3),
              ElementsAre(Pair(-40.0f, -5.0f), Pair(60.0f, -5.0f), Pair(-40.0f, 45.0f)));
  EXPECT_THAT(Vertices(d, 5),
              ElementsAre(Pair(-40.0f, -5.0f), Pair(60.0f, -5.0f), Pair(60.0f, 45.0f),
                          Pair(-40.0f, 45.0f), Pair(-40.0f, -5.0f)));
  EXPECT_EQ(Colour(a, 2), 0xFFFFFFFFu);

  // A negative position floors toward minus infinity.
  Shape(a, 116, -0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 4.0f, 4.0f);
  QuadSpriteA::BuildVertices(g(), a);
  EXPECT_EQ(g().f32(a + 80), -1.0f);
  EXPECT_EQ(g().f32(a + 92), 3.0f);
}

TEST_F(QuadSprites, QuadrantKindSplitsAndShadesByEdges) {
  GuestAddr b = Alloc(304);
  QuadSpriteB::Construct(g(), b);
  Shape(b, 272, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 10.0f, 20.0f);
  QuadSpriteB::BuildVertices(g(), b);
  auto v = Vertices(b, 16);
  EXPECT_THAT(
      std::vector(v.begin(), v.begin() + 4),
      ElementsAre(Pair(0.0f, 0.0f), Pair(5.0f, 0.0f), Pair(5.0f, 10.0f), Pair(0.0f, 10.0f)));
  EXPECT_THAT(
      std::vector(v.begin() + 8, v.begin() + 12),
      ElementsAre(Pair(5.0f, 10.0f), Pair(10.0f, 10.0f), Pair(10.0f, 20.0f), Pair(5.0f, 20.0f)));

  QuadSpriteB::SetColour(g(), b, Rgba(0.5f, 0.5f, 0.5f, 1.0f));
  QuadSpriteB::SetTopColour(g(), b, Rgba(1.0f, 0.0f, 0.0f, 1.0f));
  QuadSpriteB::SetBottomColour(g(), b, Rgba(0.0f, 0.0f, 1.0f, 1.0f));
  for (int i = 0; i < 16; ++i) {
    uint32_t expected = (i == 0 || i == 1 || i == 4 || i == 5)       ? 0xFFFF0000u
                        : (i == 10 || i == 11 || i == 14 || i == 15) ? 0xFF0000FFu
                                                                     : 0xFF7F7F7Fu;
    EXPECT_EQ(Colour(b, i), expected) << "vertex " << i;
  }
  QuadSpriteB::SetColour(g(), b, Rgba(0.0f, 1.0f, 0.0f, 1.0f));  // last: all sixteen
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Colour(b, i), 0xFF00FF00u);
}

TEST_F(QuadSprites, PackedChannelsWrapInTheirByte) {
  GuestAddr b = Alloc(304);
  QuadSpriteB::Construct(g(), b);
  image().F32(gfx::kColourScale, 1.0f);  // the channel value is the product itself
  struct Case {
    float channel;
    uint32_t byte;
  } cases[] = {{255.0f, 255}, {256.0f, 0}, {300.0f, 44}, {-1.0f, 255},
               {12.9f, 12},   {-0.5f, 0},  {NAN, 0},     {1e30f, 255}};
  for (const auto& c : cases) {
    QuadSpriteB::SetColour(g(), b, Rgba(c.channel, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ((Colour(b, 0) >> 16) & 0xFF, c.byte) << c.channel;
  }
}

TEST_F(QuadSprites, LineAndTriangleKinds) {
  GuestAddr c = Alloc(124);
  QuadSpriteC::Construct(g(), c);
  QuadSpriteC::SetPoints(g(), c, Vec2(1.25f, 2.5f), Vec2(-3.75f, 4.0f), 2.0f);
  QuadSpriteC::BuildVertices(g(), c);
  EXPECT_THAT(Vertices(c, 2), ElementsAre(Pair(1.25f, 2.5f), Pair(-3.75f, 4.0f)));

  GuestAddr e = Alloc(136);
  QuadSpriteE::Construct(g(), e);
  image().U32(e + 88, 0x11223344);
  QuadSpriteE::Place(g(), e, Vec2(100.5f, 50.0f), 2.0f);
  image().Floats(e + 124, {10.0f, 6.0f});
  QuadSpriteE::BuildVertices(g(), e);
  EXPECT_THAT(Vertices(e, 3),
              ElementsAre(Pair(90.0f, 44.0f), Pair(110.0f, 44.0f), Pair(100.0f, 56.0f)));
  QuadSpriteE::Draw(g(), e);
  EXPECT_EQ(Colour(e, 0), 0x11223344u);  // neither Place nor Draw touch the vertex colours
  EXPECT_EQ(Colour(e, 1), 0xFFFFFFFFu);
}

TEST_F(QuadSprites, ALineNotWiderThanTheLowConstantDrawsNothing) {
  GuestAddr c = Alloc(124);
  QuadSpriteC::Construct(g(), c);
  for (float w : {0.0f, -1.0f, NAN}) {
    image().F32(c + 120, w);
    QuadSpriteC::Draw(g(), c);
  }
  EXPECT_TRUE(rec().calls().empty());
  image().F32(c + 120, 3.0f);
  QuadSpriteC::Draw(g(), c);
  ASSERT_EQ(rec().draws().size(), 1u);
  EXPECT_EQ(rec().draws()[0].primitive, 2u);
  EXPECT_EQ(rec().draws()[0].State(d3d::RS::kLineWidth), std::bit_cast<uint32_t>(3.0f));
}

TEST_F(QuadSprites, DrawAppliesTheMaterialAndHandsTheColourAsConstantZero) {
  image().U32(gfx::kPresetTableA, 0xA0);
  image().U32(gfx::kPresetTableB + 4 * 3, 0xB3);
  image().U32(gfx::kPresetTableC + 4 * 1, 0xC1);
  GuestAddr a = Alloc(148);
  QuadSpriteA::Construct(g(), a);
  image().Floats(a + 12, {0.25f, 0.5f, 0.75f, 1.0f});
  image().U32(a + 76, 3);  // preset B
  SetBlendAdditiveAt48(g(), a);
  image().U32(a + 28 + 8, 1);  // mip filter
  QuadSpriteA::Place(g(), a, Vec2(0, 0), 8.0f, 4.0f);
  rex::CallVirtual(g(), a, 6);
  rex::CallVirtual(g(), a, 0);
  ASSERT_EQ(rec().draws().size(), 1u);
  const auto& d = rec().draws()[0];
  EXPECT_EQ(d.primitive, 8u);
  EXPECT_EQ(d.vertex_count, 3u);
  EXPECT_EQ(d.stride, 12u);
  EXPECT_EQ(d.X(1), 8.0f);
  EXPECT_EQ(d.Word(1, 8), 0xFFFFFFFFu);
  EXPECT_EQ(d.Constant(0), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_EQ(d.constant_pending[0] >> 63, 1u);
  EXPECT_EQ(d.fetch_pending, 0x80000000u);
  EXPECT_EQ(d.samplers[0].mag_filter, 1u);
  EXPECT_EQ(d.samplers[0].mip_filter, 1u);
  EXPECT_EQ(d.samplers[0].address_u, 2u);
  EXPECT_EQ(d.State(d3d::RS::kAlphaBlendEnable), 1u);
  EXPECT_EQ(d.State(d3d::RS::kDestBlend), 1u);
  EXPECT_EQ(d.State(d3d::RS::kViewportEnable), 0u);
  EXPECT_EQ(d.State(d3d::RS::kZEnable), 0u);
  EXPECT_EQ(d.vertex_shader, 0xC1u);
  EXPECT_EQ(d.pixel_shader, 0xB3u);
  EXPECT_EQ(d.vertex_declaration, 0xA0u);

  // A second quad with the same presets costs no preset call.
  d3d::Recording().Clear();
  rex::CallVirtual(g(), a, 0);
  EXPECT_EQ(rec().Count("D3DDevice_SetPixelShader") + rec().Count("D3DDevice_SetVertexShader") +
                rec().Count("D3DDevice_SetVertexDeclaration"),
            0u);
}

}  // namespace
}  // namespace qf::test
