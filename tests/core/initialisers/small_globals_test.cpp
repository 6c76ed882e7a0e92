/*
 * Runs initialisers of small globals against planted source words and checks the exact words they
 * store. Each case writes its operands into the image, marks the target range with PlantTarget,
 * runs the initialiser by guest address, then reads the target back; planting must come before the
 * run. ExpectGuards then checks that nothing next to the range was written. The last test calls
 * two Vec2 setters directly, on allocated memory.
 */
#include <bit>
#include <cmath>

#include "core/initialisers/initialisers.h"
#include "core/maths/vector_routines.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/initialiser_fixture.h"

namespace qf::test {
namespace {

using SmallGlobals = InitialiserTest;

TEST_F(SmallGlobals, PaletteEntriesTakeTheirComponentsBitForBit) {
  // One step above 1.0f, so an initialiser that stored a plain 1.0 instead of copying this word
  // would fail.
  image().U32(addr::kCoordHigh, 0x3F800001);
  image().U32(addr::kCoordLow, 0x00000002);  // a subnormal stays what it is
  PlantTarget(0x8297C078, 0x8297C088);
  Run(InitPaletteVec4RedAddress);
  ExpectGuards(0x8297C078, 0x8297C088);
  PlantTarget(0x8297C0B8, 0x8297C0C8);
  Run(InitPaletteVec4MagentaAddress);
  ExpectGuards(0x8297C0B8, 0x8297C0C8);
  const uint32_t red[] = {0x3F800001, 2, 2, 0x3F800001},
                 magenta[] = {0x3F800001, 2, 0x3F800001, 0x3F800001};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(g().u32(0x8297C078 + 4 * i), red[i]) << i;
    EXPECT_EQ(g().u32(0x8297C0B8 + 4 * i), magenta[i]) << i;
  }

  PlantTarget(0x8297C0E4, 0x8297C0E8);
  Run(InitPalettePackedGreenAddress);
  EXPECT_EQ(g().u32(0x8297C0E4), 0xFF00FF00u);  // alpha, red, green, blue
  ExpectGuards(0x8297C0E4, 0x8297C0E8);
}

TEST_F(SmallGlobals, KernelRecordsGetTheirLeadingVec2AndNothingElse) {
  image().U32(addr::kCoordLow, 0x12345678);
  struct Case {
    uint32_t initialiser, first, records;
  } cases[] = {{InitFilterKernelTable7x7Address, 0x8297C318, 49},
               {InitFilterKernelTable15x15Address, 0x8297DD58, 225}};
  for (const auto& c : cases) {
    // Records are 16 bytes apart: 49 of them from 0x8297C318 end at 0x8297C628.
    uint32_t end = c.first + 16 * c.records;
    PlantTarget(c.first, end);
    Run(c.initialiser);
    for (uint32_t i = 0; i < c.records; ++i) {
      uint32_t r = c.first + 16 * i;
      EXPECT_EQ(g().u32(r), 0x12345678u) << i;
      EXPECT_EQ(g().u32(r + 4), 0x12345678u) << i;
      // The last two words of a record must still hold the planted sentinel, so a four-float store
      // would fail here.
      EXPECT_EQ(g().u32(r + 8), kSentinel) << i;
      EXPECT_EQ(g().u32(r + 12), kSentinel) << i;
    }
    ExpectGuards(c.first, end);  // not one record more
  }
}

// Each derived float is one single-precision operation on its operands, in scalar float mode.
TEST_F(SmallGlobals, DerivedFloatsTakeOneOperationInTheGivenOrder) {
  struct Case {
    // a and b are operand addresses, aBits and bBits the words planted there. A zero b marks a
    // negation, which has one operand.
    uint32_t initialiser, target, a, b;
    uint32_t aBits, bBits, want;
  } cases[] = {
      // Two subnormals add up to a third (flushed to 0 in vector mode).
      {0x828ED898, 0x829AAEE4, 0x8200DE18, 0x8291203C, 0x00000003, 0x00000005, 8},
      {0x828ED920, 0x829AB3BC, 0x8200FAF4, 0x829120D8, std::bit_cast<uint32_t>(3.0f),
       std::bit_cast<uint32_t>(0.1f), std::bit_cast<uint32_t>(float(3.0 * double(0.1f)))},
      {0x828ED980, 0x829AB3C8, 0x829123AC, 0, 0x00000000, 0, 0x80000000},
      {0x828EDA38, 0x829AB3E0, 0x829125BC, 0, 0x7FC12345, 0, 0xFFC12345},
      {0x828EDA90, 0x829AB3EC, 0x8200FAF4, 0x829126B4, std::bit_cast<uint32_t>(-2.0f),
       std::bit_cast<uint32_t>(1.5f), std::bit_cast<uint32_t>(-3.0f)},
      {0x828EDAB0, 0x829AB3F0, 0x829126FC, 0x820121C8, std::bit_cast<uint32_t>(5.0f),
       std::bit_cast<uint32_t>(3.0f), std::bit_cast<uint32_t>(2.0f)},
  };
  for (const auto& c : cases) {
    image().U32(c.a, c.aBits);
    if (c.b) image().U32(c.b, c.bBits);
    PlantTarget(c.target, c.target + 4);
    // Set just before the run, so the initialiser itself must return to scalar mode: otherwise 3 +
    // 5 in the first case would give 0, not 8.
    EnterVectorMode();
    Run(c.initialiser);
    // Compared as words, since as floats -0 would equal +0 and a NaN would not equal itself.
    EXPECT_EQ(g().u32(c.target), c.want) << std::hex << c.target;
    ExpectGuards(c.target, c.target + 4);
  }
}

TEST_F(SmallGlobals, TheVec2SettersByTheirGuestAddresses) {
  uint32_t v = Alloc(16);
  rex::CallGuest(g(), Set2FloatsAddress, v, 0.1, -1e300);
  EXPECT_EQ(g().f32(v), 0.1f);  // the single nearest to 0.1, not the double cut short
  // -1e300 is beyond the range of a single, so narrowing gives minus infinity.
  EXPECT_EQ(g().f32(v + 4), -INFINITY);
  EXPECT_EQ(ctx().r3.u32, v);

  image().U32(addr::kCoordLow, 0x7F800001);  // even a signalling NaN is copied as it is
  rex::CallGuest(g(), 0x82418E10, v + 8);    // SetVec2Default
  EXPECT_EQ(g().u32(v + 8), 0x7F800001u);
  EXPECT_EQ(g().u32(v + 12), 0x7F800001u);
  EXPECT_TRUE(std::isnan(ctx().f[0].f64));  // the default, widened, stays in f0

  EXPECT_FALSE(logs().Contains("not built"));
}

}  // namespace
}  // namespace qf::test
