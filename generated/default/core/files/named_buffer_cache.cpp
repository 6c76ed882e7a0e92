#include "quillfang_pch.h"

#include "core/files/named_buffer_cache.h"

namespace qf {

uint32_t NamedBufferCacheCountFree(Guest g) {
  uint32_t n = 0;
  for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
    n += g.u32(kNamedBufferRecords + kNamedBufferRecordSize * i) == 0;
  }
  return n;
}

}  // namespace qf
