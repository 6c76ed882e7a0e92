// The editors of a fighter's level and stat bytes on the parameter pages: left and right step the
// value, the shoulders jump to the next mark up or down, and a change refills the fighter's three
// gauges from the new values and derives its threshold again. The pages look the fighter up
// before they call; main thread.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The level within 0 to 200; the shoulders jump to 100 or 200 up and to 100 or 0 down.
void EditFighterLevel(Guest g, GuestAddr widget, GuestAddr fighter);
// The stat byte at `value` within [base, 32], or [base, base + 32] under the rule flag; the
// shoulders jump between the base, the middle and the top.
void EditFighterStatByte(Guest g, GuestAddr widget, GuestAddr value, uint8_t base,
                         GuestAddr fighter);

}  // namespace qf
