// Guest addresses of the screen composition pass, the sprite blur texture, the Gaussian kernels
// and the graphics slots: the kept data the composition pass builds on first use, and the
// constants and tables of the game image these routines read. Every routine of those passes takes
// its addresses from here (the graphics area itself is named in graphics_area.h).
#pragma once

#include <cstdint>

#include "core/image_constants.h"

namespace qf::comp {

// --- Kept data of the composition pass (built once, guarded by one bit each) -----------------
inline constexpr uint32_t kKeptGuard = 0x8297EC30;
inline constexpr uint32_t kRightCopyA = 0x8297EC2C;     // bit 0x01
inline constexpr uint32_t kBottomCopyA = 0x8297EC28;    // bit 0x02
inline constexpr uint32_t kAdjustRect = 0x8297EBF8;     // bit 0x04, three CompositionVertex
inline constexpr uint32_t kLevelOffsets = 0x8297EBD0;   // bit 0x08, five Vec2
inline constexpr uint32_t kRightCopyB = 0x8297EBCC;     // bit 0x10
inline constexpr uint32_t kBottomCopyB = 0x8297EBC8;    // bit 0x20
inline constexpr uint32_t kRecombineRect = 0x8297EB98;  // bit 0x40, three CompositionVertex
inline constexpr uint32_t kGuardRightA = 0x01;
inline constexpr uint32_t kGuardBottomA = 0x02;
inline constexpr uint32_t kGuardAdjustRect = 0x04;
inline constexpr uint32_t kGuardLevelOffsets = 0x08;
inline constexpr uint32_t kGuardRightB = 0x10;
inline constexpr uint32_t kGuardBottomB = 0x20;
inline constexpr uint32_t kGuardRecombineRect = 0x40;

// --- Image data of the composition pass -----------------------------------------------------
inline constexpr uint32_t kBlurLevelRecords = 0x82000DC8;  // 36-byte BlurLevelRecords
inline constexpr uint32_t kBlurLevelRecordSize = 36;
inline constexpr uint32_t kBlurLevelCount = 0x8291090C;        // signed word
inline constexpr uint32_t kRecombineTextureList = 0x82000DB0;  // four TargetTextureTable numbers
// Float constants.
inline constexpr uint32_t kRectOrigin = 0x8200FAF4;
inline constexpr uint32_t kScreenRight = 0x82000E5C;
inline constexpr uint32_t kScreenBottom = 0x82000E60;
inline constexpr uint32_t kLogBias = 0x82000C4C;
inline constexpr uint32_t kTintStep = 0x82000DAC;
inline constexpr uint32_t kNormFactor = 0x8200DE04;
inline constexpr uint32_t kCentreExponent = 0x8200DE08;
inline constexpr uint32_t kSecondPassAngle = 0x8200DE0C;
inline constexpr uint32_t kSecondaryScale = 0x8200DE10;
// The composition sub-pass: a switch byte and the two weight sets of the five-tap filter.
inline constexpr uint32_t kSecondaryScaleSwitch = 0x82912004;
inline constexpr uint32_t kFiveTapWeightsFirst = 0x8291201C;
inline constexpr uint32_t kFiveTapWeightsSecond = 0x82912008;
// Start values of a composition parameter set.
// (The start sigma is the pooled word addr::kFloat82000E7C.)
inline constexpr uint32_t kStartCompositeX = 0x820011E8;
inline constexpr uint32_t kStartSecondaryAmount = 0x8200DE00;
inline constexpr uint32_t kStartSecondaryW = 0x8200DDFC;
inline constexpr uint32_t kStartSecondaryZ = 0x8200DDF8;
inline constexpr uint32_t kStartCompositeW = 0x8200DDF4;
inline constexpr uint32_t kStartCompositeC1 = 0x8200DDF0;

// --- Sprite blur texture ------------------------------------------------------------------
inline constexpr uint32_t kWeightNormFactor = 0x82000C50;
inline constexpr uint32_t kBlurRectNear = 0x82000E78;
inline constexpr uint32_t kBlurRectFar = 0x82000E74;
inline constexpr uint32_t kBlurRectExtent = 0x82000C5C;
inline constexpr uint32_t kBlurWorkSurface = 0x8297BDC4;  // entry 5 of the target surface table
inline constexpr uint32_t kBlurClearColour = 0x00010101;
inline constexpr uint32_t kClearAll = 63;

}  // namespace qf::comp
