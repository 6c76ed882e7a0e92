/*
 * Checks the initialisers that fill quad tables, frame lists and position pairs in guest memory. A
 * test usually plants source words in the image, runs an initialiser by its guest address and
 * compares the words it stored with expected sources, with other cells or with values worked out
 * here. Sources have to be in place before the run, because the initialiser reads whatever they
 * hold at that moment. A quad cell is 32 bytes, four pairs of floats, and the address arithmetic
 * throughout rests on that layout. Copied components must keep their bits, while computed ones
 * must round to single after each step.
 */
#include <bit>
#include <cstring>
#include <set>

#include "core/image_constants.h"
#include "core/initialisers/text_quad_table.h"
#include "platform/guest_addresses.h"
#include "tests/core/initialisers/display_list_rows.h"
#include "tests/core/support/initialiser_fixture.h"

namespace qf::test {
namespace {

using DisplayLists = InitialiserTest;

// Comparing words instead of floats tells 0.0f from -0.0f and lets a NaN match itself.
uint32_t Bits(float f) {
  return std::bit_cast<uint32_t>(f);
}

TEST_F(DisplayLists, EachTableIsFilledWithCopiesOfItsSourcesAndNothingElse) {
  EnterVectorMode();  // copies do no arithmetic: the mode changes nothing
  // A further quad table or frame list is covered by adding a row to kQuadTableRows or
  // kFrameListRows; the loops need no change.
  for (const auto& t : kQuadTableRows) ExpectFilled(t);
  for (const auto& t : kFrameListRows) ExpectFilled(t);
  EXPECT_FALSE(logs().Contains("not built"));
}

TEST_F(DisplayLists, TheItemPositionsOfSceneSeven) {
  PlantSources(0x82018000, 0x8208A000);
  // The range is 0x178 bytes, 47 pairs of 8 bytes, so position 46 below is the last one before the
  // upper guard.
  PlantTarget(0x829CCF18, 0x829CD090);
  Run(0x82901F28);
  ExpectPairs(0x829CCF18, kScene7Positions, "scene 7 positions");
  ExpectGuards(0x829CCF18, 0x829CD090);
  // The positions the table singles out.
  const struct {
    uint32_t k, x, y;
  } telling[] = {{14, 0x82088FB4, 0x820886E0},
                 {15, 0x82088FAC, 0x82088FB0},
                 {30, 0x82018404, 0x82088F70},
                 {44, 0x82088F38, 0x82088F70},
                 {46, 0x82088F30, 0x82088FB0}};
  for (const auto& t : telling) ExpectPairs(0x829CCF18 + 8 * t.k, {{t.x, t.y}}, "position");
}

// Cells that stand out from their runs, field by field (0 uvTopLeft, 1 uvBottomRight, 2 size,
// 3 offset).
TEST_F(DisplayLists, TellingCells) {
  // A field lies at table + 32 * cell + 8 * field. Cell 14, field 1 of 0x829AB538 is 448 + 8 =
  // 0x1C8 bytes in, at 0x829AB700.
  const struct {
    uint32_t initialiser, table, cell, field, x, y;
  } cases[] = {
      {0x828EDE58, 0x829AB538, 14, 0, 0x8200E03C, 0x82013F60},
      {0x828EDE58, 0x829AB538, 14, 1, 0x82013FD0, 0x82013F5C},
      {0x828EDE58, 0x829AB538, 0, 0, 0x8200E03C, 0x82013FD4},
      {0x828F10A0, 0x829AC518, 5, 2, 0x8201337C, 0x8201337C},
      {0x828F10A0, 0x829AC518, 5, 3, 0x82912790, 0x82014258},
      {0x828F10A0, 0x829AC518, 6, 2, 0x82013390, 0x8201337C},
      {0x828F10A0, 0x829AC518, 8, 3, 0x82912794, 0x8201429C},
      {0x828F4AD8, 0x829AD4B8, 2, 3, 0x820145CC, 0x820145D0},
      {0x828F4AD8, 0x829AD4B8, 1, 3, 0x829127F8, 0x829127FC},
      {0x828F4E50, 0x829AD578, 0, 0, 0x82013F54, 0x82013F58},
      {0x828F5208, 0x829AD678, 0, 0, 0x82013F54, 0x82013F58},
      {0x828F5AF8, 0x829AD8D8, 0, 3, 0x82014638, 0x82014624},
      {0x828F7218, 0x829AE198, 0, 0, 0x82014948, 0x82014948},
      {0x828F7218, 0x829AE198, 15, 0, 0x82014928, 0x82014944},
      {0x828F7218, 0x829AE198, 21, 3, 0x82000B48, 0x82000DA8},
      {0x828F7218, 0x829AE198, 23, 3, 0x82000B48, 0x82000DA8},
      {0x828F8C90, 0x829AEC98, 0, 0, 0x82014334, 0x82014B6C},
      {0x828F8C90, 0x829AEC98, 0, 1, 0x82014B64, 0x82014B68},
      {0x828F8C90, 0x829AEC98, 0, 2, 0x82013954, 0x82013954},
      {0x828F8C90, 0x829AEC98, 35, 2, 0x820011E4, 0x820011E4},
      {0x828F8C90, 0x829AEC98, 128, 0, 0x82014A5C, 0x82014A48},
      {0x828F8C90, 0x829AEC98, 128, 1, 0x82014A58, 0x82014A44},
      {0x828F8C90, 0x829AEC98, 128, 2, 0x82912890, 0x82013650},
      {0x828F8C90, 0x829AEC98, 134, 3, 0x82000B48, 0x82000B48},
  };
  for (const auto& c : cases) {
    Run(c.initialiser);
    ExpectPairs(c.table + 32 * c.cell + 8 * c.field, {{c.x, c.y}},
                "cell " + std::to_string(c.cell) + " of " + std::to_string(c.table));
  }
  // Cells 14 and 16 to 19 of the glyph table share size and offset.
  for (uint32_t cell : {14u, 16u, 17u, 18u, 19u}) {
    // Offset 16 skips the two uv pairs, so the two pairs given are size and offset. The table
    // still holds what the loop above stored when it ran 0x828F7218.
    ExpectPairs(0x829AE198 + 32 * cell + 16, {{0x82013658, 0x82013644}, {0x820148AC, 0x82000B48}},
                "glyph cell " + std::to_string(cell));
  }
  // Three cells of three tables take the same four pairs.
  Run(0x828F5A08);
  Run(0x828F5CD8);
  // 0x829AD8D8 was filled by the 0x828F5AF8 row of the loop above, so that row has to stay. Each
  // comparison spans one whole cell: cell 1 of the first two tables and cell 0 of 0x829AD958.
  EXPECT_EQ(std::memcmp(g().host(0x829AD898 + 32), g().host(0x829AD8D8 + 32), 32), 0);
  EXPECT_EQ(std::memcmp(g().host(0x829AD898 + 32), g().host(0x829AD958), 32), 0);
}

// Grid tables: every cell of a column takes the column's u sources, every cell of a row the row's
// v sources.
TEST_F(DisplayLists, GridColumnsShareUAndRowsShareV) {
  const struct {
    uint32_t initialiser, table, columns, cells;
  } grids[] = {{0x828EDAF0, 0x829AB3F8, 2, 2}, {0x828EE2E0, 0x829AB718, 4, 11},
               {0x828EE648, 0x829AB878, 3, 6}, {0x828EE850, 0x829AB938, 5, 9},
               {0x828EEC40, 0x829ABA98, 1, 2}, {0x828EED18, 0x829ABAD8, 4, 8},
               {0x828F0E10, 0x829AC418, 8, 8}, {0x828F1628, 0x829AC738, 4, 4},
               {0x828F1840, 0x829AC7B8, 1, 4}, {0x828F2B00, 0x829ACCB8, 10, 30},
               {0x828F5208, 0x829AD678, 8, 8}, {0x828F55C0, 0x829AD778, 9, 9}};
  for (const auto& t : grids) {
    Run(t.initialiser);
    for (uint32_t k = 0; k < t.cells; ++k) {
      // Each cell is held against the top cell of its column and the first cell of its row. With 4
      // columns, cell 10 takes its u from cell 2 and its v from cell 8; a last row that is not
      // full, as with 11 cells, needs no special case.
      uint32_t cell = t.table + 32 * k, column = t.table + 32 * (k % t.columns);
      uint32_t row = t.table + 32 * (k - k % t.columns);
      // Words 0 and 8 are the u of the two corners, words 4 and 12 the v.
      EXPECT_EQ(g().u32(cell), g().u32(column)) << t.table << " " << k;
      EXPECT_EQ(g().u32(cell + 8), g().u32(column + 8)) << t.table << " " << k;
      EXPECT_EQ(g().u32(cell + 4), g().u32(row + 4)) << t.table << " " << k;
      EXPECT_EQ(g().u32(cell + 12), g().u32(row + 12)) << t.table << " " << k;
    }
  }
  // The text table's six groups share one 3 x 4 grid.
  Run(0x828F8C90);
  for (uint32_t k = 57; k < 129; ++k) {
    // Cells 57 to 128 are 72 cells, six groups of 12. Cell 128 gives 71 % 12 = 11 and is compared
    // with cell 68. Only the first 16 bytes, the uv pairs, must repeat; size and offset may differ
    // between groups.
    uint32_t first = 0x829AEC98 + 32 * (57 + (k - 57) % 12);
    for (uint32_t w = 0; w < 16; w += 4) {
      EXPECT_EQ(g().u32(0x829AEC98 + 32 * k + w), g().u32(first + w)) << k;
    }
  }
}

TEST_F(DisplayLists, TheTextTableReads138ConstantsAndSevenDataFloats) {
  const auto& d = init::text_quad_table::kQuadTable829AEC98.data;
  std::set<uint32_t> sources;
  auto add = [&](uint32_t s) {
    // A component below kFormulaLimit is not a source address and is left out; the addresses that
    // formulas load are gathered from their terms below. The set counts a source once however many
    // cells read it.
    if (s >= init::kFormulaLimit) sources.insert(s);
  };
  for (const auto& c : d.cells) {
    for (const auto& p : {c.uvTopLeft, c.uvBottomRight, c.size, c.offset}) add(p.x), add(p.y);
  }
  for (const auto& f : d.formulas) {
    for (uint32_t i = 0; i < f.size; ++i) {
      if (f.terms[i].op == init::Op::kLoad) add(f.terms[i].address);
    }
  }
  size_t constants = 0, data = 0;
  for (uint32_t s : sources) {
    if (s >= 0x82000B48 && s <= 0x82014B6C) ++constants;
    if (s >= 0x82912878 && s <= 0x82912890) ++data;
  }
  EXPECT_EQ(constants, 138u);
  EXPECT_EQ(data, 7u);
  // The two ranges do not overlap, so 138 + 7 = 145 also shows that no source lies outside them.
  EXPECT_EQ(sources.size(), 145u);
}

// The computed components round every step to single; rounding once at the end gives another
// float for the operands below.
TEST_F(DisplayLists, ComputedComponentsRoundEachStep) {
  const float a = 1 + 0x1p-23f, s = 1 + 0x1p-23f;
  // 0x829AE178: uvBottomRight = (K0 * (W + C), K1 * (H + C)).
  image().F32(0x82912868, 1.0f);
  image().F32(0x8291286C, 1.0f);
  // 1 + 2^-24 lies halfway between two floats and rounds to the even one, 1, so the product is
  // exactly 3. Without that rounding the product is 3 + 3 * 2^-24, which rounds up to 3 + 2^-22.
  image().F32(addr::kHalf, 0x1p-24f);
  image().F32(0x820147A0, 3.0f);
  image().F32(0x820147A4, 3.0f);
  ASSERT_NE(float(3.0 * (1.0 + 0x1p-24)), 3.0f);
  EnterVectorMode();
  Run(0x828F7180);
  EXPECT_EQ(g().f32(0x829AE178 + 8), 3.0f);
  EXPECT_EQ(g().f32(0x829AE178 + 12), 3.0f);

  // The text strips: X0 = Y0 = X1 = Y1 = 1, the offset A (also R0) and the scales s.
  for (uint32_t at : {0x82912878u, 0x8291287Cu, 0x82912880u, 0x82912884u}) image().F32(at, 1.0f);
  image().F32(0x82013980, a);
  image().F32(0x82014B10, a);  // R11
  // The same word held 2^-24 for the table above, so it must be set again before the second run.
  image().F32(addr::kHalf, 3.0f);
  image().F32(0x82014B14, s);
  image().F32(0x82014B18, s);
  image().F32(0x8201393C, 0.5f);  // H0
  const float x = 1.0f, c = 3.0f, h0 = 0.5f;
  // With these operands x - a + c rounds to 3 and the scale gives 3 + 2^-21, against 3 + 2^-22 if
  // rounded once at the end. Likewise a + x rounds to 2, giving -(1 + 2^-23) instead of -1. The
  // expressions must stay in float, since a double operand would drop the steps under test.
  const float ul12_x = ((x - a) + c) * s, br12_x = ((a + x) - c) * s;
  ASSERT_NE(ul12_x, float(((double(x) - a) + c) * s));
  ASSERT_NE(br12_x, float(((double(a) + x) - c) * s));
  // H0 differs from A, so the y results differ from the x results and swapped components would
  // show.
  const float ul12_y = ((x - h0) + c) * s, br12_y = ((h0 + x) - c) * s;
  // Cell 35, the last of strip 1 (H1 = A): uvBottomRight = ((R11 + X1) - C) * s, ((A + Y1) - C) *
  // s.
  const float br35 = ((a + x) - c) * s;
  EnterVectorMode();
  Run(0x828F8C90);
  constexpr uint32_t kCell12 = 0x829AEC98 + 32 * 12, kCell35 = 0x829AEC98 + 32 * 35;
  EXPECT_EQ(g().u32(kCell12), Bits(ul12_x));
  EXPECT_EQ(g().u32(kCell12 + 4), Bits(ul12_y));
  EXPECT_EQ(g().u32(kCell12 + 8), Bits(br12_x));
  EXPECT_EQ(g().u32(kCell12 + 12), Bits(br12_y));
  EXPECT_EQ(g().u32(kCell35 + 8), Bits(br35));
  EXPECT_EQ(g().u32(kCell35 + 12), Bits(br35));
}

TEST_F(DisplayLists, CopiesKeepNanPayloadsSignallingNansAndSubnormals) {
  // Arithmetic would quiet the signalling NaN to 0x7FC00001, and vector mode would flush the
  // subnormal 3 to zero. Each source feeds both components of its pair, so each pattern is
  // expected twice in a row.
  image().U32(0x8201402C, 0x7F800001);  // uvTopLeft of 0x829ABA58, both components
  image().U32(0x82014008, 0xFFC0BEEF);
  image().U32(0x8201339C, 0x00000003);
  EnterVectorMode();
  Run(0x828EEB30);
  const uint32_t want[] = {0x7F800001, 0x7F800001, 0xFFC0BEEF, 0xFFC0BEEF, 3, 3};
  for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(g().u32(0x829ABA58 + 4 * i), want[i]) << i;
}

TEST_F(DisplayLists, FrameListsTheDescriptionsSingleOut) {
  const struct {
    uint32_t initialiser, table;
    std::vector<int16_t> cells, durations;
  } lists[] = {
      {0x828EFEF8,
       0x829129D8,
       {1, 2, 3, 2, 3, 2, 3, 2, 3, 4, 5, 6, 7, 8},
       {2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4}},
      {0x828F3970, 0x82912F28, {1, 2, 3, 2, 3, 1, 4, 5}, {64, 8, 8, 8, 8, 8, 8, 8}},
  };
  for (const auto& l : lists) {
    // The table takes one 12-byte entry more than the cells listed: 8 cells give 9 entries, 108
    // bytes. The default offsets are counted the same way, so both sizes must change together.
    PlantTarget(l.table, l.table + 12 * uint32_t(l.cells.size() + 1));
    Run(l.initialiser);
    ExpectFrames(l.table, {l.cells, l.durations, DefaultOffsets(l.cells.size() + 1)},
                 std::to_string(l.table));
  }
}

}  // namespace
}  // namespace qf::test
