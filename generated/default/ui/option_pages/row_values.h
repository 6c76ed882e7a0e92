// The value column of an option menu's row: a text, a number from 0 to 200, a pair of numbers or
// a button glyph, right of the row's label, with a marker on its left and one on its right shown
// while each condition holds. The menus' DrawRowValue operations call these; they only queue text
// on the widget's two text objects. `row` is the row position (frame centre line, row y) and
// `colour` the row colour, both addresses; each routine keeps its own copy of the colour.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The text centred in the value column (secondary text when `use_secondary`), then the markers.
void DrawRowValueText(Guest g, GuestAddr widget, GuestAddr row, GuestAddr colour, GuestAddr text,
                      int32_t unused, uint8_t left, uint8_t right, float span,
                      uint8_t use_secondary);
// The number; with `markers`, the left marker above 0 and the right one below 200.
void DrawRowValueNumber(Guest g, GuestAddr widget, GuestAddr row, GuestAddr colour, uint32_t unused,
                        int32_t value, uint8_t markers, float span);
// The separator with the markers of a stat within [base, limit], base left of it and the gain
// (current - base) right of it; the limit is 32, or base + 32 under the rule flag.
void DrawRowValuePair(Guest g, GuestAddr widget, GuestAddr row, GuestAddr colour, uint32_t unused,
                      uint8_t current, uint8_t base, float span);
// The glyph of a button index (an empty text above 9) in the glyph box at the row's right end.
void DrawRowButtonGlyph(Guest g, GuestAddr widget, GuestAddr row, uint32_t unused, uint32_t index);

}  // namespace qf
