// The display-flags word, the game's freeze switch: game-play code requests a freeze or a release,
// and the frame step applies it at the start of the next frame and counts frames. Main thread only.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Bit 0 frozen; bits 1-2 the request (1 freeze, 2 release); bit 3 tested with bit 0, set by none
// of these routines.
inline constexpr GuestAddr kDisplayFlagsWord = 0x82991518;            // u16
inline constexpr GuestAddr kDisplayFrameCounter = 0x82991514;         // every frame step
inline constexpr GuestAddr kDisplayRunningFrameCounter = 0x82991510;  // frames that ran unfrozen

void DisplayFlagsInit(Guest g);
// Unfreezes at once and drops a pending request.
QF_ROUTINE(0x82421F30, void, DisplayFlagsClear);
// Request a freeze / a release for the next frame step; a later request replaces an earlier one.
QF_ROUTINE(0x82421F40, void, DisplayFlagsSetModeOne);
void DisplayFlagsSetModeTwo(Guest g);
QF_ROUTINE(0x82421EF0, uint32_t, DisplayFlagsAnyOf0And3);
QF_ROUTINE(0x82421F10, uint32_t, DisplayFlagsNoneOf0And3);
void DisplayFlagsFrameStep(Guest g);

}  // namespace qf
