/*
 * Presents SDL game controllers as input devices in the console's format. Setup starts SDL's
 * controller subsystem, and Refresh keeps the list of open pads in step with what is plugged in,
 * both at set-up and from EnumerateDevices at intervals. The queries look a pad up by id, take a
 * fresh reading through Read and compare it with what the pad remembers, to number state packets
 * and to produce keystrokes. One mutex guards the pads and their remembered state; Refresh, Find
 * and the use of a found pad rely on the caller holding it.
 */
#include "rex/input/sdl_controller_driver.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "rex/input/input_system.h"
#include "rex/log_text.h"
#include "rex/logging.h"
#include "rex/xstatus.h"

namespace rex::ui {
namespace {

// Keystroke codes of the controls, in the order a change is reported when several change at once.
struct KeystrokeBit {
  uint32_t bit;
  uint16_t code;
};
// Placed just above the sixteen button bits, so one 32-bit word holds the buttons and both
// triggers for keystroke comparison.
constexpr uint32_t kLeftTriggerBit = 1u << 16, kRightTriggerBit = 1u << 17;
constexpr KeystrokeBit kKeystrokeBits[] = {
    {input::kButtonA, 0x5800},    {input::kButtonB, 0x5801},       {input::kButtonX, 0x5802},
    {input::kButtonY, 0x5803},    {input::kRightShoulder, 0x5804}, {input::kLeftShoulder, 0x5805},
    {kLeftTriggerBit, 0x5806},    {kRightTriggerBit, 0x5807},      {input::kDpadUp, 0x5810},
    {input::kDpadDown, 0x5811},   {input::kDpadLeft, 0x5812},      {input::kDpadRight, 0x5813},
    {input::kStart, 0x5814},      {input::kBack, 0x5815},          {input::kLeftThumb, 0x5816},
    {input::kRightThumb, 0x5817},
};
// A trigger counts as pressed for keystrokes above this reading (the console's threshold).
constexpr uint8_t kTriggerThreshold = 30;
constexpr auto kRefreshInterval = std::chrono::milliseconds(250);

// Negating -32768 gives 32768, which int16_t cannot hold, so that one value becomes 32767.
int16_t InvertAxis(int16_t v) {
  return v == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-v);
}

// Scales 0..32767 to 0..255, rounding down: 16384 gives 127 and 32767 gives 255. Negative readings
// count as released. The product is formed as int, where the largest, 32767 * 255, fits.
uint8_t TriggerByte(int16_t v) {
  return static_cast<uint8_t>(std::clamp<int>(v, 0, 32767) * 255 / 32767);
}

uint32_t KeystrokeBits(const input::X_INPUT_GAMEPAD& g) {
  uint32_t bits = g.buttons;
  // The comparison is strict: a reading of 30 is still released, 31 is pressed.
  if (g.left_trigger > kTriggerThreshold) bits |= kLeftTriggerBit;
  if (g.right_trigger > kTriggerThreshold) bits |= kRightTriggerBit;
  return bits;
}

}  // namespace

SDLControllerDriver::SDLControllerDriver() : InputDriver(nullptr) {}

SDLControllerDriver::~SDLControllerDriver() {
  std::lock_guard lock(mutex_);
  // The controllers are closed while the subsystem that owns them is still running.
  for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
  pads_.clear();
  if (sdl_ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

uint32_t SDLControllerDriver::Setup() {
  std::lock_guard lock(mutex_);
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    InputLog().warn("controllers unavailable: {}", SDL_GetError());
    return rex::kStatusUnsuccessful;
  }
  // Set only after SDL's start succeeded: the destructor then balances that one start, and
  // EnumerateDevices reports nothing without it.
  sdl_ready_ = true;
  last_refresh_ = std::chrono::steady_clock::now();
  Refresh();
  InputLog().debug("game controllers through SDL ({} connected)", pads_.size());
  return rex::kStatusSuccess;
}

void SDLControllerDriver::Refresh() {
  // Device indexes can shift when something is plugged in or out. Holding SDL's lock keeps index i
  // meaning the same device from the count through to the open.
  SDL_LockJoysticks();
  // Unplugged controllers drop out.
  for (auto it = pads_.begin(); it != pads_.end();) {
    if (SDL_GameControllerGetAttached(it->controller)) {
      ++it;
      continue;
    }
    InputLog().info("controller disconnected: {}", QuoteForLog(it->name));
    SDL_GameControllerClose(it->controller);
    it = pads_.erase(it);
  }
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (!SDL_IsGameController(i)) continue;
    // The instance id stays with a controller for as long as it is connected, unlike its index, so
    // it decides whether the pad is already open.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(i);
    if (std::any_of(pads_.begin(), pads_.end(),
                    [&](const Pad& p) { return p.instance == instance; }))
      continue;
    SDL_GameController* controller = SDL_GameControllerOpen(i);
    if (!controller) continue;
    const char* name = SDL_GameControllerName(controller);
    // SDL may have no name for a controller, and a std::string cannot be built from null.
    pads_.push_back(Pad{instance, controller, name ? name : "Controller"});
    InputLog().info("controller connected: {}", QuoteForLog(pads_.back().name));
  }
  SDL_UnlockJoysticks();
}

// The instance is widened through uint32_t exactly as EnumerateDevices does when it makes the id,
// so the two compare equal. The pointer is good only while mutex_ is held, as Refresh can erase or
// move pads.
SDLControllerDriver::Pad* SDLControllerDriver::Find(uint64_t device_id) {
  for (Pad& p : pads_) {
    if (static_cast<uint64_t>(static_cast<uint32_t>(p.instance)) == device_id) return &p;
  }
  return nullptr;
}

void SDLControllerDriver::EnumerateDevices(std::vector<input::DeviceInfo>& devices) {
  std::lock_guard lock(mutex_);
  if (!sdl_ready_) return;
  // Every query enumerates the devices; looking for new controllers a few times a second is
  // plenty and keeps SDL's joystick lock out of most reads.
  const auto now = std::chrono::steady_clock::now();
  // A new controller is therefore found by the first query at least 250 ms after the last look.
  // Until then the list stands as it was.
  if (now - last_refresh_ >= kRefreshInterval) {
    last_refresh_ = now;
    Refresh();
  }
  for (const Pad& p : pads_) {
    input::DeviceInfo info;
    info.id = static_cast<uint32_t>(p.instance);
    info.name = p.name;
    info.connected = true;
    devices.push_back(std::move(info));
  }
}

// Translates SDL's current readings into the guest's record. Sticks pass through at full range
// with no dead zone applied.
input::X_INPUT_GAMEPAD SDLControllerDriver::Read(SDL_GameController* c) {
  struct ButtonBit {
    SDL_GameControllerButton button;
    uint16_t bit;
  };
  static constexpr ButtonBit kButtons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, input::kDpadUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, input::kDpadDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, input::kDpadLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, input::kDpadRight},
      {SDL_CONTROLLER_BUTTON_START, input::kStart},
      {SDL_CONTROLLER_BUTTON_BACK, input::kBack},
      {SDL_CONTROLLER_BUTTON_LEFTSTICK, input::kLeftThumb},
      {SDL_CONTROLLER_BUTTON_RIGHTSTICK, input::kRightThumb},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, input::kLeftShoulder},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, input::kRightShoulder},
      {SDL_CONTROLLER_BUTTON_A, input::kButtonA},
      {SDL_CONTROLLER_BUTTON_B, input::kButtonB},
      {SDL_CONTROLLER_BUTTON_X, input::kButtonX},
      {SDL_CONTROLLER_BUTTON_Y, input::kButtonY},
  };
  // Gathered in a plain host integer and stored once, so the byte order is converted a single
  // time.
  uint16_t buttons = 0;
  for (const ButtonBit& b : kButtons) {
    if (SDL_GameControllerGetButton(c, b.button)) buttons |= b.bit;
  }
  input::X_INPUT_GAMEPAD g{};
  g.buttons = buttons;
  g.left_trigger = TriggerByte(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
  g.right_trigger = TriggerByte(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  // SDL's vertical axes grow downwards; the console's grow upwards.
  g.thumb_lx = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
  g.thumb_ly = InvertAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  g.thumb_rx = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
  g.thumb_ry = InvertAxis(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
  return g;
}

uint32_t SDLControllerDriver::GetState(uint64_t device_id, input::X_INPUT_STATE* out) {
  std::lock_guard lock(mutex_);
  Pad* p = Find(device_id);
  if (!p) return rex::kErrorDeviceNotConnected;
  input::X_INPUT_GAMEPAD g = Read(p->controller);
  // Layout: buttons in bits 0-15, left trigger 16-23, right trigger 24-31, left stick x 32-47 and
  // y 48-63. The casts to uint16_t stop a negative axis from spreading its sign over the higher
  // fields.
  const uint64_t packed = uint64_t{g.buttons} | uint64_t{g.left_trigger} << 16 |
                          uint64_t{g.right_trigger} << 24 |
                          uint64_t{static_cast<uint16_t>(int16_t(g.thumb_lx))} << 32 |
                          uint64_t{static_cast<uint16_t>(int16_t(g.thumb_ly))} << 48;
  // The right stick is not in the packed word: fold it in so that its changes count too.
  const uint32_t right = uint32_t{static_cast<uint16_t>(int16_t(g.thumb_rx))} |
                         uint32_t{static_cast<uint16_t>(int16_t(g.thumb_ry))} << 16;
  // Multiplying by an odd number modulo 2^64 maps different inputs to different results, so a move
  // of the right stick alone is sure to change the word.
  const uint64_t state = packed ^ (uint64_t{right} * 0x9E3779B97F4A7C15ull);
  // The packet number moves only when the reading differs from the previous one, so repeated reads
  // of an untouched pad return the same number.
  if (state != p->last_state) {
    p->last_state = state;
    ++p->packet;
  }
  *out = input::X_INPUT_STATE{};
  out->packet_number = p->packet;
  out->gamepad = g;
  return rex::kErrorSuccess;
}

uint32_t SDLControllerDriver::GetCapabilities(uint64_t device_id, uint32_t,
                                              input::X_INPUT_CAPABILITIES* out) {
  std::lock_guard lock(mutex_);
  Pad* p = Find(device_id);
  if (!p) return rex::kErrorDeviceNotConnected;
  *out = input::X_INPUT_CAPABILITIES{};
  out->type = 1;      // gamepad
  out->sub_type = 1;  // standard controller
  // The union of the fourteen button bits: 0x03FF for the d-pad, start, back, thumb and shoulder
  // buttons, plus 0xF000 for A, B, X and Y.
  out->gamepad.buttons = 0xF3FF;
  out->gamepad.left_trigger = 255;
  out->gamepad.right_trigger = 255;
  out->gamepad.thumb_lx = 32767;
  out->gamepad.thumb_ly = 32767;
  out->gamepad.thumb_rx = 32767;
  out->gamepad.thumb_ry = 32767;
  // Without rumble the motor speeds stay at the zeros set above.
  if (SDL_GameControllerHasRumble(p->controller)) {
    out->vibration.left_motor_speed = 65535;
    out->vibration.right_motor_speed = 65535;
  }
  return rex::kErrorSuccess;
}

uint32_t SDLControllerDriver::SetState(uint64_t device_id, input::X_INPUT_VIBRATION* vibration) {
  std::lock_guard lock(mutex_);
  Pad* p = Find(device_id);
  if (!p) return rex::kErrorDeviceNotConnected;
  // The console's motors run until told otherwise; SDL's need a duration, renewed by every
  // request the game makes.
  SDL_GameControllerRumble(p->controller, vibration->left_motor_speed, vibration->right_motor_speed,
                           1000);
  return rex::kErrorSuccess;
}

uint32_t SDLControllerDriver::GetKeystroke(uint64_t device_id, uint32_t,
                                           input::X_INPUT_KEYSTROKE* out) {
  std::lock_guard lock(mutex_);
  Pad* p = Find(device_id);
  if (!p) return rex::kErrorDeviceNotConnected;
  const uint32_t now = KeystrokeBits(Read(p->controller));
  // keystroke_buttons holds the controls as reported so far, not as last read, so a difference
  // stays pending until a call has delivered it.
  const uint32_t changed = now ^ p->keystroke_buttons;
  for (const KeystrokeBit& k : kKeystrokeBits) {
    if (!(changed & k.bit)) continue;
    const bool down = now & k.bit;
    // Only the reported bit is flipped. If A and B go down together, changed is 0x3000: the first
    // call returns 0x5800 and leaves 0x2000 pending, the second returns 0x5801, and the third
    // finds nothing.
    p->keystroke_buttons ^= k.bit;
    *out = input::X_INPUT_KEYSTROKE{};
    out->virtual_key = k.code;
    out->flags = down ? input::kKeystrokeKeyDown : input::kKeystrokeKeyUp;
    return rex::kErrorSuccess;
  }
  return rex::kErrorEmpty;
}

// Repeated calls register one factory; a second would give each default system another driver
// listing the same controllers.
void RegisterSDLControllerDriver() {
  static std::once_flag once;
  std::call_once(once, [] {
    input::RegisterDefaultDriverFactory([] { return std::make_unique<SDLControllerDriver>(); });
  });
}

}  // namespace rex::ui
