// Controller records in the guest's layout (big-endian, as the console's input library fills
// them), the controller button bits, and the host's description of an input device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "rex/ppc/memory.h"

namespace rex::input {

inline constexpr uint32_t kMaxUsers = 4;
inline constexpr uint32_t kUserIndexAny = 0xFF;  // keystroke reads: any user

// Button bits of X_INPUT_GAMEPAD::buttons.
inline constexpr uint16_t kDpadUp = 0x0001, kDpadDown = 0x0002, kDpadLeft = 0x0004,
                          kDpadRight = 0x0008, kStart = 0x0010, kBack = 0x0020, kLeftThumb = 0x0040,
                          kRightThumb = 0x0080, kLeftShoulder = 0x0100, kRightShoulder = 0x0200,
                          kButtonA = 0x1000, kButtonB = 0x2000, kButtonX = 0x4000,
                          kButtonY = 0x8000;

struct X_INPUT_GAMEPAD {
  be<uint16_t> buttons;
  uint8_t left_trigger;
  uint8_t right_trigger;
  be<int16_t> thumb_lx;
  be<int16_t> thumb_ly;
  be<int16_t> thumb_rx;
  be<int16_t> thumb_ry;
};
static_assert(sizeof(X_INPUT_GAMEPAD) == 12);
static_assert(offsetof(X_INPUT_GAMEPAD, thumb_lx) == 4);

struct X_INPUT_STATE {
  be<uint32_t> packet_number;
  X_INPUT_GAMEPAD gamepad;
};
static_assert(sizeof(X_INPUT_STATE) == 16);

struct X_INPUT_VIBRATION {
  be<uint16_t> left_motor_speed;
  be<uint16_t> right_motor_speed;
};
static_assert(sizeof(X_INPUT_VIBRATION) == 4);

struct X_INPUT_CAPABILITIES {
  uint8_t type;
  uint8_t sub_type;
  be<uint16_t> flags;
  X_INPUT_GAMEPAD gamepad;
  X_INPUT_VIBRATION vibration;
};
static_assert(sizeof(X_INPUT_CAPABILITIES) == 20);
static_assert(offsetof(X_INPUT_CAPABILITIES, gamepad) == 4);

struct X_INPUT_KEYSTROKE {
  be<uint16_t> virtual_key;
  be<uint16_t> unicode;
  be<uint16_t> flags;
  uint8_t user_index;
  uint8_t hid_code;
};
static_assert(sizeof(X_INPUT_KEYSTROKE) == 8);

// Keystroke flags.
inline constexpr uint16_t kKeystrokeKeyDown = 0x0001, kKeystrokeKeyUp = 0x0002,
                          kKeystrokeRepeat = 0x0004;

// One input device as a driver reports it.
struct DeviceInfo {
  uint64_t id = 0;        // the driver's id of the device; passed back to its calls
  uint64_t instance = 0;  // driver-specific (0 when unused)
  std::string name;
  std::string path;  // a serial or system path, when the driver has one
  bool connected = true;
  // The device drives player 1 alongside the first controller and takes no player slot of its
  // own (the keyboard), under the default assignment.
  bool shares_player1 = false;
};

}  // namespace rex::input
