/*
 * Carries functions from other threads to the UI thread through one mutex-guarded queue: a post
 * appends and then wakes the loop, and the UI thread drains the queue front to back.
 */
#include "rex/ui/windowed_app_context.h"

namespace rex::ui {

WindowedAppContext::WindowedAppContext() : ui_thread_id_(std::this_thread::get_id()) {}

WindowedAppContext::~WindowedAppContext() = default;

bool WindowedAppContext::Enqueue(std::function<void()> fn) {
  {
    std::lock_guard lock(pending_mutex_);
    if (pending_closed_) return false;
    pending_.push_back(std::move(fn));
  }
  NotifyUILoopOfPendingFunctions();
  return true;
}

bool WindowedAppContext::CallInUIThread(std::function<void()> fn) {
  if (IsInUIThread()) {
    fn();
    return true;
  }
  return Enqueue(std::move(fn));
}

bool WindowedAppContext::CallInUIThreadDeferred(std::function<void()> fn) {
  return Enqueue(std::move(fn));
}

void WindowedAppContext::ExecutePendingFunctionsFromUIThread(bool is_final) {
  // Take one function at a time: a function may post more, and those run in this pass too.
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard lock(pending_mutex_);
      if (pending_.empty()) {
        // Closing under the lock that saw the queue empty leaves no moment in which a post is
        // accepted but never run.
        if (is_final) pending_closed_ = true;
        return;
      }
      fn = std::move(pending_.front());
      pending_.pop_front();
    }
    // Runs unlocked because `fn` may post, and Enqueue takes the same non-recursive mutex.
    fn();
  }
}

void WindowedAppContext::QuitFromUIThread() {
  if (quit_requested_.exchange(true)) return;
  PlatformQuitFromUIThread();
}

}  // namespace rex::ui
