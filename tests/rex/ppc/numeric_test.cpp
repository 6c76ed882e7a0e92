// The guest's single-precision rules: a fused multiply-add rounds once, the unfused form once per
// operation, and floor keeps the sign of zero; and the game's 16.16 constants.
#include "rex/ppc/numeric.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

namespace qf::test {
namespace {

using namespace rex::ppc;

float F(uint32_t bits) {
  return std::bit_cast<float>(bits);
}
uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

// Whole and fractional constants give the guest's word, negative ones its two's complement; a
// whole past 32767 wraps as the guest's shift does, and an unsigned count takes the whole form.
TEST(Fixed16, ConstantsGiveTheGuestsWord) {
  const struct {
    int32_t fixed;
    uint32_t word;
  } cases[] = {
      {Fixed16(80), 0x00500000},       {Fixed16(-160), 0xFF600000},  {Fixed16(32768), 0x80000000},
      {Fixed16(uint32_t(3)), 0x30000}, {Fixed16(0.5), 0x8000},       {Fixed16(-0.5), 0xFFFF8000},
      {Fixed16(100.75), 0x0064C000},   {Fixed16(-61.0), 0xFFC30000}, {Fixed16(0.15625f), 0x2800},
      {Fixed16(-32768.0), 0x80000000},
  };
  for (const auto& c : cases) EXPECT_EQ(uint32_t(c.fixed), c.word) << std::hex << c.word;
}
TEST(Fixed16, WholePartRoundsTowardMinusInfinity) {
  EXPECT_EQ(Fixed16Whole(Fixed16(100.75)), 100);
  EXPECT_EQ(Fixed16Whole(Fixed16(-0.5)), -1);
  EXPECT_EQ(Fixed16Whole(Fixed16(-160)), -160);
}

TEST(SingleFloat, FusedRoundsOnceWhereADoubleFmaWouldRoundTwice) {
  // a x b = 2^-24 - 2^-70. Added to c = +-(1 + 2^-23) the exact sum lies 2^-70 inside a halfway
  // point of the single grid; a double cannot hold that, so a double fma lands on the halfway
  // point and the rounding to single then goes to even: one unit off. The unfused form already
  // loses the 2^-70 in the product. The last row: (1 + 2^-12)^2 - (1 + 2^-11) = 2^-24, which
  // only the rounded product drops.
  struct Case {
    uint32_t a, b, c, fused, double_fma, unfused;
  } cases[] = {
      {0x33800001, 0x3F7FFFFE, 0x3F800001, 0x3F800001, 0x3F800002, 0x3F800002},
      {0x33800001, 0x3F7FFFFE, 0xBF800001, 0xBF800001, 0xBF800000, 0xBF800000},
      {0x3F800800, 0x3F800800, 0xBF801000, 0x33800000, 0x33800000, 0x00000000},
  };
  for (const Case& c : cases) {
    float a = F(c.a), b = F(c.b), d = F(c.c);
    SCOPED_TRACE(testing::Message() << std::hex << c.a << " " << c.b << " " << c.c);
    EXPECT_EQ(Bits(FmaddS(a, b, d)), c.fused);
    EXPECT_EQ(Bits(FmsubS(a, b, -d)), c.fused);
    EXPECT_EQ(Bits(RoundSingle(Fmadd(a, b, d))), c.double_fma) << "the operands tell the two apart";
    EXPECT_EQ(Bits(MulAddS(a, b, d)), c.unfused);
  }
}

TEST(SingleFloat, FloorKeepsTheSignOfZero) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float v, want;
  } cases[] = {
      {-0.0f, -0.0f},
      {0.0f, 0.0f},
      {-0.5f, -1.0f},
      {0.5f, 0.0f},
      {-1.0f, -1.0f},
      {-1.5f, -2.0f},
      {2.75f, 2.0f},
      {F(0x00000001), 0.0f},
      {F(0x80000001), -1.0f},
      {8388607.5f, 8388607.0f},
      {-8388607.5f, -8388608.0f},
      {16777217.0f, 16777217.0f},
      {-3e38f, -3e38f},
      {-inf, -inf},
      {inf, inf},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bits(FloorS(c.v)), Bits(c.want)) << c.v;
  }
  EXPECT_TRUE(std::isnan(FloorS(std::numeric_limits<float>::quiet_NaN())));
}

TEST(SingleFloat, FloorMatchesTheRuntimeFloorAcrossTheRange) {
  // Every 4099th bit pattern: both signs, denormals, the whole-number boundary at 2^23.
  for (uint64_t u = 0; u <= 0xFFFFFFFFu; u += 4099) {
    float v = F(uint32_t(u));
    if (std::isnan(v)) continue;
    ASSERT_EQ(Bits(FloorS(v)), Bits(float(std::floor(double(v))))) << std::hex << u;
  }
}

}  // namespace
}  // namespace qf::test
