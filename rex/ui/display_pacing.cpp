/*
 * Paces presents by sleeping to absolute deadlines on a fixed refresh grid, so a late wake-up does
 * not shift later refreshes.
 */
#include "rex/ui/display_pacing.h"

#include <errno.h>
#include <time.h>

#include "rex/monotonic_clock.h"

namespace rex::ui {
namespace {

class SystemClock final : public DisplayClock {
 public:
  int64_t NowNs() override { return MonotonicNowNs(); }
  void SleepUntilNs(int64_t deadline_ns) override {
    if (deadline_ns <= 0) return;
    timespec ts{time_t(deadline_ns / 1'000'000'000), long(deadline_ns % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
  }
};

}  // namespace

DisplayClock& SystemDisplayClock() {
  static SystemClock clock;
  return clock;
}

int64_t RefreshPeriodNs(int hz) {
  if (hz <= 0) hz = kFallbackRefreshHz;
  // Adding half of hz rounds to nearest: 60 gives 16'666'667.
  return (1'000'000'000 + hz / 2) / hz;
}

void VsyncPacer::WaitForRefresh(int64_t period_ns) {
  if (period_ns <= 0) return;
  const int64_t now = clock_.NowNs();
  if (!started_ || period_ns != period_ns_) {
    started_ = true;
    period_ns_ = period_ns;
    last_refresh_ns_ = now;
    return;
  }
  int64_t next = last_refresh_ns_ + period_ns;
  // Skips missed refreshes by rounding up to whole periods: with the last at 0, period 10 and now
  // 25, next goes from 10 to 10 + 24 / 10 * 10 = 30.
  if (now > next) next += (now - next + period_ns - 1) / period_ns * period_ns;
  clock_.SleepUntilNs(next);
  last_refresh_ns_ = next;
}

}  // namespace rex::ui
