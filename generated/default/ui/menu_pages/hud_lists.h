// The list builders of the pause menu's pages: each appends the page's rows, sets its button
// masks and lays it out, once, in the Hud's constructor. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The top menu by game mode (entries, their spacers and the ones greyed while the session service
// is in state 6); confirm on A alone, START as the back button.
void BuildHudTopMenuList(Guest g, GuestAddr menu);
// Two choices; confirm on A, START as the extra back button.
void BuildHudTwoChoiceList(Guest g, GuestAddr menu);
// The fighter pages (HudStatusPage, HudOptionPage): their rows and value-column widths; no
// confirm button, START as the extra back button.
void BuildHudStatusPageList(Guest g, GuestAddr page);
void BuildHudOptionPageList(Guest g, GuestAddr page);
// Two notice rows (A: bank 4 map 3 in game mode 3, else map 1; B: map 2), a spacer and two
// choices; confirm on A, START as the extra back button.
void BuildHudNoticeChoiceListA(Guest g, GuestAddr page);
void BuildHudNoticeChoiceListB(Guest g, GuestAddr page);

// The rows of the notice lists: the two notices of the bank 4 map in row `notices` of the text
// getters' table, a spacer and the two choices of bank 0 map 32, then the layout. Appended to
// what the page holds.
void AppendNoticeChoiceRows(Guest g, GuestAddr page, size_t notices);

}  // namespace qf
