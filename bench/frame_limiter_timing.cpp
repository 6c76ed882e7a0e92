// The frame limiter at a 60 fps cap over 600 frames, on the real clock: how even the cadence is
// and what the pacing costs the presenting thread in CPU time. A game frame of a few
// milliseconds of work is simulated between presents.
//
//   qf_frame_limiter_bench [frames] [work_ms]
//
// Exit code 0 when the mean interval is within 1% of the period.
#include <pthread.h>
#include <sched.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "src/diagnostics/perf_tools.h"

namespace {

int64_t ThreadCpuNs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The system clock, counting what the limiter does with it.
class CountingClock final : public qf::PacingClock {
 public:
  int64_t NowNs() override { return qf::SystemPacingClock().NowNs(); }
  void SleepMs(int64_t ms) override {
    ++sleeps;
    qf::SystemPacingClock().SleepMs(ms);
  }
  void Yield() override {
    if (!spinning) spin_start = NowNs();
    spinning = true;
    ++yields;
    qf::SystemPacingClock().Yield();
  }
  void EndFrame(int64_t now) {
    if (spinning) spin_ns += now - spin_start;
    spinning = false;
  }
  int64_t sleeps = 0, yields = 0, spin_ns = 0;
  bool spinning = false;
  int64_t spin_start = 0;
};

void BusyFor(int64_t ns) {
  int64_t end = qf::SystemPacingClock().NowNs() + ns;
  while (qf::SystemPacingClock().NowNs() < end) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  const double work_ms = argc > 2 ? std::atof(argv[2]) : 3.0;
  const int32_t cap = 60;
  const int64_t period = qf::FramePeriodNs(cap);

  CountingClock clock;
  qf::FrameLimiterState state;
  std::vector<int64_t> ends;
  ends.reserve(size_t(frames) + 1);
  int64_t pacing_cpu = 0;

  // One unmeasured frame sets the cadence, as the first capped present does in the game.
  qf::PaceFrame(state, cap, clock);
  clock.EndFrame(clock.NowNs());
  ends.push_back(clock.NowNs());
  clock.sleeps = clock.yields = clock.spin_ns = 0;
  for (int i = 0; i < frames; ++i) {
    BusyFor(int64_t(work_ms * 1e6));
    int64_t cpu0 = ThreadCpuNs();
    qf::PaceFrame(state, cap, clock);
    int64_t now = clock.NowNs();
    pacing_cpu += ThreadCpuNs() - cpu0;
    clock.EndFrame(now);
    ends.push_back(now);
  }

  std::vector<double> intervals;
  for (size_t i = 1; i < ends.size(); ++i) intervals.push_back(double(ends[i] - ends[i - 1]) / 1e6);
  double mean = 0;
  for (double v : intervals) mean += v;
  mean /= double(intervals.size());
  double var = 0;
  for (double v : intervals) var += (v - mean) * (v - mean);
  double stddev = std::sqrt(var / double(intervals.size()));
  auto [lo, hi] = std::minmax_element(intervals.begin(), intervals.end());
  std::vector<double> off;
  for (double v : intervals) off.push_back(std::fabs(v - double(period) / 1e6));
  std::sort(off.begin(), off.end());
  const double off_p50 = off[off.size() / 2], off_p99 = off[off.size() * 99 / 100];
  const size_t within_half_ms =
      size_t(std::count_if(off.begin(), off.end(), [](double d) { return d <= 0.5; }));
  const double period_ms = double(period) / 1e6;
  const double error_pct = (mean - period_ms) / period_ms * 100.0;
  const double cpu_per_frame_ms = double(pacing_cpu) / 1e6 / frames;
  const double wait_per_frame_ms = period_ms - work_ms;

  std::printf("frame limiter at %d fps, %d frames, %.1f ms of work per frame\n", cap, frames,
              work_ms);
  std::printf("  period            %.3f ms\n", period_ms);
  std::printf("  mean interval     %.4f ms (%+.3f%% of the period)\n", mean, error_pct);
  std::printf("  stddev            %.4f ms, min %.3f ms, max %.3f ms\n", stddev, *lo, *hi);
  std::printf(
      "  off the period    median %.3f ms, 99th percentile %.3f ms; %zu of %zu within 0.5 ms\n",
      off_p50, off_p99, within_half_ms, off.size());
  std::printf(
      "  limiter CPU time  %.3f ms per frame (%.1f%% of the %.2f ms wait, %.1f%% of the "
      "period)\n",
      cpu_per_frame_ms, cpu_per_frame_ms / wait_per_frame_ms * 100.0, wait_per_frame_ms,
      cpu_per_frame_ms / period_ms * 100.0);
  std::printf("  yield spin        %.3f ms per frame on average, %.1f yields per frame\n",
              double(clock.spin_ns) / 1e6 / frames, double(clock.yields) / frames);
  std::printf("  sleeps            %.2f per frame\n", double(clock.sleeps) / frames);
  bool ok = std::fabs(error_pct) <= 1.0;
  std::printf("%s: mean interval %s within 1%% of %.3f ms\n", ok ? "PASS" : "FAIL",
              ok ? "is" : "is not", period_ms);
  return ok ? 0 : 1;
}
