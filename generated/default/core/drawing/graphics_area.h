// The graphics area of the game's globals (guest 0x8297b8ac to 0x8297c058 and the screen faders)
// and the image constants the drawing core reads, by name. Every drawing routine takes its
// addresses from here.
#pragma once

#include <cstdint>

namespace qf::gfx {

// --- Globals -----------------------------------------------------------------------------------
inline constexpr uint32_t kGraphicsSlots = 0x8297B8AC;     // three GraphicsObject pointers
inline constexpr uint32_t kGraphicsWordBA9C = 0x8297BA9C;  // cleared by GraphicsInit
inline constexpr uint32_t kClearColour = 0x8297BBE4;       // ARGB
inline constexpr uint32_t kPresetCacheA = 0x8297BCAC;      // cached index, -1: none this frame
inline constexpr uint32_t kPresetCacheB = 0x8297BD14;
inline constexpr uint32_t kPresetCacheC = 0x8297BD18;
inline constexpr uint32_t kPresetTableA = 0x8297BD1C;  // 3 vertex declarations
inline constexpr uint32_t kPresetTableB = 0x8297BD28;  // 28 pixel shaders
inline constexpr uint32_t kPresetTableC = 0x8297BD98;  // 6 vertex shaders
inline constexpr uint32_t kPresetCountA = 3;
inline constexpr uint32_t kPresetCountB = 28;
inline constexpr uint32_t kPresetCountC = 6;
inline constexpr uint32_t kTargetSurfaceTable = 0x8297BDB0;  // six render targets
inline constexpr uint32_t kTargetSurfaceCount = 6;
inline constexpr uint32_t kFrameColourTarget = 0x8297BDC8;  // the device's own surface
inline constexpr uint32_t kDevice = 0x8297BDCC;
inline constexpr uint32_t kGpuProgramFile = 0x8297BDD0;
inline constexpr uint32_t kFullScreenTexture = 0x8297BDD4;
inline constexpr uint32_t kFullScreenTarget = 0x8297BDD8;
inline constexpr uint32_t kCompositionContext = 0x8297BDDC;
inline constexpr uint32_t kTargetTextureTable = 0x8297BDE0;  // six ResourceNodes
inline constexpr uint32_t kTargetTextureCount = 6;
inline constexpr uint32_t kIdentityMatrix = 0x8297BE28;
inline constexpr uint32_t kProjectionMatrix = 0x8297BE68;
inline constexpr uint32_t kViewMatrix = 0x8297BEA8;
inline constexpr uint32_t kDeferredReleaseList = 0x8297BEE8;
inline constexpr uint32_t kDeferredDeleteList = 0x8297BEF8;
inline constexpr uint32_t kDeferredLateReleaseList = 0x8297BF08;  // nothing adds to it
inline constexpr uint32_t kDeferredGpuFreeList = 0x8297BF18;
inline constexpr uint32_t kGraphicsStateBlock = 0x8297BF28;
inline constexpr uint32_t kDrawLayerLists = 0x8297BF80;  // sixteen 12-byte list objects
inline constexpr uint32_t kDrawLayerCount = 16;
inline constexpr uint32_t kFirstPassList = 0x8297C040;
inline constexpr uint32_t kSecondPassList = 0x8297C04C;
// The camera vectors, built on first use, and the word whose bits say which exist.
inline constexpr uint32_t kCameraUp = 0x8297EB68;
inline constexpr uint32_t kCameraTarget = 0x8297EB74;
inline constexpr uint32_t kCameraEye = 0x8297EB80;
inline constexpr uint32_t kCameraGuard = 0x8297EB94;
inline constexpr uint32_t kScreenFaderTable = 0x8297EC34;  // two Fader pointers
inline constexpr uint32_t kScreenFaderCount = 2;
inline constexpr uint32_t kVideoModeWidescreen = 0x82910890;

// --- Image data ------------------------------------------------------------------------------
inline constexpr uint32_t kGpuProgramFileName = 0x82000F40;   // zero-ended text
inline constexpr uint32_t kPresetEntriesC = 0x82000C7C;       // six program numbers
inline constexpr uint32_t kPresetEntriesB = 0x82000C98;       // 28 program numbers
inline constexpr uint32_t kDeclarationElements = 0x82910894;  // three arrays, 36 bytes apart
inline constexpr uint32_t kDeclarationStride = 36;
inline constexpr uint32_t kRenderTargetDescriptors = 0x82000D08;  // six of 20 bytes
inline constexpr uint32_t kTextureDescriptors = 0x82000EE0;       // six of 16 bytes
inline constexpr uint32_t kFrameSamplers = 0x82000EA4;            // four sampler numbers
// Float constants.
inline constexpr uint32_t kProjectionFov = 0x82000C58;
inline constexpr uint32_t kColourScale = 0x82002588;
// Graphics-state block start values.
inline constexpr uint32_t kStateA = 0x82000D64;
// kStateC (0x82000DA0) is addr::kStateC of core/image_constants.h.
inline constexpr uint32_t kZoomScale = 0x82000D94;

// --- Clear colour --------------------------------------------------------------------------
inline constexpr uint32_t kClearColourStart = 0xFF204020;

}  // namespace qf::gfx
