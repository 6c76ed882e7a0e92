// Queries of a fighter's state shared by the common action handlers, the base update and the
// target searches.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// 1 when the fighter's current action (its slot 7, asked a second time once the first answer is
// 96 or more) lies in 96 .. 159, the actions of a fighter out of play; else 0.
QF_ROUTINE(0x8246B0E0, uint32_t, FighterActionIn96To159, GuestAddr fighter);

}  // namespace qf
