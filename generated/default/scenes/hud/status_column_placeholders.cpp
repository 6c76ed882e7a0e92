// Placeholders for the fighter status page's columns that the developer pages build
// (hud_page_draws.h): removed once that work is merged.
#include "quillfang_pch.h"

#include "rex/ppc/placeholder.h"
#include "scenes/hud/hud_page_draws.h"

namespace qf {

QF_PLACEHOLDER(void, DrawRecordViewColumn1, Guest g, GuestAddr page)
QF_PLACEHOLDER(void, DrawRecordViewColumn3, Guest g, GuestAddr page)
QF_PLACEHOLDER(void, DrawDetailViewColumn1, Guest g, GuestAddr page)
QF_PLACEHOLDER(void, DrawDetailViewColumn2, Guest g, GuestAddr page)

}  // namespace qf
