/*
 * Fills menus with rows described by constant tables: which text and help getters to read, how
 * many rows, and what a value column must have room for. The option builders reuse one WorkItem,
 * append it per row, pass each value width to RaiseValueColumnWidth and then rebuild the layout.
 * The status table instead computes its own row offset and box. The Hud functions run the build
 * first and set masks or flags afterwards, since some builders write those fields too.
 */
#include "quillfang_pch.h"

#include "ui/menus/list_builders.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/composition/composition_area.h"
#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/session/session_service.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_items.h"
#include "ui/option_pages/option_menus.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/widgets/element_states.h"
#include "ui/widgets/widget_constants.h"
#include "world/display/display_placement.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::MulAddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

using dialog::TextGetterRow;

GuestAddr Text(Guest g, size_t row, int32_t id) {
  return LookupText(g, text_getters::kTextGetters[row], id);
}
GuestAddr PrimaryText(GuestAddr menu) {
  return AddrOf(menu, &Widget::primaryText);
}
float Width(Guest g, GuestAddr menu, GuestAddr text) {
  return GetTextWidth(g, PrimaryText(menu), text);
}
// The primary text's line height times its first scale.
float ScaledLineHeight(Guest g, GuestAddr menu) {
  return MulS(FontGetLineHeight(g, PrimaryText(menu)), g.ref<Widget>(menu).primaryText.scaleX);
}
// The widths start directly behind the MenuWidget, so this holds only for types that declare them
// first. Row 3 of OptionListMap6Panel is at 1716 + 4 * 3 = 1728.
GuestAddr RowWidths(GuestAddr menu) {
  return menu + sizeof(MenuWidget);
}
void SetMasks(Guest g, GuestAddr menu, uint32_t accept, uint32_t alt_back) {
  auto& w = g.ref<Widget>(menu);
  w.acceptMask = accept;
  w.altBackMask = alt_back;
}

// --- plain lists -------------------------------------------------------------------------------

struct PlainList {
  size_t text, help;  // rows of the text getters of bank 0 and bank 1
  uint32_t entries;
  bool greyEntry1InState6;
};
constexpr PlainList Plain(int16_t text_map, int16_t help_map, uint32_t entries, bool grey = false) {
  return {TextGetterRow(0, text_map), TextGetterRow(1, help_map), entries, grey};
}
constexpr PlainList kMenuListMap4 = Plain(4, 2, 4, true);
constexpr PlainList kMenuListMap50 = Plain(50, 60, 4);
constexpr PlainList kMenuListMap5 = Plain(5, 3, 2);
constexpr PlainList kMenuListMap8 = Plain(8, 7, 3);
// The two-item list of the main menu scene's state 10 (the online panels' FillMenuFromTextMap70).
constexpr PlainList kMenuListMap70 = Plain(70, 75, 2);
// The HUD's copy of Map8 skips the third entry.
constexpr PlainList kHudMenuListMap8 = Plain(8, 7, 2);

void BuildPlainList(Guest g, GuestAddr menu, const PlainList& list) {
  // Entry 1 stays listed but shows unavailable while the session plays.
  bool grey = list.greyEntry1InState6 && SessionServiceIsState6(g) != 0;
  // The last argument picks the greyed row, -1 for none. The session is asked only for a list with
  // the flag set, which is Map4 alone.
  AppendCentredRows(g, menu, list.text, list.help, list.entries, false, grey ? 1 : -1);
  ListWidgetRebuildLayout(g, menu);
}

// --- the long option lists ---------------------------------------------------------------------

// Rows 1 to lastDimRow are dim, prefixed and as wide as a line; a spacer precedes each of the two
// rows after them, the first measured over the two texts of bank 0 map 33, the last centred.
struct LongOptionList {
  uint32_t rows;
  uint32_t lastDimRow;
  size_t text, help;
};
constexpr LongOptionList kOptionListMap6 = {11, 8, TextGetterRow(0, 6), TextGetterRow(1, 4)};
constexpr LongOptionList kOptionListMap7 = {13, 10, TextGetterRow(0, 7), TextGetterRow(1, 5)};
// The builder stores a width for every row, so table and panel must agree. For Map6, 11 floats
// fill +1716 to +1759; a twelfth would land on rowsEndFlag at +1760.
static_assert(kOptionListMap6.rows == OptionListMap6Panel::kRows);
static_assert(kOptionListMap7.rows == OptionListMap7Panel::kRows);
// Fixes the shape the builder relies on: row 0, the dim rows, the switch row and the centred row.
// For Map6 that is 1 + 8 + 1 + 1 = 11, with the switch at row 9.
static_assert(kOptionListMap6.lastDimRow + 3 == kOptionListMap6.rows);
static_assert(kOptionListMap7.lastDimRow + 3 == kOptionListMap7.rows);

constexpr size_t kSwitchTexts = TextGetterRow(0, 33);
constexpr size_t kOptionHelpEnd = TextGetterRow(1, 6);

float WidestOf(Guest g, GuestAddr menu, size_t row, std::initializer_list<int32_t> ids) {
  float widest = g.f32(addr::kCoordLow);
  for (int32_t id : ids) widest = std::max(widest, Width(g, menu, Text(g, row, id)));
  return widest;
}

// The item's fields persist between appends, so each pass sets kind, colour, alignment, text and
// help again; a field left out would keep the previous row's value.
void BuildLongOptionList(Guest g, GuestAddr panel, const LongOptionList& list,
                         size_t rows_end_flag) {
  WorkItem item(g);
  float base = g.f32(addr::kCoordLow);
  float full = g.f32(addr::kCoordHigh);
  float dim = g.f32(addr::kHalf);
  for (uint32_t i = 0; i < list.rows; ++i) {
    bool dim_row = i >= 1 && i <= list.lastDimRow;
    // The spacer goes in first, and the kind returns to selectable below before the row itself is
    // appended. For Map6 this happens ahead of rows 9 and 10, so the panel receives 13 items for
    // 11 rows, while the widths stay indexed by row.
    if (i > list.lastDimRow) {
      item.Kind(kTextItemSpacer);
      item.AppendTo(panel);
    }
    item.Align(i == list.rows - 1 ? kTextItemCentre : kTextItemLeft);
    if (dim_row) {
      item.Rgb(dim, dim, full);
      item.SetText(kLegendTrailer);
      item.AddText(Text(g, list.text, int32_t(i)));
    } else {
      item.Rgb(full, full, full);
      item.SetText(Text(g, list.text, int32_t(i)));
    }
    item.Kind(kTextItemSelectable);
    // Every row gets the same help line. SetHelp starts it over; without that the Add calls would
    // lengthen it on each pass.
    item.SetHelp(Text(g, list.help, 0));
    item.AddHelp(kSessionLegendLead);
    item.AddHelp(ui::kOptionHelpJoiner);
    item.AddHelp(kLegendSeparator);
    item.AddHelp(Text(g, kOptionHelpEnd, 0));
    item.AppendTo(panel);
    // Row 0 and the last row have no value and keep the base width. The switch row must fit either
    // of its two texts, whichever is showing.
    float width = base;
    if (dim_row) {
      width = ScaledLineHeight(g, panel);
    } else if (i == list.lastDimRow + 1) {
      width = WidestOf(g, panel, kSwitchTexts, {0, 1});
    }
    g.set_f32(RowWidths(panel) + 4 * i, width);
    RaiseValueColumnWidth(g, panel, width);
  }
  // The flag sits at +1760 in one panel and +1768 in the other, so the caller passes its offset.
  g.set_u8(panel + uint32_t(rows_end_flag), 0);
  g.ref<Widget>(panel).claimUiPadOnActivate = 0;
  ListWidgetRebuildLayout(g, panel);
  SetMasks(g, panel, kHudAcceptMask, 0);
}

// --- the short option lists --------------------------------------------------------------------

// What a row's width is the largest of: the base alone, texts of one getter, or numbers.
struct ShortRow {
  enum Source : uint8_t { kBase, kTexts, kNumbers } source;
  size_t getter;
  // Both ends are included; first 0 with last -1 is an empty range, which is how a base-only row
  // skips measuring.
  int32_t first, last;
  int32_t align;
};
constexpr ShortRow Texts(int16_t map, int32_t last) {
  return {ShortRow::kTexts, TextGetterRow(0, map), 0, last, kTextItemLeft};
}
constexpr ShortRow Numbers(int32_t first, int32_t last) {
  return {ShortRow::kNumbers, 0, first, last, kTextItemLeft};
}
constexpr ShortRow kBaseCentred = {ShortRow::kBase, 0, 0, -1, kTextItemCentre};

struct ShortOptionList {
  size_t text, help;
  std::array<ShortRow, 4> rows;
  uint32_t storedWidths;  // the rows whose width the menu keeps
};
constexpr ShortOptionList kOptionListMap9 = {
    TextGetterRow(0, 9),
    TextGetterRow(1, 8),
    {Texts(33, 1), Texts(33, 1), Texts(11, 2), Numbers(1, 5)},
    4};
constexpr ShortOptionList kOptionListMap10 = {
    TextGetterRow(0, 10),
    TextGetterRow(1, 9),
    {Numbers(0, 5), Numbers(0, 5), Numbers(0, 5), kBaseCentred},
    4};
// These menus end right after their widths: 4 floats, 16 bytes. Raising storedWidths without
// growing the menu would write past the object.
static_assert(sizeof(GameOptionsMenu) == sizeof(MenuWidget) + 4 * kOptionListMap9.storedWidths);
static_assert(sizeof(LevelSettingsMenu) == sizeof(MenuWidget) + 4 * kOptionListMap10.storedWidths);

// Measures every value in the range, since the widest text need not be the last. Numbers(0, 5)
// formats and measures six strings, 0 to 5; the result is never below the base width.
float RowWidth(Guest g, GuestAddr menu, const ShortRow& row) {
  float width = g.f32(addr::kCoordLow);
  for (int32_t v = row.first; v <= row.last; ++v) {
    if (row.source == ShortRow::kTexts) {
      width = std::max(width, Width(g, menu, Text(g, row.getter, v)));
    } else {
      stl::LocalString<stl::WString> number(g);
      FormatWideString(g, number.addr(), kGroupedNumberFormat, v);
      width = std::max(width, Width(g, menu, number.data()));
    }
  }
  return width;
}

void BuildShortOptionList(Guest g, GuestAddr menu, const ShortOptionList& list) {
  WorkItem item(g);
  for (uint32_t i = 0; i < list.rows.size(); ++i) {
    const ShortRow& row = list.rows[i];
    item.Kind(kTextItemSelectable);
    item.Align(row.align);
    item.SetText(Text(g, list.text, int32_t(i)));
    item.SetHelp(Text(g, list.help, int32_t(i)));
    item.AppendTo(menu);
    float width = RowWidth(g, menu, row);
    if (i < list.storedWidths) g.set_f32(RowWidths(menu) + 4 * i, width);
    RaiseValueColumnWidth(g, menu, width);
  }
  ListWidgetRebuildLayout(g, menu);
}

// --- the status table --------------------------------------------------------------------------

// Rows 1 to 11 with a clear bit (r - 1) of this word have a gap before them.
constexpr uint32_t kStatusNoGapBits = 500;
constexpr size_t kStatusTitle = TextGetterRow(2, 0);
constexpr int32_t kStatusTitleId = 3;
constexpr size_t kStatusLabels = TextGetterRow(4, 33);

// The factor of a row's value width over the scaled line height (0: the base width).
GuestAddr StatusRowFactor(uint32_t row) {
  if (row == 0) return 0;
  if (row == 1) return comp::kStartCompositeX;
  if (row <= 3) return ui::kStatusRows2To3Factor;
  if (row <= 9) return ui::kStatusRows4To9Factor;
  return addr::kFloat82000E7C;
}

// --- the HUD's wrappers ------------------------------------------------------------------------

using Builder = void (*)(Guest, GuestAddr);
// The masks go in last because a builder may set its own, as the long option lists do; the
// wrapper's values are the ones that stay.
void RunHudWrapper(Guest g, GuestAddr menu, Builder build, uint32_t alt_back) {
  build(g, menu);
  SetMasks(g, menu, kHudAcceptMask, alt_back);
}

}  // namespace

void BuildMenuListMap4(Guest g, GuestAddr menu) {
  BuildPlainList(g, menu, kMenuListMap4);
}
void BuildMenuListMap50(Guest g, GuestAddr menu) {
  BuildPlainList(g, menu, kMenuListMap50);
}
void BuildMenuListMap5(Guest g, GuestAddr menu) {
  BuildPlainList(g, menu, kMenuListMap5);
}
void BuildMenuListMap8(Guest g, GuestAddr menu) {
  BuildPlainList(g, menu, kMenuListMap8);
}
void BuildMenuListMap70(Guest g, GuestAddr menu) {
  BuildPlainList(g, menu, kMenuListMap70);
}
void HudBuildMenuListMap8(Guest g, GuestAddr menu) {
  BuildPlainList(g, menu, kHudMenuListMap8);
  SetMasks(g, menu, kHudAcceptMask, kHudAltBackMask);
}

void BuildOptionListMap6(Guest g, GuestAddr panel) {
  BuildLongOptionList(g, panel, kOptionListMap6, offsetof(OptionListMap6Panel, rowsEndFlag));
}
void BuildOptionListMap7(Guest g, GuestAddr panel) {
  BuildLongOptionList(g, panel, kOptionListMap7, offsetof(OptionListMap7Panel, rowsEndFlag));
}
void BuildOptionListMap9(Guest g, GuestAddr menu) {
  BuildShortOptionList(g, menu, kOptionListMap9);
}
void BuildOptionListMap10(Guest g, GuestAddr menu) {
  BuildShortOptionList(g, menu, kOptionListMap10);
}

void BuildStatusTable(Guest g, GuestAddr panel, uint32_t side) {
  auto& p = g.ref<SlotImagePanel>(panel);
  Widget& w = p.menu.widget;
  p.slotIndex = side;
  p.useLiveFighter = 0;
  float line_height = FontGetLineHeight(g, PrimaryText(panel));
  // The rows are counted up again below, so without this reset a second build would add to the old
  // count.
  p.menu.plainItemCount = 0;
  float advance = MulAddS(line_height, w.primaryText.scaleY, g.f32(comp::kBlurRectNear));
  float base = g.f32(addr::kCoordLow);
  float gap = MulS(advance, g.f32(ui::kPanelAlpha));
  float running = base, table_width = base;
  WorkItem item(g);
  for (uint32_t r = 0; r < SlotImagePanel::kRows; ++r) {
    if (r >= 1 && r <= 11 && !((kStatusNoGapBits >> (r - 1)) & 1)) running = AddS(running, gap);
    // Drops the title's colour, which the label rows do not set and would otherwise inherit.
    item.Reset();
    if (r == 0) {
      float title = g.f32(ui::kStatusTitleRedGreen);
      item.Rgb(title, title, g.f32(kPulseFactor));
      item.Align(kTextItemCentre);
      item.SetText(Text(g, kStatusTitle, kStatusTitleId));
    } else {
      item.Align(kTextItemLeft);
      // The title takes row 0 and the labels count from 0, so row 5 shows entry 4.
      item.SetText(Text(g, kStatusLabels, int32_t(r - 1)));
    }
    item.Kind(kTextItemPlain);
    item.AppendTo(panel);
    p.menu.plainItemCount = p.menu.plainItemCount + 1;
    float width = base;
    if (GuestAddr factor = StatusRowFactor(r)) {
      width = MulS(MulS(line_height, w.primaryText.scaleX), g.f32(factor));
    }
    p.rowWidths[r] = width;
    RaiseValueColumnWidth(g, panel, width);
    // A row needs room for its label and value side by side. The item still holds its text after
    // AppendTo, so it is measured from there, and the widest row decides the box width.
    float row_width = AddS(width, Width(g, panel, stl::WString::Data(g, item.text())));
    table_width = std::max(table_width, row_width);
    running = AddS(running, advance);
  }
  // Each row added one advance to the running height, but the first and last rows lie one advance
  // fewer apart. Thirteen rows leave 12 advances and 5 gaps above the base, which the image word
  // then scales.
  p.menu.rowOffset = MulS(SubS(running, advance), g.f32(comp::kRectOrigin));
  float box_width = AddS(table_width, g.f32(addr::kStatusBoxExtraWidth));
  float box_height = AddS(running, g.f32(addr::kValueColumnMargin));
  ui::PlaceQuad(w.panelQuad.rectangle, w.position, box_width, box_height);
  ui::PlaceQuad(w.frameQuad.rectangle, w.position, box_width, box_height);
  w.width = box_width;
  w.height = box_height;
  w.input.memberIndex = 0;
  w.acceptMask = 0u;
  w.backMask = 0u;
  w.altBackMask = 0u;
  w.position.x = g.f32(side == 0 ? ui::kStatusSide0X : ui::kStatusSide1X);
  w.position.y = g.f32(ui::kStatusY);
}

void HudBuildMenuListMap4(Guest g, GuestAddr menu) {
  RunHudWrapper(g, menu, &BuildMenuListMap4, kHudAltBackMask);
}
void HudBuildMenuListMap50(Guest g, GuestAddr menu) {
  RunHudWrapper(g, menu, &BuildMenuListMap50, kHudAltBackMask);
}
void HudBuildMenuListMap5(Guest g, GuestAddr menu) {
  RunHudWrapper(g, menu, &BuildMenuListMap5, kHudAltBackMask);
}
// The 0 repeats what BuildLongOptionList already stored, so this list has no alternative back
// button.
void HudBuildOptionListMap6(Guest g, GuestAddr panel) {
  RunHudWrapper(g, panel, &BuildOptionListMap6, 0);
}
void HudBuildOptionListMap7(Guest g, GuestAddr panel) {
  RunHudWrapper(g, panel, &BuildOptionListMap7, 0);
}
void HudBuildOptionListMap9(Guest g, GuestAddr menu) {
  RunHudWrapper(g, menu, &BuildOptionListMap9, kHudAltBackMask);
}
void HudBuildOptionListMap10(Guest g, GuestAddr menu) {
  RunHudWrapper(g, menu, &BuildOptionListMap10, kHudAltBackMask);
}
void HudBuildStatusTable(Guest g, GuestAddr panel, uint32_t side) {
  BuildStatusTable(g, panel, side);
  // Has to follow the build, which clears this flag.
  g.ref<SlotImagePanel>(panel).useLiveFighter = 1;
}

}  // namespace qf
