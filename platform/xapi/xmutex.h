// Mutexes of the Win32-style layer: owned by one thread at a time and recursive for that thread.
// A wait on the handle (WaitForSingleObject) takes ownership; ReleaseMutex gives one level back.
// Each guest thread runs on its own host thread, so the host thread is the owner. Thread-safe.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/xapi/xobject.h"
#include "rex/xstatus.h"

namespace qf::xapi {

class Mutex : public Waitable {
 public:
  explicit Mutex(bool initially_owned);
  // Takes ownership, or one more level of it when the calling thread owns the mutex already.
  bool Wait(std::optional<std::chrono::milliseconds> timeout) override;
  // Gives one level back; false when the calling thread does not own the mutex.
  bool Release();
  // True when the calling thread owns the mutex.
  bool OwnedByCallingThread();

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::thread::id owner_;
  uint32_t depth_ = 0;
};

// A new unnamed mutex (a name, when given, is ignored), owned by the calling thread when
// `initial_owner` is non-zero.
uint32_t CreateMutexA(Guest g, GuestAddr security, uint32_t initial_owner, GuestAddr name);
// 1, or 0 with error 288 when the calling thread does not own it (6 for a handle that is not a
// mutex).
uint32_t ReleaseMutex(Guest g, uint32_t handle);

}  // namespace qf::xapi
