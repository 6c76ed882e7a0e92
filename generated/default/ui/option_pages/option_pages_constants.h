// Constants of the option pages, the row values, the text roll and the paged menus: words of the
// image they read, and the values that the game's data leaves to us (named once here; tests use
// these names).
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "ui/elements/element_constants.h"

namespace qf::ui {

using rex::GuestAddr;

// Wide texts of the image: the value column's markers (one character each).
inline constexpr GuestAddr kLeftMarkerText = 0x820186EC;
inline constexpr GuestAddr kRightMarkerText = 0x820186E8;

// Characters without a word of the image: the separator of a value pair, and the button glyphs of
// the game's font, one per button index 0 to 9 (A, B, X, Y, LB, RB, LT, RT, left stick, right
// stick) from the first glyph on.
inline constexpr char16_t kPairSeparatorChar = u'/';
inline constexpr char16_t kFirstButtonGlyph = 0xE000;
inline constexpr uint32_t kButtonGlyphs = 10;

// The button configuration pages: a row's text sits this many scaled line heights below its y.
inline constexpr float kRowTextFactor = -0.5f;
// The feedback pulse of switching the vibration on.
inline constexpr uint32_t kVibrationPulseFrames = 20;

// The text roll: 720 lines of text bank 9, each with a style byte of this table. No table of the
// image places it: chosen in a span of the image's UI data that nothing else names.
inline constexpr GuestAddr kTextRollStyles = 0x82019000;
inline constexpr int32_t kRollLines = 720;
inline constexpr float kRollLeftX = 160.0f;
inline constexpr float kRollRightX = 1120.0f;
inline constexpr float kRollBottomY = 720.0f;
// The headings fade (by the widgets' FadeStep a frame) from this many frames without a counted
// line on, and are gone 60 frames later.
inline constexpr int32_t kRollFadeStart = 120;
inline constexpr int32_t kRollFadeEnd = 180;
// Per-frame changes of the roll's y while up is held, while down is held, and otherwise.
inline constexpr float kRollStepUp = 4.0f;
inline constexpr float kRollStepDown = -4.0f;
inline constexpr float kRollStepAuto = -1.0f;

// The paged view of a framed menu dims screen fader 0 to these alphas over eight frames; the
// first is the same constant as the stand-alone cursor bar's growth factor.
inline constexpr float kPagedViewDimAlpha = kTripleGrowFactor;
inline constexpr float kListViewDimAlpha = 0.0f;
inline constexpr int32_t kPagingFadeFrames = 8;

}  // namespace qf::ui
