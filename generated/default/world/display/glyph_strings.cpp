// The glyph-string display's two layout routines.
#include "world/display/glyph_strings.h"

#include <array>

#include "core/drawing/render_states.h"
#include "core/maths/vector_routines.h"
#include "core/sprites/sprite_object_a.h"
#include "core/sprites/vector16.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_geometry.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::SubS;

namespace {

// The character map, as ranges {first, last, cell of first}.
struct GlyphRange {
  char16_t first, last;
  // Counted from kSecondBlock, not from the start of the quad table, so cell 124 is record 135 +
  // 124 = 259.
  int16_t cell;
};
// The ranges do not overlap, so their order does not change a lookup, but the asserts below index
// rows 0 and 14 and need the first and last rows to stay in place.
constexpr auto kGlyphRanges = std::to_array<GlyphRange>({
    {u'A', u'Z', 124},
    {u'a', u'z', 150},
    {u'(', u'(', 176},
    {u')', u')', 177},
    {u'-', u'-', 178},
    {u',', u',', 179},
    {u'+', u'+', 180},
    {u'0', u'9', 181},
    {u'\uFF10', u'\uFF19', 181},  // fullwidth digits: the same cells as the ASCII ones
    {u'\u30B3', u'\u30B3', 191},
    {u'\u30F3', u'\u30F3', 192},
    {u'\u30C8', u'\u30C8', 193},
    {u'\u30ED', u'\u30ED', 194},
    {u'\u30E9', u'\u30E9', 195},
    {u'\u30FC', u'\u30FC', 196},
});
// The map ends below the separators, which come by index only.
static_assert(kGlyphRanges[14].cell + 1 == DisplayObject60::kSeparatorA);
static_assert(kGlyphRanges[0].cell == DisplayObject60::kFirstGlyph);

}  // namespace

int32_t GlyphCellOf(char16_t c) {
  for (const GlyphRange& r : kGlyphRanges) {
    // 'C' gives 124 + 2 = 126, and fullwidth U+FF13 gives 181 + 3 = 184, the cell of ASCII '3'.
    if (c >= r.first && c <= r.last) return r.cell + (c - r.first);
  }
  return -1;
}

void EmptyGlyphString(Guest g, GuestAddr glyphs) {
  auto& v = g.ref<DisplayObject60>(glyphs).vertices;
  // The source range last..last is empty, so no vertices are carried down and only the end
  // changes; a vector already empty is left alone.
  if (v.first != v.last) v.last = Vector16Insert(g, v.last, v.last, v.first);
}

void DisplayObject60::AppendGlyph(Guest g, GuestAddr object, GuestAddr pen, int32_t cell) {
  const auto& e = g.ref<SpriteCell>(kSecondBlock + uint32_t(cell) * sizeof(SpriteCell));
  auto& p = g.ref<Vec2>(pen);
  float x = p.x, y = p.y;
  float w = e.size.x, h = e.size.y;
  // With the pen at 100 and a cell 12 wide, left is 88 and right 100; right comes from the rounded
  // left, so it can differ from x in the last bits.
  float left = SubS(x, w);
  float right = AddS(left, w);
  float bottom = AddS(y, h);
  rex::GuestStackFrame frame(g, 3 * sizeof(SpriteVertex));
  GuestAddr v = frame.addr();
  for (uint32_t i = 0; i < 3; ++i) {
    SetVec2Default(g, v + 16 * i);
    SetVec2Default(g, v + 16 * i + 8);
  }
  auto* q = &g.ref<SpriteVertex>(v);
  using display_geometry::SetVertex;
  SetVertex(q[0], left, y, e.uvTopLeft.x, e.uvTopLeft.y);
  SetVertex(q[1], right, y, e.uvBottomRight.x, e.uvTopLeft.y);
  SetVertex(q[2], left, bottom, e.uvTopLeft.x, e.uvBottomRight.y);
  GuestAddr vector = object + kDisplayVertices;
  // Three pushes per cell keep the vector a whole number of rectangles, since the drawing takes
  // vertices in threes.
  for (uint32_t i = 0; i < 3; ++i) Vector16Push(g, vector, v + 16 * i);
  p.x = left;
}

void DisplayObject60::AppendStringLeftward(Guest g, GuestAddr object, GuestAddr pen,
                                           GuestAddr string) {
  uint32_t n = stl::WString::Length(g, string);
  if (n == 0) return;
  bool alternative = g.ref<DisplayObject60>(object).glyphSet != 0;
  // The space advance of each set (pooled image floats: 0x8201239C and 0x820024F8).
  float advance = g.f32(alternative ? kGlowCoefficientB : addr::kOverlayPanelMarginY);
  GuestAddr text = stl::WString::Data(g, string);
  for (uint32_t i = 0; i < n; ++i) {
    // For "AB", B is placed first, then A to its left.
    char16_t c = char16_t(g.u16(text + 2 * (n - 1 - i)));
    int32_t cell = c == u' ' || c == u'\u3000' ? -1 : GlyphCellOf(c);
    // This test has to come before the set offset: -1 + 76 would be 75, which no longer looks like
    // a missing glyph.
    if (cell < 0) {
      auto& p = g.ref<Vec2>(pen);
      p.x = SubS(p.x, advance);
      continue;
    }
    if (alternative) cell += kAlternativeSet;
    AppendGlyph(g, object, pen, cell);
  }
}

}  // namespace qf
