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
inline constexpr uint32_t kSin = 0x82887E18;
inline constexpr uint32_t kCos = 0x82887EF8;
inline constexpr uint32_t kAtan2 = 0x82888520;
inline constexpr uint32_t kFloor = 0x82887FD8;
inline constexpr uint32_t kClearWordPair = 0x826B5C50;
inline constexpr uint32_t kAtexit = 0x82887AD0;
// The runtime's fatal-error stop: reports the invalid-parameter status and stops the console.
inline constexpr uint32_t kFatalErrorStop = 0x82886F68;
// std::wstring's assign(const wchar_t*, size_t), append(const wchar_t*, size_t),
// append(const wstring&, size_t, size_t) and _Tidy.
inline constexpr uint32_t kWStringAssign = 0x82417DC8;
inline constexpr uint32_t kWStringAppend = 0x8241E1E0;
inline constexpr uint32_t kWStringAppendString = 0x8241E0D8;
inline constexpr uint32_t kWStringTidy = 0x82410BF8;
// std::vector<uint32_t>::push_back (vector, address of the value).
inline constexpr uint32_t kWordVectorPushBack = 0x824ED900;

// --- Direct3D of the game image -----------------------------------------------------------
inline constexpr uint32_t kD3DPresent = 0x825DEE28;
// The frame hook the present routine calls; the host answers it with its frame limiter.
inline constexpr uint32_t kD3DFrameHook = 0x825DE7A0;
inline constexpr uint32_t kD3DDrawVerticesUP = 0x825E1B98;
inline constexpr uint32_t kD3DSetSrcBlend = 0x825D77F8;
inline constexpr uint32_t kD3DSetDestBlend = 0x825D7888;
inline constexpr uint32_t kD3DSetBlendOp = 0x825D7768;
inline constexpr uint32_t kD3DSetScaledFloatState16 = 0x825D7CC8;
inline constexpr uint32_t kD3DSetScaledFloatState16Pair = 0x825D8418;

// --- System routines of the game image ------------------------------------------------------
// Return to the dashboard; the host answers it by ending the program.
inline constexpr uint32_t kReturnToDashboard = 0x825CF658;
// The console settings, the date and time, the award requests and the online text check.
inline constexpr uint32_t kXGetLanguage = 0x825CF840;
inline constexpr uint32_t kGetLocalTime = 0x825CF7A8;
// The console's locale number, from its country setting.
inline constexpr uint32_t kGetConsoleLocale = 0x825CF458;
inline constexpr uint32_t kRequestAwardB0008 = 0x825CF938;
inline constexpr uint32_t kRequestAwardB0071 = 0x825CF9B0;
inline constexpr uint32_t kXStringVerify = 0x826A6330;
// --- The network session library and the online start-up of the game image ----------------
inline constexpr uint32_t kNetworkSessionStartup = 0x826B2C60;
inline constexpr uint32_t kOnlineStartup = 0x826A67E8;
// The session details query (session handle, size word, buffer, overlapped record).
inline constexpr uint32_t kXSessionGetDetails = 0x826A6BF8;
// --- XAudio2 of the game image -------------------------------------------------------------
// The engine factory the session layer calls for its second engine.
inline constexpr uint32_t kXAudio2Create = 0x82634B08;
// --- XACT3 of the game image ---------------------------------------------------------------
inline constexpr uint32_t kXact3CreateEngine = 0x8267F788;
// --- Routines and imports the host answers itself ------------------------------------------
// kD3DFrameHook above, answered by OnGuestFrame.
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
// colour components, the 1 of 1 - t). The pooled 0.0 is also the sound level range's bottom, the
// vibration rest level, the default cell component, the palette's 0 and the dialog's body line
// offset; the pooled 1.0 the sound level range's top, the start-up quad unit, the palette's 255 and
// every dialog colour component.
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

// --- Text, fonts, overlays, frame profiler, audio and movie start-up ---------------------------
// Image constants: values come with the game image and are read at run time.
inline constexpr uint32_t kProfilerUnitScale = 0x8200DDE8;  // double: units per second
// float: scaled read-out factor; also the glow coefficient Gf of the full sprite and the shift of
// the dialog's second slot row
inline constexpr uint32_t kProfilerDisplayScale = 0x82008810;
inline constexpr uint32_t kResetDouble = 0x82001230;     // double: profiler reset, rotation angle
inline constexpr uint32_t kFixedPitchWide = 0x820123B0;  // float: W
inline constexpr uint32_t kMovieDefaultWidth = 0x82001EBC;
inline constexpr uint32_t kStopwatchSecondsFactor = 0x820089D4;
inline constexpr uint32_t kFontFileTable = 0x82910918;  // file name, then five name pairs

// Debug text overlay.
inline constexpr uint32_t kDebugScaleX = 0x82000ADC;
inline constexpr uint32_t kDebugScaleY = 0x82000AE0;
inline constexpr uint32_t kDebugRowX = 0x82000AE8;
inline constexpr uint32_t kDebugRowY = 0x82000AEC;
inline constexpr uint32_t kDebugStopwatchY = 0x8291088C;
inline constexpr uint32_t kDebugMemoryFactor = 0x82000C00;
inline constexpr uint32_t kDebugPeakFormat = 0x82000B6C;
inline constexpr uint32_t kDebugValueFormat = 0x82000B54;
inline constexpr uint32_t kDebugLabelFormat = 0x82000B4C;
inline constexpr uint32_t kDebugFreeRecordsFormat = 0x82000C04;
inline constexpr uint32_t kDebugMemoryFormat = 0x82000BC8;
inline constexpr uint32_t kDebugStopwatchFormat = 0x82000B80;
inline constexpr uint32_t kDebugLabelFrame = 0x82000C40;
inline constexpr uint32_t kDebugLabelDraw = 0x82000C34;
inline constexpr uint32_t kDebugLabelUpdate = 0x82000C28;

// System overlay texts.
inline constexpr uint32_t kOverlayTextX = 0x820187EC;
inline constexpr uint32_t kOverlayMessageAY = 0x820024F0;  // also the storage indicator's y
inline constexpr uint32_t kOverlayMessageBY = 0x820024E4;
inline constexpr uint32_t kOverlayPanelMarginY = 0x820024F8;
inline constexpr uint32_t kOverlayPanelAExtraWidth = 0x820024E8;
inline constexpr uint32_t kOverlayPanelBExtraWidth = 0x820024C8;
inline constexpr uint32_t kOverlayPanelExtraHeight = 0x820024F4;
// The dot appended to animated texts (overlays, storage indicator, dialog suffix).
inline constexpr uint32_t kOverlayDots = 0x820024EC;
inline constexpr uint32_t kOverlayTimeFormat = 0x820024CC;
inline constexpr uint32_t kOverlayMessageATexts = 0x8291096C;
inline constexpr uint32_t kOverlayMessageBTexts = 0x82910984;

// The initialiser tables of the game image (begin, end excluded).
inline constexpr uint32_t kInitTablePre = 0x82910000;
inline constexpr uint32_t kInitTablePreEnd = 0x8291000C;
inline constexpr uint32_t kInitHook = 0x823EA2BC;
inline constexpr uint32_t kInitTableStatus = 0x82910844;
inline constexpr uint32_t kInitTableStatusEnd = 0x82910850;
inline constexpr uint32_t kInitTableObjects = 0x82910010;
inline constexpr uint32_t kInitTableObjectsEnd = 0x82910840;

}  // namespace qf::addr
