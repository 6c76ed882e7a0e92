// Creators of effect objects that other parts of the world call. Each answers the new effect,
// owned by the object registry, or 0.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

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

// Dust at x, y, z (16.16) with an extent (callers pass their scale) and a draw-order bias: one
// effect, or three spreading left, right and in place. Not built here yet.
QF_FORWARDER(0x8244DFD8, GuestAddr, SpawnEffectB01At, int32_t x, int32_t y, int32_t z,
             int32_t extent, int32_t bias);
QF_FORWARDER(0x8244E0C8, void, SpawnEffectB01Trio, int32_t x, int32_t y, int32_t z,
             int32_t extent, uint32_t bias);

}  // namespace qf
