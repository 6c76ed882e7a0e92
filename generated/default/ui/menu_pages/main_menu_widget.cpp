/*
 * Fills the front-end main menu and runs its one row that carries a value, the display mode.
 * BuildEntries stores the widest mode name in valueWidths, which the column width and the value
 * drawing read later, so it has to run before them. HandleValueInput writes the chosen mode
 * straight into Settings and DrawEntryValue reads it back at each draw, so the menu holds no copy
 * to keep in step.
 */
#include "quillfang_pch.h"

#include "ui/menu_pages/main_menu_widget.h"

#include <algorithm>

#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/records/settings.h"
#include "core/sound/cue_slot.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/ppc/numeric.h"
#include "ui/menu_pages/hud_lists.h"
#include "ui/menu_pages/menu_pages_constants.h"
#include "ui/menus/menu_items.h"
#include "ui/option_pages/row_values.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::MulS;

namespace {

constexpr uint32_t kSideways = 0xCC;
// These bits lie inside kSideways; the 0x44 that remains of 0xCC means left.
constexpr uint32_t kRightward = 0x88;
// The display modes the menu offers (mode 0 is never chosen here) and the names it measures.
constexpr int32_t kLowestMode = 1, kHighestMode = 2, kModeNames = 3;

bool OnSetting(Guest g, GuestAddr menu) {
  return g.ref<Widget>(menu).selectedIndex == MainMenuWidget::kSettingEntry;
}

}  // namespace

GuestAddr MainMenuWidget::Construct(Guest g, GuestAddr menu) {
  MenuWidget::Construct(g, menu);
  GuestMemset(g.base, menu + sizeof(MenuWidget), 0, sizeof(MainMenuWidget) - sizeof(MenuWidget));
  g.ref<Widget>(menu).vtable = MainMenuWidget::kVTable;
  return menu;
}

void MainMenuWidget::BuildEntries(Guest g, GuestAddr menu) {
  MenuWidget::ClearItems(g, menu);
  WorkItem item(g);
  item.Align(kTextItemCentre);
  auto& m = g.ref<MainMenuWidget>(menu);
  const float zero = g.f32(addr::kCoordLow);
  for (int32_t i = 0; i < kEntries; ++i) {
    // Spacers take no position: the cursor and valueWidths count the selectable entries, so the
    // setting stays 6 although a spacer stands before it.
    if (i == 6 || i == 7 || i == 10) {
      item.Kind(kTextItemSpacer);
      item.AppendTo(menu);
    }
    item.Kind(kTextItemSelectable);
    item.Align(i == kSettingEntry ? kTextItemLeft : kTextItemCentre);
    item.SetText(dialog::Text<0, 1>(g, i));
    item.SetHelp(dialog::Text<1, 1>(g, i));
    item.AppendTo(menu);
    float width = zero;
    if (i == kSettingEntry) {
      // Mode 0 is measured too, because a saved 0 is still drawn. Names 80, 120 and 100 wide give
      // 120.
      for (int32_t mode = 0; mode < kModeNames; ++mode) {
        GuestAddr name = dialog::Text<0, 12>(g, mode);
        if (name)
          width = std::max(width, GetTextWidth(g, AddrOf(menu, &Widget::primaryText), name));
      }
    }
    m.valueWidths[i] = width;
    RaiseValueColumnWidth(g, menu, width);
  }
  ListWidgetRebuildLayout(g, menu);
}

uint32_t MainMenuWidget::HandleConfirm(Guest g, GuestAddr menu) {
  if (OnSetting(g, menu)) return 1;
  return Widget::PollAcceptInput(g, menu);
}

void MainMenuWidget::HandleValueInput(Guest g, GuestAddr menu) {
  if (!OnSetting(g, menu)) return;
  uint32_t pressed = Widget::GetPadPressedBits(g, menu);
  if (!(pressed & kSideways)) return;
  Settings& s = SettingsView(g);
  int32_t v = int8_t(s.displayMode);
  // From 2, right gives 3, which is clamped back to 2 and stays silent. A saved 5 stepped left
  // gives 4, clamped to 2, and sounds because the value changed. With both directions pressed,
  // right wins.
  int32_t next = std::clamp(v + ((pressed & kRightward) ? 1 : -1), kLowestMode, kHighestMode);
  s.displayMode = uint8_t(next);
  if (next != v) RequestSoundById(g, 0, 0);
}

void MainMenuWidget::DrawEntryValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                                    int32_t position) {
  if (position != kSettingEntry) return;
  int32_t v = int8_t(SettingsView(g).displayMode);
  dialog::LocalWString text(g);
  // A saved mode outside the names (a damaged save) shows an empty text; the next step pulls it
  // back into range.
  if (v >= 0 && v < kModeNames && dialog::TextIdInMap<0, 12>(g, v)) {
    if (GuestAddr name = dialog::Text<0, 12>(g, v)) stl::WString::AppendText(g, text.addr(), name);
  }
  // The widest name's span is passed, not the current one's, so it stays the same as the mode
  // steps. At mode 1 only the flag for a higher mode is set, at mode 2 only the one for a lower.
  float span = g.ref<MainMenuWidget>(menu).valueWidths[kSettingEntry];
  DrawRowValueText(g, menu, row, colour, text.data(), 0, v > kLowestMode, v < kHighestMode, span,
                   0);
}

float MainMenuWidget::GetValueColumnWidth(Guest g, GuestAddr menu, int32_t position) {
  // A position outside the entries has no value of its own.
  float own = position >= 0 && position < kEntries
                  ? float(g.ref<MainMenuWidget>(menu).valueWidths[position])
                  : g.f32(addr::kCoordLow);
  // With a line height of 30 and a name 120 wide this gives 30 x 2 + 120 = 180; an entry without a
  // value gets 60.
  return AddS(MulS(GetScaledTextLineHeight(g, menu), menu_pages::kMainMenuValueFactor), own);
}

void BuildMenuNoticeChoiceList(Guest g, GuestAddr page) {
  AppendNoticeChoiceRows(g, page, dialog::TextGetterRow(4, 0));
}

}  // namespace qf
