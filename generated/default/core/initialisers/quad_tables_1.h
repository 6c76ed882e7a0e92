// Quad tables of display objects from 0x829AB3F8 to 0x829ABBD8, eight initialisers.
#pragma once

#include <array>

#include "core/initialisers/table_initialiser.h"
#include "platform/guest_addresses.h"

namespace qf::init::quad_tables_1 {

// The first address is the initialiser's, the second the table's. A Grid lists left edges and
// right edges by column, then top edges and bottom edges by row, so cell 0 here runs from
// {0x8200E03C, 0x82013F10} to {0x82013F08, 0x82013F0C}. The two pairs after it are the size and
// offset sources shared by both cells.
inline constexpr TableInitialiser<CellTable<2>> kQuadTable829AB3F8{
    0x828EDAF0,
    {0x829AB3F8,
     GridCells<2>(
         Grid<2, 1>{{0x8200E03C, 0x82013F04}, {0x82013F08, 0x82013F00}, {0x82013F10}, {0x82013F0C}},
         {0x8201336C, 0x82013370}, {0x82912710, 0x82912714})}};
inline constexpr TableInitialiser<CellTable<15>> kQuadTable829AB538{
    0x828EDE58, {0x829AB538, CellsByRule<15>([](uint32_t k) {
                   // One column of fifteen cells: the horizontal sources stay fixed and the
                   // vertical ones step down 8 bytes a cell. Cell 1 takes its top from 0x82013FC8
                   // and its bottom from 0x82013FC4; cell 14 takes them from 0x82013F60 and
                   // 0x82013F5C. Cell 0 needs its own top, 0x82013FD4, because the rule would give
                   // 0x82013FD0, which is the right edge's source.
                   return Cell{
                       k == 0 ? Pair{0x8200E03C, 0x82013FD4} : Pair{0x8200E03C, 0x82013FD0 - 8 * k},
                       Pair{0x82013FD0, 0x82013FCC - 8 * k}, Pair{0x8201338C, 0x82013390},
                       Pair{0x82912720, 0x82912724}};
                 })}};
// The count of 11 sets the table's length, not the grid's 4 x 3 = 12 places; a twelfth cell would
// run into the table at 0x829AB878.
inline constexpr TableInitialiser<CellTable<11>> kQuadTable829AB718{
    0x828EE2E0,
    {0x829AB718, GridCells<11>(Grid<4, 3>{{0x82014004, 0x82013FF8, 0x82013FF0, 0x82013FE8},
                                          {0x82013FFC, 0x82013FF4, 0x82013FEC, 0x82013FE4},
                                          {0x82013F10, 0x82013FE0, 0x82013FD8},
                                          {0x82014000, 0x82013FDC, 0x82013F0C}},
                               {0x8201339C, 0x8201339C}, {0x82912728, 0x8291272C})}};
inline constexpr TableInitialiser<CellTable<6>> kQuadTable829AB878{
    0x828EE648,
    {0x829AB878, GridCells<6>(Grid<3, 2>{{0x82014028, 0x8201401C, 0x82014014},
                                         {0x82014020, 0x82014018, 0x82014010},
                                         {0x8201402C, 0x8201400C},
                                         {0x82014024, 0x82014008}},
                              {0x82013390, 0x82013390}, {0x82912730, 0x82912734})}};
// Nine of the ten places of a 5 x 2 grid are used.
inline constexpr TableInitialiser<CellTable<9>> kQuadTable829AB938{
    0x828EE850,
    {0x829AB938,
     GridCells<9>(Grid<5, 2>{{0x82014060, 0x82014054, 0x8201404C, 0x82014044, 0x8201403C},
                             {0x82014058, 0x82014050, 0x82014048, 0x82014040, 0x82014038},
                             {0x82014064, 0x82014034},
                             {0x8201405C, 0x82014030}},
                  {0x820133BC, 0x820133BC}, {0x82912738, 0x8291273C})}};
// Each corner uses one source for both coordinates, and the size does too, so the texture area and
// the quad are both square in their units.
inline constexpr TableInitialiser<CellTable<1>> kQuadTable829ABA58{
    0x828EEB30,
    {0x829ABA58, std::array<Cell, 1>{{{.uvTopLeft = {0x8201402C, 0x8201402C},
                                       .uvBottomRight = {0x82014008, 0x82014008},
                                       .size = {0x8201339C, 0x8201339C},
                                       .offset = {0x82912740, 0x82912744}}}}}};
// One address can serve both axes: 0x8201407C is the left edge and also the top of row 0, and
// 0x82014078 is the right edge and also the bottom of row 1.
inline constexpr TableInitialiser<CellTable<2>> kQuadTable829ABA98{
    0x828EEC40,
    {0x829ABA98,
     GridCells<2>(
         Grid<1, 2>{{0x8201407C}, {0x82014078}, {0x8201407C, 0x82014070}, {0x82014074, 0x82014078}},
         {0x82013390, 0x820133F4}, {0x8291274C, 0x82912750})}};
inline constexpr TableInitialiser<CellTable<8>> kQuadTable829ABAD8{
    0x828EED18,
    {0x829ABAD8, GridCells<8>(Grid<4, 2>{{0x820140A8, 0x8201409C, 0x82014094, 0x8201408C},
                                         {0x820140A0, 0x82014098, 0x82014090, 0x82014088},
                                         {0x82014060, 0x82014084},
                                         {0x820140A4, 0x82014080}},
                              {0x82013400, 0x8201339C}, {0x82912754, 0x82912758})}};

// Every source a float of the image or a formula of its table.
static_assert(SourcesValid(kQuadTable829AB3F8.data) && SourcesValid(kQuadTable829AB538.data) &&
              SourcesValid(kQuadTable829AB718.data) && SourcesValid(kQuadTable829AB878.data) &&
              SourcesValid(kQuadTable829AB938.data) && SourcesValid(kQuadTable829ABA58.data) &&
              SourcesValid(kQuadTable829ABA98.data) && SourcesValid(kQuadTable829ABAD8.data));
// The 4 x 3 grid has 11 cells and the 5 x 2 grid 9: each ends where the next table begins. The
// first table stops short of the one at 0x829AB438, which is another initialiser's.
static_assert(kQuadTable829AB718.data.end() == 0x829AB878);
// A cell is four Vec2s, 0x20 bytes, so nine cells take 0x120 bytes from 0x829AB938.
static_assert(kQuadTable829AB938.data.end() == 0x829ABA58);
static_assert(kQuadTable829AB3F8.data.end() == 0x829AB438);
static_assert(kQuadTable829ABAD8.data.end() == 0x829ABBD8);

// Turns each table named here into a function-table row for its initialiser's address. A table
// declared above but not named here would get no row.
inline constexpr auto kEntries =
    TableEntries<kQuadTable829AB3F8, kQuadTable829AB538, kQuadTable829AB718, kQuadTable829AB878,
                 kQuadTable829AB938, kQuadTable829ABA58, kQuadTable829ABA98, kQuadTable829ABAD8>();

}  // namespace qf::init::quad_tables_1
