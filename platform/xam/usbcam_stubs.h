// The camera library's imports, which no runtime provides: every camera reads as disconnected.
// The first camera call of the process leaves one note in the log.
#pragma once

#include <cstdint>
#include <string_view>

#include "rex/ppc/context.h"

namespace qf {

// Logs, once per process and only from the first caller, that there is no camera. The once is
// spent even when the "core" level hides the note.
void NoteCameraUse(std::string_view name);
// Whether a camera call has happened (the note was attempted).
bool CameraUseNoted();
// Makes the next camera call note again. For tests.
void ResetCameraNoteForTesting();

void __imp__XUsbcamCreate(rex::PPCContext& ctx, uint8_t* base);
void __imp__XUsbcamDestroy(rex::PPCContext& ctx, uint8_t* base);
void __imp__XUsbcamGetState(rex::PPCContext& ctx, uint8_t* base);
void __imp__XUsbcamSetConfig(rex::PPCContext& ctx, uint8_t* base);
void __imp__XUsbcamSetView(rex::PPCContext& ctx, uint8_t* base);
void __imp__XUsbcamSetCaptureMode(rex::PPCContext& ctx, uint8_t* base);
void __imp__XUsbcamReadFrame(rex::PPCContext& ctx, uint8_t* base);

}  // namespace qf
