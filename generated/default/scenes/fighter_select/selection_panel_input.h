// The buttons a selection panel's states read from its driving pad's pressed word, and the
// highlight that its settings and stat states put on their rows.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "scenes/fighter_select/fighter_selection.h"

namespace qf::selection_buttons {

// The directions, each on the d-pad and the left stick.
inline constexpr uint32_t kLeft = 0x44, kRight = 0x88, kUp = 0x11, kDown = 0x22;
inline constexpr uint32_t kLeftOrRight = kLeft | kRight, kUpOrDown = kUp | kDown;
inline constexpr uint32_t kAnyDirection = 0xFF;
inline constexpr uint32_t kA = 0x1000, kB = 0x2000, kX = 0x4000, kY = 0x8000;
inline constexpr uint32_t kLeftShoulder = 0x10000, kRightShoulder = 0x20000;
inline constexpr uint32_t kBack = 0x800000;
// A, B, X or back leave the settings; left, right and the shoulders change a value.
inline constexpr uint32_t kLeaveSettings = kA | kB | kX | kBack;
inline constexpr uint32_t kValueButtons = kLeftOrRight | kLeftShoulder | kRightShoulder;
static_assert(kLeaveSettings == 0x00807000 && kValueButtons == 0x000300CC);

// The direction of a pressed word, tested in this order; down when none of them holds.
struct DirectionRow {
  uint32_t mask;
  FighterNavigationEntry::Direction direction;
};
inline constexpr auto kDirectionRows = std::to_array<DirectionRow>({
    {kLeft, FighterNavigationEntry::kLeft},
    {kRight, FighterNavigationEntry::kRight},
    {kUp, FighterNavigationEntry::kUp},
});
inline FighterNavigationEntry::Direction PressedDirection(uint32_t pressed) {
  for (const DirectionRow& row : kDirectionRows) {
    if (pressed & row.mask) return row.direction;
  }
  return FighterNavigationEntry::kDown;
}

}  // namespace qf::selection_buttons

namespace qf {

// The sweep's step down each frame.
inline constexpr GuestAddr kSweepStep = 0x82018678;
// Rows 0..2 of the settings: their offsets below the panel.
inline constexpr std::array<GuestAddr, 3> kSettingsRowOffsets = {0x829CCECC, 0x829CCED4,
                                                                 0x829CCEDC};
// The stat state's highlight width, the stat mode row's offset below the panel, the first stat
// row's, and the spacing of the stat rows.
inline constexpr GuestAddr kStatHighlightWidth = 0x8208839C;
inline constexpr GuestAddr kStatModeRowOffset = 0x829CCF04;
inline constexpr GuestAddr kFirstStatRowOffset = 0x829CCF0C;
inline constexpr GuestAddr kStatRowSpacing = 0x82921470;

// How far the swatch row sits below the panel, and the cursor marker's corner from it.
inline constexpr GuestAddr kPanelBelow = 0x8208872C;

// The highlight's width on the settings rows and as the panel is built; also how far the name
// plate sits above the panel in the resolved view.
inline constexpr GuestAddr kPanelHighlightWidth = 0x820183DC;
// How far the name plate sits below the panel in the choosing view; also the level row's arrow
// distance and the second plate's width before the label text's scale.
inline constexpr GuestAddr kNamePlateDrop = 0x82088380;

// The panels' grid: the first panel's place and the step to the next row (the step to the next
// column is the pooled addr::kSelectionColumnStep).
inline constexpr GuestAddr kPanelGridX = 0x820886C4, kPanelGridY = 0x820886C8;
inline constexpr GuestAddr kPanelRowStep = 0x820886CC;
// The widths the names are fitted to: the player's on its plate, the fighter's on the panel (a
// wider name is drawn narrower).
inline constexpr GuestAddr kNameMaxWidth = 0x8208838C;
inline constexpr GuestAddr kFighterNameWidth = 0x820887A0;
// A setting row's value from its caption, and the colour row's from the panel.
inline constexpr GuestAddr kValueColumn = 0x82088360;
// One more point may go on a stat of base `base` holding `points`: below 32 for the sum, or for
// the points alone under the profile's cap flag.
bool StatBelowCap(Guest g, uint8_t base, uint8_t points);

// The fighter id's bit in the unlocked set; ids outside the grid have none.
bool IsFighterUnlocked(Guest g, int32_t id);
// The fighter a panel shows: the resolved one in the resolved view, the random or the empty choice
// under the random-fighter rule, else the one under the cursor.
int32_t ShownFighterId(Guest g, const SelectionPanel& p);
// The image constant a fighter's picture is tinted with: full for the random and the empty
// choice and an available fighter, dimmed for one the profile does not enable, dark when locked.
GuestAddr FighterTint(Guest g, int32_t id);

// The highlight as wide as the float at `width` and one label line high, on layer 5, order -17.
void SetUpPanelHighlight(Guest g, GuestAddr panel, GuestAddr width);

}  // namespace qf
