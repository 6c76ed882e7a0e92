// The text object: queuing with shadow and outline, storage of queued texts, measuring, glyph
// emission on the recording device, alignment, fixed pitch and the render-state bracket.
#include "core/text/text_object.h"

#include <bit>

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/text/font_table.h"
#include "platform/crt/std_string.h"
#include "tests/core/support/text_draw_fixture.h"

namespace qf::test {
namespace {

using TextObjectTest = TextDrawTest;

struct Quad {
  float x[4], y[4];
  uint16_t u[4], v[4];
  uint32_t mask;
};
// Every vertex position of a draw, in order.
using Point = std::pair<float, float>;
std::vector<Point> Corners(const d3d::DrawRecord& d) {
  std::vector<Point> out;
  for (uint32_t v = 0; v < d.vertex_count; ++v) out.push_back({d.X(v), d.Y(v)});
  return out;
}
std::vector<Point> Shifted(std::vector<Point> points, float dx, float dy) {
  for (auto& [x, y] : points) x += dx, y += dy;
  return points;
}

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

// A constructed object draws through its table, in the text layer, with a shadow one unit to the
// right and down in the shadow colour, no outlines, unscaled and unturned, and takes the display
// rect of the video mode.
TEST_F(TextObjectTest, AFreshObjectDrawsThroughItsTableWithAShadowAndNoOutline) {
  const std::vector<Point> a = {{100, 200}, {114, 200}, {114, 224}, {100, 224}};
  uint32_t t = NewText();
  EXPECT_EQ(g().ref<Drawable>(t).layer.get(), 15u) << "the layer the draw lists sort it into";
  TextObjectDrawString(g(), t, Vec2(100, 200), Vec4(0.9f, 0.8f, 0.7f, 0.5f), Wide(u"A"), 0);
  d3d::StartRecording();
  rex::CallVirtual<void>(g(), t, Drawable::kSlotDraw);
  auto draws = TextDraws();
  ASSERT_EQ(draws.size(), 2u) << "the shadow, then the string";
  EXPECT_EQ(Corners(draws[0]), Shifted(a, 1, 1));
  EXPECT_EQ(draws[0].Constant(1), (std::array<float, 4>{0.1f, 0.2f, 0.3f, 0.5f}));
  EXPECT_EQ(Corners(draws[1]), a);
  EXPECT_EQ(draws[1].Constant(1), (std::array<float, 4>{0.9f, 0.8f, 0.7f, 0.5f}));

  GuestAddr mode = Alloc(sizeof(d3d::VideoMode));
  d3d::XGetVideoMode(g(), mode);
  EXPECT_EQ(T(t).displayWidth.get(), float(g().ref<d3d::VideoMode>(mode).width.get()));
  EXPECT_EQ(T(t).displayHeight.get(), float(g().ref<d3d::VideoMode>(mode).height.get()));
  EXPECT_TRUE(Nodes(t).empty()) << "the queue is empty after the draw";
}

TEST_F(TextObjectTest, NodeOrderShadowFourOutlinesThenTheString) {
  uint32_t t = NewText();
  T(t).outline = 1;
  T(t).scaleX = 2.0f;
  TextObjectDrawString(g(), t, Vec2(10, 20), Vec4(1, 1, 1, 0.5f), Wide(u"AB"), 6);
  auto nodes = Nodes(t);
  ASSERT_EQ(nodes.size(), 6u);
  // Shadow: the shadow offset, the shadow colour's rgb with the caller's alpha.
  EXPECT_EQ(nodes[0].offsetX.get(), 1.0f);
  EXPECT_EQ(nodes[0].colour[0].get(), 0.1f);
  EXPECT_EQ(nodes[0].colour[2].get(), 0.3f);
  EXPECT_EQ(nodes[0].colour[3].get(), 0.5f);
  // Outlines at (C1, C3), (C1, C1), (C3, C3), (C3, C1) with grey (C1 - a) x C2 and alpha C2 x a.
  const float offsets[4][2] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(nodes[1 + i].offsetX.get(), offsets[i][0]) << i;
    EXPECT_EQ(nodes[1 + i].offsetY.get(), offsets[i][1]) << i;
    EXPECT_EQ(nodes[1 + i].colour[0].get(), 0.25f);
    EXPECT_EQ(nodes[1 + i].colour[3].get(), 0.25f);
  }
  // The string last, unshifted, in the caller's colour.
  EXPECT_EQ(nodes[5].offsetX.get(), 0.0f);
  EXPECT_EQ(nodes[5].colour[3].get(), 0.5f);
  for (const auto& n : nodes) {
    EXPECT_EQ(n.anchorX.get(), 10.0f);
    EXPECT_EQ(n.scaleX.get(), 2.0f);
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
  uint32_t node = T(t).nodesBegin;
  EXPECT_EQ(stl::WString::Capacity(g(), node + kTextNodeText), 7u);
  EXPECT_EQ(stl::WString::Data(g(), node + kTextNodeText), node + kTextNodeText);
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), eight, 0);
  node = T(t).nodesBegin + sizeof(TextNode);
  EXPECT_GE(stl::WString::Capacity(g(), node + kTextNodeText), 8u);
  EXPECT_EQ(stl::WString::Read(g(), node + kTextNodeText), u"ABABABAB");
  uint32_t heap_text = stl::WString::Data(g(), node + kTextNodeText);
  EXPECT_NE(heap().BlockSize(heap_text), 0u);
  uint32_t storage = T(t).nodesBegin;
  TextObjectDraw(g(), t);
  EXPECT_EQ(T(t).nodesEnd.get(), T(t).nodesBegin.get());
  EXPECT_EQ(T(t).nodesBegin.get(), storage) << "the storage stays for the next frame";
  EXPECT_EQ(heap().BlockSize(heap_text), 0u) << "the heap text was freed";
  TextObjectDestruct(g(), t);
  EXPECT_EQ(T(t).nodesBegin.get(), 0u);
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
  T(t).scaleY = 2.0f;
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

TEST_F(TextObjectTest, MultiplyAddsAreFusedOnlyWhereTheGuestFusesThem) {
  uint32_t t = NewText();
  T(t).shadow = 0;
  d3d::StartRecording();
  // Line feed: spacing and scale 1 + 2^-12 from a pen at -(1 + 2^-11). The fused step keeps the
  // 2^-24 of the product that a rounded product would drop.
  T(t).scaleY = std::bit_cast<float>(0x3F800800u);
  T(t).originY = std::bit_cast<float>(0xBF801000u);
  rex::StoreU32(base(), font_ + 12, 0x3F800800);  // the font's line spacing
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), Wide(u"A\nA"), 0);
  TextObjectDraw(g(), t);
  EXPECT_EQ(Quads(TextDraws().at(0))[1].y[0], 0x1p-24f);

  // Cell height x scale + R: fused it floors to 13, multiplied and added apart to 12. Measuring
  // fuses; the drawn cell does not.
  T(t).originY = 0.0f;
  T(t).scaleY = std::bit_cast<float>(0x3FB5459Eu);
  image().U32(addr::kHalf, 0x3E6F07DE);
  rex::StoreU32(base(), font_, 0x41103C6A);  // the font's cell height
  EXPECT_EQ(MeasureText(g(), t, Wide(u"A"), false).height, 13.0f);
  d3d::Recording().Clear();
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), Wide(u"A"), 0);
  TextObjectDraw(g(), t);
  auto q = Quads(TextDraws().at(0));
  EXPECT_EQ(q[0].y[2] - q[0].y[0], 12.0f);
}

TEST_F(TextObjectTest, FixedPitchAdvancesByTheCellAndCentresNarrowGlyphs) {
  uint32_t t = NewText();
  T(t).shadow = 0;
  T(t).fixedPitch = 1;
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

TEST_F(TextObjectTest, WideCodesInFixedPitchTakeTheWideCell) {
  // Codes from 128 up are laid out in a cell of 24 texels and advance by W x sx; codes below 128
  // in one of 12, advancing by (W x sx) x R. N is set apart from W x R here so that the narrow
  // full width (N) and the narrow advance (W) cannot stand in for each other. With sx = 1.5, R =
  // 0.5, W = 24, N = 10, the font's cell height 24 and the anchor (10, 40):
  //   'A' (14 texels, wider than 11): full narrow width floor(10 x 1.5 + 0.5) = 15, bearing
  //       floor(Z + R) = 0: x 10..25; the pen moves by 0 + 24 x 1.5 x 0.5 = 18, to 28.
  //   U+3042 (glyph 0, 10 texels, narrower than 24): width floor(10 x 1.5 + 0.5) = 15, bearing
  //       floor(0.5 - (24 - 10) x 0.5 x 1.5) = -10: x 38..53; the pen moves by -10 + 36, to 64.
  //   'B' (12 texels): full narrow width again: x 64..79.
  // A wide glyph of 24 texels or more fills the wide cell: width floor(24 x 1.5 + 0.5) = 36.
  image().F32(addr::kFloat820011E4, 10.0f);
  uint32_t glyph0_width = glyph_data_ + 28 + 2 * 127 + 10;
  uint32_t t = NewText();
  T(t).shadow = 0;
  T(t).fixedPitch = 1;
  T(t).scaleX = 1.5f;
  EXPECT_EQ(GetTextWidth(g(), t, Wide(u"A\u3042B")), 15.0f + 36.0f + 15.0f);
  d3d::StartRecording();
  auto quad = [](float x0, float x1, float y0) {
    return std::vector<Point>{{x0, y0}, {x1, y0}, {x1, y0 + 24}, {x0, y0 + 24}};
  };
  auto concat = [](std::vector<std::vector<Point>> quads) {
    std::vector<Point> out;
    for (auto& q : quads) out.insert(out.end(), q.begin(), q.end());
    return out;
  };
  TextObjectDrawString(g(), t, Vec2(10, 40), Vec4(1, 1, 1, 1), Wide(u"A\u3042B"), 0);
  TextObjectDraw(g(), t);
  auto draws = TextDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(Corners(draws[0]), concat({quad(10, 25, 40), quad(38, 53, 40), quad(64, 79, 40)}));
  EXPECT_EQ(Quads(draws[0])[1].u[1], 110u) << "the wide code draws glyph 0";

  rex::StoreU16(base(), glyph0_width, 30);
  d3d::Recording().Clear();
  TextObjectDrawString(g(), t, Vec2(0, 0), Vec4(1, 1, 1, 1), Wide(u"\u3042\u3042"), 0);
  TextObjectDraw(g(), t);
  EXPECT_EQ(Corners(TextDraws().at(0)), concat({quad(0, 36, 0), quad(36, 72, 0)}));
}

TEST_F(TextObjectTest, SlantAndRotationMoveTheCorners) {
  // "AB" with the fixture's font (R = 0.5, U = 1, cell 24, baseline 20): 'A' has bearing
  // floor(1 + 0.5 - 1) = 0 and width 14, 'B' bearing floor(0 + 0.5 - 1) = -1 and width 12.
  // The slant moves the two upper corners right. A rotation turns each corner about
  // (x + origin x, y - baseline + origin y), the anchor unfloored; at 90 degrees (cos 0, sin 1) a
  // corner at (cx + dx, cy + dy) goes to (cx - dy, cy + dx). The slant is applied first.
  // Pen (100, 200): A spans x 100..114, B 115..127, y 200..224.
  const std::vector<Point> slanted = {{102.5f, 200}, {116.5f, 200}, {114, 224}, {100, 224},
                                      {117.5f, 200}, {129.5f, 200}, {127, 224}, {115, 224}};
  // Pen floor(100.5) + 8 = 108, floor(200.25) + 4 = 204; centre (108.5, 184.25).
  // A: corners x 108, 122, y 204, 228: dx -0.5, 13.5, dy 19.75, 43.75.
  // B: corners x 123, 135: dx 14.5, 26.5.
  const std::vector<Point> turned = {{88.75f, 183.75f}, {88.75f, 197.75f}, {64.75f, 197.75f},
                                     {64.75f, 183.75f}, {88.75f, 198.75f}, {88.75f, 210.75f},
                                     {64.75f, 210.75f}, {64.75f, 198.75f}};
  // The same with the upper corners of A at x 110 and 124 (dx 1.5, 15.5), of B at 125 and 137.
  const std::vector<Point> slanted_turned = {
      {88.75f, 185.75f}, {88.75f, 199.75f}, {64.75f, 197.75f}, {64.75f, 183.75f},
      {88.75f, 200.75f}, {88.75f, 212.75f}, {64.75f, 210.75f}, {64.75f, 198.75f}};
  // The corners of "rotation 90" turned by cos 0.6, sin 0.8 (the floats nearest), worked out
  // apart from this code in exact arithmetic, rounded to single precision at each step: the dy
  // product first, then one fused multiply-add with dx, then the sum with the centre. B's
  // lower-right y would be 231.700012 if the multiply-add were not fused.
  const std::vector<Point> turned_by_0_6 = {{92.4000015f, 195.699997f}, {100.800003f, 206.899994f},
                                            {81.5999985f, 221.300003f}, {73.1999969f, 210.100006f},
                                            {101.400002f, 207.699997f}, {108.599998f, 217.300003f},
                                            {89.4000015f, 231.699997f}, {82.1999969f, 222.100006f}};
  struct Case {
    const char* name;
    float slant;
    bool rotate;
    float cos, sin;
    Point anchor, origin;
    const std::vector<Point>& corners;
  } cases[] = {
      {"slant 2.5", 2.5f, false, 0, 1, {100, 200}, {0, 0}, slanted},
      {"rotation 90", 0, true, 0, 1, {100.5f, 200.25f}, {8, 4}, turned},
      {"slant 2 then rotation 90", 2, true, 0, 1, {100.5f, 200.25f}, {8, 4}, slanted_turned},
      {"rotation 0.6 0.8", 0, true, 0.6f, 0.8f, {100.5f, 200.25f}, {8, 4}, turned_by_0_6},
  };
  d3d::StartRecording();
  for (const auto& c : cases) {
    uint32_t t = NewText();
    T(t).shadow = 0;
    T(t).slant = c.slant;
    T(t).rotate = c.rotate;
    T(t).rotCos = c.cos;
    T(t).rotSin = c.sin;
    T(t).originX = c.origin.first;
    T(t).originY = c.origin.second;
    d3d::Recording().Clear();
    TextObjectDrawString(g(), t, Vec2(c.anchor.first, c.anchor.second), Vec4(1, 1, 1, 1),
                         Wide(u"AB"), 0);
    TextObjectDraw(g(), t);
    EXPECT_EQ(Corners(TextDraws().at(0)), c.corners) << c.name;
  }
}

TEST_F(TextObjectTest, ShadowAndOutlineCopiesAreDisplacedByTheirOffsets) {
  // "A" at (100, 200) spans x 100..114, y 200..224. The copies are drawn shadow first (offset
  // (3, 5) here), then the outlines at (C1, C3), (C1, C1), (C3, C3), (C3, C1) with C1 = 1 and
  // C3 = -1, then the string itself; each in its own colour (alpha 0.5: outline grey
  // (1 - 0.5) x 0.5 = 0.25, alpha 0.5 x 0.5 = 0.25). The offset is added after the rotation:
  // turned by 90 degrees about (100, 180), A's corners are (80, 180), (80, 194), (56, 194),
  // (56, 180), and the shadow's are those moved by (3, 5).
  const std::vector<Point> a = {{100, 200}, {114, 200}, {114, 224}, {100, 224}};
  uint32_t t = NewText();
  T(t).outline = 1;
  T(t).shadowX = 3.0f;
  T(t).shadowY = 5.0f;
  d3d::StartRecording();
  TextObjectDrawString(g(), t, Vec2(100, 200), Vec4(0.9f, 0.8f, 0.7f, 0.5f), Wide(u"A"), 0);
  TextObjectDraw(g(), t);
  auto draws = TextDraws();
  ASSERT_EQ(draws.size(), 6u);
  const float offsets[6][2] = {{3, 5}, {1, -1}, {1, 1}, {-1, -1}, {-1, 1}, {0, 0}};
  const std::array<float, 4> colours[6] = {
      {0.1f, 0.2f, 0.3f, 0.5f},     {0.25f, 0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f, 0.25f},
      {0.25f, 0.25f, 0.25f, 0.25f}, {0.25f, 0.25f, 0.25f, 0.25f}, {0.9f, 0.8f, 0.7f, 0.5f}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Corners(draws[i]), Shifted(a, offsets[i][0], offsets[i][1])) << "draw " << i;
    EXPECT_EQ(draws[i].Constant(1), colours[i]) << "draw " << i;
  }

  T(t).outline = 0;
  T(t).rotate = 1;
  T(t).rotCos = 0.0f;
  T(t).rotSin = 1.0f;
  d3d::Recording().Clear();
  TextObjectDrawString(g(), t, Vec2(100, 200), Vec4(1, 1, 1, 1), Wide(u"A"), 0);
  TextObjectDraw(g(), t);
  draws = TextDraws();
  ASSERT_EQ(draws.size(), 2u);
  const std::vector<Point> turned = {{80, 180}, {80, 194}, {56, 194}, {56, 180}};
  EXPECT_EQ(Corners(draws[0]), Shifted(turned, 3, 5));
  EXPECT_EQ(Corners(draws[1]), turned);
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
  T(t).saveStates = 1;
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
  EXPECT_EQ(T(t).nodesEnd.get(), T(t).nodesBegin.get());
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
  EXPECT_EQ(TextSetScaleAndMeasure(g(), t, Wide(u"AB"), 100, 1.0f), 1.0f);
  EXPECT_EQ(TextSetScaleAndMeasure(g(), t, 0, 100, 0.75f), 0.75f);
  // Width 27 against 13.5: half the stored scale, which stays stored.
  EXPECT_EQ(TextSetScaleAndMeasure(g(), t, Wide(u"AB"), 13.5f, 1.0f), 0.5f);
  EXPECT_EQ(T(t).scaleX.get(), 1.0f);
  // From the guest: r3 the object, r4 the text, f1 the limit, f2 the scale; result in f1.
  ctx().r3.u64 = t;
  ctx().r4.u64 = Wide(u"AB");
  ctx().r5.u64 = ctx().r6.u64 = 0;
  ctx().f[1].f64 = 13.5;
  ctx().f[2].f64 = 1.0;
  rex::GuestEntry<&TextSetScaleAndMeasure>(ctx(), base());
  EXPECT_EQ(ctx().f[1].f64, 0.5);
}

TEST_F(TextObjectTest, DestructorUnlinksFromItsOwnersList) {
  uint32_t list = Alloc(sizeof(OrderedListHead)), a = NewText(), b = NewText(), c = NewText();
  // list {first a, last c}; a <-> b <-> c through their links.
  auto link = [&](uint32_t t) { return t + uint32_t(offsetof(TextObject, link)); };
  uint32_t la = link(a), lb = link(b), lc = link(c);
  auto& head = g().ref<OrderedListHead>(list);
  head.first = la;
  head.last = lc;
  T(a).link = {list, 0u, 0u, lb};
  T(b).link = {list, 0u, la, lc};
  T(c).link = {list, 0u, lb, 0u};
  TextObjectDestruct(g(), b);
  EXPECT_EQ(T(a).link.next, lc);
  EXPECT_EQ(T(c).link.prev, la);
  EXPECT_EQ(T(b).link.list, 0u);
  TextObjectDestruct(g(), a);
  EXPECT_EQ(head.first, lc);
  TextObjectDestruct(g(), c);
  EXPECT_EQ(head.last, 0u);
}

// With the guest heap full, every string queued is refused: a node that fits keeps an empty text,
// one that does not fit is dropped. Each kind of refusal is logged once and then counted, so 10,000
// strings of each leave a handful of lines, not one per string (nor one per refused request).
TEST_F(TextObjectTest, AFullHeapLogsARefusedStringOnceAndCountsTheRest) {
  constexpr int kStrings = 10000;
  const uint32_t roomy = NewText(), fresh = NewText();
  const uint32_t at = Vec2(0, 0), colour = Vec4(1, 1, 1, 1);
  const uint32_t short_text = Wide(u"A"), long_text = Wide(u"longer than a node holds");
  for (int i = 0; i < kStrings; ++i) TextObjectDrawString(g(), roomy, at, colour, short_text, 0);
  const size_t nodes = Nodes(roomy).size();  // the shadow's and the text's
  TextObjectDraw(g(), roomy);                // empties the list, which keeps its room
  // Every block the heap has left, the largest first.
  for (uint32_t size = 1u << 30; size >= 16; size /= 2) {
    while (heap().Alloc(size)) {
    }
  }
  logs().Clear();

  for (int i = 0; i < kStrings; ++i) {
    TextObjectDrawString(g(), roomy, at, colour, long_text, 0);
    TextObjectDrawString(g(), fresh, at, colour, long_text, 0);
  }
  EXPECT_EQ(Nodes(roomy).size(), nodes) << "the nodes fit";
  EXPECT_EQ(QueuedTexts(roomy).back(), "") << "their texts do not";
  EXPECT_TRUE(Nodes(fresh).empty()) << "no node fits";
  EXPECT_EQ(logs().Count("no memory for a queued text; it draws nothing"), 5u);
  EXPECT_EQ(logs().Count("no memory for queued text; the string is dropped"), 5u);
  EXPECT_EQ(logs().Count("the string is dropped (10000 times)"), 1u) << "every refusal counted";
  EXPECT_LE(logs().lines().size(), 20u);
}

}  // namespace
}  // namespace qf::test
