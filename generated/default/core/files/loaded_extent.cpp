#include "quillfang_pch.h"

#include "core/files/loaded_extent.h"

#include <unordered_map>

#include "rex/block_data_length.h"
#include "rex/runtime.h"

namespace qf {
namespace loaded_extent_detail {
namespace {

constexpr uint32_t kPage = 4096;
constexpr uint32_t kMaxPagesBack = 1u << 14;  // 64 MiB

}  // namespace

std::array<Known, kRecentSlots> recent;

namespace {

// Every answer is remembered here; the recent table holds the last one for each of its slots.
std::unordered_map<GuestAddr, Known> known;

}  // namespace

bool FindLoadedExtentSlow(GuestAddr at, LoadedExtent& out) {
  rex::Runtime* runtime = rex::Runtime::current();
  if (!runtime || !at) return false;
  rex::GuestHeap& heap = runtime->heap();
  // Loaded data lives in large blocks, so a large block's answer stays good without asking the
  // heap while the heap epoch holds; any other answer is checked against the heap.
  static uint64_t known_heap = 0;
  if (known_heap != heap.id()) {
    known.clear();
    recent.fill({});
    known_heap = heap.id();
  }
  const uint64_t epoch = rex::GuestHeap::large_block_epoch();
  auto trusted = [&](const LoadedExtent& e) {
    return e.size > rex::GuestHeap::kLargestSmallBlock ? epoch : 0;
  };
  Known& slot = recent[RecentSlot(at)];
  auto still_good = [&](Known& k) {
    if ((k.epoch != 0 && k.epoch == epoch) ||
        rex::BlockDataLength(heap, k.extent.start) == k.extent.size) {
      k.epoch = trusted(k.extent);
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
  if (uint32_t size = rex::BlockDataLength(heap, at)) {
    out = {at, size};
  } else {
    out = {};
    GuestAddr page = at & ~(kPage - 1);
    for (uint32_t i = 0; i < kMaxPagesBack && heap.Contains(page); ++i, page -= kPage) {
      if (!heap.BlockSize(page)) continue;
      uint32_t size = rex::BlockDataLength(heap, page);
      if (uint64_t(page) + size > at) out = {page, size};
      break;
    }
    if (!out.size) return false;
  }
  slot = known[at] = {at, out, trusted(out)};
  return true;
}

}  // namespace loaded_extent_detail

void KeepLoadedLength(GuestAddr block, uint32_t bytes) {
  rex::Runtime* runtime = rex::Runtime::current();
  if (!runtime) return;
  rex::SetBlockDataLength(runtime->heap(), block, bytes);
  // The remembered answers about the block (from anywhere inside it) no longer hold.
  loaded_extent_detail::known.clear();
  loaded_extent_detail::recent.fill({});
}

bool FindReadableExtent(GuestAddr at, LoadedExtent& out) {
  if (!at) return false;
  rex::Runtime* runtime = rex::Runtime::current();
  if (runtime && runtime->heap().Contains(at)) return FindLoadedExtent(at, out);
  out = {at, uint32_t(0x1'0000'0000ull - at)};
  return true;
}

}  // namespace qf
