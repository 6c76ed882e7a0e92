/*
 * Starts guest threads on host threads and serves the Win32-style calls on them, most of which
 * first turn a handle into a Thread. A started thread is referenced by the handle table and by a
 * registry here, so closing its handle leaves it running and still findable by its host id. The
 * registry gives up its references through a reset hook, which is registered when the registry is
 * first used.
 */
#include "platform/xapi/xthread.h"

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/guest_string.h"
#include "platform/xapi/xtime.h"
#include "rex/logging.h"
#include "rex/runtime.h"
#include "rex/thread_name.h"

namespace qf::xapi {
namespace {

// Every thread ever started, so that closing a handle never joins a running thread; joined when
// the objects of a runtime are reset. Never destroyed: the process may end with threads running.
struct Threads {
  std::mutex mutex;
  std::vector<std::shared_ptr<Thread>> all;
  uint32_t next_id = 1;
};
Threads& threads() {
  static auto* t = [] {
    auto* threads = new Threads;
    // The join happens with the mutex released, because an ending thread may still call
    // GetCurrentThreadId, which locks it. Threads whose handles are already closed are joined
    // here; one with an open handle keeps a reference until ResetObjects empties the handle table.
    AddResetHook([threads] {
      std::vector<std::shared_ptr<Thread>> joined;
      {
        std::lock_guard lock(threads->mutex);
        joined.swap(threads->all);
      }
      // Destroying the last reference resumes and joins the host thread.
      joined.clear();
    });
    return threads;
  }();
  return *t;
}

}  // namespace

bool Thread::Wait(std::optional<std::chrono::milliseconds> timeout) {
  return thread_->Wait(timeout);
}

uint32_t CreateThread(Guest g, GuestAddr security, uint32_t stack_size, GuestAddr entry,
                      uint32_t parameter, uint32_t flags, GuestAddr thread_id) {
  rex::Runtime* runtime = rex::Runtime::current();
  if (!entry || !runtime) {
    SetLastErrorCode(rex::kErrorInvalidParameter);
    return 0;
  }
  auto& t = threads();
  uint32_t id;
  {
    std::lock_guard lock(t.mutex);
    // The id is spent even if the start fails below: after a failed first call the next thread
    // gets 2.
    id = t.next_id++;
  }
  rex::GuestThread::Options options;
  options.entry = entry;
  options.argument = parameter;
  options.stack_size = stack_size;
  options.suspended = (flags & kCreateSuspended) != 0;
  options.name = rex::GuestThreadName(entry);
  auto guest = std::make_unique<rex::GuestThread>(*runtime, std::move(options));
  if (!guest->started()) {
    SetLastErrorCode(rex::kErrorNotEnoughMemory);
    return 0;
  }
  auto thread = std::make_shared<Thread>(std::move(guest));
  thread->set_id(id);
  {
    std::lock_guard lock(t.mutex);
    t.all.push_back(thread);
  }
  if (thread_id) g.set_u32(thread_id, id);
  return AddObject(thread);
}

uint32_t XSetThreadProcessor(Guest g, uint32_t handle, uint32_t processor) {
  auto thread = LookupObjectAs<Thread>(handle);
  if (!thread) {
    SetLastErrorCode(rex::kErrorInvalidHandle);
    return 0xFFFFFFFFu;
  }
  if (processor > 5) {
    SetLastErrorCode(rex::kErrorInvalidParameter);
    return 0xFFFFFFFFu;
  }
  int previous = thread->SetProcessor(int(processor));
  // A processor never set is stored as -1, which as unsigned would read as the failure value
  // 0xFFFFFFFF, so it is answered as 0. Setting 3 and then 5 on a new thread answers 0, then 3.
  return previous < 0 ? 0 : uint32_t(previous);
}

uint32_t ResumeThread(Guest g, uint32_t handle) {
  auto thread = LookupObjectAs<Thread>(handle);
  if (!thread) {
    SetLastErrorCode(rex::kErrorInvalidHandle);
    return 0xFFFFFFFFu;
  }
  return thread->guest_thread().Resume();
}

uint32_t GetExitCodeThread(Guest g, uint32_t handle, GuestAddr exit_code) {
  auto thread = LookupObjectAs<Thread>(handle);
  if (!thread) {
    SetLastErrorCode(rex::kErrorInvalidHandle);
    return 0;
  }
  if (!exit_code) {
    SetLastErrorCode(rex::kErrorInvalidParameter);
    return 0;
  }
  const rex::GuestThread& t = thread->guest_thread();
  // A thread that itself exits with 259 cannot be told from one that is still running.
  g.set_u32(exit_code, t.finished() ? uint32_t(t.exit_code()) : kStillActive);
  return 1;
}

uint32_t GetCurrentThreadId(Guest g) {
  auto& t = threads();
  std::lock_guard lock(t.mutex);
  for (const auto& thread : t.all) {
    if (thread->guest_thread().host_id() == std::this_thread::get_id()) return thread->id();
  }
  return 0;
}

void SetThreadName(Guest g, uint32_t thread_id, GuestAddr name) {
  if (!name) return;
  // A caller that is not in the registry has id 0, so for it 0 also means the calling thread.
  if (thread_id != 0xFFFFFFFFu && thread_id != GetCurrentThreadId(g)) return;
  std::string text = ReadGuestString(g.base, name, rex::kMaxThreadNameLength);
  // An empty name would only wipe out the one the thread has.
  if (!text.empty()) rex::SetCurrentThreadName(text);
}

uint32_t SleepEx(Guest g, uint32_t milliseconds, uint32_t alertable) {
  // True means that the test clock was running on entry and the sleep is over or was given up, so
  // no real sleep may follow. Without the test clock, the end of threads is checked once, before
  // the real sleep, which then runs its full length.
  if (SleepOnTestClock(milliseconds, &ThreadsEnding)) return 0;
  if (!ThreadsEnding()) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  return 0;
}

bool ThreadsEnding() {
  return ObjectsResetting();
}

}  // namespace qf::xapi
