/*
 * Paces the presenting thread to a frame cap and keeps running frame statistics. On each frame,
 * OnGuestFrame fetches the cached cap, waits in PaceFrame, passes the time after the wait to
 * RecordFrame, and then presents. The limiter state is touched without a lock because one thread
 * uses it; the statistics are shared with other readers and go through FrameStatsMutex.
 */
#include "src/diagnostics/perf_tools.h"

#include <sched.h>
#include <time.h>

#include <algorithm>

#include "core/main_loop/present_frame.h"
#include "rex/cvar.h"
#include "rex/logging.h"
#include "rex/monotonic_clock.h"

namespace qf {
namespace {

rex::cvar::FlagRegistrar qf_fps_cap_flag(
    "qf_fps_cap", int32_t(0), "Quillfang",
    "Frame limiter: 0 = off (vsync paces the game), 60 = hold an even 60 fps. Can smooth stutter "
    "on high-refresh screens / some NVIDIA setups",
    rex::cvar::Lifecycle::kHotReload, int32_t(0), int32_t(240));

constexpr int64_t kMaxSleepMs = 24LL * 60 * 60 * 1000;

class SystemClock final : public PacingClock {
 public:
  int64_t NowNs() override { return rex::MonotonicNowNs(); }
  void SleepMs(int64_t ms) override {
    timespec ts{time_t(ms / 1000), long(ms % 1000) * 1'000'000};
    // An interrupted sleep leaves the remaining time in ts, so the loop sleeps only the rest. The
    // error comes back as the return value, not in errno.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &ts, &ts) == EINTR) {
    }
  }
  void Yield() override { sched_yield(); }
};

FrameLimiterState g_limiter;  // presenting thread only

std::shared_ptr<spdlog::logger>& CoreCategory() {
  static std::shared_ptr<spdlog::logger> logger = rex::RegisterLogCategory("core");
  return logger;
}

}  // namespace

PacingClock& SystemPacingClock() {
  static SystemClock clock;
  return clock;
}

int32_t CapForCall(FrameLimiterState& state, const std::function<int32_t()>& read_cap) {
  // The counter wraps; unsigned arithmetic keeps that well defined.
  uint32_t taken = uint32_t(state.call_counter);
  state.call_counter = int32_t(taken + 1);
  // Calls 0, 32, 64 and so on read the cap, so a changed setting can take up to 32 frames to
  // apply.
  if ((taken & (kCapReadInterval - 1)) == 0) state.cached_cap = read_cap();
  return state.cached_cap;
}

int64_t FramePeriodNs(int32_t cap) {
  // The fraction is cut off: a cap of 60 gives 16,666,666 ns. PaceFrame has already returned for
  // caps of 0 or below, which would not give a usable period.
  return int64_t((1.0 / double(cap)) * 1'000'000'000.0);
}

void PaceFrame(FrameLimiterState& state, int32_t cap, PacingClock& clock) {
  if (cap <= 0) {
    state.next_deadline = 0;
    return;
  }
  const int64_t period = FramePeriodNs(cap);
  const int64_t now = clock.NowNs();
  const int64_t deadline = state.next_deadline;
  if (deadline == 0 || now > deadline + period) {
    // No cadence yet, or more than a frame late: start a new cadence from now rather than
    // letting a run of unpaced frames catch up.
    state.next_deadline = now + period;
    return;
  }
  if (now >= deadline) {
    // Stepping from the old deadline, not from now, makes up small delays. At 60 fps, a frame due
    // at 100 ms that comes at 110 ms passes at once and the next is still due near 116.7 ms.
    state.next_deadline = deadline + period;
    return;
  }
  if (deadline - now > kSpinWindowNs) {
    const int64_t wake = deadline - kSpinWindowNs;
    for (int64_t t = now; t < wake; t = clock.NowNs()) {
      // Rounded up so that a remainder below 1 ms does not become a zero sleep. The extra is under
      // 1 ms, which the 1.5 ms spin window absorbs.
      int64_t ms = (wake - t + 999'999) / 1'000'000;
      clock.SleepMs(std::min(ms, kMaxSleepMs));
    }
  }
  while (clock.NowNs() < deadline) clock.Yield();
  state.next_deadline = deadline + period;
}

std::optional<FrameSummary> RecordFrame(FrameStatsBlock& s, int64_t t) {
  // The first frame has no predecessor to measure from, so it only opens both windows.
  if (s.total_frames > 0) {
    double interval = double(t - s.previous_frame_time) / 1'000'000.0;
    s.worst_frame_ms = std::max(s.worst_frame_ms, interval);
    if (interval > kSlowFrameMs) ++s.frames_over_20ms;
  } else {
    s.rate_window_start = t;
    s.log_window_start = t;
  }
  s.previous_frame_time = t;
  ++s.total_frames;
  ++s.rate_window_frames;
  ++s.log_window_frames;

  double w = double(t - s.rate_window_start) / 1'000'000'000.0;
  if (w >= 0.5) {
    // Dividing by the measured length keeps the rate right when the window overruns: 33 frames in
    // 0.55 s give 60 fps and about 16.7 ms.
    s.fps = double(s.rate_window_frames) / w;
    s.avg_frame_ms = w * 1000.0 / double(s.rate_window_frames);
    s.rate_window_start = t;
    s.rate_window_frames = 0;
  }

  double l = double(t - s.log_window_start) / 1'000'000'000.0;
  if (l < 5.0) return std::nullopt;
  // The values are copied out before the resets below clear them for the next window.
  FrameSummary summary{double(s.log_window_frames) / l, l, s.worst_frame_ms, s.frames_over_20ms};
  s.log_window_start = t;
  s.log_window_frames = 0;
  s.worst_frame_ms = 0.0;
  s.frames_over_20ms = 0;
  return summary;
}

std::mutex& FrameStatsMutex() {
  static std::mutex mutex;
  return mutex;
}

FrameStatsBlock& FrameStatsUnlocked() {
  static FrameStatsBlock stats;
  return stats;
}

rex::ui::FrameStats ReadFrameStats() {
  std::lock_guard lock(FrameStatsMutex());
  const FrameStatsBlock& s = FrameStatsUnlocked();
  return {s.avg_frame_ms, s.fps, s.total_frames};
}

void OnGuestFrame(rex::PPCContext& ctx, uint8_t* base) {
  PacingClock& clock = SystemPacingClock();
  int32_t cap = CapForCall(g_limiter, [] { return rex::cvar::Query<int32_t>("qf_fps_cap"); });
  PaceFrame(g_limiter, cap, clock);

  CoreCategory();  // registered once, before the first line can be due
  {
    // Read after pacing, so the recorded intervals include the limiter's wait. The enclosing block
    // releases the mutex before PresentFrame, so readers are not held up while the frame is
    // presented.
    int64_t t = clock.NowNs();
    std::lock_guard lock(FrameStatsMutex());
    if (auto summary = RecordFrame(FrameStatsUnlocked(), t)) {
      spdlog::logger* log = rex::GetLoggerRaw("core");
      if (log && log->should_log(spdlog::level::warn)) {
        log->warn("FPS: {:.1f} avg over {:.1f}s, worst frame {:.1f} ms, {} frames over 20 ms",
                  summary->fps, summary->seconds, summary->worst_frame_ms,
                  summary->frames_over_20ms);
      }
    }
  }
  PresentFrame(ctx, base);
}

void RaiseTimerResolution() {}

}  // namespace qf
