// Text tests on the recording device: a device, a font with a 256 x 128 texture and a few glyphs,
// and the layout constants of the image (R = 0.5, U = 1, N = 12, W = 24, Z = 0).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/text/text_object.h"
#include "platform/d3d/d3d_device.h"
#include "tests/core/support/text_fixture.h"

namespace qf::test {

// The text tests' font on a 256 x 128 texture of the current device, installed as font 0: glyphs
// 0 (every other code) width 10; 'A' width 14, left offset 1; 'B' width 12, left offset 0; line
// feed width 6. Cell height 24, baseline 20, line spacing 30. `alloc` gives guest blocks.
struct TestFont {
  static constexpr uint32_t kGlyphA = 1, kGlyphB = 2, kGlyphLineFeed = 3;
  static constexpr float kLineSpacing = 30.0f;
  // What a text of one glyph measures with the image's 0.5 and 1.0: its width less the bearing
  // floor(left offset + 0.5 - 1.0).
  static constexpr float kAdvanceA = 14.0f, kAdvanceB = 13.0f, kAdvanceOther = 11.0f;

  uint32_t texture = 0, glyphData = 0, font = 0;
};
TestFont InstallTestFont(rex::Guest g, ImageBuilder& image,
                         const std::function<uint32_t(uint32_t)>& alloc);

class TextDrawTest : public TextTest {
 protected:
  TextDrawTest();
  ~TextDrawTest() override;

  // The glyphs of InstallTestFont.
  static constexpr uint32_t kGlyphA = TestFont::kGlyphA, kGlyphB = TestFont::kGlyphB,
                            kGlyphLineFeed = TestFont::kGlyphLineFeed;

  // A constructed text object using font 0.
  uint32_t NewText();
  TextObject& T(uint32_t object) { return g().ref<TextObject>(object); }
  uint32_t Vec2(float x, float y);
  uint32_t Vec4(float r, float g, float b, float a);
  std::vector<TextNode> Nodes(uint32_t object);
  // The strings queued on `object`, in order: where each line starts, its colour and its text
  // (each unit narrowed to a byte, for the tests' ASCII texts).
  struct QueuedLine {
    float x, y;
    float colour[4];
    std::string text;
  };
  std::vector<QueuedLine> QueuedLines(uint32_t object);
  std::vector<std::string> QueuedTexts(uint32_t object);
  // The draws of the recording that came from EndVertices (text), in order.
  std::vector<d3d::DrawRecord> TextDraws();

  uint32_t device_ = 0, font_ = 0, texture_ = 0, glyph_data_ = 0;
};

}  // namespace qf::test
