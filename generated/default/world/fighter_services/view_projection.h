// Projections of a world object's 16.16 state to the screen floats of its graphics member, with a
// perspective divide by depth (z plus the view origin's z) through the scale record, the view
// origin of PlayWork and, for objects not below y = 0, the screen shake of the play counters.
// None of them writes the object or the records. Main thread only.
#pragma once

#include <cstdint>

#include "core/image_constants.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Image floats of the projections.
inline constexpr GuestAddr kSpanSlope = 0x8200E03C;  // size factor per whole height unit
using addr::kSpanFullFactor;                         // size factor at full height

// Screen x and y of the object (plus a 16.16 offset) as two floats at `out`.
QF_ROUTINE(0x82440A80, void, ComputeObjectViewPosition, GuestAddr object, GuestAddr out, int32_t dx,
           int32_t dy);
// On-screen size of the object's two scale words at its depth, as two floats at `out`.
QF_ROUTINE(0x82440B80, void, ComputeObjectViewPositionB, GuestAddr object, GuestAddr out);
// Screen y of the object's reference height (its word +8).
QF_ROUTINE(0x8243F838, float, ComputeObjectViewPositionC, GuestAddr object);
// A size factor from 1 towards the full-height factor as the object rises above its reference
// height.
QF_ROUTINE(0x82440BF0, float, RecordSpanToFloat, GuestAddr object);

}  // namespace qf
