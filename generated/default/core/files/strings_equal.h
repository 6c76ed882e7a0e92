// Null-safe equality of two zero-terminated narrow texts in guest memory, as the file loaders and
// the resource sets compare file names.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// 1 when both addresses are non-zero and the texts are equal byte for byte (case matters);
// otherwise 0.
uint32_t StringsEqual(Guest g, GuestAddr a, GuestAddr b);

}  // namespace qf
