// The text object: queuing with shadow and outline, storage of queued texts, measuring, glyph
// emission on the recording device, alignment, fixed pitch and the render-state bracket.
#include "core/text/text_object.h"
#include "core/text/font_table.h"
#include "platform/std_string.h"
#include "tests/core/support/text_draw_fixture.h"

namespace qf::test {
namespace {

using TextObjectTest = TextDrawTest;

struct Quad {
  float x[4], y[4];
  uint16_t u[4], v[4];
  uint32_t mask;
};
std::vector<Quad> Quads(const d3d::DrawRecord& d) {
  std::vector<Quad> out;
  for (uint32_t q = 0; q < d.vertex_count / 4; ++q) {
    Quad k{};
    for (uint32_t i = 0; i < 4; ++i) {
      k.x[i] = d.X(4 * q + i);
      k.y[i] = d.Y(4 * q + i);
      uint32_t uv = d.Word(4 * q + i, 8);
      k.u[i] = uint16_t(uv >> 16);
      k.v[i] = uint16_t(uv);
    }
    k.mask = d.Word(4 * q, 12);
    out.push_back(k);
  }
  return out;
}

TEST_F(TextObjectTest, ConstructorDefaults) {
  uint32_t t = NewText();
  EXPECT_EQ(T(t).vtable.get(), kTextObjectVTable);
  EXPECT_EQ(T(t).layer.get(), 15u);
  EXPECT_EQ(T(t).scale_x.get(), 1.0f);
  EXPECT_EQ(T(t).rot_cos.get(), 1.0f);
  EXPECT_EQ(T(t).rot_sin.get(), 0.0f);
  EXPECT_EQ(T(t).display_width.get(), 1280.0f);
  EXPECT_EQ(T(t).display_height.get(), 720.0f);
  EXPECT_EQ(T(t).shadow, 1);
  EXPECT_EQ(T(t).outline, 0);
  EXPECT_EQ(T(t).shadow_x.get(), 1.0f);
  EXPECT_EQ(T(t).nodes_begin.get(), 0u);
}

TEST_F(TextObjectTest, NodeOrderShadowFourOutlinesThenTheString) {
  uint32_t t = NewText();
  T(t).outline = 1;
  T(t).scale_x = 2.0f;
  TextObjectDrawString(g(), t, Vec2(10, 20), Vec4(1, 1, 1, 0.5f), Wide(u"AB"), 6);
  auto nodes = Nodes(t);
  ASSERT_EQ(nodes.size(), 6u);
  // Shadow: the shadow offset, the shadow colour's rgb with the caller's alpha.
  EXPECT_EQ(nodes[0].offset_x.get(), 1.0f);
  EXPECT_EQ(nodes[0].colour[0].get(), 0.1f);
  EXPECT_EQ(nodes[0].colour[2].get(), 0.3f);
  EXPECT_EQ(nodes[0].colour[3].get(), 0.5f);
  // Outlines at (C1, C3), (C1, C1), (C3, C3), (C3, C1) with grey (C1 - a) x C2 and alpha C2 x a.
  const float offsets[4][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(nodes[1 + i].offset_x.get(), offsets[i][0]) << i;
    EXPECT_EQ(nodes[1 + i].offset_y.get(), offsets[i][1]) << i;
    EXPECT_EQ(nodes[1 + i].colour[0].get(), 0.25f);
    EXPECT_EQ(nodes[1 + i].colour[3].get(), 0.25f);
  }
  // The string last, unshifted, in the caller's colour.
  EXPECT_EQ(nodes[5].offset_x.get(), 0.0f);
  EXPECT_EQ(nodes[5].colour[3].get(), 0.5f);
  for (const auto& n : nodes) {
    EXPECT_EQ(n.anchor_x.get(), 10.0f);
    EXPECT_EQ(n.scale_x.get(), 2.0f);
    EXPECT_EQ(n.flags.get(), 6u);
  }
  // With the defaults (shadow on, outline off): two nodes.
  uint32_t plain = NewText();
  TextObjectDrawString(g(), plain, Vec2(0, 0), Vec4(1, 1, 1, 1), Wide(u"A"), 0);
  EXPECT_EQ(Nodes(plain).size(), 2u);
}

TEST_F(TextObjectTest, SevenUnitsInlineEightOnTheHeapFreedWhenTheQueueEmpties) {
  uint32_t t = NewText();
  T(t).shadow = 0;
  uint32_t seven = Wide(u"ABABABA"), eight = Wide(u"ABABABAB");
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), seven, 0);
  uint32_t node = T(t).nodes_begin;
  EXPECT_EQ(stl::WString::Capacity(g(), node + kTextNodeText), 7u);
  EXPECT_EQ(stl::WString::Data(g(), node + kTextNodeText), node + kTextNodeText);
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), eight, 0);
  node = T(t).nodes_begin + sizeof(TextNode);
  EXPECT_GE(stl::WString::Capacity(g(), node + kTextNodeText), 8u);
  EXPECT_EQ(stl::WString::Read(g(), node + kTextNodeText), u"ABABABAB");
  uint32_t heap_text = stl::WString::Data(g(), node + kTextNodeText);
  EXPECT_NE(heap().BlockSize(heap_text), 0u);
  uint32_t storage = T(t).nodes_begin;
  TextObjectDraw(g(), t);
  EXPECT_EQ(T(t).nodes_end.get(), T(t).nodes_begin.get());
  EXPECT_EQ(T(t).nodes_begin.get(), storage) << "the storage stays for the next frame";
  EXPECT_EQ(heap().BlockSize(heap_text), 0u) << "the heap text was freed";
  TextObjectDestruct(g(), t);
  EXPECT_EQ(T(t).nodes_begin.get(), 0u);
}

TEST_F(TextObjectTest, MeasureWithLineFeedAndCarriageReturn) {
  uint32_t t = NewText();
  struct Case {
    std::u16string text;
    bool stop;
    float w, h;
  } cases[] = {
      {u"", false, 0, 24},                                // empty: width Z, height the line height
      {u"A", false, 14, 24},                              // 14 - floor(1 + 0.5 - 1)
      {u"B", false, 13, 24},                              // 12 - floor(0 + 0.5 - 1) = 12 + 1
      {u"AB", false, 27, 24},  {u"A\nB", false, 20, 54},  // max(14, 7 + 13); 24 + 30
      {u"A\nB", true, 14, 24}, {u"\r\rA\r", false, 14, 24},
  };
  for (const auto& c : cases) {
    uint32_t out = Alloc(8);
    TextObjectMeasure(g(), t, Wide(c.text), out, out + 4, c.stop);
    EXPECT_EQ(rex::LoadF32(base(), out), c.w) << "index " << (&c - cases);
    EXPECT_EQ(rex::LoadF32(base(), out + 4), c.h) << "index " << (&c - cases);
  }
  EXPECT_EQ(MeasureText(g(), t, 0, false).height, 0.0f) << "null text: (Z, Z)";
  EXPECT_EQ(GetTextWidth(g(), t, Wide(u"A\nB")), 20.0f);
  T(t).scale_y = 2.0f;
  EXPECT_EQ(FontGetLineHeight(g(), t), 30.0f) << "not multiplied by the vertical scale";
}

TEST_F(TextObjectTest, EmitsOneQuadPerCharacterAndZeroQuadsForBreaks) {
  uint32_t t = NewText();
  T(t).shadow = 0;
  TextObjectDrawString(g(), t, Vec2(100.7f, 200), Vec4(1, 0, 0, 1), Wide(u"A\nB"), 0);
  d3d::StartRecording();
  TextObjectDraw(g(), t);
  auto draws = TextDraws();
  ASSERT_EQ(draws.size(), 1u);
  ASSERT_EQ(draws[0].vertex_count, 12u);
  auto q = Quads(draws[0]);
  // A: pen floor(100.7) = 100, bearing 0, 14 wide, 24 high.
  EXPECT_EQ(std::vector<float>(q[0].x, q[0].x + 4), (std::vector<float>{100, 114, 114, 100}));
  EXPECT_EQ(std::vector<float>(q[0].y, q[0].y + 4), (std::vector<float>{200, 200, 224, 224}));
  EXPECT_EQ(std::vector<uint16_t>(q[0].u, q[0].u + 4), (std::vector<uint16_t>{0, 16, 16, 0}));
  EXPECT_EQ(std::vector<uint16_t>(q[0].v, q[0].v + 4), (std::vector<uint16_t>{0, 0, 24, 24}));
  EXPECT_EQ(q[0].mask, 0xFF000000u);
  // B on the next line: the line starts at the unfloored x, 30 lower; bearing -1.
  EXPECT_FLOAT_EQ(q[1].x[0], 101.7f);
  EXPECT_EQ(q[1].y[0], 230.0f);
  EXPECT_EQ(q[1].mask, 0x00FF0000u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(q[2].x[i], 0.0f) << "the line feed's quad is zero";
  // The colour went to float constant 1 for the draw.
  EXPECT_EQ(draws[0].Constant(1), (std::array<float, 4>{1, 0, 0, 1}));
  // Only carriage returns: only zero quads.
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), Wide(u"\r\r"), 0);
  d3d::Recording().Clear();
  TextObjectDraw(g(), t);
  draws = TextDraws();
  ASSERT_EQ(draws.size(), 1u);
  for (uint32_t v = 0; v < 8; ++v) EXPECT_EQ(draws[0].Word(v, 0), 0u);
}

TEST_F(TextObjectTest, FixedPitchAdvancesByTheCellAndCentresNarrowGlyphs) {
  uint32_t t = NewText();
  T(t).shadow = 0;
  T(t).fixed_pitch = 1;
  EXPECT_EQ(GetTextWidth(g(), t, Wide(u"AzB")), 36.0f) << "three codes below 128: 3 x 12";
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), Wide(u"AzB"), 0);
  d3d::StartRecording();
  TextObjectDraw(g(), t);
  auto q = Quads(TextDraws().at(0));
  EXPECT_EQ(q[0].x[0], 0.0f);  // A: wider than 11 texels: a full cell, bearing floor(0.5) = 0
  EXPECT_EQ(q[0].x[1], 12.0f);
  EXPECT_EQ(q[1].x[0], 13.0f);  // glyph 0 (10 wide): bearing floor(0.5 - 1) = -1, centred
  EXPECT_EQ(q[1].x[1], 23.0f);
  EXPECT_EQ(q[2].x[0], 24.0f);  // every character advanced by exactly 12
}

TEST_F(TextObjectTest, AlignmentFlags) {
  uint32_t t = NewText();
  T(t).shadow = 0;
  d3d::StartRecording();
  auto first_x = [&](std::u16string_view s, uint32_t flags, float x, float y) {
    d3d::Recording().Clear();
    TextObjectDrawString(g(), t, Vec2(x, y), Vec4(1, 1, 1, 1), Wide(s), flags);
    TextObjectDraw(g(), t);
    return Quads(TextDraws().at(0));
  };
  // Right-aligned: every line ends at the anchor.
  auto q = first_x(u"A\nB", kTextAlignRight, 300, 0);
  EXPECT_EQ(q[0].x[1], 300.0f);
  EXPECT_EQ(q[1].x[1], 300.0f);
  // Centred: floor(300 - 27 x 0.5) = 286.
  q = first_x(u"AB", kTextAlignCentre, 300, 0);
  EXPECT_EQ(q[0].x[0], 286.0f);
  // Bit 0 wins over bit 1.
  q = first_x(u"AB", kTextAlignRight | kTextAlignCentre, 300, 0);
  EXPECT_EQ(q[0].x[0], 273.0f);
  // Vertically centred: up by half the height.
  q = first_x(u"A", kTextCentreVertically, 0, 200);
  EXPECT_EQ(q[0].y[0], 188.0f);
  // Bit 3 changes nothing.
  q = first_x(u"A", 8, 5, 5);
  EXPECT_EQ(q[0].x[0], 5.0f);
}

TEST_F(TextObjectTest, EveryCornerCarriesItsTexelPairAndTheWholeMask) {
  // Texel values above 255 and a mask of four different fields show the byte order of each word.
  uint32_t glyph_b = glyph_data_ + 28 + 2 * 127 + 16 * kGlyphB;
  for (auto [off, v] : {std::pair{0, 0x0123}, {2, 0x0456}, {4, 0x0789}, {6, 0x0ABC}, {14, 0x1A2B}})
    rex::StoreU16(base(), glyph_b + off, uint16_t(v));
  uint32_t t = NewText();
  T(t).shadow = 0;
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), Wide(u"B"), 0);
  d3d::StartRecording();
  TextObjectDraw(g(), t);
  auto draws = TextDraws();
  ASSERT_EQ(draws.size(), 1u);
  auto q = Quads(draws[0]);
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(std::vector<uint16_t>(q[0].u, q[0].u + 4),
            (std::vector<uint16_t>{0x123, 0x789, 0x789, 0x123}));
  EXPECT_EQ(std::vector<uint16_t>(q[0].v, q[0].v + 4),
            (std::vector<uint16_t>{0x456, 0x456, 0xABC, 0xABC}));
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(draws[0].Word(i, 12), 0x11AA22BBu) << i;
}

TEST_F(TextObjectTest, RotationByZeroMatchesNoRotation) {
  uint32_t t = NewText();
  T(t).shadow = 0;
  d3d::StartRecording();
  TextObjectDrawString(g(), t, Vec2(40, 50), Vec4(1, 1, 1, 1), Wide(u"AB"), 0);
  TextObjectDraw(g(), t);
  T(t).rotate = 1;
  TextObjectDrawString(g(), t, Vec2(40, 50), Vec4(1, 1, 1, 1), Wide(u"AB"), 0);
  TextObjectDraw(g(), t);
  auto draws = TextDraws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].vertices, draws[1].vertices);
}

TEST_F(TextObjectTest, RenderStatesNestAndRestoreOnce) {
  uint32_t t = NewText();
  T(t).save_states = 1;
  d3d::D3DDevice_SetAlphaBlendEnable(g(), device_, 0);
  d3d::D3DDevice_SetZEnable(g(), device_, 1);
  d3d::StartRecording();
  SetQuadRenderStates(g(), t);
  SetQuadRenderStates(g(), t);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kAlphaBlendEnable), 1u);
  EXPECT_EQ(d3d::BoundTexture(0), texture_);
  SetTextRenderStates(g(), t);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kAlphaBlendEnable), 1u) << "inner end does nothing";
  SetTextRenderStates(g(), t);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kAlphaBlendEnable), 0u);
  EXPECT_EQ(d3d::RenderState(d3d::RS::kZEnable), 1u);
  EXPECT_EQ(d3d::BoundTexture(0), 0u);
  EXPECT_EQ(d3d::Recording().Count("D3DDevice_SetAlphaBlendEnable"), 2u)
      << "set once, restored once";
  EXPECT_EQ(T(t).nesting.get(), 0u);
  // An unmatched end leaves the count at zero, and the next begin still does the work.
  SetTextRenderStates(g(), t);
  EXPECT_EQ(T(t).nesting.get(), 0u);
  SetQuadRenderStates(g(), t);
  EXPECT_EQ(d3d::Recording().Count("D3DDevice_SetAlphaBlendEnable"), 3u);
}

TEST_F(TextObjectTest, WithoutTheSaveFlagTheTextStatesStayAndTheTexelScaleIsLoaded) {
  uint32_t t = NewText();
  SetQuadRenderStates(g(), t);
  SetTextRenderStates(g(), t);
  using d3d::RS;
  EXPECT_EQ(d3d::RenderState(RS::kAlphaBlendEnable), 1u);
  EXPECT_EQ(d3d::RenderState(RS::kSrcBlend), 6u);
  EXPECT_EQ(d3d::RenderState(RS::kDestBlend), 7u);
  EXPECT_EQ(d3d::RenderState(RS::kAlphaTestEnable), 1u);
  EXPECT_EQ(d3d::RenderState(RS::kAlphaRef), 8u);
  EXPECT_EQ(d3d::RenderState(RS::kZEnable), 0u);
  EXPECT_EQ(d3d::BoundTexture(0), texture_);
  EXPECT_EQ(d3d::ReadFetchField(g(), device_, 0, d3d::kFetchAddressU), 2u);
  EXPECT_EQ(d3d::ReadFetchField(g(), device_, 0, d3d::kFetchAddressV), 2u);
  uint32_t reg2 = device_ + d3d::kDeviceFloatConstants + 2 * 16;
  EXPECT_EQ(rex::LoadF32(base(), reg2), 1.0f / 256);
  EXPECT_EQ(rex::LoadF32(base(), reg2 + 4), 1.0f / 128);
  EXPECT_EQ(rex::LoadF32(base(), reg2 + 8), 0.0f);
}

TEST_F(TextObjectTest, NoVertexSpaceSkipsTheStringAndKeepsTheBracketBalanced) {
  uint32_t t = NewText();
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), Wide(u"AB"), 0);
  d3d::SetVertexSpace(0);
  d3d::StartRecording();
  TextObjectDraw(g(), t);
  EXPECT_TRUE(TextDraws().empty());
  EXPECT_EQ(T(t).nesting.get(), 0u);
  EXPECT_EQ(T(t).nodes_end.get(), T(t).nodes_begin.get());
  d3d::SetVertexSpace(256 * 1024);
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), Wide(u"AB"), 0);
  TextObjectDraw(g(), t);
  EXPECT_EQ(TextDraws().size(), 2u) << "shadow and string drawn once space is back";
}

TEST_F(TextObjectTest, MissingFontOrGlyphDrawsNothingAndMeasuresZero) {
  uint32_t t = NewText();
  T(t).shadow = 0;
  d3d::StartRecording();
  for (uint32_t index : {4u, 5u, 0xFFFFFFFFu}) {  // a missing font, indices past the table
    T(t).font = index;
    EXPECT_EQ(TextObjectGetFont(g(), t), 0u);
    EXPECT_EQ(GetTextWidth(g(), t, Wide(u"AB")), 0.0f);
    EXPECT_EQ(MeasureText(g(), t, Wide(u"AB"), false).height, 0.0f);
    EXPECT_EQ(FontGetLineHeight(g(), t), 0.0f);
    TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), Wide(u"AB"), 0);
    TextObjectDraw(g(), t);
    EXPECT_TRUE(TextDraws().empty());
    EXPECT_EQ(T(t).nesting.get(), 0u);
  }
  // A glyph index past the font's glyph count: that character draws nothing and has no width.
  T(t).font = 0u;
  rex::StoreU16(base(), glyph_data_ + 22 + 2 * 'B', 9);
  EXPECT_EQ(GetTextWidth(g(), t, Wide(u"AB")), 14.0f);
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), Wide(u"AB"), 0);
  TextObjectDraw(g(), t);
  auto q = Quads(TextDraws().at(0));
  EXPECT_EQ(q[0].x[1], 14.0f);
  EXPECT_EQ(q[1].x[1], 0.0f) << "its quad is a zero quad";
}

TEST_F(TextObjectTest, SetScaleAndMeasureFitsTheWidth) {
  uint32_t t = NewText();
  EXPECT_EQ(TextSetScaleAndMeasure(g(), t, 100, 1.0f, Wide(u"AB")), 1.0f);
  EXPECT_EQ(TextSetScaleAndMeasure(g(), t, 100, 0.75f, 0), 0.75f);
  // Width 27 against 13.5: half the stored scale, which stays stored.
  EXPECT_EQ(TextSetScaleAndMeasure(g(), t, 13.5f, 1.0f, Wide(u"AB")), 0.5f);
  EXPECT_EQ(T(t).scale_x.get(), 1.0f);
}

TEST_F(TextObjectTest, DestructorUnlinksFromItsOwnersList) {
  uint32_t list = Alloc(8), a = NewText(), b = NewText(), c = NewText();
  // list {first a, last c}; a <-> b <-> c, links at +172 (list), +180 prev, +184 next; the
  // neighbours' fields are at +8 (prev) and +12 (next) of their link.
  uint32_t la = a + 172, lb = b + 172, lc = c + 172;
  image().Words(list, {la, lc});
  image().Words(la, {list, 0, 0, lb});
  image().Words(lb, {list, 0, la, lc});
  image().Words(lc, {list, 0, lb, 0});
  TextObjectDestruct(g(), b);
  EXPECT_EQ(rex::LoadU32(base(), la + 12), lc);
  EXPECT_EQ(rex::LoadU32(base(), lc + 8), la);
  EXPECT_EQ(T(b).link_list.get(), 0u);
  TextObjectDestruct(g(), a);
  EXPECT_EQ(rex::LoadU32(base(), list), lc);
  TextObjectDestruct(g(), c);
  EXPECT_EQ(rex::LoadU32(base(), list + 4), 0u);
}

}  // namespace
}  // namespace qf::test
