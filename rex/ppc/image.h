// This program's image layout. The indirect-call fast path is inlined into translated code, so its
// bounds are compile-time constants; Runtime::Setup checks the image description against them.
#pragma once

#include <bit>
#include <cstdint>

namespace rex {

inline constexpr uint32_t kCodeBase = 0x82410000u;
inline constexpr uint32_t kCodeSize = 0x004FAB3Cu;
inline constexpr uint32_t kImageBase = 0x82000000u;
inline constexpr uint32_t kImageSize = 0x00A50000u;

// The guest data the runtime lays out for the game (see RuntimeData): run-time class tables, the
// guest addresses of host routines those tables hold, data blocks. Between the guest heap and the
// GPU register window.
inline constexpr uint32_t kRuntimeDataBegin = 0x7E000000u;
inline constexpr uint32_t kRuntimeDataEnd = 0x7F000000u;

// The indirect-call table, right after the image: one 8-byte host pointer per 4-byte guest word
// from the runtime's data to the end of the image. Besides the code it covers the guest addresses
// of host routines the runtime hands out and every word of the image, so that a class table's word
// is answered by one bound test and one load wherever it points. 148 MiB of guest addresses, of
// which only the pages of registered slots are ever touched.
inline constexpr uint32_t kIndirectFirst = kRuntimeDataBegin;
inline constexpr uint32_t kIndirectTableBase = kImageBase + kImageSize;  // 0x82A50000
inline constexpr uint32_t kIndirectSlots = (kIndirectTableBase - kIndirectFirst) / 4;

// The slot index of `guest`: below kIndirectSlots when the table covers it. The offset's two low
// bits are rotated to the top, so that a target that is not a multiple of 4 (whose 8-byte read
// would straddle two slots) fails the same single bound test as an address outside the table.
constexpr uint32_t IndirectSlotIndex(uint32_t guest) {
  return std::rotr(uint32_t(guest - kIndirectFirst), 2);
}
// Where slot `index` (below kIndirectSlots) lies in guest memory.
constexpr uint64_t IndirectSlotOffset(uint32_t index) {
  return kIndirectTableBase + uint64_t(index) * 8;
}
static_assert(kCodeBase >= kIndirectFirst && kCodeBase + kCodeSize <= kIndirectTableBase);

}  // namespace rex
