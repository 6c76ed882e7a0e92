/*
 * Fills the guest's memory-status record from the runtime's heap: the total is the span between
 * the heap's bounds, and what is in use comes off it, never below 0. Without a current runtime
 * nothing counts as used.
 */
#include "platform/xapi/memory_status.h"

#include "rex/runtime.h"

namespace qf::system {

void MemoryStatusQuery(rex::Guest g, rex::GuestAddr status) {
  auto& s = g.ref<MemoryStatus>(status);
  uint64_t total = uint64_t(rex::kGuestHeapEnd) - rex::kGuestHeapBegin;
  uint64_t used = 0;
  if (rex::Runtime* rt = rex::Runtime::current()) used = rt->heap().bytes_in_use();
  uint32_t available = uint32_t(used >= total ? 0 : total - used);
  s.length = 32u;
  s.load = 0u;
  s.total_physical = uint32_t(total);
  s.available_physical = available;
  s.total_page_file = 0u;
  s.available_page_file = 0u;
  s.total_virtual = uint32_t(total);
  s.available_virtual = available;
}

}  // namespace qf::system
