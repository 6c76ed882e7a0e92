// The rule sheet of the profile dialog view as data: its elements (header values, on/off
// options, option values), where each sits, what it shows and which sheet cursor index selects
// it. The drawing and the input of the sheet read the same rows. Main thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/flow/dialog_text.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/class_table.h"

namespace qf {

// `sheetCursor`: 0 to 19 the sheet's elements, 20 to 43 reserved, 44 to 88 the grid cells.
inline constexpr int32_t kSheetRows = 20;
inline constexpr int32_t kSheetCursors = 89;
// The option value that refuses confirm while option byte 1 is 1 (and is then drawn dim).
inline constexpr int32_t kSheetOption3 = 17;
// Word table B has one word per value of option byte 4.
inline constexpr uint32_t kRateWords = 7;

enum class SheetGroup : uint8_t {
  kHeader,    // one line of three labelled values
  kTogglesA,  // three columns of on/off options
  kTogglesB,
  kTogglesC,
  kOptions,        // the first option line
  kSecondOptions,  // the second option line
};
enum class SheetShown : uint8_t { kAlways, kNotCurrentRules, kVariantClear, kVariantSet };
// Where an on/off option keeps its bit.
enum class SheetBit : uint8_t { kNone, kFlags, kWord };
// What a labelled value shows: the variant flag's text, the rate word as a number, a text by a
// saved option byte, or option byte 0 only in game mode 1.
enum class SheetValue : uint8_t { kNone, kVariant, kRate, kByte, kByteInModeOne };

// An element states only what differs from a plain, always shown label: its bit, its value.
struct SheetElement {
  SheetGroup group;
  uint8_t position;  // column or row within the group
  size_t label;      // row of the label's text getter
  uint8_t labelId;
  SheetBit bitSource = SheetBit::kNone;
  uint16_t bit = 0;
  SheetValue value = SheetValue::kNone;
  size_t values = 0;  // row of the value texts' getter
  uint8_t byte = 0;   // the option byte a kByte value reads
  SheetShown shown = SheetShown::kAlways;
  int32_t cursor;
};

namespace sheet_rows {
constexpr size_t T(uint8_t bank, int16_t map) {
  return dialog::TextGetterRow(bank, map);
}
using G = SheetGroup;
using S = SheetShown;
using B = SheetBit;
using V = SheetValue;
constexpr uint8_t kFlagsBit2 = 0x04;
constexpr uint8_t Opt(size_t offset) {
  return uint8_t(offset);
}
// The option bytes the sheet reads and writes, as offsets in the record.
constexpr uint8_t kRateByte = Opt(offsetof(ProfileRecord, rate));
constexpr uint8_t kLevelSelectorByte = Opt(offsetof(ProfileRecord, levelSelector));
constexpr uint8_t kOption0Byte = Opt(offsetof(ProfileRecord, option0));
constexpr uint8_t kOption1Byte = Opt(offsetof(ProfileRecord, option1));
constexpr uint8_t kGroupModeByte = Opt(offsetof(ProfileRecord, groupMode));
constexpr uint8_t kOption3Byte = Opt(offsetof(ProfileRecord, option3));
constexpr uint8_t kOption6Byte = Opt(offsetof(ProfileRecord, option6));
}  // namespace sheet_rows

// Every hidden element is the last of its group, so the others keep their places.
inline constexpr auto kSheetElements = [] {
  using namespace sheet_rows;
  // clang-format off
  return std::to_array<SheetElement>({
      {.group = G::kHeader, .position = 0, .label = T(0, 38), .labelId = 0, .value = V::kVariant, .values = T(0, 3), .cursor = 0},
      {.group = G::kHeader, .position = 1, .label = T(0, 38), .labelId = 1, .value = V::kRate, .cursor = 1},
      {.group = G::kHeader, .position = 2, .label = T(0, 38), .labelId = 2, .value = V::kByte, .values = T(0, 44), .byte = kLevelSelectorByte,
       .shown = S::kNotCurrentRules, .cursor = 2},
      {.group = G::kTogglesA, .position = 0, .label = T(0, 39), .labelId = 0, .bitSource = B::kFlags, .bit = kFlagsBit2, .cursor = 3},
      {.group = G::kTogglesA, .position = 1, .label = T(0, 39), .labelId = 1, .bitSource = B::kWord, .bit = 0x0010, .cursor = 4},
      {.group = G::kTogglesA, .position = 2, .label = T(0, 39), .labelId = 2, .bitSource = B::kWord, .bit = 0x0080, .cursor = 5},
      {.group = G::kTogglesA, .position = 3, .label = T(0, 39), .labelId = 3, .bitSource = B::kWord, .bit = 0x0040, .cursor = 6},
      {.group = G::kTogglesA, .position = 4, .label = T(0, 39), .labelId = 4, .bitSource = B::kWord, .bit = 0x0100, .cursor = 7},
      {.group = G::kTogglesB, .position = 0, .label = T(0, 40), .labelId = 0, .bitSource = B::kWord, .bit = 0x0001, .cursor = 8},
      {.group = G::kTogglesB, .position = 1, .label = T(0, 40), .labelId = 1, .bitSource = B::kWord, .bit = 0x0002, .cursor = 9},
      {.group = G::kTogglesB, .position = 2, .label = T(0, 40), .labelId = 2, .bitSource = B::kWord, .bit = 0x0004, .cursor = 10},
      {.group = G::kTogglesB, .position = 3, .label = T(0, 40), .labelId = 3, .bitSource = B::kWord, .bit = 0x0008, .cursor = 11},
      {.group = G::kTogglesB, .position = 4, .label = T(0, 40), .labelId = 4, .bitSource = B::kWord, .bit = 0x0020, .shown = S::kVariantClear, .cursor = 12},
      {.group = G::kTogglesC, .position = 0, .label = T(0, 41), .labelId = 0, .bitSource = B::kWord, .bit = 0x0200, .shown = S::kVariantSet, .cursor = 13},
      {.group = G::kTogglesC, .position = 1, .label = T(0, 41), .labelId = 1, .bitSource = B::kWord, .bit = 0x0400, .shown = S::kVariantSet, .cursor = 14},
      {.group = G::kOptions, .position = 0, .label = T(0, 42), .labelId = 0, .value = V::kByte, .values = T(0, 45), .byte = kOption1Byte, .cursor = 15},
      {.group = G::kOptions, .position = 1, .label = T(0, 42), .labelId = 1, .value = V::kByte, .values = T(0, 46), .byte = kGroupModeByte,
       .shown = S::kNotCurrentRules, .cursor = 16},
      {.group = G::kOptions, .position = 2, .label = T(0, 42), .labelId = 2, .value = V::kByte, .values = T(0, 45), .byte = kOption3Byte,
       .shown = S::kNotCurrentRules, .cursor = 17},
      {.group = G::kSecondOptions, .position = 0, .label = T(0, 43), .labelId = 0, .value = V::kByteInModeOne, .values = T(0, 47), .cursor = 18},
      {.group = G::kSecondOptions, .position = 1, .label = T(0, 43), .labelId = 1, .value = V::kByte, .values = T(0, 48), .byte = kOption6Byte,
       .shown = S::kNotCurrentRules, .cursor = 19},
  });
  // clang-format on
}();

// Each sheet cursor 0 to 19 selects exactly one element.
inline constexpr bool kSheetCursorsOnceEach = [] {
  for (int32_t c = 0; c < kSheetRows; ++c) {
    int32_t n = 0;
    for (const SheetElement& e : kSheetElements) n += e.cursor == c;
    if (n != 1) return false;
  }
  return kSheetElements.size() == size_t(kSheetRows);
}();
static_assert(kSheetCursorsOnceEach);

// The element that sheet cursor `cursor` selects, or null.
constexpr const SheetElement* SheetElementAt(int32_t cursor) {
  for (const SheetElement& e : kSheetElements) {
    if (e.cursor == cursor) return &e;
  }
  return nullptr;
}

}  // namespace qf

namespace qf {

// --- the value lists -----------------------------------------------------------------------------

// Where a value list's choice is kept in the record.
enum class SheetListField : uint8_t {
  kVariant,        // flags byte bit 1
  kByte,           // an option byte
  kSlotLayout,     // option byte 2 through the slot-layout preset
  kByteInModeOne,  // option byte 0, read as 0 outside game mode 1
};
// The list that confirming a value element opens: its title, its entries (numbers from word
// table B when `numbers`) and the field it shows and writes.
struct SheetValueList {
  int32_t cursor;
  SheetListField field;
  uint8_t byte = 0;
  size_t title;
  uint8_t titleId;
  size_t entries;
  int32_t count;
  bool numbers = false;
};

inline constexpr auto kSheetValueLists = [] {
  using namespace sheet_rows;
  using F = SheetListField;
  // clang-format off
  return std::to_array<SheetValueList>({
      {.cursor = 0,  .field = F::kVariant,                                   .title = T(0, 38), .titleId = 0, .entries = T(0, 3),  .count = 2},
      {.cursor = 1,  .field = F::kByte,          .byte = kRateByte,          .title = T(0, 38), .titleId = 1, .entries = 0,        .count = 7, .numbers = true},
      {.cursor = 2,  .field = F::kByte,          .byte = kLevelSelectorByte, .title = T(0, 38), .titleId = 2, .entries = T(0, 44), .count = 7},
      {.cursor = 15, .field = F::kByte,          .byte = kOption1Byte,       .title = T(0, 42), .titleId = 0, .entries = T(0, 45), .count = 2},
      {.cursor = 16, .field = F::kSlotLayout,    .byte = kGroupModeByte,     .title = T(0, 42), .titleId = 1, .entries = T(0, 46), .count = 6},
      {.cursor = 17, .field = F::kByte,          .byte = kOption3Byte,       .title = T(0, 42), .titleId = 2, .entries = T(0, 45), .count = 2},
      {.cursor = 18, .field = F::kByteInModeOne, .byte = kOption0Byte,       .title = T(0, 43), .titleId = 0, .entries = T(0, 47), .count = 2},
      {.cursor = 19, .field = F::kByte,          .byte = kOption6Byte,       .title = T(0, 43), .titleId = 1, .entries = T(0, 48), .count = 2},
  });
  // clang-format on
}();
static_assert([] {
  constexpr int32_t counts[] = {2, 7, 7, 2, 6, 2, 2, 2};
  for (size_t i = 0; i < kSheetValueLists.size(); ++i) {
    if (kSheetValueLists[i].count != counts[i]) return false;
  }
  return kSheetValueLists.size() == std::size(counts);
}());
// The numbers list has one entry per word of word table B.
static_assert(kSheetValueLists[1].count == int32_t(kRateWords));

constexpr const SheetValueList* SheetValueListAt(int32_t cursor) {
  for (const SheetValueList& l : kSheetValueLists) {
    if (l.cursor == cursor) return &l;
  }
  return nullptr;
}

// --- the help line ---------------------------------------------------------------------------

// The rule sheet's help texts: cursors `first` to `last` take bank 1 map `map` + (cursor -
// first), id 0; `note` adds the second line (bank 1 map 54).
struct SheetHelpRow {
  int32_t first, last;
  int16_t map;
  bool note = false;
};
// clang-format off
inline constexpr SheetHelpRow kSheetHelpRows[] = {
    {.first = 0,  .last = 3,  .map = 33},
    {.first = 4,  .last = 6,  .map = 37, .note = true},
    {.first = 7,  .last = 17, .map = 40},
    {.first = 18, .last = 19, .map = 57}
};
// clang-format on
static_assert(kSheetHelpRows[2].map + (kSheetHelpRows[2].last - kSheetHelpRows[2].first) == 50);

// --- the cursor steps ----------------------------------------------------------------------------

enum class SheetDirection : uint32_t { kLeft, kRight, kUp, kDown, kGridUp, kGridDown };
inline constexpr uint32_t kSheetDirections = 6;

// The six neighbour tables (left, right, up, down, grid-only up, grid-only down) of 89 s16 sheet
// indexes each: game data at no known address, so one guest block of our own, laid out once
// with a walk over the elements and the grid's rows of fifteen. Entry i of a table is the index
// reached from index i.
void FillSheetNeighbourTables(Guest g, GuestAddr tables);
inline constexpr rex::DataBlock kSheetNeighbourTables{
    .name = "SheetNeighbourTables",
    .bytes = 2 * kSheetDirections * uint32_t(kSheetCursors),
    .fill = &FillSheetNeighbourTables};
inline GuestAddr SheetNeighbourEntry(GuestAddr tables, SheetDirection d, int32_t index) {
  return tables + 2 * (uint32_t(d) * uint32_t(kSheetCursors) + uint32_t(index));
}

// One sheet cursor step in a direction: table entries followed until an index the designated
// record allows. A chain that finds none in 10,000 steps leaves the cursor where it was.
void MoveSheetCursor(Guest g, GuestAddr view, SheetDirection d);

// The value list of `list` into `page` (the view's valueListPage), its selection the record's
// current value.
void BuildSheetValueList(Guest g, GuestAddr page, const SheetValueList& list);
// The kind value page and the kind move page of character id `kind`.
void BuildKindValuePage(Guest g, GuestAddr page, uint32_t kind);
void BuildKindMovePage(Guest g, GuestAddr page, uint32_t kind);

}  // namespace qf
