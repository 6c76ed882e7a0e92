// Derived floats of the data area after the glyph table, the seven-word tables, the scaled float
// records and the Vec4 pair records.
#include <bit>
#include <cmath>

#include "core/initialisers/initialisers.h"
#include "tests/core/support/initialiser_fixture.h"

namespace qf::test {
namespace {

class DerivedRecords : public InitialiserTest {
 protected:
  // Runs an initialiser with flush-to-zero and denormals-are-zero on, as vector code leaves them,
  // over the given source words, and answers the word it stored. Nothing beside the target
  // changes, apart from sources that lie among the guard words.
  uint32_t Derive(uint32_t initialiser, uint32_t target,
                  const std::vector<std::pair<uint32_t, uint32_t>>& sources) {
    PlantTarget(target, target + 4);
    bool near = false;
    for (auto [address, word] : sources) {
      image().U32(address, word);
      near |= address + kGuardBytes >= target && address < target + 4 + kGuardBytes;
    }
    EnterVectorMode();
    Run(initialiser);
    if (!near) ExpectGuards(target, target + 4);
    return g().u32(target);
  }
};

constexpr uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

TEST_F(DerivedRecords, EachOperationAsWritten) {
  struct Case {
    const char* what;
    uint32_t initialiser, target;
    std::vector<std::pair<uint32_t, uint32_t>> sources;
    uint32_t want;
  } cases[] = {
      // 0x829CCC28 = [0x82913FE8] + [0x82018D98]: two subnormals (0 in vector mode)
      {"sum of subnormals", 0x82900C80, 0x829CCC28, {{0x82913FE8, 3}, {0x82018D98, 5}}, 8},
      // 0x829B2148 = [0x829B2138] + [0x820123B8], the sum rounded once
      {"sum",
       0x82900588,
       0x829B2148,
       {{0x829B2138, Bits(1.0f)}, {0x820123B8, Bits(0x1p-24f + 0x1p-30f)}},
       Bits(1.0f + 0x1p-23f)},
      // 0x829B2164 = [0x82913C7C] - [0x82000B44]
      {"difference",
       0x82900648,
       0x829B2164,
       {{0x82913C7C, Bits(1.0f)}, {0x82000B44, Bits(4.0f)}},
       Bits(-3.0f)},
      // 0x829CC9B0 = [0x82913EA8] * [0x8200FAF4], rounded once
      {"product",
       0x82900C00,
       0x829CC9B0,
       {{0x82913EA8, Bits(0.1f)}, {0x8200FAF4, Bits(3.0f)}},
       Bits(float(0.1f * 3.0))},
      // 0x829CC9AC = -[0x82913EA4]
      {"negation", 0x82900BE8, 0x829CC9AC, {{0x82913EA4, 0x7F812345}}, 0xFF812345},
      // 0x829B215C = [0x82913C8C], a signalling NaN
      {"copy", 0x82900618, 0x829B215C, {{0x82913C8C, 0x7F800001}}, 0x7F800001},
      // 0x829CCED4 = [0x829CCEC4] + [0x820123B8], the producer not run: the image's value
      {"unproduced operand",
       0x82901D38,
       0x829CCED4,
       {{0x829CCEC4, Bits(2.0f)}, {0x820123B8, Bits(0.5f)}},
       Bits(2.5f)},
      // 0x829CD334 = [0x8292388C] + [0x823411D0], the last interval bound
      {"upper bound",
       0x829039B0,
       0x829CD334,
       {{0x8292388C, Bits(10.0f)}, {0x823411D0, Bits(0.25f)}},
       Bits(10.25f)},
      {"lower bound",
       0x82903990,
       0x829CD330,
       {{0x8292388C, Bits(10.0f)}, {0x823411D0, Bits(0.25f)}},
       Bits(9.75f)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Derive(c.initialiser, c.target, c.sources), c.want) << c.what;
}

// 0x829B2170, 0x829B2178 and 0x829B2180 step by [0x82913C60] * [0x82016F50] + the step before,
// fused: the product keeps the bit that rounding it to single first would lose.
TEST_F(DerivedRecords, TheStepsAreFusedAndChained) {
  const float a = 1.0f + 0x1p-12f, first = -1.0f;
  ASSERT_EQ(a * a, 1.0f + 0x1p-11f);  // unfused, the 2^-24 of the product is gone
  image().F32(0x82913C60, a);
  image().F32(0x82016F50, a);
  image().F32(0x82913C98, first);
  EnterVectorMode();
  Run(0x829006A0);  // 0x829B2170 = [0x82913C98]
  Run(0x829006D0);
  Run(0x82900710);
  EXPECT_EQ(g().f32(0x829B2170), first);
  EXPECT_EQ(g().f32(0x829B2178), 0x1p-11f + 0x1p-24f);
  EXPECT_EQ(g().f32(0x829B2180), 1.0f + 0x1p-10f + 0x1p-23f);
}

TEST_F(DerivedRecords, WordTablesRepeatTheirSecondSource) {
  PlantSources(0x82030000, 0x82070000);
  const struct {
    uint32_t initialiser, table, w0, w1, w5;
  } tables[] = {{0x82901170, 0x829CCCF4, 0x8204D5BC, 0x82039D68, 0x82052A0C},
                {0x82901278, 0x829CCD48, 0x82068410, 0x8205DAFC, 0x8206B3D0}};
  for (const auto& t : tables) {
    image().U32(t.w1, 0x7F800001);  // any bit pattern moves unchanged
    PlantTarget(t.table, t.table + 28);
    Run(t.initialiser);
    ExpectGuards(t.table, t.table + 28);
    EXPECT_EQ(Decode(g().f32(t.table)), t.w0);
    EXPECT_EQ(g().u32(t.table + 4), 0x7F800001u);
    EXPECT_EQ(g().u32(t.table + 24), 0x7F800001u);
    EXPECT_EQ(Decode(g().f32(t.table + 20)), t.w5);
  }
}

TEST_F(DerivedRecords, ScaledRecordsScaleThreeOfFourAndKeepTheHead) {
  const struct {
    uint32_t initialiser, record, source, factor;
  } records[] = {{0x829039D0, 0x829252F8, 0x823468D0, 0x82010520},
                 {0x82903A68, 0x82925328, 0x82346900, 0x82010520},
                 {0x82903B00, 0x82925358, 0x823468D0, 0x82346AD0},
                 {0x82903B98, 0x82925388, 0x82346900, 0x82346AD0}};
  for (const auto& r : records) {
    for (uint32_t o = 0; o < 48; o += 4) image().F32(r.source + o, 1.0f + float(o) / 64);
    image().U32(r.source + 28, 0x7F800001);  // a signalling NaN copied
    image().U32(r.source + 32, 0x00000003);  // a subnormal scaled (0 in vector mode)
    image().F32(r.factor, 3.0f);
    PlantTarget(r.record, r.record + 48);
    EnterVectorMode();
    Run(r.initialiser);
    ExpectGuards(r.record, r.record + 48);
    EXPECT_EQ(g().u32(r.record), kSentinel) << std::hex << r.record;
    for (uint32_t o = 4; o < 48; o += 4) {
      uint32_t s = g().u32(r.source + o);
      uint32_t want = o % 16 == 12 ? s : Bits(float(double(std::bit_cast<float>(s)) * 3.0));
      EXPECT_EQ(g().u32(r.record + o), want) << std::hex << r.record << " +" << std::dec << o;
    }
  }
}

TEST_F(DerivedRecords, Vec4PairsAndTheSlotPassVec2) {
  PlantSources(0x82337000, 0x82341000);
  image().U32(0x82000B48, 0x00000001);  // the default component, a subnormal
  const struct {
    uint32_t initialiser, record;
    std::array<uint32_t, 8> sources;
  } records[] = {{0x82902FB0,
                  0x829228CC,
                  {0x82337B64, 0x82337B64, 0x82337B64, 0x82337B64, 0x82337B6C, 0x82337B6C,
                   0x82337B70, 0x82337B64}},
                 {0x82903820,
                  0x8292369C,
                  {0x82340364, 0x82340364, 0x82340360, 0x82340364, 0x82340364, 0x82340364,
                   0x82340370, 0x82340364}}};
  for (const auto& r : records) {
    PlantTarget(r.record, r.record + 36);
    Run(r.initialiser);
    ExpectGuards(r.record, r.record + 36);
    EXPECT_EQ(g().u32(r.record), kSentinel);
    for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(Decode(g().f32(r.record + 4 + 4 * i)), r.sources[i]);
  }
  PlantTarget(0x829CC944, 0x829CC94C);
  EnterVectorMode();
  Run(InitSlotPassVec2Address);
  ExpectGuards(0x829CC944, 0x829CC94C);
  EXPECT_EQ(g().u32(0x829CC944), 1u);
  EXPECT_EQ(g().u32(0x829CC948), 1u);
}

}  // namespace
}  // namespace qf::test
