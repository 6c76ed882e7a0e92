/*
 * Checks that starting a thread runs a guest entry on the chosen hardware thread and hands its
 * handle to the caller, and that a zero entry or a failed allocation gives 0. A fake entry records
 * what it sees, and the test waits on the handle before reading it.
 */
#include "core/main_loop/thread_start.h"

#include <atomic>

#include "platform/xapi/xevent.h"
#include "platform/xapi/xthread.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

using ThreadStartTest = CoreTest;

TEST_F(ThreadStartTest, StartsTheEntryWithParameterZeroOnItsHardwareThread) {
  EXPECT_EQ(ThreadStart(g(), 0, 4), 0u);
  EXPECT_EQ(xapi::OpenHandleCount(), 0u);

  uint32_t entry = NextFakeAddress();
  std::atomic<uint64_t> param{99};
  std::atomic<int> processor{-1};
  std::atomic<uint32_t> published{0};
  Fake(entry, [&](rex::Guest t) {
    param = t.ctx.r3.u64;
    // The new thread can run before ThreadStart has returned, so it spins until the test publishes
    // the handle it looks itself up by.
    while (!published) {
    }
    if (auto thread = xapi::LookupObjectAs<xapi::Thread>(published))
      processor = thread->processor();
  });
  uint32_t h = ThreadStart(g(), entry, 3);
  ASSERT_NE(h, 0u);
  published = h;
  EXPECT_EQ(xapi::WaitForSingleObject(g(), h, 5000), xapi::kWaitObject0);
  EXPECT_EQ(param.load(), 0u);
  EXPECT_EQ(processor.load(), 3);
  EXPECT_EQ(xapi::OpenHandleCount(), 1u);  // the handle stays with the caller

  heap().FailAll(true);
  EXPECT_EQ(ThreadStart(g(), entry, 3), 0u);
}

TEST_F(ThreadStartTest, EntriesOfTheGamesThreadsAreAnswered) {
  for (uint32_t entry : {0x824251C0u, 0x8242ABE8u, 0x8242ACE0u, 0x8242ADD8u, 0x82430B28u,
                         0x824336B8u, 0x82427DF0u}) {
    EXPECT_NE(runtime().LookupFunction(entry), nullptr) << std::hex << entry;
  }
}

}  // namespace
}  // namespace qf::test
