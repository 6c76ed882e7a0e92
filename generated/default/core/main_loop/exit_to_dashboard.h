// Leaving the game for the console's dashboard: the platform's return-to-dashboard routine, which
// the host answers by ending the program. Does not return in the game.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

QF_ROUTINE(0x82429D58, void, ExitToDashboard);

}  // namespace qf
