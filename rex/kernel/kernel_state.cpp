/*
 * Publishes the current kernel state through one atomic pointer, set on construction and read by
 * kernel_state(), and records the title's end as a flag bit.
 */
#include "rex/kernel/kernel_state.h"

#include "rex/logging.h"
#include "rex/runtime.h"
#include "rex/xstatus.h"

namespace rex::system {
namespace {
std::atomic<KernelState*> g_kernel_state{nullptr};
}

KernelState::KernelState(Runtime& runtime) : runtime_(runtime) {
  g_kernel_state.store(this);
}

KernelState::~KernelState() {
  KernelState* self = this;
  // Clears the pointer only if it still names this object, so a state constructed later stays
  // current.
  g_kernel_state.compare_exchange_strong(self, nullptr);
}

uint8_t* KernelState::memory_base() const {
  return runtime_.base();
}

void KernelState::TerminateTitle() {
  // fetch_or returns the earlier flags, so one caller alone logs the end, even when several race.
  if (title_flags_.fetch_or(kTitleTerminated) & kTitleTerminated) return;
  CoreLog().info("title {:08X} terminated", title_id());
}

KernelState* kernel_state() {
  return g_kernel_state.load(std::memory_order_acquire);
}

}  // namespace rex::system

namespace rex::kernel {
uint32_t InitializeKernel(system::KernelState&) {
  CoreLog().debug("kernel ready: its exports answer through the function table");
  return rex::kStatusSuccess;
}
}  // namespace rex::kernel
