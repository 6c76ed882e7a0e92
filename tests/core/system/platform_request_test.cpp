/*
 * Checks the per-frame platform step and the small readers of its request state. The step runs a
 * machine chosen by the request kind and ticks a countdown through a routine found in the
 * countdown's own table. The fixture supplies such a routine, and the accessor test writes the
 * state words directly.
 */
#include "core/system/platform_request.h"

#include <gtest/gtest.h>

#include "tests/core/system/system_fixture.h"

namespace qf::test {
namespace {

class PlatformRequestTest : public SystemTest {
 protected:
  // The countdown with a test tick routine that takes `step` from the count.
  uint32_t InstallCountdown(int32_t count, int32_t floor, int32_t step) {
    uint32_t tick_routine = NextFakeAddress();
    Fake(tick_routine, [step](rex::Guest g) {
      uint32_t slot = uint32_t(g.ctx.r3.u64);
      g.set_u32(slot + 4, uint32_t(g.s32(slot + 4) - step));
    });
    uint32_t table = Alloc(4);
    image().U32(table, tick_routine);
    // Word 0 points at the table, word 1 is the running count, word 2 the starting count and word
    // 3 the floor.
    image().Words(kPlatformCountdown, {table, uint32_t(count), uint32_t(count), uint32_t(floor)});
    return tick_routine;
  }
};

TEST_F(PlatformRequestTest, IdleAndUnknownKindsRunNoMachineButTheCountdownTicks) {
  for (uint32_t kind : {0u, 7u, 100u}) {
    image().U32(kPlatformRequestKind, kind);
    uint32_t tick_routine = InstallCountdown(3, 0, 1);
    PlatformStep(g());
    EXPECT_EQ(CallCount(tick_routine), 1u);
    EXPECT_EQ(g().s32(kPlatformCountdown + 4), 2);
    EXPECT_EQ(g().u32(kPlatformRequestKind), kind);
  }
}

// A step of 5 takes the count from 1 to -4, which is raised to the floor of 0. With the count at
// its floor, the second platform step leaves the tick routine uncalled.
TEST_F(PlatformRequestTest, CountdownStopsAtItsFloor) {
  uint32_t tick_routine = InstallCountdown(1, 0, 5);
  PlatformStep(g());
  EXPECT_EQ(g().s32(kPlatformCountdown + 4), 0);  // clamped up to the floor
  PlatformStep(g());
  EXPECT_EQ(CallCount(tick_routine), 1u);
}

TEST_F(PlatformRequestTest, Accessors) {
  struct Case {
    uint32_t result, ok, notFound;
  };
  for (Case c : {Case{0, 1, 0}, Case{1, 0, 1}, Case{2, 0, 0}, Case{4, 0, 0}, Case{7, 0, 0},
                 Case{10, 0, 0}}) {
    image().U32(kPlatformResult, c.result);
    EXPECT_EQ(IsPlatformResultOk(g()), c.ok);
    EXPECT_EQ(IsPlatformResultNotFound(g()), c.notFound);
  }
  // The upper half is ignored: 0xABCD0012 still matches 0x12, while 0x00120000 has 0 in its low 16
  // bits and does not.
  for (uint32_t word : {0x12u, 0xABCD0012u}) {
    image().U32(kPlatformLastCode, word);
    EXPECT_EQ(IsLeaderboardReadNoMoreEntries(g()), 1u);
  }
  image().U32(kPlatformLastCode, 0x00120000);
  EXPECT_EQ(IsLeaderboardReadNoMoreEntries(g()), 0u);

  EXPECT_EQ(IsPlatformRequestPending(g()), 0u);
  image().U32(kPlatformRequestKind, 3);
  EXPECT_EQ(IsPlatformRequestPending(g()), 1u);
  image().U32(kStorageDeviceId, 9);
  EXPECT_EQ(IsStorageDeviceSelected(g()), 1u);
  ForgetStorageDevice(g());
  EXPECT_EQ(IsStorageDeviceSelected(g()), 0u);
  SetStorageDeviceChosenFlag(g(), 1);
  EXPECT_EQ(g().u8(kStorageDeviceChosen), 1u);
  EXPECT_EQ(GetStorageDeviceName(g()), kStorageDeviceName);
  image().U8(kSessionRequestRunning, 1);
  image().U8(kLeaderboardReadRunning, 1);
  EXPECT_EQ(IsSessionRequestRunning(g()), 1u);
  EXPECT_EQ(IsLeaderboardReadRunning(g()), 1u);
}

}  // namespace
}  // namespace qf::test
