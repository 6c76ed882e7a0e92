/*
 * Answers the camera imports with fixed results, without reading their arguments. Each stub made
 * by the macro calls NoteCameraUse with its own name, then puts its result in r3; the shared flag
 * lets just the first of them reach the log.
 */
#include "platform/xam/usbcam_stubs.h"

#include "platform/xam/xinput_stubs.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {
rex::OnceFlag g_camera_note;
}  // namespace

void NoteCameraUse(std::string_view name) {
  if (!g_camera_note.First()) return;
  // Static, so a pass after ResetCameraNoteForTesting does not register the category again.
  static const auto core = rex::RegisterLogCategory("core");
  spdlog::logger* log = rex::GetLoggerRaw("core");
  if (log && log->should_log(spdlog::level::info)) {
    log->info("{}: no Xbox Live Vision camera; reporting it as disconnected", name);
  }
}

bool CameraUseNoted() {
  return g_camera_note.Done();
}
void ResetCameraNoteForTesting() {
  g_camera_note.Reset();
}

// The whole 64-bit register is written, leaving no stale upper half.
#define QF_CAMERA_STUB(name, result)                        \
  void __imp__##name(rex::PPCContext& ctx, uint8_t* base) { \
    NoteCameraUse(#name);                                   \
    ctx.r3.u64 = (result);                                  \
  }

QF_CAMERA_STUB(XUsbcamCreate, rex::kErrorDeviceNotConnected)
QF_CAMERA_STUB(XUsbcamDestroy, 0)
QF_CAMERA_STUB(XUsbcamGetState, 0)
QF_CAMERA_STUB(XUsbcamSetConfig, rex::kErrorDeviceNotConnected)
QF_CAMERA_STUB(XUsbcamSetView, rex::kErrorDeviceNotConnected)
QF_CAMERA_STUB(XUsbcamSetCaptureMode, rex::kErrorDeviceNotConnected)
QF_CAMERA_STUB(XUsbcamReadFrame, rex::kErrorDeviceNotConnected)

#undef QF_CAMERA_STUB

}  // namespace qf
