// One-instruction routine bodies that the compiler shares between unrelated callers.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;

// Returns 7; the flow reads it as the session protocol version.
QF_ROUTINE(0x8257A118, uint32_t, ReturnConstant7);
// Returns 0; unrelated callers and class-table slots share the body.
QF_ROUTINE(0x8256D460, uint32_t, ReturnZero);
// The one empty body the whole game shares.
QF_ROUTINE(0x82495440, void, EmptyFunction);

}  // namespace qf
