/*
 * Maps a kind to the allocator's attribute word; allocating and freeing share that mapping, so any
 * kind besides 1 and 2 falls to ordinary heap.
 */
#include "core/files/memory_kinds.h"

#include "platform/crt/crt.h"

namespace qf {

uint32_t MemoryKindAttributes(int32_t kind) {
  if (kind == 1) return 0xBC000000u;
  if (kind == 2) return 0xAC000000u;
  return 0x31000000u;
}

GuestAddr AllocMemoryOfKind(Guest g, uint32_t size, int32_t kind) {
  return crt::SdkAlloc(g, size, MemoryKindAttributes(kind));
}

void FreeMemoryOfKind(Guest g, GuestAddr block, int32_t kind) {
  crt::SdkFree(g, block, MemoryKindAttributes(kind));
}

}  // namespace qf
