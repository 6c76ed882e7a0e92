// What the value rows of the lobby's option menus and settings lists share: the pad bits of a
// side press and the words of the game image that they show. Main thread.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::panel_values {

using rex::GuestAddr;

// Left or right (D-pad and left stick); any of the right bits steps up.
inline constexpr uint32_t kHorizontalBits = 0xCC;
inline constexpr uint32_t kRightBits = 0x88;

// The format of scene 7's rounds value (one floating-point argument).
inline constexpr GuestAddr kRoundsFormat = 0x82018DA0;
// The number before a board's, a fighter kind's or an entry's name (one integer argument).
inline constexpr GuestAddr kNumberBeforeName = 0x82018DE8;
// The width a player's name is fitted into: the ranking rows' name column, the join panel's
// widest name (a float).
inline constexpr GuestAddr kNameColumnWidth = 0x82018E30;
// The wide text before the leaderboard's idle prompt and before an unjoined pane's line.
inline constexpr GuestAddr kIdlePromptGlyph = 0x82017390;
// What a value row shows while it cannot be used.
inline constexpr GuestAddr kUnavailableValue = 0x82018E14;

// The help lines under the lists: the session set-up menu's x and base y, the settings lists'
// x and base y, and the lead between the profile line's label and its name (also between the
// summary's stage number and its mode).
inline constexpr GuestAddr kSetupHelpX = 0x82018E44;
inline constexpr GuestAddr kSetupHelpY = 0x8200404C;
inline constexpr GuestAddr kListHelpX = 0x82018E68;
inline constexpr GuestAddr kListHelpY = 0x82914084;
inline constexpr GuestAddr kProfileLineLead = 0x82018724;

}  // namespace qf::panel_values
