/*
 * Implements guest events as a flag under a mutex with a condition variable, and the guest calls
 * that look a handle up and act on its object. Set raises the flag and wakes the waiters, and Wait
 * consumes it for an auto-reset event.
 */
#include "platform/xapi/xevent.h"

#include "rex/xstatus.h"

namespace qf::xapi {

void Event::Set() {
  {
    std::lock_guard lock(mutex_);
    signalled_ = true;
  }
  // Wakes all waiters even for an auto-reset event; each rechecks the flag under the mutex, so the
  // first one through clears it and the others sleep on.
  cv_.notify_all();
}

void Event::Reset() {
  std::lock_guard lock(mutex_);
  signalled_ = false;
}

bool Event::signalled() const {
  std::lock_guard lock(mutex_);
  return signalled_;
}

bool Event::Wait(std::optional<std::chrono::milliseconds> timeout) {
  std::unique_lock lock(mutex_);
  auto ready = [this] { return signalled_; };
  if (!timeout) {
    cv_.wait(lock, ready);
  } else if (!cv_.wait_for(lock, *timeout, ready)) {
    return false;
  }
  // Cleared under the same lock that saw it set, so one Set lets at most one auto-reset waiter
  // through.
  if (!manual_reset_) signalled_ = false;
  return true;
}

uint32_t CreateEventA(Guest g, GuestAddr security, uint32_t manual_reset, uint32_t initial_state,
                      GuestAddr name) {
  return AddObject(std::make_shared<Event>(manual_reset != 0, initial_state != 0));
}

uint32_t SetEvent(Guest g, uint32_t handle) {
  auto event = LookupObjectAs<Event>(handle);
  if (!event) {
    SetLastErrorCode(rex::kErrorInvalidHandle);
    return 0;
  }
  event->Set();
  return 1;
}

uint32_t ResetEvent(Guest g, uint32_t handle) {
  auto event = LookupObjectAs<Event>(handle);
  if (!event) {
    SetLastErrorCode(rex::kErrorInvalidHandle);
    return 0;
  }
  event->Reset();
  return 1;
}

uint32_t WaitForSingleObject(Guest g, uint32_t handle, uint32_t milliseconds) {
  auto object = LookupObjectAs<Waitable>(handle);
  if (!object) {
    SetLastErrorCode(rex::kErrorInvalidHandle);
    return kWaitFailed;
  }
  std::optional<std::chrono::milliseconds> timeout;
  // An empty time-out means to wait without limit. With 0 the flag is tested once and the answer
  // comes at once.
  if (milliseconds != kInfinite) timeout = std::chrono::milliseconds(milliseconds);
  return object->Wait(timeout) ? kWaitObject0 : kWaitTimeout;
}

}  // namespace qf::xapi
