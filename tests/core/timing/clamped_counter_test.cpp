/*
 * Checks, through its guest entry, a counter record with its count at +0 and limit at +8: the
 * count steps by one unless the result would pass the limit, and the word at +4 is kept.
 */
#include "core/timing/clamped_counter.h"

#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

using ClampedCounterTest = CoreTest;

TEST_F(ClampedCounterTest, StopsAtItsLimit) {
  // The sum wraps before the signed compare: 0x7FFFFFFF + 1 is INT32_MIN, under limit 0, so it is
  // stored. 12 + 1 passes 10, so 12 stays and is not pulled down.
  struct Case {
    int32_t count, limit, after;
  } cases[] = {{9, 10, 10},  {10, 10, 10}, {12, 10, 12}, {0x7FFFFFFF, 0, INT32_MIN},
               {-5, -3, -4}, {-3, -3, -3}, {-1, 0, 0}};
  GuestAddr c = Alloc(12);
  for (const auto& k : cases) {
    g().set_u32(c, uint32_t(k.count));
    g().set_u32(c + 4, 0xABCD);
    g().set_u32(c + 8, uint32_t(k.limit));
    g().ctx.r3.u64 = c;
    rex::GuestEntry<&CounterIncrementClamped>(g().ctx, base());
    EXPECT_EQ(g().s32(c), k.after) << k.count << "/" << k.limit;
    EXPECT_EQ(g().u32(c + 4), 0xABCDu);
    EXPECT_EQ(g().ctx.r3.u32, c);  // the record's address is still in r3
  }
}

}  // namespace
}  // namespace qf::test
