/*
 * Turns window key events into controller input in two ways. OnKeyChange records whether each key
 * is down and queues a keystroke with the code from the key map. GetState polls the recorded keys,
 * merges them through the same map into buttons, stick and triggers, and eases the analogue values
 * over time, while GetKeystroke hands out the queue in order. Calls that name a device answer only
 * for the keyboard's id, and they read the keyboard setting each time, so switching it off
 * disconnects the device without a restart.
 */
#include "src/app/keyboard_input.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "rex/cvar.h"
#include "rex/logging.h"
#include "rex/ui/window.h"
#include "rex/xstatus.h"

namespace qf {
namespace {

using rex::cvar::Lifecycle;

rex::cvar::FlagRegistrar qf_all_controllers_player1_flag(
    "qf_all_controllers_player1", false, "Quillfang",
    "Route every controller and the keyboard to player 1. Off (default): each controller is its "
    "own "
    "player (up to 4); the keyboard is player 1",
    // Read once at start-up: the menu marks it "(after restart)".
    Lifecycle::kRequiresRestart);
rex::cvar::FlagRegistrar qf_keyboard_flag(
    "qf_keyboard", true, "Quillfang",
    "Play with the keyboard: arrows/WASD = left stick, Enter/Space = A, Backspace = B, X/Y = X/Y, "
    "J/K/L/I = X/A/B/Y, Z/C = triggers, Q/E = bumpers, Escape/P = Start, Tab/R = Back");
rex::cvar::FlagRegistrar qf_keyboard_smoothing_flag(
    "qf_keyboard_smoothing", int32_t{0}, "Quillfang",
    "Keyboard stick/trigger ramp-up time in milliseconds, like easing a stick or trigger in. 0 = "
    "instant (all or nothing)",
    Lifecycle::kHotReload, 0, 1000);

constexpr uint32_t kNotConnected = rex::kErrorDeviceNotConnected;

bool KeyboardOn() {
  return rex::cvar::Query<bool>("qf_keyboard");
}

// Each assignment writes a whole entry, so a key has one role and a later line for the same key
// would replace the earlier one. Keys left out keep keystroke code 0, which OnKeyChange takes as
// nothing to queue.
std::array<KeyMapping, 256> BuildKeyMap() {
  std::array<KeyMapping, 256> m{};
  auto stick = [&](std::initializer_list<uint16_t> keys, int8_t x, int8_t y, uint16_t code) {
    for (uint16_t k : keys) m[k] = KeyMapping{0, x, y, 0, code};
  };
  auto button = [&](std::initializer_list<uint16_t> keys, uint16_t bit, uint16_t code) {
    for (uint16_t k : keys) m[k] = KeyMapping{bit, 0, 0, 0, code};
  };
  stick({0x25, 0x41}, -1, 0, 0x5823);          // Left, A
  stick({0x27, 0x44}, +1, 0, 0x5822);          // Right, D
  stick({0x26, 0x57}, 0, +1, 0x5820);          // Up, W
  stick({0x28, 0x53}, 0, -1, 0x5821);          // Down, S
  button({0x0D, 0x20, 0x4B}, 0x1000, 0x5800);  // Enter, Space, K: A
  button({0x08, 0x4C}, 0x2000, 0x5801);        // Backspace, L: B
  button({0x58, 0x4A}, 0x4000, 0x5802);        // X, J: X
  button({0x59, 0x49}, 0x8000, 0x5803);        // Y, I: Y
  button({0x45}, 0x0200, 0x5804);              // E: RB
  button({0x51}, 0x0100, 0x5805);              // Q: LB
  m[0x5A] = KeyMapping{0, 0, 0, 1, 0x5806};    // Z: left trigger
  m[0x43] = KeyMapping{0, 0, 0, 2, 0x5807};    // C: right trigger
  button({0x68}, 0x0001, 0x5810);              // Numpad 8: d-pad up
  button({0x62}, 0x0002, 0x5811);              // Numpad 2: d-pad down
  button({0x64}, 0x0004, 0x5812);              // Numpad 4: d-pad left
  button({0x66}, 0x0008, 0x5813);              // Numpad 6: d-pad right
  button({0x1B, 0x50}, 0x0010, 0x5814);        // Escape, P: Start
  button({0x09, 0x52}, 0x0020, 0x5815);        // Tab, R: Back
  return m;
}

// Halves away from zero, as the controller values are rounded.
int32_t RoundScaled(float v, float full) {
  return static_cast<int32_t>(std::lround(v * full));
}

// The steady clock does not follow changes to the system time, so the ramp never sees time run
// backwards.
int64_t SteadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The table is built on the first call, which C++ makes thread-safe for local statics; that
// matters because the UI thread and polling threads both come here. The returned reference stays
// valid until the program ends.
const KeyMapping& KeyMappingFor(uint16_t virtual_key) {
  static const std::array<KeyMapping, 256> map = BuildKeyMap();
  static const KeyMapping none{};
  return virtual_key < 256 ? map[virtual_key] : none;
}

KeyboardDriver::KeyboardDriver(rex::ui::Window* window, std::function<int64_t()> now_ns)
    : InputDriver(window),
      now_ns_(now_ns ? std::move(now_ns) : std::function<int64_t()>(&SteadyNowNs)) {}

KeyboardDriver::~KeyboardDriver() = default;

uint32_t KeyboardDriver::Setup() {
  return 0;
}

void KeyboardDriver::EnumerateDevices(std::vector<rex::input::DeviceInfo>& devices) {
  if (!KeyboardOn()) return;
  rex::input::DeviceInfo info;
  info.id = kKeyboardDeviceId;
  info.instance = 0;
  info.name = "Keyboard";
  info.connected = true;
  info.shares_player1 = true;
  devices.push_back(std::move(info));
}

uint32_t KeyboardDriver::GetState(uint64_t device_id, rex::input::X_INPUT_STATE* out) {
  if (!KeyboardOn() || device_id != kKeyboardDeviceId) return kNotConnected;
  *out = rex::input::X_INPUT_STATE{};
  if (!is_active()) {
    // Withheld: a neutral state; the ramp, its clock and the last state stay as they were.
    out->packet_number = packet_number_.load();
    return 0;
  }

  // Any Shift key halves the stick and triggers: 0.5 gives 16384 on the stick (16383.5 rounded)
  // and 128 on a trigger (127.5 rounded).
  const float h = (KeyHeld(0x10) || KeyHeld(0xA0) || KeyHeld(0xA1)) ? 0.5f : 1.0f;
  uint16_t buttons = 0;
  bool left = false, right = false, up = false, down = false, lt = false, rt = false;
  // Several keys may drive the same input, so their effects are merged and releasing one of them
  // keeps the input on while another is held.
  for (uint16_t vk = 0; vk < 256; ++vk) {
    if (!KeyHeld(vk)) continue;
    const KeyMapping& m = KeyMappingFor(vk);
    buttons |= m.button;
    left |= m.stick_x < 0;
    right |= m.stick_x > 0;
    up |= m.stick_y > 0;
    down |= m.stick_y < 0;
    lt |= m.trigger == 1;
    rt |= m.trigger == 2;
  }
  // Opposite directions held together cancel to 0. The axes are independent, so Up and Right give
  // full deflection on both.
  const float target[4] = {left == right ? 0.0f : (right ? h : -h),
                           up == down ? 0.0f : (up ? h : -h), lt ? h : 0.0f, rt ? h : 0.0f};

  float v[4];
  {
    // Guards the ramp together with its clock, so that two readers cannot both apply the same
    // stretch of time. The values are copied out before the lock is released.
    std::lock_guard lock(ramp_mutex_);
    const int64_t now = now_ns_();
    // The first read has no earlier time to measure from, so it counts as no time passed and an
    // eased value does not move yet.
    const double dt = last_read_ns_ ? static_cast<double>(now - last_read_ns_) / 1e9 : 0.0;
    last_read_ns_ = now;
    const int s = rex::cvar::Query<int>("qf_keyboard_smoothing");
    for (int i = 0; i < 4; ++i) {
      float& r = ramp_[i];
      const float t = target[i];
      // Without smoothing the ramp is still written, so turning smoothing on later starts from the
      // current position.
      if (s < 1) {
        r = t;
        continue;
      }
      // The share of full travel covered since the last read: 16 ms at a smoothing of 200 gives
      // 0.08, or 0.16 when easing off. Time is capped at 0.1 s, so the first read after a long
      // pause, such as an open menu, does not jump the whole way unless the smoothing is that
      // short.
      float step = static_cast<float>(std::min(dt, 0.1) * 1000.0 / s);
      // Easing off and reversing go twice as fast as building up.
      if (std::fabs(r) > std::fabs(t) || (t * r < 0)) step *= 2;
      // Moves towards the target and stops on it: from 0.48 towards 0.5 with a step of 0.08, the
      // result is 0.5.
      r = t > r ? std::min(r + step, t) : std::max(r - step, t);
    }
    std::copy(std::begin(ramp_), std::end(ramp_), v);
  }

  const auto lx = static_cast<int16_t>(RoundScaled(v[0], 32767));
  const auto ly = static_cast<int16_t>(RoundScaled(v[1], 32767));
  const auto ltv = static_cast<uint8_t>(RoundScaled(v[2], 255));
  const auto rtv = static_cast<uint8_t>(RoundScaled(v[3], 255));
  out->gamepad.buttons = buttons;
  out->gamepad.left_trigger = ltv;
  out->gamepad.right_trigger = rtv;
  out->gamepad.thumb_lx = lx;
  out->gamepad.thumb_ly = ly;

  // The whole state in one word, so a single atomic exchange can compare it: buttons in bits 0 to
  // 15, the triggers from 16 and 24, the stick axes from 32 and 48. The axes go through uint16_t
  // so that a negative value does not spill its sign into the bits above.
  const uint64_t packed = uint64_t{buttons} | uint64_t{ltv} << 16 | uint64_t{rtv} << 24 |
                          uint64_t{static_cast<uint16_t>(lx)} << 32 |
                          uint64_t{static_cast<uint16_t>(ly)} << 48;
  uint32_t packet = packet_number_.load();
  // The packet number rises only when the state differs from the last one read. Of two threads
  // that read the same new state, only the first to exchange it adds one. The initial 0 equals a
  // neutral state, so reads before any key press keep packet 0.
  if (last_state_.exchange(packed) != packed) packet = packet_number_.fetch_add(1) + 1;
  out->packet_number = packet;
  return 0;
}

uint32_t KeyboardDriver::GetCapabilities(uint64_t device_id, uint32_t,
                                         rex::input::X_INPUT_CAPABILITIES* out) {
  if (!KeyboardOn() || device_id != kKeyboardDeviceId) return kNotConnected;
  *out = rex::input::X_INPUT_CAPABILITIES{};
  out->type = 1;
  out->sub_type = 1;
  out->flags = 0;
  // Covers the bits the key map can set, plus 0x0040 and 0x0080, which no key sets.
  out->gamepad.buttons = 0xF3FF;
  out->gamepad.left_trigger = 255;
  out->gamepad.right_trigger = 255;
  out->gamepad.thumb_lx = 32767;
  out->gamepad.thumb_ly = 32767;
  return 0;
}

// Accepts the vibration request and ignores it.
uint32_t KeyboardDriver::SetState(uint64_t device_id, rex::input::X_INPUT_VIBRATION*) {
  return KeyboardOn() && device_id == kKeyboardDeviceId ? 0 : kNotConnected;
}

uint32_t KeyboardDriver::GetKeystroke(uint64_t device_id, uint32_t,
                                      rex::input::X_INPUT_KEYSTROKE* out) {
  if (!KeyboardOn() || device_id != kKeyboardDeviceId) return kNotConnected;
  uint32_t entry;
  {
    std::lock_guard lock(queue_mutex_);
    if (keystrokes_.empty()) return kNotConnected;
    entry = keystrokes_.front();
    keystrokes_.pop_front();
  }
  const auto code = static_cast<uint16_t>(entry & 0xFFFF);
  const auto flags = static_cast<uint16_t>(entry >> 16);
  *out = rex::input::X_INPUT_KEYSTROKE{};
  out->virtual_key = code;
  out->unicode = 0;
  out->flags = flags;
  out->user_index = 0;
  out->hid_code = 0;
  uint32_t logged = keystrokes_logged_.load();
  // Claims one of four log slots. A failed exchange reloads the count and tries again; a
  // successful one leaves the old count, 0 to 3, in `logged`, so four events are logged even when
  // threads race.
  while (logged < 4 && !keystrokes_logged_.compare_exchange_weak(logged, logged + 1)) {
  }
  if (logged < 4)
    rex::InputLog().warn("keyboard -> game: button event {:04X} flags {}", code, flags);
  return 0;
}

void KeyboardDriver::OnKeyDown(rex::ui::KeyEvent& e) {
  OnKeyChange(e.key_code(), true);
}
void KeyboardDriver::OnKeyUp(rex::ui::KeyEvent& e) {
  OnKeyChange(e.key_code(), false);
}
void KeyboardDriver::OnFocusLost(rex::ui::UIEvent&) {
  ReleaseAllKeys();
}

void KeyboardDriver::OnKeyChange(uint32_t vk, bool held) {
  if (vk > 255) return;
  // The exchange stores the new state and yields the old one in one step, which is how a repeated
  // key-down is told from a first press.
  const bool was_held = key_states_[vk].exchange(held ? 1 : 0) & 1;
  // A release of a key not known to be held is dropped, for example one that arrives after
  // ReleaseAllKeys cleared it.
  if (!held && !was_held) return;
  if (!KeyboardOn()) return;  // the key's state is still kept, so no key seems stuck later
  // Presses made while the game's input is withheld (the menu is open) do not reach it;
  // releases always do.
  if (held && !is_active()) return;
  const uint16_t code = KeyMappingFor(static_cast<uint16_t>(vk)).keystroke;
  if (!code) return;
  // 1 is a press, 5 a repeat while held and 2 a release. Packed above the code, a first press of
  // Enter is queued as 0x00015800.
  const uint32_t flags = held ? (was_held ? 0x0005 : 0x0001) : 0x0002;
  std::lock_guard lock(queue_mutex_);
  if (keystrokes_.size() < kKeystrokeQueueLimit) keystrokes_.push_back(code | flags << 16);
}

// The next active GetState finds no key held, so buttons drop at once while the stick and triggers
// ease back if smoothing is on.
void KeyboardDriver::ReleaseAllKeys() {
  for (auto& k : key_states_) k.store(0);
}

std::unique_ptr<rex::input::InputDriver> CreateKeyboardDriver(rex::ui::Window* window) {
  rex::InputLog().info("keyboard controls ready");
  auto driver = std::make_unique<KeyboardDriver>(window);
  if (window) {
    window->AddInputListener(driver.get(), 0);
    window->AddListener(driver.get());
  }
  return driver;
}

}  // namespace qf
