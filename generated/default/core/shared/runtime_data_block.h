// Guest data that no image word holds (texts, tables) laid out once per runtime in a heap block:
// the block starts with a magic word, and a block whose runtime or magic word no longer matches
// (a new runtime, a heap that reused the block) is laid out again.
#pragma once

#include <atomic>

#include "rex/runtime.h"

namespace qf {

struct RuntimeDataBlock {
  std::atomic<rex::Runtime*> owner{nullptr};
  std::atomic<GuestAddr> block{0};
};

// The block of `size` bytes (the magic word at +0 included), `fill(block)` writing the rest when
// it is laid out; 0 without a runtime or memory.
template <class Fill>
GuestAddr CachedDataBlock(Guest g, RuntimeDataBlock& cache, uint32_t magic, uint32_t size,
                          Fill fill) {
  rex::Runtime* rt = rex::Runtime::current();
  if (!rt) return 0;
  GuestAddr b = cache.block.load();
  if (cache.owner.load() == rt && b && g.u32(b) == magic) return b;
  b = rt->heap().Alloc(size, 4);
  if (!b) return 0;
  g.set_u32(b, magic);
  fill(b);
  cache.block.store(b);
  cache.owner.store(rt);
  return b;
}

}  // namespace qf
