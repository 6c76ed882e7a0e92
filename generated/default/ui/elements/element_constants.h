// Constants of the menus' small elements: the image words they read and the values the game's data
// leaves to us (named once here; tests use these names).
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::ui {

using rex::GuestAddr;

// The image's tables of the text box list and of the sprite pair.
inline constexpr GuestAddr kTextBoxListVTable = 0x820186F0;
inline constexpr GuestAddr kSpritePairVTable = 0x8201861C;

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

}  // namespace qf::ui
