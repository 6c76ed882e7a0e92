// Constants of the menus' small elements: the image words they read and the values the game's data
// leaves to us (named once here; tests use these names).
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::ui {

using rex::GuestAddr;

// Text box rows: a box is its text's width plus PadX wide and the font's line height plus PadY
// high; Gap lies between two backdrops; the row starts at (RowX, RowY).
inline constexpr float kTextBoxPadX = 24.0f;
inline constexpr float kTextBoxPadY = 12.0f;
inline constexpr float kTextBoxGap = 8.0f;
inline constexpr float kTextBoxRowX = 96.0f;
inline constexpr float kTextBoxRowY = 600.0f;

// Sprite pairs: both quads' size.
inline constexpr float kPairWidth = 1280.0f;
inline constexpr float kPairHeight = 96.0f;

// The stand-alone cursor's growth per frame: scale x factor + addend (towards 1.0).
inline constexpr float kTripleGrowFactor = 0.75f;
inline constexpr float kTripleGrowAddend = 0.25f;

// Stateful sprites: the 8.8 wobble value times the unit is the sprite's scale (256 = 1.0).
inline constexpr float kWobbleScaleUnit = 1.0f / 256.0f;

// The sprite menus' decorations: the scrolling picture wraps to ScrollWrapTo once below
// ScrollWrapLimit; the swinging pair eases between SwingOffsetA and SwingOffsetB.
inline constexpr GuestAddr kScrollWrapTo = 0x82018688;
inline constexpr GuestAddr kScrollWrapLimit = 0x8201868C;
inline constexpr GuestAddr kSwingOffsetA = 0x820186A0;
inline constexpr GuestAddr kSwingOffsetB = 0x820186A4;
// Where sprite 4 stands while the swing is selected: on its frame 0, and on any other frame.
inline constexpr float kFrameZeroOffsetX = 900.0f;
inline constexpr float kFrameZeroOffsetY = 300.0f;
inline constexpr float kOtherFrameOffsetX = 900.0f;
inline constexpr float kOtherFrameOffsetY = 320.0f;
// The swing's and the timed effect's periods, and the animation that starts the circle effect.
inline constexpr int32_t kSwingFrames = 40;
inline constexpr int32_t kTimedEffectFrames = 120;
inline constexpr int32_t kCircleEffectAnimation = 377;

}  // namespace qf::ui
