// Creators of effect objects that other parts of the world call. Each answers the new effect,
// owned by the object registry, or 0.
#pragma once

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

}  // namespace qf
