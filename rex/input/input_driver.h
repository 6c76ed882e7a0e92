// The interface of an input driver: the devices it has and, per device, the controller state,
// capabilities, vibration and keystrokes. Drivers are owned by the input system; the keyboard
// driver and host controller drivers are drivers. Calls arrive on any thread that asks the input
// system for input, so drivers are thread-safe.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "rex/input/input_types.h"

namespace rex::ui {
class Window;
}

namespace rex::input {

class InputDriver {
 public:
  using ActiveCallback = std::function<bool()>;

  virtual ~InputDriver();
  InputDriver(const InputDriver&) = delete;
  InputDriver& operator=(const InputDriver&) = delete;

  // Prepares the driver; rex::kStatusSuccess when it can work (the input system drops it
  // otherwise).
  virtual uint32_t Setup() = 0;
  // Appends the driver's devices.
  virtual void EnumerateDevices(std::vector<DeviceInfo>& devices) = 0;
  // Each answers rex::kErrorSuccess or rex::kErrorDeviceNotConnected (1167) for a device it does
  // not have; GetKeystroke answers 1167 or rex::kErrorEmpty when no keystroke is waiting.
  virtual uint32_t GetState(uint64_t device_id, X_INPUT_STATE* out_state) = 0;
  virtual uint32_t GetCapabilities(uint64_t device_id, uint32_t flags,
                                   X_INPUT_CAPABILITIES* out_caps) = 0;
  virtual uint32_t SetState(uint64_t device_id, X_INPUT_VIBRATION* vibration) = 0;
  virtual uint32_t GetKeystroke(uint64_t device_id, uint32_t flags,
                                X_INPUT_KEYSTROKE* out_keystroke) = 0;
  // The input system attached a window (window() has changed). UI thread.
  virtual void OnWindowAttached() {}

  ui::Window* window() const { return window_.load(); }
  void set_window(ui::Window* window) { window_.store(window); }

  // Whether the game may receive input now: the input system's active callback, which it hands
  // every driver; true while none is set. Evaluated on the calling thread.
  bool is_active() const;
  void set_active_callback(ActiveCallback callback);

 protected:
  explicit InputDriver(ui::Window* window) : window_(window) {}

 private:
  std::atomic<ui::Window*> window_;
  std::atomic<std::shared_ptr<const ActiveCallback>> active_callback_;
};

}  // namespace rex::input
