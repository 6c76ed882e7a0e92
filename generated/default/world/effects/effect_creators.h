// Creators of effect objects that other parts of the world call. Each answers the new effect,
// owned by the object registry, or 0.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The five effects of a draining gauge C, strongest first (1,148 bytes each, owned by `owner`).
GuestAddr CreateEffectC03(Guest g, GuestAddr owner);
GuestAddr CreateEffectC04(Guest g, GuestAddr owner);
GuestAddr CreateEffectC05(Guest g, GuestAddr owner);
GuestAddr CreateEffectC06(Guest g, GuestAddr owner);
GuestAddr CreateEffectC07(Guest g, GuestAddr owner);
// The level-up popup at x, y, z (16.16), 1,152 bytes owned by the registry.
GuestAddr CreateEffectC24(Guest g, int32_t x, int32_t y, int32_t z);

}  // namespace qf
