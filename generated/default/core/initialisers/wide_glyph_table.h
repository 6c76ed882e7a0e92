// The second block of the wide-text glyph table (0x829AFD78, records 135 to 412, glyph number n
// at record 135 + n), after the first block's 135 cells in text_quad_table.h. A record is a
// SpriteCell whose fourth pair the text routines never read (`extra`, the default component in
// both halves). Rows of glyphs share their edges: a glyph's right texture edge is the next glyph's
// left one.
#pragma once

#include <algorithm>
#include <array>

#include "core/initialisers/table_initialiser.h"
#include "core/initialisers/text_quad_table.h"
#include "platform/guest_addresses.h"

namespace qf::init::wide_glyph_table {

inline constexpr GuestAddr kSecondBlock = 0x829AFD78;
inline constexpr GuestAddr kTableEnd = 0x829B2038;
inline constexpr GuestAddr kInitGlyphTableSecondBlockEntry = 0x828FB700;
inline constexpr Pair kExtra{addr::kCoordLow, addr::kCoordLow};

// The x edges of the rows.
inline constexpr std::array<Source, 13> kL1 = {
    0x820142F0, 0x82014D7C, 0x82014D78, 0x82014D74, 0x82014714, 0x82014D70, 0x82014D6C,
    0x82014D68, 0x82014D64, 0x820146FC, 0x82014D60, 0x82014D5C, 0x82014D58};
inline constexpr std::array<Source, 13> kL2 = {
    0x820142F0, 0x82014D50, 0x82014D4C, 0x82014D48, 0x82014D44, 0x82014D40, 0x82014D3C,
    0x82014D38, 0x82014D34, 0x82014D30, 0x82014D2C, 0x82014D28, 0x82014D24};
inline constexpr std::array<Source, 13> kL3 = {
    0x820142F0, 0x82014D1C, 0x82014D18, 0x82014D14, 0x82014D10, 0x82014D0C, 0x82014D08,
    0x82014D04, 0x82014D00, 0x82014CFC, 0x82014CF8, 0x82014CF4, 0x82014D28};
// "A" to "Z", "a" to "z" and the digits; then the same three rows in the second style.
inline constexpr std::array<Source, 27> kU1 = {
    0x820142F0, 0x82014C40, 0x82014C3C, 0x82014C38, 0x82014C34, 0x82014C30, 0x82014D40,
    0x82014C2C, 0x82014C28, 0x82014C24, 0x82014C20, 0x82014CF8, 0x82014D2C, 0x82014D60,
    0x82014C1C, 0x82014C18, 0x8201430C, 0x82014C14, 0x82014C10, 0x82014C0C, 0x82014C08,
    0x82014C04, 0x82014C00, 0x82014BFC, 0x82014BF8, 0x82014BF4, 0x82014BF0};
inline constexpr std::array<Source, 27> kU2 = {
    0x820142F0, 0x82014BC4, 0x82014BC0, 0x82014D4C, 0x82014BBC, 0x82014C34, 0x82014D44,
    0x82014BB8, 0x82014BB4, 0x82014D3C, 0x82014C28, 0x82014D00, 0x82014D34, 0x82014D64,
    0x8200E844, 0x82014D2C, 0x82014BB0, 0x82014BAC, 0x82014D24, 0x820146E8, 0x8201430C,
    0x82014BA8, 0x82014BA4, 0x82014BA0, 0x82014B9C, 0x82014C08, 0x82014B98};

// A run that continues a row: its edges chain like a row's, but the bottom edge and the size are
// listed glyph by glyph.
template <size_t N>
constexpr std::array<Cell, N> Run(const std::array<Source, N + 1>& edges, Source v0,
                                  const std::array<Source, N>& v1,
                                  const std::array<Pair, N>& size) {
  return CellsByRule<N>([&](uint32_t k) {
    return Cell{{edges[k], v0}, {edges[k + 1], v1[k]}, size[k], kExtra};
  });
}

inline constexpr std::array<Source, 6> kRun311Edges = {0x82014BF0, 0x82014BE4, 0x82014CD0,
                                                       0x82014BE0, 0x82014CE0, 0x82014BDC};
inline constexpr std::array<Source, 4> kRun332Edges = {0x8201430C, 0x82014BD4, 0x82014BD0,
                                                       0x82014BCC};
inline constexpr std::array<Source, 6> kRun387Edges = {0x82014B98, 0x82014B8C, 0x82014CA0,
                                                       0x82014B88, 0x82014BF8, 0x82014B84};
inline constexpr std::array<Source, 4> kRun408Edges = {0x82014BB0, 0x82014520, 0x82014B80,
                                                       0x82014B7C};
inline constexpr std::array<Source, 3> kRow411Edges = {0x82014674, 0x82014B70, 0x82014CE0};

// Records 175 to 186 run down a column (cell r of column c is 4c + r): the top edges go by cell,
// the left and right edges, the bottom edges and the size by column.
inline constexpr std::array<Source, 4> kColumnGridTop = {0x82014CCC, 0x82014CBC, 0x82014CB4,
                                                         0x82014CAC};
inline constexpr std::array<std::array<Source, 2>, 3> kColumnGridEdges = {
    {{0x82014CC8, 0x82014CC4}, {0x82014CA4, 0x82014CA0}, {0x82014C8C, 0x82014C88}}};
inline constexpr std::array<std::array<Source, 4>, 3> kColumnGridBottom = {
    {{0x82014CC0, 0x82014CB8, 0x82014CB0, 0x82014CA8},
     {0x82014C9C, 0x82014C98, 0x82014C94, 0x82014C90},
     {0x82014C84, 0x82014C80, 0x82014C7C, 0x82014C78}}};
inline constexpr std::array<Pair, 3> kColumnGridSize = {
    {{0x82013A84, 0x82013954}, {0x820139AC, 0x82013284}, {0x82013A94, 0x82013A54}}};
inline constexpr auto kColumnGrid = CellsByRule<12>([](uint32_t k) {
  uint32_t c = k / 4, r = k % 4;
  return Cell{{kColumnGridEdges[c][0], kColumnGridTop[r]},
              {kColumnGridEdges[c][1], kColumnGridBottom[c][r]},
              kColumnGridSize[c],
              kExtra};
});

// Records 187 to 258: six grids of 3 columns by 4 rows over the same cells, run along a row, each
// with its own size.
inline constexpr Grid<3, 4> kCellGrid{{0x82014C70, 0x820146DC, 0x82014C60},
                                      {0x82014C68, 0x82014C64, 0x82014674},
                                      {0x82014C74, 0x82014C5C, 0x82014C58, 0x82014C50},
                                      {0x82014C6C, 0x82014D80, 0x82014C54, 0x82014C4C}};
inline constexpr std::array<Pair, 6> kCellGridSize = {{{0x82014B10, 0x82013878},
                                                       {0x8201382C, 0x82013608},
                                                       {0x82013924, 0x82013954},
                                                       {0x82014B10, 0x82013AFC},
                                                       {0x8201382C, 0x82013ABC},
                                                       {0x82013924, 0x82013650}}};
template <size_t G>
constexpr std::array<Cell, 12> CellGrid() {
  return GridCells<12>(kCellGrid, kCellGridSize[G], kExtra);
}

inline constexpr TableInitialiser<CellTable<278>> kGlyphTableSecondBlock{
    kInitGlyphTableSecondBlockEntry,
    {kSecondBlock,
     Concat(
         // Glyphs 0 to 35: three rows of 12.
         StripCells<12>(kL1, 0, 0x82014D84, 0x82014D80, {0x82013A54, 0x82013954}, kExtra),
         StripCells<12>(kL2, 0, 0x82014D80, 0x82014D54, {0x820011E4, 0x82013284}, kExtra),
         StripCells<12>(kL3, 0, 0x82014D54, 0x82014D20, {0x820139C8, 0x82013A54}, kExtra),
         // Glyphs 36 to 39.
         std::array<Cell, 4>{{
             {.uvTopLeft = {0x820142F0, 0x8200E03C},
              .uvBottomRight = {0x82014CF0, 0x82014CEC},
              .size = {0x8201374C, 0x820138C0},
              .offset = kExtra},
             {.uvTopLeft = {0x82014CF0, 0x8200E03C},
              .uvBottomRight = {0x82014CE8, 0x82014CE4},
              .size = {0x82013CA8, 0x82013ABC},
              .offset = kExtra},
             {.uvTopLeft = {0x82014CE8, 0x8200E03C},
              .uvBottomRight = {0x82014CE0, 0x82014CDC},
              .size = {0x820133BC, 0x8201364C},
              .offset = kExtra},
             {.uvTopLeft = {0x82014674, 0x82014CD8},
              .uvBottomRight = {0x82014CD0, 0x82014CD4},
              .size = {0x820139B8, 0x820139B8},
              .offset = kExtra},
         }},
         // Glyphs 40 to 123.
         kColumnGrid, CellGrid<0>(), CellGrid<1>(), CellGrid<2>(), CellGrid<3>(), CellGrid<4>(),
         CellGrid<5>(),
         // Glyphs 124 to 199: "A" to "Z", "a" to "z" and the marks after them, the digits and
         // the characters after them.
         StripCells<26>(kU1, 0, 0x82014C48, 0x82014C44, {0x820024F8, 0x82013954}, kExtra),
         StripCells<26>(kU1, 0, 0x82014C44, 0x82014BEC, {0x820024F8, 0x82013848}, kExtra),
         Run<5>(kRun311Edges, 0x82014C44,
                {0x82014BE8, 0x82014BE8, 0x82014BE8, 0x82014BEC, 0x82014BE8},
                {{{0x820024F8, 0x82013954},
                  {0x820024F8, 0x82013954},
                  {0x820024F8, 0x82013954},
                  {0x820024F8, 0x82013848},
                  {0x820024F8, 0x82013954}}}),
         StripCells<16>(kU1, 0, 0x82014BEC, 0x82014BD8, {0x820024F8, 0x82013954}, kExtra),
         Run<3>(kRun332Edges, 0x82014BEC, {0x82014BD8, 0x82014BD8, 0x82014BD8},
                {{{0x82013608, 0x82013954}, {0x82013654, 0x82013954}, {0x820123B8, 0x82013954}}}),
         // Glyphs 200 to 275: the same in the second style.
         StripCells<26>(kU2, 0, 0x82014BD8, 0x82014BC8, {0x8201239C, 0x820137F8}, kExtra),
         StripCells<26>(kU2, 0, 0x82014BC8, 0x82014B94, {0x8201239C, 0x820146F8}, kExtra),
         Run<5>(kRun387Edges, 0x82014BC8,
                {0x82014B90, 0x82014B90, 0x82014B90, 0x82014B94, 0x82014B90},
                {{{0x8201239C, 0x820137F8},
                  {0x8201239C, 0x820137F8},
                  {0x8201239C, 0x820137F8},
                  {0x8201239C, 0x820146F8},
                  {0x8201239C, 0x820137F8}}}),
         StripCells<16>(kU2, 0, 0x82014B94, 0x82014CD4, {0x8201239C, 0x820137F8}, kExtra),
         Run<3>(kRun408Edges, 0x82014B94, {0x82014CD4, 0x82014CD4, 0x82014CD4},
                {{{0x820137F8, 0x820137F8}, {0x82013650, 0x820137F8}, {0x82012374, 0x820137F8}}}),
         // Glyphs 276 and 277.
         StripCells<2>(kRow411Edges, 0, 0x82014B78, 0x82014B74, {0x820123B0, 0x820123B0},
                       kExtra))}};

// --- What the table holds ---------------------------------------------------------------

static_assert(SourcesValid(kGlyphTableSecondBlock.data));
static_assert(Vec2Count(kGlyphTableSecondBlock.data) == 1112);
static_assert(text_quad_table::kQuadTable829AEC98.data.end() == kSecondBlock &&
              kGlyphTableSecondBlock.data.end() == kTableEnd);
// Each run starts at the edge where the row it continues ends.
static_assert(kRun311Edges[0] == kU1[26] && kRun332Edges[0] == kU1[16] &&
              kRun387Edges[0] == kU2[26] && kRun408Edges[0] == kU2[16]);

namespace check {

inline constexpr size_t kReads = 8 * kGlyphTableSecondBlock.data.kCells;
constexpr std::array<Source, kReads> Reads() {
  std::array<Source, kReads> r{};
  size_t i = 0;
  for (const Cell& c : kGlyphTableSecondBlock.data.cells) {
    for (const Pair& p : {c.uvTopLeft, c.uvBottomRight, c.size, c.offset}) {
      r[i++] = p.x;
      r[i++] = p.y;
    }
  }
  return r;
}
// 176 distinct constants: the default component (both halves of every extra and nowhere else),
// every word from 0x82014B70 to 0x82014D84, and 41 others between 0x820011E4 and 0x82014B10.
constexpr bool SourcesAsStated() {
  auto r = Reads();
  size_t defaults = 0;
  for (const Cell& c : kGlyphTableSecondBlock.data.cells) {
    if (c.offset.x != addr::kCoordLow || c.offset.y != addr::kCoordLow) return false;
  }
  for (Source s : r) defaults += s == addr::kCoordLow;
  std::sort(r.begin(), r.end());
  size_t distinct = 0, block = 0, others = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    if (i > 0 && r[i] == r[i - 1]) continue;
    ++distinct;
    if (r[i] >= 0x82014B70 && r[i] <= 0x82014D84) {
      ++block;
    } else if (r[i] >= 0x820011E4 && r[i] <= 0x82014B10) {
      ++others;
    }
  }
  return defaults == 556 && distinct == 176 && block == 134 && others == 41;
}
static_assert(SourcesAsStated());

}  // namespace check

inline constexpr auto kEntries = TableEntries<kGlyphTableSecondBlock>();

}  // namespace qf::init::wide_glyph_table
