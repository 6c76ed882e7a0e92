// Guest addresses of the platform routines and image constants the host code and the stand-ins
// refer to, with names. Add to this file instead of writing an address where it is used.
#pragma once

#include <cstdint>

namespace qf::addr {

// --- The C runtime and allocator of the game image -----------------------------------------
inline constexpr uint32_t kOperatorNew = 0x826A3E30;
inline constexpr uint32_t kOperatorDelete = 0x82886CC0;
inline constexpr uint32_t kMemcpy = 0x82886F90;
inline constexpr uint32_t kWcslen = 0x82888018;
inline constexpr uint32_t kAtexit = 0x82887AD0;

// --- System routines of the game image ------------------------------------------------------
// Return to the dashboard; the host answers it by ending the program.
inline constexpr uint32_t kReturnToDashboard = 0x825CF658;

// --- Routines and imports the host answers itself ------------------------------------------
inline constexpr uint32_t kFrameHook = 0x825DE7A0;          // the Direct3D present routine
inline constexpr uint32_t kImpXamInputGetCapabilities = 0x82904F6C;
inline constexpr uint32_t kImpXamInputGetState = 0x82904F7C;
inline constexpr uint32_t kImpXamInputSetState = 0x82904F8C;
inline constexpr uint32_t kImpXUsbcamCreate = 0x82905C6C;
inline constexpr uint32_t kImpXUsbcamDestroy = 0x82905C7C;
inline constexpr uint32_t kImpXUsbcamGetState = 0x82905C8C;
inline constexpr uint32_t kImpXUsbcamSetConfig = 0x82905C9C;
inline constexpr uint32_t kImpXUsbcamSetView = 0x82905CAC;
inline constexpr uint32_t kImpXUsbcamSetCaptureMode = 0x82905CBC;
inline constexpr uint32_t kImpXUsbcamReadFrame = 0x82905CCC;

// --- Constants of the game image ----------------------------------------------------------
// The float levels the translated code uses as 0 and 1 (texture coordinates, clear alpha, unit
// colour components, the 1 of 1 - t).
inline constexpr uint32_t kCoordLow = 0x82000B48;   // 0.0f
inline constexpr uint32_t kCoordHigh = 0x82000B44;  // 1.0f
// The callback table every countdown slot of the game is created with; its first entry is the
// countdown tick.
inline constexpr uint32_t kDefaultCallbackTable = 0x82001008;
// The launch data the game hands to the return-to-dashboard routine.
inline constexpr uint32_t kDashboardLaunchData = 0x820089C0;
// Game file paths: the word holding the address of the device prefix text, and the text whose
// first character separates the prefix from the file name.
inline constexpr uint32_t kDevicePrefixPointer = 0x82910910;
inline constexpr uint32_t kPathSeparatorText = 0x82001024;
// 1024 signed halfwords, the sine of each 1/1024 turn; 256 unsigned halfwords, the angle in
// 1/65536 turn whose tangent is k/256.
inline constexpr uint32_t kSineTable = 0x82001250;
inline constexpr uint32_t kArcTangentTable = 0x82001C50;
// The base virtual table of the direction-and-button sequence recogniser.
inline constexpr uint32_t kSequenceTimerVTable = 0x820024FC;

}  // namespace qf::addr
