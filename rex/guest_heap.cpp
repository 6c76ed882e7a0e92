#include "rex/guest_heap.h"

#include "rex/logging.h"

namespace rex {

GuestHeap::GuestHeap(uint32_t begin, uint32_t end) : begin_(begin), end_(end) {
  free_.emplace(begin, end - begin);
}

bool GuestHeap::ShouldFail() {
  if (fail_after_ < 0) return false;
  if (fail_after_ == 0) return true;
  --fail_after_;
  return false;
}

uint32_t GuestHeap::Alloc(uint32_t size, uint32_t alignment) {
  if (alignment < 16) alignment = 16;
  uint64_t want = (uint64_t(size == 0 ? 1 : size) + 15) & ~uint64_t(15);
  std::lock_guard lock(mutex_);
  if (ShouldFail()) return 0;
  for (auto it = free_.begin(); it != free_.end(); ++it) {
    uint64_t start = it->first, span = it->second;
    uint64_t aligned = (start + alignment - 1) & ~uint64_t(alignment - 1);
    if (aligned + want > start + span) continue;
    uint64_t end = aligned + want;
    free_.erase(it);
    // Padding before the aligned block stays free; only the block itself is carved out.
    if (aligned > start) free_.emplace(uint32_t(start), uint32_t(aligned - start));
    if (start + span > end) free_.emplace(uint32_t(end), uint32_t(start + span - end));
    used_.emplace(uint32_t(aligned), Block{uint32_t(aligned), uint32_t(want), size});
    in_use_ += want;
    return uint32_t(aligned);
  }
  CoreLog().critical("guest heap exhausted: cannot allocate {} bytes ({} bytes in use)", size,
                     in_use_);
  return 0;
}

void GuestHeap::Free(uint32_t address) {
  if (address == 0) return;
  std::lock_guard lock(mutex_);
  auto it = used_.find(address);
  if (it == used_.end()) {
    CoreLog().error("guest heap: free of 0x{:08X}, which is not an allocated block", address);
    return;
  }
  uint32_t start = it->second.start, span = it->second.span;
  in_use_ -= span;
  used_.erase(it);
  auto next = free_.lower_bound(start);
  if (next != free_.end() && next->first == start + span) {
    span += next->second;
    next = free_.erase(next);
  }
  if (next != free_.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == start) {
      prev->second += span;
      return;
    }
  }
  free_.emplace(start, span);
}

uint32_t GuestHeap::BlockSize(uint32_t address) const {
  std::lock_guard lock(mutex_);
  auto it = used_.find(address);
  return it == used_.end() ? 0 : it->second.size;
}

void GuestHeap::FailAll(bool fail) {
  std::lock_guard lock(mutex_);
  fail_after_ = fail ? 0 : -1;
}
void GuestHeap::FailAfter(uint32_t n) {
  std::lock_guard lock(mutex_);
  fail_after_ = n;
}
uint32_t GuestHeap::live_blocks() const {
  std::lock_guard lock(mutex_);
  return uint32_t(used_.size());
}
uint64_t GuestHeap::bytes_in_use() const {
  std::lock_guard lock(mutex_);
  return in_use_;
}

}  // namespace rex
