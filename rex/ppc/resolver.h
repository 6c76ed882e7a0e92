// The slow path of an indirect call, which the inlined fast path (guest.h) falls back to. Apart
// from the runtime's own header, so that translated code does not include the whole runtime.
#pragma once

#include <cstdint>

#include "rex/ppc/context.h"

namespace rex::runtime {
// Resolves an indirect call that the table could not answer. An address that nothing answers
// gets a function that returns 0 in r3; the address is logged once.
GuestFunction ResolveIndirectFunction(uint32_t guest);
}  // namespace rex::runtime
