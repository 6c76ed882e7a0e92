#include "rex/guest_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

TEST(GuestHeap, SmallBlocksComeFromSlabsThatGoBackWhenEmpty) {
  LogCapture logs;
  rex::GuestHeap heap(0x40000000, 0x40004000);  // four slabs' worth
  std::vector<uint32_t> cells;
  for (int i = 0; i < 256; ++i) cells.push_back(heap.Alloc(12));  // one full 16-byte slab
  uint32_t mid = heap.Alloc(24), big = heap.Alloc(64);            // the other two classes
  EXPECT_EQ(heap.live_blocks(), 258u);
  EXPECT_EQ(heap.BlockSize(cells[7]), 12u);
  EXPECT_EQ(heap.BlockSize(mid), 24u);
  EXPECT_EQ(heap.BlockSize(cells[7] + 4), 0u);
  std::vector<uint32_t> sorted = cells;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(sorted.back() - sorted.front(), 255u * 16);
  // Only one page is left: a large block fits; another 16-byte slab does not.
  uint32_t page = heap.Alloc(4000);
  EXPECT_NE(page, 0u);
  EXPECT_EQ(heap.Alloc(1), 0u);
  heap.Free(cells[3]);
  EXPECT_EQ(heap.Alloc(1), cells[3]);  // a freed cell is reused
  heap.Free(cells[3]);
  heap.Free(cells[3]);  // double free: logged, nothing corrupted
  EXPECT_TRUE(logs.Contains("not an allocated block"));
  for (uint32_t c : cells) {
    if (c != cells[3]) heap.Free(c);
  }
  heap.Free(mid);
  heap.Free(big);
  heap.Free(page);
  EXPECT_EQ(heap.live_blocks(), 0u);
  EXPECT_EQ(heap.bytes_in_use(), 0u);
  // Empty slabs go back, so the whole range is one block again.
  EXPECT_EQ(heap.Alloc(0x4000), 0x40000000u);
}

TEST(GuestHeap, FreeManyLeavesTheHeapAsFreeingOneByOneDoes) {
  LogCapture logs;
  rex::GuestHeap one(0x40000000, 0x40010000), many(0x40000000, 0x40010000);
  std::vector<uint32_t> blocks;
  for (int i = 0; i < 300; ++i) {
    uint32_t size = i % 7 == 0 ? 200 : uint32_t(12 + i % 50);  // slab cells and first-fit blocks
    uint32_t a = one.Alloc(size);
    ASSERT_EQ(many.Alloc(size), a);
    blocks.push_back(a);
  }
  // Every other block, in a shuffled order, with a null and a repeated address among them.
  std::vector<uint32_t> freed;
  for (size_t i = 0; i < blocks.size(); i += 2) freed.push_back(blocks[(i * 37) % blocks.size()]);
  freed.push_back(0);
  freed.push_back(freed.front());
  for (uint32_t a : freed) one.Free(a);
  many.FreeMany(freed.data(), freed.size());
  EXPECT_EQ(many.live_blocks(), one.live_blocks());
  EXPECT_EQ(many.bytes_in_use(), one.bytes_in_use());
  for (int i = 0; i < 200; ++i) {
    uint32_t size = i % 5 == 0 ? 100 : 16;
    EXPECT_EQ(many.Alloc(size), one.Alloc(size)) << i;
  }
}

}  // namespace
}  // namespace qf::test
