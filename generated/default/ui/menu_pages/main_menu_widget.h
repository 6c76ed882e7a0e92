// The front-end menu scene's main menu: eleven entries, of which entry 6 is the display mode
// setting, changed in place with left and right; and the scene's notice-and-choice list. The
// scene asks the entry queries after a confirm. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/element_states.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 1,768 bytes, a member of the front-end menu scene.
struct MainMenuWidget {
  static constexpr GuestAddr kVTable = 0x820881D0;
  static constexpr int32_t kEntries = 11;
  static constexpr int32_t kSettingEntry = 6;  // the display mode, not a command
  MenuWidget menu;
  be<float> valueWidths[kEntries];  // +1716: only the setting's is measured
  uint8_t unnamed1760[8];

  // The menu, the image's table of the class, the rest cleared.
  static GuestAddr Construct(Guest g, GuestAddr menu);
  // The items cleared and built again: entries 0 to 10, a spacer before 6, 7 and 10, and the
  // widest display mode name as the setting's value width.
  static void BuildEntries(Guest g, GuestAddr menu);
  // Slot 8: 1 on the setting (the confirm buttons do nothing there), else Widget::PollAcceptInput.
  static uint32_t HandleConfirm(Guest g, GuestAddr menu);
  // Slot 17: on the setting, left and right step the display mode within 1 and 2.
  static void HandleValueInput(Guest g, GuestAddr menu);
  // Slot 25: the display mode's name in the setting's value column.
  static void DrawEntryValue(Guest g, GuestAddr menu, GuestAddr row, GuestAddr colour,
                             int32_t position);
  // Slot 24: the scaled line height times Kw, plus the entry's value width.
  static float GetValueColumnWidth(Guest g, GuestAddr menu, int32_t position);

  // 1 when the cursor is on position P, else 0. The scene asks them in order after a confirm;
  // the setting has none.
  template <int32_t P>
  static uint32_t IsOnEntry(Guest g, GuestAddr menu);
  static constexpr auto& IsOnEntry0 = IsOnEntry<0>;
  static constexpr auto& IsOnEntry1 = IsOnEntry<1>;
  static constexpr auto& IsOnEntry2 = IsOnEntry<2>;
  static constexpr auto& IsOnEntry3 = IsOnEntry<3>;
  static constexpr auto& IsOnEntry4 = IsOnEntry<4>;
  static constexpr auto& IsOnEntry5 = IsOnEntry<5>;
  static constexpr auto& IsOnEntry7 = IsOnEntry<7>;
  static constexpr auto& IsOnEntry8 = IsOnEntry<8>;
  static constexpr auto& IsOnEntry9 = IsOnEntry<9>;
  static constexpr auto& IsOnEntry10 = IsOnEntry<10>;
};
static_assert(offsetof(MainMenuWidget, valueWidths) == 1716);
static_assert(sizeof(MainMenuWidget) == 1768);

// The class's slots: its confirm, value input and value column answered here.
inline constexpr rex::SlotRow kMainMenuWidgetSlots[] = {
    QF_SLOT(Widget::kSlotPollAccept, MainMenuWidget::HandleConfirm),
    QF_SLOT(Widget::kSlotHandleOtherInput, MainMenuWidget::HandleValueInput),
    QF_SLOT(Widget::kSlotGetValueWidth, MainMenuWidget::GetValueColumnWidth),
    QF_SLOT(Widget::kSlotDrawRowValue, MainMenuWidget::DrawEntryValue),
};
inline constexpr rex::ClassTable kMainMenuWidgetClass{
    .name = "MainMenuWidget", .image = MainMenuWidget::kVTable, .rows = kMainMenuWidgetSlots};

template <int32_t P>
uint32_t MainMenuWidget::IsOnEntry(Guest g, GuestAddr menu) {
  static_assert(P != kSettingEntry && P >= 0 && P < kEntries);
  return g.ref<Widget>(menu).selectedIndex == P ? 1 : 0;
}

// The front-end scene's notice page: two notices of bank 4 map 0, a spacer and the two choices
// of bank 0 map 32, appended to what the page holds; no masks.
void BuildMenuNoticeChoiceList(Guest g, GuestAddr page);

}  // namespace qf
