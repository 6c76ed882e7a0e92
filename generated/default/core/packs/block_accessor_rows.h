// The main-pack block accessors GetBlock1 .. GetBlock154, built by rule from their guest order:
// 40 bytes apart from GetBlock1, the block numbers in the runs below. Blocks from 101 on are
// also reached with GetBlockAfter100.
#pragma once

#include <array>
#include <cstdint>

#include "core/packs/resource_pack.h"

namespace qf::block_accessors {

struct BlockRun {
  uint8_t first;
  uint8_t last;
};
// In guest order: 1, 2, 148 to 154, then 3 to 100 without 16, 28, 39 to 41 and 83.
inline constexpr BlockRun kRuns[] = {{1, 2},   {148, 154}, {3, 15},  {17, 27},
                                     {29, 38}, {42, 82},   {84, 100}};
inline constexpr GuestAddr kFirstAccessor = 0x82499188;
inline constexpr uint32_t kAccessorStride = 40;

constexpr size_t CountAccessors() {
  size_t n = 0;
  for (const BlockRun& r : kRuns) n += size_t(r.last - r.first + 1);
  return n;
}

inline constexpr auto kBlockAccessors = [] {
  std::array<BlockAccessor, CountAccessors()> rows{};
  size_t k = 0;
  for (const BlockRun& r : kRuns) {
    for (uint32_t n = r.first; n <= r.last; ++n, ++k) {
      rows[k] = {GuestAddr(kFirstAccessor + kAccessorStride * k), uint8_t(n)};
    }
  }
  return rows;
}();

static_assert(kBlockAccessors.size() == 101);
static_assert(kBlockAccessors[2].address == 0x824991D8 && kBlockAccessors[2].block == 148);
static_assert(kBlockAccessors[9].address == 0x824992F0 && kBlockAccessors[9].block == 3);
static_assert(kBlockAccessors.back().address == 0x8249A128 && kBlockAccessors.back().block == 100);

}  // namespace qf::block_accessors
