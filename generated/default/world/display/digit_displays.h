// The digit displays (DisplayObject5, 6, 8 and 9): a short row of glyphs, the digits of a number
// and for class 5 a suffix, or for class 9 a clock. The owners' setters clamp a value and lay its
// glyphs out as DigitSlots (a corner in cell units and a cell index); each class's slot 9, its
// rectangle builder, turns the slots into one rectangle each at the object's position and scale.
// Main thread only.
#pragma once

#include <cstdint>
#include <iterator>

#include "core/drawing/render_states.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"
#include "world/display/display_rows.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// One glyph of a digit display: its top-left corner relative to the position, in cell units (the
// builder scales it), and its cell.
struct DigitSlot {
  be<float> x;
  be<float> y;  // the negated cell height: glyphs stand on the base line
  be<uint32_t> cell;
};
static_assert(offsetof(DigitSlot, cell) == 8);
static_assert(sizeof(DigitSlot) == 12);

// The layout every digit class shares: one rectangle per slot from +160, the value, the slots and
// their count.
template <uint32_t N, typename Value>
struct DigitDisplay {
  static constexpr uint32_t kSlots = N;
  DisplayObject base;
  SpriteVertex rects[3 * N];
  be<Value> value;
  DigitSlot slots[N];
  be<int32_t> count;
};

// Up to five digits and a suffix glyph (slot 0), centred.
struct DisplayObject5 : DigitDisplay<6, int32_t> {
  QF_STATIC_ROUTINE(0x8247C9C0, void, SetNumber, GuestAddr object, int32_t number);
};
// Up to five digits, centred, neighbours overlapping by a constant.
struct DisplayObject6 : DigitDisplay<5, int32_t> {
  QF_STATIC_ROUTINE(0x8247CC08, void, SetNumber, GuestAddr object, int32_t number);
};
// Up to seven digits right-aligned on a fixed pitch; the display mode picks cells and pitch.
struct DisplayObject8 : DigitDisplay<7, uint32_t> {
  QF_STATIC_ROUTINE(0x8247CEF0, void, SetNumber, GuestAddr object, uint32_t number);
};
// Hours and minutes of a duration, right-aligned on the same pitch.
struct DisplayObject9 : DigitDisplay<5, uint32_t> {
  // Seconds rounded up to whole minutes; 99 hours 00 minutes at most, durations near the top of
  // the 32-bit range included.
  QF_STATIC_ROUTINE(0x8247D1D0, void, SetClockTime, GuestAddr object, uint32_t seconds);
};
static_assert(offsetof(DisplayObject5, value) == 448 && offsetof(DisplayObject5, slots) == 452 &&
              offsetof(DisplayObject5, count) == 524);
static_assert(offsetof(DisplayObject6, value) == 400 && offsetof(DisplayObject6, slots) == 404 &&
              offsetof(DisplayObject6, count) == 464);
static_assert(offsetof(DisplayObject8, value) == 496 && offsetof(DisplayObject8, slots) == 500 &&
              offsetof(DisplayObject8, count) == 584);
static_assert(offsetof(DisplayObject9, value) == 400 && offsetof(DisplayObject9, slots) == 404 &&
              offsetof(DisplayObject9, count) == 464);

// The right edge of the first glyph and the pitch of classes 8 and 9, by display mode.
inline constexpr GuestAddr kDigitRightEdge = 0x82012384;
inline constexpr GuestAddr kDigitPitch = 0x82012388;
inline constexpr GuestAddr kDigitRightEdgeMode1 = 0x8201238C;
inline constexpr GuestAddr kDigitPitchMode1 = 0x82012390;

// `DisplayObjectN::BuildDigitRects`, slot 9 of the four classes: rectangle i from slot i while i
// is below the count. Class 5 first clears its count while its value is 0; classes 8 and 9 take
// the layout table of the display mode, with the scale times the mode-1 factor in mode 1.
struct DigitRectBuilder {
  GuestAddr address;
  uint8_t classNumber;
  uint16_t value;  // the s32 that must be non-zero, or 0: no guard
  uint16_t slots;
  uint16_t count;
  GuestAddr table;  // the cells (classes 5 and 6: the table InitCounterGlyphCellTable fills),
                    // or 0: the layout table of the display mode
  bool byMode;      // reads the display mode (once, at entry)
};
// clang-format off
inline constexpr DigitRectBuilder kDigitRectBuilders[] = {
    {.address = 0x8247C8B8, .classNumber = 5, .value = 448, .slots = 452, .count = 524, .table = 0x829ADDF8, .byMode = false},
    {.address = 0x8247CB18, .classNumber = 6, .value = 0,   .slots = 404, .count = 464, .table = 0x829ADDF8, .byMode = false},
    {.address = 0x8247CD98, .classNumber = 8, .value = 0,   .slots = 500, .count = 584, .table = 0,          .byMode = true},
    {.address = 0x8247D078, .classNumber = 9, .value = 0,   .slots = 404, .count = 464, .table = 0,          .byMode = true},
};
// clang-format on
static_assert(std::size(kDigitRectBuilders) == 4);
static_assert(kDigitRectBuilders[0].value == offsetof(DisplayObject5, value) &&
              kDigitRectBuilders[0].slots == offsetof(DisplayObject5, slots) &&
              kDigitRectBuilders[0].count == offsetof(DisplayObject5, count));
static_assert(kDigitRectBuilders[1].slots == offsetof(DisplayObject6, slots) &&
              kDigitRectBuilders[1].count == offsetof(DisplayObject6, count));
static_assert(kDigitRectBuilders[2].slots == offsetof(DisplayObject8, slots) &&
              kDigitRectBuilders[2].count == offsetof(DisplayObject8, count));
static_assert(kDigitRectBuilders[3].slots == offsetof(DisplayObject9, slots) &&
              kDigitRectBuilders[3].count == offsetof(DisplayObject9, count));
constexpr bool DigitBuildersChooseOneWay() {
  for (const auto& r : kDigitRectBuilders) {
    if (r.byMode != (r.table == 0)) return false;
    if (r.table != 0 && r.table != kDigitRectBuilders[0].table) return false;
  }
  return true;
}
static_assert(DigitBuildersChooseOneWay());
// The cells that the setters of classes 5 and 6 lay their glyphs out with.
inline constexpr GuestAddr kCounterGlyphTable = kDigitRectBuilders[0].table;

void BuildDigitRects(Guest g, GuestAddr object, const DigitRectBuilder& row);
inline void RunDisplayRow(Guest g, GuestAddr object, const DigitRectBuilder& row) {
  BuildDigitRects(g, object, row);
}

}  // namespace qf
