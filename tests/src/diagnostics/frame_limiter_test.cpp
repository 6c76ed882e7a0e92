// The frame limiter's pacing and the frame statistics, on a simulated clock; the frame hook's way
// on to the graphics system.
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d/d3d_device.h"
#include "rex/cvar.h"
#include "rex/graphics/xenos_graphics_system.h"
#include "rex/runtime.h"
#include "rex/ui/sdl_windowed_app_context.h"
#include "src/app/program_function_table.h"
#include "src/diagnostics/perf_tools.h"
#include "tests/support/log_capture.h"
#include "tests/support/simulated_display_clock.h"

namespace qf {
namespace {

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kPeriod60 = 16'666'666;

// Time moves only when the limiter sleeps or yields.
class SimClock final : public PacingClock {
 public:
  explicit SimClock(int64_t start) : now(start) {}
  int64_t NowNs() override { return now; }
  void SleepMs(int64_t ms) override {
    sleeps.push_back(ms);
    now += ms * kMs + sleep_overshoot;
  }
  void Yield() override {
    ++yields;
    now += yield_step;
  }
  int64_t now;
  int64_t sleep_overshoot = 50'000;  // a real sleep wakes a little late
  int64_t yield_step = 10'000;
  std::vector<int64_t> sleeps;
  int yields = 0;
};

TEST(FrameLimiter, PeriodIsTruncatedToWholeNanoseconds) {
  EXPECT_EQ(FramePeriodNs(60), kPeriod60);
  EXPECT_EQ(FramePeriodNs(144), 6'944'444);
  EXPECT_EQ(FramePeriodNs(1), 1'000'000'000);
}

TEST(FrameLimiter, CapIsReadOnEvery32ndCallAndCachedBetween) {
  FrameLimiterState state;
  int reads = 0;
  int32_t cvar_value = 60;
  auto read = [&] {
    ++reads;
    return cvar_value;
  };
  EXPECT_EQ(CapForCall(state, read), 60);  // call 0 reads
  cvar_value = 30;
  for (int i = 1; i < 32; ++i) EXPECT_EQ(CapForCall(state, read), 60) << i;
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(CapForCall(state, read), 30);  // call 32 sees the change
  EXPECT_EQ(reads, 2);

  // The counter wraps without losing the rhythm: 0x7FFFFFE0 and the wrapped 0x80000000 both read.
  state.call_counter = 0x7FFFFFE0;
  reads = 0;
  for (int i = 0; i < 64; ++i) CapForCall(state, read);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(uint32_t(state.call_counter), 0x80000020u);
}

TEST(FrameLimiter, CapZeroOrBelowNeverWaitsAndClearsTheDeadline) {
  for (int32_t cap : {0, -5}) {
    FrameLimiterState state;
    state.next_deadline = 123;
    SimClock clock(1'000 * kMs);
    PaceFrame(state, cap, clock);
    EXPECT_EQ(state.next_deadline, 0);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_EQ(clock.yields, 0);
  }
}

TEST(FrameLimiter, FirstCappedFramePresentsAtOnceAndSetsTheFirstDeadline) {
  FrameLimiterState state;
  SimClock clock(1'000 * kMs);
  PaceFrame(state, 60, clock);
  EXPECT_EQ(state.next_deadline, 1'000 * kMs + kPeriod60);
  EXPECT_EQ(clock.now, 1'000 * kMs);
}

TEST(FrameLimiter, FastGameIsPacedOnAnExactArithmeticSeries) {
  FrameLimiterState state;
  SimClock clock(5'000 * kMs);
  PaceFrame(state, 60, clock);
  const int64_t first = state.next_deadline;
  for (int frame = 1; frame <= 600; ++frame) {
    clock.now += 2 * kMs;  // the game's own work is short
    PaceFrame(state, 60, clock);
    // The wait ends at the deadline (within one yield step), and the next deadline is exactly one
    // period further, whatever the wake-up jitter was.
    ASSERT_GE(clock.now, first + (frame - 1) * kPeriod60);
    ASSERT_LT(clock.now, first + (frame - 1) * kPeriod60 + clock.yield_step);
    ASSERT_EQ(state.next_deadline, first + frame * kPeriod60);
  }
  // Sleeps cover the bulk of each wait: whole milliseconds, rounded up toward D - 1.5 ms.
  EXPECT_EQ(clock.sleeps.size(), 600u);
  for (int64_t ms : clock.sleeps) EXPECT_EQ(ms, 14);  // 16.67 - 2 - 1.5 = 13.17, rounded up
}

TEST(FrameLimiter, LateFramesKeepOrRestartTheCadence) {
  struct Case {
    const char* name;
    int64_t late_by;
    bool keeps_cadence;
  };
  for (const Case& c :
       {Case{"5 ms late", 5 * kMs, true}, Case{"exactly one period late", kPeriod60, true},
        Case{"40 ms late", 40 * kMs, false}}) {
    FrameLimiterState state;
    const int64_t deadline = 10'000 * kMs;
    state.next_deadline = deadline;
    SimClock clock(deadline + c.late_by);
    PaceFrame(state, 60, clock);
    EXPECT_TRUE(clock.sleeps.empty()) << c.name;
    EXPECT_EQ(clock.yields, 0) << c.name;
    EXPECT_EQ(state.next_deadline,
              c.keeps_cadence ? deadline + kPeriod60 : deadline + c.late_by + kPeriod60)
        << c.name;
  }
}

TEST(FrameLimiter, LastOneAndAHalfMillisecondsAreYieldedNotSlept) {
  struct Case {
    int64_t remaining;
    bool sleeps;
  };
  for (const Case& c : {Case{kSpinWindowNs, false}, Case{kSpinWindowNs - 1, false},
                        Case{kSpinWindowNs + 1, true}, Case{10 * kMs, true}}) {
    FrameLimiterState state;
    const int64_t deadline = 20'000 * kMs;
    state.next_deadline = deadline;
    SimClock clock(deadline - c.remaining);
    PaceFrame(state, 60, clock);
    EXPECT_EQ(!clock.sleeps.empty(), c.sleeps) << c.remaining;
    EXPECT_GE(clock.now, deadline);
    EXPECT_GT(clock.yields, 0) << c.remaining;
    EXPECT_EQ(state.next_deadline, deadline + kPeriod60);
  }
}

TEST(FrameStats, FirstFrameRecordsNoIntervalAndSlowFramesCountStrictlyAbove20Ms) {
  FrameStatsBlock s;
  const int64_t t0 = 1'000 * kMs;
  EXPECT_FALSE(RecordFrame(s, t0));
  EXPECT_EQ(s.total_frames, 1u);
  EXPECT_EQ(s.worst_frame_ms, 0.0);
  EXPECT_FALSE(RecordFrame(s, t0 + 20 * kMs));  // exactly 20 ms: not slow
  EXPECT_EQ(s.frames_over_20ms, 0u);
  EXPECT_DOUBLE_EQ(s.worst_frame_ms, 20.0);
  EXPECT_FALSE(RecordFrame(s, t0 + 40 * kMs + 1'000));  // 20.001 ms: slow
  EXPECT_EQ(s.frames_over_20ms, 1u);
  // No rate window has completed yet: both averages are still 0.
  EXPECT_EQ(s.fps, 0.0);
  EXPECT_EQ(s.avg_frame_ms, 0.0);
}

TEST(FrameStats, RateWindowOfHalfASecondGivesFpsAndAverage) {
  FrameStatsBlock s;
  int64_t t = 0;
  RecordFrame(s, t);
  for (int i = 0; i < 30; ++i) RecordFrame(s, t += kPeriod60);  // 30 intervals: 0.49999998 s
  EXPECT_EQ(s.fps, 0.0);
  RecordFrame(s, t += kPeriod60);  // past 0.5 s: 32 frames in the window
  const double w = 31.0 * double(kPeriod60) / 1e9;
  EXPECT_DOUBLE_EQ(s.fps, 32 / w);
  EXPECT_DOUBLE_EQ(s.avg_frame_ms, w * 1000.0 / 32);
  EXPECT_EQ(s.rate_window_frames, 0u);
  EXPECT_EQ(s.rate_window_start, t);
}

TEST(FrameStats, SummaryIsDueAtTheFirstFrameAtOrAfterFiveSecondsAndUsesTheMeasuredLength) {
  FrameStatsBlock s;
  int64_t t = 0;
  RecordFrame(s, t);
  RecordFrame(s, t += 30 * kMs);  // one slow frame
  std::optional<FrameSummary> summary;
  int frames = 2;
  while (!(summary = RecordFrame(s, t += 100 * kMs))) ++frames;
  ++frames;
  EXPECT_GE(t, 5'000 * kMs);
  EXPECT_LT(t - 100 * kMs, 5'000 * kMs);
  EXPECT_DOUBLE_EQ(summary->seconds, double(t) / 1e9);
  EXPECT_DOUBLE_EQ(summary->fps, frames / summary->seconds);
  EXPECT_DOUBLE_EQ(summary->worst_frame_ms, 100.0);
  EXPECT_EQ(summary->frames_over_20ms, uint32_t(frames - 1));  // every interval was over 20 ms
  // The log window restarted; the total and the rate window are untouched by it.
  EXPECT_EQ(s.log_window_frames, 0u);
  EXPECT_EQ(s.worst_frame_ms, 0.0);
  EXPECT_EQ(s.frames_over_20ms, 0u);
  EXPECT_EQ(s.log_window_start, t);
  EXPECT_EQ(s.total_frames, uint64_t(frames));
}

}  // namespace
}  // namespace qf

namespace qf {
namespace {

TEST(FrameHook, CountsTheFrameAndRunsThePresentRoutine) {
  test::LogCapture logs;
  rex::PPCContext ctx{};
  ctx.r3.u64 = 0x1234;
  uint64_t before = ReadFrameStats().total_frames;
  uint32_t presents = d3d::PresentCount();
  OnGuestFrame(ctx, nullptr);
  OnGuestFrame(ctx, nullptr);
  EXPECT_EQ(ReadFrameStats().total_frames, before + 2);
  EXPECT_EQ(ctx.r3.u64, 0x1234u);  // the hook itself leaves the guest's registers alone
  EXPECT_EQ(d3d::PresentCount(), presents + 2);  // the translated present routine ran
}

TEST(FrameHook, TheGraphicsSystemHoldsFramesToTheRefreshWithVsyncAndNotWithout) {
  // Default settings otherwise: no frame cap, so the limiter never waits.
  for (bool vsync : {true, false}) {
    SCOPED_TRACE(vsync);
    rex::cvar::SetFlagByName("vsync", vsync ? "true" : "false");
    test::SimulatedDisplayClock clock;
    const int64_t start = clock.now;
    rex::ui::SDLWindowedAppContext app_context;
    auto graphics = std::make_unique<rex::ui::XenosGraphicsSystem>(clock);
    ASSERT_EQ(graphics->Setup(app_context), 0u);
    rex::Runtime runtime;
    rex::RuntimeConfig config;
    config.graphics = std::move(graphics);
    ASSERT_EQ(runtime.Setup(kImageInfo, std::move(config)), 0u);
    rex::PPCContext ctx{};
    for (int frame = 0; frame < 4; ++frame) {
      clock.now += kMs;  // the frame's own work
      OnGuestFrame(ctx, runtime.base());
    }
    const int64_t period = rex::ui::RefreshPeriodNs(0);
    if (vsync) {
      EXPECT_EQ(clock.sleeps, (std::vector<int64_t>{start + kMs + period, start + kMs + 2 * period,
                                                    start + kMs + 3 * period}));
    } else {
      EXPECT_TRUE(clock.sleeps.empty());
      EXPECT_EQ(clock.now, start + 4 * kMs);
    }
  }
}

}  // namespace
}  // namespace qf
