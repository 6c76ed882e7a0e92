/*
 * Runs a guest routine on its own host thread and ties the thread's end to the runtime's
 * tear-down. The constructor prepares the context and starts the host thread; Run parks until the
 * thread is not suspended, calls the entry, publishes r3 as the exit code, wakes waiters and runs
 * on_exit. Resume, Wait and the destructor talk to Run through one mutex and condition variable.
 */
#include "rex/guest_thread.h"

#include <atomic>

#include "rex/live_guest_threads.h"
#include "rex/logging.h"
#include "rex/ppc/guest.h"
#include "rex/runtime.h"
#include "rex/thread_name.h"

namespace rex {
namespace {
std::atomic<uint32_t> g_live_threads{0};
}  // namespace

uint32_t LiveGuestThreads() {
  return g_live_threads.load(std::memory_order_acquire);
}

bool GuestThreadExits::Begin() {
  std::lock_guard lock(mutex_);
  if (closed_) return false;
  ++under_way_;
  return true;
}

void GuestThreadExits::End() {
  {
    std::lock_guard lock(mutex_);
    --under_way_;
  }
  idle_.notify_all();
}

void GuestThreadExits::Close() {
  std::unique_lock lock(mutex_);
  // The wait and the flag share one hold of the lock, so no Begin can slip in between the count
  // reaching zero and the close.
  idle_.wait(lock, [this] { return under_way_ == 0; });
  closed_ = true;
}

GuestThread::GuestThread(Runtime& runtime, Options options)
    : runtime_(runtime),
      exits_(runtime.thread_exits()),
      options_(std::move(options)),
      suspended_(options_.suspended) {
  if (!runtime_.InitContext(ctx_,
                            options_.stack_size ? options_.stack_size : kDefaultGuestStackSize)) {
    CoreLog().error("guest thread '{}': no memory for its stack", options_.name);
    finished_ = true;
    return;
  }
  ctx_.r3.u64 = options_.argument;
  started_ = true;
  // Counted before the host thread exists, so its own decrement cannot come first and wrap the
  // counter below zero.
  g_live_threads.fetch_add(1, std::memory_order_relaxed);
  host_ = std::thread([this] {
    Run();
    g_live_threads.fetch_sub(1, std::memory_order_release);
  });
}

GuestThread::~GuestThread() {
  if (host_.joinable()) {
    if (host_.get_id() == std::this_thread::get_id()) {
      host_.detach();
    } else {
      {
        std::lock_guard lock(mutex_);
        if (suspended_) cancelled_ = true;
        suspended_ = false;
      }
      cv_.notify_all();
      host_.join();
    }
  }
  // When on_exit destroys the object, Run has already counted this exit; this pair nests inside
  // it, taking the count from 1 to 2 and back, and Close goes on waiting for Run's End.
  if (started_ && exits_->Begin()) {
    runtime_.FreeContextStack(ctx_);
    exits_->End();
  }
}

uint32_t GuestThread::Resume() {
  std::lock_guard lock(mutex_);
  uint32_t previous = suspended_ ? 1 : 0;
  suspended_ = false;
  cv_.notify_all();
  return previous;
}

bool GuestThread::Wait(std::optional<std::chrono::milliseconds> timeout) {
  std::unique_lock lock(mutex_);
  if (!timeout) {
    cv_.wait(lock, [this] { return finished_.load(); });
    return true;
  }
  return cv_.wait_for(lock, *timeout, [this] { return finished_.load(); });
}

void GuestThread::Run() {
  if (!options_.name.empty()) SetCurrentThreadName(options_.name);
  bool cancelled;
  {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return !suspended_; });
    cancelled = cancelled_;
    if (cancelled) finished_ = true;
  }
  if (cancelled) {
    cv_.notify_all();
    return;
  }
  // Taken out of the object first: on_exit may destroy it.
  std::function<void()> on_exit = std::move(options_.on_exit);
  std::shared_ptr<GuestThreadExits> exits = exits_;
  if (options_.host_entry) {
    options_.host_entry(ctx_, runtime_.base());
  } else {
    CallIndirect(ctx_, runtime_.base(), options_.entry);
  }
  exit_code_ = ctx_.r3.u64;
  // Counted as ending before anyone can see it finished: whoever waited for it and then tears
  // the runtime down waits in turn for the rest of this exit (on_exit may free the stack).
  const bool counted = exits->Begin();
  {
    // finished_ is atomic, yet it is set under the mutex: otherwise a waiter that had just tested
    // it and was about to sleep could miss the notify.
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  cv_.notify_all();
  if (on_exit) on_exit();
  if (counted) exits->End();
}

}  // namespace rex
