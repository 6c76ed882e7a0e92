// The value columns of the option lists that show a choice glyph or an on/off or numeric text
// beside each row, and the description notes of two menus: while the cursor rests on one row, two
// lines (the row's help text, then a status line) above the bottom of the screen. They only queue
// text for the frame. Main thread, inside the owning menu's draw.
#pragma once

#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The menus whose description step (MenuWidget::kSlotDrawDescription) shows a note on list
// position 2 (the storage device's state) or 3 (a hint). Plain menu widgets otherwise.
struct StorageNoteMenu {
  static void DrawDescription(Guest g, GuestAddr menu);
  static constexpr rex::SlotRow kSlots[] = {
      QF_SLOT(MenuWidget::kSlotDrawDescription, StorageNoteMenu::DrawDescription)};
};
struct HintNoteMenu {
  static void DrawDescription(Guest g, GuestAddr menu);
  static constexpr rex::SlotRow kSlots[] = {
      QF_SLOT(MenuWidget::kSlotDrawDescription, HintNoteMenu::DrawDescription)};
};
// Their tables, which no known word of the image holds: laid out at run time as copies of the
// menu's words, then the description step. (Which menus store them is the image's: no menu built
// here is one.)
inline constexpr rex::ClassTable kStorageNoteMenuClass{.name = "StorageNoteMenu",
                                                       .slots = ui::kWidgetTableSlots,
                                                       .baseImage = MenuWidget::kVTable,
                                                       .rows = StorageNoteMenu::kSlots};
inline constexpr rex::ClassTable kHintNoteMenuClass{.name = "HintNoteMenu",
                                                    .slots = ui::kWidgetTableSlots,
                                                    .baseImage = MenuWidget::kVTable,
                                                    .rows = HintNoteMenu::kSlots};

}  // namespace qf
