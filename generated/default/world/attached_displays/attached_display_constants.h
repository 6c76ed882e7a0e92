// The layout and fade constants of the status panels, which the game keeps in constant data that
// no table of ours places: screen units of a 640 x 480 layout, chosen so that the panels of a
// full set of fighters fit in rows and the fades settle on round opacities.
#pragma once

#include <cstdint>

namespace qf::attached {

// --- Flow layout of the update pass (grid cells; the cursor moves after each display) ----------
inline constexpr float kGridStartX = 16.0f;  // first cell and new rows of the first group
inline constexpr float kGridStartY = 16.0f;  // first row; also the second group's x step
inline constexpr float kGridStepX = 96.0f;
inline constexpr float kGridWrapX = 528.0f;  // the first group wraps when x passes it
inline constexpr float kGridRowStep = 40.0f;
inline constexpr float kGroupGap = 32.0f;  // after a first group whose last row has a cell
inline constexpr float kGroup2StartX = 24.0f;
inline constexpr float kGroup2WrapX = 600.0f;
inline constexpr float kGroup2RowStep = 24.0f;

// --- Fixed places of the update, by game mode --------------------------------------------------
inline constexpr float kEaseFactor = 0.25f;
// Positions are floored after each step, so a step of less than one unit stalls: the snap
// distance catches every panel that the floor would hold short of its cell.
inline constexpr float kSnapDistance = 4.0f;
inline constexpr float kPlayerY = 408.0f;
inline constexpr float kSoloX = 280.0f;
inline constexpr float kPlayer1X = 96.0f;
inline constexpr float kPlayer2X = 464.0f;
inline constexpr float kMode2OtherX = 480.0f;
// Modes 1 and 4 on: six columns by slot.
inline constexpr uint32_t kTableColumns = 6;
inline constexpr float kTableX0 = 16.0f;
inline constexpr float kTableColumnStep = 104.0f;
inline constexpr float kTableY0 = 16.0f;
inline constexpr float kTableRowStep = 36.0f;

// --- Construction, by variant ------------------------------------------------------------------
struct VariantLayout {
  float offsetX, offsetY;  // the miniature from the panel's corner
  float box;               // the miniature's box: its larger side
};
inline constexpr VariantLayout kVariantLayouts[] = {
    {4.0f, 28.0f, 32.0f},  // 0: offset0X, offset0Y, box0
    {4.0f, 20.0f, 24.0f},  // 1: offset1X, offset1Y, box1
    {0.0f, 16.0f, 20.0f},  // 2: x 0.0, offset2Y, box2
};
inline constexpr float kStartX = 16.0f;  // the panel's x until the first update places it
inline constexpr float kMode1MiniatureFactor = 0.5f;
inline constexpr float kFixed88ToFloat = 1.0f / 256.0f;  // 8.8 scale words
// The panel's side colour index stops at 11 (a side of 255, none, shows 11).
inline constexpr uint32_t kMaxSideColour = 11;

// --- Drawing -----------------------------------------------------------------------------------
struct PanelSize {
  float w, h;
};
inline constexpr PanelSize kPanelSize0 = {96.0f, 40.0f};
inline constexpr PanelSize kPanelSize12 = {80.0f, 24.0f};
// alpha = alpha x kFadeRate + add: settles at 1.0 clear and at 0.5 behind a fighter.
inline constexpr float kFadeRate = 0.875f;
inline constexpr float kFadeAddClear = 0.125f;
inline constexpr float kFadeAddCovered = 0.0625f;

}  // namespace qf::attached
