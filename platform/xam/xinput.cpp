/*
 * Forwards controller state and keystroke reads to the runtime's input system and turns the game's
 * output batches into motor speeds. A handle is the base value plus a port number, so the batch
 * routines need no handle table. Begin clears the port's stored levels, a vibration property
 * replaces both, and send scales them and passes them on. The levels are shared under one mutex; a
 * batch sent with no vibration property in it stops both motors.
 */
#include "platform/xam/xinput.h"

#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

#include "rex/input/input_system.h"
#include "rex/runtime.h"

namespace qf::xinput {
namespace {

using rex::input::InputSystem;

constexpr uint32_t kPorts = rex::input::kMaxUsers;

InputSystem* Input() {
  rex::Runtime* rt = rex::Runtime::current();
  return rt ? rt->input_system() : nullptr;
}

// The port of a handle, or kPorts for anything else.
uint32_t PortOf(uint32_t handle) {
  // The subtraction is unsigned, so a handle below the base wraps to a huge number and fails the
  // same range test: 0x49440002 gives port 2, 0x4943FFFF gives 0xFFFFFFFF and so kPorts.
  uint32_t port = handle - kDeviceHandleBase;
  return port < kPorts ? port : kPorts;
}

// Levels set since the batch began, per port. The game's main thread is the only caller; the lock
// keeps a stray caller on another thread harmless.
struct Batch {
  float first = 0, second = 0;
};
std::mutex g_mutex;
std::array<Batch, kPorts> g_batches;

uint16_t MotorSpeed(float level) {
  if (!(level > 0.0f)) return 0;  // NaN too
  if (level >= 1.0f) return 0xFFFF;
  // Rounds to the nearest step: 0.25 gives 16383.75 and so 16384. The tests above keep the product
  // inside 16 bits.
  return uint16_t(std::lround(double(level) * 65535.0));
}

}  // namespace

uint32_t XamInputGetState(Guest g, uint32_t user, uint32_t flags, GuestAddr state) {
  InputSystem* input = Input();
  if (!input) return rex::kErrorDeviceNotConnected;
  rex::input::X_INPUT_STATE read{};
  uint32_t result = input->GetState(user, &read);
  if (result == 0) std::memcpy(g.host(state), &read, sizeof read);
  return result;
}

uint32_t XamInputGetKeystrokeEx(Guest g, uint32_t user, uint32_t flags, GuestAddr keystroke) {
  InputSystem* input = Input();
  if (!input) return rex::kErrorDeviceNotConnected;
  rex::input::X_INPUT_KEYSTROKE read{};
  uint32_t result = input->GetKeystroke(user, flags, &read);
  if (result == 0) std::memcpy(g.host(keystroke), &read, sizeof read);
  return result;
}

uint32_t XInputUpdateDevices(Guest g, uint32_t port, GuestAddr handle, GuestAddr extra) {
  InputSystem* input = Input();
  rex::input::X_INPUT_CAPABILITIES caps{};
  if (!input || port >= kPorts || input->GetCapabilities(port, 0, &caps) != 0) return 0;
  g.set_u32(handle, kDeviceHandleBase + port);
  return 1;
}

uint32_t InputDeviceBeginOutput(Guest g, uint32_t handle) {
  uint32_t port = PortOf(handle);
  if (port == kPorts) return rex::kErrorDeviceNotConnected;
  std::lock_guard lock(g_mutex);
  g_batches[port] = {};
  return 0;
}

uint32_t InputDeviceSetProperty(Guest g, uint32_t handle, GuestAddr id, GuestAddr value) {
  uint32_t port = PortOf(handle);
  if (port == kPorts) return rex::kErrorDeviceNotConnected;
  // An unknown property is accepted with 0 and leaves the stored levels alone.
  if (std::memcmp(g.host(id), g.host(kVibrationPropertyId), 16) != 0) return 0;
  std::lock_guard lock(g_mutex);
  g_batches[port] = {g.f32(value), g.f32(value + 4)};
  return 0;
}

uint32_t InputDeviceSendOutput(Guest g, uint32_t handle, uint32_t flags) {
  uint32_t port = PortOf(handle);
  if (port == kPorts) return rex::kErrorDeviceNotConnected;
  Batch batch;
  {
    // Copied out so that the lock is free before the input system is called. The levels stay
    // stored, so a second send without a new begin repeats them.
    std::lock_guard lock(g_mutex);
    batch = g_batches[port];
  }
  if (InputSystem* input = Input()) {
    rex::input::X_INPUT_VIBRATION v{};
    v.left_motor_speed = MotorSpeed(batch.first);
    v.right_motor_speed = MotorSpeed(batch.second);
    input->SetState(port, &v);
  }
  return 0;
}

void ResetInputLibrary() {
  std::lock_guard lock(g_mutex);
  g_batches = {};
}

}  // namespace qf::xinput
