// The system library's memory-status query (a wrapper over the kernel's memory statistics), as the
// game's debug read-out asks it.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::system {

// The 32-byte status record, big-endian.
struct MemoryStatus {
  rex::be<uint32_t> length;               // +0: 32
  rex::be<uint32_t> load;                 // +4: 0
  rex::be<uint32_t> total_physical;       // +8
  rex::be<uint32_t> available_physical;   // +12
  rex::be<uint32_t> total_page_file;      // +16: 0
  rex::be<uint32_t> available_page_file;  // +20: 0
  rex::be<uint32_t> total_virtual;        // +24
  rex::be<uint32_t> available_virtual;    // +28
};
static_assert(sizeof(MemoryStatus) == 32);

// Fills the record at `status`. Guest memory here is the runtime's guest heap: its size is the
// total (physical and virtual alike) and what it has not handed out is available.
void MemoryStatusQuery(rex::Guest g, rex::GuestAddr status);

}  // namespace qf::system
