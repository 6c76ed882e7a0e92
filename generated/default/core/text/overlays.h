// The two overlay steps of every frame: the system overlay texts of the input and session layer,
// and the debug text overlay that hands the global text object to the draw dispatch.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kFullColour = 0x8297C058;

void SystemOverlayDraw(Guest g);
void DebugTextOverlay(Guest g);
// Queues one profiler section's label, value and peak right-aligned, leftward from `x`; answers
// the x where the next text ends.
float DebugStatLine(Guest g, GuestAddr label, float value, float peak, float x);

}  // namespace qf
