// Threads of the Win32-style layer: each guest thread runs on its own host thread with its own
// context and guest stack (rex::GuestThread). Created running or suspended, assigned to one of the
// console's six hardware threads, resumed; the handle is waitable and signalled when the entry
// returns. Closing the handle does not stop the thread. Thread-safe.
#pragma once

#include <memory>

#include "platform/xapi/xobject.h"
#include "rex/guest_thread.h"

namespace qf::xapi {

inline constexpr uint32_t kCreateSuspended = 4;
// The exit code a thread reports while it has not ended (STILL_ACTIVE).
inline constexpr uint32_t kStillActive = 259;

class Thread : public Waitable {
 public:
  explicit Thread(std::unique_ptr<rex::GuestThread> thread) : thread_(std::move(thread)) {}
  bool Wait(std::optional<std::chrono::milliseconds> timeout) override;
  rex::GuestThread& guest_thread() { return *thread_; }
  // The hardware thread set by XSetThreadProcessor (-1 before).
  int processor() const { return processor_.load(); }
  int SetProcessor(int processor) { return processor_.exchange(processor); }
  uint32_t id() const { return id_; }
  void set_id(uint32_t id) { id_ = id; }

 private:
  std::unique_ptr<rex::GuestThread> thread_;
  std::atomic<int> processor_{-1};
  uint32_t id_ = 0;
};

// Starts a guest thread at `entry` with `parameter` in r3 (a stack size of 0 takes the default).
// Flag 4 creates it suspended. Writes the thread id when `thread_id` is not 0. Answers the handle,
// or 0 (error 8) when the thread cannot be had, or 0 (error 87) for a null entry.
uint32_t CreateThread(Guest g, GuestAddr security, uint32_t stack_size, GuestAddr entry,
                      uint32_t parameter, uint32_t flags, GuestAddr thread_id);
// Records the hardware thread (0-5) the thread belongs to; answers the previous one, or
// 0xFFFFFFFF (error 6 or 87) for a handle that is not a thread or a number above 5.
uint32_t XSetThreadProcessor(Guest g, uint32_t handle, uint32_t processor);
// Lets a suspended thread run; answers the previous suspend count, or 0xFFFFFFFF (error 6).
uint32_t ResumeThread(Guest g, uint32_t handle);
// Writes the thread's exit code (the low word of r3 when its entry returned), or kStillActive
// while it has not ended (suspended or running), to `exit_code`; answers 1. Answers 0 (error 6)
// for a handle that is not a thread, or 0 (error 87) when `exit_code` is 0.
uint32_t GetExitCodeThread(Guest g, uint32_t handle, GuestAddr exit_code);
// The id of the calling thread (as CreateThread wrote it), or 0 for a thread it did not start.
uint32_t GetCurrentThreadId(Guest g);
// Names a thread for debuggers and crash reports (the zero-terminated guest text `name`, cut to
// the 15 characters the host keeps; an empty text leaves the name the host gave). Only the calling
// thread can be named: `thread_id` is its id or 0xFFFFFFFF; any other id is ignored.
void SetThreadName(Guest g, uint32_t thread_id, GuestAddr name);
// Sleeps `milliseconds` (on the test clock while one runs, see xtime.h); answers 0. Nothing is
// queued to guest threads here, so an alertable sleep is never cut short; while threads are ending
// (below) it answers at once.
uint32_t SleepEx(Guest g, uint32_t milliseconds, uint32_t alertable);

// True while the objects of a runtime are reset and its threads joined (the end of a test). A guest
// thread that otherwise runs for the life of the process (the game's sound thread) returns at its
// next wait when it sees this, so that no thread outlives its guest memory. The process never
// ends that way, so the game itself never sees it set.
bool ThreadsEnding();

}  // namespace qf::xapi
