/*
 * Reads the host's clock as 100-nanosecond ticks since 1601, unless a fixed time is stored, and
 * converts such ticks to calendar fields and back. The fixed time is one atomic word, so readers
 * need no lock.
 */
#include "platform/xapi/system_time.h"

#include <atomic>
#include <chrono>

namespace qf::xapi {
namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

// 1601-01-01 counted from the host's epoch (1970-01-01).
constexpr std::chrono::sys_days kEpoch = std::chrono::year{1601} / 1 / 1;

// Marks that no time is fixed, so this one value cannot itself be used as a fixed time.
constexpr uint64_t kNotFixed = ~uint64_t(0);
std::atomic<uint64_t> g_fixed_time{kNotFixed};

}  // namespace

uint64_t QuerySystemTime() {
  if (uint64_t fixed = g_fixed_time.load(std::memory_order_acquire); fixed != kNotFixed) {
    return fixed;
  }
  // In ticks before going back to 1601: nanoseconds since then overflow 64 bits.
  auto now = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
  // Shifts the epoch by 134,774 days: the host's time 0 becomes 116,444,736,000,000,000.
  return uint64_t((now + (std::chrono::sys_days{} - kEpoch)).count());
}

void SetFixedSystemTime(std::optional<uint64_t> time) {
  g_fixed_time.store(time.value_or(kNotFixed), std::memory_order_release);
}

TimeFields TimeToTimeFields(uint64_t time) {
  using namespace std::chrono;
  Ticks since{int64_t(time)};
  // Rounds down, so the rest of the day stays between 0 and 24 hours even for a negative count.
  auto days = floor<std::chrono::days>(since);
  year_month_day date{kEpoch + days};
  // Ticks below a millisecond are dropped: 12,345 ticks give 1 ms, which converts back to 10,000.
  hh_mm_ss clock{duration_cast<milliseconds>(since - days)};
  TimeFields f;
  f.year = uint16_t(int(date.year()));
  f.month = uint16_t(unsigned(date.month()));
  f.day = uint16_t(unsigned(date.day()));
  f.hour = uint16_t(clock.hours().count());
  f.minute = uint16_t(clock.minutes().count());
  f.second = uint16_t(clock.seconds().count());
  f.milliseconds = uint16_t(clock.subseconds().count());
  f.weekday = uint16_t(weekday{sys_days{date}}.c_encoding());
  return f;
}

uint64_t TimeFieldsToTime(const TimeFields& f) {
  using namespace std::chrono;
  // The month must be 1 to 12. A day past the month's end runs on into the next: 30 February 2023
  // counts as 2 March.
  sys_days date = year{f.year} / month{f.month} / day{f.day};
  auto since = (date - kEpoch) + hours{f.hour} + minutes{f.minute} + seconds{f.second} +
               milliseconds{f.milliseconds};
  return uint64_t(duration_cast<Ticks>(since).count());
}

}  // namespace qf::xapi
