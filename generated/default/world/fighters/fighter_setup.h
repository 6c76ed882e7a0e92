// A fighter's progress carried between stages: the live fighter's experience, level, counter and
// gauges written into its slot's record in the game state, the gauges partly refilled toward their
// maxima by a random fraction. The stat set-ups that read records back are Fighter members.
// Main thread only; no locks.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr int32_t kCarryFractionWhole = 4096;  // the whole missing amount
inline constexpr uint16_t kCarriedCounterStep = 10;   // added by every save

// The share of a gauge's missing amount a save refills, in 1/4096: up to 16 draws below the low
// byte of `n`, two steps per non-zero draw, scaled by the difficulty (0: 2048 .. 4096, 2: 416 ..
// 2048, otherwise 1248 .. 2880). The first argument is not read.
QF_ROUTINE(0x82468FD8, uint32_t, RollGaugeCarryFraction, GuestAddr unused, uint32_t n);
// Writes the fighter's progress into the slot record of its slot (0 .. 23) and adds 10 to its
// carried counter; a fighter of a later slot has no record and nothing is written.
QF_ROUTINE(0x82469060, void, SaveFighterSlotRecord, GuestAddr fighter);

}  // namespace qf
