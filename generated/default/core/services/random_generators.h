// Random numbers from the game's generator objects (a linear congruential generator whose step is
// virtual slot 0 of the object), the access routines of the primary generator, the seed taken
// from the date and time, and the 8-bit block checksum of the save image. Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct RandomGenerator {
  be<uint32_t> vtable;  // slot 0 steps the generator and answers the new state
  be<uint32_t> state;
  be<uint32_t> draws;  // since the last seeding
};
static_assert(sizeof(RandomGenerator) == 12);
inline constexpr uint32_t kRandomGeneratorSlotNext = 0;

inline constexpr GuestAddr kPrimaryRandomGenerator = 0x82911D7C;
inline constexpr GuestAddr kRandomDrawScale = 0x8200ACF8;  // double: a 32-bit draw to [0, 1)

// n >= 1: the high word of draw * n, in 0 .. n - 1; n < 1: 0 without a draw.
int32_t RandomFromGenerator(Guest g, GuestAddr generator, int32_t n);
// (draw * kRandomDrawScale rounded to single) * range, rounded to single.
float RandomFloatFromGenerator(Guest g, GuestAddr generator, float range);
// ((((year * 365 + month * 30 + day) * 24 + hour) * 60 + minute) * 60 + second) + 1234567890,
// modulo 2^32, from the calendar clock (UTC).
uint32_t GetTimeSeed(Guest g);

// Stores `seed` as the primary generator's state (its draw count stays) and answers it.
uint32_t SetPrimaryRandomSeed(Guest g, uint32_t seed);
int32_t RandomBelowPrimary(Guest g, int32_t n);
float RandomFloatPrimary(Guest g, float range);
// The time seed; the generator is not changed.
uint32_t PrimaryRandomTimeSeed(Guest g);

// Sum of byte[i] + i over the block, modulo 256.
uint32_t ComputeBlockChecksum(Guest g, GuestAddr block, uint32_t length);

}  // namespace qf
