// A guest thread as a kernel object: a GuestThread (a host thread with its own PPCContext and
// guest stack) that can be waited on and is released by reference.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "rex/guest_thread.h"
#include "rex/kernel/kernel_object.h"

namespace rex::system {

class XThread final : public XObject {
 public:
  struct Params {
    uint32_t entry = 0;       // guest address
    uint64_t argument = 0;    // r3 at entry
    uint32_t stack_size = 0;  // 0: the runtime's default
    bool suspended = true;
    int hardware_thread = -1;
    std::string name;
  };

  // Creates the thread (suspended unless asked otherwise). Null, with a log line, when it could
  // not get a guest stack. While running, a thread keeps a reference to itself, so releasing the
  // last outside reference never stops or blocks on it.
  static object_ref<XThread> Create(KernelState& kernel_state, Params params);

  // Lets a suspended thread run. The previous suspend count (1 or 0) goes to `previous` when
  // given. Returns rex::kStatusSuccess.
  uint32_t Resume(uint32_t* previous = nullptr);

  uint32_t thread_id() const { return thread_id_; }
  const std::string& name() const { return guest_->name(); }
  bool finished() const { return guest_->finished(); }
  uint64_t exit_code() const { return guest_->exit_code(); }
  PPCContext& context() { return guest_->context(); }
  GuestThread& guest_thread() { return *guest_; }

 protected:
  bool WaitSignalled(std::optional<std::chrono::nanoseconds> timeout) override;

 private:
  XThread(KernelState& kernel_state, uint32_t thread_id);
  ~XThread() override;
  void OnExit();  // on the thread itself, after its entry returned

  uint32_t thread_id_;
  std::mutex mutex_;
  bool running_reference_ = false;  // the thread's reference to itself while it may run
  bool exited_ = false;
  std::unique_ptr<GuestThread> guest_;
};

}  // namespace rex::system
