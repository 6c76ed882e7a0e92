/*
 * Checks how readings from several devices become the state of one player, using fake drivers
 * whose pads are set field by field. InputSystem takes ownership of each driver, and the tests
 * keep raw pointers or references to it, so a pad changed later shows up at the next read. Most
 * reads go through State, which hands back the result code together with the state. The tests
 * cover the default and the shared assignment, the gate that turns input neutral, and the adding
 * of drivers before and after a window is attached.
 */
#include "rex/input/input_system.h"

#include <thread>

#include <gtest/gtest.h>

#include "rex/xstatus.h"
#include "tests/support/fake_input_driver.h"
#include "tests/support/log_capture.h"

namespace qf::test {
namespace {

using namespace rex::input;

struct Read {
  uint32_t result;
  X_INPUT_STATE state{};
};
Read State(InputSystem& input, uint32_t user) {
  Read r;
  r.result = input.GetState(user, &r.state);
  return r;
}

TEST(InputSystemTest, EachControllerIsItsOwnPlayerAndTheKeyboardJoinsPlayerOne) {
  InputSystem input;
  auto owned = std::make_unique<FakeDriver>();
  // Taken before the move: ownership passes to the input system, but the object stays where it is,
  // so the reference remains good.
  FakeDriver& pads = *owned;
  input.AddDriver(std::move(owned));
  auto& first = pads.Add(10, "pad A");
  auto& second = pads.Add(11, "pad B");
  auto keys = std::make_unique<FakeDriver>();
  auto& keyboard = keys->Add(0x4B424400, "Keyboard", /*shares_player1=*/true);
  input.AddDriver(std::move(keys));

  first.buttons = kButtonA;
  first.lx = -12000;
  first.packet = 5;
  second.buttons = kButtonB;
  keyboard.buttons = kButtonX;
  keyboard.lx = 20000;
  keyboard.ly = -300;
  keyboard.lt = 255;
  keyboard.packet = 2;

  Read p1 = State(input, 0);
  ASSERT_EQ(p1.result, rex::kErrorSuccess);
  EXPECT_EQ(p1.state.gamepad.buttons, kButtonA | kButtonX);
  EXPECT_EQ(p1.state.gamepad.thumb_lx, 20000);  // the stronger push
  // The size of the push decides, not its sign: the keyboard's -300 beats the pad's centred stick.
  EXPECT_EQ(p1.state.gamepad.thumb_ly, -300);
  EXPECT_EQ(p1.state.gamepad.left_trigger, 255);
  // Both devices count towards the packet number, 5 from the pad and 2 from the keyboard, so a
  // change on either is noticed.
  EXPECT_EQ(p1.state.packet_number, 7u);
  Read p2 = State(input, 1);
  ASSERT_EQ(p2.result, rex::kErrorSuccess);
  EXPECT_EQ(p2.state.gamepad.buttons, kButtonB);
  EXPECT_EQ(State(input, 2).result, rex::kErrorDeviceNotConnected);
  // User 4 is past the four players (0 to 3) and gets the same answer as a free slot.
  EXPECT_EQ(State(input, 4).result, rex::kErrorDeviceNotConnected);

  // Pad A goes away: pad B stays player 2, a new pad takes the free player 1.
  first.info.connected = false;
  EXPECT_EQ(State(input, 1).state.gamepad.buttons, kButtonB);
  auto& third = pads.Add(12, "pad C");
  third.buttons = kButtonY;
  // The keyboard's X is still merged in, while the A left set on the disconnected pad A no longer
  // counts.
  EXPECT_EQ(State(input, 0).state.gamepad.buttons, kButtonY | kButtonX);
  EXPECT_EQ(State(input, 1).state.gamepad.buttons, kButtonB);

  X_INPUT_CAPABILITIES caps{};
  EXPECT_EQ(input.GetCapabilities(1, 0, &caps), rex::kErrorSuccess);
  // 11 is the id pad B was added with, so the answer comes from player 2's own device.
  EXPECT_EQ(caps.gamepad.buttons, 0xF000 | 11);
  EXPECT_EQ(input.GetCapabilities(3, 0, &caps), rex::kErrorDeviceNotConnected);
}

TEST(InputSystemTest, SharedAssignmentRoutesEveryDeviceToPlayerOne) {
  InputSystem input;
  auto owned = std::make_unique<FakeDriver>();
  FakeDriver& pads = *owned;
  input.AddDriver(std::move(owned));
  pads.Add(1, "a").buttons = kStart;
  pads.Add(2, "b").buttons = kBack;
  // -32768 has no positive counterpart in 16 bits, so comparing pushes by a magnitude kept in an
  // int16_t could lose this one to the other pads' zeros.
  pads.Add(3, "c").ly = -32768;
  input.SetDeviceAssignment(std::make_unique<SharedAssignment>());
  Read p1 = State(input, 0);
  EXPECT_EQ(p1.state.gamepad.buttons, kStart | kBack);
  EXPECT_EQ(p1.state.gamepad.thumb_ly, -32768);
  EXPECT_EQ(State(input, 1).result, rex::kErrorDeviceNotConnected);
  for (const auto& d : input.Devices()) EXPECT_EQ(d.user, 0);
}

TEST(InputSystemTest, InactiveMeansConnectedButNeutral) {
  InputSystem input;
  auto owned = std::make_unique<FakeDriver>();
  FakeDriver& pads = *owned;
  auto& pad = pads.Add(1, "pad");
  pad.buttons = kButtonA;
  pad.lx = 9000;
  pad.packet = 41;
  pad.keys = {0x5800};
  input.AddDriver(std::move(owned));

  // The gate is asked on the reading thread, so a watcher thread can read while the game cannot.
  thread_local bool watcher = false;
  bool gate_closed = true;
  // A thread_local is not captured by [&]: watcher means the copy of whichever thread runs the
  // callback, while gate_closed is one variable for both threads.
  input.SetActiveCallback([&] { return watcher || !gate_closed; });
  EXPECT_FALSE(pads.is_active());  // the drivers hear the same callback

  Read r = State(input, 0);
  EXPECT_EQ(r.result, rex::kErrorSuccess);
  // The packet number passes through a closed gate unchanged; only the controls are blanked.
  EXPECT_EQ(r.state.packet_number, 41u);
  EXPECT_EQ(r.state.gamepad.buttons, 0);
  EXPECT_EQ(r.state.gamepad.thumb_lx, 0);
  X_INPUT_KEYSTROKE k{};
  EXPECT_EQ(input.GetKeystroke(kUserIndexAny, 0, &k), rex::kErrorEmpty);
  EXPECT_EQ(pad.keys.size(), 1u);  // kept for later
  X_INPUT_VIBRATION rumble{};
  rumble.left_motor_speed = 30000;
  EXPECT_EQ(input.SetState(0, &rumble), rex::kErrorSuccess);
  // The game is told its request succeeded, but the motor gets 0 instead of 30000.
  EXPECT_EQ(pad.vibration.left_motor_speed, 0);

  std::thread([&] {
    watcher = true;
    EXPECT_EQ(State(input, 0).state.gamepad.buttons, kButtonA);
  }).join();

  gate_closed = false;
  EXPECT_EQ(State(input, 0).state.gamepad.thumb_lx, 9000);
  ASSERT_EQ(input.GetKeystroke(kUserIndexAny, 0, &k), rex::kErrorSuccess);
  EXPECT_EQ(k.virtual_key, 0x5800);
  EXPECT_EQ(k.user_index, 0);
  EXPECT_EQ(input.GetKeystroke(0, 0, &k), rex::kErrorEmpty);
  // An empty queue and an absent player are told apart: user 0 has a pad with no keys left, user 2
  // has no pad.
  EXPECT_EQ(input.GetKeystroke(2, 0, &k), rex::kErrorDeviceNotConnected);
}

TEST(InputSystemTest, DriversWindowAndSetUp) {
  LogCapture logs;
  InputSystem input;
  auto* window = reinterpret_cast<rex::ui::Window*>(0x1000);  // opaque to the input system
  auto early = std::make_unique<FakeDriver>();
  FakeDriver* early_raw = early.get();
  input.AddDriver(std::move(early));
  // A driver whose set-up fails is dropped with a log line, and the count stays at the one added
  // before it.
  input.AddDriver(std::make_unique<FakeDriver>(rex::kStatusUnsuccessful));
  EXPECT_EQ(input.driver_count(), 1u);
  EXPECT_TRUE(logs.Contains("input driver not added: its set-up failed (C0000001)"));
  input.AttachWindow(window);
  EXPECT_EQ(early_raw->window(), window);
  EXPECT_EQ(early_raw->attached, 1);
  auto late = std::make_unique<FakeDriver>();
  FakeDriver* late_raw = late.get();
  // A driver added after AttachWindow is given the window on being added, so either order works.
  input.AddDriver(std::move(late));
  EXPECT_EQ(late_raw->window(), window);

  RegisterDefaultDriverFactory([] { return std::make_unique<FakeDriver>(); });
  EXPECT_EQ(CreateDefaultInputSystem(false)->driver_count(), 0u);
  EXPECT_EQ(CreateDefaultInputSystem(true)->driver_count(), 1u);
}

}  // namespace
}  // namespace qf::test
