// The guest heap: one first-fit allocator over a fixed range of guest memory, with a fast path for
// the small blocks the game allocates most (list nodes, small records): blocks of up to 64 bytes
// come from 4 KiB slabs of equal cells (16, 32 or 64 bytes), carved from the first-fit range and
// handed back to it once they are empty. Its bookkeeping is on the host side, so a guest that
// writes past a block cannot corrupt the allocator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace rex {

class GuestHeap {
 public:
  GuestHeap(uint32_t begin, uint32_t end);

  // Returns the guest address of a block of `size` bytes aligned to `alignment` (a power of two),
  // or 0 when the heap cannot serve it; exhaustion is logged as a fatal guest error, never a host
  // crash. A request of 0 bytes gets a distinct block of the minimum size.
  uint32_t Alloc(uint32_t size, uint32_t alignment = 16);
  // Frees a block returned by Alloc; 0 is ignored, an unknown address is logged and ignored.
  void Free(uint32_t address);
  // Frees `count` blocks in order under one lock: the same as calling Free on each of them, for
  // callers that give back many blocks at once (a list emptied every frame).
  void FreeMany(const uint32_t* addresses, size_t count);
  // Size a block was allocated with, or 0 for an address that is not a live block.
  uint32_t BlockSize(uint32_t address) const;
  bool Contains(uint32_t address) const { return address >= begin_ && address < end_; }

  // Test controls: fail every request from now on, or let `n` more requests succeed first.
  void FailAll(bool fail);
  void FailAfter(uint32_t n);
  uint32_t live_blocks() const;
  uint64_t bytes_in_use() const;

 private:
  bool ShouldFail();
  // The first-fit path; the caller holds the mutex.
  uint32_t AllocLarge(uint64_t want, uint32_t alignment, uint32_t size);
  void FreeLarge(uint32_t address);
  // Free with the mutex held.
  void FreeLocked(uint32_t address);
  // The small-block path; the caller holds the mutex.
  uint32_t AllocSmall(uint32_t cls, uint32_t size);
  // The slab index of an address, or -1.
  int32_t SlabOf(uint32_t address) const;
  bool ReleaseEmptySlabs();
  void ReleaseSlab(uint32_t index);

  static constexpr uint32_t kSlabBytes = 4096;
  static constexpr uint32_t kSmallClasses = 3;  // cells of 16, 32 and 64 bytes
  static constexpr uint32_t CellShift(uint32_t cls) { return 4 + cls; }
  struct Slab {
    uint32_t base = 0;
    uint32_t cls = 0;
    uint32_t live = 0;
    std::vector<uint32_t> free_cells;  // cell indices, popped from the back
    std::vector<uint16_t> sizes;       // per cell: requested size + 1, 0 when free
    bool partial = false;              // listed in partial_ of its class
  };

  const uint32_t begin_, end_;
  mutable std::mutex mutex_;
  std::map<uint32_t, uint32_t> free_;  // address -> size, coalesced
  struct Block {
    uint32_t start;  // start of the carved span (before alignment padding)
    uint32_t span;   // whole carved span
    uint32_t size;   // size asked for
  };
  std::unordered_map<uint32_t, Block> used_;
  std::vector<Slab> slabs_;
  std::vector<uint32_t> spare_slabs_;  // indices of slots in slabs_ not in use
  std::vector<int32_t> slab_of_page_;  // per 4 KiB page of the range
  std::array<std::vector<uint32_t>, kSmallClasses> partial_;  // slabs with a free cell
  std::array<int32_t, kSmallClasses> empty_{-1, -1, -1};      // one empty slab kept per class
  uint32_t live_small_ = 0;
  uint64_t in_use_ = 0;
  int64_t fail_after_ = -1;  // -1: never fail; otherwise requests left before failing
};

}  // namespace rex
