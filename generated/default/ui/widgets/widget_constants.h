// Constants of the widget base: words of the image it reads, the process-wide points it keeps, and
// the values that the game's data leaves to us (named once here; tests use these names).
#pragma once

#include <cstdint>
#include <numbers>

#include "rex/ppc/guest.h"

namespace qf::ui {

using rex::GuestAddr;

// The words of a widget class's table that the derived classes' own tables copy (slots 0 to 30
// are numbered; chosen with one word to spare).
inline constexpr uint32_t kWidgetTableSlots = 32;
// Pooled float of the image: the panel's full alpha and the cursor bar's alpha, the growth factor
// of the cursor bar, the spacer row's fraction of a line.
inline constexpr GuestAddr kPanelAlpha = 0x82018440;

// Process-wide points of the set-up, filled once behind guard bits. Chosen words in the UI
// globals' area: the guard words, then the panel origin and the two zero points of the cursor
// edges.
inline constexpr GuestAddr kPanelOriginGuard = 0x829CC9C0;  // u32, bit 0
inline constexpr GuestAddr kPanelOrigin = 0x829CC9C4;       // Vec2
inline constexpr GuestAddr kZeroPointGuard = 0x829CC9CC;    // u32, bits 0 and 1
inline constexpr GuestAddr kZeroPointA = 0x829CC9D0;        // Vec2
inline constexpr GuestAddr kZeroPointB = 0x829CC9D8;        // Vec2
// The stand-alone cursor's own zero points (its set-up block in the image).
inline constexpr GuestAddr kTripleZeroPointGuard = 0x829CC9E8;  // u32, bits 0 and 1
inline constexpr GuestAddr kTripleZeroPointA = 0x829CC9EC;      // Vec2
inline constexpr GuestAddr kTripleZeroPointB = 0x829CC9F4;      // Vec2
// The sprite pairs' shared origin.
inline constexpr GuestAddr kPairOriginGuard = 0x829CC9FC;  // u32, bit 0
inline constexpr GuestAddr kPairOrigin = 0x829CCA00;       // Vec2
// The two copies of the cursor palette (five Vec4 each), the widgets' and the stand-alone
// cursor's, each behind its own guard.
inline constexpr GuestAddr kCursorPaletteGuard = 0x829CCA08;  // u32, bit 0
inline constexpr GuestAddr kCursorPalette = 0x829CCA10;
inline constexpr GuestAddr kTriplePaletteGuard = 0x829CCA60;  // u32, bit 0
inline constexpr GuestAddr kTriplePalette = 0x829CCA70;

// Values without a word of the image.
inline constexpr int32_t kTransitionFrames = 12;
inline constexpr uint32_t kUiLayer = 11;
inline constexpr int32_t kOrderText = -10, kOrderFrame = -8, kOrderEdge = -7, kOrderBar = -6,
                         kOrderPanel = -4;
inline constexpr float kLayoutX = 640.0f;  // the layout pair: the screen's centre
inline constexpr float kLayoutY = 360.0f;
inline constexpr float kImageGrey = 0.5f;
inline constexpr float kCursorC1 = 0.25f;  // the bar's red and green
inline constexpr float kCursorC2 = 1.0f;   // its blue
inline constexpr float kPresetStartScale = 1.25f;
inline constexpr float kTransitionAngle = std::numbers::pi_v<float> / 2.0f;  // a quarter turn
inline constexpr float kPulseStep = 1.0f / 32.0f;
inline constexpr float kPulseFloor = 0.0f;
// The cursor colours' blend step per frame (a palette step takes 60 frames).
inline constexpr float kFadeStep = 1.0f / 60.0f;

// Drawing: the panel image's alpha is the panel's times the factor, at most the cap; the header
// point sits this far above the panel.
inline constexpr float kImageAlphaFactor = 1.0f;
inline constexpr float kImageAlphaCap = 1.0f;
inline constexpr float kHeaderMargin = 8.0f;

// List layout: the row pitch is the scaled line height plus the spacing; the frame is the measured
// size plus the extra width and the inset, at least the minimum width; the help line sits at the
// set-up x and this y.
inline constexpr float kRowSpacing = 8.0f;
inline constexpr float kFrameExtraWidth = 64.0f;
inline constexpr float kFrameInset = 32.0f;
inline constexpr float kMinFrameWidth = 240.0f;
inline constexpr float kHelpLineY = 620.0f;

// The selected row's colour (red, green and blue; alpha 1.0). Greyed rows take the image grey.
inline constexpr float kSelectedRowRed = 1.0f;
inline constexpr float kSelectedRowGreenBlue = 0.75f;

}  // namespace qf::ui
