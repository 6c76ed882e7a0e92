#include "rex/guest_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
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
  // Only the one size fails; FailAll(false) ends it.
  heap.FailSize(12);
  EXPECT_EQ(heap.Alloc(12), 0u);
  EXPECT_NE(heap.Alloc(16), 0u);
  heap.FailAll(false);
  EXPECT_NE(heap.Alloc(12), 0u);
}

// A heap that has filled refuses every request after it: the first refusal of each order of size
// is logged, the rest counted, with a line at each power of ten, so 10,000 refusals (small cells
// and first-fit blocks, 5,000 each) leave four lines each, the last with the count.
TEST(GuestHeap, AFullHeapLogsItsFirstRefusalAndCountsTheRest) {
  LogCapture logs;
  rex::GuestHeap heap(0x40000000, 0x40001000);
  ASSERT_NE(heap.Alloc(0x1000), 0u);
  uint32_t given = 0;
  for (int i = 0; i < 10000; ++i) given += heap.Alloc(i % 2 ? 16 : 0x400) != 0;
  EXPECT_EQ(given, 0u);
  EXPECT_EQ(logs.Count("guest heap exhausted"), 8u);
  EXPECT_EQ(logs.Count("bytes in use); refusals of 16 to 31 bytes are counted"), 1u);
  EXPECT_EQ(logs.Count("bytes in use); refusals of 1024 to 2047 bytes are counted"), 1u);
  EXPECT_EQ(logs.Count("cannot allocate 16 bytes (4096 bytes in use) (1000 refusals of 16 to 31 "
                       "bytes)"),
            1u);
  EXPECT_EQ(logs.Count("cannot allocate 1024 bytes (4096 bytes in use) (1000 refusals of 1024 to "
                       "2047 bytes)"),
            1u);
}

// A refusal once the heap has had room again starts its count afresh, and a request of another
// order of size is never hidden in an earlier one's count: a heap that filled and emptied still
// names the 2 GiB request it cannot serve.
TEST(GuestHeap, ARefusalAfterTheHeapHadRoomAgainOrOfAnotherOrderHasItsOwnLine) {
  LogCapture logs;
  rex::GuestHeap heap(0x40000000, 0x40001000);
  const uint32_t whole = heap.Alloc(0x1000);
  ASSERT_NE(whole, 0u);
  EXPECT_EQ(heap.Alloc(0x400), 0u);
  EXPECT_EQ(heap.Alloc(0x400), 0u);
  heap.Free(whole);
  const uint32_t quarter = heap.Alloc(0x400), rest = heap.Alloc(0xC00);
  ASSERT_NE(quarter, 0u);
  ASSERT_NE(rest, 0u);
  EXPECT_EQ(heap.Alloc(0x400), 0u);
  heap.Free(quarter);
  heap.Free(rest);
  EXPECT_EQ(heap.Alloc(0x80000000u), 0u);
  EXPECT_EQ(logs.Count("cannot allocate 1024 bytes (4096 bytes in use); refusals of 1024 to 2047 "
                       "bytes are counted"),
            2u);
  EXPECT_EQ(logs.Count("cannot allocate 2147483648 bytes (0 bytes in use); refusals of 2147483648 "
                       "to 4294967295 bytes are counted"),
            1u);
  EXPECT_EQ(logs.Count("guest heap exhausted"), 3u);
}

// A small order refused, then served from a cell freed on the thread's own pool (the path without
// the lock), starts its count again too: refused again, it has its line again. The line of an
// order counts every size of it, and says which: a 24-byte refusal is not hidden behind "16".
TEST(GuestHeap, ASmallOrderServedOnTheLockFreePathStartsItsCountAgain) {
  LogCapture logs;
  rex::GuestHeap heap(0x40000000, 0x40001000);  // one slab's worth
  std::vector<uint32_t> cells;
  for (int i = 0; i < 256; ++i) cells.push_back(heap.Alloc(16));
  ASSERT_EQ(std::count(cells.begin(), cells.end(), 0u), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(heap.Alloc(16), 0u);
  heap.Free(cells[7]);
  EXPECT_EQ(heap.Alloc(16), cells[7]);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(heap.Alloc(16), 0u);
  EXPECT_EQ(logs.Count("cannot allocate 16 bytes (4096 bytes in use); refusals of 16 to 31 bytes "
                       "are counted"),
            2u);

  // A new count of the order: 16 and 24 bytes alternately, ten refusals in all.
  heap.Free(cells[9]);
  EXPECT_EQ(heap.Alloc(16), cells[9]);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(heap.Alloc(i % 2 ? 16 : 24), 0u);
  EXPECT_EQ(logs.Count("cannot allocate 24 bytes (4096 bytes in use); refusals of 16 to 31 bytes "
                       "are counted"),
            1u);
  EXPECT_EQ(logs.Count("cannot allocate 16 bytes (4096 bytes in use) (10 refusals of 16 to 31 "
                       "bytes)"),
            1u);
  EXPECT_EQ(logs.Count("guest heap exhausted"), 4u);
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

// One scripted sequence of allocations and frees, some frees made by a short-lived second thread
// (over before the next call), run on a heap whose small blocks take the per-thread path and on one
// where they take the shared, locked path: every address, size and total must be the same.
TEST(GuestHeap, SameSequenceGivesSameAddressesWithAndWithoutThePerThreadPath) {
  LogCapture logs;
  for (uint32_t range : {0x10000u, 0x400000u}) {  // a tight heap (runs out) and a roomy one
    using Small = rex::GuestHeap::SmallBlocks;
    rex::GuestHeap fast(0x40000000, 0x40000000 + range, Small::kPerThread);
    rex::GuestHeap locked(0x40000000, 0x40000000 + range, Small::kShared);
    std::mt19937 rng(7);
    std::vector<uint32_t> live;
    auto free_both = [&](uint32_t a, bool other_thread) {
      if (other_thread) {
        std::thread([&] { fast.Free(a); }).join();
      } else {
        fast.Free(a);
      }
      locked.Free(a);
    };
    for (int step = 0; step < 6000; ++step) {
      // The live set grows for the first half of the steps and shrinks in the second.
      uint32_t op = rng() % 20, grow = step < 3000 ? 13 : 7;
      if (op < grow || live.empty()) {
        uint32_t size = rng() % 8 == 0 ? 300 + rng() % 5000 : rng() % 257;
        uint32_t alignment = rng() % 16 == 0 ? 4096 : rng() % 16 == 1 ? 64 : 16;
        uint32_t a = fast.Alloc(size, alignment);
        ASSERT_EQ(locked.Alloc(size, alignment), a) << "step " << step;
        ASSERT_EQ(fast.BlockSize(a), locked.BlockSize(a));
        if (a) live.push_back(a);
      } else if (op < 19) {
        size_t i = rng() % live.size();
        free_both(live[i], rng() % 8 == 0);
        live[i] = live.back();
        live.pop_back();
      } else {
        // A batch, as a list emptied at the end of a frame gives back its nodes.
        std::vector<uint32_t> batch;
        for (int k = 0; k < 5 && !live.empty(); ++k) {
          batch.push_back(live.back());
          live.pop_back();
        }
        fast.FreeMany(batch.data(), batch.size());
        locked.FreeMany(batch.data(), batch.size());
      }
      ASSERT_EQ(fast.live_blocks(), locked.live_blocks());
      ASSERT_EQ(fast.bytes_in_use(), locked.bytes_in_use());
    }
    for (uint32_t a : live) free_both(a, false);
    EXPECT_EQ(fast.live_blocks(), 0u);
    EXPECT_EQ(fast.bytes_in_use(), 0u);
    // Everything given back: the whole range is one block again on both.
    EXPECT_EQ(fast.Alloc(range), 0x40000000u);
    EXPECT_EQ(locked.Alloc(range), 0x40000000u);
  }
  EXPECT_TRUE(logs.Contains("guest heap exhausted")) << "the tight heap never ran out";
  EXPECT_FALSE(logs.Contains("not an allocated block"));
}

// A thread that moves between more heaps than it keeps pools at hand for finds its own pool in
// each again: every heap hands out what a heap of one shared pool hands out for the same calls.
TEST(GuestHeap, AThreadMovingBetweenManyHeapsKeepsItsPoolInEach) {
  using Small = rex::GuestHeap::SmallBlocks;
  constexpr int kHeaps = 6;
  std::vector<std::unique_ptr<rex::GuestHeap>> fast, locked;
  for (int h = 0; h < kHeaps; ++h) {
    fast.push_back(std::make_unique<rex::GuestHeap>(0x40000000, 0x40100000, Small::kPerThread));
    locked.push_back(std::make_unique<rex::GuestHeap>(0x40000000, 0x40100000, Small::kShared));
  }
  std::mt19937 rng(3);
  std::vector<std::vector<uint32_t>> live(kHeaps);
  for (int step = 0; step < 3000; ++step) {
    // Runs in one heap, then a jump to another (the first jumps go round, later ones at random).
    int h = step < 600 ? (step / 50) % kHeaps : int(rng() % kHeaps);
    if (rng() % 3 != 0 || live[h].empty()) {
      uint32_t size = 1 + rng() % 64;
      uint32_t a = fast[h]->Alloc(size);
      ASSERT_EQ(locked[h]->Alloc(size), a) << "heap " << h << ", step " << step;
      live[h].push_back(a);
    } else {
      size_t i = rng() % live[h].size();
      fast[h]->Free(live[h][i]);
      locked[h]->Free(live[h][i]);
      live[h][i] = live[h].back();
      live[h].pop_back();
    }
  }
  for (int h = 0; h < kHeaps; ++h) EXPECT_EQ(fast[h]->live_blocks(), live[h].size());
}

// A thread's pool outlives it: its blocks stay valid and can be freed by anyone, the next thread
// that allocates takes the pool over (reusing the freed cells, last freed first), and a block freed
// by a thread that does not own its pool is reused once the owner makes its next call.
TEST(GuestHeap, PoolsOfExitedThreadsAreTakenOverAndForeignFreesReachTheOwner) {
  LogCapture logs;
  rex::GuestHeap heap(0x40000000, 0x40100000);
  std::vector<uint32_t> first;
  std::thread([&] {
    for (int i = 0; i < 10; ++i) first.push_back(heap.Alloc(24));
  }).join();
  EXPECT_EQ(heap.BlockSize(first[3]), 24u);
  heap.Free(first[3]);
  heap.Free(first[6]);
  uint32_t taken = 0;
  std::thread([&] { taken = heap.Alloc(20); }).join();
  EXPECT_EQ(taken, first[6]);

  // This thread's own pool: a cell freed elsewhere comes back at its next allocation.
  uint32_t mine = heap.Alloc(100);
  uint32_t other = heap.Alloc(100);
  std::thread([&] { heap.Free(mine); }).join();
  EXPECT_EQ(heap.Alloc(100), mine);
  // A double free from another thread is caught when the owner applies it.
  std::thread([&] { heap.Free(first[3]); }).join();
  heap.Free(other);
  EXPECT_TRUE(logs.Contains("not an allocated block"));

  for (uint32_t a : first) {
    if (a != first[3]) heap.Free(a);
  }
  heap.Free(mine);
  EXPECT_EQ(heap.live_blocks(), 0u);
  EXPECT_EQ(heap.Alloc(0x100000), 0x40000000u);
}

// Threads allocating, freeing their own blocks and each other's at once: no block is handed out
// twice, and the totals come back to zero with the range whole again.
TEST(GuestHeap, ThreadsAllocatingAndFreeingEachOthersBlocksKeepTheBookkeeping) {
  constexpr uint32_t kBegin = 0x40000000, kRange = 0x1000000;
  rex::GuestHeap heap(kBegin, kBegin + kRange);
  constexpr int kThreads = 4, kSteps = 20000;
  std::vector<std::atomic<uint8_t>> held(kRange / 16);  // per 16 bytes: a live block starts here
  std::atomic<int> twice{0};
  auto take = [&](uint32_t a) { twice += held[(a - kBegin) / 16].exchange(1) != 0; };
  auto give = [&](uint32_t a) { held[(a - kBegin) / 16].store(0); };
  std::mutex handoff_mutex;
  std::vector<uint32_t> handoff;  // blocks left for whichever thread comes next to free
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 rng(t);
      std::vector<uint32_t> mine;
      for (int i = 0; i < kSteps; ++i) {
        if (rng() % 3 != 0 || mine.empty()) {
          uint32_t a = heap.Alloc(rng() % 200);
          if (!a) break;
          take(a);
          mine.push_back(a);
        } else if (rng() % 2) {
          give(mine.back());
          heap.Free(mine.back());
          mine.pop_back();
        } else {
          std::lock_guard lock(handoff_mutex);
          handoff.push_back(mine.back());
          mine.pop_back();
          if (handoff.size() > 8) {
            for (uint32_t a : handoff) give(a);
            heap.FreeMany(handoff.data(), handoff.size());
            handoff.clear();
          }
        }
      }
      for (uint32_t a : mine) give(a);
      heap.FreeMany(mine.data(), mine.size());
    });
  }
  for (auto& th : threads) th.join();
  heap.FreeMany(handoff.data(), handoff.size());
  EXPECT_EQ(twice.load(), 0);
  EXPECT_EQ(heap.live_blocks(), 0u);
  EXPECT_EQ(heap.bytes_in_use(), 0u);
  EXPECT_EQ(heap.Alloc(kRange), kBegin);
}

}  // namespace
}  // namespace qf::test
