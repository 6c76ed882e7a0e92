// The guest kernel's state for the running title: its title id, whether it has been terminated,
// its achievements, and the thread objects it creates. One KernelState is current at a time (the
// runtime's), reached with kernel_state().
#pragma once

#include <atomic>
#include <cstdint>

#include "rex/kernel/achievement_manager.h"

namespace rex {
class Runtime;
}

namespace rex::system {

class KernelState {
 public:
  // Bits of title_flags().
  static constexpr uint8_t kTitleTerminated = 0x01;

  explicit KernelState(Runtime& runtime);
  ~KernelState();
  KernelState(const KernelState&) = delete;
  KernelState& operator=(const KernelState&) = delete;

  Runtime& runtime() const { return runtime_; }
  uint8_t* memory_base() const;

  // The title id of the loaded image (0 until an image with one is loaded).
  uint32_t title_id() const { return title_id_.load(); }
  void set_title_id(uint32_t id) { title_id_.store(id); }

  // Ends the title: sets the terminated flag, which the host's exit watcher polls. Guest threads
  // are not stopped here; the process exit ends them. Thread-safe; later calls do nothing.
  void TerminateTitle();
  uint8_t title_flags() const { return title_flags_.load(); }
  bool is_title_terminated() const { return title_flags() & kTitleTerminated; }

  AchievementManager& achievement_manager() { return achievements_; }

  // A fresh thread id for a new thread object.
  uint32_t AllocateThreadId() { return next_thread_id_.fetch_add(1); }

 private:
  Runtime& runtime_;
  std::atomic<uint32_t> title_id_{0};
  std::atomic<uint8_t> title_flags_{0};
  std::atomic<uint32_t> next_thread_id_{1};
  AchievementManager achievements_;
};

// The current kernel state (set by construction, cleared by destruction), or nullptr.
KernelState* kernel_state();

}  // namespace rex::system

namespace rex::kernel {
// The runtime's kernel set-up, run by Runtime::Setup through RuntimeConfig::kernel_init. The
// kernel and system exports are already answered through the function table; this reports ready.
uint32_t InitializeKernel(system::KernelState& kernel_state);
}  // namespace rex::kernel
