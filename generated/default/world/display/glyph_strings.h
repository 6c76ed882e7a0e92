// The glyph-string display (DisplayObject60): a display object whose rectangles live in a growable
// vertex vector, so that it holds a text of any length. Its owners (the status plate and the two
// player labels) empty it and refill it every frame with glyphs laid out leftwards from a right
// edge, then register it; it draws one rectangle per three vertices.
//
// The glyphs and the plate's pictures come from one table of SpriteCells, the text displays'
// quad table: its first 135 records are the pictures of the display modes other than 1; from
// record 135 on (the wide-glyph block) come the mode-1 pictures and, at cells 124 .. 199 of that
// block, the base glyph set, with the alternative set 76 cells further on.
#pragma once

#include <cstdint>

#include "core/initialisers/wide_glyph_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"

namespace qf {

// The quad table of the text displays; its mode-1 block (the glyphs' cell 0) is the wide-glyph
// block, init::wide_glyph_table::kSecondBlock, from record 135.
inline constexpr GuestAddr kTextQuadTable =
    init::wide_glyph_table::kSecondBlock - sizeof(SpriteCell) * 135;
using init::wide_glyph_table::kSecondBlock;

struct DisplayObject60 {
  DisplayVertexVector vertices;  // +160 first, +164 last, +168 end of storage
  be<uint32_t> allocator;        // +172: the vector's fourth word, never touched here
  be<uint32_t> glyphSet;         // +176: 0 the base set, any other value the alternative set

  // The first cell of the base set, the distance to the alternative set, and the separators
  // that no character maps to (appended by index).
  static constexpr int32_t kFirstGlyph = 124;
  static constexpr int32_t kAlternativeSet = 76;
  static constexpr int32_t kSeparatorA = 197;
  static constexpr int32_t kSeparatorB = 198;
  static constexpr int32_t kSeparatorC = 199;

  // Cell `cell` of the glyph block as one rectangle whose top-right corner is the pen (a Vec2),
  // unscaled; the pen moves left by the cell's width, its y stays. Any cell may be appended.
  QF_STATIC_ROUTINE(0x82486FB0, void, AppendGlyph, GuestAddr object, GuestAddr pen, int32_t cell);
  // The glyphs of the wide string at `string`, last character first, so that the text ends at the
  // pen's x; on return the pen's x is the text's left edge. Spaces (U+0020, U+3000) and characters
  // without a glyph move the pen by the set's space advance.
  QF_STATIC_ROUTINE(0x824872B8, void, AppendStringLeftward, GuestAddr object, GuestAddr pen,
                    GuestAddr string);
};
static_assert(offsetof(DisplayObject60, glyphSet) == 176);
static_assert(sizeof(DisplayObject60) == 180);

// The base set's cell of UTF-16 unit `c`, or -1 when it has none.
int32_t GlyphCellOf(char16_t c);

// Empties an owner's glyph vector for refilling; its storage stays.
void EmptyGlyphString(Guest g, GuestAddr glyphs);

}  // namespace qf
