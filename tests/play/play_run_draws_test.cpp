// The draw check's test of a freed drawable: an address the guest heap holds in no live block.
#include <gtest/gtest.h>

#include "rex/guest_heap.h"
#include "tests/play/play_run_draws.h"

namespace qf::test {
namespace {

TEST(PlayRunDraws, ADrawableInAFreedBlockLiesInNoLiveBlock) {
  constexpr uint32_t kBegin = 0x40000000, kEnd = 0x40100000;
  rex::GuestHeap heap(kBegin, kEnd);
  // A small cell, a first-fit block holding a member far into it, and a block freed between them.
  const uint32_t small = heap.Alloc(12);
  const uint32_t freed = heap.Alloc(600);
  const uint32_t large = heap.Alloc(2000);
  ASSERT_TRUE(small != 0 && freed != 0 && large != 0);
  heap.Free(freed);
  struct Case {
    const char* what;
    uint32_t address;
    uint32_t block;  // 0: none
  } cases[] = {
      {"a small block's start", small, small},
      {"a member inside a block", large + 1464, large},
      {"a block's last byte", large + 1999 - (large + 1999) % 4, large},
      {"a freed block's start", freed, 0},
      {"a member of a freed block", freed + 464, 0},
      {"outside the heap", 0x82000000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LiveBlockHolding(heap, c.address), c.block);
  }
}

}  // namespace
}  // namespace qf::test
