// A guest thread on a real host thread: its own PPCContext with a guest stack, an entry routine
// called with one argument in r3, created suspended or running. The runtime's XThread and the
// platform's thread wrappers are built on this.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "rex/ppc/context.h"

namespace rex {

class Runtime;

// What a runtime and its guest threads share about the threads' ends, so that a thread that is
// ending never races the runtime's tear-down: the runtime waits for every thread already in its
// exit, and a thread that ends after the runtime closed leaves it alone (its stack stays in the
// guest memory the runtime then keeps mapped). Held by both sides; outlives whichever goes last.
// Thread-safe.
class GuestThreadExits {
 public:
  // Counts the caller as working on the runtime's state for its exit; false (counting nothing)
  // once the runtime has closed.
  bool Begin();
  void End();
  // Waits until no exit is under way, then refuses every later one.
  void Close();

 private:
  std::mutex mutex_;
  std::condition_variable idle_;
  int under_way_ = 0;
  bool closed_ = false;
};

class GuestThread {
 public:
  struct Options {
    uint32_t entry = 0;                  // guest address called through the indirect-call path
    GuestFunction host_entry = nullptr;  // or a host function called directly
    uint64_t argument = 0;               // r3 at entry
    uint32_t stack_size = 0;             // 0: the runtime's default
    bool suspended = false;
    int hardware_thread = -1;  // the console's hardware thread (0-5), kept for reports
    std::string name;
    // Runs on the thread itself after the entry returned and waiters were woken. It may destroy
    // this GuestThread (the kernel's thread object drops its running reference here).
    std::function<void()> on_exit;
  };

  // Starts the thread (or prepares it, when suspended). Check started() afterwards: it is false
  // when no guest stack could be had.
  GuestThread(Runtime& runtime, Options options);
  // Joins. A thread that was never resumed ends without running its entry; a GuestThread
  // destroyed by its own on_exit detaches instead (its entry has returned by then). Gives the
  // guest stack back unless the runtime has closed.
  ~GuestThread();
  GuestThread(const GuestThread&) = delete;
  GuestThread& operator=(const GuestThread&) = delete;

  bool started() const { return started_; }
  // Lets a suspended thread run; returns the previous suspend count (1 or 0).
  uint32_t Resume();
  // Waits for the thread to end; false on time-out. No timeout waits forever.
  bool Wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
  bool finished() const { return finished_.load(); }
  // r3 when the entry returned.
  uint64_t exit_code() const { return exit_code_.load(); }
  int hardware_thread() const { return options_.hardware_thread; }
  const std::string& name() const { return options_.name; }
  PPCContext& context() { return ctx_; }
  std::thread::id host_id() const { return host_.get_id(); }

 private:
  void Run();

  Runtime& runtime_;
  std::shared_ptr<GuestThreadExits> exits_;
  Options options_;
  PPCContext ctx_{};
  bool started_ = false;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool suspended_;
  bool cancelled_ = false;  // destroyed before it was ever resumed
  std::atomic<bool> finished_{false};
  std::atomic<uint64_t> exit_code_{0};
  std::thread host_;
};

}  // namespace rex
