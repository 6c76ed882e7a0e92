#include "rex/guest_heap.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace qf::test {
namespace {

TEST(GuestHeap, AlignsReusesAndCoalesces) {
  rex::GuestHeap heap(0x40000000, 0x40010000);
  uint32_t a = heap.Alloc(100);
  uint32_t b = heap.Alloc(10, 4096);
  uint32_t c = heap.Alloc(0);
  EXPECT_EQ(a % 16, 0u);
  EXPECT_EQ(b % 4096, 0u);
  EXPECT_NE(c, 0u);
  EXPECT_NE(c, a);
  EXPECT_EQ(heap.BlockSize(a), 100u);
  heap.Free(a);
  heap.Free(b);
  heap.Free(c);
  EXPECT_EQ(heap.live_blocks(), 0u);
  // Everything coalesced: the whole range can be had again in one block.
  EXPECT_EQ(heap.Alloc(0x10000), 0x40000000u);
}

TEST(GuestHeap, ExhaustionAndFailureOnDemandAnswerZero) {
  LogCapture logs;
  rex::GuestHeap heap(0x40000000, 0x40001000);
  EXPECT_EQ(heap.Alloc(0x2000), 0u);
  EXPECT_TRUE(logs.Contains("guest heap exhausted"));

  heap.FailAfter(2);
  EXPECT_NE(heap.Alloc(16), 0u);
  EXPECT_NE(heap.Alloc(16), 0u);
  EXPECT_EQ(heap.Alloc(16), 0u);
  heap.FailAll(false);
  EXPECT_NE(heap.Alloc(16), 0u);
  heap.FailAll(true);
  EXPECT_EQ(heap.Alloc(16), 0u);
}

TEST(GuestHeap, FreeOfUnknownBlockIsLoggedAndIgnored) {
  LogCapture logs;
  rex::GuestHeap heap(0x40000000, 0x40001000);
  uint32_t a = heap.Alloc(16);
  heap.Free(0);
  heap.Free(a + 4);
  EXPECT_TRUE(logs.Contains("not an allocated block"));
  EXPECT_EQ(heap.live_blocks(), 1u);
  heap.Free(a);
  heap.Free(a);  // a double free is caught, not corrupting
  EXPECT_EQ(heap.live_blocks(), 0u);
}

}  // namespace
}  // namespace qf::test
