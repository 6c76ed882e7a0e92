// The guest C runtime heap, set up by the host only when the image description asks for it.
#pragma once

#include <cstdint>

namespace rex {
class Runtime;
}

namespace rex::kernel::crt {

// Reserves `size_mb` MiB of guest memory for the guest C runtime's heap. False (with a log line)
// for a size of 0 or one the guest heap cannot give, or when a heap was set up already.
bool InitHeap(uint32_t size_mb, Runtime& runtime);

}  // namespace rex::kernel::crt
