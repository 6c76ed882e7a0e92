// Where a block of loaded data ends. Data the game loads (packs, bundles, frame data) lives in
// GPU-visible heap blocks, which start on 4 KiB pages; a record inside such data lies inside the
// page-aligned heap block that holds it. Readers of loaded data check every table, record and
// offset they follow against that block, so a file that does not fit is refused instead of read
// past its end. Guest main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "rex/guest_heap.h"
#include "rex/ppc/guest.h"

namespace qf {

using rex::GuestAddr;

struct LoadedExtent {
  GuestAddr start = 0;
  uint32_t size = 0;

  uint64_t end() const { return uint64_t(start) + size; }
  // True when [at, at + bytes) lies inside the block (any count, the greatest among them).
  bool Holds(uint64_t at, uint64_t bytes) const {
    return at >= start && at <= end() && bytes <= end() - at;
  }
  // The bytes from `at` to the end of the block; 0 when `at` is outside it.
  uint32_t After(GuestAddr at) const {
    return at >= start && at < end() ? uint32_t(end() - at) : 0;
  }
};

namespace loaded_extent_detail {

// A remembered answer. `epoch` is the heap epoch it was last checked at, for a large block only
// (0 otherwise): while the epoch holds, the answer holds without asking the heap.
struct Known {
  GuestAddr at = 0;
  LoadedExtent extent;
  uint64_t epoch = 0;
};
// The recent answers, in front of the full memory of them: a frame asks about the same few packs
// again and again. Packs start on pages, so the slot mixes the page number in.
inline constexpr uint32_t kRecentSlots = 64;
extern std::array<Known, kRecentSlots> recent;
inline uint32_t RecentSlot(GuestAddr at) {
  return ((at >> 12) ^ (at >> 4)) % kRecentSlots;
}
bool FindLoadedExtentSlow(GuestAddr at, LoadedExtent& out);

}  // namespace loaded_extent_detail

// The heap block that holds `at` (the block starting there, or the nearest page-aligned block
// before it that reaches past it), as far as its data goes: a block a loader filled with a file
// ends where the file ends (KeepLoadedLength), whatever the block holds after it. False when no
// live block holds `at` within its data. Answers are remembered and checked against the heap on
// every use, so a block freed and allocated again is measured afresh.
[[gnu::always_inline]] inline bool FindLoadedExtent(GuestAddr at, LoadedExtent& out) {
  const loaded_extent_detail::Known& k =
      loaded_extent_detail::recent[loaded_extent_detail::RecentSlot(at)];
  if (k.at == at && k.epoch == rex::GuestHeap::large_block_epoch() && at != 0) {
    out = k.extent;
    return true;
  }
  return loaded_extent_detail::FindLoadedExtentSlow(at, out);
}

// A loader hands over `block` with a file of `bytes` bytes in it (a block may be larger than its
// file: reads of whole sectors): every reader's bounds end with the file. Kept by the heap with the
// block, until it is freed.
void KeepLoadedLength(GuestAddr block, uint32_t bytes);

// A copy of the record of loaded data at `at` (a view of be<> fields): a file's tables need not
// lie on their records' alignment, so they are copied out rather than viewed in place.
template <class T>
[[gnu::always_inline]] inline T CopyRecord(rex::Guest g, GuestAddr at) {
  T record;
  std::memcpy(&record, g.host(at), sizeof record);
  return record;
}

// The bounds for a reader of data that may have come from a file: the heap block that holds `at`
// (as FindLoadedExtent gives it), or, for an address outside the guest heap, the rest of guest
// memory from `at` (the game image's own data, which no file replaces). False when `at` lies in
// the heap but no live block holds it, or is 0.
bool FindReadableExtent(GuestAddr at, LoadedExtent& out);

}  // namespace qf
