// The runtime's input system: the drivers, the assignment of devices to players, the active
// callback that withholds input from the game, and the queries the console's input library makes
// (state, capabilities, vibration, keystrokes) per player. No SDL here: host drivers are added by
// the UI layer (RegisterDefaultDriverFactory) or by the application (AddDriver).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "rex/input/device_assignment.h"
#include "rex/input/input_driver.h"
#include "rex/input/input_types.h"

namespace rex::ui {
class Window;
}

namespace rex::input {

class InputSystem {
 public:
  using ActiveCallback = InputDriver::ActiveCallback;

  InputSystem();
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Gives every driver, present and future, the window whose events they read. UI thread.
  void AttachWindow(ui::Window* window);
  ui::Window* window() const;

  // Takes the driver when its Setup succeeds (otherwise logs and drops it).
  void AddDriver(std::unique_ptr<InputDriver> driver);
  size_t driver_count() const;

  // While the callback returns false, the game receives no input: states read as connected but
  // neutral (the packet number kept), keystrokes as none, vibration requests are dropped. The
  // callback runs on the thread asking for input. Replaces any earlier callback.
  void SetActiveCallback(ActiveCallback callback);
  bool IsActive() const;

  // Replaces the device-to-player assignment (the default: DefaultAssignment).
  void SetDeviceAssignment(std::unique_ptr<DeviceAssignment> assignment);

  // The queries of the console's input library, per player (user index 0-3). Results are
  // rex::kErrorSuccess, rex::kErrorDeviceNotConnected when no device drives that player (and for an
  // index above 3), or rex::kErrorEmpty for no keystroke. Several devices on one player merge:
  // buttons combine, each stick axis and trigger takes the strongest. Any thread.
  uint32_t GetState(uint32_t user_index, X_INPUT_STATE* out_state);
  uint32_t GetCapabilities(uint32_t user_index, uint32_t flags, X_INPUT_CAPABILITIES* out_caps);
  uint32_t SetState(uint32_t user_index, X_INPUT_VIBRATION* vibration);
  // `user_index` may be kUserIndexAny; the keystroke's user index says whose it is.
  uint32_t GetKeystroke(uint32_t user_index, uint32_t flags, X_INPUT_KEYSTROKE* out_keystroke);

  struct AssignedDevice {
    DeviceInfo info;
    int user;  // -1: drives no player
  };
  std::vector<AssignedDevice> Devices();

 private:
  struct Entry {
    InputDriver* driver;
    DeviceInfo info;
    int user;
  };
  // Every device with its player. Caller holds mutex_ (shared is enough: the assignment has its
  // own lock).
  void Collect(std::vector<Entry>& out);

  mutable std::shared_mutex mutex_;
  std::vector<std::unique_ptr<InputDriver>> drivers_;
  ui::Window* window_ = nullptr;
  std::shared_ptr<const ActiveCallback> active_callback_;
  std::mutex assignment_mutex_;
  std::unique_ptr<DeviceAssignment> assignment_;
};

// The input system the runtime makes by default: drivers from the registered factories when the
// runtime has a window (host controller drivers need one), none otherwise.
std::unique_ptr<InputSystem> CreateDefaultInputSystem(bool has_window);

// Lets the UI layer contribute a host driver (an SDL game-controller driver) to every default
// input system made with a window. Call before the runtime is set up.
using DriverFactory = std::function<std::unique_ptr<InputDriver>()>;
void RegisterDefaultDriverFactory(DriverFactory factory);

}  // namespace rex::input
