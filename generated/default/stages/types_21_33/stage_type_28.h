// Stage type 28's routines that other stage types call. Not built yet: each is a forwarder at its
// address (the not-built answer in the game, a fake in tests) until type 28's module lands.
#pragma once

#include <cstdint>

#include "rex/ppc/routine.h"

namespace qf {

// The per-spawn byte of a wave's fighter: 40 .. 200, rolled from the levels of the players'
// fighters of slots 1 and 2.
QF_FORWARDER(0x825AA828, uint8_t, RollFromPlayerFighterSum);

}  // namespace qf
