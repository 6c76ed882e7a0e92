// The quad sprite family: what a fresh quad draws, the whole-pixel vertices of each kind, the
// packed colours of the four-quadrant kind and what a draw hands to the device.
#include "core/sprites/quad_sprite.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "platform/crt/crt.h"
#include "tests/core/support/draw_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using ::testing::ElementsAre;
using ::testing::Pair;

// Builds quad sprites in guest memory, runs their routines on them and checks the outcome either
// in the vertices left in the object or in the draws kept by the recording device. A test
// constructs a kind, sets its placement through a routine or straight through a View, builds the
// vertices and then draws; the build turns placement into vertices, so it has to follow the
// placement. The routines also read words of the image, such as the preset tables and the colour
// scale, and a test steers them by writing those first. Recorded draws pile up until the recording
// is cleared.
class QuadSprites : public DrawTest {
 protected:
  // Each table is an array of 4-byte entries indexed by preset number, so entry 3 of table B lies
  // at offset 12. A draw takes its vertex declaration from table A, its pixel shader from B and
  // its vertex shader from C. The planted values differ, so a recorded draw shows which table and
  // entry it used.
  QuadSprites() {
    image().U32(gfx::kPresetTableA, 0xA0);
    image().U32(gfx::kPresetTableB, 0xB0);
    image().U32(gfx::kPresetTableB + 4 * 3, 0xB3);
    image().U32(gfx::kPresetTableC + 4 * 1, 0xC1);
  }
  // Places the rectangle kind at (x, y) with a scale, builds its vertices and draws it.
  void PlaceAndDraw(GuestAddr a, float x, float y, float scale_x, float scale_y) {
    // The build and the draw go through the object's class table, so the quad must have been
    // constructed. The build reads the position and scale that Place stores and has to come after
    // it.
    QuadSpriteA::Place(g(), a, Vec2(x, y), scale_x, scale_y);
    rex::CallVirtual(g(), a, kQuadSpriteSlotBuildVertices);
    rex::CallVirtual(g(), a, Drawable::kSlotDraw);
  }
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
  template <class Q>
  Q& View(GuestAddr quad) {
    // The reference points into guest memory, so a write through it is what the next routine
    // reads. The caller has to pick a Q whose layout fits the object.
    return g().ref<Q>(quad);
  }
  // The first n vertices of a kind, as (x, y).
  template <class Q>
  std::vector<std::pair<float, float>> Vertices(GuestAddr quad, size_t n) {
    std::vector<std::pair<float, float>> out;
    for (size_t i = 0; i < n; ++i) {
      // The index is used as it is, so n must stay within the kind's vertices: 3 for A and E, 16
      // for B, 2 for C and 5 for D.
      const QuadVertex& v = View<Q>(quad).vertex[i];
      out.emplace_back(v.x.get(), v.y.get());
    }
    return out;
  }
  template <class Q>
  uint32_t Colour(GuestAddr quad, int vertex) {
    // The packed word has alpha in its top byte, then red, green and blue: opaque red reads as
    // 0xFFFF0000 and opaque blue as 0xFF0000FF.
    return View<Q>(quad).vertex[vertex].colour.get();
  }
  static void Shape(QuadRectangle& r, float px, float py, float w, float h, float pivx, float pivy,
                    float sx, float sy) {
    // Size times scale gives the extent, and the pivot is a fraction of that extent. Setting the
    // four pairs together leaves nothing of an earlier Place in them.
    r.position = {px, py};
    r.size = {w, h};
    r.pivot = {pivx, pivy};
    r.scale = {sx, sy};
  }
};

// A fresh quad is a white unit rectangle in screen pixels, alpha blended, drawn with vertex preset
// 1 and pixel preset 0: placed, it covers its scale from the position.
TEST_F(QuadSprites, AFreshQuadDrawsAWhiteUnitRectangleAlphaBlendedInScreenPixels) {
  GuestAddr a = Alloc(sizeof(QuadSpriteA));
  // Junk goes in before Construct, so a field that Construct failed to write would show as
  // 0xDEADBEEF in the layer, the colours or the device state checked below.
  for (uint32_t i = 0; i < sizeof(QuadSpriteA); i += 4) g().set_u32(a + i, 0xDEADBEEF);
  EXPECT_EQ(QuadSpriteA::Construct(g(), a), a);
  EXPECT_EQ(View<QuadSpriteA>(a).header.layer.get(), 5u) << "the layer the draw lists sort it into";
  PlaceAndDraw(a, 10.0f, 20.0f, 8.0f, 4.0f);
  ASSERT_EQ(rec().draws().size(), 1u);
  const auto& d = rec().draws()[0];
  EXPECT_EQ(d.vertex_count, 3u);
  // The unit size times the scale (8, 4) puts the right edge at 10 + 8 = 18 and the bottom at 20 +
  // 4 = 24. A rectangle list takes three corners, here top left, top right and bottom left, and
  // the device derives the fourth.
  EXPECT_THAT((std::vector<float>{d.X(0), d.Y(0), d.X(1), d.Y(1), d.X(2), d.Y(2)}),
              ElementsAre(10.0f, 20.0f, 18.0f, 20.0f, 10.0f, 24.0f));
  // The packed colour sits at byte 8 of a vertex, after the two position floats. It is separate
  // from the quad's own colour, which reaches the shader as constant 0.
  for (uint32_t v = 0; v < 3; ++v) EXPECT_EQ(d.Word(v, 8), 0xFFFFFFFFu) << "vertex " << v;
  EXPECT_EQ(d.Constant(0), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_THAT((std::vector<uint32_t>{d.samplers[0].mag_filter, d.samplers[0].mip_filter,
                                     d.samplers[0].address_u, d.samplers[0].address_v}),
              ElementsAre(1u, 2u, 2u, 2u));
  EXPECT_EQ(d.State(d3d::RS::kAlphaBlendEnable), 1u);
  EXPECT_EQ(d.State(d3d::RS::kDestBlend), 7u) << "alpha blending";
  EXPECT_EQ(d.State(d3d::RS::kViewportEnable), 0u) << "screen pixels";
  EXPECT_THAT((std::vector<uint32_t>{d.vertex_shader, d.pixel_shader, d.vertex_declaration}),
              ElementsAre(0xC1u, 0xB0u, 0xA0u));
}

// The line and triangle kinds start opaque white at width and scale 1; setting the line's fields
// up again keeps the alpha it has. The base destructor and the deleting destructor put the base
// table back.
TEST_F(QuadSprites, FreshLinesAndTrianglesAreWhiteAtUnitWidthAndScale) {
  GuestAddr e = Alloc(sizeof(QuadSpriteE));
  QuadSpriteE::Construct(g(), e);
  View<QuadSpriteE>(e).position = {100.0f, 50.0f};
  View<QuadSpriteE>(e).size = {10.0f, 6.0f};
  // The position is the middle of the triangle's box. Half of 10 x 6 goes to either side, so the
  // flat edge runs from x 95 to 105 at y 50 - 3 = 47 and the tip is at (100, 53).
  QuadSpriteE::BuildVertices(g(), e);
  EXPECT_THAT(Vertices<QuadSpriteE>(e, 3),
              ElementsAre(Pair(95.0f, 47.0f), Pair(105.0f, 47.0f), Pair(100.0f, 53.0f)));
  for (int v = 0; v < 3; ++v) EXPECT_EQ(Colour<QuadSpriteE>(e, v), 0xFFFFFFFFu);

  GuestAddr c = Alloc(sizeof(QuadSpriteC));
  // Alpha is set ahead of Construct to show that Construct overwrites it: the first draw has alpha
  // 1. InitFields, run later over an alpha of 0.5, resets red, green, blue and the width but
  // leaves the 0.5.
  View<QuadSpriteC>(c).header.colour[3] = 0.5f;
  QuadSpriteC::Construct(g(), c);
  QuadSpriteC::Draw(g(), c);
  ASSERT_EQ(rec().draws().size(), 1u);
  // The line width state holds the bits of a float, hence the bit cast in the comparison.
  EXPECT_EQ(rec().draws()[0].State(d3d::RS::kLineWidth), std::bit_cast<uint32_t>(1.0f));
  EXPECT_EQ(rec().draws()[0].Constant(0), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(Colour<QuadSpriteC>(c, 1), 0xFFFFFFFFu);
  auto& line = View<QuadSpriteC>(c);
  line.header.colour[0] = 0.25f;
  line.header.colour[3] = 0.5f;
  line.width = 4.0f;
  QuadSpriteC::InitFields(g(), c);
  QuadSpriteC::Draw(g(), c);
  ASSERT_EQ(rec().draws().size(), 2u);
  EXPECT_EQ(rec().draws()[1].State(d3d::RS::kLineWidth), std::bit_cast<uint32_t>(1.0f));
  EXPECT_EQ(rec().draws()[1].Constant(0), (std::array<float, 4>{1.0f, 1.0f, 1.0f, 0.5f}));

  GuestAddr q = Alloc(sizeof(QuadSpriteA));
  QuadSpriteA::Construct(g(), q);
  QuadSprite::Destruct(g(), q);
  EXPECT_EQ(View<QuadSpriteHeader>(q).vtable.get(), QuadSprite::kVTable);
  // This block comes from the guest heap because slot 5 with argument 1 gives it back to that
  // heap; a block size of 0 afterwards shows that it is gone.
  GuestAddr heap_quad = crt::OperatorNew(g(), sizeof(QuadSpriteD));
  QuadSpriteD::Construct(g(), heap_quad);
  rex::CallVirtual(g(), heap_quad, 5, 1u);  // the deleting destructor frees it
  EXPECT_EQ(heap().BlockSize(heap_quad), 0u);
}

// Each kind's own class table, as the program binds it over the image's words, answers the draw
// lists: slot 6 builds the kind's vertices, the dispatch draws it in its layer through slot 0 with
// the kind's primitive and vertex count, and slots 3 and 4 keep it out of both pass lists.
TEST_F(QuadSprites, EveryKindDrawsFromTheDrawListsThroughItsClassTable) {
  // The construct routines share one signature, so a single loop can run the kinds from a table. A
  // new kind is covered once it has a row here.
  struct Kind {
    const char* name;
    GuestAddr (*construct)(rex::Guest, GuestAddr);
    uint32_t size, primitive, vertices;
  };
  const Kind kinds[] = {
      {"A", &QuadSpriteA::Construct, sizeof(QuadSpriteA), d3d::kPrimRectList, 3},
      {"B", &QuadSpriteB::Construct, sizeof(QuadSpriteB), d3d::kPrimQuadList, 16},
      {"C", &QuadSpriteC::Construct, sizeof(QuadSpriteC), d3d::kPrimLineList, 2},
      {"D", &QuadSpriteD::Construct, sizeof(QuadSpriteD), d3d::kPrimLineStrip, 5},
      {"E", &QuadSpriteE::Construct, sizeof(QuadSpriteE), d3d::kPrimTriangleList, 3},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    // Without the clear, draws()[0] would still be the draw of the kind before.
    d3d::Recording().Clear();
    GuestAddr q = Alloc(k.size);
    k.construct(g(), q);
    View<QuadSpriteHeader>(q).layer = 3;
    // A sentinel the build overwrites: every fresh kind builds vertex 0 near the origin.
    View<QuadSpriteA>(q).vertex[0].x = 77.0f;
    rex::CallVirtual(g(), q, kQuadSpriteSlotBuildVertices);
    EXPECT_NE(View<QuadSpriteA>(q).vertex[0].x.get(), 77.0f) << "slot 6 builds the vertices";
    RegisterDrawable(g(), q);
    EXPECT_EQ(ListCount(gfx::kFirstPassList), 0u);
    EXPECT_EQ(ListCount(gfx::kSecondPassList), 0u);
    DrawDispatch(g());
    // From the second round on, a count of one also shows that the quad of the round before has
    // left its layer's list.
    ASSERT_EQ(rec().draws().size(), 1u);
    EXPECT_EQ(rec().draws()[0].primitive, k.primitive);
    EXPECT_EQ(rec().draws()[0].vertex_count, k.vertices);
  }
}

TEST_F(QuadSprites, RectangleKindsBuildWholePixelVertices) {
  GuestAddr a = Alloc(sizeof(QuadSpriteA)), d = Alloc(sizeof(QuadSpriteD));
  QuadSpriteA::Construct(g(), a);
  QuadSpriteD::Construct(g(), d);
  GuestAddr pos = Vec2(10.6f, 20.2f);
  QuadSpriteA::Place(g(), a, pos, 100.0f, 50.0f);
  QuadSpriteD::Place(g(), d, pos, 100.0f, 50.0f);
  View<QuadSpriteA>(a).rectangle.pivot = {0.5f, 0.5f};
  View<QuadSpriteD>(d).rectangle.pivot = {0.5f, 0.5f};
  rex::CallVirtual(g(), a, kQuadSpriteSlotBuildVertices);
  rex::CallVirtual(g(), d, kQuadSpriteSlotBuildVertices);
  // Half of 100 x 50 taken off (10.6, 20.2) is (-39.4, -4.8), which floors to (-40, -5); cutting
  // that corner toward zero would give (-39, -4). The far edges lie exactly 100 and 50 further on.
  EXPECT_THAT(Vertices<QuadSpriteA>(a, 3),
              ElementsAre(Pair(-40.0f, -5.0f), Pair(60.0f, -5.0f), Pair(-40.0f, 45.0f)));
  // A line strip must return to its start to close the outline, so kind D repeats its first corner
  // as the fifth vertex.
  EXPECT_THAT(Vertices<QuadSpriteD>(d, 5),
              ElementsAre(Pair(-40.0f, -5.0f), Pair(60.0f, -5.0f), Pair(60.0f, 45.0f),
                          Pair(-40.0f, 45.0f), Pair(-40.0f, -5.0f)));
  EXPECT_EQ(Colour<QuadSpriteA>(a, 2), 0xFFFFFFFFu);

  // A negative position floors toward minus infinity.
  Shape(View<QuadSpriteA>(a).rectangle, -0.5f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 4.0f, 4.0f);
  QuadSpriteA::BuildVertices(g(), a);
  // Cutting toward zero would give 0 here. The right edge, -0.5 + 4 = 3.5, lands on 3, so the
  // rectangle stays four pixels wide.
  EXPECT_EQ(View<QuadSpriteA>(a).vertex[0].x.get(), -1.0f);
  EXPECT_EQ(View<QuadSpriteA>(a).vertex[1].x.get(), 3.0f);
}

TEST_F(QuadSprites, QuadrantKindSplitsAndShadesByEdges) {
  GuestAddr b = Alloc(sizeof(QuadSpriteB));
  QuadSpriteB::Construct(g(), b);
  Shape(View<QuadSpriteB>(b).rectangle, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 10.0f, 20.0f);
  QuadSpriteB::BuildVertices(g(), b);
  auto v = Vertices<QuadSpriteB>(b, 16);
  // The 10 x 20 rectangle splits at (5, 10) into four quads of four vertices, each going round
  // from its top left corner. They come in the order top left, top right, bottom right, bottom
  // left, so vertices 8 to 11 are the bottom right quad.
  EXPECT_THAT(
      std::vector(v.begin(), v.begin() + 4),
      ElementsAre(Pair(0.0f, 0.0f), Pair(5.0f, 0.0f), Pair(5.0f, 10.0f), Pair(0.0f, 10.0f)));
  EXPECT_THAT(
      std::vector(v.begin() + 8, v.begin() + 12),
      ElementsAre(Pair(5.0f, 10.0f), Pair(10.0f, 10.0f), Pair(10.0f, 20.0f), Pair(5.0f, 20.0f)));

  // SetColour writes all sixteen vertices and so has to come first; the top and bottom setters
  // then overwrite just the four vertices on their own edge.
  QuadSpriteB::SetColour(g(), b, Rgba(0.5f, 0.5f, 0.5f, 1.0f));
  QuadSpriteB::SetTopColour(g(), b, Rgba(1.0f, 0.0f, 0.0f, 1.0f));
  QuadSpriteB::SetBottomColour(g(), b, Rgba(0.0f, 0.0f, 1.0f, 1.0f));
  for (int i = 0; i < 16; ++i) {
    // The eight vertices on the middle line keep the grey, so the device blends from each edge
    // colour to grey. Half of 255 is 127.5 and the fraction is dropped, which gives 0x7F and not
    // 0x80.
    uint32_t expected = (i == 0 || i == 1 || i == 4 || i == 5)       ? 0xFFFF0000u
                        : (i == 10 || i == 11 || i == 14 || i == 15) ? 0xFF0000FFu
                                                                     : 0xFF7F7F7Fu;
    EXPECT_EQ(Colour<QuadSpriteB>(b, i), expected) << "vertex " << i;
  }
  QuadSpriteB::SetColour(g(), b, Rgba(0.0f, 1.0f, 0.0f, 1.0f));  // last: all sixteen
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Colour<QuadSpriteB>(b, i), 0xFF00FF00u);
}

TEST_F(QuadSprites, PackedChannelsWrapInTheirByte) {
  GuestAddr b = Alloc(sizeof(QuadSpriteB));
  QuadSpriteB::Construct(g(), b);
  image().F32(gfx::kColourScale, 1.0f);  // the channel value is the product itself
  // A channel is not clamped to 0..255: the fraction is cut and the low byte kept, so 300 becomes
  // 300 - 256 = 44 and -1 becomes 255. The huge value gives 255, as the low byte of a saturated
  // integer would, and NaN gives 0.
  struct Case {
    float channel;
    uint32_t byte;
  } cases[] = {{255.0f, 255}, {256.0f, 0}, {300.0f, 44}, {-1.0f, 255},
               {12.9f, 12},   {-0.5f, 0},  {NAN, 0},     {1e30f, 255}};
  for (const auto& c : cases) {
    QuadSpriteB::SetColour(g(), b, Rgba(c.channel, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ((Colour<QuadSpriteB>(b, 0) >> 16) & 0xFF, c.byte) << c.channel;
  }
}

TEST_F(QuadSprites, LineAndTriangleKinds) {
  GuestAddr c = Alloc(sizeof(QuadSpriteC));
  QuadSpriteC::Construct(g(), c);
  QuadSpriteC::SetPoints(g(), c, Vec2(1.25f, 2.5f), Vec2(-3.75f, 4.0f), 2.0f);
  QuadSpriteC::BuildVertices(g(), c);
  // Line ends keep their fractions, unlike the corners of the rectangle and triangle kinds, which
  // are floored.
  EXPECT_THAT(Vertices<QuadSpriteC>(c, 2), ElementsAre(Pair(1.25f, 2.5f), Pair(-3.75f, 4.0f)));

  GuestAddr e = Alloc(sizeof(QuadSpriteE));
  QuadSpriteE::Construct(g(), e);
  View<QuadSpriteE>(e).vertex[0].colour = 0x11223344u;
  QuadSpriteE::Place(g(), e, Vec2(100.5f, 50.0f), 2.0f);
  View<QuadSpriteE>(e).size = {10.0f, 6.0f};
  QuadSpriteE::BuildVertices(g(), e);
  // Scale 2 doubles the half extents to 10 and 6. The x values 90.5, 110.5 and 100.5 floor to 90,
  // 110 and 100, while y comes out whole at 50 - 6 and 50 + 6.
  EXPECT_THAT(Vertices<QuadSpriteE>(e, 3),
              ElementsAre(Pair(90.0f, 44.0f), Pair(110.0f, 44.0f), Pair(100.0f, 56.0f)));
  QuadSpriteE::Draw(g(), e);
  EXPECT_EQ(Colour<QuadSpriteE>(e, 0),
            0x11223344u);  // neither Place nor Draw touch the vertex colours
  EXPECT_EQ(Colour<QuadSpriteE>(e, 1), 0xFFFFFFFFu);
}

TEST_F(QuadSprites, ALineNotWiderThanTheLowConstantDrawsNothing) {
  GuestAddr c = Alloc(sizeof(QuadSpriteC));
  QuadSpriteC::Construct(g(), c);
  // NaN compares false with everything, so it is skipped only as long as the draw asks whether the
  // width is greater than the constant. A test for "less or equal" would let it through.
  for (float w : {0.0f, -1.0f, NAN}) {
    View<QuadSpriteC>(c).width = w;
    QuadSpriteC::Draw(g(), c);
  }
  // No call at all is recorded, not even a state change, so the width must be checked before the
  // material is applied.
  EXPECT_TRUE(rec().calls().empty());
  View<QuadSpriteC>(c).width = 3.0f;
  QuadSpriteC::Draw(g(), c);
  ASSERT_EQ(rec().draws().size(), 1u);
  EXPECT_EQ(rec().draws()[0].primitive, 2u);
  EXPECT_EQ(rec().draws()[0].State(d3d::RS::kLineWidth), std::bit_cast<uint32_t>(3.0f));
}

TEST_F(QuadSprites, DrawAppliesTheMaterialAndHandsTheColourAsConstantZero) {
  GuestAddr a = Alloc(sizeof(QuadSpriteA));
  QuadSpriteA::Construct(g(), a);
  auto& header = View<QuadSpriteA>(a).header;
  for (int i = 0; i < 4; ++i) header.colour[i] = 0.25f * float(i + 1);
  // Entry 3 of table B is the 0xB3 planted by the fixture; the other two presets keep the values
  // from Construct.
  header.material.presetB = 3;
  SetBlendAdditiveAt48(g(), a);
  header.material.sampler.mipFilter = 1;
  PlaceAndDraw(a, 0.0f, 0.0f, 8.0f, 4.0f);
  ASSERT_EQ(rec().draws().size(), 1u);
  const auto& d = rec().draws()[0];
  EXPECT_EQ(d.primitive, 8u);
  EXPECT_EQ(d.vertex_count, 3u);
  EXPECT_EQ(d.stride, 12u);
  EXPECT_EQ(d.X(1), 8.0f);
  // The header colour was changed but the vertex colour is still white: the quad's colour travels
  // in constant 0 alone.
  EXPECT_EQ(d.Word(1, 8), 0xFFFFFFFFu);
  EXPECT_EQ(d.Constant(0), (std::array<float, 4>{0.25f, 0.5f, 0.75f, 1.0f}));
  // Pending bits count from the top, so the highest bit stands for constant 0 here and for sampler
  // 0 in the next check.
  EXPECT_EQ(d.constant_pending[0] >> 63, 1u);
  EXPECT_EQ(d.fetch_pending, 0x80000000u);
  EXPECT_THAT((std::vector<uint32_t>{d.samplers[0].mag_filter, d.samplers[0].mip_filter,
                                     d.samplers[0].address_u}),
              ElementsAre(1u, 1u, 2u));
  EXPECT_EQ(d.State(d3d::RS::kAlphaBlendEnable), 1u);
  EXPECT_EQ(d.State(d3d::RS::kDestBlend), 1u);
  EXPECT_EQ(d.State(d3d::RS::kViewportEnable), 0u);
  EXPECT_EQ(d.State(d3d::RS::kZEnable), 0u);
  EXPECT_THAT((std::vector<uint32_t>{d.vertex_shader, d.pixel_shader, d.vertex_declaration}),
              ElementsAre(0xC1u, 0xB3u, 0xA0u));

  // A second quad with the same presets costs no preset call.
  d3d::Recording().Clear();
  // Clearing drops the recorded calls but not the remembered preset numbers, so this draw finds
  // its presets already set.
  rex::CallVirtual(g(), a, Drawable::kSlotDraw);
  EXPECT_EQ(rec().Count("D3DDevice_SetPixelShader") + rec().Count("D3DDevice_SetVertexShader") +
                rec().Count("D3DDevice_SetVertexDeclaration"),
            0u);
}

}  // namespace
}  // namespace qf::test
