// What slot 0 (the draw), slot 9 (the placement method) and slots 10 to 13 of the 64 display
// class tables answer (vertex data, primitive count, primitive type, current frame), by class,
// from the class catalogue. The tables are image data; each class declares its table, and a word
// of slots 10 to 13 that no routine answers is answered by a host routine giving its class's
// answer (one routine per answer, so classes that share a word and its answer share the
// routine). A word that two classes want with different answers keeps the first and is logged
// once.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "world/display/digit_displays.h"
#include "world/display/display_object.h"
#include "world/display/display_placement.h"
#include "world/display/fade_spin_effects.h"
#include "world/display/number_layouts.h"
#include "world/display/player_labels.h"
#include "world/display/status_plate.h"
#include "world/display/strip_builders.h"
#include "world/display/trail_displays.h"
#include "world/display/transition_panel.h"
#include "world/objects/class_families.h"

namespace qf {

struct DisplayClassSlots {
  uint8_t number;  // 0: the base class
  GuestAddr table;
  SlotAnswer vertices;  // kAddressOf 160, or kWordAt 160 for a vertex vector
  SlotAnswer count;     // kConstant: the catalogue's vertices / 3 (rectangles) or / 4 (quads)
  uint32_t countValue;
  uint32_t type;         // 8 rectangles, 13 quads, 6 strips
  uint32_t frameOffset;  // 212, or 228 behind the +224 animator
};

namespace display_slots {
constexpr DisplayClassSlots Rect(uint8_t n, GuestAddr t, uint32_t vertices) {
  return {n, t, SlotAnswer::kAddressOf, SlotAnswer::kConstant, vertices / 3, 8, 212};
}
constexpr DisplayClassSlots Quad(uint8_t n, GuestAddr t, uint32_t vertices, uint32_t frame = 212) {
  return {n, t, SlotAnswer::kAddressOf, SlotAnswer::kConstant, vertices / 4, 13, frame};
}
constexpr DisplayClassSlots Strip(uint8_t n, GuestAddr t, SlotAnswer vertices, SlotAnswer count,
                                  uint32_t value) {
  return {n, t, vertices, count, value, 6, 212};
}
constexpr DisplayClassSlots Counted(uint8_t n, GuestAddr t, uint32_t word,
                                    SlotAnswer vertices = SlotAnswer::kAddressOf) {
  return {n, t, vertices, SlotAnswer::kWordAt, word, 8, 212};
}
}  // namespace display_slots

// Vertices per class from the catalogue; the classes whose count is a word or a rule answer it
// as their own slot routines do.
// clang-format off
inline constexpr DisplayClassSlots kDisplayClassSlots[] = {
    display_slots::Rect(0, 0x820123CC, 0),
    display_slots::Strip(1, 0x82012404, SlotAnswer::kAddressOf, SlotAnswer::kConstant, 58),
    display_slots::Strip(2, 0x8201243C, SlotAnswer::kAddressOf, SlotAnswer::kStripByMode, 0),
    display_slots::Counted(3, 0x82012474, 312),
    display_slots::Rect(4, 0x820124AC, 3),
    display_slots::Counted(5, 0x820124E4, 524),
    display_slots::Counted(6, 0x8201251C, 464),
    display_slots::Rect(7, 0x82012554, 3),
    display_slots::Counted(8, 0x8201258C, 584),
    display_slots::Counted(9, 0x820125C4, 464),
    display_slots::Quad(10, 0x820125FC, 4),
    display_slots::Quad(11, 0x82012634, 12),
    display_slots::Quad(12, 0x8201266C, 4),
    display_slots::Quad(13, 0x820126A4, 4),
    display_slots::Quad(14, 0x820126DC, 4),
    display_slots::Rect(15, 0x82012718, 3),
    display_slots::Rect(16, 0x82012750, 3),
    display_slots::Quad(17, 0x82012788, 4),
    display_slots::Rect(18, 0x820127C0, 3),
    display_slots::Quad(19, 0x820127FC, 48),
    display_slots::Rect(20, 0x82012834, 3),
    display_slots::Rect(21, 0x8201286C, 3),
    display_slots::Rect(22, 0x820128A4, 3),
    display_slots::Rect(23, 0x820128DC, 3),
    display_slots::Rect(24, 0x82012914, 3),
    display_slots::Rect(25, 0x8201294C, 3),
    display_slots::Rect(26, 0x82012984, 3),
    display_slots::Quad(27, 0x820129BC, 4, 228),
    display_slots::Rect(28, 0x820129F4, 3),
    display_slots::Quad(29, 0x82012A2C, 4, 228),
    display_slots::Rect(30, 0x82012A64, 3),
    display_slots::Rect(31, 0x82012A9C, 3),
    display_slots::Rect(32, 0x82012AD4, 3),
    display_slots::Rect(33, 0x82012B0C, 3),
    display_slots::Rect(34, 0x82012B44, 3),
    display_slots::Rect(35, 0x82012B7C, 3),
    display_slots::Rect(36, 0x82012BB4, 3),
    display_slots::Quad(37, 0x82012BEC, 4, 228),
    display_slots::Quad(38, 0x82012C24, 4, 228),
    display_slots::Rect(39, 0x82012C5C, 3),
    display_slots::Rect(40, 0x82012C94, 3),
    display_slots::Rect(41, 0x82012CCC, 3),
    display_slots::Rect(42, 0x82012D04, 3),
    display_slots::Rect(43, 0x82012D3C, 3),
    display_slots::Quad(44, 0x82012D74, 8),
    display_slots::Quad(45, 0x82012DAC, 8),
    display_slots::Quad(46, 0x82012DE4, 80),
    display_slots::Quad(47, 0x82012E1C, 8),
    display_slots::Rect(48, 0x82012E54, 3),
    display_slots::Rect(49, 0x82012E8C, 3),
    display_slots::Rect(50, 0x82012EC4, 15),
    display_slots::Rect(51, 0x82012F08, 3),
    display_slots::Counted(52, 0x82012F40, 304),
    display_slots::Counted(53, 0x82012F78, 352),
    display_slots::Counted(54, 0x82012FB4, 1312),
    display_slots::Rect(55, 0x82012FF0, 3),
    display_slots::Rect(56, 0x82013028, 6),
    display_slots::Strip(57, DisplayObject57::kVTable, SlotAnswer::kWordAt,
                         SlotAnswer::kStripInVector, 0),
    display_slots::Rect(58, DisplayObject58::kVTable, 0),
    display_slots::Strip(59, DisplayObject59::kVTable, SlotAnswer::kWordAt,
                         SlotAnswer::kStripInVector, 0),
    {.number = 60, .table = 0x82013108, .vertices = SlotAnswer::kWordAt, .count = SlotAnswer::kRectsInVector, .countValue = 0, .type = 8, .frameOffset = 212},
    display_slots::Counted(61, 0x82013140, 976),
    display_slots::Counted(62, 0x82013178, 208),
    display_slots::Counted(63, 0x820131B0, 208),
};
// clang-format on
constexpr bool DisplayClassSlotsAreWellFormed() {
  for (size_t i = 0; i < std::size(kDisplayClassSlots); ++i) {
    const auto& r = kDisplayClassSlots[i];
    if (r.number != i) return false;
    if (i > 0 && r.table <= kDisplayClassSlots[i - 1].table) return false;
    if (r.type != 6 && r.type != 8 && r.type != 13) return false;
  }
  return true;
}
static_assert(std::size(kDisplayClassSlots) == 64);
static_assert(DisplayClassSlotsAreWellFormed());

// The answers of slots 10 to 13.
template <SlotAnswer Vertices>
uint32_t DisplayClassVertices(Guest g, GuestAddr display) {
  return AnswerSlot(g, display, Vertices, kDisplayVertices);
}
template <SlotAnswer Count, uint32_t Value>
uint32_t DisplayClassPrimitiveCount(Guest g, GuestAddr display) {
  return AnswerSlot(g, display, Count, Value);
}
template <uint32_t Type>
uint32_t DisplayClassPrimitiveType(Guest, GuestAddr) {
  return Type;
}
template <uint32_t Offset>
uint32_t DisplayClassFrame(Guest g, GuestAddr display) {
  return g.u32(display + Offset);
}

// The draw dispatch's slot 0: the shared draw, or the draw of a class that replaces it.
constexpr rex::SlotRow DisplayClassDrawRow(uint8_t number) {
  struct OwnDraw {
    uint8_t number;
    rex::SlotRow row;
  };
  constexpr OwnDraw kOwnDraws[] = {
      {19, QF_SLOT(GraphicsObject::kSlotDraw, DisplayObject19::Draw)},
      {20, QF_SLOT(GraphicsObject::kSlotDraw, DisplayObject20::Draw)},
      {21, QF_SLOT(GraphicsObject::kSlotDraw, DisplayObject21::Draw)},
      {50, QF_SLOT(GraphicsObject::kSlotDraw, DisplayObject50::Draw)},
      {57, QF_SLOT(GraphicsObject::kSlotDraw, DisplayObject57::Draw)},
      {58, QF_SLOT(GraphicsObject::kSlotDraw, DisplayObject58::Draw)},
  };
  for (const OwnDraw& own : kOwnDraws) {
    if (own.number == number) return own.row;
  }
  return QF_SLOT(GraphicsObject::kSlotDraw, DisplayObject::Draw);
}

// The address of class `number`'s placement method (slot 9), or 0 for a class without one (the
// base, 19, 41, 56 and 60): the row of its family of placements, or its own routine.
template <const auto& Rows>
constexpr GuestAddr PlacementRowOf(uint8_t number) {
  for (const auto& row : Rows) {
    if (row.classNumber == number) return row.address;
  }
  return 0;
}
constexpr GuestAddr DisplayClassGeometry(uint8_t number) {
  for (GuestAddr a :
       {PlacementRowOf<kFrameOffsetPlacements>(number), PlacementRowOf<kCellPlacements>(number),
        PlacementRowOf<kRotatedFramePlacements>(number),
        PlacementRowOf<kRotatedCellPlacements>(number),
        PlacementRowOf<kMirroredPairPlacements>(number),
        PlacementRowOf<kDigitRectBuilders>(number)}) {
    if (a != 0) return a;
  }
  switch (number) {
    case 1:
      return DisplayObject1::BuildWaveRibbonAddress;
    case 2:
      return DisplayObject2::BuildBarStripAddress;
    case 3:
      return DisplayObject3::UpdateGeometryAddress;
    case 7:
      return DisplayObject7::UpdateGeometryAddress;
    case 11:
      return DisplayObject11::PlaceRotatedCellTrioAddress;
    case 15:
      return DisplayObject15::UpdateGeometryAddress;
    case 16:
      return DisplayObject16::UpdateGeometryAddress;
    case 20:
      return DisplayObject20::UpdateGeometryAddress;
    case 21:
      return DisplayObject21::UpdateGeometryAddress;
    case 43:
      return DisplayObject43::UpdateGeometryAddress;
    case 44:
      return DisplayObject44::PlaceMirroredPairAddress;
    case 46:
      return DisplayObject46::PlaceRotatedCellSetAddress;
    case 50:
      return DisplayObject50::UpdateGeometryAddress;
    case 51:
      return DisplayObject51::UpdateGeometryAddress;
    case 52:
      return DisplayObject52::BuildDigitRectsAddress;
    case 53:
      return DisplayObject53::BuildDigitRectsAddress;
    case 54:
      return DisplayObject54::BuildDigitRectsAddress;
    case 55:
      return DisplayObject55::UpdateGeometryAddress;
    case 57:
      return DisplayObject57::RebuildTrailAddress;
    case 58:
      return DisplayObject58::RebuildLineAddress;
    case 59:
      return DisplayObject59::BuildRibbonAddress;
    case 61:
      return DisplayObject61::UpdateGeometryAddress;
    case 62:
      return DisplayObject62::BuildNameLabelAddress;
    case 63:
      return DisplayObject63::BuildTagLabelAddress;
    default:
      return 0;
  }
}
constexpr uint32_t DisplayClassesWithGeometry() {
  uint32_t n = 0;
  for (const auto& r : kDisplayClassSlots) n += DisplayClassGeometry(r.number) != 0;
  return n;
}
static_assert(DisplayClassesWithGeometry() == 59);

// Class N's rows: its draw, its placement method where it has one, and its answers of slots 10
// to 13.
template <size_t N>
constexpr auto MakeDisplayClassRows() {
  constexpr GuestAddr geometry = DisplayClassGeometry(kDisplayClassSlots[N].number);
  constexpr rex::SlotRow answers[] = {
      DisplayClassDrawRow(kDisplayClassSlots[N].number),
      QF_SLOT_RAW(DisplayObject::kSlotGetVertices,
                  &rex::GuestEntry<&DisplayClassVertices<kDisplayClassSlots[N].vertices>>),
      QF_SLOT_RAW(
          DisplayObject::kSlotGetPrimitiveCount,
          (&rex::GuestEntry<&DisplayClassPrimitiveCount<kDisplayClassSlots[N].count,
                                                        kDisplayClassSlots[N].countValue>>)),
      QF_SLOT_RAW(DisplayObject::kSlotGetPrimitiveType,
                  &rex::GuestEntry<&DisplayClassPrimitiveType<kDisplayClassSlots[N].type>>),
      QF_SLOT_RAW(DisplayObject::kSlotGetFrame,
                  &rex::GuestEntry<&DisplayClassFrame<kDisplayClassSlots[N].frameOffset>>),
  };
  std::array<rex::SlotRow, std::size(answers) + (geometry != 0)> rows{};
  std::copy(std::begin(answers), std::end(answers), rows.begin());
  if constexpr (geometry != 0) {
    rows.back() = QF_SLOT_ADDRESS(GraphicsObject::kSlotUpdateVertices, geometry);
  }
  return rows;
}
template <size_t N>
inline constexpr auto kDisplayClassRows = MakeDisplayClassRows<N>();

// "DisplayObject" for the base, "DisplayObjectN" for class N.
template <size_t... N>
constexpr auto MakeDisplayClassNames(std::index_sequence<N...>) {
  return std::array<ClassName, sizeof...(N)>{
      (N ? NumberedClassName("DisplayObject", N, 1) : ClassName{"DisplayObject"})...};
}
inline constexpr auto kDisplayClassNames =
    MakeDisplayClassNames(std::make_index_sequence<std::size(kDisplayClassSlots)>());

// The 64 classes' tables: the image's, slots 0, 9 and 10 to 13 answered by the class's rows.
template <size_t... N>
constexpr auto MakeDisplayClasses(std::index_sequence<N...>) {
  return std::array<rex::ClassTable, sizeof...(N)>{
      rex::ClassTable{.name = kDisplayClassNames[N].text,
                      .image = kDisplayClassSlots[N].table,
                      .rows = kDisplayClassRows<N>}...};
}
inline constexpr auto kDisplayClasses =
    MakeDisplayClasses(std::make_index_sequence<std::size(kDisplayClassSlots)>());
static_assert(kDisplayClasses[0].image == DisplayObject::kVTable);

inline constexpr auto kDisplayClassList = ClassListOf<kDisplayClasses>();

}  // namespace qf
