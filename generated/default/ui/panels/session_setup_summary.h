// The saved-session summary of the session set-up menus and the help lines under the lobby's
// lists: the selected row's help line and a line naming the profile that the settings select.
// Main thread.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// (The session set-up menus' opening hook, cursor check and help lines are members of their
// views in ui/panels/lobby_option_menus.h.)
// The selected entry's help line and the profile line under the lobby's settings lists.
void DescriptionLineDraw(Guest g, GuestAddr list);

// The profile that settings bytes 219 and 220 select (a preset name of bank 0 map 34 or 35, or
// the name of a saved profile, at most 16 characters), appended to the wide string `s`; nothing
// for a selection outside the maps or the table (a page holds nine profiles).
void AppendProfileName(Guest g, GuestAddr s);

// Whether the progress record holds a saved session (its stage type within the image's table).
bool HasSavedSession(Guest g);

}  // namespace qf
