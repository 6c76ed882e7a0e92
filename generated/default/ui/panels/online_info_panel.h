// The information panel of the online lobby scenes: once the system dialog the game opened has
// completed, the lines of one text map and a line naming the selected profile; until then the
// lines of another map. Main thread.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Empties the menu and builds its entries for the dialog request's state now; laid out. May run
// again on the same menu.
void BuildOnlineInfoPanelItems(Guest g, GuestAddr menu);

}  // namespace qf
