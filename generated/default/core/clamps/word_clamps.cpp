/*
 * Both clamps read a guest word as signed 16.16, limit it and store it back in place, even when
 * unchanged.
 */
#include "quillfang_pch.h"

#include "core/clamps/word_clamps.h"

#include <algorithm>

namespace qf {

using rex::ppc::Fixed16;

void ClampWordToRange(Guest g, GuestAddr scale, GuestAddr word) {
  const auto& r = g.ref<ScaleRecord>(scale);
  int32_t lo = Fixed16(r.lowBound);
  int32_t hi = Fixed16(r.highBound);
  int32_t v = int32_t(g.u32(word));
  if (v > hi) {
    v = hi;
  } else if (v < lo) {
    v = lo;
  }
  g.set_u32(word, uint32_t(v));
}

void ClampWordAboveFloor(Guest g, GuestAddr, GuestAddr word) {
  constexpr int32_t kFloor = Fixed16(-384);
  // The compare must be signed: unsigned, every positive position would rank below the floor's
  // 0xFE800000 and be replaced by it.
  g.set_u32(word, uint32_t(std::max(int32_t(g.u32(word)), kFloor)));
}

}  // namespace qf
