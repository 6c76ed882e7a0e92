// Kernel objects: reference-counted, waitable. A reference taken from the runtime (for example the
// guest main thread from PrepareModuleLaunch) is released with Release(), or held in an
// object_ref that releases it when it goes away.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

namespace rex::system {

class KernelState;

class XObject {
 public:
  enum class Type : uint8_t { kThread };

  XObject(const XObject&) = delete;
  XObject& operator=(const XObject&) = delete;

  Type type() const { return type_; }
  KernelState* kernel_state() const { return kernel_state_; }

  // Thread-safe. The last Release deletes the object.
  void Retain();
  void Release();
  int32_t ref_count() const { return ref_count_.load(); }

  // Waits until the object is signalled (a thread: it has ended). `timeout` is in 100-ns units as
  // the guest kernel takes it: negative is relative, null waits forever; a positive (absolute)
  // time is taken as relative too. Returns rex::kStatusSuccess or rex::kStatusTimeout. The wait
  // reason, processor mode and alertable flag are accepted for the guest's sake and not used.
  uint32_t Wait(uint32_t wait_reason, uint32_t processor_mode, bool alertable,
                const int64_t* timeout);

 protected:
  XObject(KernelState* kernel_state, Type type);
  virtual ~XObject();
  // Whether the object became signalled within `timeout` (nothing: forever).
  virtual bool WaitSignalled(std::optional<std::chrono::nanoseconds> timeout) = 0;

 private:
  KernelState* kernel_state_;
  Type type_;
  std::atomic<int32_t> ref_count_{1};
};

// Holds one reference.
template <class T>
class object_ref {
 public:
  object_ref() = default;
  object_ref(std::nullptr_t) {}
  // Takes over a reference the caller already holds.
  explicit object_ref(T* adopted) : p_(adopted) {}
  object_ref(const object_ref& o) : p_(o.p_) {
    if (p_) p_->Retain();
  }
  object_ref(object_ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  object_ref& operator=(object_ref o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~object_ref() {
    if (p_) p_->Release();
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Gives up the reference without releasing it (the caller now holds it).
  T* release() { return std::exchange(p_, nullptr); }
  void reset() { object_ref().swap(*this); }
  void swap(object_ref& o) noexcept { std::swap(p_, o.p_); }

 private:
  T* p_ = nullptr;
};

template <class T>
object_ref<T> retain_object(T* p) {
  if (p) p->Retain();
  return object_ref<T>(p);
}

}  // namespace rex::system
