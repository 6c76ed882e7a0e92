// Access to the primary random generator (core/random): explicit seeding of its state, integer and
// float draws, the time seed; and the 8-bit block checksum the save image gives each of its
// blocks. Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Stores `seed` as the primary generator's state (its draw count stays) and answers it.
uint32_t SetPrimaryRandomSeed(Guest g, uint32_t seed);
// RandomFromGenerator and RandomFloatFromGenerator on the primary generator.
int32_t RandomBelowPrimary(Guest g, int32_t n);
float RandomFloatPrimary(Guest g, float range);
// The time seed of the calendar clock; the generator is not changed.
uint32_t PrimaryRandomTimeSeed(Guest g);

// Sum of byte[i] + i over the block, modulo 256.
uint32_t ComputeBlockChecksum(Guest g, GuestAddr block, uint32_t length);

}  // namespace qf
