/*
 * Gives each drawing test a newly created device with recording on, and stops recording and resets
 * the device layer afterwards, so no state passes from one test to the next.
 */
#include "tests/draw/draw_fixture.h"

#include "platform/platform_functions.h"

namespace qf::test {

DeviceTest::DeviceTest() {
  d3d::Reset();
  d3d::StartRecording();
  // The parameters and the returned device address share a temporary guest frame; the address is
  // copied to device_ before the frame goes.
  rex::GuestStackFrame frame(g(), sizeof(d3d::DeviceParams) + 16);
  rex::GuestAddr params = frame.addr(), out = frame.addr(sizeof(d3d::DeviceParams));
  auto& p = g().ref<d3d::DeviceParams>(params);
  p.width = 1280;
  p.height = 720;
  p.back_buffer_format = 0x28280186;
  p.depth_stencil_format = 0x2D200196;
  p.front_buffer_format = 0x28280106;
  EXPECT_EQ(d3d::Direct3D_CreateDevice(g(), 0, 1, 0, 0, params, out), 0);
  device_ = g().u32(out);
  // Creation may record calls of its own; clearing last lets a test count from zero.
  d3d::Recording().Clear();
}

DeviceTest::~DeviceTest() {
  d3d::StopRecording();
  d3d::Reset();
}

void DeviceTest::RegisterPlatformFunctions() {
  for (const auto& r : kPlatformFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
}

}  // namespace qf::test
