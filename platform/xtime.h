// The clocks of the Win32-style layer: the tick count in milliseconds and the performance counter
// on the guest time base, and the date and time of the calendar clock.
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
// Writes the date and time as a 16-byte SYSTEMTIME (eight big-endian u16: year, month, day of the
// week, day, hour, minute, second, milliseconds). The console's clock here is the calendar clock of
// system_time.h, in UTC, so that every reader of the date agrees and tests can fix it.
void GetLocalTime(Guest g, GuestAddr system_time);

}  // namespace qf::xapi
