/*
 * Answers the guest's time queries from the guest tick counter and the calendar clock, and lets a
 * test replace the millisecond count with one it moves by hand. Sleepers on the test clock wait on
 * a condition variable that advancing or stopping the clock notifies. The performance counter and
 * the calendar time do not follow the test clock.
 */
#include "platform/xapi/xtime.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/xapi/system_time.h"
#include "rex/runtime.h"

namespace qf::xapi {

namespace {

struct TestClock {
  std::mutex mutex;
  std::condition_variable moved;
  // Written under the mutex; atomic so that GetTickCount takes the lock only while a test runs
  // the clock.
  std::atomic<bool> running{false};
  uint32_t now = 0;
  uint32_t sleepers = 0;
};

TestClock& test_clock() {
  static TestClock c;
  return c;
}

}  // namespace

void StartTestClock(uint32_t now) {
  auto& c = test_clock();
  std::lock_guard lock(c.mutex);
  c.running = true;
  c.now = now;
}

void StopTestClock() {
  auto& c = test_clock();
  {
    std::lock_guard lock(c.mutex);
    c.running = false;
  }
  c.moved.notify_all();
}

void AdvanceTestClock(uint32_t milliseconds) {
  auto& c = test_clock();
  {
    std::lock_guard lock(c.mutex);
    c.now += milliseconds;
  }
  c.moved.notify_all();
}

bool SleepOnTestClock(uint32_t milliseconds, bool (*give_up)()) {
  auto& c = test_clock();
  std::unique_lock lock(c.mutex);
  if (!c.running) return false;
  const uint32_t start = c.now;
  // Counted under the same lock that fixed `start`, so a test that sees the sleeper can advance
  // the clock and know that the whole step counts towards the sleep.
  ++c.sleepers;
  // Unsigned subtraction stays right across the wrap: a sleep of 0x20 begun at 0xFFFFFFF0 ends
  // when the clock reads 0x10.
  while (c.running && c.now - start < milliseconds && !(give_up && give_up())) {
    // The short time-out is there for give_up, which may turn true without anyone notifying
    // `moved`. It is called with the mutex held, so it must not use the test clock.
    c.moved.wait_for(lock, std::chrono::milliseconds(1));
  }
  --c.sleepers;
  return true;
}

uint32_t TestClockSleepers() {
  auto& c = test_clock();
  std::lock_guard lock(c.mutex);
  return c.sleepers;
}

uint32_t GetTickCount(Guest g) {
  if (auto& c = test_clock(); c.running.load(std::memory_order_relaxed)) {
    std::lock_guard lock(c.mutex);
    if (c.running) return c.now;
  }
  // At 50 MHz the divisor is 50,000 ticks per millisecond, so 75,000,000 ticks give 1500.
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
