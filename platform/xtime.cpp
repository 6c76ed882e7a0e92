/*
 * Answers guest clock queries from the guest tick counter and the calendar clock.
 */
#include "platform/xtime.h"

#include "platform/system_time.h"
#include "rex/runtime.h"

namespace qf::xapi {

uint32_t GetTickCount(Guest g) {
  // At 50 MHz a millisecond is 50,000 ticks, so 100,000,000 ticks give 2000. Narrowing after the
  // division puts the wrap at 2^32 milliseconds, not 2^32 ticks.
  return uint32_t(rex::chrono::Clock::QueryGuestTickCount() /
                  (rex::chrono::Clock::kGuestTickFrequency / 1000));
}

uint32_t QueryPerformanceCounter(Guest g, GuestAddr value) {
  rex::StoreU64(g.base, value, rex::chrono::Clock::QueryGuestTickCount());
  return 1;
}

uint32_t QueryPerformanceFrequency(Guest g, GuestAddr value) {
  rex::StoreU64(g.base, value, rex::chrono::Clock::kGuestTickFrequency);
  return 1;
}

void GetLocalTime(Guest g, GuestAddr system_time) {
  TimeFields t = SystemTimeFields();
  const uint16_t fields[8] = {t.year, t.month,  t.weekday, t.day,
                              t.hour, t.minute, t.second,  t.milliseconds};
  for (uint32_t i = 0; i < 8; ++i) rex::StoreU16(g.base, system_time + 2 * i, fields[i]);
}

}  // namespace qf::xapi
