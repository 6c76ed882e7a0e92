#include <bit>
#include <cmath>

#include "core/image_constants.h"
#include "core/initialisers/initialisers.h"
#include "platform/guest_addresses.h"
#include "tests/core/initialisers/display_table_rows.h"
#include "tests/core/support/initialiser_fixture.h"

namespace qf::test {
namespace {

using DisplayTables = InitialiserTest;

TEST_F(DisplayTables, EachTableIsFilledWithCopiesOfItsSourcesAndNothingElse) {
  EnterVectorMode();  // copies do no arithmetic: the mode changes nothing
  for (const auto& t : kCellTableRows) ExpectFilled(t);
  for (const auto& t : kFrameTableRows) ExpectFilled(t);
  EXPECT_FALSE(logs().Contains("not built"));
}

TEST_F(DisplayTables, CopiedFloatsKeepEveryBitInVectorFloatMode) {
  constexpr uint32_t kTable = 0x829ABA78;  // the single cell
  constexpr uint32_t kSignallingNan = 0x7F800001, kQuietNanWithPayload = 0xFFC12345;
  constexpr uint32_t kSubnormal = 0x00000001, kNegativeZero = 0x80000000;
  image().U32(0x8201406C, kSignallingNan);
  image().U32(0x82014064, kQuietNanWithPayload);
  image().U32(0x82014068, kSubnormal);
  image().U32(0x82014030, kNegativeZero);
  EnterVectorMode();
  Run(InitCellTableSingleAddress);
  EXPECT_EQ(g().u32(kTable), kSignallingNan);
  EXPECT_EQ(g().u32(kTable + 4), kQuietNanWithPayload);
  EXPECT_EQ(g().u32(kTable + 8), kSubnormal);
  EXPECT_EQ(g().u32(kTable + 12), kNegativeZero);
}

// Cells 1 and 2 are cut from the cell size W x H: the fused steps take the exact product, every
// other step is rounded to single.
TEST_F(DisplayTables, TheComputedCellsRoundEachStepAndFuseWhereSaid) {
  constexpr uint32_t kTable = 0x829ABED8;
  const float w = 1 + 0x1p-12f, h = 1 + 0x1p-12f, d = 1 + 0x1p-12f, c = -(1 + 0x1p-11f);
  const float e = -(1 + 0x1p-12f), k = 0x1p-110f;  // k takes the fused results below 2^-126
  image().F32(0x8291276C, w);                      // W
  image().F32(0x82912770, h);                      // H
  image().F32(0x82014150, k);                      // K
  image().F32(addr::kHalf, c);
  image().F32(addr::kCoordLow, d);
  image().F32(addr::kKernelFactor, e);
  auto fused = [](float a, float b, float addend) {
    return float(std::fma(double(a), double(b), double(addend)));
  };
  auto times_k = [&](float v) { return float(double(k) * double(v)); };
  const float ul_x = times_k(fused(w, d, c)), ul_y = times_k(fused(h, d, c));
  const float br_x = times_k(w - c), br_y = times_k(h - c);
  const float ul2_x = times_k(c + w), br2_x = times_k(fused(w, e, -c));
  // The operands make the fused and the unfused forms differ.
  ASSERT_NE(fused(w, d, c), float(w * d) + c);
  ASSERT_NE(fused(w, e, -c), float(w * e) - c);
  ASSERT_NE(ul_x, 0.0f);
  ASSERT_LT(std::fabs(ul_x), 0x1p-126f);  // subnormal

  EnterVectorMode();  // the routine leaves it before its arithmetic
  Run(InitCellTableComputed3Address);
  const float want[2][8] = {{ul_x, ul_y, br_x, br_y, w, h, 0, 0},
                            {ul2_x, ul_y, br2_x, br_y, w, h, d, 0}};
  for (int cell = 0; cell < 2; ++cell) {
    for (int f = 0; f < 6 + cell; ++f) {
      uint32_t at = kTable + 32 * (cell + 1) + 4 * f;
      EXPECT_EQ(g().u32(at), std::bit_cast<uint32_t>(want[cell][f]))
          << "cell " << cell + 1 << " word " << f;
    }
  }
}

}  // namespace
}  // namespace qf::test
