// The handle table behind the Win32-style wrappers of the game image (files, events, threads), and
// the calling thread's last error. Handles are non-zero, never 0xFFFFFFFF, and never reused while
// the process runs. Thread-safe: any guest thread may create, use and close handles.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "rex/ppc/guest.h"

namespace qf::xapi {

using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kInvalidHandleValue = 0xFFFFFFFFu;

// The Win32 error codes the wrappers report through GetLastError are in rex/xstatus.h.

// Wait results.
inline constexpr uint32_t kWaitObject0 = 0;
inline constexpr uint32_t kWaitTimeout = 258;
inline constexpr uint32_t kWaitFailed = 0xFFFFFFFFu;
inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;

class XObject {
 public:
  virtual ~XObject() = default;
};

// An object a guest thread can wait on.
class Waitable : public XObject {
 public:
  // True once signalled (an auto-reset event is consumed by the wait that sees it); false on
  // time-out. No timeout waits forever.
  virtual bool Wait(std::optional<std::chrono::milliseconds> timeout) = 0;
};

// Registers an object and answers its new handle.
uint32_t AddObject(std::shared_ptr<XObject> object);
// The object of a handle, when it is one of type T.
std::shared_ptr<XObject> LookupObject(uint32_t handle);
template <class T>
std::shared_ptr<T> LookupObjectAs(uint32_t handle) {
  return std::dynamic_pointer_cast<T>(LookupObject(handle));
}
// Forgets the handle; false when it was not open.
bool RemoveObject(uint32_t handle);
uint32_t OpenHandleCount();

// The calling host thread's last error (each guest thread runs on its own host thread).
uint32_t LastError();
void SetLastErrorCode(uint32_t error);

// The guest-facing routines: close any handle (1, or 0 with error 6 for a handle that is not
// open), and the calling thread's last error.
uint32_t CloseHandle(Guest g, uint32_t handle);
uint32_t GetLastError(Guest g);

// Work to do when the objects of a finished runtime are dropped (drain outstanding I/O, join
// threads). Registered once by each kind of object; run in registration order by ResetObjects.
void AddResetHook(std::function<void()> hook);
// Runs the reset hooks and closes every handle. For the end of a test and of a runtime: nothing may
// still write into the guest memory of that runtime afterwards.
void ResetObjects();
// True while ResetObjects runs: the threads of that runtime are being joined (see ThreadsEnding).
bool ObjectsResetting();

}  // namespace qf::xapi
