// The input library stand-in over the runtime's input system.
#include "platform/xam/xinput.h"

#include <cmath>
#include <limits>

#include "tests/platform/support/xapi_fixture.h"
#include "tests/support/fake_input_driver.h"

namespace qf::test {
namespace {

using namespace qf::xinput;

class InputLibrary : public XapiTest {
 protected:
  // The library keeps its state outside the fixture, so it is reset here before the next test
  // runs.
  ~InputLibrary() override { ResetInputLibrary(); }
  GuestAddr id_ = Alloc(16), state_ = Alloc(16), handle_ = Alloc(8), value_ = Alloc(8);
};

TEST_F(InputLibrary, WithoutAnInputSystemNothingIsConnected) {
  // Both patterns must survive the calls: a port without a device leaves the guest's memory
  // untouched.
  g().set_u32(state_, 0x11111111);
  g().set_u32(handle_, 0x22222222);
  EXPECT_EQ(XamInputGetState(g(), 0, 1, state_), rex::kErrorDeviceNotConnected);
  EXPECT_EQ(XInputUpdateDevices(g(), 0, handle_, handle_ + 4), 0u);
  EXPECT_EQ(g().u32(state_), 0x11111111u);
  EXPECT_EQ(g().u32(handle_), 0x22222222u);
}

TEST_F(InputLibrary, StateAndDeviceOfTheDrivenPortOnly) {
  auto& pads = AttachFakeInput(runtime());
  auto& pad = pads.Add(7, "pad");
  pad.packet = 3;
  pad.buttons = rex::input::kButtonB;
  pad.rx = -300;
  pad.rt = 200;
  ASSERT_EQ(XamInputGetState(g(), 0, 1, state_), 0u);
  const auto& s = g().ref<rex::input::X_INPUT_STATE>(state_);
  EXPECT_EQ(s.packet_number, 3u);
  EXPECT_EQ(s.gamepad.buttons, rex::input::kButtonB);
  EXPECT_EQ(s.gamepad.thumb_rx, -300);
  EXPECT_EQ(s.gamepad.right_trigger, 200);
  EXPECT_EQ(XamInputGetState(g(), 1, 1, state_), rex::kErrorDeviceNotConnected);

  // Port 1 exists but has no pad, and port 4 is out of range. Both answer 0, while the driven port
  // answers non-zero and writes its handle.
  EXPECT_EQ(XInputUpdateDevices(g(), 1, handle_, handle_ + 4), 0u);
  EXPECT_NE(XInputUpdateDevices(g(), 0, handle_, handle_ + 4), 0u);
  EXPECT_EQ(g().u32(handle_), kDeviceHandleBase);
  EXPECT_EQ(XInputUpdateDevices(g(), 4, handle_, handle_ + 4), 0u);
}

TEST_F(InputLibrary, VibrationLevelsAreClampedAndScaled) {
  auto& pad = AttachFakeInput(runtime()).Add(7, "pad");
  ASSERT_NE(XInputUpdateDevices(g(), 0, handle_, handle_ + 4), 0u);
  uint32_t device = g().u32(handle_);
  // NaN fails every comparison, so a plain clamp could let it through. The table expects 0 for it.
  float nan = std::numeric_limits<float>::quiet_NaN();
  // Levels outside 0 to 1 are cut to that range, then scaled to 16 bits and rounded: 0.5 * 65535 =
  // 32767.5 gives 32768, and 0.25 * 65535 = 16383.75 gives 16384.
  struct Case {
    float a, b;
    uint16_t left, right;
  } cases[] = {{0.5f, 1.0f, 32768, 65535},
               {-1.0f, 2.0f, 0, 65535},
               {nan, 0.25f, 0, 16384},
               {0.0f, 0.0f, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a);
    // Each batch runs in this order: begin, set the two floats, send. The motors are read only
    // after the send.
    EXPECT_EQ(InputDeviceBeginOutput(g(), device), 0u);
    g().set_f32(value_, c.a);
    g().set_f32(value_ + 4, c.b);
    EXPECT_EQ(InputDeviceSetProperty(g(), device, kVibrationPropertyId, value_), 0u);
    EXPECT_EQ(InputDeviceSendOutput(g(), device, 0), 0u);
    EXPECT_EQ(pad.vibration.left_motor_speed, c.left);
    EXPECT_EQ(pad.vibration.right_motor_speed, c.right);
  }

  // Another property is not vibration; a batch without the property stops the motors.
  for (uint32_t i = 0; i < 16; ++i) g().set_u8(kVibrationPropertyId + i, uint8_t(i));
  // The two ids differ in the top bit of every byte, 0x00 to 0x0F against 0x80 to 0x8F.
  for (uint32_t i = 0; i < 16; ++i) g().set_u8(id_ + i, uint8_t(i ^ 0x80));
  g().set_f32(value_, 1.0f);
  InputDeviceBeginOutput(g(), device);
  InputDeviceSetProperty(g(), device, id_, value_);
  InputDeviceSendOutput(g(), device, 0);
  // Had the other property been taken for vibration, the level 1.0 would show here as 65535.
  EXPECT_EQ(pad.vibration.left_motor_speed, 0);

  // None of these was handed out: port 0 got the base itself. Each of the three calls has to check
  // the handle on its own.
  for (uint32_t bad : {0u, kDeviceHandleBase + 4, 0xFFFFFFFFu}) {
    EXPECT_EQ(InputDeviceBeginOutput(g(), bad), rex::kErrorDeviceNotConnected);
    EXPECT_EQ(InputDeviceSetProperty(g(), bad, kVibrationPropertyId, value_),
              rex::kErrorDeviceNotConnected);
    EXPECT_EQ(InputDeviceSendOutput(g(), bad, 0), rex::kErrorDeviceNotConnected);
  }
}

}  // namespace
}  // namespace qf::test
