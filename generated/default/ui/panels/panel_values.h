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
// What a value row shows while it cannot be used.
inline constexpr GuestAddr kUnavailableValue = 0x82018E14;

}  // namespace qf::panel_values
