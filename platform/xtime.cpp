#include "platform/xtime.h"

#include <chrono>
#include <mutex>

#include "platform/xobject.h"
#include "rex/runtime.h"

namespace qf::xapi {
namespace {

struct FixedTime {
  std::mutex mutex;
  std::optional<CalendarTime> time;
};
// A fixed time ends with the objects of a runtime, so that no test leaves it to the next.
FixedTime& fixed_time() {
  static auto* f = [] {
    auto* fixed = new FixedTime;
    AddResetHook([fixed] {
      std::lock_guard lock(fixed->mutex);
      fixed->time.reset();
    });
    return fixed;
  }();
  return *f;
}

}  // namespace

uint32_t GetTickCount(Guest g) {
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

CalendarTime CurrentCalendarTime() {
  {
    std::lock_guard lock(fixed_time().mutex);
    if (fixed_time().time) return *fixed_time().time;
  }
  using namespace std::chrono;
  auto now = system_clock::now();
  auto day_start = floor<days>(now);
  year_month_day ymd(day_start);
  hh_mm_ss hms(duration_cast<milliseconds>(now - day_start));
  CalendarTime t;
  t.year = uint16_t(int(ymd.year()));
  t.month = uint16_t(unsigned(ymd.month()));
  t.day = uint16_t(unsigned(ymd.day()));
  t.day_of_week = uint16_t(weekday(day_start).c_encoding());
  t.hour = uint16_t(hms.hours().count());
  t.minute = uint16_t(hms.minutes().count());
  t.second = uint16_t(hms.seconds().count());
  t.milliseconds = uint16_t(hms.subseconds().count());
  return t;
}

void SetCalendarTimeForTests(std::optional<CalendarTime> time) {
  std::lock_guard lock(fixed_time().mutex);
  fixed_time().time = time;
}

}  // namespace qf::xapi
