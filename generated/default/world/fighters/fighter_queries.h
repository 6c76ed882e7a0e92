// Queries of a fighter's state shared by the common action handlers, the base update and the
// target searches. The Fighter:: queries are declared with the Fighter view.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// 1 when the fighter's current action (its slot 7, asked a second time once the first answer is
// 96 or more) lies in 96 .. 159, the actions of a fighter out of play; else 0.
QF_ROUTINE(0x8246B0E0, uint32_t, FighterActionIn96To159, GuestAddr fighter);
// 1 when the current action (slot 7, asked once) is 108 .. 110 or 117; else 0.
QF_ROUTINE(0x8246B160, uint32_t, FighterActionIn108To110Or117, GuestAddr fighter);
// 1 when the current action (slot 7, asked once) is 40 .. 45 or 60; else 0.
QF_ROUTINE(0x8246B1C0, uint32_t, FighterActionIn40To45Or60, GuestAddr fighter);
// A one-in-n chance scaled by difficulty: never at difficulty 0, always at 2, else one draw of
// RandomBelow(n) that must be 0. r3 is not read.
QF_ROUTINE(0x8246B2D0, uint32_t, DifficultyChanceOneIn, GuestAddr unused, int32_t n);

}  // namespace qf
