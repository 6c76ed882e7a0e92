// The guest heap: one first-fit allocator over a fixed range of guest memory. Its bookkeeping is on
// the host side, so a guest that writes past a block cannot corrupt the allocator.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <unordered_map>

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

  const uint32_t begin_, end_;
  mutable std::mutex mutex_;
  std::map<uint32_t, uint32_t> free_;  // address -> size, coalesced
  struct Block {
    uint32_t start;  // start of the carved span (before alignment padding)
    uint32_t span;   // whole carved span
    uint32_t size;   // size asked for
  };
  std::unordered_map<uint32_t, Block> used_;
  uint64_t in_use_ = 0;
  int64_t fail_after_ = -1;  // -1: never fail; otherwise requests left before failing
};

}  // namespace rex
