/*
 * Applies the shared generator routines to the one generator at kPrimaryRandomGenerator, and
 * computes a block checksum.
 */
#include "quillfang_pch.h"

#include "core/random/primary_random.h"

#include "core/random/random_generator.h"

namespace qf {

uint32_t SetPrimaryRandomSeed(Guest g, uint32_t seed) {
  g.ref<RandomGenerator>(kPrimaryRandomGenerator).state = seed;
  return seed;
}

int32_t RandomBelowPrimary(Guest g, int32_t n) {
  return RandomFromGenerator(g, kPrimaryRandomGenerator, n);
}

float RandomFloatPrimary(Guest g, float range) {
  return RandomFloatFromGenerator(g, kPrimaryRandomGenerator, range);
}

uint32_t PrimaryRandomTimeSeed(Guest g) {
  return GetTimeSeed(g);
}

uint32_t ComputeBlockChecksum(Guest g, GuestAddr block, uint32_t length) {
  uint32_t sum = 0;
  // The index term makes the length count: three zero bytes give 0 + 1 + 2 = 3. Overflow is
  // harmless, as 256 divides 2^32.
  for (uint32_t i = 0; i < length; ++i) sum += g.u8(block + i) + i;
  return sum & 0xFF;
}

}  // namespace qf
