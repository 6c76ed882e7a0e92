#include "quillfang_pch.h"

#include "core/files/loaded_extent.h"

#include <array>
#include <unordered_map>

#include "rex/runtime.h"

namespace qf {
namespace {

constexpr uint32_t kPage = 4096;
constexpr uint32_t kMaxPagesBack = 1u << 14;  // 64 MiB

}  // namespace

bool FindLoadedExtent(GuestAddr at, LoadedExtent& out) {
  rex::Runtime* runtime = rex::Runtime::current();
  if (!runtime || !at) return false;
  rex::GuestHeap& heap = runtime->heap();
  // Remembered answers, with the heap's count of large-block changes when each was last checked:
  // loaded data lives in large blocks, so an answer stays good without asking the heap while that
  // count holds. A few recent answers sit in a small table in front of the map, since a frame asks
  // about the same few packs again and again.
  struct Known {
    GuestAddr at = 0;
    LoadedExtent extent;
    uint64_t changes = 0;
  };
  static std::array<Known, 64> recent;
  static std::unordered_map<GuestAddr, Known> known;
  static uint64_t known_heap = 0;
  if (known_heap != heap.id()) {
    known.clear();
    recent.fill({});
    known_heap = heap.id();
  }
  const uint64_t changes = heap.large_block_changes();
  Known& slot = recent[(at >> 4) % recent.size()];
  auto still_good = [&](Known& k) {
    const bool large = k.extent.size > rex::GuestHeap::kLargestSmallBlock;
    if ((large && k.changes == changes) || heap.BlockSize(k.extent.start) == k.extent.size) {
      k.changes = changes;
      out = k.extent;
      return true;
    }
    return false;
  };
  if (slot.at == at && still_good(slot)) return true;
  if (auto it = known.find(at); it != known.end() && still_good(it->second)) {
    slot = it->second;
    return true;
  }
  if (uint32_t size = heap.BlockSize(at)) {
    out = {at, size};
  } else {
    out = {};
    GuestAddr page = at & ~(kPage - 1);
    for (uint32_t i = 0; i < kMaxPagesBack && heap.Contains(page); ++i, page -= kPage) {
      uint32_t size = heap.BlockSize(page);
      if (!size) continue;
      if (uint64_t(page) + size > at) out = {page, size};
      break;
    }
    if (!out.size) return false;
  }
  slot = known[at] = {at, out, changes};
  return true;
}

}  // namespace qf
