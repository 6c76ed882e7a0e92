/*
 * Checks the primary generator's helpers and the block checksum against values worked out by hand.
 * The scaling tests swap the generator's step for a fake that replays listed draws, so the results
 * depend on the arithmetic alone. The seed test reads the stored seed from guest memory and fixes
 * the system time to get repeatable time seeds.
 */
#include "core/random/primary_random.h"

#include "core/random/random_generator.h"

#include <vector>

#include "platform/xapi/system_time.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class RandomAccess : public CoreTest {
 protected:
  // The primary generator with a step that answers `draws` in turn.
  void Draws(std::vector<uint32_t> draws) {
    uint32_t step = NextFakeAddress(), table = 0x82900800;
    // The generator's first word points to its vtable, so planting a table with one entry
    // redirects every step to the fake.
    image().VTable(table, {step});
    image().U32(kPrimaryRandomGenerator, table);
    Fake(step, [draws, n = size_t(0)](rex::Guest t) mutable {
      // The list starts over when it runs out; it must not be empty, as the index is taken modulo
      // its size.
      t.ctx.r3.u64 = draws[n++ % draws.size()];
    });
    step_ = step;
  }
  size_t Steps() { return CallCount(step_); }
  uint32_t step_ = 0;
};

TEST_F(RandomAccess, RandomBelowPrimaryScalesTheHighWordAndNeverDrawsBelowOne) {
  // The result is the high word of draw * limit. For a limit of 10, 0x19999999 gives 0xFFFFFFFA,
  // so 0, while 0x1999999A gives 0x100000004, so 1.
  Draws({0xFFFFFFFF, 0x19999999, 0x1999999A, 0x80000000});
  EXPECT_EQ(RandomBelowPrimary(g(), 0), 0);
  EXPECT_EQ(RandomBelowPrimary(g(), -5), 0);
  // Limits below 1 return before drawing, so they leave the sequence where it was.
  EXPECT_EQ(Steps(), 0u);
  EXPECT_EQ(RandomBelowPrimary(g(), 10), 9);
  EXPECT_EQ(RandomBelowPrimary(g(), 10), 0);
  EXPECT_EQ(RandomBelowPrimary(g(), 10), 1);
  EXPECT_EQ(RandomBelowPrimary(g(), 1), 0);  // drawn all the same
  EXPECT_EQ(Steps(), 4u);
  EXPECT_EQ(calls().back().r3, kPrimaryRandomGenerator);  // the generator is slot 0's object
}

TEST_F(RandomAccess, RandomFloatPrimaryRoundsTheFractionThenTheProduct) {
  image().F64(kRandomFractionScale, 0x1p-32);
  Draws({0x80000000, 0xFFFFFFFF});
  // The argument and the result share f1: the first draw is half of 2^32, so 0.5 * 10 gives 5.
  g().ctx.f[1].f64 = 10.0;
  runtime().LookupFunction(RandomFloatPrimaryAddress)(g().ctx, base());
  EXPECT_EQ(g().ctx.f[1].f64, 5.0);
  // 0xFFFFFFFF * 2^-32 rounds to 1.0 in single precision before the product.
  EXPECT_EQ(RandomFloatPrimary(g(), 3.0f), 3.0f);
}

TEST_F(RandomAccess, SeedsAndTheTimeSeed) {
  EXPECT_EQ(SetPrimaryRandomSeed(g(), 0x12345678), 0x12345678u);
  EXPECT_EQ(g().u32(0x82911D80), 0x12345678u);
  struct Case {
    xapi::TimeFields time;
    uint32_t seed;
  } cases[] = {{{2009, 1, 1, 0, 0, 0, 0}, 0x0A0C08D2}, {{2009, 3, 15, 12, 0, 0, 999}, 0x0A6E4092}};
  for (const auto& c : cases) {
    xapi::SetFixedSystemTime(xapi::TimeFieldsToTime(c.time));
    EXPECT_EQ(PrimaryRandomTimeSeed(g()), c.seed);
  }
  // Ends the fixed time, which is set outside the fixture and would otherwise outlast this test.
  xapi::SetFixedSystemTime(std::nullopt);
  EXPECT_EQ(g().u32(0x82911D80), 0x12345678u);  // the generator is not changed
}

TEST_F(RandomAccess, BlockChecksumAddsEachByteAndItsIndex) {
  GuestAddr b = Alloc(600);
  image().Words(b, {0xFF010200});
  // The bytes are FF, 01, 02: (FF + 0) + (1 + 1) + (2 + 2) = 0x105, of which the low byte is kept.
  EXPECT_EQ(ComputeBlockChecksum(g(), b, 3), 0x05u);
  EXPECT_EQ(ComputeBlockChecksum(g(), b, 1), 0xFFu);
  EXPECT_EQ(ComputeBlockChecksum(g(), b, 0), 0u);
  // 512 zero bytes: the indices alone, 0 + 1 + ... + 511 = 130816 = 0x1FF00.
  GuestAddr z = b + 16;
  EXPECT_EQ(ComputeBlockChecksum(g(), z, 512), 0x00u);
  EXPECT_EQ(ComputeBlockChecksum(g(), z, 23), (22 * 23 / 2) & 0xFFu);
}

}  // namespace
}  // namespace qf::test
