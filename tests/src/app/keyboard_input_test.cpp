/*
 * Feeds key changes straight into a KeyboardDriver and checks what a game would read back: pad
 * state, queued keystrokes, capabilities and the device list. Most of the tests share a fixture
 * whose clock moves only through Advance, so the smoothing steps come out as exact numbers.
 * Settings are switched by flag name while the driver is live, and the next call must follow them.
 * The last two tests build their own driver, one to run SDL key codes through the key map and one
 * to place the keyboard behind the InputSystem as player one.
 */
#include "src/app/keyboard_input.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "rex/input/input_system.h"
#include "rex/ui/window.h"
#include "rex/xstatus.h"
#include "tests/src/support/host_test_util.h"
#include "tests/support/log_capture.h"

namespace qf::test {
namespace {

using namespace rex::input;
using rex::cvar::SetFlagByName;

// Virtual-key codes: a letter has the value of its upper-case ASCII character, kLeft is the left
// arrow and kShift the left Shift key.
constexpr uint16_t kW = 0x57, kD = 0x44, kA = 0x41, kLeft = 0x25, kShift = 0xA0, kK = 0x4B,
                   kZ = 0x5A, kQ = 0x51, kE = 0x45, kX = 0x58;

class KeyboardTest : public ::testing::Test {
 protected:
  // The driver gets its time from this lambda, so it sees no time pass between reads unless a test
  // calls Advance.
  KeyboardTest() : keyboard_(nullptr, [this] { return now_ns_; }) {}

  X_INPUT_STATE Read(uint32_t* result = nullptr) {
    X_INPUT_STATE s{};
    uint32_t r = keyboard_.GetState(kKeyboardDeviceId, &s);
    if (result) *result = r;
    return s;
  }
  // Widening to 64 bits before multiplying matters: in 32-bit int the product would overflow from
  // 2148 ms on.
  void Advance(int ms) { now_ns_ += int64_t{ms} * 1'000'000; }
  uint32_t Keystroke(uint16_t* code, uint16_t* flags) {
    X_INPUT_KEYSTROKE k{};
    uint32_t r = keyboard_.GetKeystroke(kKeyboardDeviceId, 0, &k);
    *code = k.virtual_key;
    *flags = k.flags;
    return r;
  }

  // Members are built in this order, so the flags and the clock are ready before the driver and
  // outlive it.
  TestFlags flags_ = MenuFlags();
  int64_t now_ns_ = 1'000'000'000;
  KeyboardDriver keyboard_;
};

TEST_F(KeyboardTest, KeysBecomeButtonsSticksAndTriggersAtOnceWithoutSmoothing) {
  keyboard_.OnKeyChange(kW, true);
  keyboard_.OnKeyChange(kK, true);
  keyboard_.OnKeyChange(kQ, true);
  X_INPUT_STATE s = Read();
  EXPECT_EQ(int16_t(s.gamepad.thumb_ly), 32767);
  EXPECT_EQ(uint16_t(s.gamepad.buttons), kButtonA | kLeftShoulder);

  // Half of 32767 is 16383.5 and half of 255 is 127.5; both round away from zero, giving 16384 and
  // 128.
  keyboard_.OnKeyChange(kShift, true);  // fine control: half way
  keyboard_.OnKeyChange(kZ, true);
  s = Read();
  EXPECT_EQ(int16_t(s.gamepad.thumb_ly), 16384);
  EXPECT_EQ(s.gamepad.left_trigger, 128);

  // Both directions of one axis cancel out, by either key of each direction.
  keyboard_.OnKeyChange(kLeft, true);
  keyboard_.OnKeyChange(kD, true);
  EXPECT_EQ(int16_t(Read().gamepad.thumb_lx), 0);
  // With D up only the left arrow still pulls, and Shift is still held, so the axis goes to half
  // deflection instead of -32767.
  keyboard_.OnKeyChange(kD, false);
  EXPECT_EQ(int16_t(Read().gamepad.thumb_lx), -16384);
}

TEST_F(KeyboardTest, SmoothingEasesInAndReleasesTwiceAsFast) {
  SetFlagByName("qf_keyboard_smoothing", "100");
  Read();  // the first read only starts the clock
  keyboard_.OnKeyChange(kD, true);
  // A step is 16 ms / 100 ms = 0.16. The seventh would reach 1.12 and is held at 1.0.
  const double expected_up[] = {0.16, 0.32, 0.48, 0.64, 0.80, 0.96, 1.0};  // 0.16 per 16 ms
  for (double want : expected_up) {
    Advance(16);
    EXPECT_NEAR(int16_t(Read().gamepad.thumb_lx), want * 32767, 1.0);
  }
  keyboard_.OnKeyChange(kD, false);
  // Release takes 0.32 off per step: 1.0, 0.68, 0.36, 0.04, and then 0 instead of -0.28, so the
  // axis stops at the centre without overshooting.
  const double expected_down[] = {0.68, 0.36, 0.04, 0.0};  // 0.32 per 16 ms
  for (double want : expected_down) {
    Advance(16);
    EXPECT_NEAR(int16_t(Read().gamepad.thumb_lx), want * 32767, 1.0);
  }
}

TEST_F(KeyboardTest, ALongPauseMovesAnAxisByAtMostATenthOfASecondsWorth) {
  SetFlagByName("qf_keyboard_smoothing", "400");
  Read();
  keyboard_.OnKeyChange(kW, true);
  Advance(2000);
  // Of the 2000 ms only 100 count: 100 / 400 = 0.25, and 0.25 * 32767 rounds to 8192.
  EXPECT_EQ(int16_t(Read().gamepad.thumb_ly), 8192);  // 0.25
  // Reversing goes at twice the rate.
  keyboard_.OnKeyChange(kW, false);
  keyboard_.OnKeyChange(0x53, true);  // S
  Advance(2000);
  // Again 100 ms count, now at double rate: 0.25 - 2 * 0.25 = -0.25. The axis crosses the centre
  // within a single read.
  EXPECT_EQ(int16_t(Read().gamepad.thumb_ly), -8192);
}

TEST_F(KeyboardTest, KeystrokesForPressesRepeatsAndReleases) {
  LogCapture logs;
  uint16_t code, flags;
  keyboard_.OnKeyChange(kShift, true);  // no keystroke of its own
  keyboard_.OnKeyChange(kK, true);
  keyboard_.OnKeyChange(kK, true);
  keyboard_.OnKeyChange(kK, false);
  keyboard_.OnKeyChange(kK, false);   // a release of a key that is up: nothing
  keyboard_.OnKeyChange(0x7A, true);  // F11: not in the map
  keyboard_.OnKeyChange(300, true);   // beyond the table
  // Three events are queued, all from K: a press (flags 1), a repeat because the key was already
  // down (1 + 4 = 5) and a release (2).
  ASSERT_EQ(Keystroke(&code, &flags), 0u);
  EXPECT_EQ(code, 0x5800);
  EXPECT_EQ(flags, 1);
  ASSERT_EQ(Keystroke(&code, &flags), 0u);
  EXPECT_EQ(flags, 5);
  ASSERT_EQ(Keystroke(&code, &flags), 0u);
  EXPECT_EQ(flags, 2);
  // An empty queue gives the same result as a disconnected device, even though the keyboard is on.
  EXPECT_EQ(Keystroke(&code, &flags), rex::kErrorDeviceNotConnected);
  EXPECT_TRUE(logs.Contains("keyboard -> game: button event 5800 flags 1"));

  // The queue keeps 64; only the first four keystrokes the game reads are logged.
  for (int i = 0; i < 40; ++i) {
    // 40 presses and 40 releases make 80 events, 16 more than the queue holds. Only the number
    // kept is checked, not which ones.
    keyboard_.OnKeyChange(kE, true);
    keyboard_.OnKeyChange(kE, false);
  }
  int read = 0;
  while (Keystroke(&code, &flags) == 0) ++read;
  EXPECT_EQ(read, 64);
  // The three keystrokes read earlier were logged too, so this loop adds just one line.
  EXPECT_EQ(logs.Count("keyboard -> game"), 4u);
}

TEST_F(KeyboardTest, TurnedOffItIsNotConnectedButStillTracksTheKeys) {
  SetFlagByName("qf_keyboard", "false");
  keyboard_.OnKeyChange(kW, true);
  uint32_t r;
  Read(&r);
  EXPECT_EQ(r, rex::kErrorDeviceNotConnected);
  std::vector<DeviceInfo> devices;
  keyboard_.EnumerateDevices(devices);
  EXPECT_TRUE(devices.empty());
  X_INPUT_CAPABILITIES caps{};
  EXPECT_EQ(keyboard_.GetCapabilities(kKeyboardDeviceId, 0, &caps), rex::kErrorDeviceNotConnected);
  EXPECT_EQ(keyboard_.SetState(kKeyboardDeviceId, nullptr), rex::kErrorDeviceNotConnected);
  uint16_t code, flags;
  EXPECT_EQ(Keystroke(&code, &flags), rex::kErrorDeviceNotConnected);

  // No key event follows the switch, so the full deflection must come from the key state recorded
  // while the keyboard was off.
  SetFlagByName("qf_keyboard", "true");
  EXPECT_EQ(int16_t(Read().gamepad.thumb_ly), 32767);                  // held all along
  EXPECT_EQ(Keystroke(&code, &flags), rex::kErrorDeviceNotConnected);  // none queued while off
  SetFlagByName("qf_keyboard", "false");
  keyboard_.OnKeyChange(kW, false);
  SetFlagByName("qf_keyboard", "true");
  EXPECT_EQ(int16_t(Read().gamepad.thumb_ly), 0);  // and its release too: nothing stuck
}

TEST_F(KeyboardTest, ThePacketNumberChangesOnlyWithTheState) {
  X_INPUT_STATE a = Read();
  keyboard_.OnKeyChange(kA, true);
  X_INPUT_STATE b = Read();
  X_INPUT_STATE c = Read();
  EXPECT_NE(uint32_t(a.packet_number), uint32_t(b.packet_number));
  EXPECT_EQ(uint32_t(b.packet_number), uint32_t(c.packet_number));
}

TEST_F(KeyboardTest, WhileInputIsWithheldTheStateIsNeutralAndPressesAreNotQueued) {
  SetFlagByName("qf_keyboard_smoothing", "100");
  Read();
  keyboard_.OnKeyChange(kD, true);
  Advance(16);
  X_INPUT_STATE before = Read();
  // One 16 ms step of a 100 ms ramp: 0.16 * 32767 = 5242.7, rounded to 5243.
  ASSERT_EQ(int16_t(before.gamepad.thumb_lx), 5243);
  bool active = false;
  keyboard_.set_active_callback([&] { return active; });
  keyboard_.OnKeyChange(kX, true);
  keyboard_.OnKeyChange(kD, false);
  Advance(16);
  X_INPUT_STATE gated = Read();
  // The neutral answer does not count as a state change: the packet number stays at that of the
  // last real read.
  EXPECT_EQ(uint32_t(gated.packet_number), uint32_t(before.packet_number));
  EXPECT_EQ(int16_t(gated.gamepad.thumb_lx), 0);
  EXPECT_EQ(uint16_t(gated.gamepad.buttons), 0);
  uint16_t code, flags;
  // D's press came before the gate, its release during it; X's press was withheld.
  ASSERT_EQ(Keystroke(&code, &flags), 0u);
  EXPECT_EQ(code, 0x5822);
  EXPECT_EQ(flags, 1);
  ASSERT_EQ(Keystroke(&code, &flags), 0u);
  EXPECT_EQ(code, 0x5822);
  EXPECT_EQ(flags, 2);
  EXPECT_NE(Keystroke(&code, &flags), 0u);

  // The ramp did not move while gated: it resumes from where it was, with the time since the
  // last real read.
  active = true;
  keyboard_.OnKeyChange(kD, true);
  Advance(16);
  // 32 ms have passed since the last real read, so the ramp goes from 0.16 to 0.16 + 0.32 = 0.48,
  // and 0.48 * 32767 rounds to 15728.
  EXPECT_EQ(int16_t(Read().gamepad.thumb_lx), 15728);
}

TEST_F(KeyboardTest, DeviceCapabilitiesAndFocusLoss) {
  std::vector<DeviceInfo> devices;
  keyboard_.EnumerateDevices(devices);
  ASSERT_EQ(devices.size(), 1u);
  EXPECT_EQ(devices[0].id, 0x4B424400u);
  EXPECT_EQ(devices[0].name, "Keyboard");
  EXPECT_EQ(devices[0].path, "");
  EXPECT_EQ(devices[0].instance, 0u);
  EXPECT_TRUE(devices[0].connected && devices[0].shares_player1);

  X_INPUT_CAPABILITIES caps{};
  ASSERT_EQ(keyboard_.GetCapabilities(kKeyboardDeviceId, 0, &caps), 0u);
  // Comparing raw bytes also pins the guest's big-endian order: 0x7F, 0xFF is 32767 with the high
  // byte first. The left stick and both triggers report full range; the right stick and the rumble
  // motors report zero.
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(&caps);
  const uint8_t want[20] = {1,    1,    0, 0, 0xF3, 0xFF, 255, 255, 0x7F, 0xFF,
                            0x7F, 0xFF, 0, 0, 0,    0,    0,   0,   0,    0};
  EXPECT_EQ(std::vector<uint8_t>(raw, raw + 20), std::vector<uint8_t>(want, want + 20));
  EXPECT_EQ(keyboard_.SetState(kKeyboardDeviceId, nullptr), 0u);
  X_INPUT_STATE s{};
  EXPECT_EQ(keyboard_.GetState(1, &s), rex::kErrorDeviceNotConnected);

  keyboard_.OnKeyChange(kW, true);
  rex::ui::UIEvent focus_lost;
  // W gets no release event here, so the centred stick shows that losing focus lets go of held
  // keys by itself.
  static_cast<rex::ui::WindowListener&>(keyboard_).OnFocusLost(focus_lost);
  EXPECT_EQ(int16_t(Read().gamepad.thumb_ly), 0);
}

TEST(KeyboardKeys, EveryMappedKeyArrivesFromSDLWithItsCode) {
  const std::pair<SDL_Keycode, uint16_t> keys[] = {
      {SDLK_LEFT, 0x5823},   {SDLK_a, 0x5823},      {SDLK_RIGHT, 0x5822}, {SDLK_d, 0x5822},
      {SDLK_UP, 0x5820},     {SDLK_w, 0x5820},      {SDLK_DOWN, 0x5821},  {SDLK_s, 0x5821},
      {SDLK_RETURN, 0x5800}, {SDLK_SPACE, 0x5800},  {SDLK_k, 0x5800},     {SDLK_BACKSPACE, 0x5801},
      {SDLK_l, 0x5801},      {SDLK_x, 0x5802},      {SDLK_j, 0x5802},     {SDLK_y, 0x5803},
      {SDLK_i, 0x5803},      {SDLK_e, 0x5804},      {SDLK_q, 0x5805},     {SDLK_z, 0x5806},
      {SDLK_c, 0x5807},      {SDLK_KP_8, 0x5810},   {SDLK_KP_2, 0x5811},  {SDLK_KP_4, 0x5812},
      {SDLK_KP_6, 0x5813},   {SDLK_ESCAPE, 0x5814}, {SDLK_p, 0x5814},     {SDLK_TAB, 0x5815},
      {SDLK_r, 0x5815},      {SDLK_LSHIFT, 0},      {SDLK_RSHIFT, 0},     {SDLK_F1, 0},
  };
  // Each key goes through both translations, SDL code to virtual key and virtual key to keystroke.
  // Alternative keys share a code, such as Left and A, and 0 means the key sends no keystroke.
  for (auto [sdl, code] : keys) {
    uint16_t vk = uint16_t(rex::ui::VirtualKeyFromSDL(sdl));
    EXPECT_EQ(KeyMappingFor(vk).keystroke, code) << SDL_GetKeyName(sdl);
  }
  // Shift, from either side, halves the stick.
  TestFlags flags = MenuFlags();
  KeyboardDriver keyboard(nullptr);
  keyboard.OnKeyChange(uint16_t(rex::ui::VirtualKeyFromSDL(SDLK_RSHIFT)), true);
  keyboard.OnKeyChange(uint16_t(rex::ui::VirtualKeyFromSDL(SDLK_a)), true);
  X_INPUT_STATE s{};
  keyboard.GetState(kKeyboardDeviceId, &s);
  EXPECT_EQ(int16_t(s.gamepad.thumb_lx), -16384);
}

TEST(KeyboardPlayers, TheKeyboardIsPlayerOneBesideAPadOrWithEveryPadSharedToIt) {
  TestFlags flags = MenuFlags();
  InputSystem input;
  auto keyboard = std::make_unique<KeyboardDriver>(nullptr);
  // Ownership moves into the input system on the next line, so this plain pointer is kept for
  // sending keys and is valid only while input lives.
  KeyboardDriver* kb = keyboard.get();
  input.AddDriver(std::move(keyboard));
  kb->OnKeyChange(kK, true);
  X_INPUT_STATE s{};
  ASSERT_EQ(input.GetState(0, &s), 0u);
  EXPECT_EQ(uint16_t(s.gamepad.buttons), kButtonA);
  EXPECT_EQ(input.GetState(1, &s), rex::kErrorDeviceNotConnected);
  // K is still held, so player one must show button A under the new assignment without another key
  // event.
  input.SetDeviceAssignment(std::make_unique<SharedAssignment>());
  ASSERT_EQ(input.GetState(0, &s), 0u);
  EXPECT_EQ(uint16_t(s.gamepad.buttons), kButtonA);
}

}  // namespace
}  // namespace qf::test
