// Function-table entries of the menu widget family: the routines that guest code reaches by
// address.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menus/menu_family.h"
#include "ui/menus/menu_widget.h"
#include "ui/menus/option_values.h"
#include "ui/menus/save_data_panel.h"

namespace qf {

// Gathers the menu family's guest-callable constructors and, below them, its class tables.
// MenuWidget::Construct is declared with a guest address; a plain static function such as
// ClearItems has none to list.
inline constexpr auto kMenusFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(MenuWidget::Construct),
    QF_ROUTINE_ENTRY(DecoratedMenuWidget::Construct),
});

// The array's length follows from its initialiser, so adding a class table takes one more pointer
// and no count.
inline constexpr auto kMenusClassTables = std::to_array<const rex::ClassTable*>({
    &kMenuWidgetClass,
    &kFramedMenuWidgetClass,
    &kFourSpriteMenuWidgetClass,
    &kSixSpriteMenuWidgetClass,
    &kDecoratedMenuWidgetClass,
    &kTextOnlyMenuWidgetClass,
    &kSaveDataPanelClass,
    &kAchievementsPanelClass,
    &kStorageNoteMenuClass,
    &kHintNoteMenuClass,
});

}  // namespace qf
