// The menu widget family's classes beyond the plain and the framed menu: the decorated menu's
// construction and teardown (its views with the pictures are the sprite menus'), and the item
// builders of the three sprite menus and the text-only menu, which their owners call through
// slot 27 (SetupContents) right after construction. Main thread.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menus/framed_menu_widget.h"

namespace qf {

using rex::Guest;

// Binds the words of the family's image tables where nothing answers yet (every construction of
// the family does it): slot 27 of the sprite menus and the text-only menu to their item
// builders; slots 8 and 9 of the framed menu to its paged view and its slot 27 to
// FramedMenuWidget::ResetListState; slots 10 and 11 of the save-data and achievements panels.
void BindMenuFamilySlots(Guest g);

}  // namespace qf
