// The glyph strings: the character map in both glyph sets, laying a string out leftwards from the
// pen, the inline and heap texts, and glyphs appended by index.
#include "world/display/glyph_strings.h"

#include <string>
#include <vector>

#include "platform/crt/std_string.h"
#include "tests/world/display/display_fixture.h"
#include "world/display/display_construction.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// One glyph object, one guest pen and one guest string serve a whole test, so what one layout
// appends is still there for the next.
class GlyphStrings : public DisplayTest {
 protected:
  // Glyph cells start at record 135 of the text quad table: cell c is record 135 + c, and the
  // planted records cover cells 0 to 279.
  static constexpr uint32_t kCells = 135 + 280;
  static constexpr float kBaseSpace = 3.5f, kAlternativeSpace = 6.25f;

  GlyphStrings() {
    PlantCells(kTextQuadTable, kCells);
    image().F32(0x820024F8, kBaseSpace);
    image().F32(0x8201239C, kAlternativeSpace);
    glyphs_ = Alloc(sizeof(DisplayObject60));
    ConstructDisplayClass<60>(g(), glyphs_);
    pen_ = Alloc(8);
    text_ = Alloc(sizeof(stl::WString));
    stl::WString::Construct(g(), text_);
  }
  ~GlyphStrings() override { stl::WString::Destruct(g(), text_); }

  // Restarts the pen at (500, 40) but keeps the vertices already appended, so a test that wants
  // one string's glyphs alone has to empty the list first. The two extra bytes leave room for the
  // terminating zero, as AssignText is given no length.
  void Lay(std::u16string_view s, bool alternative = false) {
    GuestAddr src = Alloc(2 * uint32_t(s.size()) + 2);
    image().WideString(src, s);
    stl::WString::AssignText(g(), text_, src);
    g().ref<DisplayObject60>(glyphs_).glyphSet = alternative ? 5u : 0u;
    g().set_f32(pen_, 500.0f);
    g().set_f32(pen_ + 4, 40.0f);
    DisplayObject60::AppendStringLeftward(g(), glyphs_, pen_, text_);
  }
  // The glyph cells appended, in order (the cells name themselves: u0 is the table record).
  std::vector<int32_t> Cells() {
    std::vector<int32_t> out;
    const auto& v = g().ref<DisplayObject60>(glyphs_).vertices;
    // A glyph is one rectangle of three 16-byte vertices, hence the step of 48.
    for (GuestAddr at = v.first; at < v.last; at += 48)
      out.push_back(int32_t(Vertex(at, 0).u) - 135);
    return out;
  }
  static float Width(int32_t cell) { return 10.0f + float(135 + cell); }
  float PenX() { return g().ref<Vec2>(pen_).x; }
  float PenY() { return g().ref<Vec2>(pen_).y; }

  GuestAddr glyphs_ = 0, pen_ = 0, text_ = 0;
};

TEST_F(GlyphStrings, CharactersMapToTheirCellsInBothSets) {
  struct Case {
    char16_t c;
    int32_t cell;  // -1: none
  };
  const Case cases[] = {
      {u'A', 124},      {u'Z', 149},      {u'a', 150},      {u'z', 175},      {u'(', 176},
      {u')', 177},      {u'-', 178},      {u',', 179},      {u'+', 180},      {u'0', 181},
      {u'5', 186},      {u'\uFF15', 186}, {u'\u30B3', 191}, {u'\u30F3', 192}, {u'\u30C8', 193},
      {u'\u30ED', 194}, {u'\u30E9', 195}, {u'\u30FC', 196}, {u'*', -1},       {u' ', -1},
      {u'\u3000', -1},  {u'.', -1},
  };
  for (bool alternative : {false, true}) {
    for (const Case& c : cases) {
      std::string what = std::to_string(int(c.c)) + (alternative ? " alternative" : " base");
      // Moving last back to first drops the previous case's glyph, which would otherwise come
      // first in Cells().
      g().ref<DisplayObject60>(glyphs_).vertices.last =
          uint32_t(g().ref<DisplayObject60>(glyphs_).vertices.first);
      Lay(std::u16string(1, c.c), alternative);
      if (c.cell < 0) {
        EXPECT_TRUE(Cells().empty()) << what;
        // A character without a cell appends nothing but still moves the pen by the set's space
        // width: to 496.5 in the base set, 493.75 in the other.
        EXPECT_EQ(PenX(), 500.0f - (alternative ? kAlternativeSpace : kBaseSpace)) << what;
        continue;
      }
      // The alternative set keeps the same order 76 cells further on: 'A' goes from 124 to 200.
      int32_t cell = c.cell + (alternative ? 76 : 0);
      ASSERT_EQ(Cells(), std::vector<int32_t>{cell}) << what;
      GuestAddr v = g().ref<DisplayObject60>(glyphs_).vertices.first;
      // The pen is the glyph's right edge and ends on its left one. 'A' in the base set is 10 +
      // 135 + 124 = 269 wide, so it spans 231 to 500.
      float left = 500.0f - Width(cell);
      EXPECT_EQ(Vertex(v, 0).x, left) << what;
      EXPECT_EQ(Vertex(v, 1).x, 500.0f) << what;
      EXPECT_EQ(Vertex(v, 1).u, 200.0f + float(135 + cell)) << what;
      EXPECT_EQ(Vertex(v, 2).y, 40.0f + 20.0f + float(135 + cell)) << what;
      EXPECT_EQ(Vertex(v, 2).v, 300.0f + float(135 + cell)) << what;
      EXPECT_EQ(PenX(), left) << what;
      EXPECT_EQ(PenY(), 40.0f) << what;
    }
  }
}

TEST_F(GlyphStrings, AStringIsLaidOutFromItsLastCharacter) {
  Lay(u"A1");
  EXPECT_EQ(Cells(), (std::vector<int32_t>{182, 124}));
  // '1' takes 327 and 'A' 269, so the pen ends at -96.
  EXPECT_EQ(PenX(), 500.0f - Width(182) - Width(124));
  EXPECT_EQ(PenY(), 40.0f);
  const auto& v = g().ref<DisplayObject60>(glyphs_).vertices;
  EXPECT_EQ(Vertex(v.first, 48 / 16).x + Width(124), 500.0f - Width(182))
      << "each glyph ends where the next begins";

  // The list is not emptied here, so these two glyphs follow the two from the first layout.
  Lay(u"A1", true);
  EXPECT_EQ(Cells(), (std::vector<int32_t>{182, 124, 258, 200}));
}

TEST_F(GlyphStrings, SevenCharactersAreReadInlineAndEightFromTheHeap) {
  Lay(u"ABCDEFG");
  EXPECT_EQ(stl::WString::Capacity(g(), text_), 7u);
  EXPECT_EQ(Cells(), (std::vector<int32_t>{130, 129, 128, 127, 126, 125, 124}));
  g().ref<DisplayObject60>(glyphs_).vertices.last =
      uint32_t(g().ref<DisplayObject60>(glyphs_).vertices.first);
  // The eighth character exceeds the inline capacity of 7, so the layout has to follow the heap
  // pointer to find the text.
  Lay(u"ABCDEFGH");
  EXPECT_GT(stl::WString::Capacity(g(), text_), 7u);
  EXPECT_EQ(Cells(), (std::vector<int32_t>{131, 130, 129, 128, 127, 126, 125, 124}));
}

TEST_F(GlyphStrings, AnEmptyStringLeavesThePenAndASeparatorComesByIndex) {
  Lay(u"");
  EXPECT_TRUE(Cells().empty());
  EXPECT_EQ(PenX(), 500.0f);
  DisplayObject60::AppendGlyph(g(), glyphs_, pen_, 199);
  EXPECT_EQ(Cells(), std::vector<int32_t>{199});
  EXPECT_EQ(PenX(), 500.0f - Width(199));
}

}  // namespace
}  // namespace qf::test
