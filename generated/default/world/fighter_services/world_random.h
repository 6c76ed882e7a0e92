// The game logic's random numbers: an integer below a bound and a float scaled by a range, drawn
// from the primary generator, or from the secondary one while the game state's selection byte
// (+950) is set. Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// 0 .. n - 1 from one draw of the selected generator; 0 without a draw when n < 1.
QF_ROUTINE(0x82440168, int32_t, RandomBelow, int32_t n);
// One draw of the selected generator as a fraction of `range`.
QF_ROUTINE(0x824401D0, float, RandomFloat, float range);

}  // namespace qf
