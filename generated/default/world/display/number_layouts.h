// The number displays that cut every picture from one layout table (DisplayObject52, the stage
// counter; DisplayObject53, the stage banner counter; DisplayObject54, the two-row record): the
// two layout tables and how the display mode picks one, the placement of a table cell at a pen on
// a base line, the fixed-capacity rectangle lists the classes keep, and the append routines that
// write one rectangle under a capacity check. Each class's slot 9 rebuilds its whole list on every
// call. Main thread only.
#pragma once

#include <cstdint>
#include <iterator>

#include "core/drawing/render_states.h"
#include "core/initialisers/sprite_cell.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 44 cells: digits 11..20, the stage banner's pictures 21..23, the stage counter's 24, the record
// labels 31 + language and 37 + language, the record separator 43 (0..10 and 25..30 are other
// displays'). Filled at start-up; the display code only reads it.
struct DisplayLayoutTable {
  static constexpr uint32_t kDigit0 = 11;
  static constexpr uint32_t kBannerLead = 21;
  static constexpr uint32_t kBannerBeforeValue = 22;
  static constexpr uint32_t kBannerZero = 23;
  static constexpr uint32_t kCounterLead = 24;
  static constexpr uint32_t kRecordLabelRow1 = 31;
  static constexpr uint32_t kRecordLabelRow2 = 37;
  static constexpr uint32_t kRecordSeparator = 43;
  SpriteCell cells[44];
};
static_assert(sizeof(DisplayLayoutTable) == 1408);
// The table of display mode 1 and that of every other mode (which ends where the first begins).
inline constexpr GuestAddr kDisplayLayoutTableMode1 = 0x829AE718;
inline constexpr GuestAddr kDisplayLayoutTableOther = 0x829AE198;
static_assert(kDisplayLayoutTableOther + sizeof(DisplayLayoutTable) == kDisplayLayoutTableMode1);

// Pen constants of the record and banner layouts (the digit advance and the number gap are the
// pooled words addr::kOverlayPanelExtraHeight and addr::kOverlayPanelMarginY, the record's pair
// gap the word kDriftStepY).
inline constexpr GuestAddr kRecordRowStep = 0x820123C8;
inline constexpr GuestAddr kBannerLabelGapMode1 = 0x820123B4;
inline constexpr GuestAddr kBannerLabelGap = 0x820123C4;

// Display mode 1, read through the settings record on every call.
inline bool NumberDisplayMode1(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == 1;
}
inline GuestAddr DisplayLayoutTableFor(bool mode1) {
  return mode1 ? kDisplayLayoutTableMode1 : kDisplayLayoutTableOther;
}

// A rectangle list: three vertices per rectangle (top-left, top-right, bottom-left; the class
// draws rectangle-list primitives), then the count of rectangles written since the last reset.
template <uint32_t Capacity>
struct RectangleList {
  static constexpr int32_t kCapacity = Capacity;
  SpriteVertex vertices[3 * Capacity];
  be<int32_t> count;
};

// The stage counter: the signed byte GameState::run_byte as up to two digits, right-aligned, and
// a picture left of the tens column.
struct DisplayObject52 {
  DisplayObject base;
  RectangleList<3> list;  // +160, count +304
  QF_STATIC_ROUTINE(0x82480008, void, BuildDigitRects, GuestAddr object);
};
// The stage banner counter: a leading picture, then the zero picture, or a picture and the value.
struct DisplayObject53 {
  DisplayObject base;
  RectangleList<4> list;  // +160, count +352
  be<int32_t> value;      // +356: SetValueClamped99 keeps it within 0..99
  QF_STATIC_ROUTINE(0x82480278, void, BuildDigitRects, GuestAddr object);
};
// The two-row record: per row a label, a number, the separator and a second number, all
// right-aligned on the position, from the GameState tallies.
struct DisplayObject54 {
  DisplayObject base;
  RectangleList<24> list;  // +160, count +1312
  QF_STATIC_ROUTINE(0x824805E0, void, BuildDigitRects, GuestAddr object);
};
static_assert(offsetof(DisplayObject52, list) == kDisplayVertices);
static_assert(offsetof(DisplayObject52, list.count) == 304);
static_assert(offsetof(DisplayObject53, list.count) == 352);
static_assert(offsetof(DisplayObject53, value) == 356);
static_assert(offsetof(DisplayObject54, list.count) == 1312);

// Cell `cell` at pen x `pen` on base line `base`, scaled: anchor and size terms fused.
struct PlacedRect {
  float x0, x1, y0, y1;
};
inline PlacedRect PlaceAtPen(const SpriteCell& cell, float pen, float base, float sx, float sy) {
  using rex::ppc::FmaddS;
  float x0 = FmaddS(cell.offset.x, sx, pen);
  float y0 = FmaddS(cell.offset.y, sy, base);
  return {x0, FmaddS(cell.size.x, sx, x0), y0, FmaddS(cell.size.y, sy, y0)};
}

// Writes one rectangle at `out` while the s32 at object + `countAt` is below `capacity`, and
// counts it: answers out + 48, or `out` unchanged (nothing written) when the list is full.
GuestAddr AppendRectUnder(Guest g, GuestAddr object, GuestAddr out, float x0, float x1, float y0,
                          float y1, GuestAddr cell, uint32_t count_at, int32_t capacity);

// The append family: x0, x1, y0, y1 in f1..f4, the cell (only its texture words are read) in r9.
struct AppendRectRow {
  GuestAddr address;
  uint16_t countAt;
  int32_t capacity;
};
inline constexpr AppendRectRow kAppendRects[] = {
    {0x8247BC68, 352, 4},   // DisplayObject53's list
    {0x8247BBB8, 976, 17},  // the wide-text layout's list
    {0x8247BCE8, 208, 1},   // the label layout's list
};
static_assert(std::size(kAppendRects) == 3);
static_assert(kAppendRects[0].countAt == offsetof(DisplayObject53, list.count) &&
              kAppendRects[0].capacity == decltype(DisplayObject53::list)::kCapacity);
// Each count field follows its list: 48 bytes a rectangle from +160.
static_assert(kAppendRects[1].countAt == kDisplayVertices + 48 * 17);
static_assert(kAppendRects[2].countAt == kDisplayVertices + 48 * 1);

template <const auto& Rows, size_t I>
struct AppendRect {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static GuestAddr Run(Guest g, GuestAddr object, GuestAddr out, float x0, float x1, float y0,
                       float y1, GuestAddr cell) {
    return AppendRectUnder(g, object, out, x0, x1, y0, y1, cell, Rows[I].countAt, Rows[I].capacity);
  }
};
QF_ROW_ROUTINE(AppendRectUpTo4, AppendRect, kAppendRects, 0);
QF_ROW_ROUTINE(AppendRectUpTo17, AppendRect, kAppendRects, 1);
QF_ROW_ROUTINE(AppendRectUpTo1, AppendRect, kAppendRects, 2);

}  // namespace qf
