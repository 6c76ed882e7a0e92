#include "rex/guest_heap.h"

#include <algorithm>

#include "rex/logging.h"

namespace rex {

GuestHeap::GuestHeap(uint32_t begin, uint32_t end) : begin_(begin), end_(end) {
  free_.emplace(begin, end - begin);
  slab_of_page_.assign((uint64_t(end - begin) + kSlabBytes - 1) / kSlabBytes, -1);
}

bool GuestHeap::ShouldFail() {
  if (fail_after_ < 0) return false;
  if (fail_after_ == 0) return true;
  --fail_after_;
  return false;
}

namespace {
// Takes `want` bytes aligned to `alignment` out of the first free range that holds them; 0 when
// none does. Padding before the aligned block stays free.
uint32_t Carve(std::map<uint32_t, uint32_t>& free, uint64_t want, uint32_t alignment) {
  for (auto it = free.begin(); it != free.end(); ++it) {
    uint64_t start = it->first, span = it->second;
    uint64_t aligned = (start + alignment - 1) & ~uint64_t(alignment - 1);
    if (aligned + want > start + span) continue;
    uint64_t end = aligned + want;
    free.erase(it);
    if (aligned > start) free.emplace(uint32_t(start), uint32_t(aligned - start));
    if (start + span > end) free.emplace(uint32_t(end), uint32_t(start + span - end));
    return uint32_t(aligned);
  }
  return 0;
}
// Gives a range back, merged with its free neighbours.
void GiveBack(std::map<uint32_t, uint32_t>& free, uint32_t start, uint32_t span) {
  auto next = free.lower_bound(start);
  if (next != free.end() && next->first == start + span) {
    span += next->second;
    next = free.erase(next);
  }
  if (next != free.begin()) {
    auto prev = std::prev(next);
    if (prev->first + prev->second == start) {
      prev->second += span;
      return;
    }
  }
  free.emplace(start, span);
}
}  // namespace

uint32_t GuestHeap::Alloc(uint32_t size, uint32_t alignment) {
  if (alignment < 16) alignment = 16;
  uint64_t want = (uint64_t(size == 0 ? 1 : size) + 15) & ~uint64_t(15);
  std::lock_guard lock(mutex_);
  if (ShouldFail()) return 0;
  uint32_t block = 0;
  if (want <= 64 && alignment == 16) {
    block = AllocSmall(want <= 16 ? 0 : want <= 32 ? 1 : 2, size);
  } else {
    block = AllocLarge(want, alignment, size);
  }
  if (!block) {
    CoreLog().critical("guest heap exhausted: cannot allocate {} bytes ({} bytes in use)", size,
                       in_use_);
  }
  return block;
}

uint32_t GuestHeap::AllocLarge(uint64_t want, uint32_t alignment, uint32_t size) {
  uint32_t block = Carve(free_, want, alignment);
  if (!block && ReleaseEmptySlabs()) block = Carve(free_, want, alignment);
  if (!block) return 0;
  used_.emplace(block, Block{block, uint32_t(want), size});
  in_use_ += want;
  return block;
}

uint32_t GuestHeap::AllocSmall(uint32_t cls, uint32_t size) {
  const uint32_t cell = 1u << CellShift(cls);
  auto& partial = partial_[cls];
  if (partial.empty()) {
    if (empty_[cls] >= 0) {
      partial.push_back(uint32_t(empty_[cls]));
      slabs_[empty_[cls]].partial = true;
      empty_[cls] = -1;
    } else {
      uint32_t base = Carve(free_, kSlabBytes, kSlabBytes);
      if (!base && ReleaseEmptySlabs()) base = Carve(free_, kSlabBytes, kSlabBytes);
      if (!base) return 0;
      uint32_t index;
      if (!spare_slabs_.empty()) {
        index = spare_slabs_.back();
        spare_slabs_.pop_back();
      } else {
        index = uint32_t(slabs_.size());
        slabs_.emplace_back();
      }
      Slab& s = slabs_[index];
      uint32_t cells = kSlabBytes >> CellShift(cls);
      s.base = base;
      s.cls = cls;
      s.live = 0;
      s.sizes.assign(cells, 0);
      s.free_cells.resize(cells);
      for (uint32_t i = 0; i < cells; ++i) s.free_cells[i] = cells - 1 - i;  // lowest first
      s.partial = true;
      slab_of_page_[(base - begin_) / kSlabBytes] = int32_t(index);
      partial.push_back(index);
    }
  }
  uint32_t index = partial.back();
  Slab& s = slabs_[index];
  uint32_t c = s.free_cells.back();
  s.free_cells.pop_back();
  s.sizes[c] = uint16_t(size + 1);
  ++s.live;
  if (s.free_cells.empty()) {
    partial.pop_back();
    s.partial = false;
  }
  ++live_small_;
  in_use_ += cell;
  return s.base + (c << CellShift(cls));
}

int32_t GuestHeap::SlabOf(uint32_t address) const {
  if (address < begin_ || address >= end_) return -1;
  return slab_of_page_[(address - begin_) / kSlabBytes];
}

void GuestHeap::ReleaseSlab(uint32_t index) {
  Slab& s = slabs_[index];
  GiveBack(free_, s.base, kSlabBytes);
  slab_of_page_[(s.base - begin_) / kSlabBytes] = -1;
  s.sizes.clear();
  s.free_cells.clear();
  spare_slabs_.push_back(index);
}

bool GuestHeap::ReleaseEmptySlabs() {
  bool released = false;
  for (auto& e : empty_) {
    if (e < 0) continue;
    ReleaseSlab(uint32_t(e));
    e = -1;
    released = true;
  }
  return released;
}

void GuestHeap::Free(uint32_t address) {
  if (address == 0) return;
  std::lock_guard lock(mutex_);
  FreeLocked(address);
}

void GuestHeap::FreeMany(const uint32_t* addresses, size_t count) {
  std::lock_guard lock(mutex_);
  for (size_t i = 0; i < count; ++i) {
    if (addresses[i] != 0) FreeLocked(addresses[i]);
  }
}

void GuestHeap::FreeLocked(uint32_t address) {
  int32_t index = SlabOf(address);
  if (index < 0) return FreeLarge(address);
  Slab& s = slabs_[index];
  const uint32_t shift = CellShift(s.cls), cell = 1u << shift;
  uint32_t offset = address - s.base, c = offset >> shift;
  if ((offset & (cell - 1)) != 0 || s.sizes[c] == 0) {
    CoreLog().error("guest heap: free of 0x{:08X}, which is not an allocated block", address);
    return;
  }
  s.sizes[c] = 0;
  s.free_cells.push_back(c);
  --s.live;
  --live_small_;
  in_use_ -= cell;
  auto& partial = partial_[s.cls];
  if (s.live == 0) {
    // An empty slab goes back to the first-fit range, except one kept per class so that a block
    // freed and allocated again each frame does not carve a slab each time.
    if (s.partial) partial.erase(std::find(partial.begin(), partial.end(), uint32_t(index)));
    s.partial = false;
    if (empty_[s.cls] >= 0) ReleaseSlab(uint32_t(empty_[s.cls]));
    empty_[s.cls] = index;
  } else if (!s.partial) {
    partial.push_back(uint32_t(index));
    s.partial = true;
  }
}

void GuestHeap::FreeLarge(uint32_t address) {
  auto it = used_.find(address);
  if (it == used_.end()) {
    CoreLog().error("guest heap: free of 0x{:08X}, which is not an allocated block", address);
    return;
  }
  uint32_t start = it->second.start, span = it->second.span;
  in_use_ -= span;
  used_.erase(it);
  GiveBack(free_, start, span);
}

uint32_t GuestHeap::BlockSize(uint32_t address) const {
  std::lock_guard lock(mutex_);
  int32_t index = SlabOf(address);
  if (index >= 0) {
    const Slab& s = slabs_[index];
    const uint32_t shift = CellShift(s.cls);
    uint32_t offset = address - s.base, c = offset >> shift;
    if ((offset & ((1u << shift) - 1)) != 0 || s.sizes[c] == 0) return 0;
    return s.sizes[c] - 1u;
  }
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
  return uint32_t(used_.size()) + live_small_;
}
uint64_t GuestHeap::bytes_in_use() const {
  std::lock_guard lock(mutex_);
  return in_use_;
}

}  // namespace rex
