// The clocks of the Win32-style layer: the tick count in milliseconds and the performance counter
// at the time base's own frequency, both on the guest time base, and the calendar clock (UTC) that
// every seed taken from the date and time reads.
#pragma once

#include <cstdint>
#include <optional>

#include "rex/ppc/guest.h"

namespace qf::xapi {

using rex::Guest;
using rex::GuestAddr;

// Milliseconds since the process started, wrapping at 32 bits.
uint32_t GetTickCount(Guest g);
// Store the 64-bit counter or its frequency (50 MHz) at `value`; answer 1.
uint32_t QueryPerformanceCounter(Guest g, GuestAddr value);
uint32_t QueryPerformanceFrequency(Guest g, GuestAddr value);

// Calendar fields as SYSTEMTIME holds them (month 1-12, day of the week 0 = Sunday).
struct CalendarTime {
  uint16_t year = 0, month = 0, day_of_week = 0, day = 0;
  uint16_t hour = 0, minute = 0, second = 0, milliseconds = 0;
};
// The current date and time in UTC, or the time a test fixed. Thread-safe.
CalendarTime CurrentCalendarTime();
// Fixes the calendar clock at `time` (tests) until nullopt or ResetObjects lets it run again.
void SetCalendarTimeForTests(std::optional<CalendarTime> time);

}  // namespace qf::xapi
