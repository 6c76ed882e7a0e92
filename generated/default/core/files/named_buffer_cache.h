// The named-buffer cache of unpacked files, as far as the debug read-out asks it.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kNamedBufferRecords = 0x82991C60;  // 50 records of 48 bytes
inline constexpr uint32_t kNamedBufferCount = 50;
inline constexpr uint32_t kNamedBufferRecordSize = 48;
inline constexpr GuestAddr kNamedBufferCacheCountFreeEntry = 0x8242A8E0;

// Records whose packed-blob word is 0.
uint32_t NamedBufferCacheCountFree(Guest g);

}  // namespace qf
