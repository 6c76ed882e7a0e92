#include "rex/guest_thread.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "rex/runtime.h"
#include "rex/thread_name.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

class GuestThreadTest : public GuestTest {};

TEST_F(GuestThreadTest, SuspendedThreadRunsItsEntryOnResumeWithItsOwnStack) {
  uint32_t entry = NextFakeAddress();
  std::atomic<uint64_t> arg{0}, stack{0};
  std::string name;
  Fake(entry, [&](rex::Guest t) {
    name = rex::CurrentThreadName();
    arg = t.ctx.r3.u64;
    stack = t.ctx.r1.u64;
    t.ctx.r3.u64 = 7;
  });
  rex::GuestThread thread(
      runtime(),
      {.entry = entry, .argument = 42, .suspended = true, .hardware_thread = 4, .name = "sound"});
  ASSERT_TRUE(thread.started());
  EXPECT_FALSE(thread.Wait(std::chrono::milliseconds(20)));
  EXPECT_EQ(thread.Resume(), 1u);
  EXPECT_TRUE(thread.Wait());
  EXPECT_EQ(arg.load(), 42u);
  EXPECT_NE(stack.load(), ctx().r1.u64);
  EXPECT_TRUE(heap().Contains(uint32_t(stack.load())));
  EXPECT_EQ(thread.exit_code(), 7u);
  EXPECT_EQ(thread.Resume(), 0u);
  EXPECT_EQ(name, "sound");  // as a debugger or profiler shows the thread
}

// Guest threads are named after their entry routine when the host named it; a name longer than
// the system keeps is cut, not refused.
TEST_F(GuestThreadTest, ThreadsCarryTheNameGivenToTheirEntry) {
  const uint32_t named = NextFakeAddress(), unnamed = NextFakeAddress();
  rex::NameGuestThreadEntry(named, "a name longer than fifteen");
  EXPECT_EQ(rex::GuestThreadName(unnamed), fmt::format("guest {:08X}", unnamed));
  std::string seen;
  Fake(named, [&](rex::Guest) { seen = rex::CurrentThreadName(); });
  rex::GuestThread thread(runtime(), {.entry = named, .name = rex::GuestThreadName(named)});
  ASSERT_TRUE(thread.Wait());
  EXPECT_EQ(seen, "a name longer t");
}

TEST_F(GuestThreadTest, NoStackMeansNotStarted) {
  heap().FailAll(true);
  rex::GuestThread thread(runtime(), {.entry = NextFakeAddress()});
  EXPECT_FALSE(thread.started());
  EXPECT_TRUE(thread.Wait(std::chrono::milliseconds(0)));
}

// The exit of a thread that drops the last reference to itself (as the game's main thread does
// when the launch waiter has let go) gives its stack back to the runtime's heap: the runtime's
// tear-down waits for that instead of destroying the heap under it.
TEST(GuestThreadExit, TheRuntimeWaitsForAThreadThatIsEnding) {
  auto runtime = std::make_unique<rex::Runtime>();
  std::promise<void> ending;
  std::atomic<bool> exit_done{false};
  rex::GuestThread* thread = nullptr;
  thread = new rex::GuestThread(*runtime,
                                {.host_entry = [](rex::PPCContext&, uint8_t*) {},
                                 .suspended = true,
                                 .on_exit =
                                     [&] {
                                       ending.set_value();
                                       std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                       delete thread;
                                       exit_done = true;
                                     }});
  ASSERT_TRUE(thread->started());
  thread->Resume();
  ending.get_future().wait();
  runtime.reset();
  EXPECT_TRUE(exit_done.load());
}

// A thread still running guest code when the runtime goes is not waited for (the game's threads
// never end); when it ends afterwards it leaves the runtime alone.
std::atomic<bool> g_running{false};
std::shared_future<void> g_keep_running;

TEST(GuestThreadExit, AThreadThatEndsAfterTheRuntimeLeavesItAlone) {
  std::promise<void> release;
  g_keep_running = release.get_future().share();
  std::promise<void> ended;
  auto runtime = std::make_unique<rex::Runtime>();
  rex::GuestThread* thread = nullptr;
  thread = new rex::GuestThread(*runtime, {.host_entry =
                                               [](rex::PPCContext&, uint8_t*) {
                                                 g_running = true;
                                                 g_keep_running.wait();
                                               },
                                           .suspended = true,
                                           .on_exit =
                                               [&] {
                                                 delete thread;
                                                 ended.set_value();
                                               }});
  thread->Resume();
  while (!g_running) std::this_thread::yield();
  runtime.reset();  // returns although the thread runs
  release.set_value();
  EXPECT_EQ(ended.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
}

}  // namespace
}  // namespace qf::test
