// Placeholders for the page drawing routines that the Hud's menu work builds (hud_page_draws.h):
// removed once that work is merged.
#include "quillfang_pch.h"

#include "rex/ppc/placeholder.h"
#include "scenes/hud/hud_page_draws.h"

namespace qf {

QF_PLACEHOLDER(void, DrawHudStateHeader, Guest g, GuestAddr page)
QF_PLACEHOLDER(void, DrawFighterStatusPage, Guest g, GuestAddr page)

}  // namespace qf
