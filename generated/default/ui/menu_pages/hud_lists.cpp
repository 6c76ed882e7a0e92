/*
 * Fills the pause menu's list pages. Each builder sets up one WorkItem, changes its kind and texts
 * between rows and appends it to the page once per row. The button masks and one layout pass
 * complete the page; the layout comes after the last append so that it covers the whole set of
 * rows. The top menu is driven by a table keyed on the game mode, while the notice pages share one
 * row builder and differ in their text map.
 */
#include "quillfang_pch.h"

#include "ui/menu_pages/hud_lists.h"

#include <array>

#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/session/session_service.h"
#include "platform/guest_addresses.h"
#include "ui/menus/menu_items.h"

namespace qf {

namespace {

constexpr uint32_t kA = 0x1000, kStart = 0x400000;
constexpr int32_t kNone = -1;

// The top menu of one game mode (kNone: every mode without a row of its own): its entries with
// their label and help maps, the entries a spacer follows and the entries greyed while the
// session service is in state 6.
struct TopMenuRow {
  int32_t mode;
  int32_t entries;
  size_t labels, helps;
  std::array<int32_t, 3> spacersAfter;
  std::array<int32_t, 3> greyed = {kNone, kNone, kNone};  // kNone pads
  // Counts the three spacers in full, so 6 entries give 9 items. Unlike `greyed`, `spacersAfter`
  // therefore has no room for padding: a kNone there would be counted but never appended.
  constexpr int32_t Items() const { return entries + int32_t(spacersAfter.size()); }
};
// The row of a bank's text map.
constexpr size_t T(uint8_t bank, int16_t map) {
  return dialog::TextGetterRow(bank, map);
}
// clang-format off
constexpr auto kTopMenus = std::to_array<TopMenuRow>({
    {.mode = 0,     .entries = 6, .labels = T(0, 13), .helps = T(1, 11), .spacersAfter = {0, 1, 4}, .greyed = {3, 4, kNone}},
    {.mode = 2,     .entries = 8, .labels = T(0, 15), .helps = T(1, 13), .spacersAfter = {0, 2, 5}},
    {.mode = 3,     .entries = 6, .labels = T(0, 16), .helps = T(1, 14), .spacersAfter = {0, 1, 4}},
    {.mode = kNone, .entries = 7, .labels = T(0, 14), .helps = T(1, 12), .spacersAfter = {0, 1, 4}, .greyed = {3, 4, 6}},
});
// clang-format on
static_assert(kTopMenus[0].Items() == 9 && kTopMenus[1].Items() == 11 &&
              kTopMenus[2].Items() == 9 && kTopMenus[3].Items() == 10);
// TopMenuOf falls back to the last row, so the kNone row has to stay at the end of the table.
static_assert(kTopMenus.back().mode == kNone);

// Mode 1, for example, matches no row and gets the last one: 7 entries and 3 spacers.
const TopMenuRow& TopMenuOf(int32_t mode) {
  for (const TopMenuRow& row : kTopMenus) {
    if (row.mode == mode) return row;
  }
  return kTopMenus.back();
}

// The kNone pads never match, because the ids passed in count up from 0.
bool Listed(const std::array<int32_t, 3>& ids, int32_t id) {
  for (int32_t i : ids) {
    if (i == id) return true;
  }
  return false;
}

GuestAddr Text(Guest g, size_t row, int32_t id) {
  return LookupText(g, text_getters::kTextGetters[row], id);
}

// A `back` of 0 keeps the menu's present back mask, whereas `accept` and `alt_back` are written
// even when 0.
void SetMasks(Guest g, GuestAddr menu, uint32_t accept, uint32_t back, uint32_t alt_back) {
  auto& w = g.ref<Widget>(menu);
  w.acceptMask = accept;
  if (back) w.backMask = back;
  w.altBackMask = alt_back;
}

}  // namespace

void BuildHudTopMenuList(Guest g, GuestAddr menu) {
  const TopMenuRow& top = TopMenuOf(GameStateView(g).gameMode);
  WorkItem item(g);
  item.Align(kTextItemCentre);
  for (int32_t id = 0; id < top.entries; ++id) {
    // The session state is asked only for ids in the greyed list; the other entries are selectable
    // whatever it is.
    bool grey = Listed(top.greyed, id) && SessionServiceIsState6(g) != 0;
    item.Kind(grey ? kTextItemGreyed : kTextItemSelectable);
    item.SetText(Text(g, top.labels, id));
    item.SetHelp(Text(g, top.helps, id));
    item.AppendTo(menu);
    if (Listed(top.spacersAfter, id)) {
      // The item stays a spacer after this, which is why the loop sets the kind again at the start
      // of each pass.
      item.Kind(kTextItemSpacer);
      item.AppendTo(menu);
    }
  }
  // START alone backs out: B and BACK take no part.
  SetMasks(g, menu, kA, kStart, 0);
  ListWidgetRebuildLayout(g, menu);
}

void BuildHudTwoChoiceList(Guest g, GuestAddr menu) {
  WorkItem item(g);
  item.Align(kTextItemCentre);
  item.Kind(kTextItemSelectable);
  for (int32_t id = 0; id < 2; ++id) {
    item.SetText(dialog::Text<0, 17>(g, id));
    item.SetHelp(dialog::Text<1, 15>(g, id));
    item.AppendTo(menu);
  }
  SetMasks(g, menu, kA, 0, kStart);
  ListWidgetRebuildLayout(g, menu);
}

void AppendNoticeChoiceRows(Guest g, GuestAddr page, size_t notices) {
  const float c1 = g.f32(addr::kCoordHigh), c2 = g.f32(addr::kHalf);
  WorkItem item(g);
  item.Align(kTextItemCentre);
  item.Kind(kTextItemPlain);
  // The notices get c2 in the last two colour parts. The choices below set all three to c1 again,
  // since the item carries its colour from row to row.
  item.Rgb(c1, c2, c2);
  for (int32_t id = 0; id < 2; ++id) {
    item.SetText(Text(g, notices, id));
    item.AppendTo(page);
  }
  item.Kind(kTextItemSpacer);
  item.AppendTo(page);
  item.Kind(kTextItemSelectable);
  item.Rgb(c1, c1, c1);
  for (int32_t id = 0; id < 2; ++id) {
    item.SetText(dialog::Text<0, 32>(g, id));
    item.AppendTo(page);
  }
  ListWidgetRebuildLayout(g, page);
}

void BuildHudNoticeChoiceListA(Guest g, GuestAddr page) {
  // The uint8_t type matches no signedness rule of the table above; this mode is simply compared
  // with the game mode to pick map 3 over map 1.
  constexpr uint8_t kGameModeWithOwnNotice = 3;
  bool own = GameStateView(g).gameMode == kGameModeWithOwnNotice;
  AppendNoticeChoiceRows(g, page, own ? dialog::TextGetterRow(4, 3) : dialog::TextGetterRow(4, 1));
  SetMasks(g, page, kA, 0, kStart);
}

void BuildHudNoticeChoiceListB(Guest g, GuestAddr page) {
  AppendNoticeChoiceRows(g, page, dialog::TextGetterRow(4, 2));
  SetMasks(g, page, kA, 0, kStart);
}

}  // namespace qf
