// The second block of the wide-text glyph table: every float names the constant it was copied
// from, and the expected constants are written out here from the table's own rules.
#include <set>

#include "core/initialisers/wide_glyph_table.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/initialiser_fixture.h"

namespace qf::test {
namespace {

constexpr uint32_t kTable = 0x829AEC98;
using init::wide_glyph_table::kSecondBlock;
using init::wide_glyph_table::kTableEnd;

class WideGlyphTable : public InitialiserTest {
 protected:
  void SetUp() override {
    PlantSources(0x82000000, 0x82015000);
    PlantTarget(kSecondBlock, kTableEnd);
    Run(init::wide_glyph_table::kInitGlyphTableSecondBlockEntry);
  }
  // The constants entry i was copied from.
  std::array<uint32_t, 2> From(uint32_t entry) {
    uint32_t at = kTable + 8 * entry;
    return {Decode(g().f32(at)), Decode(g().f32(at + 4))};
  }
};

TEST_F(WideGlyphTable, WritesExactlyTheSecondBlockFromTheNamedConstants) {
  ExpectGuards(kSecondBlock, kTableEnd);  // entry 539 and the word after the table stay
  const struct {
    uint32_t entry, x, y;
  } entries[] = {
      {540, 0x820142F0, 0x82014D84},  {541, 0x82014D7C, 0x82014D80},
      {542, 0x82013A54, 0x82013954},  {543, addr::kCoordLow, addr::kCoordLow},
      {1036, 0x820142F0, 0x82014C48}, {1264, 0x820142F0, 0x82014BEC},
      {1650, 0x820123B0, 0x820123B0}, {1651, addr::kCoordLow, addr::kCoordLow},
  };
  for (const auto& e : entries) {
    EXPECT_EQ(From(e.entry)[0], e.x) << e.entry;
    EXPECT_EQ(From(e.entry)[1], e.y) << e.entry;
  }
  // Every entry written; the default constant in both halves of every extra and nowhere else.
  std::set<uint32_t> distinct;
  for (uint32_t i = 540; i < 1652; ++i) {
    for (uint32_t s : From(i)) {
      ASSERT_NE(s, 0u) << i;
      EXPECT_EQ(s == addr::kCoordLow, i % 4 == 3) << i;
      distinct.insert(s);
    }
  }
  // 176 constants: the default, every word of 0x82014B70 to 0x82014D84, and 41 others.
  EXPECT_EQ(distinct.size(), 176u);
  for (uint32_t a = 0x82014B70; a <= 0x82014D84; a += 4) EXPECT_TRUE(distinct.count(a)) << a;
}

TEST_F(WideGlyphTable, RowsShareTheirEdgesAndSomeGlyphsOneSizeConstant) {
  // Records r .. last of a row (and of the runs that continue one): the right edge of a glyph is
  // the next glyph's left edge.
  const std::pair<uint32_t, uint32_t> rows[] = {{135, 146}, {147, 158}, {159, 170}, {259, 284},
                                                {285, 315}, {316, 334}, {335, 360}, {361, 391},
                                                {392, 410}, {411, 412}};
  for (auto [first, last] : rows) {
    for (uint32_t k = first; k < last; ++k)
      EXPECT_EQ(From(4 * (k + 1))[0], From(4 * k + 1)[0]) << k;
  }
  for (uint32_t k : {174u, 408u, 411u, 412u})
    EXPECT_EQ(From(4 * k + 2)[0], From(4 * k + 2)[1]) << k;
  // "A", "a" and "0" start at the same column.
  for (uint32_t k : {259u, 285u, 316u}) {
    EXPECT_EQ(From(4 * k)[0], 0x820142F0u) << k;
    EXPECT_EQ(From(4 * k + 1)[0], 0x82014C40u) << k;
  }
  // The column grid runs down a column: record 175 + 4c + r; the cell grids along a row.
  EXPECT_EQ(From(4 * 179)[0], 0x82014CA4u);      // column 1, cell 0
  EXPECT_EQ(From(4 * 179 + 1)[1], 0x82014C9Cu);  // its bottom edge
  EXPECT_EQ(From(4 * 188)[0], 0x820146DCu);      // grid 0, row 0, column 1
  EXPECT_EQ(From(4 * 199 + 2)[1], 0x82013608u);  // grid 1's size
}

}  // namespace
}  // namespace qf::test
