// Frame pacing and frame statistics. OnGuestFrame answers the game's frame hook (guest
// 0x825DE7A0) on the presenting thread: it holds the frame rate to qf_fps_cap, counts frames and
// intervals, logs a summary every 5 seconds, and then runs the translated present routine.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "rex/ppc/context.h"
#include "rex/ui/frame_stats.h"

namespace qf {

// The last 1.5 ms before a deadline are waited out by yielding, not sleeping: a sleep can
// overshoot by about a millisecond, a yield loop cannot.
inline constexpr int64_t kSpinWindowNs = 1'500'000;
// A frame interval above this counts as a slow frame in the summary.
inline constexpr double kSlowFrameMs = 20.0;
// The cap is read from the cvar store only on every 32nd frame.
inline constexpr uint32_t kCapReadInterval = 32;

// Used by the presenting thread alone.
struct FrameLimiterState {
  int32_t call_counter = 0;  // wraps
  int32_t cached_cap = 0;
  int64_t next_deadline = 0;  // monotonic ns; 0: no deadline (limiter off)
};

// Guarded by FrameStatsMutex().
struct FrameStatsBlock {
  uint64_t total_frames = 0;
  double fps = 0.0;           // of the last completed rate window
  double avg_frame_ms = 0.0;  // of the last completed rate window
  int64_t rate_window_start = 0;
  uint64_t rate_window_frames = 0;
  int64_t log_window_start = 0;
  uint64_t log_window_frames = 0;
  int64_t previous_frame_time = 0;
  double worst_frame_ms = 0.0;    // longest interval of the log window
  uint32_t frames_over_20ms = 0;  // within the log window
};

// The 5-second summary line's values.
struct FrameSummary {
  double fps;
  double seconds;
  double worst_frame_ms;
  uint32_t frames_over_20ms;
};

// Time and waiting for the limiter; tests substitute a simulated clock.
class PacingClock {
 public:
  virtual ~PacingClock() = default;
  virtual int64_t NowNs() = 0;  // monotonic nanoseconds
  virtual void SleepMs(int64_t ms) = 0;
  virtual void Yield() = 0;
};
// CLOCK_MONOTONIC, nanosleep and sched_yield.
PacingClock& SystemPacingClock();

// Step 1 of pacing: the cap in force for this call, read through `read_cap` on every 32nd call
// (the first included) and cached in between.
int32_t CapForCall(FrameLimiterState& state, const std::function<int32_t()>& read_cap);
// Whole nanoseconds of one frame at `cap` frames per second (cap > 0).
int64_t FramePeriodNs(int32_t cap);
// Waits as the cap asks and advances the deadline. Cap 0 or below switches the limiter off.
void PaceFrame(FrameLimiterState& state, int32_t cap, PacingClock& clock);
// Counts a frame presented at `t` (monotonic ns). Returns the summary when one is due; the log
// window has then been restarted. Hold FrameStatsMutex() for the global block.
std::optional<FrameSummary> RecordFrame(FrameStatsBlock& stats, int64_t t);

// One mutex for the statistics, their readers (the debug overlay) and the profiler's report.
std::mutex& FrameStatsMutex();
// The program's statistics; read or write only with FrameStatsMutex() held.
FrameStatsBlock& FrameStatsUnlocked();
// A copy for the debug overlay: average frame time, frames per second, total frames.
rex::ui::FrameStats ReadFrameStats();

// The host function at the frame hook: pacing, statistics, then PresentFrame with the same
// context and memory base.
void OnGuestFrame(rex::PPCContext& ctx, uint8_t* base);

// Nothing to raise on Linux: clock_nanosleep on CLOCK_MONOTONIC already wakes within tens of
// microseconds. Kept so that the configuration hook reads as on every platform.
void RaiseTimerResolution();

}  // namespace qf
