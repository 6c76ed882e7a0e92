/*
 * Draws numbers by calling the generator object's virtual step and scaling the 32-bit result to an
 * integer or float range. The primary routines pass a fixed generator address to the general ones.
 */
#include "quillfang_pch.h"

#include "core/services/random_generators.h"

#include "platform/xtime.h"

namespace qf {

int32_t RandomFromGenerator(Guest g, GuestAddr generator, int32_t n) {
  // Leaves before the step, so such a call does not advance the generator.
  if (n < 1) return 0;
  uint32_t draw = rex::CallVirtual<uint32_t>(g, generator, kRandomGeneratorSlotNext);
  // The 64-bit product keeps the high word: draw 0x80000000 with n = 10 gives 5.
  return int32_t((uint64_t(draw) * uint64_t(n)) >> 32);
}

float RandomFloatFromGenerator(Guest g, GuestAddr generator, float range) {
  uint32_t draw = rex::CallVirtual<uint32_t>(g, generator, kRandomGeneratorSlotNext);
  float fraction = rex::ppc::RoundSingle(double(draw) * g.load<double>(kRandomDrawScale));
  return rex::ppc::MulS(fraction, range);
}

uint32_t GetTimeSeed(Guest g) {
  xapi::CalendarTime t = xapi::CurrentCalendarTime();
  // Months count as 30 days, so 31 January and 1 February add the same 61 days.
  uint32_t days = uint32_t(t.year) * 365 + uint32_t(t.month) * 30 + t.day;
  return ((days * 24 + t.hour) * 60 + t.minute) * 60 + t.second + 1234567890u;
}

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
  // Adding i makes the length count even for zero bytes: three of them give 0 + 1 + 2 = 3.
  for (uint32_t i = 0; i < length; ++i) sum += g.u8(block + i) + i;
  return sum & 0xFF;
}

}  // namespace qf
