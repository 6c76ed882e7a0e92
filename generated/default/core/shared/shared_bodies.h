// One-instruction routine bodies that the compiler shares between unrelated callers.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;

// Returns 7; the flow reads it as the session protocol version.
uint32_t ReturnConstant7(Guest g);

}  // namespace qf
