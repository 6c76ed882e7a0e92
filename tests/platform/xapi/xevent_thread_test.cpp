// Events, mutexes, waits with time-outs, guest threads on host threads, and the clocks.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/xapi/xevent.h"
#include "platform/xapi/xmutex.h"
#include "platform/xapi/xthread.h"
#include "platform/xapi/xtime.h"
#include "rex/thread_name.h"
#include "tests/platform/support/xapi_fixture.h"

namespace qf::test {
namespace {

using namespace qf::xapi;
using Clock = std::chrono::steady_clock;

using Events = XapiTest;

TEST_F(Events, ManualEventsStaySetAutoEventsServeOneWait) {
  // The third argument selects manual reset, the fourth the initial state: both events start set.
  uint32_t manual = CreateEventA(g(), 0, 1, 1, 0), automatic = CreateEventA(g(), 0, 0, 1, 0);
  ASSERT_NE(manual, 0u);
  EXPECT_EQ(WaitForSingleObject(g(), manual, 0), kWaitObject0);
  EXPECT_EQ(WaitForSingleObject(g(), manual, 0), kWaitObject0);
  EXPECT_EQ(WaitForSingleObject(g(), automatic, 0), kWaitObject0);
  EXPECT_EQ(WaitForSingleObject(g(), automatic, 0), kWaitTimeout);
  ResetEvent(g(), manual);
  auto start = Clock::now();
  EXPECT_EQ(WaitForSingleObject(g(), manual, 30), kWaitTimeout);
  // Only a lower bound is checked, since a busy host may return later.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(30));

  // The event is reset at this point, so only this thread can end the endless wait below. If it
  // runs first nothing is lost, because a manual event stays set.
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    SetEvent(g(), manual);
  });
  EXPECT_EQ(WaitForSingleObject(g(), manual, kInfinite), kWaitObject0);
  setter.join();
}

TEST_F(Events, HandlesThatCannotBeWaitedOnFail) {
  EXPECT_EQ(WaitForSingleObject(g(), 0, 0), kWaitFailed);
  EXPECT_EQ(GetLastError(g()), rex::kErrorInvalidHandle);
  EXPECT_EQ(SetEvent(g(), 0x1234), 0u);
  // The handle was valid until closed, so the failed wait shows that closing removed it.
  uint32_t e = CreateEventA(g(), 0, 1, 0, 0);
  EXPECT_EQ(CloseHandle(g(), e), 1u);
  EXPECT_EQ(WaitForSingleObject(g(), e, 0), kWaitFailed);
}

using Mutexes = XapiTest;

TEST_F(Mutexes, OwnerTakesItAgainOthersWaitUntilEveryLevelIsGivenBack) {
  uint32_t m = CreateMutexA(g(), 0, 0, 0);
  ASSERT_NE(m, 0u);
  EXPECT_EQ(WaitForSingleObject(g(), m, kInfinite), kWaitObject0);
  EXPECT_EQ(WaitForSingleObject(g(), m, 0), kWaitObject0) << "recursive for its owner";

  // 99 means "no answer yet" and equals none of the wait results, so the main thread can tell when
  // the poll is over.
  std::atomic<uint32_t> other_poll{99}, other_wait{99};
  std::atomic<bool> released{false};
  std::thread other([&] {
    // This has to run on a second thread: the owner would simply take the mutex once more.
    other_poll = WaitForSingleObject(g(), m, 0);
    other_wait = WaitForSingleObject(g(), m, kInfinite);
    EXPECT_TRUE(released.load()) << "taken before both levels were given back";
    EXPECT_EQ(ReleaseMutex(g(), m), 1u);
  });
  while (other_poll == 99) std::this_thread::yield();
  EXPECT_EQ(other_poll, kWaitTimeout);
  EXPECT_EQ(ReleaseMutex(g(), m), 1u);
  // Gives the other thread time to take the mutex wrongly after the first of two releases. It
  // should still be blocked in its second wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(other_wait, 99u) << "one level is still held";
  // Set before the last release, because the other thread may wake and read the flag before
  // ReleaseMutex returns here.
  released = true;
  EXPECT_EQ(ReleaseMutex(g(), m), 1u);
  other.join();
  EXPECT_EQ(other_wait, kWaitObject0);

  EXPECT_EQ(ReleaseMutex(g(), m), 0u) << "not owned any more";
  EXPECT_EQ(GetLastError(g()), rex::kErrorNotOwner);
  // The third argument makes the creator the owner, so the release works without any wait before
  // it.
  uint32_t owned = CreateMutexA(g(), 0, 1, 0);
  EXPECT_EQ(ReleaseMutex(g(), owned), 1u) << "created owned";
  // An event is a live handle of the wrong kind, which gives "invalid handle" and not "not owner".
  EXPECT_EQ(ReleaseMutex(g(), CreateEventA(g(), 0, 1, 0, 0)), 0u);
  EXPECT_EQ(GetLastError(g()), rex::kErrorInvalidHandle);
}

using Threads = XapiTest;

TEST_F(Threads, ASuspendedThreadRunsItsEntryOnlyOnceResumedOnItsOwnStack) {
  uint32_t entry = NextFakeAddress();
  std::atomic<int> runs{0};
  // Atomic because the entry writes them on its own host thread while the test reads them here.
  std::atomic<uint64_t> param{0}, stack{0};
  // The entry gets its parameter in r3 and its stack pointer in r1. What it leaves in r3 becomes
  // the exit code, 5 here.
  Fake(entry, [&](rex::Guest t) {
    ++runs;
    param = t.ctx.r3.u64;
    stack = t.ctx.r1.u64;
    t.ctx.r3.u64 = 5;
  });
  GuestAddr id = Alloc(4);
  uint32_t h = CreateThread(g(), 0, 0, entry, 77, kCreateSuspended, id);
  ASSERT_NE(h, 0u);
  EXPECT_NE(g().u32(id), 0u);
  // A thread that ignored the suspend flag would have 20 ms to run and raise the count.
  EXPECT_EQ(WaitForSingleObject(g(), h, 20), kWaitTimeout);
  EXPECT_EQ(runs.load(), 0);
  EXPECT_EQ(XSetThreadProcessor(g(), h, 4), 0u);
  EXPECT_EQ(LookupObjectAs<Thread>(h)->processor(), 4);
  // The answer is the suspend count before the call: 1 for the thread created suspended, and 0
  // further down once it has ended.
  EXPECT_EQ(ResumeThread(g(), h), 1u);
  EXPECT_EQ(WaitForSingleObject(g(), h, 5000), kWaitObject0);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(param.load(), 77u);
  EXPECT_NE(stack.load(), ctx().r1.u64);
  EXPECT_EQ(LookupObjectAs<Thread>(h)->guest_thread().exit_code(), 5u);
  EXPECT_EQ(ResumeThread(g(), h), 0u);
}

// A thread starts with the name the host gave its entry; the game's own name replaces it, except
// an empty one.
TEST_F(Threads, ThreadsStartWithTheHostsNameAndTakeTheGamesOwnUnlessEmpty) {
  uint32_t entry = NextFakeAddress();
  rex::NameGuestThreadEntry(entry, "loader 1");
  const GuestAddr empty = Alloc(4), own = Alloc(32);
  // A zero first byte makes this an empty string.
  g().set_u32(empty, 0);
  const char text[] = "the game's own long name";
  // sizeof counts the terminator, so the loop copies it too.
  for (size_t i = 0; i < sizeof text; ++i) g().set_u8(own + uint32_t(i), uint8_t(text[i]));
  std::vector<std::string> names;
  // The names are collected on the guest thread without a lock. The test reads them only after its
  // wait has seen the thread end.
  Fake(entry, [&](rex::Guest t) {
    names.push_back(rex::CurrentThreadName());
    // All ones stands for the calling thread.
    SetThreadName(t, 0xFFFFFFFFu, empty);
    names.push_back(rex::CurrentThreadName());
    SetThreadName(t, 0xFFFFFFFFu, own);
    names.push_back(rex::CurrentThreadName());
  });
  uint32_t h = CreateThread(g(), 0, 0, entry, 0, 0, 0);
  ASSERT_NE(h, 0u);
  ASSERT_EQ(WaitForSingleObject(g(), h, 5000), kWaitObject0);
  // The empty name changes nothing, and the long one is cut to 15 characters, which leaves a
  // trailing blank.
  EXPECT_EQ(names, (std::vector<std::string>{"loader 1", "loader 1", "the game's own "}));
  CloseHandle(g(), h);
}

TEST_F(Threads, ClosingTheHandleOfARunningThreadDoesNotWaitForIt) {
  uint32_t entry = NextFakeAddress();
  std::atomic<bool> release{false}, done{false};
  // The entry cannot end before release is set, so a CloseHandle that waited for the thread would
  // hang the test.
  Fake(entry, [&](rex::Guest) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    done = true;
  });
  uint32_t h = CreateThread(g(), 0, 0, entry, 0, 0, 0);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(CloseHandle(g(), h), 1u);
  EXPECT_FALSE(done.load());
  release = true;
  // With the handle closed there is nothing to wait on, so the flag is polled for about five
  // seconds at most.
  for (int i = 0; i < 5000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_TRUE(done.load());
}

TEST_F(Threads, RefusalsAnswerZeroOrAllOnes) {
  // A thread needs an entry: address 0 is refused as an invalid parameter before anything runs.
  EXPECT_EQ(CreateThread(g(), 0, 0, 0, 0, kCreateSuspended, 0), 0u);
  EXPECT_EQ(GetLastError(g()), rex::kErrorInvalidParameter);
  // Created before the heap starts to fail. An event is no thread, so both thread calls answer all
  // ones.
  uint32_t e = CreateEventA(g(), 0, 1, 0, 0);
  EXPECT_EQ(ResumeThread(g(), e), 0xFFFFFFFFu);
  EXPECT_EQ(XSetThreadProcessor(g(), e, 1), 0xFFFFFFFFu);
  heap().FailAll(true);  // no stack to be had
  EXPECT_EQ(CreateThread(g(), 0, 0, NextFakeAddress(), 0, kCreateSuspended, 0), 0u);
  EXPECT_EQ(GetLastError(g()), rex::kErrorNotEnoughMemory);
}

TEST_F(Threads, ExitCodeIsStillActiveUntilTheEntryReturns) {
  uint32_t entry = NextFakeAddress();
  std::atomic<bool> release{false};
  Fake(entry, [&](rex::Guest t) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    t.ctx.r3.u64 = 0x1'0000'0007;  // only the low word is the exit code
  });
  GuestAddr code = Alloc(4);
  uint32_t h = CreateThread(g(), 0, 0, entry, 0, kCreateSuspended, 0);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(GetExitCodeThread(g(), h, code), 1u);
  EXPECT_EQ(g().u32(code), kStillActive) << "suspended";
  ResumeThread(g(), h);
  EXPECT_EQ(GetExitCodeThread(g(), h, code), 1u);
  EXPECT_EQ(g().u32(code), kStillActive) << "running";
  // Until here the entry loops, which is what makes the "running" check above certain.
  release = true;
  ASSERT_EQ(WaitForSingleObject(g(), h, 5000), kWaitObject0);
  EXPECT_EQ(GetExitCodeThread(g(), h, code), 1u);
  EXPECT_EQ(g().u32(code), 7u);

  // The pattern replaces the 7 from before, so a write by either refused query would show.
  g().set_u32(code, 0xAAAAAAAA);
  EXPECT_EQ(GetExitCodeThread(g(), CreateEventA(g(), 0, 1, 0, 0), code), 0u);
  EXPECT_EQ(GetLastError(g()), rex::kErrorInvalidHandle);
  EXPECT_EQ(GetExitCodeThread(g(), h, 0), 0u);
  EXPECT_EQ(GetLastError(g()), rex::kErrorInvalidParameter);
  EXPECT_EQ(g().u32(code), 0xAAAAAAAAu) << "a refused query writes nothing";
}

TEST_F(Threads, SleepExWaitsItsTimeAndAnswersZero) {
  auto start = Clock::now();
  EXPECT_EQ(SleepEx(g(), 0, 0), 0u);
  // The last argument asks for an alertable wait. With nothing to interrupt it, the answer is
  // still 0.
  EXPECT_EQ(SleepEx(g(), 5, 1), 0u);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(5));
}

TEST_F(XapiTest, ClocksRunOnTheGuestTimeBase) {
  GuestAddr a = Alloc(8), b = Alloc(8), f = Alloc(8);
  // The tick count is read before the first counter and again after the second, so its span also
  // covers the whole sleep.
  uint32_t t0 = GetTickCount(g());
  EXPECT_EQ(QueryPerformanceCounter(g(), a), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  QueryPerformanceCounter(g(), b);
  QueryPerformanceFrequency(g(), f);
  EXPECT_EQ(rex::LoadU64(base(), f), 50'000'000u);
  uint64_t ticks = rex::LoadU64(base(), b) - rex::LoadU64(base(), a);
  // At 50 MHz a millisecond is 50,000 ticks, so 20 ms are at least 1,000,000.
  EXPECT_GE(ticks, 20u * 50'000u);
  EXPECT_GE(GetTickCount(g()) - t0, 20u);
}

}  // namespace
}  // namespace qf::test
