// Time as the display keeps it: the refresh period of a display, and the pacer that holds the
// guest's presents to it when vsync is on. No SDL here; the clock is an interface so that tests
// can drive pacing with simulated time.
#pragma once

#include <cstdint>

namespace rex::ui {

// Monotonic time and waiting. Implementations must be safe to call from any thread.
class DisplayClock {
 public:
  virtual ~DisplayClock() = default;
  virtual int64_t NowNs() = 0;  // monotonic nanoseconds
  // Returns once NowNs() has reached `deadline_ns` (at once when it has already).
  virtual void SleepUntilNs(int64_t deadline_ns) = 0;
};

// CLOCK_MONOTONIC with absolute clock_nanosleep: the wait costs no processor time.
DisplayClock& SystemDisplayClock();

// The rate assumed when the display reports none (SDL answers 0 when it does not know).
inline constexpr int kFallbackRefreshHz = 60;
// Nanoseconds between two refreshes at `hz`; at the fallback rate when hz is 0 or less.
int64_t RefreshPeriodNs(int hz);

// Holds presents to the display's refreshes, as a swap with vsync does: each present goes out on
// the first refresh after the previous present's, so a fast game presents once per refresh. The
// refreshes tick on one grid, started by the first present; a present that misses its refresh
// waits for the next one instead of starting a run of short frames. Used by one thread at a time.
class VsyncPacer {
 public:
  explicit VsyncPacer(DisplayClock& clock) : clock_(clock) {}

  // Waits for the refresh this present goes out on. A changed period (the window moved to
  // another display) starts a new grid at once, without a wait.
  void WaitForRefresh(int64_t period_ns);

 private:
  DisplayClock& clock_;
  int64_t period_ns_ = 0;
  int64_t last_refresh_ns_ = 0;
  bool started_ = false;
};

}  // namespace rex::ui
