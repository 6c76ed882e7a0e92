// Quad tables of display objects from 0x829AD678 to 0x829AE198, eight initialisers.
#pragma once

#include <array>

#include "core/initialisers/table_initialiser.h"
#include "platform/guest_addresses.h"

namespace qf::init::quad_tables_4 {

// Describes eight more quad tables, each with the address of its initialiser, as addresses of
// floats to be read and not as the values themselves. Single-row grids give a list of left U
// sources, a list of right U sources and one top and one bottom V, with size and offset shared by
// the row. Tables whose cells differ in more than U spell out each cell, and the last one computes
// a corner by formula. This first grid names the same uv and size sources as the table at
// 0x829AD578 and differs from it in the offset pair alone.
inline constexpr TableInitialiser<CellTable<8>> kQuadTable829AD678{
    0x828F5208,
    {0x829AD678, GridCells<8>(Grid<8, 1>{{0x82013F54, 0x82013F48, 0x82013F40, 0x82013F38,
                                          0x82013F30, 0x82013F28, 0x82013F20, 0x82013F18},
                                         {0x82013F4C, 0x82013F44, 0x82013F3C, 0x82013F34,
                                          0x82013F2C, 0x82013F24, 0x82013F1C, 0x82013F14},
                                         {0x82013F58},
                                         {0x82013F50}},
                              {0x8201337C, 0x8201337C}, {0x82912810, 0x82912814})}};
// Position in the two U lists is what joins a left edge to its right edge, so they must be edited
// together. Cell 0 runs from the float at 0x8201414C to the one at 0x8201460C, cell 1 from
// 0x82014608 to 0x82014604. Entries 0, 3 and 6 on the left and 2, 5 and 8 on the right break the
// 8-byte step, which is why no single rule in k covers the row.
inline constexpr TableInitialiser<CellTable<9>> kQuadTable829AD778{
    0x828F55C0,
    {0x829AD778,
     GridCells<9>(Grid<9, 1>{{0x8201414C, 0x82014608, 0x82014600, 0x820140FC, 0x820145F8,
                              0x820145F0, 0x820140EC, 0x820145E8, 0x820145E0},
                             {0x8201460C, 0x82014604, 0x82014110, 0x820145FC, 0x820145F4,
                              0x820140F0, 0x820145EC, 0x820145E4, 0x820140C8},
                             {0x82014614},
                             {0x82014610}},
                  {0x82013390, 0x82013594}, {0x82912818, 0x8291281C})}};
// The cells differ in size as well as uv, and each takes width and height from one float, so both
// are square. The second cell also uses a single float for both halves of its offset.
inline constexpr TableInitialiser<CellTable<2>> kQuadTable829AD898{
    0x828F5A08,
    {0x829AD898, std::array<Cell, 2>{{{.uvTopLeft = {0x82014630, 0x82014634},
                                       .uvBottomRight = {0x82013FE4, 0x8201462C},
                                       .size = {0x8201338C, 0x8201338C},
                                       .offset = {0x82014624, 0x82014628}},
                                      {.uvTopLeft = {0x82014004, 0x82014634},
                                       .uvBottomRight = {0x8201461C, 0x82014620},
                                       .size = {0x8201359C, 0x8201359C},
                                       .offset = {0x82014618, 0x82014618}}}}}};
// Differs from the table before only in the first cell's offset. The float at 0x82014624 is the x
// offset there and the y offset here, so the order inside the pair matters.
inline constexpr TableInitialiser<CellTable<2>> kQuadTable829AD8D8{
    0x828F5AF8,
    {0x829AD8D8, std::array<Cell, 2>{{{.uvTopLeft = {0x82014630, 0x82014634},
                                       .uvBottomRight = {0x82013FE4, 0x8201462C},
                                       .size = {0x8201338C, 0x8201338C},
                                       .offset = {0x82014638, 0x82014624}},
                                      {.uvTopLeft = {0x82014004, 0x82014634},
                                       .uvBottomRight = {0x8201461C, 0x82014620},
                                       .size = {0x8201359C, 0x8201359C},
                                       .offset = {0x82014618, 0x82014618}}}}}};
// Keeps the sizes and offsets of the table before and changes only the uv, with 0x8201402C as the
// top V of both cells.
inline constexpr TableInitialiser<CellTable<2>> kQuadTable829AD918{
    0x828F5BE8,
    {0x829AD918, std::array<Cell, 2>{{{.uvTopLeft = {0x82014648, 0x8201402C},
                                       .uvBottomRight = {0x82013FD0, 0x82014644},
                                       .size = {0x8201338C, 0x8201338C},
                                       .offset = {0x82014638, 0x82014624}},
                                      {.uvTopLeft = {0x8200E03C, 0x8201402C},
                                       .uvBottomRight = {0x8201463C, 0x82014640},
                                       .size = {0x8201359C, 0x8201359C},
                                       .offset = {0x82014618, 0x82014618}}}}}};
// Cell 0 repeats the second cell of the tables at 0x829AD898 and 0x829AD8D8. The other six share a
// width and an x offset and fall into pairs, 1 and 2, 3 and 4, 5 and 6; within a pair only the U
// range changes, while height, V range and y offset belong to the pair. Cells 5 and 6 reuse the U
// ranges of 3 and 4 with another V range, so a changed U source there has to be changed in both
// places.
inline constexpr TableInitialiser<CellTable<7>> kQuadTable829AD958{
    0x828F5CD8,
    {0x829AD958, std::array<Cell, 7>{{{.uvTopLeft = {0x82014004, 0x82014634},
                                       .uvBottomRight = {0x8201461C, 0x82014620},
                                       .size = {0x8201359C, 0x8201359C},
                                       .offset = {0x82014618, 0x82014618}},
                                      {.uvTopLeft = {0x82014630, 0x82014634},
                                       .uvBottomRight = {0x82013FEC, 0x82014670},
                                       .size = {0x820134B0, 0x82000D80},
                                       .offset = {0x82014668, 0x8201466C}},
                                      {.uvTopLeft = {0x82013FE8, 0x82014634},
                                       .uvBottomRight = {0x82014664, 0x82014670},
                                       .size = {0x820134B0, 0x82000D80},
                                       .offset = {0x82014668, 0x8201466C}},
                                      {.uvTopLeft = {0x82014660, 0x82014634},
                                       .uvBottomRight = {0x8201465C, 0x8201462C},
                                       .size = {0x820134B0, 0x8201338C},
                                       .offset = {0x82014668, 0x82014618}},
                                      {.uvTopLeft = {0x82014658, 0x82014634},
                                       .uvBottomRight = {0x82013FE4, 0x8201462C},
                                       .size = {0x820134B0, 0x8201338C},
                                       .offset = {0x82014668, 0x82014618}},
                                      {.uvTopLeft = {0x82014660, 0x82014654},
                                       .uvBottomRight = {0x8201465C, 0x82014650},
                                       .size = {0x820134B0, 0x820134D4},
                                       .offset = {0x82014668, 0x8201464C}},
                                      {.uvTopLeft = {0x82014658, 0x82014654},
                                       .uvBottomRight = {0x82013FE4, 0x82014650},
                                       .size = {0x820134B0, 0x820134D4},
                                       .offset = {0x82014668, 0x8201464C}}}}}};
// U and V come from the same float at each corner, so the uv region is a square on the diagonal,
// and the size is square too.
inline constexpr TableInitialiser<CellTable<1>> kQuadTable829ADDD8{
    0x828F6808,
    {0x829ADDD8, std::array<Cell, 1>{{{.uvTopLeft = {0x8201407C, 0x8201407C},
                                       .uvBottomRight = {0x82014078, 0x82014078},
                                       .size = {0x82013390, 0x82013390},
                                       .offset = {0x82912830, 0x82912834}}}}}};
// The second template argument is the number of formulas, and Computed(0) and Computed(1) pick
// them by position, so their order must stay U, then V. Each adds a shared float to one half of
// the size and multiplies by a factor of its own: with a width of 30, an addend of 2 and a factor
// of 0.5, the right U would be 0.5 * (30 + 2) = 16. The formulas read the same addresses as the
// size pair, so a new size source must be entered in both places. The top-left corner takes no
// part in the result.
inline constexpr TableInitialiser<CellTable<1, 2>> kQuadTable829AE178{
    0x828F7180,
    {0x829AE178,
     std::array<Cell, 1>{{{.uvTopLeft = {0x820147A8, 0x820147AC},
                           .uvBottomRight = {Computed(0), Computed(1)},
                           .size = {0x82912868, 0x8291286C},
                           .offset = {0x82912870, 0x82912874}}}},
     {{Mul(At(0x820147A0), Add(At(0x82912868), At(0x82000E58))),
       Mul(At(0x820147A4), Add(At(0x8291286C), At(0x82000E58)))}}}};

// Every source a float of the image or a formula of its table.
static_assert(SourcesValid(kQuadTable829AD678.data) && SourcesValid(kQuadTable829AD778.data) &&
              SourcesValid(kQuadTable829AD898.data) && SourcesValid(kQuadTable829AD8D8.data) &&
              SourcesValid(kQuadTable829AD918.data) && SourcesValid(kQuadTable829AD958.data) &&
              SourcesValid(kQuadTable829ADDD8.data) && SourcesValid(kQuadTable829AE178.data));
// 0x829AD678 to 0x829AD958 back to back, up to another table at 0x829ADA38; the single cells end
// where other tables begin.
static_assert(kQuadTable829AD678.data.end() == kQuadTable829AD778.data.table &&
              kQuadTable829AD778.data.end() == kQuadTable829AD898.data.table &&
              kQuadTable829AD898.data.end() == kQuadTable829AD8D8.data.table &&
              kQuadTable829AD8D8.data.end() == kQuadTable829AD918.data.table &&
              kQuadTable829AD918.data.end() == kQuadTable829AD958.data.table &&
              kQuadTable829AD958.data.end() == 0x829ADA38);
// One cell is four pairs of 4-byte floats, 32 bytes, so the table ends at 0x829ADDD8 + 0x20.
static_assert(kQuadTable829ADDD8.data.end() == 0x829ADDF8);
// The two formulas add nothing to the table's length: it is still one cell of 32 bytes.
static_assert(kQuadTable829AE178.data.end() == 0x829AE198);

// A table has to be named here as well as declared above, or it gets no entry in this list.
inline constexpr auto kEntries =
    TableEntries<kQuadTable829AD678, kQuadTable829AD778, kQuadTable829AD898, kQuadTable829AD8D8,
                 kQuadTable829AD918, kQuadTable829AD958, kQuadTable829ADDD8, kQuadTable829AE178>();

}  // namespace qf::init::quad_tables_4
