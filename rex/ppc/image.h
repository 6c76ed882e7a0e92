// This program's image layout. The indirect-call fast path is inlined into translated code, so its
// bounds are compile-time constants; Runtime::Setup checks the image description against them.
#pragma once

#include <cstdint>

namespace rex {

inline constexpr uint32_t kCodeBase = 0x82410000u;
inline constexpr uint32_t kCodeSize = 0x004FAB3Cu;
inline constexpr uint32_t kImageBase = 0x82000000u;
inline constexpr uint32_t kImageSize = 0x00A50000u;
// One 8-byte host pointer per 4-byte guest instruction, right after the image.
inline constexpr uint32_t kIndirectTableBase = kImageBase + kImageSize;  // 0x82A50000
// The fast-path bound is 64 KiB past the code size, as the translated code was built with.
inline constexpr uint32_t kIndirectBound = 0x0050AB3Cu;

}  // namespace rex
