#include "quillfang_pch.h"

#include "core/files/loaded_extent.h"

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
  static std::unordered_map<GuestAddr, LoadedExtent> known;
  auto it = known.find(at);
  if (it != known.end() && heap.BlockSize(it->second.start) == it->second.size) {
    out = it->second;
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
  known[at] = out;
  return true;
}

}  // namespace qf
