// The host functions at guest addresses: import stubs, the camera note, the exit paths.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "rex/cvar.h"
#include "rex/kernel/kernel_state.h"
#include "rex/logging.h"
#include "src/app/host_functions.h"
#include "tests/support/guest_fixture.h"

namespace qf {
namespace {

using test::GuestTest;

// Equal sizes plus a match for each of the twelve distinct addresses pin the table exactly,
// leaving no room for an extra record.
TEST(HostFunctionTable, AnswersTheTwelveAddresses) {
  const std::pair<uint32_t, rex::GuestFunction> expected[] = {
      {0x825DE7A0, &OnGuestFrame},
      {0x825CF658, &ReturnToDashboardOverride},
      {0x82904F6C, &__imp__XamInputGetCapabilities},
      {0x82904F7C, &__imp__XamInputGetState},
      {0x82904F8C, &__imp__XamInputSetState},
      {0x82905C6C, &__imp__XUsbcamCreate},
      {0x82905C7C, &__imp__XUsbcamDestroy},
      {0x82905C8C, &__imp__XUsbcamGetState},
      {0x82905C9C, &__imp__XUsbcamSetConfig},
      {0x82905CAC, &__imp__XUsbcamSetView},
      {0x82905CBC, &__imp__XUsbcamSetCaptureMode},
      {0x82905CCC, &__imp__XUsbcamReadFrame},
  };
  ASSERT_EQ(kHostFunctions.size(), std::size(expected));
  for (const auto& [address, fn] : expected) {
    // The search goes by address, so the order of the records doesn't matter. The address is
    // copied in the capture because C++17 lambdas can't capture a structured binding directly.
    auto it =
        std::find_if(kHostFunctions.begin(), kHostFunctions.end(),
                     [a = address](const rex::GuestFunctionRecord& r) { return r.guest == a; });
    ASSERT_NE(it, kHostFunctions.end()) << std::hex << address;
    EXPECT_EQ(it->host, fn) << std::hex << address;
  }
}

class StubTest : public GuestTest {
 protected:
  // Runs `fn` and checks that only r3 changed, to `result`, and that guest memory is untouched.
  void ExpectOnlyR3(rex::GuestFunction fn, uint64_t result) {
    // r4 and r5 both point at this filled block, so a stub that stored a result through either
    // pointer would disturb the 0xAB pattern checked at the end.
    uint32_t record = Alloc(64);
    std::memset(base() + record, 0xAB, 64);
    ctx().r4.u64 = record;
    ctx().r5.u64 = record;
    rex::PPCContext before = ctx();
    fn(ctx(), base());
    EXPECT_EQ(ctx().r3.u64, result);
    // r3 is the one register allowed to differ, so it is copied across first; a change to any
    // other part of the context then fails the byte compare.
    before.r3 = ctx().r3;
    EXPECT_EQ(std::memcmp(&before, &ctx(), sizeof before), 0);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(base()[record + i], 0xAB);
  }
};

TEST_F(StubTest, ControllerImportsReportEveryPadAsNotConnected) {
  // 0 and 3 are the ends of the four-pad range; the other values lie beyond it and must get the
  // same answer.
  for (uint64_t pad : {0ull, 3ull, 4ull, 0xFFull, 0xFFFFFFFFull}) {
    ctx().r3.u64 = pad;
    ExpectOnlyR3(&__imp__XamInputGetState, 1167);
    // The call before left 1167 in r3, so the pad number has to be loaded again.
    ctx().r3.u64 = pad;
    ExpectOnlyR3(&__imp__XamInputGetCapabilities, 1167);
    ctx().r3.u64 = pad;
    ExpectOnlyR3(&__imp__XamInputSetState, 1167);
  }
}

// Up to the unlock, checks here must be EXPECT, not ASSERT: an early return would destroy the
// future before the lock, and its destructor would wait for a thread that is itself waiting for
// the mutex.
TEST_F(StubTest, ControllerQueryWaitsForTheInputMutex) {
  std::unique_lock lock(GetInputMutex());
  // A deferred task would make wait_for report deferred instead of timeout, hence
  // std::launch::async. The thread uses its own context, apart from the fixture's registers.
  auto query = std::async(std::launch::async, [this] {
    rex::PPCContext ctx{};
    __imp__XamInputGetState(ctx, base());
    return ctx.r3.u64;
  });
  EXPECT_EQ(query.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  lock.unlock();
  EXPECT_EQ(query.get(), 1167u);
}

// The order of the cases matters: XUsbcamGetState runs first, so the note must carry its name, and
// the six later calls must leave the count at one.
TEST_F(StubTest, CameraImportsAnswerAndNoteOnceNamingTheFirstCaller) {
  ResetCameraNoteForTesting();
  const std::pair<rex::GuestFunction, uint64_t> cases[] = {
      {&__imp__XUsbcamGetState, 0},     {&__imp__XUsbcamCreate, 1167},
      {&__imp__XUsbcamDestroy, 0},      {&__imp__XUsbcamSetConfig, 1167},
      {&__imp__XUsbcamSetView, 1167},   {&__imp__XUsbcamSetCaptureMode, 1167},
      {&__imp__XUsbcamReadFrame, 1167},
  };
  for (const auto& [fn, result] : cases) ExpectOnlyR3(fn, result);
  EXPECT_EQ(logs().Count("no Xbox Live Vision camera"), 1u);
  EXPECT_TRUE(
      logs().Contains("XUsbcamGetState: no Xbox Live Vision camera; reporting it as disconnected"));
}

// The first camera call uses up the note even when the log level hides it: Create runs at warn,
// then SetView runs at info and still writes nothing.
TEST_F(StubTest, CameraNoteHiddenByTheLevelIsNeverRetried) {
  ResetCameraNoteForTesting();
  spdlog::logger& core = rex::CoreLog();
  auto saved = core.level();
  core.set_level(spdlog::level::warn);
  ExpectOnlyR3(&__imp__XUsbcamCreate, 1167);
  core.set_level(spdlog::level::info);
  ExpectOnlyR3(&__imp__XUsbcamSetView, 1167);
  core.set_level(saved);
  EXPECT_FALSE(logs().Contains("no Xbox Live Vision camera"));
  EXPECT_TRUE(CameraUseNoted());
}

// The exit paths end the process: each runs in a child process (started afresh, since the
// parent may have threads).
class ExitPathDeathTest : public GuestTest {
 protected:
  ExitPathDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ExitPathDeathTest, ReturnToDashboardQuitsWithCodeZero) {
  EXPECT_EXIT(ReturnToDashboardOverride(ctx(), base()), ::testing::ExitedWithCode(0),
              "\\[core\\] \\[warning\\] game asked to quit \\(return to dashboard\\); closing");
}

TEST_F(ExitPathDeathTest, OneWatchdogEndsTheProcessAfterThreeSeconds) {
  // Exit code 3 means the two starts did not return true and then false; 4 means the child was
  // still running some 12.8 seconds in. The print at 2.8 seconds proves the watchdog did not fire
  // early.
  EXPECT_EXIT(
      {
        auto start = std::chrono::steady_clock::now();
        bool first = StartShutdownWatchdogOnce();
        bool second = StartShutdownWatchdogOnce();
        if (!first || second) std::_Exit(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(2800));
        std::fprintf(stderr, "still alive after %lld ms\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - start)
                                                .count()));
        std::this_thread::sleep_for(std::chrono::seconds(10));
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0), "still alive after 2[89][0-9][0-9] ms");
}

TEST_F(ExitPathDeathTest, TitleExitWatcherQuitsAboutThreeSecondsAfterTheTitleEnds) {
  // The pattern fixes the order: the quit message may come only after "still alive", printed 3
  // seconds after the title ends. The (.|\n)* parts let other log lines fall in between.
  EXPECT_EXIT(
      {
        rex::system::KernelState kernel(runtime());
        StartTitleExitWatcher();
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        std::fprintf(stderr, "terminating\n");
        kernel.TerminateTitle();
        std::this_thread::sleep_for(std::chrono::milliseconds(3000));
        std::fprintf(stderr, "still alive\n");
        std::this_thread::sleep_for(std::chrono::seconds(10));
        std::_Exit(4);
      },
      ::testing::ExitedWithCode(0),
      "terminating\n(.|\n)*still alive\n(.|\n)*\\[core\\] \\[warning\\] game asked to quit "
      "\\(title "
      "terminated\\); closing");
}

}  // namespace
}  // namespace qf
