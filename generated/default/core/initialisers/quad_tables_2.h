// Quad tables of display objects from 0x829AC418 to 0x829AD078, seven initialisers.
#pragma once

#include <array>

#include "core/initialisers/table_initialiser.h"
#include "platform/guest_addresses.h"

namespace qf::init::quad_tables_2 {

// Eight columns in one row. The sources mostly step down by 8 bytes, but not throughout: the last
// right edge is 0x82014278, not 0x820142AC, so the addresses are written out instead of computed
// by a rule.
inline constexpr TableInitialiser<CellTable<8>> kQuadTable829AC418{
    0x828F0E10,
    {0x829AC418, GridCells<8>(Grid<8, 1>{{0x820142EC, 0x820142E0, 0x820142D8, 0x820142D0,
                                          0x820142C8, 0x820142C0, 0x820142B8, 0x820142B0},
                                         {0x820142E4, 0x820142DC, 0x820142D4, 0x820142CC,
                                          0x820142C4, 0x820142BC, 0x820142B4, 0x82014278},
                                         {0x820142F0},
                                         {0x820142E8}},
                              {0x82013458, 0x82013530}, {0x8291278C, 0x82014264})}};
// Built in three steps: UvRows sets the corners and leaves size and offset empty, the inner
// WithRanges fills the sizes and the outer one the offsets. Range ends are inclusive, so 0 to 5
// and 6 to 8 cover all nine cells; a cell left out of a range would keep its empty pair. The first
// four cells are each two columns of the table before wide: cell 0 goes from column 0's left edge,
// 0x820142EC, to column 1's right edge, 0x820142DC.
inline constexpr TableInitialiser<CellTable<9>> kQuadTable829AC518{
    0x828F10A0,
    {0x829AC518,
     WithRanges(WithRanges(UvRows<9>({{{{0x820142EC, 0x820142F0}, {0x820142DC, 0x82014310}},
                                       {{0x820142D8, 0x820142F0}, {0x820142CC, 0x82014310}},
                                       {{0x820142C8, 0x820142F0}, {0x820142BC, 0x82014310}},
                                       {{0x820142B8, 0x820142F0}, {0x82014278, 0x82014310}},
                                       {{0x820142EC, 0x8201430C}, {0x820142DC, 0x820142E8}},
                                       {{0x820142D8, 0x8201430C}, {0x820142CC, 0x820142E8}},
                                       {{0x82014308, 0x8201430C}, {0x82014304, 0x820142E8}},
                                       {{0x82014300, 0x8201430C}, {0x820142FC, 0x820142E8}},
                                       {{0x820142F8, 0x8201430C}, {0x820142F4, 0x820142E8}}}},
                                     {}, {}),
                           &Cell::size,
                           {{0, 5, {0x8201337C, 0x8201337C}}, {6, 8, {0x82013390, 0x8201337C}}}),
                &Cell::offset,
                {{0, 5, {0x82912790, 0x82014258}}, {6, 8, {0x82912794, 0x8201429C}}})}};
inline constexpr TableInitialiser<CellTable<4>> kQuadTable829AC738{
    0x828F1628,
    {0x829AC738, GridCells<4>(Grid<4, 1>{{0x82014334, 0x82014328, 0x82014320, 0x82014318},
                                         {0x8201432C, 0x82014324, 0x8201431C, 0x82014314},
                                         {0x82014338},
                                         {0x82014330}},
                              {0x8201336C, 0x8201336C}, {0x8291279C, 0x829127A0})}};
// One column of four rows, so the single left and right edges serve each cell while top and bottom
// change. Row 3 runs from 0x8201433C down to 0x82013FD0, a source outside the run of the others.
inline constexpr TableInitialiser<CellTable<4>> kQuadTable829AC7B8{
    0x828F1840,
    {0x829AC7B8, GridCells<4>(Grid<1, 4>{{0x82014150},
                                         {0x82014354},
                                         {0x8200E03C, 0x8201434C, 0x82014344, 0x8201433C},
                                         {0x82014350, 0x82014348, 0x82014340, 0x82013FD0}},
                              {0x820134B0, 0x820134B0}, {0x829127A4, 0x829127A8})}};
inline constexpr TableInitialiser<CellTable<20>> kQuadTable829AC838{
    0x828F1A38, {0x829AC838, CellsByRule<20>([](uint32_t k) {
                   // Twenty cells in one column, with no exception for the first: cell 0 has top
                   // 0x820143F4 and bottom 0x820143F0, and cell 19, 152 bytes lower, has
                   // 0x8201435C and 0x82014358.
                   return Cell{Pair{0x82014028, 0x820143F4 - 8 * k},
                               Pair{0x82014010, 0x820143F0 - 8 * k}, Pair{0x820134C0, 0x8201337C},
                               Pair{0x829127AC, 0x829127B0}};
                 })}};
inline constexpr TableInitialiser<CellTable<1>> kQuadTable829ACC98{
    0x828F2A60,
    {0x829ACC98, std::array<Cell, 1>{{{.uvTopLeft = {0x8200E038, 0x8200E038},
                                       .uvBottomRight = {0x82014154, 0x82014154},
                                       .size = {0x82013420, 0x82013420},
                                       .offset = {0x829127C4, 0x829127C8}}}}}};
// The 26 edge sources give all 120 texture coordinates of the thirty cells. The cell in column 9,
// row 2 runs from {0x82014480, 0x82014470} to {0x8201447C, 0x82014314}.
inline constexpr TableInitialiser<CellTable<30>> kQuadTable829ACCB8{
    0x828F2B00,
    {0x829ACCB8,
     GridCells<30>(Grid<10, 3>{{0x820144CC, 0x820144C0, 0x820144B8, 0x820144B0, 0x820144A8,
                                0x820144A0, 0x82014498, 0x82014490, 0x82014488, 0x82014480},
                               {0x820144C4, 0x820144BC, 0x820144B4, 0x820144AC, 0x820144A4,
                                0x8201449C, 0x82014494, 0x8201448C, 0x82014484, 0x8201447C},
                               {0x82014334, 0x82014478, 0x82014470},
                               {0x820144C8, 0x82014474, 0x82014314}},
                   {0x8201337C, 0x8201337C}, {0x829127CC, 0x829127D0})}};

// Every source a float of the image or a formula of its table.
static_assert(SourcesValid(kQuadTable829AC418.data) && SourcesValid(kQuadTable829AC518.data) &&
              SourcesValid(kQuadTable829AC738.data) && SourcesValid(kQuadTable829AC7B8.data) &&
              SourcesValid(kQuadTable829AC838.data) && SourcesValid(kQuadTable829ACC98.data) &&
              SourcesValid(kQuadTable829ACCB8.data));
// Three runs of tables back to back; other initialisers' tables fill the stretches between them.
static_assert(kQuadTable829AC418.data.end() == kQuadTable829AC518.data.table &&
              kQuadTable829AC518.data.end() == 0x829AC638);
// At 0x20 bytes a cell, tables of 4, 4 and 20 cells take 0x80, 0x80 and 0x280 bytes, which leads
// from 0x829AC738 to 0x829ACAB8.
static_assert(kQuadTable829AC738.data.end() == kQuadTable829AC7B8.data.table &&
              kQuadTable829AC7B8.data.end() == kQuadTable829AC838.data.table &&
              kQuadTable829AC838.data.end() == 0x829ACAB8);
// This run starts 0x1E0 bytes after the previous one ends; its 1 and 30 cells take 0x20 and 0x3C0
// bytes.
static_assert(kQuadTable829ACC98.data.end() == kQuadTable829ACCB8.data.table &&
              kQuadTable829ACCB8.data.end() == 0x829AD078);
// 304 Set2Floats calls in all.
static_assert(Vec2Count(kQuadTable829AC418.data) + Vec2Count(kQuadTable829AC518.data) +
                  Vec2Count(kQuadTable829AC738.data) + Vec2Count(kQuadTable829AC7B8.data) +
                  Vec2Count(kQuadTable829AC838.data) + Vec2Count(kQuadTable829ACC98.data) +
                  Vec2Count(kQuadTable829ACCB8.data) ==
              304);

// The seven tables hold 8 + 9 + 4 + 4 + 20 + 1 + 30 = 76 cells, and four Vec2s a cell make the 304
// checked above. A table added here must also join that sum and the SourcesValid check, since
// neither picks it up from this list.
inline constexpr auto kEntries =
    TableEntries<kQuadTable829AC418, kQuadTable829AC518, kQuadTable829AC738, kQuadTable829AC7B8,
                 kQuadTable829AC838, kQuadTable829ACC98, kQuadTable829ACCB8>();

}  // namespace qf::init::quad_tables_2
