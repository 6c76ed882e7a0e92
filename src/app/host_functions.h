// Function-table entries of the host: guest addresses answered by host functions (overrides of
// guest routines and the import stubs the runtime does not provide).
#pragma once

#include <array>

#include "platform/guest_addresses.h"
#include "platform/xam/usbcam_stubs.h"
#include "platform/xam/xinput_stubs.h"
#include "rex/ppc/function_table.h"
#include "src/app/game_exit.h"
#include "src/diagnostics/perf_tools.h"

namespace qf {

inline constexpr auto kHostFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(addr::kD3DFrameHook, OnGuestFrame),
    QF_RAW_ENTRY(addr::kReturnToDashboard, ReturnToDashboardOverride),
    QF_RAW_ENTRY(addr::kImpXamInputGetCapabilities, __imp__XamInputGetCapabilities),
    QF_RAW_ENTRY(addr::kImpXamInputGetState, __imp__XamInputGetState),
    QF_RAW_ENTRY(addr::kImpXamInputSetState, __imp__XamInputSetState),
    QF_RAW_ENTRY(addr::kImpXUsbcamCreate, __imp__XUsbcamCreate),
    QF_RAW_ENTRY(addr::kImpXUsbcamDestroy, __imp__XUsbcamDestroy),
    QF_RAW_ENTRY(addr::kImpXUsbcamGetState, __imp__XUsbcamGetState),
    QF_RAW_ENTRY(addr::kImpXUsbcamSetConfig, __imp__XUsbcamSetConfig),
    QF_RAW_ENTRY(addr::kImpXUsbcamSetView, __imp__XUsbcamSetView),
    QF_RAW_ENTRY(addr::kImpXUsbcamSetCaptureMode, __imp__XUsbcamSetCaptureMode),
    QF_RAW_ENTRY(addr::kImpXUsbcamReadFrame, __imp__XUsbcamReadFrame),
});

}  // namespace qf
