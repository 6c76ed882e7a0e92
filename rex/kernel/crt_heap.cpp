/*
 * Checks the request, allocates the block from the guest heap and records it in the runtime, whose
 * non-zero base then refuses a second set-up.
 */
#include "rex/kernel/crt_heap.h"

#include "rex/logging.h"
#include "rex/runtime.h"

namespace rex::kernel::crt {

bool InitHeap(uint32_t size_mb, Runtime& runtime) {
  if (runtime.crt_heap_base()) {
    CoreLog().error("the guest C runtime heap is set up already");
    return false;
  }
  if (size_mb == 0 || size_mb > 1024) {
    CoreLog().error("guest C runtime heap of {} MiB: the size must be 1 to 1024 MiB", size_mb);
    return false;
  }
  // The size limit keeps this shift within 32 bits: 1024 MiB gives 0x40000000.
  uint32_t size = size_mb << 20;
  uint32_t base = runtime.heap().Alloc(size, 1u << 16);
  if (!base) {
    CoreLog().error("no guest memory for a C runtime heap of {} MiB", size_mb);
    return false;
  }
  runtime.SetCrtHeap(base, size);
  CoreLog().debug("guest C runtime heap: {} MiB at 0x{:08X}", size_mb, base);
  return true;
}

}  // namespace rex::kernel::crt
