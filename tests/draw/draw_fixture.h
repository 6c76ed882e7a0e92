// Fixtures of the drawing tests: a fresh stand-in device that records every call, and (DrawTest)
// the graphics area of the game wired to it, with the virtual tables of the quad sprite kinds
// planted at their guest addresses and answered by the real routines.
#pragma once

#include "platform/d3d/d3d_device.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

class DeviceTest : public GuestTest {
 protected:
  DeviceTest();
  ~DeviceTest() override;

  // The device made for this test (1280 x 720, with a depth-stencil surface).
  rex::GuestAddr device() const { return device_; }
  const d3d::Recorder& rec() const { return d3d::Recording(); }
  // Registers the platform's function entries (present routine, draw, blend setters).
  void RegisterPlatformFunctions();

 private:
  rex::GuestAddr device_ = 0;
};

}  // namespace qf::test
