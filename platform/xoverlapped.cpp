/*
 * Completes overlapped requests whose outcome is already known when they begin. BeginOverlapped
 * marks the record pending and queues the outcome; the completion thread, or a caller of
 * ReleaseCompletions, takes it off the queue and writes it. The write runs with the engine's mutex
 * released, so `writing` counts the completions that have left the queue but are not yet in guest
 * memory. Draining and resetting rely on that count as well as on the queue.
 */
#include "platform/xoverlapped.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/xevent.h"
#include "platform/xobject.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/sync.h"

namespace qf::xapi {
namespace {

struct Pending {
  uint8_t* base;
  GuestAddr overlapped;
  Completion completion;
};

// One completion thread for the process, started on first use and never stopped; resetting the
// objects of a runtime drops what is queued and waits for a completion being written, so nothing
// is written into that runtime's memory afterwards.
struct Engine {
  std::mutex mutex;
  std::condition_variable wake;
  std::condition_variable idle;
  std::deque<Pending> queue;
  bool hold = false;
  int writing = 0;
};

void Write(const Pending& p) {
  auto& r = *reinterpret_cast<XOverlapped*>(rex::HostPtr(p.base, p.overlapped));
  r.count = p.completion.count;
  r.extended_error = p.completion.extended_error;
  // The event and routine are read before the status is stored: once the status is no longer
  // pending, the guest may reuse the record.
  uint32_t event = r.event;
  uint32_t routine = r.completion_routine;
  rex::ppc::StoreReleaseU32(p.base, p.overlapped, p.completion.result);
  if (event) {
    // Set after the status store, so a thread woken by the event finds the result in the record. A
    // handle that yields no Event is passed over.
    if (auto e = LookupObjectAs<Event>(event)) e->Set();
  }
  if (routine) {
    REX_LOG_ONCE(rex::SystemLog(), warn,
                 "completion routine 0x{:08X} of an asynchronous request is not called; the "
                 "record and its event report the completion",
                 routine);
  }
}

void Run(Engine* e) {
  std::unique_lock lock(e->mutex);
  for (;;) {
    e->wake.wait(lock, [e] { return !e->hold && !e->queue.empty(); });
    Pending p = e->queue.front();
    e->queue.pop_front();
    // Raised before the mutex is released; otherwise a drain or reset could see an empty queue and
    // no writer while this completion is still to be written.
    ++e->writing;
    lock.unlock();
    Write(p);
    lock.lock();
    --e->writing;
    e->idle.notify_all();
  }
}

Engine& engine() {
  static Engine* e = [] {
    auto* engine = new Engine;
    std::thread(Run, engine).detach();
    AddResetHook([engine] {
      std::unique_lock lock(engine->mutex);
      engine->queue.clear();
      engine->hold = false;
      // The wait releases the mutex, which the writing thread needs to lower its count.
      engine->idle.wait(lock, [engine] { return engine->writing == 0; });
    });
    return engine;
  }();
  return *e;
}

bool StillRunning(Guest g, GuestAddr overlapped) {
  return rex::ppc::LoadAcquireU32(g.base, overlapped) == kResultIoPending;
}

}  // namespace

uint32_t BeginOverlapped(Guest g, GuestAddr overlapped, Completion completion) {
  // Without a record the request counts as synchronous: the caller gets the result itself, and the
  // count and extended error go nowhere.
  if (!overlapped) return completion.result;
  // Must come before the push: the completion thread could otherwise write the final status first,
  // and this store would turn it back to pending for good.
  rex::ppc::StoreReleaseU32(g.base, overlapped, kResultIoPending);
  auto& e = engine();
  {
    std::lock_guard lock(e.mutex);
    e.queue.push_back({g.base, overlapped, completion});
  }
  e.wake.notify_one();
  return kResultIoPending;
}

uint32_t XGetOverlappedResult(Guest g, GuestAddr overlapped, GuestAddr count_out, uint32_t wait) {
  // Polls the record every millisecond, so while completions are held this returns only after
  // another thread releases them.
  if (wait) {
    while (StillRunning(g, overlapped)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  } else if (StillRunning(g, overlapped)) {
    return kResultIoIncomplete;
  }
  const auto& r = g.ref<XOverlapped>(overlapped);
  if (count_out) g.set_u32(count_out, r.count);
  return r.status;
}

uint32_t XGetOverlappedExtendedError(Guest g, GuestAddr overlapped) {
  if (StillRunning(g, overlapped)) return kResultIoIncomplete;
  const auto& r = g.ref<XOverlapped>(overlapped);
  // Falls back to the status when no extended error was given: extended error 0 with status 5
  // answers 5.
  return r.extended_error ? r.extended_error.get() : r.status.get();
}

void HoldCompletions(bool hold) {
  auto& e = engine();
  {
    std::lock_guard lock(e.mutex);
    e.hold = hold;
  }
  e.wake.notify_one();
}

size_t ReleaseCompletions(size_t count) {
  auto& e = engine();
  size_t done = 0;
  std::unique_lock lock(e.mutex);
  // Takes from the front of the queue whether or not completions are held, and looks at the queue
  // afresh after each write, since the mutex was released meanwhile.
  while (done < count && !e.queue.empty()) {
    Pending p = e.queue.front();
    e.queue.pop_front();
    ++e.writing;
    lock.unlock();
    Write(p);
    lock.lock();
    --e.writing;
    ++done;
  }
  e.idle.notify_all();
  return done;
}

size_t HeldCompletions() {
  auto& e = engine();
  std::lock_guard lock(e.mutex);
  return e.hold ? e.queue.size() : 0;
}

void DrainCompletions() {
  auto& e = engine();
  std::unique_lock lock(e.mutex);
  // While completions are held the queue would not empty by itself, so only a write in progress is
  // waited for: with three held and none being written, this returns at once.
  e.idle.wait(lock, [&e] { return (e.hold || e.queue.empty()) && e.writing == 0; });
}

}  // namespace qf::xapi
