// The application context of a windowed program: which thread is the UI thread, a queue of
// functions to run there, and the UI loop's quit. The platform part (event pumping, waking the
// loop) lives in a subclass, SDLWindowedAppContext.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace rex::ui {

class WindowedAppContext {
 public:
  WindowedAppContext(const WindowedAppContext&) = delete;
  WindowedAppContext& operator=(const WindowedAppContext&) = delete;
  virtual ~WindowedAppContext();

  // True on the thread that constructed the context.
  bool IsInUIThread() const { return std::this_thread::get_id() == ui_thread_id_; }

  // Runs `fn` on the UI thread: at once when called there, otherwise queued for the loop's next
  // pass. Thread-safe. Returns false (and drops `fn`) once the loop has been quit for good.
  bool CallInUIThread(std::function<void()> fn);
  // Always queues, even from the UI thread, so `fn` runs only after the current UI work returns
  // (for example after start-up has finished and the loop runs). Thread-safe.
  bool CallInUIThreadDeferred(std::function<void()> fn);

  // Runs what is queued. `is_final` closes the queue afterwards: later posts are refused. UI
  // thread.
  void ExecutePendingFunctionsFromUIThread(bool is_final = false);

  // Asks the UI loop to end after its current pass. UI thread.
  void QuitFromUIThread();
  bool HasQuitFromUIThread() const { return quit_requested_.load(); }

 protected:
  WindowedAppContext();
  // Wakes the loop so that it notices queued functions. Called from any thread.
  virtual void NotifyUILoopOfPendingFunctions() = 0;
  // Platform part of the quit (wake the loop so it can end). UI thread.
  virtual void PlatformQuitFromUIThread() = 0;

 private:
  bool Enqueue(std::function<void()> fn);

  std::thread::id ui_thread_id_;
  std::mutex pending_mutex_;
  std::deque<std::function<void()>> pending_;
  bool pending_closed_ = false;
  std::atomic<bool> quit_requested_{false};
};

}  // namespace rex::ui
