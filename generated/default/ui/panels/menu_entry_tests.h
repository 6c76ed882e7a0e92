// The tests of the in-game menu's entries: the HUD's menu handler asks, entry by entry, whether
// entry k is the selected one. Entries 2 and 6 exist only in some game modes, so an entry's
// position in the list depends on the mode. Main thread.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// 1 when the widget's selected index is entry k's position in the current game mode; 0
// otherwise, and always 0 while the entry is absent.
int32_t MenuEntry0Selected(Guest g, GuestAddr menu);
int32_t MenuEntry1Selected(Guest g, GuestAddr menu);
int32_t MenuEntry2Selected(Guest g, GuestAddr menu);
int32_t MenuEntry3Selected(Guest g, GuestAddr menu);
int32_t MenuEntry4Selected(Guest g, GuestAddr menu);
int32_t MenuEntry5Selected(Guest g, GuestAddr menu);
int32_t MenuEntry6Selected(Guest g, GuestAddr menu);
int32_t MenuEntry7Selected(Guest g, GuestAddr menu);

}  // namespace qf
