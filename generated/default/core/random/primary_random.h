// Access to the primary random generator (core/random): explicit seeding of its state, integer and
// float draws, the time seed; and the 8-bit block checksum the save image gives each of its
// blocks. Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Stores `seed` as the primary generator's state (its draw count stays) and answers it.
QF_ROUTINE(0x82429F28, uint32_t, SetPrimaryRandomSeed, uint32_t seed);
// RandomFromGenerator and RandomFloatFromGenerator on the primary generator.
QF_ROUTINE(0x82429F38, int32_t, RandomBelowPrimary, int32_t n);
QF_ROUTINE(0x82429F48, float, RandomFloatPrimary, float range);
// The time seed of the calendar clock; the generator is not changed.
QF_ROUTINE(0x82429E70, uint32_t, PrimaryRandomTimeSeed);

// Sum of byte[i] + i over the block, modulo 256.
QF_ROUTINE(0x82429D68, uint32_t, ComputeBlockChecksum, GuestAddr block, uint32_t length);

}  // namespace qf
