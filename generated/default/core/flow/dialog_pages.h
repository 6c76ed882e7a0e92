// The system dialog of the flow, drawn anew every frame: the dialog builder (the flow's draw slot),
// the page builders, one per dialog kind, and what they share (the body line with its animated
// suffix, the button legend, the legend entries and the icon appenders). Pages keep no state: the
// flow's update and state handlers maintain everything a page reads. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

#include "core/flow/flow_state_steps.h"
#include "core/flow/system_flow.h"
#include "core/session/group_entries.h"
#include "core/session/session_hosting.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// Image data of the dialog pages (texts are wide, zero-ended).
inline constexpr GuestAddr kDialogBodyShift = 0x82013260;     // float: body lines while FlowArgJ
inline constexpr GuestAddr kDialogX = 0x82016F58;             // float: body lines, legend, rows
inline constexpr GuestAddr kDialogLegendY = 0x82913CB8;       // float
inline constexpr GuestAddr kDialogListTop = 0x82017470;       // float: y above the first row
inline constexpr GuestAddr kDialogNameX = 0x8201746C;         // float: number and name, tables
inline constexpr GuestAddr kDialogColumnFactor = 0x82013284;  // float: name to columns, by pitch
inline constexpr GuestAddr kDialogHighlightGreen =
    0x82017488;                                            // float: player list (the red: addr)
inline constexpr GuestAddr kDialogSlotRowsY = 0x8201748C;  // float: slot rows of pages 18/23/24
inline constexpr GuestAddr kDialogLowerLine = 0x82017480;  // float: offset of lower message lines
inline constexpr GuestAddr kLegendSeparator = 0x82017380;  // between icons and text
inline constexpr GuestAddr kLegendTrailer = 0x8201320C;    // after each entry, between icons
inline constexpr GuestAddr kRowNumberFormat = 0x82017448;  // one integer
inline constexpr GuestAddr kSlotCountFormat = 0x82017458;  // two integers
inline constexpr GuestAddr kSettingsLead = 0x82017444;     // pieces of the settings column
inline constexpr GuestAddr kSettingsClose = 0x82017440;
inline constexpr GuestAddr kSettingsGap = 0x82017438;
inline constexpr GuestAddr kSettingsNumberLead = 0x82017420;
inline constexpr GuestAddr kSessionLegendLead = 0x82017474;
inline constexpr GuestAddr kMarkerTextA = 0x82017478;
inline constexpr GuestAddr kMarkerTextB = 0x8201747C;
// The icon literals: one character each, 4 bytes apart from the first legend icon to the last
// indexed icon.
inline constexpr GuestAddr kDialogIcons = 0x82017384;
inline constexpr GuestAddr kSlotIcons = 0x820173A8;  // taken, open taken, open, closed; B, B off
inline constexpr GuestAddr kIndexedIconsA = 0x820173C0;  // 4 fixed, then 4 animated
inline constexpr GuestAddr kIndexedIconsB = 0x820173E0;
inline constexpr GuestAddr kIndexedIconsC = 0x82017400;

// The flow's members that take a draw step, in the order the builder calls them.
inline constexpr uint32_t kFlowDisplayShown = 388;  // byte of the overlay display object

// One centred body line at the base height plus `offset`, followed by 1 to 4 copies of the
// animated suffix when `suffix` is set.
QF_ROUTINE(0x824904D0, void, DrawDialogTextLine, GuestAddr flow, GuestAddr text, uint8_t suffix,
           float offset);
// The button legend, only while the legend flag is set.
QF_ROUTINE(0x8248F048, void, DrawDialogLegend, GuestAddr flow, GuestAddr text);

// Legend entries: icon(s), separator, text (entry 0 of the bank's id map), trailer. The first
// argument is not read. Rows {appender, icon literal(s) in order, text bank, id map}.
struct LegendEntry {
  GuestAddr address;
  GuestAddr icons[3];  // zero after the last
  uint8_t bank;
  int16_t map;
};
// clang-format off
inline constexpr LegendEntry kLegendEntries[] = {
    {.address = 0x82490968, .icons = {0x82017394}, .bank = 4, .map = 61},
    {.address = 0x82490758, .icons = {0x82017388}, .bank = 4, .map = 65},
    {.address = 0x82490808, .icons = {0x8201738C}, .bank = 4, .map = 62},
    {.address = 0x824908B8, .icons = {0x82017390}, .bank = 3, .map = 5},
    {.address = 0x82490A18, .icons = {0x82017390}, .bank = 4, .map = 55},
    {.address = 0x82490AC8, .icons = {0x82017390}, .bank = 4, .map = 60},
    {.address = 0x82490B78, .icons = {0x8201738C}, .bank = 4, .map = 66},
    {.address = 0x82490C28, .icons = {0x82017398}, .bank = 4, .map = 68},
    {.address = 0x82490CD8, .icons = {0x820173A4, 0x820173A0, 0x8201739C}, .bank = 4, .map = 69},
};
// clang-format on
// Nine entries, each with one to three icons, every icon one of the legend icon literals.
constexpr bool LegendEntriesAreWellFormed() {
  for (const LegendEntry& e : kLegendEntries) {
    if (e.icons[0] == 0) return false;
    for (size_t i = 0; i < std::size(e.icons); ++i) {
      GuestAddr icon = e.icons[i];
      if (icon == 0) {
        for (size_t j = i; j < std::size(e.icons); ++j) {
          if (e.icons[j] != 0) return false;
        }
        break;
      }
      if (icon < kDialogIcons || icon >= kSlotIcons || (icon - kDialogIcons) % 4 != 0) return false;
    }
  }
  return true;
}
static_assert(std::size(kLegendEntries) == 9);
static_assert(LegendEntriesAreWellFormed());

void AppendLegendEntry(Guest g, GuestAddr string, const LegendEntry& entry);
// Row I of the legend entries (rex::RowEntries<LegendEntryRow, kLegendEntries>()).
template <const auto& Rows, size_t I>
struct LegendEntryRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr unused, GuestAddr string) {
    AppendLegendEntry(g, string, Rows[I]);
  }
};
QF_ROW_ROUTINE(AppendLegendBank4Map61, LegendEntryRow, kLegendEntries, 0);
QF_ROW_ROUTINE(AppendLegendBank4Map65, LegendEntryRow, kLegendEntries, 1);
QF_ROW_ROUTINE(AppendLegendBank4Map62, LegendEntryRow, kLegendEntries, 2);
QF_ROW_ROUTINE(AppendLegendBank3Map5, LegendEntryRow, kLegendEntries, 3);
QF_ROW_ROUTINE(AppendLegendBank4Map55, LegendEntryRow, kLegendEntries, 4);
QF_ROW_ROUTINE(AppendLegendBank4Map60, LegendEntryRow, kLegendEntries, 5);
QF_ROW_ROUTINE(AppendLegendBank4Map66, LegendEntryRow, kLegendEntries, 6);
QF_ROW_ROUTINE(AppendLegendBank4Map68, LegendEntryRow, kLegendEntries, 7);
QF_ROW_ROUTINE(AppendLegendBank4Map69, LegendEntryRow, kLegendEntries, 8);
// Icon 0x82017384, then the text of map 64 when the session bytes are set and ready, else of map
// 63 (asked after the separator is in place).
QF_ROUTINE(0x82490690, void, AppendLegendBank4Map63Or64, GuestAddr unused, GuestAddr string);
// One icon per slot of the session, with the trailer between two icons.
QF_ROUTINE(0x82490DC8, void, AppendSessionSlotIconsA, GuestAddr unused, GuestAddr string);
QF_ROUTINE(0x82490EF0, void, AppendSessionSlotIconsB, GuestAddr unused, GuestAddr string);
// One tier icon: 1..4 fixed (1 also above 4), 0 animated by the flow's icon phase.
QF_ROUTINE(0x82490FB0, void, AppendIndexedIconA, GuestAddr flow, GuestAddr string, uint32_t index);
QF_ROUTINE(0x824910C8, void, AppendIndexedIconB, GuestAddr flow, GuestAddr string, uint32_t index);
QF_ROUTINE(0x824911E0, void, AppendIndexedIconC, GuestAddr flow, GuestAddr string, uint32_t index);

// The page builders (r3 = the flow).
QF_ROUTINE(0x82493DB0, void, BuildDialogPage0, GuestAddr flow);
QF_ROUTINE(0x82492340, void, BuildDialogPage2And3, GuestAddr flow);
QF_ROUTINE(0x82492500, void, BuildDialogPage4And25, GuestAddr flow);
QF_ROUTINE(0x82491D88, void, BuildDialogPage12, GuestAddr flow);
QF_ROUTINE(0x824933A0, void, BuildDialogPage16, GuestAddr flow);
QF_ROUTINE(0x82493908, void, BuildDialogPage18And23And24, GuestAddr flow);
// The row drawers of page 0; r6 is not read. `colour` is the row's Vec4, `name` a wide string.
QF_ROUTINE(0x824912F8, void, DrawDialogListRowA, GuestAddr flow, uint32_t row, uint32_t key,
           uint32_t unused, GuestAddr colour, GuestAddr name, float y);
QF_ROUTINE(0x824917B8, void, DrawDialogListRowB, GuestAddr flow, uint32_t row, uint32_t key,
           uint32_t unused, GuestAddr colour, GuestAddr name, float y);

// The twelve pages that show one message and at most a one-line legend: one shape over the rows
// of their table, each row a routine at its own address (SystemFlow::BuildDialogPage<kind>).
enum class DialogOrder : uint8_t { kMessageFirst, kLegendFirst };
using LegendAppender = void (*)(Guest g, GuestAddr unused, GuestAddr string);
struct SingleTextPage {
  GuestAddr address;
  uint32_t kind;
  uint8_t bank = 4;  // the message's text bank
  int16_t map;       // its id map, -1 when `id` is the bank's string index
  int32_t id = 0;
  uint8_t suffix = 0;             // the message carries the animated suffix
  LegendAppender legend[2] = {};  // none, one or two entries
  DialogOrder order;
};
namespace dialog_pages {
using enum DialogOrder;
// clang-format off
inline constexpr SingleTextPage kSingleTextPages[] = {
    {.address = 0x82491C00, .kind = 1,  .map = 45,                         .legend = {AppendLegendBank4Map60, AppendLegendBank4Map61}, .order = kMessageFirst},
    {.address = 0x82492D70, .kind = 5,  .map = 57,            .suffix = 1, .legend = {AppendLegendBank4Map61},                         .order = kMessageFirst},
    {.address = 0x82492F78, .kind = 6,  .map = 46,                         .legend = {AppendLegendBank4Map61},                         .order = kLegendFirst},
    {.address = 0x82493030, .kind = 7,  .map = 47,                         .legend = {AppendLegendBank4Map61},                         .order = kLegendFirst},
    {.address = 0x82493178, .kind = 8,  .map = 50,                         .legend = {AppendLegendBank4Map61},                         .order = kLegendFirst},
    {.address = 0x82493230, .kind = 9,  .map = 74,                         .legend = {AppendLegendBank4Map61},                         .order = kLegendFirst},
    {.address = 0x824932E8, .kind = 10, .map = -1, .id = 263,              .legend = {AppendLegendBank4Map61},                         .order = kLegendFirst},
    {.address = 0x82491CC8, .kind = 11, .map = 52,            .suffix = 1, .legend = {AppendLegendBank4Map61},                         .order = kMessageFirst},
    {.address = 0x82492E30, .kind = 13, .map = 49,            .suffix = 1,                                                             .order = kMessageFirst},
    {.address = 0x82492EC0, .kind = 14, .map = 51,            .suffix = 1, .legend = {AppendLegendBank4Map61},                         .order = kLegendFirst},
    {.address = 0x824930E8, .kind = 15, .map = 59,            .suffix = 1,                                                             .order = kMessageFirst},
    {.address = 0x82493878, .kind = 17, .map = 48,            .suffix = 1,                                                             .order = kMessageFirst},
};
// clang-format on
}  // namespace dialog_pages
using dialog_pages::kSingleTextPages;
static_assert(std::size(kSingleTextPages) == 12);

void BuildSingleTextPage(Guest g, GuestAddr flow, const SingleTextPage& page);
// Row I of the single-text pages (rex::RowEntries<SingleTextPageRow, kSingleTextPages>()).
template <const auto& Rows, size_t I>
struct SingleTextPageRow {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr flow) { BuildSingleTextPage(g, flow, Rows[I]); }
};

}  // namespace qf
