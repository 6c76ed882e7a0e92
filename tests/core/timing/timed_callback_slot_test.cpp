/*
 * Drives a guest countdown record whose behaviour comes from a table of routines. Invoke compares
 * the count with the floor, runs the table's routine while the count is above it, and raises a
 * result that fell below. The tests cover the default table, a planted one, and the default
 * countdown called directly, where no floor applies.
 */
#include "core/timing/timed_callback_slot.h"

#include <climits>

#include "platform/guest_addresses.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class SlotTest : public CoreTest {
 protected:
  TimedCallbackSlot& slot() { return g().ref<TimedCallbackSlot>(at_); }
  GuestAddr at_ = Alloc(16);
};

TEST_F(SlotTest, InitUsesTheDefaultTableAndInvokeCountsDownToTheFloor) {
  slot().count = 99;
  TimedCallbackSlot::Init(g(), at_);
  EXPECT_EQ(slot().table, addr::kDefaultCallbackTable);
  EXPECT_EQ(slot().count, 0);
  EXPECT_EQ(slot().total, 0);
  EXPECT_EQ(slot().floor, 0);

  TimedCallbackSlot::Start(g(), at_, 5);
  TimedCallbackSlot::Invoke(g(), at_);
  EXPECT_EQ(slot().count, 4);
  EXPECT_EQ(slot().total, 5);
  // Four of these calls take 4 down to 0; the other six find the count at the floor and leave it.
  for (int i = 0; i < 10; ++i) TimedCallbackSlot::Invoke(g(), at_);
  EXPECT_EQ(slot().count, 0);

  slot().floor = -2;
  TimedCallbackSlot::Invoke(g(), at_);
  TimedCallbackSlot::Invoke(g(), at_);
  TimedCallbackSlot::Invoke(g(), at_);
  EXPECT_EQ(slot().count, -2);
}

TEST_F(SlotTest, TickRunsOnlyAboveTheFloorAndIsClampedToIt) {
  uint32_t tick = NextFakeAddress(), table = Alloc(16);
  Fake(tick, [](rex::Guest g) { g.set_u32(g.ctx.r3.u32 + 4, uint32_t(-10)); });
  // Invoke takes the routine from the table's first word, so the fake's address goes there; Init
  // is not needed.
  image().U32(table, tick);
  slot().table = table;
  slot().floor = 3;

  struct Case {
    int32_t count;
    // A count of -1 already under floor 3 is not raised, because the clamp follows a tick and none
    // ran. From 4 the tick writes -10, which comes back as 3.
    size_t calls;
    int32_t after;
  } cases[] = {{3, 0, 3}, {-1, 0, -1}, {4, 1, 3}};
  size_t expected_calls = 0;
  for (const auto& c : cases) {
    slot().count = c.count;
    TimedCallbackSlot::Invoke(g(), at_);
    expected_calls += c.calls;
    EXPECT_EQ(CallCount(tick), expected_calls) << c.count;
    EXPECT_EQ(slot().count, c.after) << c.count;
  }
  EXPECT_EQ(calls().at(0).r3, at_);  // the slot is the tick's only argument
}

TEST_F(SlotTest, CountdownTickWrapsAndIsReachedByItsAddress) {
  slot().count = INT_MIN;
  rex::CallGuest(g(), CountdownTickAddress, at_);
  EXPECT_EQ(slot().count, INT_MAX);
  EXPECT_EQ(g().ctx.r3.u32, at_);  // no result: r3 still holds the record
}

}  // namespace
}  // namespace qf::test
