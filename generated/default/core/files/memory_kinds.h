// Game allocations by memory kind: kind 1 and 2 are physical memory the graphics device can read,
// every other kind is ordinary heap. Blocks of either physical kind may be freed with either kind.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr int32_t kMemoryKindGpu = 1;        // almost every caller
inline constexpr int32_t kMemoryKindStreaming = 2;  // the asynchronous loader, the sound thread

// The system allocator's attribute word of a kind: 0xBC000000 (kind 1), 0xAC000000 (kind 2),
// 0x31000000 (any other). None asks for zero fill.
uint32_t MemoryKindAttributes(int32_t kind);

// A block of `size` bytes, or 0 when the allocator cannot serve it.
GuestAddr AllocMemoryOfKind(Guest g, uint32_t size, int32_t kind);
// Frees a block of AllocMemoryOfKind; 0 is ignored.
void FreeMemoryOfKind(Guest g, GuestAddr block, int32_t kind);

}  // namespace qf
