// The clocks of the Win32-style layer, both on the guest time base: the tick count in milliseconds
// and the performance counter at the time base's own frequency.
#pragma once

#include "rex/ppc/guest.h"

namespace qf::xapi {

using rex::Guest;
using rex::GuestAddr;

// Milliseconds since the process started, wrapping at 32 bits.
uint32_t GetTickCount(Guest g);
// Store the 64-bit counter or its frequency (50 MHz) at `value`; answer 1.
uint32_t QueryPerformanceCounter(Guest g, GuestAddr value);
uint32_t QueryPerformanceFrequency(Guest g, GuestAddr value);

}  // namespace qf::xapi
