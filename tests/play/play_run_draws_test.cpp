// The draw check's tests: a freed drawable (an address the guest heap holds in no live block), and
// where a draw puts what it draws.
#include <gtest/gtest.h>

#include <cmath>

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

TEST(PlayRunDraws, ADrawOffTheScreenOrOfNoSizeIsOutOfPlace) {
  struct Case {
    const char* what;
    DrawnRect rect;
    Placement placement;
  } cases[] = {
      {"inside", {100, 50, 164, 114}, Placement::kOnScreen},
      {"over the left edge", {-32, 50, 32, 114}, Placement::kOnScreen},
      {"on the bottom edge, from below", {100, 720, 164, 784}, Placement::kOnScreen},
      {"100,000 units right", {100100, 50, 100164, 114}, Placement::kOffScreen},
      {"100,000 units above, at no size", {100, -100000, 100, -100000}, Placement::kOffScreen},
      {"just left of the screen", {-64, 50, -0.5f, 114}, Placement::kOffScreen},
      {"no width", {100, 50, 100, 114}, Placement::kEmpty},
      {"no height", {0, 0, 1, 0}, Placement::kEmpty},
      {"turned inside out", {164, 50, 100, 114}, Placement::kEmpty},
      {"not a number", {std::nanf(""), 50, 164, 114}, Placement::kEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlacementOf(c.rect, 1280, 720), c.placement);
  }
}

}  // namespace
}  // namespace qf::test
