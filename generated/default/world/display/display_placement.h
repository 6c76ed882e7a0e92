// The placement methods (virtual slot 9) of the sprite display classes: each picks the cell to
// show (from the animation frame, an index word, a fixed cell or a mode), the anchor, the scale
// and, for the turning classes, the angle, and rewrites the class's vertex array. Nothing calls
// them directly: the owners reach them through the class tables of the image before registering
// the object. They keep no state; the last call before the draw wins.
#pragma once

#include <cstdint>
#include <iterator>

#include "core/image_constants.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"
#include "world/display/display_rows.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// --- Axis-aligned rectangles -------------------------------------------------------------------

// One rectangle at +160 from the current frame of the +208 animator: the frame's cell, its anchor
// plus the frame's offset, the object's scale. `DisplayObjectN::UpdateGeometry`.
struct FrameOffsetPlacement {
  GuestAddr address;
  GuestAddr animationTable;
  GuestAddr cellTable;
  uint8_t classNumber;
};
// clang-format off
inline constexpr FrameOffsetPlacement kFrameOffsetPlacements[] = {
    {.address = 0x8247DCC0, .animationTable = 0x82013C78, .cellTable = 0x829ABF38, .classNumber = 22},
    {.address = 0x8247DD68, .animationTable = 0x82013C94, .cellTable = 0x829AC058, .classNumber = 23},
    {.address = 0x8247DE10, .animationTable = 0x82013DD0, .cellTable = 0x829AC738, .classNumber = 26},
    {.address = 0x8247DF68, .animationTable = 0x82013DE8, .cellTable = 0x829AC838, .classNumber = 28},
    {.address = 0x8247E0C0, .animationTable = 0x82013E00, .cellTable = 0x829ACBD8, .classNumber = 30},
    {.address = 0x8247E168, .animationTable = 0x82013E14, .cellTable = 0x829ACC98, .classNumber = 31},
    {.address = 0x8247E210, .animationTable = 0x82013E20, .cellTable = 0x829ACCB8, .classNumber = 32},
    {.address = 0x8247E2B8, .animationTable = 0x82013E2C, .cellTable = 0x829AD078, .classNumber = 33},
    {.address = 0x8247E360, .animationTable = 0x82013E38, .cellTable = 0x829AD138, .classNumber = 34},
    {.address = 0x8247E408, .animationTable = 0x82013E64, .cellTable = 0x829AD258, .classNumber = 35},
    {.address = 0x8247E4B0, .animationTable = 0x82013E78, .cellTable = 0x829AD3D8, .classNumber = 36},
    {.address = 0x8247E6B8, .animationTable = 0x82013E9C, .cellTable = 0x829AD578, .classNumber = 39},
    {.address = 0x8247E760, .animationTable = 0x82013EA8, .cellTable = 0x829AD678, .classNumber = 40},
    {.address = 0x8247E808, .animationTable = 0x82013EB4, .cellTable = 0x829AD778, .classNumber = 42},
};
// clang-format on
constexpr bool FrameOffsetPlacementsAreWellFormed() {
  for (size_t i = 1; i < std::size(kFrameOffsetPlacements); ++i) {
    const auto &a = kFrameOffsetPlacements[i - 1], &b = kFrameOffsetPlacements[i];
    if (b.address <= a.address || b.animationTable <= a.animationTable ||
        b.cellTable <= a.cellTable || b.classNumber <= a.classNumber) {
      return false;
    }
  }
  return true;
}
static_assert(std::size(kFrameOffsetPlacements) == 14);
static_assert(FrameOffsetPlacementsAreWellFormed());

// Built twice: plainly, and for hosts with fused multiply-add and vector instructions (the clone
// every shown animated sprite takes each frame there); the choice is made where a row is entered.
void PlaceFrameOffsetPlain(Guest g, GuestAddr object, GuestAddr animation_table,
                           GuestAddr cell_table);
#if QF_FMA_CLONES
QF_FMA_TARGET void PlaceFrameOffsetFma(Guest g, GuestAddr object, GuestAddr animation_table,
                                       GuestAddr cell_table);
#endif
inline void PlaceFrameOffset(Guest g, GuestAddr object, GuestAddr animation_table,
                             GuestAddr cell_table) {
#if QF_FMA_CLONES
  if (rex::ppc::HostHasFma()) return PlaceFrameOffsetFma(g, object, animation_table, cell_table);
#endif
  PlaceFrameOffsetPlain(g, object, animation_table, cell_table);
}
inline void RunDisplayRow(Guest g, GuestAddr object, const FrameOffsetPlacement& row) {
  PlaceFrameOffset(g, object, row.animationTable, row.cellTable);
}

// One rectangle at +160 from one cell, anchored at its own anchor, at the object's scale.
enum class CellChoice : uint8_t {
  kIndexed,            // cell +208 of the table
  kIndexedFadeAt228,   // the same, alpha +52 from the float +228 first
  kIndexedUpsideDown,  // the same with the vertical scale negated
  kFixed,              // the cell at the given address
};
struct CellPlacement {
  GuestAddr address;
  CellChoice choice;
  GuestAddr cells;
  uint8_t classNumber;
};
// clang-format off
inline constexpr CellPlacement kCellPlacements[] = {
    {.address = 0x82482F80, .choice = CellChoice::kIndexed,           .cells = 0x829ABED8, .classNumber = 18},
    {.address = 0x82484B80, .choice = CellChoice::kIndexed,           .cells = 0x829AE0F8, .classNumber = 48},
    {.address = 0x82483820, .choice = CellChoice::kIndexedFadeAt228,  .cells = 0x829AB438, .classNumber = 24},
    {.address = 0x824838C8, .choice = CellChoice::kIndexedUpsideDown, .cells = 0x829AC1D8, .classNumber = 25},
    {.address = 0x82482268, .choice = CellChoice::kFixed,             .cells = 0x829ADDF8, .classNumber = 4},
    {.address = 0x82484C18, .choice = CellChoice::kFixed,             .cells = 0x829ADDD8, .classNumber = 49},
};
// clang-format on
static_assert(std::size(kCellPlacements) == 6);

void PlaceCell(Guest g, GuestAddr object, CellChoice choice, GuestAddr cells);
inline void RunDisplayRow(Guest g, GuestAddr object, const CellPlacement& row) {
  PlaceCell(g, object, row.choice, row.cells);
}

// The classes whose placement has a shape of its own.
struct DisplayObject3 {
  DisplayObject base;
  uint8_t rects[3 * 48];  // +160: up to three rectangle-list entries
  be<int32_t> digit;      // +304: the digit cell's index
  uint8_t showDigit;      // +308
  uint8_t showMark;       // +309
  uint8_t pad310[2];
  be<uint32_t> count;  // +312: rectangles built
  // Up to three rectangles: always the frame, the digit cell while `show_digit` is set, the mark
  // while `show_mark` is set; their count in `count`.
  QF_STATIC_ROUTINE(0x82482158, void, UpdateGeometry, GuestAddr object);
};
static_assert(offsetof(DisplayObject3, digit) == 304);
static_assert(offsetof(DisplayObject3, count) == 312);
struct DisplayObject7 {
  // Cell 22 of its table while byte +208 is set, else cell 23.
  QF_STATIC_ROUTINE(0x82482408, void, UpdateGeometry, GuestAddr object);
};
// The pulse factors of DisplayObject16 (and DisplayObject15 below its scale threshold) and of
// DisplayObject15 at and above it (floats of the image).
inline constexpr GuestAddr kPulseFactor = 0x82011A84;
inline constexpr GuestAddr kPulseFactorLarge = 0x82012714;
struct DisplayObject15 {
  // Pulses with its +208 frame: a blend of two factors below a scale threshold, one above.
  QF_STATIC_ROUTINE(0x82482AB0, void, UpdateGeometry, GuestAddr object);
};
struct DisplayObject16 {
  // Pulses with its +208 frame by one factor.
  QF_STATIC_ROUTINE(0x82482D80, void, UpdateGeometry, GuestAddr object);
};
struct DisplayObject43 {
  // Alpha from +220, scale times (+212, +216), cell 1 of its table.
  QF_STATIC_ROUTINE(0x8247EC18, void, UpdateGeometry, GuestAddr object);
  static constexpr uint32_t kDone = 208;    // u8
  static constexpr uint32_t kScale = 212;   // two f32, always equal
  static constexpr uint32_t kFactor = 220;  // f32
  static constexpr uint32_t kSlot = 224;    // TimedCallbackSlot, 20 frames as built
  // Ticks the slot; the scale pair and the factor blend from their start values at t = 1 toward
  // (one - t) x zero; done at a mark of 0 or below.
  QF_STATIC_ROUTINE(0x8247ECA0, void, StepFade, GuestAddr object);
};
struct DisplayObject51 {
  DisplayObject base;
  uint8_t rect[48];          // +160: one rectangle-list entry
  be<uint32_t> animator[3];  // +208 .. +216: restarted with a new mode
  be<int32_t> mode;          // +220
  // The mode +220 (see SetAnimationSetClamped) and, in mode 1, the language pick the cell; the
  // display mode picks the table.
  QF_STATIC_ROUTINE(0x82485130, void, UpdateGeometry, GuestAddr object);
  // Once a frame: with mode 1 a 60-frame cycle, with modes 2 and 3 a 40-frame cycle of fade-in,
  // hold and fade-out of the colour's alpha (white); mode 0 leaves the colour alone.
  QF_STATIC_ROUTINE(0x8247FE88, void, StepBlink, GuestAddr object);
};
static_assert(offsetof(DisplayObject51, animator) == 208);
// The alpha step of StepBlink's 60-frame fade-out (its other fades step by addr::kFloat82000D98).
inline constexpr GuestAddr kSlowBlinkFadeOutStep = 0x820123C0;
static_assert(offsetof(DisplayObject51, mode) == 220);

// --- Rotated quads -----------------------------------------------------------------------------

// One quad at +160 from the current frame of the +224 animator, turned by the float +236.
// `DisplayObjectN::PlaceRotatedFrame`.
struct RotatedFramePlacement {
  GuestAddr address;
  GuestAddr animationTable;
  GuestAddr cellTable;
  uint8_t classNumber;
};
// clang-format off
inline constexpr RotatedFramePlacement kRotatedFramePlacements[] = {
    {.address = 0x8247DEB8, .animationTable = 0x82013DDC, .cellTable = 0x829AC7B8, .classNumber = 27},
    {.address = 0x8247E010, .animationTable = 0x82013DF4, .cellTable = 0x829ACAB8, .classNumber = 29},
    {.address = 0x8247E558, .animationTable = 0x82013E84, .cellTable = 0x829AD4B8, .classNumber = 37},
    {.address = 0x8247E608, .animationTable = 0x82013E90, .cellTable = 0x829AD518, .classNumber = 38},
};
// clang-format on
static_assert(std::size(kRotatedFramePlacements) == 4);

void PlaceRotatedFrame(Guest g, GuestAddr object, GuestAddr animation_table, GuestAddr cell_table);
inline void RunDisplayRow(Guest g, GuestAddr object, const RotatedFramePlacement& row) {
  PlaceRotatedFrame(g, object, row.animationTable, row.cellTable);
}

// One quad at +160 from cell +228 of a table (or a fixed cell), turned by the float +224.
// `DisplayObjectN::PlaceRotatedCell`.
struct RotatedCellPlacement {
  GuestAddr address;
  GuestAddr cells;
  bool indexed;  // false: `cells` is the one cell
  uint8_t classNumber;
};
// clang-format off
inline constexpr RotatedCellPlacement kRotatedCellPlacements[] = {
    {.address = 0x82482648, .cells = 0x829AB538, .indexed = true,  .classNumber = 10},
    {.address = 0x82482898, .cells = 0x829AB718, .indexed = true,  .classNumber = 12},
    {.address = 0x82482960, .cells = 0x829AB878, .indexed = true,  .classNumber = 13},
    {.address = 0x82482A20, .cells = 0x829AB938, .indexed = true,  .classNumber = 14},
    {.address = 0x82482EE8, .cells = 0x829ABA58, .indexed = false, .classNumber = 17},
};
// clang-format on
static_assert(std::size(kRotatedCellPlacements) == 5);

void PlaceRotatedCell(Guest g, GuestAddr object, GuestAddr cells, bool indexed);
inline void RunDisplayRow(Guest g, GuestAddr object, const RotatedCellPlacement& row) {
  PlaceRotatedCell(g, object, row.cells, row.indexed);
}

// Two quads of one cell (by the constructor's mode byte +329) at +160 and +224: the first mirrored
// in both axes and turned by +304, the second at a scale times a factor and turned by +308; the
// flip bytes end at 0. `DisplayObjectN::PlaceMirroredPair`.
struct MirroredPairPlacement {
  GuestAddr address;
  GuestAddr cellMode0;
  GuestAddr cellOther;
  uint8_t classNumber;
};
// clang-format off
inline constexpr MirroredPairPlacement kMirroredPairPlacements[] = {
    {.address = 0x8247F100, .cellMode0 = 0x829AD8F8, .cellOther = 0x829AD938, .classNumber = 45},
    {.address = 0x8247F708, .cellMode0 = 0x829AD958, .cellOther = 0x829ADA38, .classNumber = 47},
};
// clang-format on
static_assert(std::size(kMirroredPairPlacements) == 2);

void PlaceMirroredPair(Guest g, GuestAddr object, GuestAddr cell_mode0, GuestAddr cell_other);
inline void RunDisplayRow(Guest g, GuestAddr object, const MirroredPairPlacement& row) {
  PlaceMirroredPair(g, object, row.cellMode0, row.cellOther);
}

struct DisplayObject11 {
  // Three quads of consecutive cells from +356 (wrapping at the block's cell count), the first at
  // +288 and the last at +160, each a factor smaller than the one before.
  QF_STATIC_ROUTINE(0x82482750, void, PlaceRotatedCellTrio, GuestAddr object);
};
using addr::kMirrorShrink;

struct DisplayObject46 {
  // Twenty quads, each of its own cell (+1776 + 4i) and angle (+1616 + 4i), moved by its offset
  // (+1444 + 8i).
  QF_STATIC_ROUTINE(0x8247F380, void, PlaceRotatedCellSet, GuestAddr object);

  static constexpr uint32_t kSize = 1876;
  static constexpr uint32_t kOffsets = 1444;  // twenty vec2
  static constexpr uint32_t kScale = 1604;    // vec2
  static constexpr uint32_t kSlot = 1856;     // TimedCallbackSlot
  static constexpr uint32_t kMode = 1873;     // u8: the flag byte it was built with
  // The arrays, the slot, the flag-byte block (81 or 82), then the burst's reset.
  QF_STATIC_ROUTINE(0x824848F0, GuestAddr, Construct, GuestAddr object, uint32_t flag);
  // The remaining start values: the offsets, the scale, the random per-quad arrays, the slot.
  QF_STATIC_ROUTINE(0x8247F4C0, void, ResetBurst, GuestAddr object);
  // Ticks the slot, fades the alpha and moves each spark by its speed, which decays.
  QF_STATIC_ROUTINE(0x8247F5B0, void, StepBurst, GuestAddr object);
};
static_assert(DisplayObject46::kOffsets == 160 + 16 * 80 + 4);
static_assert(DisplayObject46::kMode < DisplayObject46::kSize);

}  // namespace qf
