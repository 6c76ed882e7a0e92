/*
 * Draws from a generator kept in guest memory are checked in three layers: the raw linear
 * congruential step, the integer and float scaling built on it, and seeding from the clock. The
 * scaling routines reach the step through slot 0 of the generator's table, so a test either leaves
 * the real routine there or puts in a fixed answer to feed exact edge values. State and draw count
 * sit in the generator record, and a test that checks them sets both first.
 */
#include "core/random/random_generator.h"

#include <chrono>

#include "platform/xapi/system_time.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class RandomTest : public CoreTest {
 protected:
  // The default initialiser of at_ has run before this body, so gen() already has memory to write
  // to.
  RandomTest() {
    image().VTable(kRandomGeneratorTable, {RandomGeneratorNextAddress});
    gen().vtable = kRandomGeneratorTable;
  }
  // The fixed time is not part of the fixture and would outlast it, so it is dropped here for the
  // tests that follow.
  ~RandomTest() override { xapi::SetFixedSystemTime(std::nullopt); }

  RandomGenerator& gen() { return g().ref<RandomGenerator>(at_); }
  // Slot 0 answered by a fake that returns `value` and changes nothing.
  void DrawAlways(uint32_t value) {
    uint32_t fake = NextFakeAddress();
    FakeReturning(fake, value);
    image().VTable(kRandomGeneratorTable, {fake});
  }
  static void FixClock(xapi::TimeFields t) { xapi::SetFixedSystemTime(xapi::TimeFieldsToTime(t)); }

  GuestAddr at_ = Alloc(16);
};

TEST_F(RandomTest, DrawsFollowTheLinearCongruentialSequenceThroughSlotZero) {
  gen().state = 0;
  gen().draws = 5;
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), at_, 0), 0x00003039u);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), at_, 0), 0xD3DC167Eu);
  EXPECT_EQ(gen().state, 0xD3DC167Eu);
  EXPECT_EQ(gen().draws, 7u);
}

TEST_F(RandomTest, BelowNTakesTheTopBitsAndNeverDrawsForNBelowOne) {
  for (int32_t n : {0, -5}) {
    gen().state = 77;
    gen().draws = 3;
    EXPECT_EQ(RandomFromGenerator(g(), at_, n), 0) << n;
    EXPECT_EQ(gen().state, 77u) << n;
    EXPECT_EQ(gen().draws, 3u) << n;
  }
  EXPECT_EQ(RandomFromGenerator(g(), at_, 1), 0);
  EXPECT_EQ(gen().state, 77u * 1103515245u + 12345u) << "n = 1 still draws";

  // The result is the upper 32 bits of draw times n. With n = 10, 0x19999999 gives 0xFFFFFFFA and
  // so 0, while 0x1999999A gives 0x100000004 and so 1.
  struct Case {
    uint32_t draw;
    int32_t n, expected;
  } cases[] = {{0xFFFFFFFF, 10, 9},
               {0x19999999, 10, 0},
               {0x1999999A, 10, 1},
               {0x80000000, 0x7FFFFFFF, 0x3FFFFFFF},
               {0xFFFFFFFF, 0x7FFFFFFF, 0x7FFFFFFE},
               {0, 1000, 0}};
  for (const auto& c : cases) {
    DrawAlways(c.draw);
    EXPECT_EQ(RandomFromGenerator(g(), at_, c.n), c.expected) << std::hex << c.draw << " " << c.n;
  }
}

TEST_F(RandomTest, FloatDrawRoundsTheFractionToSingleBeforeScaling) {
  image().F64(kRandomFractionScale, 0x1p-32);
  // Just below 1, singles are 0x100 apart in units of 2^-32. 0xFFFFFF7F lies under the midpoint
  // 0xFFFFFF80 and rounds down to 0xFFFFFF00, the last single below 1; 0xFFFFFFFF lies over it and
  // becomes 1.
  struct Case {
    uint32_t draw;
    float x, expected;
  } cases[] = {
      {0x80000000, 10.0f, 5.0f},
      {0, 3.0f, 0.0f},
      // The fraction rounds up to 1 in single before it is scaled, so the top draws give x itself.
      {0xFFFFFFFF, 3.0f, 3.0f},
      {0xFFFFFF7F, 1.0f, 0x1.fffffep-1f},
  };
  for (const auto& c : cases) {
    DrawAlways(c.draw);
    EXPECT_EQ(RandomFloatFromGenerator(g(), at_, c.x), c.expected) << std::hex << c.draw;
  }
}

TEST_F(RandomTest, SeedingClearsTheCountAndStoresTheUtcTimeSeed) {
  FixClock({.year = 2009, .month = 3, .day = 15, .hour = 12});
  gen().state = 1;
  gen().draws = 40;
  uint64_t seed = rex::CallGuest<uint32_t>(g(), SeedGeneratorFromTimeAddress, at_);
  // The day count is 2009 x 365 + 3 x 30 + 15 = 733390. Times 86400, plus 43200 for noon, plus
  // 1234567890 makes 64599507090, which wraps to this value in 32 bits.
  EXPECT_EQ(seed, 174997650u);
  EXPECT_EQ(gen().state, 0x0A6E4092u);
  EXPECT_EQ(gen().draws, 0u);
  EXPECT_EQ(gen().vtable, kRandomGeneratorTable);
  EXPECT_EQ(RandomGeneratorNext(g(), at_), 174997650u * 1103515245u + 12345u);
}

TEST_F(RandomTest, TimeSeedCountsMonthsAsThirtyDaysAndIgnoresMilliseconds) {
  struct Case {
    xapi::TimeFields t;
    uint32_t expected;
  } cases[] = {
      {{.year = 2009,
        .month = 3,
        .day = 15,
        .hour = 12,
        .minute = 34,
        .second = 56,
        .milliseconds = 999},
       174997650u + 34 * 60 + 56},
      // 31 January and 1 February are a day apart; 31 March and 1 April give the same seed.
      {{.year = 2010, .month = 1, .day = 31}, 2010u * 365 * 86400 + 61u * 86400 + 1234567890u},
      {{.year = 2010, .month = 2, .day = 1}, 2010u * 365 * 86400 + 61u * 86400 + 1234567890u},
      {{.year = 2010, .month = 3, .day = 31}, 2010u * 365 * 86400 + 121u * 86400 + 1234567890u},
      {{.year = 2010, .month = 4, .day = 1}, 2010u * 365 * 86400 + 121u * 86400 + 1234567890u},
  };
  for (const auto& c : cases) {
    FixClock(c.t);
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), GetTimeSeedAddress), c.expected)
        << c.t.year << "-" << c.t.month << "-" << c.t.day;
  }
}

TEST_F(RandomTest, SeedingBindsAnUnansweredSlotZeroToTheGenerator) {
  constexpr GuestAddr kImageNext = 0x82434400;  // whatever the image's table names
  image().VTable(kRandomGeneratorTable, {kImageNext});
  gen().state = 5;
  SeedGeneratorFromTime(g(), at_);
  uint32_t seeded = gen().state;
  // The upper half of a draw times 2^30 is the draw shifted right by 2, so this shows the real
  // step ran on the seeded state.
  EXPECT_EQ(RandomFromGenerator(g(), at_, 1 << 30), int32_t((seeded * 1103515245u + 12345u) >> 2));
  EXPECT_EQ(gen().draws, 1u);

  // A routine that already answers the slot stays.
  DrawAlways(0xFFFFFFFF);
  SeedGeneratorFromTime(g(), at_);
  EXPECT_EQ(RandomFromGenerator(g(), at_, 10), 9);
  EXPECT_EQ(gen().draws, 0u);
}

}  // namespace
}  // namespace qf::test
