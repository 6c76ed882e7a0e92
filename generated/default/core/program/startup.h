// The program's entry point in the game image: it runs the initialiser tables of the game's
// globals and then enters the game's main function.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The entry point: the short table, the runtime library's start-up passes, then GameMain, which
// does not return. A failed status initialiser ends the entry before GameMain.
QF_ROUTINE(0x825D0FD0, void, ProgramEntry);
// Calls each non-zero entry of [begin, end) in ascending order through the indirect-call path and
// stops at the first that answers non-zero in r3; answers that value, or 0.
QF_ROUTINE(0x825D2D80, uint32_t, RunInitTable, GuestAddr begin, GuestAddr end);
// The runtime library's start-up: the optional hook, the status initialisers (stopping at the
// first failure, whose value it answers) and then every object initialiser (entries 0 and
// 0xFFFFFFFF skipped, results ignored).
QF_ROUTINE(0x825D2CA0, uint32_t, CrtStartupInit, uint32_t flag);

}  // namespace qf
