/*
 * A depth count and owner id, both guarded by a briefly held lock, form the recursive mutex;
 * waiters sleep until the depth is 0, and the guest calls reach it by handle.
 */
#include "platform/xapi/xmutex.h"

namespace qf::xapi {

Mutex::Mutex(bool initially_owned) {
  if (initially_owned) {
    owner_ = std::this_thread::get_id();
    depth_ = 1;
  }
}

bool Mutex::Wait(std::optional<std::chrono::milliseconds> timeout) {
  std::unique_lock lock(mutex_);
  auto me = std::this_thread::get_id();
  // Without this shortcut the owner would wait on its own non-zero depth.
  if (depth_ && owner_ == me) {
    ++depth_;
    return true;
  }
  auto free = [this] { return depth_ == 0; };
  if (!timeout) {
    cv_.wait(lock, free);
  } else if (!cv_.wait_for(lock, *timeout, free)) {
    return false;
  }
  owner_ = me;
  depth_ = 1;
  return true;
}

bool Mutex::OwnedByCallingThread() {
  std::lock_guard lock(mutex_);
  return depth_ && owner_ == std::this_thread::get_id();
}

bool Mutex::Release() {
  {
    std::lock_guard lock(mutex_);
    if (!depth_ || owner_ != std::this_thread::get_id()) return false;
    // Depth 2 becomes 1 and stays owned; only reaching 0 wakes a waiter.
    if (--depth_) return true;
    owner_ = {};
  }
  cv_.notify_one();
  return true;
}

uint32_t CreateMutexA(Guest g, GuestAddr security, uint32_t initial_owner, GuestAddr name) {
  return AddObject(std::make_shared<Mutex>(initial_owner != 0));
}

uint32_t ReleaseMutex(Guest g, uint32_t handle) {
  auto mutex = LookupObjectAs<Mutex>(handle);
  if (!mutex) {
    SetLastErrorCode(rex::kErrorInvalidHandle);
    return 0;
  }
  if (!mutex->Release()) {
    SetLastErrorCode(rex::kErrorNotOwner);
    return 0;
  }
  return 1;
}

}  // namespace qf::xapi
