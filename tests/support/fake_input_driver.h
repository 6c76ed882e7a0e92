// An input driver for tests: its devices, their states and the vibration they were last sent are
// set and read by the test between calls.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "rex/input/input_driver.h"
#include "rex/input/input_system.h"
#include "rex/runtime.h"
#include "rex/xstatus.h"

namespace qf::test {

using rex::input::DeviceInfo;
using rex::input::InputDriver;
using rex::input::X_INPUT_CAPABILITIES;
using rex::input::X_INPUT_KEYSTROKE;
using rex::input::X_INPUT_STATE;
using rex::input::X_INPUT_VIBRATION;

// The calls that name a device look it up through Find, so an id that was not added and a device
// whose info says it is not connected get the same answer, kErrorDeviceNotConnected, and `out` is
// then left as it was.
class FakeDriver final : public InputDriver {
 public:
  struct Device {
    DeviceInfo info;
    uint16_t buttons = 0;
    int16_t lx = 0, ly = 0, rx = 0, ry = 0;
    uint8_t lt = 0, rt = 0;
    uint32_t packet = 0;
    // Key codes waiting to be read, oldest first: GetKeystroke takes from the front, so a test
    // pushes at the back.
    std::deque<uint16_t> keys;
    X_INPUT_VIBRATION vibration{};
  };

  explicit FakeDriver(uint32_t setup_status = 0) : InputDriver(nullptr), setup_(setup_status) {}
  // The reference stays good when more devices are added, because a deque does not move its
  // elements as it grows at the end; a vector would. If an id is added twice, Find answers the
  // first connected device that has it.
  Device& Add(uint64_t id, std::string name, bool shares_player1 = false) {
    devices.push_back(
        {DeviceInfo{.id = id, .name = std::move(name), .shares_player1 = shares_player1}});
    return devices.back();
  }

  uint32_t Setup() override { return setup_; }
  // Appends to `out` without clearing it, and lists disconnected devices too, with `connected` as
  // the test left it.
  void EnumerateDevices(std::vector<DeviceInfo>& out) override {
    for (auto& d : devices) out.push_back(d.info);
  }
  Device* Find(uint64_t id) {
    for (auto& d : devices) {
      if (d.info.id == id && d.info.connected) return &d;
    }
    return nullptr;
  }
  uint32_t GetState(uint64_t id, X_INPUT_STATE* out) override {
    Device* d = Find(id);
    if (!d) return rex::kErrorDeviceNotConnected;
    out->packet_number = d->packet;
    out->gamepad.buttons = d->buttons;
    out->gamepad.thumb_lx = d->lx;
    out->gamepad.thumb_ly = d->ly;
    out->gamepad.thumb_rx = d->rx;
    out->gamepad.thumb_ry = d->ry;
    out->gamepad.left_trigger = d->lt;
    out->gamepad.right_trigger = d->rt;
    return rex::kErrorSuccess;
  }
  uint32_t GetCapabilities(uint64_t id, uint32_t, X_INPUT_CAPABILITIES* out) override {
    if (!Find(id)) return rex::kErrorDeviceNotConnected;
    out->type = 1;
    // The id shows in the low bits, so the answer tells which device was asked: id 2 gives 0xF002.
    // Bits 12 to 15 of an id are hidden by the fixed ones, and higher bits are cut off.
    out->gamepad.buttons = uint16_t(0xF000 | id);
    return rex::kErrorSuccess;
  }
  uint32_t SetState(uint64_t id, X_INPUT_VIBRATION* v) override {
    Device* d = Find(id);
    if (!d) return rex::kErrorDeviceNotConnected;
    d->vibration = *v;
    return rex::kErrorSuccess;
  }
  uint32_t GetKeystroke(uint64_t id, uint32_t, X_INPUT_KEYSTROKE* out) override {
    Device* d = Find(id);
    if (!d) return rex::kErrorDeviceNotConnected;
    // An empty queue is a different answer from a missing device, so Find has to come first.
    if (d->keys.empty()) return rex::kErrorEmpty;
    out->virtual_key = d->keys.front();
    out->flags = rex::input::kKeystrokeKeyDown;
    d->keys.pop_front();
    return rex::kErrorSuccess;
  }
  void OnWindowAttached() override { ++attached; }

  std::deque<Device> devices;
  int attached = 0;

 private:
  uint32_t setup_;
};

// Gives the runtime an input system whose only driver is a new FakeDriver (no devices yet), and
// answers the driver, which lives as long as the runtime.
inline FakeDriver& AttachFakeInput(rex::Runtime& runtime) {
  auto driver = std::make_unique<FakeDriver>();
  // Taken before the factory runs, since the move leaves `driver` empty.
  FakeDriver* raw = driver.get();
  rex::RuntimeConfig config;
  // The lambda moves out of a local it holds by reference, so it is good for one call, made before
  // this function returns.
  config.input_factory = [&driver](bool) {
    auto input = std::make_unique<rex::input::InputSystem>();
    input->AddDriver(std::move(driver));
    return input;
  };
  // The runtime must already have an image description: the pointer is dereferenced to hand the
  // same one back with the new config.
  runtime.Setup(*runtime.image_info(), std::move(config));
  return *raw;
}

}  // namespace qf::test
