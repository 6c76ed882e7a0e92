/*
 * Steps a linear congruential generator in guest memory and scales its draws to an integer or a
 * float. Both scalings draw through the object's virtual slot 0, so SeedGeneratorFromTime first
 * has BindRandomGeneratorSlot give that slot's address a function, then sets the state.
 */
#include "quillfang_pch.h"

#include "core/random/random_generator.h"
#include "platform/xapi/system_time.h"
#include "rex/runtime.h"

namespace qf {

using rex::ppc::MulS;
using rex::ppc::RoundSingle;

uint32_t RandomGeneratorNext(Guest g, GuestAddr generator) {
  auto& r = g.ref<RandomGenerator>(generator);
  r.draws = r.draws + 1;
  r.state = r.state * 1103515245u + 12345u;
  return r.state;
}

int32_t RandomFromGenerator(Guest g, GuestAddr generator, int32_t n) {
  if (n < 1) return 0;
  uint32_t v = rex::CallVirtual<uint32_t>(g, generator, RandomGenerator::kSlotNext);
  // The high word of the 64-bit product stays below n because v is below 2^32: v = 0x80000000 with
  // n = 6 gives 3.
  return int32_t((int64_t(v) * int64_t(n)) >> 32);
}

float RandomFloatFromGenerator(Guest g, GuestAddr generator, float x) {
  uint32_t v = rex::CallVirtual<uint32_t>(g, generator, RandomGenerator::kSlotNext);
  float fraction = RoundSingle(double(v) * g.load<double>(kRandomFractionScale));
  return MulS(fraction, x);
}

uint32_t SeedGeneratorFromTime(Guest g, GuestAddr generator) {
  BindRandomGeneratorSlot(g, generator);
  auto& r = g.ref<RandomGenerator>(generator);
  r.draws = 0;
  uint32_t seed = GetTimeSeed(g);
  r.state = seed;
  return seed;
}

uint32_t GetTimeSeed(Guest g) {
  xapi::TimeFields t = xapi::SystemTimeFields();
  uint32_t days = uint32_t(t.year) * 365 + uint32_t(t.month) * 30 + t.day;
  return ((days * 24 + t.hour) * 60 + t.minute) * 60 + t.second + 1234567890u;
}

void BindRandomGeneratorSlot(Guest g, GuestAddr generator) {
  GuestAddr vtable = g.u32(generator);
  if (!vtable) return;
  GuestAddr next = g.u32(vtable + 4 * RandomGenerator::kSlotNext);
  rex::Runtime* rt = rex::Runtime::current();
  // An address that already answers keeps its function, so seeding again registers nothing new.
  if (!next || !rt || rt->LookupFunction(next)) return;
  rt->RegisterFunction(next, &rex::GuestEntry<&RandomGeneratorNext>);
}

}  // namespace qf
