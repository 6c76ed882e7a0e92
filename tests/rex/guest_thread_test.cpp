#include "rex/guest_thread.h"

#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

class GuestThreadTest : public GuestTest {};

TEST_F(GuestThreadTest, SuspendedThreadRunsItsEntryOnResumeWithItsOwnStack) {
  uint32_t entry = NextFakeAddress();
  std::atomic<uint64_t> arg{0}, stack{0};
  Fake(entry, [&](rex::Guest t) {
    arg = t.ctx.r3.u64;
    stack = t.ctx.r1.u64;
    t.ctx.r3.u64 = 7;
  });
  rex::GuestThread thread(runtime(), {.entry = entry, .argument = 42, .suspended = true,
                                      .hardware_thread = 4, .name = "sound"});
  ASSERT_TRUE(thread.started());
  EXPECT_FALSE(thread.Wait(std::chrono::milliseconds(20)));
  EXPECT_EQ(thread.Resume(), 1u);
  EXPECT_TRUE(thread.Wait());
  EXPECT_EQ(arg.load(), 42u);
  EXPECT_NE(stack.load(), ctx().r1.u64);
  EXPECT_TRUE(heap().Contains(uint32_t(stack.load())));
  EXPECT_EQ(thread.exit_code(), 7u);
  EXPECT_EQ(thread.Resume(), 0u);
}

TEST_F(GuestThreadTest, NoStackMeansNotStarted) {
  heap().FailAll(true);
  rex::GuestThread thread(runtime(), {.entry = NextFakeAddress()});
  EXPECT_FALSE(thread.started());
  EXPECT_TRUE(thread.Wait(std::chrono::milliseconds(0)));
}

}  // namespace
}  // namespace qf::test
