// A fixed text scene drawn the way a frame draws it (queued strings, registration, the draw
// dispatch, the object's draw slot, glyph emission into the recording device), its vertex bytes
// hashed and held to a pinned value: any change to the bytes any glyph path writes shows here.
#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/text/text_object.h"
#include "tests/core/support/text_draw_fixture.h"

namespace qf::test {
namespace {

using TextSceneHash = TextDrawTest;

// FNV-1a, 64 bits, over each draw's vertex count (4 bytes, low first) and its vertex bytes as the
// device received them (guest byte order).
uint64_t HashDraws(const std::vector<d3d::DrawRecord>& draws) {
  uint64_t h = 0xCBF29CE484222325ull;
  auto add = [&h](uint8_t byte) {
    h ^= byte;
    h *= 0x100000001B3ull;
  };
  for (const auto& d : draws) {
    for (int i = 0; i < 4; ++i) add(uint8_t(d.vertex_count >> (8 * i)));
    for (uint8_t byte : d.vertices) add(byte);
  }
  return h;
}

// The pinned hash of the scene below. Established by drawing the scene with the glyph emission as
// it was first written (commit 120b851: each vertex field stored through the guest-memory
// accessors, floor from the C library) and again with the present, faster emission: both gave
// this value, and both pass the glyphs checked one by one below, which were worked out by hand
// from the layout rules (the rotated ones in exact arithmetic), independently of either. A change
// of the scene or of the layout rules is pinned again the same way.
constexpr uint64_t kSceneHash = 0xA9454193BE13220Bull;

TEST_F(TextSceneHash, FixedSceneDrawsThePinnedVertexBytes) {
  InitDrawLayerLists(g());
  InitDrawPassLists(g());
  // The pass queries of the text object's table answer no.
  uint32_t no = NextFakeAddress();
  FakeReturning(no, 0);
  for (uint32_t slot = 1; slot <= 4; ++slot) image().U32(TextObject::kVTable + 4 * slot, no);
  auto say = [&](uint32_t t, float x, float y, std::u16string_view s, uint32_t flags) {
    TextObjectDrawString(g(), t, Vec2(x, y), Vec4(1, 0.5f, 0.25f, 1), Wide(s), flags);
  };

  // Proportional pitch with the default drop shadow: alignment, vertical centring, scales, codes
  // without a glyph of their own, and the flag without effect.
  uint32_t plain = NewText();
  say(plain, 100.7f, 200, u"AB", 0);
  say(plain, 300, 50, u"A\nB\r", kTextAlignRight);
  T(plain).scaleX = 1.5f;
  T(plain).scaleY = 2.0f;
  say(plain, 640, 360, u"BA", kTextAlignCentre | kTextCentreVertically);
  T(plain).scaleX = 1.0f;
  T(plain).scaleY = 1.21f;
  say(plain, 400, 200, u"A\nB\nA\nB", 0);
  T(plain).scaleY = 1.0f;
  say(plain, 5, 5, u"Z\u00E9A", 8);
  // The four outline copies.
  uint32_t outlined = NewText();
  T(outlined).shadow = 0;
  T(outlined).outline = 1;
  say(outlined, 20, 300, u"AB", kTextAlignRight);
  // Fixed pitch with narrow and wide codes.
  uint32_t fixed = NewText();
  T(fixed).shadow = 0;
  T(fixed).fixedPitch = 1;
  T(fixed).scaleX = 1.5f;
  say(fixed, 10, 400, u"A\u3042B\nzA", 0);
  say(fixed, 600, 600, u"\u3042A", kTextAlignCentre);
  // Rotation about a displaced origin, with a shadow of its own offset.
  uint32_t turned = NewText();
  T(turned).rotate = 1;
  T(turned).rotCos = 0.6f;
  T(turned).rotSin = 0.8f;
  T(turned).originX = 8.0f;
  T(turned).originY = 4.0f;
  T(turned).shadowX = 3.0f;
  T(turned).shadowY = 5.0f;
  say(turned, 100.5f, 200.25f, u"AB", 0);
  // Slant.
  uint32_t slanted = NewText();
  T(slanted).slant = 2.5f;
  say(slanted, 100, 500, u"AB\nBA", kTextCentreVertically);

  for (uint32_t t : {plain, outlined, fixed, turned, slanted}) RegisterQuadListIfAny(g(), t);
  d3d::StartRecording();
  DrawDispatch(g());
  auto draws = TextDraws();
  ASSERT_EQ(draws.size(), 10u + 5u + 2u + 2u + 2u);

  // Glyphs worked out by hand (R = 0.5, U = 1, N = 12, W = 24, Z = 0; cell 24, baseline 20).
  using Point = std::pair<float, float>;
  auto corners = [](const d3d::DrawRecord& d, uint32_t quad) {
    std::vector<Point> out;
    for (uint32_t v = 4 * quad; v < 4 * quad + 4; ++v) out.push_back({d.X(v), d.Y(v)});
    return out;
  };
  // The first draw is the shadow of "AB": A at the floored pen (100, 200) moved by (1, 1), 14
  // wide and 24 high, texels (0, 0)-(16, 24), mask field 0xF in the first byte.
  EXPECT_EQ(corners(draws[0], 0),
            (std::vector<Point>{{101, 201}, {115, 201}, {115, 225}, {101, 225}}));
  EXPECT_EQ(draws[0].Word(2, 8), 0x00100018u);
  EXPECT_EQ(draws[0].Word(0, 12), 0xFF000000u);
  // Four lines at sy 1.21: each line feed moves the pen down by 30 x 1.21 in one fused
  // multiply-add, so the fourth line starts at 236.300003, 272.600006, then 308.899994 (308.900024
  // were the multiply and the add apart); its B has bearing -1 and is floor(24 x 1.21 + 0.5) = 29
  // high.
  EXPECT_EQ(corners(draws[7], 3),
            (std::vector<Point>{
                {401, 308.899994f}, {413, 308.899994f}, {413, 337.899994f}, {401, 337.899994f}}));
  // The fixed-pitch line at sx 1.5: A fills a narrow cell, floor(12 x 1.5 + 0.5) = 18 wide, and
  // moves the pen by 24 x 1.5 x 0.5 = 18; U+3042 (glyph 0, 10 texels) is 15 wide with bearing
  // floor(0.5 - 14 x 0.5 x 1.5) = -10, so it spans 38..53; the pen then moves by -10 + 36 to 64.
  EXPECT_EQ(corners(draws[15], 1),
            (std::vector<Point>{{38, 400}, {53, 400}, {53, 424}, {38, 424}}));
  EXPECT_EQ(draws[15].X(8), 64.0f);
  // The rotated string (after its shadow): pen (108, 204) about the centre (108.5, 184.25), turned
  // by cos 0.6, sin 0.8 in exact arithmetic, rounded to single precision step by step.
  EXPECT_EQ(corners(draws[18], 0), (std::vector<Point>{{92.4000015f, 195.699997f},
                                                       {100.800003f, 206.899994f},
                                                       {81.5999985f, 221.300003f},
                                                       {73.1999969f, 210.100006f}}));
  EXPECT_EQ(corners(draws[18], 1), (std::vector<Point>{{101.400002f, 207.699997f},
                                                       {108.599998f, 217.300003f},
                                                       {89.4000015f, 231.699997f},
                                                       {82.1999969f, 222.100006f}}));

  EXPECT_EQ(HashDraws(draws), kSceneHash) << std::hex << "0x" << HashDraws(draws);
}

}  // namespace
}  // namespace qf::test
