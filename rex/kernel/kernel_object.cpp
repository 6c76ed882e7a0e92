/*
 * Implements the shared reference count and turns the guest's timeout into the duration that the
 * derived object's WaitSignalled takes.
 */
#include "rex/kernel/kernel_object.h"

#include "rex/xstatus.h"

namespace rex::system {

XObject::XObject(KernelState* kernel_state, Type type) : kernel_state_(kernel_state), type_(type) {}

XObject::~XObject() = default;

void XObject::Retain() {
  ref_count_.fetch_add(1, std::memory_order_relaxed);
}

void XObject::Release() {
  // The old count is returned, so 1 means this was the last reference.
  if (ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

uint32_t XObject::Wait(uint32_t, uint32_t, bool, const int64_t* timeout) {
  std::optional<std::chrono::nanoseconds> limit;
  if (timeout) {
    // Dropping the sign makes -10000 and 10000 both 1 ms.
    int64_t units = *timeout < 0 ? -*timeout : *timeout;
    limit = std::chrono::nanoseconds(units) * 100;
  }
  return WaitSignalled(limit) ? rex::kStatusSuccess : rex::kStatusTimeout;
}

}  // namespace rex::system
