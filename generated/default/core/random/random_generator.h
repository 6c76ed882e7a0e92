// The game's random number generators: a linear congruential generator object whose next-value
// operation is its virtual slot 0, the two scalings of a draw, and the seeding from the clock.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// 12 bytes in guest memory; the virtual table comes with the image.
struct RandomGenerator {
  static constexpr uint32_t kSlotNext = 0;
  be<uint32_t> vtable;  // slot 0 is RandomGeneratorNext
  be<uint32_t> state;   // the last value produced, or the seed
  be<uint32_t> draws;   // values drawn since the last seeding
};
static_assert(offsetof(RandomGenerator, state) == 4);
static_assert(offsetof(RandomGenerator, draws) == 8);
static_assert(sizeof(RandomGenerator) == 12);

// The primary generator (the primary-random routines of primary_random.h draw from it) and the
// secondary one (game play draws from it while the game state selects it).
inline constexpr GuestAddr kPrimaryRandomGenerator = 0x82911D7C;
inline constexpr GuestAddr kSecondaryRandomGenerator = 0x82912068;
// Image double that turns a 32-bit draw into a fraction of one.
inline constexpr GuestAddr kRandomFractionScale = 0x8200ACF8;

// Virtual slot 0: draws += 1, state = state * 1103515245 + 12345; returns the new state.
QF_ROUTINE(0x82434FB0, uint32_t, RandomGeneratorNext, GuestAddr generator);
// 0 to n - 1 from the top bits of one draw through slot 0; 0 without a draw when n < 1.
int32_t RandomFromGenerator(Guest g, GuestAddr generator, int32_t n);
// A draw as a fraction of `x`, rounded to single twice as the game does.
float RandomFloatFromGenerator(Guest g, GuestAddr generator, float x);
// draws = 0, then state = GetTimeSeed(). Returns the seed (it is still in r3 on the way out).
// Also called GetCurrentDateTime.
QF_ROUTINE(0x82434FE0, uint32_t, SeedGeneratorFromTime, GuestAddr generator);
// A 32-bit seed from the UTC calendar fields of the system clock (months of 30 days, years of
// 365), wrapping.
QF_ROUTINE(0x82434F38, uint32_t, GetTimeSeed);

// Answers the routine in slot 0 of the generator's image table with RandomGeneratorNext when
// nothing answers that address yet. Seeding calls it, so every generator the start-up seeds draws.
void BindRandomGeneratorSlot(Guest g, GuestAddr generator);

}  // namespace qf
