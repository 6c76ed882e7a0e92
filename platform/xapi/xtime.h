// The clocks of the Win32-style layer: the tick count in milliseconds and the performance counter
// on the guest time base, and the date and time of the calendar clock.
#pragma once

#include "rex/ppc/guest.h"

namespace qf::xapi {

using rex::Guest;
using rex::GuestAddr;

// Milliseconds since the process started, wrapping at 32 bits; the test clock while it runs.
uint32_t GetTickCount(Guest g);

// Test time for the threads of a test: while it runs, GetTickCount reads it and SleepEx waits until
// the test has moved it past the sleeper's deadline (or threads end), so a test drives guest
// threads pass by pass without real sleeps. Thread-safe.
void StartTestClock(uint32_t now);
void StopTestClock();
void AdvanceTestClock(uint32_t milliseconds);
// Waits on the test clock for `milliseconds` from now; false (at once) when it is not running.
// `give_up` is polled while waiting.
bool SleepOnTestClock(uint32_t milliseconds, bool (*give_up)());
// How many threads sleep on the test clock now (a test waits for a thread to be asleep before it
// moves the clock).
uint32_t TestClockSleepers();
// Store the 64-bit counter or its frequency (50 MHz) at `value`; answer 1.
uint32_t QueryPerformanceCounter(Guest g, GuestAddr value);
uint32_t QueryPerformanceFrequency(Guest g, GuestAddr value);
// Writes the date and time as a 16-byte SYSTEMTIME (eight big-endian u16: year, month, day of the
// week, day, hour, minute, second, milliseconds). The console's clock here is the calendar clock of
// system_time.h, in UTC, so that every reader of the date agrees and tests can fix it.
void GetLocalTime(Guest g, GuestAddr system_time);

}  // namespace qf::xapi
