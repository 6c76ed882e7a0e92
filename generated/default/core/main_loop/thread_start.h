// How the game starts its own threads.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Starts `entry` (parameter 0) on hardware thread `hardware_thread` (0-5): created suspended,
// assigned, then resumed, so it never runs anywhere else. Answers the handle, which stays with the
// caller, or 0 when the entry is 0 or no thread could be made.
uint32_t ThreadStart(Guest g, GuestAddr entry, uint32_t hardware_thread);

}  // namespace qf
