// The lane duel: the decision routine that the computer players of kinds 23 (ControllerKind16)
// and 25 (ControllerKind23) share, rows of one table with a column for each routine that runs it:
// the depth test, each column's ground rules while both fighters stand, then the air rules with
// the column's second presses. Main thread only; no locks.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

// The columns: ControllerKind16::ThinkB and ControllerKind16::ChooseAction (kind 23),
// ControllerKind23::ThinkA and ControllerKind23::ChooseMove (kind 25).
inline constexpr int kLaneDuelThinkB = 0;
inline constexpr int kLaneDuelThinkA = 1;
inline constexpr int kLaneDuelChooseAction = 2;
inline constexpr int kLaneDuelChooseMove = 3;

// The ratio floats of kind 23's paid starts under the rule option (image data); its columns test
// the gauge with them too.
inline constexpr GuestAddr kKind23RatioCost16 = 0x8221CEC4;
inline constexpr GuestAddr kKind23RatioCost32 = 0x8221CEC8;

// One frame's decision of the routine of `column`, for the controller.
void RunLaneDuelThink(Guest g, GuestAddr controller, int column);

}  // namespace qf
