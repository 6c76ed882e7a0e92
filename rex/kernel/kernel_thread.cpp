/*
 * Ties a guest thread's life to its kernel object's reference count. A thread that may run holds a
 * reference to its own object, taken in Create or on the first Resume and given back in OnExit.
 * The mutex guards the two flags that keep this reference from being taken or dropped twice.
 */
#include "rex/kernel/kernel_thread.h"

#include "rex/kernel/kernel_state.h"
#include "rex/logging.h"
#include "rex/xstatus.h"

namespace rex::system {

XThread::XThread(KernelState& kernel_state, uint32_t thread_id)
    : XObject(&kernel_state, Type::kThread), thread_id_(thread_id) {}

// Runs on another thread, or on this thread itself when its own exit dropped the last reference
// (GuestThread then detaches).
XThread::~XThread() = default;

object_ref<XThread> XThread::Create(KernelState& kernel_state, Params params) {
  object_ref<XThread> thread(new XThread(kernel_state, kernel_state.AllocateThreadId()));
  XThread* self = thread.get();
  if (!params.suspended) {
    // Taken before the GuestThread exists, because an unsuspended thread may finish before Create
    // returns. The exit callback holds only a raw pointer and relies on this reference.
    self->running_reference_ = true;
    self->Retain();
  }
  GuestThread::Options options{.entry = params.entry,
                               .argument = params.argument,
                               .stack_size = params.stack_size,
                               .suspended = params.suspended,
                               .hardware_thread = params.hardware_thread,
                               .name = std::move(params.name),
                               .on_exit = [self] { self->OnExit(); }};
  self->guest_ = std::make_unique<GuestThread>(kernel_state.runtime(), std::move(options));
  if (!self->guest_->started()) {
    CoreLog().error("cannot create guest thread '{}': no guest memory for its stack",
                    self->guest_->name());
    // With no thread to reach OnExit, the self-reference is dropped here; otherwise the object
    // would never be deleted.
    if (self->running_reference_) {
      self->running_reference_ = false;
      self->Release();
    }
    return nullptr;
  }
  return thread;
}

uint32_t XThread::Resume(uint32_t* previous) {
  {
    std::lock_guard lock(mutex_);
    // Retaining comes before the thread is let go, since it could exit at once. After the exit no
    // reference is taken, as nothing would release it.
    if (!exited_ && !running_reference_) {
      running_reference_ = true;
      Retain();
    }
  }
  uint32_t count = guest_->Resume();
  if (previous) *previous = count;
  return rex::kStatusSuccess;
}

void XThread::OnExit() {
  bool had_reference;
  {
    std::lock_guard lock(mutex_);
    exited_ = true;
    // Cleared under the lock but released outside it, because the release may destroy the mutex
    // too.
    had_reference = std::exchange(running_reference_, false);
  }
  if (had_reference) Release();  // may delete this thread object
}

bool XThread::WaitSignalled(std::optional<std::chrono::nanoseconds> timeout) {
  if (!timeout) return guest_->Wait();
  // Rounds up so that a short wait does not become a zero one: 100 ns waits 1 ms.
  return guest_->Wait(std::chrono::ceil<std::chrono::milliseconds>(*timeout));
}

}  // namespace rex::system
