/*
 * Sets up a recording device and a small font with known measures, then makes text objects and
 * reads back what they queued and drew. InstallTestFont stands apart from the fixture and takes
 * its image and allocator as arguments, so another fixture can use it. Queued text is read from a
 * text object's nodes, while drawn text is read from the device's recording, which the destructor
 * stops and resets.
 */
#include "tests/core/support/text_draw_fixture.h"

#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/text/font_table.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"

namespace qf::test {

TestFont InstallTestFont(rex::Guest g, ImageBuilder& image,
                         const std::function<uint32_t(uint32_t)>& alloc) {
  TestFont f;
  f.texture = d3d::D3DDevice_CreateTexture(g, 256, 128, 1, 0, 0x18280186);
  // Glyph data: highest code 127, four glyphs.
  constexpr uint32_t kH = 127, kCount = 4;
  // 22 bytes of head, 128 two-byte entries for codes 0 to 127 (up to byte 278), the four-byte
  // glyph count, then four 16-byte glyphs from byte 282: 28 + 254 + 64 = 346.
  uint32_t size = 28 + 2 * kH + 16 * kCount;
  f.glyphData = alloc(size);
  image.U32(f.glyphData, 5);
  image.Floats(f.glyphData + 4, {24.0f, 20.0f, 0.0f, TestFont::kLineSpacing});
  image.U16(f.glyphData + 20, kH);
  // The table is indexed by character code and holds glyph numbers. Codes not set here keep what
  // the block from `alloc` held.
  image.U16(f.glyphData + 22 + 2 * 'A', TestFont::kGlyphA);
  image.U16(f.glyphData + 22 + 2 * 'B', TestFont::kGlyphB);
  image.U16(f.glyphData + 22 + 2 * 10, TestFont::kGlyphLineFeed);
  image.U32(f.glyphData + 24 + 2 * kH, kCount);
  uint32_t glyphs = f.glyphData + 28 + 2 * kH;
  // `rect` must have exactly four values: a fifth would fall on byte 8, where `left` is written
  // next.
  auto glyph = [&](uint32_t i, std::initializer_list<uint16_t> rect, int16_t left, int16_t width,
                   uint16_t mask) {
    uint32_t a = glyphs + 16 * i;
    uint32_t k = 0;
    for (uint16_t v : rect) image.U16(a + 2 * k++, v);
    image.U16(a + 8, uint16_t(left));
    image.U16(a + 10, uint16_t(width));
    image.U16(a + 14, mask);
  };
  glyph(0, {100, 100, 110, 124}, 0, 10, 0x000F);
  // The only glyph whose width, 14, differs from that of its rectangle, 16, so the two can be told
  // apart in results.
  glyph(TestFont::kGlyphA, {0, 0, 16, 24}, 1, 14, 0xF000);
  glyph(TestFont::kGlyphB, {16, 0, 28, 24}, 0, 12, 0x0F00);
  glyph(TestFont::kGlyphLineFeed, {50, 50, 56, 74}, 0, 6, 0);
  f.font = alloc(sizeof(FontRecord));
  // A failed expectation is reported but does not stop the set-up, so the font is still stored in
  // the table's first word.
  EXPECT_EQ(FontSetup(g, f.font, f.texture, f.glyphData, size), 0u);
  rex::StoreU32(g.base, kFontTable, f.font);
  return f;
}

TextDrawTest::TextDrawTest() {
  d3d::Reset();
  image().F32(addr::kHalf, 0.5f);
  image().F32(addr::kFloat820011E4, 12.0f);
  image().F32(addr::kFixedPitchWide, 24.0f);
  image().F32(addr::kFloat8200F544, 0.5f);
  image().F32(addr::kMinusOne, -1.0f);
  image().F64(addr::kResetDouble, 0.0);
  image().Floats(kShadowColour, {0.1f, 0.2f, 0.3f, 0.9f});
  // The image's text virtual table: its draw slot names the draw routine, which the classes' pass
  // answers.
  image().VTable(TextObject::kVTable, {NextFakeAddress(), 0, 0, 0, 0});
  // Has to follow the planting of the table, whose draw slot it answers.
  BindClasses();

  uint32_t params = Alloc(sizeof(d3d::DeviceParams));
  uint32_t out = Alloc(4);
  rex::StoreU32(base(), params, 1280);
  rex::StoreU32(base(), params + 4, 720);
  EXPECT_EQ(d3d::Direct3D_CreateDevice(g(), 0, 1, 0, 0, params, out), 0);
  device_ = rex::LoadU32(base(), out);
  rex::StoreU32(base(), gfx::kDevice, device_);
  TestFont f = InstallTestFont(g(), image(), [this](uint32_t n) { return Alloc(n); });
  texture_ = f.texture;
  glyph_data_ = f.glyphData;
  font_ = f.font;
}

TextDrawTest::~TextDrawTest() {
  d3d::StopRecording();
  d3d::Reset();
}

uint32_t TextDrawTest::NewText() {
  uint32_t t = Alloc(sizeof(TextObject));
  TextObjectConstruct(g(), t);
  return t;
}

uint32_t TextDrawTest::Vec2(float x, float y) {
  uint32_t a = Alloc(8);
  image().Floats(a, {x, y});
  return a;
}

uint32_t TextDrawTest::Vec4(float r, float gr, float b, float a) {
  uint32_t v = Alloc(16);
  image().Floats(v, {r, gr, b, a});
  return v;
}

std::vector<TextNode> TextDrawTest::Nodes(uint32_t object) {
  std::vector<TextNode> out;
  for (uint32_t n = T(object).nodesBegin; n < T(object).nodesEnd; n += sizeof(TextNode)) {
    out.push_back(g().ref<TextNode>(n));
  }
  return out;
}

// Returns copies, so the lines stay valid after the object's nodes change.
std::vector<TextDrawTest::QueuedLine> TextDrawTest::QueuedLines(uint32_t object) {
  std::vector<QueuedLine> out;
  for (uint32_t n = T(object).nodesBegin; n < T(object).nodesEnd; n += sizeof(TextNode)) {
    const TextNode& node = g().ref<TextNode>(n);
    QueuedLine line{node.anchorX, node.anchorY, {}, {}};
    for (int k = 0; k < 4; ++k) line.colour[k] = node.colour[k];
    // Keeps only the low byte of each character, which suits ASCII text; 0x0141 would come out as
    // 'A' (0x41).
    for (char16_t c : stl::WString::Read(g(), n + kTextNodeText)) line.text += char(c);
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> TextDrawTest::QueuedTexts(uint32_t object) {
  std::vector<std::string> out;
  for (const QueuedLine& l : QueuedLines(object)) out.push_back(l.text);
  return out;
}

// Text is recognised by its shape alone, quad lists with 16-byte vertices, so other draws of that
// shape are counted too.
std::vector<d3d::DrawRecord> TextDrawTest::TextDraws() {
  std::vector<d3d::DrawRecord> out;
  for (const auto& d : d3d::Recording().draws()) {
    if (d.primitive == d3d::kPrimQuadList && d.stride == 16) out.push_back(d);
  }
  return out;
}

}  // namespace qf::test
