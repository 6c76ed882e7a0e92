// Events and waits of the Win32-style layer: manual- and auto-reset events, and waits with a
// time-out on any waitable handle (events and threads). Thread-safe.
#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/xapi/xobject.h"

namespace qf::xapi {

class Event : public Waitable {
 public:
  Event(bool manual_reset, bool signalled) : manual_reset_(manual_reset), signalled_(signalled) {}
  void Set();
  void Reset();
  bool signalled() const;
  bool Wait(std::optional<std::chrono::milliseconds> timeout) override;

 private:
  const bool manual_reset_;
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool signalled_;
};

// A new unnamed event (a name, when given, is ignored); 0 never happens short of memory.
uint32_t CreateEventA(Guest g, GuestAddr security, uint32_t manual_reset, uint32_t initial_state,
                      GuestAddr name);
uint32_t SetEvent(Guest g, uint32_t handle);
uint32_t ResetEvent(Guest g, uint32_t handle);
// 0 when signalled, 258 on time-out, 0xFFFFFFFF (error 6) for a handle that cannot be waited on.
// A time-out of 0 only polls; 0xFFFFFFFF waits forever.
uint32_t WaitForSingleObject(Guest g, uint32_t handle, uint32_t milliseconds);

}  // namespace qf::xapi
