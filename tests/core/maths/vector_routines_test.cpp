#include "core/maths/vector_routines.h"

#include <climits>
#include <cmath>
#include <random>

#include "platform/guest_addresses.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class VectorRoutines : public CoreTest {
 protected:
  VectorRoutines() {
    // Sine entries of our own making, so that each is told apart; some have the top bit set.
    for (uint32_t k = 0; k < 1024; ++k) image().U16(addr::kSineTable + 2 * k, uint16_t(k * 97 + 3));
    // The arctangent table as the image's angle convention defines it.
    for (uint32_t k = 0; k < 256; ++k) {
      double turns = std::atan(k / 256.0) / (2 * M_PI);
      image().U16(addr::kArcTangentTable + 2 * k, uint16_t(std::lround(turns * 65536)));
    }
  }
  static uint32_t Entry(uint32_t k) { return uint16_t(k * 97 + 3); }
};

TEST_F(VectorRoutines, SineAndCosineWrapAroundTheTurn) {
  EXPECT_EQ(SinFromTable(g(), 1024 + 5), Entry(5));
  EXPECT_EQ(SinFromTable(g(), -1), Entry(1023));
  EXPECT_EQ(SinFromTable(g(), INT_MIN), Entry(0));
  for (int32_t k = -1100; k < 1100; ++k) {
    ASSERT_EQ(CosFromTable(g(), k), SinFromTable(g(), k + 256)) << k;
  }
  EXPECT_EQ(CosFromTable(g(), 768), Entry(0));
  // Zero-extended to the caller: an entry with its top bit set is not a negative number in r3.
  uint32_t k = 338;
  ASSERT_GE(Entry(k), 0x8000u);
  g().ctx.r3.u64 = k;
  rex::GuestEntry<&SinFromTable>(g().ctx, base());
  EXPECT_EQ(g().ctx.r3.u64, Entry(k));
}

TEST_F(VectorRoutines, DirectionOfAnIntegerVector) {
  struct Case {
    int32_t a, b, steps;
  } cases[] = {{0, 0, 0},    {0, -5, 0},          {0, 5, 512},           {3, -3, 128},
               {3, 3, 384},  {-3, 3, 640},        {-3, -3, 896},         {7, 0, 256},
               {-7, 0, 768}, {65536 + 1, 0, 256}, {5, 0x10000 - 5, 128}, {1000, -1, 256},
               {1, -1000, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(ComputeShortRatioSteps(g(), c.a, c.b), c.steps) << c.a << ", " << c.b;
  }
  // Every octant against the exact angle: within two steps (the ratio and the result are both
  // truncated).
  std::mt19937 rng(7);
  std::uniform_int_distribution<int32_t> d(-32768, 32767);
  for (int i = 0; i < 20000; ++i) {
    int32_t a = d(rng), b = d(rng);
    if (a == 0 || b == 0) continue;
    double exact = std::atan2(double(a), double(-b)) / (2 * M_PI) * 1024;
    if (exact < 0) exact += 1024;
    int32_t got = ComputeShortRatioSteps(g(), a, b);
    ASSERT_GE(got, 0);
    ASSERT_LE(got, 1024);
    double diff = std::fabs(exact - got);
    ASSERT_LE(std::min(diff, 1024 - diff), 2.0) << a << ", " << b;
  }
}

TEST_F(VectorRoutines, LengthsAndGuardedRoots) {
  struct Case {
    int32_t a, b, length;
  } cases[] = {{3, 4, 5},
               {-3, -4, 5},
               {0, 0, 0},
               {1, 1, 1},
               {INT_MIN, INT_MIN, INT_MAX},
               {INT_MAX, 0, INT_MAX}};
  for (const auto& c : cases) EXPECT_EQ(IntFromMath2(g(), c.a, c.b), c.length) << c.a;

  EXPECT_EQ(SqrtOrDefault(g(), 4.0f), 2.0f);
  EXPECT_EQ(SqrtOrDefault(g(), 2.0f), float(std::sqrt(2.0)));
  EXPECT_EQ(SqrtOrDefault(g(), -1.0f), 0.0f);
  image().F32(addr::kCoordLow, 0.5f);
  EXPECT_EQ(SqrtOrDefault(g(), 0.25f), 0.5f);
  EXPECT_EQ(SqrtOrDefault(g(), NAN), 0.5f);
}

TEST_F(VectorRoutines, SettersAndDefaults) {
  GuestAddr v = Alloc(64);
  image().U32(addr::kCoordLow, 0x12345678);  // copied as a word, not as a float
  SetVec4Default(g(), v);
  SetVec2Default(g(), v + 16);
  SetVec4DefaultAlt(g(), v + 32);
  for (uint32_t i : {0u, 4u, 8u, 12u, 16u, 20u, 32u, 36u, 40u, 44u})
    EXPECT_EQ(g().u32(v + i), 0x12345678u);
  EXPECT_EQ(g().u32(v + 24), 0u);

  Set2Floats(g(), v, 1.5f, -0.5f);
  FloorVec2InPlace(g(), v);
  EXPECT_EQ(g().f32(v), 1.0f);
  EXPECT_EQ(g().f32(v + 4), -1.0f);
  Set3Shorts(g(), v, 0x12345, -1, 7);
  EXPECT_EQ(g().u16(v), 0x2345u);
  EXPECT_EQ(g().u16(v + 2), 0xFFFFu);
  EXPECT_EQ(g().u16(v + 4), 7u);
  EXPECT_EQ(MatrixIdentityReturn(g(), v), v);
  EXPECT_EQ(g().f32(v + 20), 1.0f);
}

}  // namespace
}  // namespace qf::test
