#include <bit>
#include <cmath>
#include <limits>

#include "core/initialisers/initialisers.h"
#include "tests/core/support/initialiser_fixture.h"

namespace qf::test {
namespace {

class StartupConstants : public InitialiserTest {
 protected:
  // Runs a derived float's initialiser with flush-to-zero and denormals-are-zero on, as vector
  // code leaves them, and answers the word it stored.
  uint32_t Derive(uint32_t initialiser, uint32_t target) {
    PlantTarget(target, target + 4);
    uint32_t stored = DeriveBeside(initialiser, target);
    ExpectGuards(target, target + 4);
    return stored;
  }
  // The same with no guard words, which would cover the neighbouring targets a chain reads.
  uint32_t DeriveBeside(uint32_t initialiser, uint32_t target) {
    EnterVectorMode();
    Run(initialiser);
    return g().u32(target);
  }
};

constexpr uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}
constexpr float kInf = std::numeric_limits<float>::infinity();
// Stands for any NaN: the host's default NaN need not be the console's.
constexpr uint32_t kAnyNan = 0x7FC00000;

// One case per form, each through a real row of the tables with its sources planted.
TEST_F(StartupConstants, EachFormStoresWhatIEEESingleArithmeticGives) {
  struct Case {
    const char* form;
    uint32_t initialiser, target;
    std::vector<std::pair<uint32_t, uint32_t>> sources;  // address, word
    uint32_t want;
  } cases[] = {
      // 0x829CCC80 = -0x8291416C
      {"negation of +0", 0x82900EE0, 0x829CCC80, {{0x8291416C, 0x00000000}}, 0x80000000},
      {"negation keeps a NaN's payload",
       0x82900EE0,
       0x829CCC80,
       {{0x8291416C, 0x7F812345}},
       0xFF812345},
      // 0x829B2154 = 0x82913C84
      {"copy of a signalling NaN", 0x829005E8, 0x829B2154, {{0x82913C84, 0x7F800001}}, 0x7F800001},
      {"copy of a NaN with payload",
       0x829005E8,
       0x829B2154,
       {{0x82913C84, 0xFFC0BEEF}},
       0xFFC0BEEF},
      {"copy of a subnormal", 0x829005E8, 0x829B2154, {{0x82913C84, 0x00000001}}, 0x00000001},
      {"copy of a guest address", 0x829005E8, 0x829B2154, {{0x82913C84, 0x829CCEA0}}, 0x829CCEA0},
      // 0x829B2124 = 0x82913C44 - 0x82016ED8: one unit apart at the smallest normal
      {"difference into the subnormals",
       0x82900468,
       0x829B2124,
       {{0x82913C44, 0x00800001}, {0x82016ED8, 0x00800000}},
       0x00000001},
      // 0x829CD12C = D - R, 0x829CD130 = R + D (D = 0x82921950, R = 0x82328D7C)
      {"difference of equal infinities",
       0x82902870,
       0x829CD12C,
       {{0x82921950, Bits(kInf)}, {0x82328D7C, Bits(kInf)}},
       kAnyNan},
      {"sum of equal infinities",
       0x82902890,
       0x829CD130,
       {{0x82921950, Bits(kInf)}, {0x82328D7C, Bits(kInf)}},
       Bits(kInf)},
      {"difference of a pair, D = R",
       0x82902870,
       0x829CD12C,
       {{0x82921950, Bits(1.5f)}, {0x82328D7C, Bits(1.5f)}},
       0x00000000},
      {"sum of a pair, D = R",
       0x82902890,
       0x829CD130,
       {{0x82921950, Bits(1.5f)}, {0x82328D7C, Bits(1.5f)}},
       Bits(3.0f)},
      // 0x829B2130 = 0x82913C68 - 0x82016F48: the order written decides
      {"difference in the written order",
       0x829004C8,
       0x829B2130,
       {{0x82913C68, Bits(1.0f)}, {0x82016F48, Bits(4.0f)}},
       Bits(-3.0f)},
      // 0x829CC9B4 = 0x8200FAF4 * 0x82913F98, rounded once
      {"product",
       0x82900C20,
       0x829CC9B4,
       {{0x8200FAF4, Bits(3.0f)}, {0x82913F98, Bits(0.1f)}},
       Bits(float(3.0 * double(0.1f)))},
  };
  for (const Case& c : cases) {
    for (auto [address, word] : c.sources) image().U32(address, word);
    uint32_t got = Derive(c.initialiser, c.target);
    if (c.want == kAnyNan) {
      EXPECT_TRUE(std::isnan(std::bit_cast<float>(got))) << c.form;
    } else {
      EXPECT_EQ(got, c.want) << c.form;
    }
  }
}

// a * b + c fused in double and then rounded to single: the exact result lies just below the
// midpoint between two singles, so double rounding lands on the midpoint and ties to even.
TEST_F(StartupConstants, FusedRowsAreRoundedTwice) {
  const float a = std::ldexp(1.0f + 0x1p-23f, -12), b = std::ldexp(1.0f - 0x1p-23f, -13),
              c = 0.5f + 0x1p-24f;
  ASSERT_EQ(std::fmaf(a, b, c), c);  // one rounding would keep c
  image().F32(0x82921470, a);
  image().F32(0x82016F50, b);
  image().F32(0x829CCEFC, c);
  EXPECT_EQ(std::bit_cast<float>(DeriveBeside(0x82901E80, 0x829CCF04)), 0.5f + 0x1p-23f);
}

// Readers of another row's target read the stored single, not a wider value.
TEST_F(StartupConstants, ChainsReadTheStoredSingle) {
  // 0x829B2134 = 0x82012EFC + 0x82913C6C; 0x829B213C = 0x820024F8 + 0x829B2134.
  image().F32(0x82012EFC, 1.0f);
  image().F32(0x82913C6C, 0x1p-24f + 0x1p-30f);  // rounds the sum up to 1 + 2^-23
  image().F32(0x820024F8, -1.0f);
  EXPECT_EQ(std::bit_cast<float>(Derive(0x829004E8, 0x829B2134)), 1.0f + 0x1p-23f);
  EXPECT_EQ(std::bit_cast<float>(DeriveBeside(0x82900528, 0x829B213C)), 0x1p-23f);

  // 0x829CCEFC = 0x829214A8, then two steps of 0x82921470 * 0x82016F50, fused.
  const float first = 1.0f, x = 0.1f, y = 3.0f;
  image().F32(0x829214A8, first);
  image().F32(0x82921470, x);
  image().F32(0x82016F50, y);
  EXPECT_EQ(std::bit_cast<float>(Derive(0x82901E50, 0x829CCEFC)), first);
  const double wide = std::fma(double(x), double(y), double(first));
  const float second = float(wide);
  ASSERT_NE(double(second), wide);  // the second term is rounded
  EXPECT_EQ(std::bit_cast<float>(DeriveBeside(0x82901E80, 0x829CCF04)), second);
  EXPECT_EQ(std::bit_cast<float>(DeriveBeside(0x82901EC0, 0x829CCF0C)),
            float(std::fma(double(x), double(y), double(second))));
}

// A row of every run stores its decoded formula: sources planted as floats naming their address.
TEST_F(StartupConstants, RowsOfEveryRunReadTheirOwnSources) {
  struct Case {
    uint32_t initialiser, target, a, b;
    char op;
  } cases[] = {
      {0x828ED878, 0x829AAEE0, 0x8291203C, 0x8200DE18, '-'},
      {0x828ED908, 0x829AB3B8, 0x829120D4, 0, 'n'},
      {0x828EDAD0, 0x829AB3F4, 0x820121C8, 0x829126FC, '+'},
      {0x829010D8, 0x829CCCD0, 0x82914B30, 0x8201E098, '-'},
      {0x829014A8, 0x829CCE00, 0x82920AB4, 0, 'n'},
      {0x82901868, 0x829CCE20, 0x82000AE8, 0, 'c'},
      {0x829027D0, 0x829CD118, 0x82327D78, 0x8292178C, '+'},
      {0x82902850, 0x829CD128, 0x8232888C, 0x829218D4, '+'},
      {0x82903970, 0x829CD32C, 0x8234110C, 0x8292384C, '+'},
  };
  for (const Case& c : cases) {
    float a = Encode(c.a), b = c.b ? Encode(c.b) : 0.0f;
    image().F32(c.a, a);
    if (c.b) image().F32(c.b, b);
    float want = c.op == '-' ? a - b : c.op == '+' ? a + b : c.op == 'n' ? -a : a;
    EXPECT_EQ(std::bit_cast<float>(Derive(c.initialiser, c.target)), want)
        << std::hex << c.initialiser;
  }
}

TEST_F(StartupConstants, WordCopiesMoveWordsAndOnlyTheirOwnWords) {
  PlantSources(0x82000000, 0x82090000);
  // Seven-word record 0x829CCCD8: word 6 repeats word 1's source.
  PlantTarget(0x829CCCD8, 0x829CCCD8 + 28);
  Run(0x82901118);
  const uint32_t record[] = {0x8205930C, 0x8205456C, 0x82055AF4, 0x82058758,
                             0x82057098, 0x8205A8DC, 0x8205456C};
  for (uint32_t w = 0; w < 7; ++w) EXPECT_EQ(Decode(g().f32(0x829CCCD8 + 4 * w)), record[w]) << w;
  ExpectGuards(0x829CCCD8, 0x829CCCD8 + 28);

  // The last record copies one word six times; a word that is no float moves unchanged.
  image().U32(0x82082608, 0xFFFFFFFF);
  PlantTarget(0x829CCDD4, 0x829CCDD4 + 28);
  Run(0x82901430);
  EXPECT_EQ(Decode(g().f32(0x829CCDD4)), 0x820832D0u);
  for (uint32_t w = 1; w < 7; ++w) EXPECT_EQ(g().u32(0x829CCDD4 + 4 * w), 0xFFFFFFFFu) << w;

  // Word 3 of each sixteen-byte record; words 0 to 2 keep the image's.
  PlantTarget(0x82920BF0, 0x82920BF0 + 16 * 79);
  Run(0x82901520);
  const std::pair<uint32_t, uint32_t> fields[] = {
      {0, 0x82013C2C},  {5, 0x82013C40},  {6, 0x82013C44},  {11, 0x82013C44}, {21, 0x82013C50},
      {25, 0x82013C90}, {26, 0x82013DBC}, {30, 0x82013DCC}, {31, 0x82013DD8}, {45, 0x82013E80},
      {68, 0x82013ED0}, {69, 0x82013ED8}, {78, 0x82013EFC}};
  for (auto [i, source] : fields) EXPECT_EQ(Decode(g().f32(0x82920BFC + 16 * i)), source) << i;
  for (uint32_t i = 0; i < 79; ++i) {
    for (uint32_t w = 0; w < 3; ++w) EXPECT_EQ(g().u32(0x82920BF0 + 16 * i + 4 * w), kSentinel);
    EXPECT_NE(g().u32(0x82920BFC + 16 * i), kSentinel) << i;
  }
  ExpectGuards(0x82920BF0, 0x82920BF0 + 16 * 79);

  // The second word of each pair of the block at 0x82920000; the first words keep the image's.
  PlantTarget(0x82920000, 0x82920000 + 360);
  Run(0x829023E8);
  const std::pair<uint32_t, uint32_t> words[] = {
      {0, 0x82006A74}, {1, 0x82006A74}, {13, 0x82006D4C}, {39, 0x82006B1C}, {44, 0x820070F8}};
  for (auto [i, source] : words) EXPECT_EQ(Decode(g().f32(0x82920004 + 8 * i)), source) << i;
  for (uint32_t i = 0; i < 45; ++i) {
    EXPECT_EQ(g().u32(0x82920000 + 8 * i), kSentinel) << i;
    EXPECT_NE(g().u32(0x82920004 + 8 * i), kSentinel) << i;
  }
  ExpectGuards(0x82920000, 0x82920000 + 360);
}

TEST_F(StartupConstants, Vec4ValuesAndRecords) {
  PlantSources(0x8233E000, 0x82341200);
  image().U32(0x82000DA0, 0x00000003);  // a subnormal component stays what it is
  image().U32(0x82000B44, Bits(1.0f));
  PlantTarget(0x829CCEA0, 0x829CCEB0);
  EnterVectorMode();
  Run(0x82901BF0);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(g().u32(0x829CCEA0 + 4 * i), 3u) << i;
  EXPECT_EQ(g().f32(0x829CCEAC), 1.0f);
  ExpectGuards(0x829CCEA0, 0x829CCEB0);

  // Both Vec4 of a record: 32 bytes from +4; the head word and the next record untouched.
  struct Case {
    uint32_t initialiser, record;
    std::array<uint32_t, 8> sources;
  } cases[] = {
      {0x82903530,
       0x82923300,
       {0x8233F034, 0x8233F034, 0x8233F034, 0x8233F034, 0x8233F034, 0x8233F040, 0x8233F040,
        0x8233F034}},
      {0x82903588,
       0x82923324,
       {0x8233F034, 0x8233F034, 0x8233F034, 0x8233F034, 0x8233F034, 0x8233F040, 0x8233F040,
        0x8233F034}},
      {0x829038F8,
       0x8292381C,
       {0x823410D4, 0x823410D4, 0x823410D4, 0x823410D4, 0x823410D8, 0x823410D4, 0x823410D4,
        0x823410D4}},
  };
  for (const Case& c : cases) {
    PlantTarget(c.record, c.record + 36);
    Run(c.initialiser);
    EXPECT_EQ(g().u32(c.record), kSentinel) << std::hex << c.record;
    for (uint32_t i = 0; i < 8; ++i) {
      EXPECT_EQ(Decode(g().f32(c.record + 4 + 4 * i)), c.sources[i]) << std::hex << c.record;
    }
    ExpectGuards(c.record, c.record + 36);
  }

  PlantTarget(0x829CD2B8, 0x829CD2C8);
  Run(0x829034C8);
  const uint32_t free_standing[] = {0x82000DC0, 0x8233E4C8, 0x82000DC0, 0x8233E4BC};
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(Decode(g().f32(0x829CD2B8 + 4 * i)), free_standing[i]) << i;
  }
  ExpectGuards(0x829CD2B8, 0x829CD2C8);
}

TEST_F(StartupConstants, TheStartupWordIsOneWhateverTheImageHolds) {
  PlantTarget(0x82A04CE8, 0x82A04CEC);
  image().U32(0x82A04CE8, 0xFFFFFFFF);
  Run(InitStartupWordAddress);
  EXPECT_EQ(g().u32(0x82A04CE8), 1u);
  ExpectGuards(0x82A04CE8, 0x82A04CEC);
}

}  // namespace
}  // namespace qf::test
