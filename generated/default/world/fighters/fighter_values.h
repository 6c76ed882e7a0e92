// Small services on a fighter's fields that action handlers, attack objects and the collision
// code call: clearing the motion at the start of an action, the two accelerations from the kind's
// data, the two adjusters of a value by the fighter's attribute codes, spending gauge A, and the
// tally that follows the gauge A the fighter loses. Main thread only; no locks.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr int32_t kTallyLimit = 9999999;
inline constexpr int16_t kRuledAccelerationBase = 250;

// Clears the velocity and acceleration words (+24 .. +44) of a world object.
QF_ROUTINE(0x8243F818, void, ClearActionCounters, GuestAddr object);
// +36 = 48.0 / d and +40 = 72.0 / d with d = the kind record's +12 (at most 250 under the rule
// flag) + 128; d = 0 gives 0 in both, with the guest's two divide-check traps reported.
QF_ROUTINE(0x824408D0, void, SetAccelerationFromKindRecord, GuestAddr fighter);
// The 2-bit attribute code of `attribute` in the fighter's +216 (0 for attributes without one).
uint32_t FighterAttributeCode(Guest g, GuestAddr fighter, uint8_t attribute);
// With the adjustment switch on, code 0 halves, 1 negates, 2 keeps, 3 zeroes the value.
QF_ROUTINE(0x82440DE8, int32_t, ComputeFighterValueFromState, GuestAddr fighter, uint32_t attribute,
           uint32_t value);
// Code 0 keeps the value; with the switch on, 1 doubles, 2 halves, 3 zeroes it.
QF_ROUTINE(0x82440C68, int32_t, ComputeHitValueFromState, GuestAddr fighter, uint32_t attribute,
           uint32_t value);
// Lowers the fighter's tally by the gauge A a negative change takes (never below 0 of it), kept
// within +/-9,999,999. The first argument is not read; r3 is left as the caller set it.
QF_ROUTINE(0x82440A00, void, ScoreAddClamped, GuestAddr unused, GuestAddr fighter, int32_t change);
// Pays `cost` out of gauge A while it is above half the cost (stops at 0); 1 when refused.
QF_ROUTINE(0x82441760, uint32_t, FighterSpendGaugeA, GuestAddr fighter, uint32_t cost);

}  // namespace qf
