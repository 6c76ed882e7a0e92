/*
 * Runs the real SDL driver behind an InputSystem, with SDL virtual joysticks in place of hardware.
 * A test sets a button or axis on a VirtualPad, SDL is updated at once, and the next read through
 * the input system must show the value in the form the game expects. Plugging in and unplugging
 * need a wait before the driver is asked again, while button and axis changes do not. SDL's
 * controller subsystem is state shared by the whole process, so the fixture starts it before any
 * pad is made and releases it after each test.
 */
#include "rex/input/sdl_controller_driver.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "rex/input/input_system.h"
#include "rex/xstatus.h"

namespace qf::test {
namespace {

using namespace rex::input;

// A controller plugged in through SDL's virtual joysticks, driven by the test.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // As many axes and buttons as SDL's controller enums have, so Button and Axis can pass an enum
    // value straight on as the joystick's index.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    // The device index can shift as joysticks come and go; the instance id stays with this one, so
    // Unplug uses it to find the index again.
    instance_ = SDL_JoystickGetDeviceInstanceID(index);
    joystick_ = SDL_JoystickOpen(index);
  }
  ~VirtualPad() { Unplug(); }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
    // A virtual joystick's new value is only stored until SDL next updates; without this call a
    // read could still see the old one.
    SDL_GameControllerUpdate();
  }
  void Axis(SDL_GameControllerAxis a, int16_t v) {
    SDL_JoystickSetVirtualAxis(joystick_, a, v);
    SDL_GameControllerUpdate();
  }
  void Unplug() {
    // Makes a second call harmless, as when a test unplugs the pad itself and the destructor
    // follows.
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == instance_) SDL_JoystickDetachVirtual(i);
    }
    SDL_GameControllerUpdate();
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID instance_ = -1;
};

// Gives the driver time to notice a pad that has come or gone.
void WaitForRefresh() {
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

class SDLControllerDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    auto driver = std::make_unique<rex::ui::SDLControllerDriver>();
    driver_ = driver.get();
    input_.AddDriver(std::move(driver));
    ASSERT_EQ(input_.driver_count(), 1u);
  }
  // The pads are locals of the test bodies, so they are detached before this runs.
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

  InputSystem input_;
  rex::ui::SDLControllerDriver* driver_ = nullptr;
};

TEST_F(SDLControllerDriverTest, APadPluggedInWhileRunningReachesTheGameAndLeavesWhenUnplugged) {
  X_INPUT_STATE state{};
  EXPECT_EQ(input_.GetState(0, &state), rex::kErrorDeviceNotConnected);

  VirtualPad pad;
  WaitForRefresh();
  ASSERT_EQ(input_.GetState(0, &state), rex::kErrorSuccess);
  const uint32_t first_packet = state.packet_number;
  EXPECT_EQ(uint16_t(state.gamepad.buttons), 0);

  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed fully up
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 16000);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  ASSERT_EQ(input_.GetState(0, &state), rex::kErrorSuccess);
  EXPECT_EQ(uint16_t(state.gamepad.buttons), kButtonA | kLeftShoulder);
  // SDL counts up as negative and the game counts it as positive, so the sign is turned; 32768
  // would not fit in 16 bits, hence 32767.
  EXPECT_EQ(int16_t(state.gamepad.thumb_ly), 32767);
  EXPECT_EQ(int16_t(state.gamepad.thumb_lx), 16000);
  // The trigger's range is scaled down from SDL's 0 to 32767 to one byte, so a full pull gives
  // 255.
  EXPECT_EQ(state.gamepad.right_trigger, 255);
  EXPECT_NE(uint32_t(state.packet_number), first_packet);

  X_INPUT_CAPABILITIES caps{};
  ASSERT_EQ(input_.GetCapabilities(0, 0, &caps), rex::kErrorSuccess);
  EXPECT_EQ(caps.type, 1);
  EXPECT_EQ(uint16_t(caps.gamepad.buttons), 0xF3FF);

  pad.Unplug();
  WaitForRefresh();
  EXPECT_EQ(input_.GetState(0, &state), rex::kErrorDeviceNotConnected);
}

TEST_F(SDLControllerDriverTest, ButtonChangesArriveAsKeystrokes) {
  VirtualPad pad;
  WaitForRefresh();
  X_INPUT_KEYSTROKE k{};
  EXPECT_EQ(input_.GetKeystroke(0, 0, &k), rex::kErrorEmpty);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
  ASSERT_EQ(input_.GetKeystroke(0, 0, &k), rex::kErrorSuccess);
  EXPECT_EQ(uint16_t(k.virtual_key), 0x5800);
  EXPECT_EQ(uint16_t(k.flags), kKeystrokeKeyDown);
  // The trigger is an axis, yet a full pull arrives as a key press too. Both changes were made
  // before the first read, and they come out one per call, button first.
  ASSERT_EQ(input_.GetKeystroke(0, 0, &k), rex::kErrorSuccess);
  EXPECT_EQ(uint16_t(k.virtual_key), 0x5806);
  EXPECT_EQ(input_.GetKeystroke(0, 0, &k), rex::kErrorEmpty);
  pad.Button(SDL_CONTROLLER_BUTTON_A, false);
  ASSERT_EQ(input_.GetKeystroke(0, 0, &k), rex::kErrorSuccess);
  // The release carries the same key code as the press; only the flags differ.
  EXPECT_EQ(uint16_t(k.virtual_key), 0x5800);
  EXPECT_EQ(uint16_t(k.flags), kKeystrokeKeyUp);
}

TEST_F(SDLControllerDriverTest, TwoPadsAreTwoPlayersOrOneWithTheSharedAssignment) {
  VirtualPad first, second;
  WaitForRefresh();
  second.Button(SDL_CONTROLLER_BUTTON_B, true);
  X_INPUT_STATE state{};
  ASSERT_EQ(input_.GetState(1, &state), rex::kErrorSuccess);
  EXPECT_EQ(uint16_t(state.gamepad.buttons), kButtonB);
  ASSERT_EQ(input_.GetState(0, &state), rex::kErrorSuccess);
  EXPECT_EQ(uint16_t(state.gamepad.buttons), 0);

  input_.SetDeviceAssignment(std::make_unique<SharedAssignment>());
  first.Button(SDL_CONTROLLER_BUTTON_A, true);
  ASSERT_EQ(input_.GetState(0, &state), rex::kErrorSuccess);
  // B has been held on the second pad since before the switch, so the new assignment applies to
  // pads already plugged in and merges both into player one.
  EXPECT_EQ(uint16_t(state.gamepad.buttons), kButtonA | kButtonB);
  EXPECT_EQ(input_.GetState(1, &state), rex::kErrorDeviceNotConnected);
}

}  // namespace
}  // namespace qf::test
