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

struct SheetElement {
  SheetGroup group;
  uint8_t position;  // column or row within the group
  size_t label;      // row of the label's text getter
  uint8_t labelId;
  SheetBit bitSource;
  uint16_t bit;
  SheetValue value;
  size_t values;  // row of the value texts' getter
  uint8_t byte;   // the option byte a kByte value reads
  SheetShown shown;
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
}  // namespace sheet_rows

// Every hidden element is the last of its group, so the others keep their places.
inline constexpr auto kSheetElements = [] {
  using namespace sheet_rows;
  constexpr size_t none = 0;
  return std::to_array<SheetElement>({
      {G::kHeader, 0, T(0, 38), 0, B::kNone, 0, V::kVariant, T(0, 3), 0, S::kAlways, 0},
      {G::kHeader, 1, T(0, 38), 1, B::kNone, 0, V::kRate, none, 0, S::kAlways, 1},
      {G::kHeader, 2, T(0, 38), 2, B::kNone, 0, V::kByte, T(0, 44),
       Opt(offsetof(ProfileRecord, levelSelector)), S::kNotCurrentRules, 2},
      {G::kTogglesA, 0, T(0, 39), 0, B::kFlags, kFlagsBit2, V::kNone, none, 0, S::kAlways, 3},
      {G::kTogglesA, 1, T(0, 39), 1, B::kWord, 0x0010, V::kNone, none, 0, S::kAlways, 4},
      {G::kTogglesA, 2, T(0, 39), 2, B::kWord, 0x0080, V::kNone, none, 0, S::kAlways, 5},
      {G::kTogglesA, 3, T(0, 39), 3, B::kWord, 0x0040, V::kNone, none, 0, S::kAlways, 6},
      {G::kTogglesA, 4, T(0, 39), 4, B::kWord, 0x0100, V::kNone, none, 0, S::kAlways, 7},
      {G::kTogglesB, 0, T(0, 40), 0, B::kWord, 0x0001, V::kNone, none, 0, S::kAlways, 8},
      {G::kTogglesB, 1, T(0, 40), 1, B::kWord, 0x0002, V::kNone, none, 0, S::kAlways, 9},
      {G::kTogglesB, 2, T(0, 40), 2, B::kWord, 0x0004, V::kNone, none, 0, S::kAlways, 10},
      {G::kTogglesB, 3, T(0, 40), 3, B::kWord, 0x0008, V::kNone, none, 0, S::kAlways, 11},
      {G::kTogglesB, 4, T(0, 40), 4, B::kWord, 0x0020, V::kNone, none, 0, S::kVariantClear, 12},
      {G::kTogglesC, 0, T(0, 41), 0, B::kWord, 0x0200, V::kNone, none, 0, S::kVariantSet, 13},
      {G::kTogglesC, 1, T(0, 41), 1, B::kWord, 0x0400, V::kNone, none, 0, S::kVariantSet, 14},
      {G::kOptions, 0, T(0, 42), 0, B::kNone, 0, V::kByte, T(0, 45),
       Opt(offsetof(ProfileRecord, option1)), S::kAlways, 15},
      {G::kOptions, 1, T(0, 42), 1, B::kNone, 0, V::kByte, T(0, 46),
       Opt(offsetof(ProfileRecord, groupMode)), S::kNotCurrentRules, 16},
      {G::kOptions, 2, T(0, 42), 2, B::kNone, 0, V::kByte, T(0, 45),
       Opt(offsetof(ProfileRecord, option3)), S::kNotCurrentRules, 17},
      {G::kSecondOptions, 0, T(0, 43), 0, B::kNone, 0, V::kByteInModeOne, T(0, 47), 0, S::kAlways,
       18},
      {G::kSecondOptions, 1, T(0, 43), 1, B::kNone, 0, V::kByte, T(0, 48),
       Opt(offsetof(ProfileRecord, option6)), S::kNotCurrentRules, 19},
  });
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
  uint8_t byte;
  size_t title;
  uint8_t titleId;
  size_t entries;
  int32_t count;
  bool numbers;
};

inline constexpr auto kSheetValueLists = [] {
  using namespace sheet_rows;
  using F = SheetListField;
  return std::to_array<SheetValueList>({
      {0, F::kVariant, 0, T(0, 38), 0, T(0, 3), 2, false},
      {1, F::kByte, Opt(offsetof(ProfileRecord, rate)), T(0, 38), 1, 0, 7, true},
      {2, F::kByte, Opt(offsetof(ProfileRecord, levelSelector)), T(0, 38), 2, T(0, 44), 7, false},
      {15, F::kByte, Opt(offsetof(ProfileRecord, option1)), T(0, 42), 0, T(0, 45), 2, false},
      {16, F::kSlotLayout, Opt(offsetof(ProfileRecord, groupMode)), T(0, 42), 1, T(0, 46), 6,
       false},
      {17, F::kByte, Opt(offsetof(ProfileRecord, option3)), T(0, 42), 2, T(0, 45), 2, false},
      {18, F::kByteInModeOne, Opt(offsetof(ProfileRecord, option0)), T(0, 43), 0, T(0, 47), 2,
       false},
      {19, F::kByte, Opt(offsetof(ProfileRecord, option6)), T(0, 43), 1, T(0, 48), 2, false},
  });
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
  bool note;
};
inline constexpr SheetHelpRow kSheetHelpRows[] = {
    {0, 3, 33, false}, {4, 6, 37, true}, {7, 17, 40, false}, {18, 19, 57, false}};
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
