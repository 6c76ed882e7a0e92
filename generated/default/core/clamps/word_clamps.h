// The clamps of a 16.16 position word that fighters, fighter kinds, attacks and motion share: to
// the bounds of the view's scale record, or above the floor every stage keeps.
#pragma once

#include "core/records/game_state.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Holds the word between the scale record's lowBound and highBound (each the high half of a 16.16
// word).
QF_ROUTINE(0x82498A60, void, ClampWordToRange, GuestAddr scale, GuestAddr word);
// Holds the word at or above -384.0. The first argument is not read.
QF_ROUTINE(0x82498AA8, void, ClampWordAboveFloor, GuestAddr unused, GuestAddr word);

}  // namespace qf
