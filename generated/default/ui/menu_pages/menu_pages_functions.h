// The classes of the menu pages: their tables, declared beside their views. No routine of the
// folder is reached by address.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "ui/menu_pages/hud_pages.h"
#include "ui/menu_pages/main_menu_widget.h"
#include "ui/menu_pages/paged_text_panel.h"

namespace qf {

inline constexpr auto kMenuPagesClassTables = std::to_array<const rex::ClassTable*>({
    &kHudStatusPageClass,
    &kHudOptionPageClass,
    &kMainMenuWidgetClass,
    &kPagedTextPanelClass,
});

}  // namespace qf
