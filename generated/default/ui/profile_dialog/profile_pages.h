// The member pages of the profile dialog view (core/flow's SystemDialogView): two plain list
// pages, the kind grid, the per-kind value page and the per-kind move page, each a menu whose
// first own field points back at the view. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "ui/menus/menu_widget.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// A plain list over the rule sheet (the value list and the notice page): the menu's own table.
struct ValueListPage {
  MenuWidget menu;
  be<uint32_t> owner;  // +1716: the SystemDialogView, 0 until its set-up

  // The menu, no owner.
  QF_STATIC_ROUTINE(0x824C6148, GuestAddr, Construct, GuestAddr page);
};
static_assert(offsetof(ValueListPage, owner) == 1716);
static_assert(sizeof(ValueListPage) == 1720);

// The character grid page: one cell per kind id 0 to 46, fifteen a row. No cursor index of the
// rule sheet opens it, so it stays idle.
struct KindGridPage {
  static constexpr uint32_t kCells = 47;
  MenuWidget menu;
  be<uint32_t> owner;          // +1716
  uint8_t cells[kCells][684];  // +1720: DisplayObject50

  // The menu, the page's table, the 47 cells, no owner.
  QF_STATIC_ROUTINE(0x824C6068, GuestAddr, Construct, GuestAddr page);
  // Slot 0: the destructor, and the page freed when bit 0 of `flags` is set.
  static GuestAddr DeletingDestruct(Guest g, GuestAddr page, uint32_t flags);
  // Slot 12: the widget's layers only (the cells draw only while Active, which the page never is).
  static void Draw(Guest g, GuestAddr page);
};
static_assert(offsetof(KindGridPage, cells) == 1720);
static_assert(sizeof(KindGridPage) == 33868);

// The per-kind value page: the bounds and the rate of one kind's entry in the designated record,
// and the row that opens the move page.
struct KindValuePage {
  static constexpr uint32_t kValueRows = 3;
  MenuWidget menu;
  be<uint32_t> owner;                 // +1716
  be<uint32_t> kindId;                // +1720: the character id whose entry is edited
  be<float> valueWidths[kValueRows];  // +1724: each value row's value-column width
  be<uint32_t> unnamed1736;

  QF_STATIC_ROUTINE(0x824C6100, GuestAddr, Construct, GuestAddr page);
  // Slot 17: left/right step the row's value, RB and LB jump (LB last); nothing in source mode 3.
  static void HandleInput(Guest g, GuestAddr page);
  // Slot 8: on row 3 Widget::PollAcceptInput, on any other row 1.
  static uint32_t PollConfirm(Guest g, GuestAddr page);
  // Slot 24: the scaled line height times a layout constant plus the row's stored width.
  static float GetValueColumnWidth(Guest g, GuestAddr page, uint32_t row);
  // Slot 25: row 0 and row 1 the level bounds, row 2 the rate, arrows only where the value can
  // still move and the record may be edited; the placement arguments pass through.
  static void LayoutValue(Guest g, GuestAddr page, GuestAddr row, GuestAddr colour,
                          int32_t position);
};
static_assert(offsetof(KindValuePage, kindId) == 1720);
static_assert(offsetof(KindValuePage, valueWidths) == 1724);
static_assert(sizeof(KindValuePage) == 1740);

struct KindMovePage {
  MenuWidget menu;
  be<uint32_t> owner;   // +1716
  be<uint32_t> kindId;  // +1720: the character id whose moves are listed

  QF_STATIC_ROUTINE(0x824C60B8, GuestAddr, Construct, GuestAddr page);
  // Slot 17: confirm toggles the selected move's bit in the mask of the record's variant and
  // rewrites its row; nothing in source mode 3. 1.
  static uint32_t HandleInput(Guest g, GuestAddr page);
  // Slot 8 (chosen): confirm toggles a move and never closes the page, so the list's confirm
  // step answers 1.
  static uint32_t PollConfirm(Guest g, GuestAddr page);
};
static_assert(offsetof(KindMovePage, kindId) == 1720);
static_assert(sizeof(KindMovePage) == 1724);

// The per-kind entry fields the value page edits (KindEntry's bytes 0 to 2).
inline constexpr uint8_t kKindLevelMax = 200;
inline constexpr uint8_t kKindRateMax = 5;

// The value-column width of a list whose value columns share one width (no class of the set is
// known to use it).
float GetFixedValueColumnWidth(Guest g, GuestAddr page, uint32_t row);
// Back step of a two-choice list: a first back press moves to choice 1, a second one closes the
// list (backed out, state 4). 0 when the list closes, else 1.
uint32_t TwoChoiceBackStep(Guest g, GuestAddr menu);

// The kind pages' classes: tables of their own that no known word of the image holds, laid out
// at run time as a copy of the plain menu's words, then the rows.
inline constexpr rex::SlotRow kKindGridPageSlots[] = {
    QF_SLOT(Widget::kSlotDeletingDestructor, KindGridPage::DeletingDestruct),
    QF_SLOT(Widget::kSlotDraw, KindGridPage::Draw),
};
inline constexpr rex::SlotRow kKindValuePageSlots[] = {
    QF_SLOT(Widget::kSlotPollAccept, KindValuePage::PollConfirm),
    QF_SLOT(Widget::kSlotHandleOtherInput, KindValuePage::HandleInput),
    QF_SLOT(Widget::kSlotGetValueWidth, KindValuePage::GetValueColumnWidth),
    QF_SLOT(Widget::kSlotDrawRowValue, KindValuePage::LayoutValue),
};
inline constexpr rex::SlotRow kKindMovePageSlots[] = {
    QF_SLOT(Widget::kSlotDraw, MenuWidget::Draw),
    QF_SLOT(Widget::kSlotPollAccept, KindMovePage::PollConfirm),
    QF_SLOT(Widget::kSlotHandleOtherInput, KindMovePage::HandleInput),
};
inline constexpr rex::ClassTable kKindGridPageClass{.name = "KindGridPage",
                                                    .slots = ui::kWidgetTableSlots,
                                                    .baseImage = MenuWidget::kVTable,
                                                    .rows = kKindGridPageSlots};
inline constexpr rex::ClassTable kKindValuePageClass{.name = "KindValuePage",
                                                     .slots = ui::kWidgetTableSlots,
                                                     .baseImage = MenuWidget::kVTable,
                                                     .rows = kKindValuePageSlots};
inline constexpr rex::ClassTable kKindMovePageClass{.name = "KindMovePage",
                                                    .slots = ui::kWidgetTableSlots,
                                                    .baseImage = MenuWidget::kVTable,
                                                    .rows = kKindMovePageSlots};

}  // namespace qf
