// Keyboard play: the keyboard as an Xbox 360 controller, an input driver of the runtime's input
// system with one device. It keeps the state of every key from the window's key events and
// answers the input system with a controller state (optionally easing the stick and triggers
// in), capabilities and a queue of keystrokes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "rex/input/input_driver.h"
#include "rex/ui/window_listener.h"

namespace rex::ui {
class Window;
}

namespace qf {

// "KBD" and a zero byte.
inline constexpr uint64_t kKeyboardDeviceId = 0x4B424400;
inline constexpr size_t kKeystrokeQueueLimit = 64;

// The controller input a key drives, and its keystroke code (0: none).
struct KeyMapping {
  uint16_t button = 0;  // button bit
  int8_t stick_x = 0;   // -1 or +1: left stick x direction
  int8_t stick_y = 0;
  uint8_t trigger = 0;  // 1 left, 2 right
  uint16_t keystroke = 0;
};
// The key map by virtual-key code (unmapped keys map to nothing).
const KeyMapping& KeyMappingFor(uint16_t virtual_key);

// Thread safety: key events arrive on the UI thread; state, capability and keystroke reads on
// any thread that asks the input system. Key states are atomic bytes; the keystroke queue and
// the ramp each have their own mutex and no operation holds both.
class KeyboardDriver : public rex::input::InputDriver,
                       public rex::ui::WindowInputListener,
                       public rex::ui::WindowListener {
 public:
  // `now_ns` reads the monotonic clock in nanoseconds (tests give their own).
  explicit KeyboardDriver(rex::ui::Window* window, std::function<int64_t()> now_ns = {});
  ~KeyboardDriver() override;

  uint32_t Setup() override;
  void EnumerateDevices(std::vector<rex::input::DeviceInfo>& devices) override;
  uint32_t GetState(uint64_t device_id, rex::input::X_INPUT_STATE* out_state) override;
  uint32_t GetCapabilities(uint64_t device_id, uint32_t flags,
                           rex::input::X_INPUT_CAPABILITIES* out_caps) override;
  uint32_t SetState(uint64_t device_id, rex::input::X_INPUT_VIBRATION* vibration) override;
  uint32_t GetKeystroke(uint64_t device_id, uint32_t flags,
                        rex::input::X_INPUT_KEYSTROKE* out_keystroke) override;

  // Window input listener.
  void OnKeyDown(rex::ui::KeyEvent& e) override;
  void OnKeyUp(rex::ui::KeyEvent& e) override;
  // Window listener: keys held when the window loses the focus are never released to us.
  void OnFocusLost(rex::ui::UIEvent& e) override;

  // A key went down (held) or up.
  void OnKeyChange(uint32_t virtual_key, bool held);
  void ReleaseAllKeys();

 private:
  bool KeyHeld(uint16_t vk) const { return key_states_[vk].load(std::memory_order_relaxed) & 1; }

  std::function<int64_t()> now_ns_;
  rex::ui::Window* listening_to_ = nullptr;

  std::mutex queue_mutex_;
  std::deque<uint32_t> keystrokes_;  // code | flags << 16
  std::atomic<uint32_t> keystrokes_logged_{0};

  std::array<std::atomic<uint8_t>, 256> key_states_{};
  std::atomic<uint32_t> packet_number_{0};
  std::atomic<uint64_t> last_state_{0};

  std::mutex ramp_mutex_;
  int64_t last_read_ns_ = 0;  // 0: never read
  float ramp_[4] = {};        // left stick x, left stick y, left trigger, right trigger
};

// Logs that keyboard play is ready, creates the driver and, with a window, has it listen to the
// window's keys and focus. The caller hands it to the input system.
std::unique_ptr<rex::input::InputDriver> CreateKeyboardDriver(rex::ui::Window* window);

}  // namespace qf
