// The guest heap: one first-fit allocator over a fixed range of guest memory, with a fast path for
// the small blocks the game allocates most (list nodes, small records, short texts): blocks of up
// to 256 bytes come from 4 KiB slabs of equal cells (16, 32, 64, 128 or 256 bytes), carved from
// the first-fit range and handed back to it once they are empty (a few are kept for reuse). Its
// bookkeeping is on the host side, so a guest that writes past a block cannot corrupt the
// allocator, and the heap never writes guest memory.
//
// Small blocks are served from one pool of slabs per allocating thread, which its thread uses
// without a lock (the frame loop allocates and frees thousands of list nodes a frame). A block
// freed by another thread is queued to its pool's thread, which applies the queued frees, in
// order, at the start of its next heap call. The lock is taken only to carve or give back a slab,
// for the first-fit path, for pools that no thread holds, and for the test controls. A thread's
// pool outlives the thread: at its exit the pool is left to the heap lock and the next thread that
// allocates takes it over.
//
// Results are deterministic: one thread's sequence of calls gets the same addresses whether small
// blocks take the per-thread path or the shared, locked one (SmallBlocks::kShared), and so does a
// sequence whose frees come from other threads, when each free is over before the next call.
#pragma once

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "rex/log_once.h"

namespace rex {

class GuestHeap {
 public:
  enum class SmallBlocks {
    kPerThread,  // one lock-free pool per allocating thread
    kShared,     // one pool for every thread, under the heap lock
  };

  GuestHeap(uint32_t begin, uint32_t end, SmallBlocks small = SmallBlocks::kPerThread);
  ~GuestHeap();
  GuestHeap(const GuestHeap&) = delete;
  GuestHeap& operator=(const GuestHeap&) = delete;

  // Returns the guest address of a block of `size` bytes aligned to `alignment` (a power of two),
  // or 0 when the heap cannot serve it; exhaustion is logged as a fatal guest error, never a host
  // crash (its first refusal, then at the 10th, 100th, ... with the count: CountedLine, one count
  // per order of size, whose line names the sizes it counts, started again once the heap has served
  // that order or a larger one again, on any path). A request
  // of 0 bytes gets a distinct block of the minimum size. Thread-safe.
  uint32_t Alloc(uint32_t size, uint32_t alignment = 16);
  // Frees a block returned by Alloc; 0 is ignored, an unknown address is logged and ignored.
  // Thread-safe; a small block freed by a thread other than its pool's is reused after the pool's
  // thread has made its next heap call.
  void Free(uint32_t address);
  // Frees `count` blocks in order: the same as calling Free on each of them, for callers that give
  // back many blocks at once (a list emptied every frame); the lock is taken at most once.
  void FreeMany(const uint32_t* addresses, size_t count);
  // Size a block was allocated with, or 0 for an address that is not a live block.
  uint32_t BlockSize(uint32_t address) const;
  bool Contains(uint32_t address) const { return address >= begin_ && address < end_; }
  // Blocks larger than this come from the first-fit range, never from the small-block pools.
  static constexpr uint32_t kLargestSmallBlock = 256;
  // Whether `address` lies in a slab of small cells (live or free). A block aligned to more than
  // 16 bytes never does, whatever its size: loaders read files into GPU-visible memory, aligned to
  // pages, so every loaded file lies in a first-fit block, which keeps its data length
  // (block_data_length.h); a small cell never holds one.
  bool InSmallCell(uint32_t address) const;
  // Never the same for two heaps of one process, even when one is made where another was.
  uint64_t id() const { return id_; }
  // Changes whenever any heap of the process is made or destroyed, or a block of any heap's
  // first-fit range is allocated or freed; never 0. While it has not changed, a size BlockSize
  // gave for such a block (any block over kLargestSmallBlock bytes) still holds, so readers that
  // check the same loaded block often need not ask again (nor find the heap to ask).
  static uint64_t large_block_epoch() { return large_epoch_.load(std::memory_order_acquire); }

  // Test controls: fail every request from now on, or let `n` more requests succeed first, or
  // fail only the requests of exactly `size` bytes (until FailAll(false)).
  void FailAll(bool fail);
  void FailAfter(uint32_t n);
  void FailSize(uint32_t size);
  uint32_t live_blocks() const;
  uint64_t bytes_in_use() const;

 private:
  static constexpr uint32_t kSlabBytes = 4096;
  static constexpr uint32_t kSmallClasses = 5;  // cells of 16, 32, 64, 128 and 256 bytes
  static constexpr uint32_t kSmallLimit = kLargestSmallBlock;
  static constexpr uint32_t kMaxCells = kSlabBytes / 16;
  // Empty slabs a pool keeps for reuse (256 KiB) before it gives them back to the first-fit range:
  // enough for the list nodes of a frame, so that emptying the lists every frame does not carve and
  // give back their slabs every frame. Kept slabs go back when the first-fit range runs short.
  static constexpr uint32_t kKeptEmptySlabs = 64;
  static constexpr uint32_t CellShift(uint32_t cls) { return 4 + cls; }

  struct Slab;
  struct Pool;
  struct ThreadExit;
  class HeapLock;

  // The calling thread's pool, taking one over or making one on its first small allocation; the
  // shared pool when small blocks are shared or the thread is exiting.
  Pool* PoolForAlloc();
  // The calling thread's own pool when it is at hand without the lock, else null.
  Pool* CachedPool() const;
  Pool* AttachPool();
  // Called at a thread's exit: the pool goes to the heap lock, with its queued frees applied and
  // its empty slabs given back.
  void OrphanPool(Pool* pool);

  uint32_t AllocSlow(uint32_t size, uint32_t alignment);
  bool ShouldFail(uint32_t size);
  uint32_t AllocLarge(uint64_t want, uint32_t alignment, uint32_t size, Pool* mine);
  void FreeLarge(uint32_t address);
  uint32_t AllocCell(Pool* pool, uint32_t cls, uint32_t size, HeapLock& lock);
  Slab* Refill(Pool* pool, uint32_t cls, HeapLock& lock);
  static uint32_t TakeCell(Pool* pool, Slab* slab, uint32_t size);
  void FreeOne(uint32_t address, Pool* mine, HeapLock& lock);
  void FreeOneSlow(uint32_t address, HeapLock& lock);
  void FreeCell(Pool* pool, Slab* slab, uint32_t address, HeapLock& lock);
  // After a free left `slab` empty, or gave it its first free cell.
  void SlabChanged(Pool* pool, Slab* slab, HeapLock& lock);
  void SlabEmptied(Pool* pool, Slab* slab, HeapLock& lock);
  bool QueueRemoteFree(Pool* pool, uint32_t address);
  void ApplyRemoteFrees(Pool* pool, HeapLock& lock);
  Slab* SlabAt(uint32_t address) const;
  Slab* NewSlab(Pool* pool, uint32_t base, uint32_t cls);
  void ReleaseSlab(Slab* slab);
  // Gives back the empty slabs kept by `mine` and by the pools under the lock; the lock is held.
  bool ReleaseEmptySlabs(Pool* mine);
  bool ReleaseEmptySlabsOf(Pool* pool);
  static void PushPartial(Pool* pool, Slab* slab);
  static void UnlinkPartial(Pool* pool, Slab* slab);
  void TotalsLocked(uint32_t* blocks, uint64_t* bytes) const;

  const uint32_t begin_, end_;
  const uint64_t id_;  // never reused, so a thread's cached pool cannot outlive its heap
  const SmallBlocks small_;
  mutable std::mutex mutex_;
  // Under mutex_: the first-fit range and its blocks, the slab descriptors, the pools.
  std::map<uint32_t, uint32_t> free_;  // address -> size, coalesced
  struct Block {
    uint32_t start;  // start of the carved span (before alignment padding)
    uint32_t span;   // whole carved span
    uint32_t size;   // size asked for
  };
  std::unordered_map<uint32_t, Block> used_;
  uint64_t large_bytes_ = 0;
  static inline std::atomic<uint64_t> large_epoch_{1};
  std::vector<std::unique_ptr<Slab>> slabs_;  // every descriptor made; they are reused, not freed
  std::vector<Slab*> spare_slabs_;
  std::vector<std::unique_ptr<Pool>> pools_;  // the per-thread pools
  std::unique_ptr<Pool> shared_;              // always under mutex_
  int64_t fail_after_ = -1;  // -1: never fail; otherwise requests left before failing
  uint32_t fail_size_ = 0;   // 0: none; otherwise the one request size that fails
  std::atomic<bool> fail_armed_{false};
  // Requests refused for want of room, one line per order of size (the bit width of the size
  // asked for): the first refusal of an order is logged, the rest counted, until a request of that
  // order or larger is served again (bit k of refused_orders_ set while order k counts).
  std::atomic<uint64_t> refused_orders_{0};  // beside fail_armed_: both read on the fast path
  std::array<CountedLine, 33> exhausted_lines_;
  // The orders of the small blocks' sizes (0 to kSmallLimit bytes).
  static constexpr uint64_t kSmallOrders = (uint64_t{2} << std::bit_width(kSmallLimit)) - 1;
  // The slab of each 4 KiB page of the range, read without the lock.
  std::unique_ptr<std::atomic<Slab*>[]> slab_of_page_;
};

}  // namespace rex
