// The first quad table of the text displays (0x829AEC98, 135 cells); the second follows it at
// 0x829AFD78.
#pragma once

#include <array>

#include "core/initialisers/table_initialiser.h"
#include "platform/guest_addresses.h"

namespace qf::init::text_quad_table {

// Left texture edges of cells 0 to 11. Each entry is the guest address of a float, not the float
// itself, so two equal entries mean one shared constant. Position k pairs with position k of
// kTextRunB: cell 0 runs from the float at 0x82014334 to the one at 0x82014B64.
inline constexpr std::array<Source, 12> kTextRunA = {
    0x82014334, 0x82014B60, 0x82014B58, 0x82014B50, 0x82014B48, 0x82014B40,
    0x82014B38, 0x820149D0, 0x82014B30, 0x82014B28, 0x82014478, 0x82014B20};
// Right texture edges of the same twelve cells, in the same order. These cells do not chain one
// edge list as a strip does, so a change of order here must be made in kTextRunA too.
inline constexpr std::array<Source, 12> kTextRunB = {
    0x82014B64, 0x82014B5C, 0x82014B54, 0x82014B4C, 0x82014B44, 0x82014B3C,
    0x82014B34, 0x82014928, 0x82014B2C, 0x820144C8, 0x82014B24, 0x82014B1C};
// Per-position term added to the strip's X for the left edge. The 0 is a placeholder, not a
// source: the formula builder takes its other branch at position 0 and never wraps this entry in
// At.
inline constexpr std::array<Source, 12> kTextStripL = {
    0,          0x82013954, 0x8201365C, 0x820133F4, 0x820134B0, 0x82013458, 0x82013390,
    0x820136A8, 0x82013420, 0x82013410, 0x8201337C, 0x82013950};  // position 0 has no L term
// Per-position term added to X for the right edge. Unlike the left list, all twelve entries are
// used, position 0 included.
inline constexpr std::array<Source, 12> kTextStripR = {
    0x82013980, 0x82013894, 0x82013678, 0x82013610, 0x8201363C, 0x8201369C,
    0x82013CA8, 0x82013CB8, 0x82013998, 0x8201382C, 0x82013870, 0x82014B10};
// X and Y of a strip are neighbouring words: strip 0 reads 0x82912878 and 0x8291287C, strip 1 the
// next two words. Both strips share the L and R lists, so X alone moves a whole strip sideways in
// the texture.
inline constexpr std::array<Source, 2> kTextStripX = {0x82912878, 0x82912880};
inline constexpr std::array<Source, 2> kTextStripY = {0x8291287C, 0x82912884};
// Taken from Y for the top edge and added to Y for the bottom one, so Y is the vertical middle of
// the strip and H its half height before the inset and scale.
inline constexpr std::array<Source, 2> kTextStripH = {0x8201393C, 0x82013980};
// Drawn size per strip, chosen by i / 12 below. Strip 1 names one source twice and is therefore
// square; strip 0 shares its width but has its own height.
inline constexpr std::array<Pair, 2> kTextStripSize = {
    {{0x820011E4, 0x820137F8}, {0x820011E4, 0x820011E4}}};
// Formula 4 * (12s + j) + c of the strips: c = 0 uvTopLeft.x, 1 uvTopLeft.y, 2 uvBottomRight.x,
// 3 uvBottomRight.y of position j of strip s.
inline constexpr std::array<Formula, 96> kTextStripFormulas = [] {
  // Holds 2 strips x 12 positions x 4 edges = 96 formulas. The top and bottom formulas are the
  // same along a strip but are still stored for each position, so that a cell finds its four in a
  // row.
  std::array<Formula, 96> f{};
  for (uint32_t s = 0; s < 2; ++s) {
    for (uint32_t j = 0; j < 12; ++j) {
      // L and R go by position, X, Y and H by strip.
      GuestAddr L = kTextStripL[j], X = kTextStripX[s], Y = kTextStripY[s], H = kTextStripH[s],
                R = kTextStripR[j];
      // Strip 1, position 2 gives n = 4 * 14 = 56, so its edges are formulas 56 to 59. The cell
      // rule below relies on this same numbering.
      uint32_t n = 4 * (12 * s + j);
      // Position 0 leaves the L term out, since At(0) would name guest address 0 as a float. Keep
      // the nesting in both branches: floating-point sums depend on their order, and regrouping
      // could change the last bits of an edge.
      f[n] = j == 0
                 ? Mul(Add(Sub(At(X), At(0x82013980)), At(0x82000E58)), At(0x82014B14))
                 : Mul(Add(Sub(Add(At(L), At(X)), At(0x82013980)), At(0x82000E58)), At(0x82014B14));
      // The float at 0x82000E58 is added to the left and top edges and subtracted from the right
      // and bottom ones, so a positive value draws all four sides inward before the scale.
      f[n + 1] = Mul(Add(Sub(At(Y), At(H)), At(0x82000E58)), At(0x82014B18));
      // At position 0, R is 0x82013980, the same source the left edge subtracts, so that cell lies
      // evenly around X. The x edges scale by the float at 0x82014B14, the y edges by the one at
      // 0x82014B18.
      f[n + 2] = Mul(Sub(Add(At(R), At(X)), At(0x82000E58)), At(0x82014B14));
      f[n + 3] = Mul(Sub(Add(At(H), At(Y)), At(0x82000E58)), At(0x82014B18));
    }
  }
  return f;
}();
// Texture edges for 3 columns by 4 rows: two lists of three for the columns, then two of four for
// the rows. The twelve cells are reused by all six size groups below.
inline constexpr Grid<3, 4> kTextGroupGrid{{0x82014A70, 0x82014A64, 0x82014A5C},
                                           {0x82014A68, 0x82014A60, 0x82014A58},
                                           {0x82014B6C, 0x82014A54, 0x82014A50, 0x82014A48},
                                           {0x82014A6C, 0x82014B68, 0x82014A4C, 0x82014A44}};
// One size per group of twelve cells. The widths repeat after three groups while the heights do
// not: groups 0 and 3 both read their width at 0x82912888 but take their heights from 0x82013878
// and 0x820138C0.
inline constexpr std::array<Pair, 6> kTextGroupSize = {{{0x82912888, 0x82013878},
                                                        {0x8291288C, 0x82013608},
                                                        {0x82912890, 0x82013954},
                                                        {0x82912888, 0x820138C0},
                                                        {0x8291288C, 0x82013654},
                                                        {0x82912890, 0x82013650}}};
// The order of the joined pieces fixes each cell's index and address: 0 to 11 the run, 12 to 35
// the two strips, 36 to 56 listed singly, 57 to 128 the six groups, 129 to 134 listed singly.
// Adding or removing a cell shifts every later one. The pieces leave their offsets empty, and
// WithRanges gives cells 0 to 134 the default component in both halves.
inline constexpr TableInitialiser<CellTable<135, 96>> kQuadTable829AEC98{
    0x828F8C90,
    {0x829AEC98,
     WithRanges(Concat(CellsByRule<12>([](uint32_t k) {
                         // All twelve share one top, one bottom and a square size; only the left
                         // and right edges vary with k.
                         return Cell{{kTextRunA[k], 0x82014B6C},
                                     {kTextRunB[k], 0x82014B68},
                                     {0x82013954, 0x82013954},
                                     {}};
                       }),
                       CellsByRule<24>([](uint32_t i) {
                         // i counts from the first strip cell, not from the start of the table.
                         // For i = 13, n is 52, which is strip 1, position 1, and the cell lands
                         // at index 12 + 13 = 25.
                         uint32_t n = 4 * i;
                         // Computed refers to a formula of this table by its index, where the
                         // other cells give the address of a float.
                         return Cell{{Computed(n), Computed(n + 1)},
                                     {Computed(n + 2), Computed(n + 3)},
                                     kTextStripSize[i / 12],
                                     {}};
                       }),
                       std::array<Cell, 21>{{{.uvTopLeft = {0x82014B08, 0x82014B0C},
                                              .uvBottomRight = {0x82014954, 0x82014B04},
                                              .size = {0x82013CD8, 0x820138B4},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014954, 0x82014B0C},
                                              .uvBottomRight = {0x82014B00, 0x82014B04},
                                              .size = {0x820123B0, 0x820138B4},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014B30, 0x82014AFC},
                                              .uvBottomRight = {0x82014AF4, 0x82014AF8},
                                              .size = {0x82013658, 0x820138B4},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014AEC, 0x82014AF0},
                                              .uvBottomRight = {0x82014AE4, 0x82014AE8},
                                              .size = {0x82013630, 0x82013658},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014AE4, 0x82014AF0},
                                              .uvBottomRight = {0x82014AE0, 0x82014AE8},
                                              .size = {0x82013608, 0x82013658},
                                              .offset = {}},
                                             {.uvTopLeft = {0x820149AC, 0x82014ADC},
                                              .uvBottomRight = {0x820149CC, 0x82014AD8},
                                              .size = {0x82012374, 0x82013658},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014AD0, 0x82014AD4},
                                              .uvBottomRight = {0x82014AC8, 0x82014ACC},
                                              .size = {0x820138B0, 0x8201360C},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014AC8, 0x82014AD4},
                                              .uvBottomRight = {0x82014AC4, 0x82014ACC},
                                              .size = {0x820137F8, 0x8201360C},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014AC0, 0x82014ABC},
                                              .uvBottomRight = {0x82014AB4, 0x82014AB8},
                                              .size = {0x820139B8, 0x8201360C},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82013F58, 0x82014AFC},
                                              .uvBottomRight = {0x8201432C, 0x82014AB0},
                                              .size = {0x82013CB8, 0x820011E4},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82013F58, 0x82014AAC},
                                              .uvBottomRight = {0x8201432C, 0x82014AA8},
                                              .size = {0x82013CB8, 0x820011E4},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82013F58, 0x82014AA4},
                                              .uvBottomRight = {0x8201432C, 0x82014AA0},
                                              .size = {0x82013CB8, 0x820011E4},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82013F58, 0x82014A9C},
                                              .uvBottomRight = {0x8201432C, 0x8201472C},
                                              .size = {0x82013CB8, 0x820011E4},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014A98, 0x82014A94},
                                              .uvBottomRight = {0x82014A90, 0x82014AB0},
                                              .size = {0x82013974, 0x820024F8},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014A98, 0x82014A8C},
                                              .uvBottomRight = {0x82014A90, 0x82014AA8},
                                              .size = {0x82013974, 0x820024F8},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014A98, 0x82014AA4},
                                              .uvBottomRight = {0x82014A90, 0x82014AF8},
                                              .size = {0x82013974, 0x820024F8},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014A98, 0x82014A9C},
                                              .uvBottomRight = {0x82014A90, 0x82014A88},
                                              .size = {0x82013974, 0x820024F8},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014A84, 0x82014A80},
                                              .uvBottomRight = {0x82014A7C, 0x82014AB0},
                                              .size = {0x820139D0, 0x82013980},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014A84, 0x82014A78},
                                              .uvBottomRight = {0x82014A7C, 0x82014AA8},
                                              .size = {0x820139D0, 0x82013980},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014A84, 0x82014AA4},
                                              .uvBottomRight = {0x82014A7C, 0x82014AD8},
                                              .size = {0x820139D0, 0x82013980},
                                              .offset = {}},
                                             {.uvTopLeft = {0x82014A84, 0x82014A9C},
                                              .uvBottomRight = {0x82014A7C, 0x82014A74},
                                              .size = {0x820139D0, 0x82013980},
                                              .offset = {}}}},
                       CellsByRule<72>([](uint32_t i) {
                         // The remainder picks the cell within the grid and the quotient picks the
                         // size. For i = 40 that is grid cell 4 with size 3, stored at table index
                         // 57 + 40 = 97. The grid is built anew for each i, but only during
                         // constant evaluation.
                         Cell cell = GridCells<12>(kTextGroupGrid, {}, {})[i % 12];
                         // The grid was built with an empty size, so without this line the cell
                         // would have no size source.
                         cell.size = kTextGroupSize[i / 12];
                         return cell;
                       }),
                       std::array<Cell, 6>{{{.uvTopLeft = {0x82014B30, 0x82014AA0},
                                             .uvBottomRight = {0x82014A3C, 0x82014A40},
                                             .size = {0x820123B0, 0x820123B0},
                                             .offset = {}},
                                            {.uvTopLeft = {0x82014A3C, 0x82014AA0},
                                             .uvBottomRight = {0x82014B20, 0x82014A40},
                                             .size = {0x820123B0, 0x820123B0},
                                             .offset = {}},
                                            {.uvTopLeft = {0x820149AC, 0x82014AA0},
                                             .uvBottomRight = {0x82014A34, 0x82014A38},
                                             .size = {0x82013894, 0x82013894},
                                             .offset = {}},
                                            {.uvTopLeft = {0x82014A34, 0x82014AA0},
                                             .uvBottomRight = {0x82014A30, 0x82014A38},
                                             .size = {0x82013894, 0x82013894},
                                             .offset = {}},
                                            {.uvTopLeft = {0x82014AC0, 0x82014AA0},
                                             .uvBottomRight = {0x82014A28, 0x82014A2C},
                                             .size = {0x82013608, 0x82013608},
                                             .offset = {}},
                                            {.uvTopLeft = {0x82014A28, 0x82014AA0},
                                             .uvBottomRight = {0x82014A24, 0x82014A2C},
                                             .size = {0x82013608, 0x82013608},
                                             .offset = {}}}}),
                &Cell::offset, {{0, 134, {addr::kCoordLow, addr::kCoordLow}}}),
     kTextStripFormulas}};

// Every source a float of the image or a formula of its table.
static_assert(SourcesValid(kQuadTable829AEC98.data));
// 540 Set2Floats calls, up to where the second table begins.
static_assert(Vec2Count(kQuadTable829AEC98.data) == 540);
// 135 cells of 32 bytes are 0x10E0 bytes, and 0x829AEC98 + 0x10E0 = 0x829AFD78. The wide glyph
// table starts exactly there and counts its records from 135, so a changed cell count has to stop
// the build.
static_assert(kQuadTable829AEC98.data.end() == 0x829AFD78);

// Yields a single entry at 0x828F8C90, whose routine is InitTable for this description. The
// template takes the description by reference, so it must remain an object with static storage.
inline constexpr auto kEntries = TableEntries<kQuadTable829AEC98>();

}  // namespace qf::init::text_quad_table
