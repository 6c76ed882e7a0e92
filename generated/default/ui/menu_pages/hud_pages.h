// The pause menu's two fighter pages: the status page edits the gauge-cost choice, the level and
// the stats of the fighter in slot 0; the option page the options of the second player and the
// level and stats of the fighter in slot 1. Every draw and step reads Settings, GameState and the
// fighter anew. Main thread.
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

// The shared operations of the two pages (one shape, a description per class).
template <class Page>
struct HudFighterPage {
  // The menu, the class's table, the value widths cleared.
  static GuestAddr Construct(Guest g, GuestAddr page);
  // Slot 17: the row under the cursor stepped by the pad; nothing without the page's fighter or
  // with the cursor outside the rows. Answers 1: the page stays open.
  static uint32_t HandleInput(Guest g, GuestAddr page);
  // Slot 25: the value column of row `position` (nothing without the fighter or outside the rows).
  static void DrawEntryValue(Guest g, GuestAddr page, GuestAddr row, GuestAddr colour,
                             int32_t position);
};

// 1,748 bytes, the Hud's member of its state 8: the fighter in slot 0.
struct HudStatusPage : HudFighterPage<HudStatusPage> {
  static constexpr uint32_t kRows = 8;
  MenuWidget menu;
  be<float> valueWidths[kRows];  // +1716: filled by BuildHudStatusPageList
};
static_assert(offsetof(HudStatusPage, valueWidths) == 1716);
static_assert(sizeof(HudStatusPage) == 1748);

// 1,764 bytes, the Hud's member of its state 9: the fighter in slot 1 and the second player's
// options.
struct HudOptionPage : HudFighterPage<HudOptionPage> {
  static constexpr uint32_t kRows = 12;
  MenuWidget menu;
  be<float> valueWidths[kRows];  // +1716: filled by BuildHudOptionPageList
};
static_assert(offsetof(HudOptionPage, valueWidths) == 1716);
static_assert(sizeof(HudOptionPage) == 1764);

// The two pages' classes: tables that no known word of the image holds, laid out at run time as
// the plain menu's words, then the page's rows.
template <class Page>
inline constexpr rex::SlotRow kHudFighterPageSlots[] = {
    QF_SLOT(Widget::kSlotHandleOtherInput, HudFighterPage<Page>::HandleInput),
    QF_SLOT(Widget::kSlotDrawRowValue, HudFighterPage<Page>::DrawEntryValue),
};
inline constexpr rex::ClassTable kHudStatusPageClass{.name = "HudStatusPage",
                                                     .slots = ui::kWidgetTableSlots,
                                                     .baseImage = MenuWidget::kVTable,
                                                     .rows = kHudFighterPageSlots<HudStatusPage>};
inline constexpr rex::ClassTable kHudOptionPageClass{.name = "HudOptionPage",
                                                     .slots = ui::kWidgetTableSlots,
                                                     .baseImage = MenuWidget::kVTable,
                                                     .rows = kHudFighterPageSlots<HudOptionPage>};
// The class of each page of the pair.
template <class Page>
inline constexpr const rex::ClassTable* kHudFighterPageClass = nullptr;
template <>
inline constexpr const rex::ClassTable* kHudFighterPageClass<HudStatusPage> = &kHudStatusPageClass;
template <>
inline constexpr const rex::ClassTable* kHudFighterPageClass<HudOptionPage> = &kHudOptionPageClass;

// The lower bound of stat k (0 to 5) of `fighter`: its kind's base stat, raised for kind 7 by the
// default stat bytes (kept in 8 bits).
uint8_t FighterStatBase(Guest g, GuestAddr fighter, uint32_t k);

}  // namespace qf
