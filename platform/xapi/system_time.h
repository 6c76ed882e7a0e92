// The console's calendar clock: the system time in 100-nanosecond intervals since 1601-01-01 UTC,
// and its split into calendar fields. Everything that seeds from the date and time reads this one
// clock, in UTC; tests fix it to a chosen moment.
#pragma once

#include <cstdint>
#include <optional>

namespace qf::xapi {

// Calendar fields of a system time, as the kernel's time-fields conversion gives them.
struct TimeFields {
  uint16_t year = 1601;  // in full
  uint16_t month = 1;    // 1 to 12
  uint16_t day = 1;      // of the month, 1 to 31
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;
  uint16_t weekday = 1;  // 0 is Sunday
};

// The current system time (UTC), or the fixed time while one is set. Thread-safe.
uint64_t QuerySystemTime();
// Fixes the clock at `time` for every reader; nullopt returns it to the host's clock. Thread-safe.
void SetFixedSystemTime(std::optional<uint64_t> time);

// The calendar fields of `time` (proleptic Gregorian, UTC).
TimeFields TimeToTimeFields(uint64_t time);
// The system time of the given fields; the weekday is not read.
uint64_t TimeFieldsToTime(const TimeFields& fields);

// The current time as calendar fields.
inline TimeFields SystemTimeFields() {
  return TimeToTimeFields(QuerySystemTime());
}

}  // namespace qf::xapi
