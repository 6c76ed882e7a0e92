// Real controllers through SDL's game-controller layer: an input driver with one device per
// connected controller. Controllers connected while the program runs are picked up, and ones
// unplugged drop out, at the next device enumeration.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "rex/input/input_driver.h"

struct _SDL_GameController;

namespace rex::ui {

// Thread safety: every call may come from any thread that asks the input system; one mutex
// guards the open controllers, and SDL's own joystick lock guards SDL's state. SDL's event pump
// (the UI thread's message loop) notices devices and refreshes their readings.
class SDLControllerDriver final : public input::InputDriver {
 public:
  SDLControllerDriver();
  ~SDLControllerDriver() override;

  uint32_t Setup() override;
  void EnumerateDevices(std::vector<input::DeviceInfo>& devices) override;
  uint32_t GetState(uint64_t device_id, input::X_INPUT_STATE* out_state) override;
  uint32_t GetCapabilities(uint64_t device_id, uint32_t flags,
                           input::X_INPUT_CAPABILITIES* out_caps) override;
  uint32_t SetState(uint64_t device_id, input::X_INPUT_VIBRATION* vibration) override;
  uint32_t GetKeystroke(uint64_t device_id, uint32_t flags,
                        input::X_INPUT_KEYSTROKE* out_keystroke) override;

 private:
  struct Pad {
    int32_t instance;
    _SDL_GameController* controller;
    std::string name;
    uint32_t packet = 0;
    uint64_t last_state = 0;
    uint32_t keystroke_buttons = 0;  // buttons (and trigger bits) as the keystrokes last saw them
  };
  // Opens controllers that appeared and closes ones that went away. Caller holds mutex_.
  void Refresh();
  Pad* Find(uint64_t device_id);
  static input::X_INPUT_GAMEPAD Read(_SDL_GameController* controller);

  std::mutex mutex_;
  bool sdl_ready_ = false;
  std::chrono::steady_clock::time_point last_refresh_{};
  std::vector<Pad> pads_;
};

// Has every default input system made with a window include an SDL controller driver. Call
// before the runtime is set up; later calls change nothing.
void RegisterSDLControllerDriver();

}  // namespace rex::ui
