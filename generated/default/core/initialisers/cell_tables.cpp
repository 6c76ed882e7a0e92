/*
 * Describes six cell tables and one frame table as compile-time constants and writes them into
 * guest memory on request. The descriptions hold mostly addresses of floats in the game image, not
 * the floats themselves, which are read when a table is filled. Each Init function passes one
 * description to FillCellTable or FillFrameTable. A cell is four pairs: two texture corners, the
 * size and the offset. Helpers build these pairs from grids, ranges or a rule where cells share
 * sources, and static assertions check the cell tables' sources and placement.
 */
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/initialisers/initialiser_shapes.h"
#include "core/initialisers/initialisers.h"

namespace qf {
namespace {

using namespace init;

// One column of eight images: the texture corners listed by cell, one size and offset for all.
constexpr CellTable<8> kColumn8{0x829AB438,
                                UvRows<8>({{{{0x82013F58, 0x82013F54}, {0x82013F50, 0x82013F4C}},
                                            {{0x82013F58, 0x82013F48}, {0x82013F50, 0x82013F44}},
                                            {{0x82013F58, 0x82013F40}, {0x82013F50, 0x82013F3C}},
                                            {{0x82013F58, 0x82013F38}, {0x82013F50, 0x82013F34}},
                                            {{0x82013F58, 0x82013F30}, {0x82013F50, 0x82013F2C}},
                                            {{0x82013F58, 0x82013F28}, {0x82013F50, 0x82013F24}},
                                            {{0x82013F58, 0x82013F20}, {0x82013F50, 0x82013F1C}},
                                            {{0x82013F58, 0x82013F18}, {0x82013F50, 0x82013F14}}}},
                                          {0x8201337C, 0x8201337C}, {0x82912718, 0x8291271C})};

// Written out pair by pair, as a single cell shares nothing: first corner, second corner, size,
// offset.
constexpr CellTable<1> kSingle{0x829ABA78,
                               {{{{0x8201406C, 0x82014064},
                                  {0x82014068, 0x82014030},
                                  {0x820133DC, 0x82013410},
                                  {0x82912748, 0x820133E4}}}}};

// Cell n = 4 * row + column; the offsets are listed by cell.
constexpr Grid<4, 6> kGrid4x6Sources = {
    {0x82013F10, 0x82014138, 0x82014128, 0x8201411C},
    {0x82014144, 0x82014134, 0x82014124, 0x82013F0C},
    {0x8201414C, 0x82014114, 0x820140FC, 0x820140F4, 0x820140EC, 0x820140CC},
    {0x82014148, 0x82014110, 0x820140F8, 0x820140F0, 0x820140E8, 0x820140C8}};
// Cell 6 is row 1, column 2, so it takes entry 2 of both column lists and entry 1 of both row
// lists. The grid call leaves the offsets blank and the ranges supply them. Both ends of a range
// are included, and together they must cover 0 to 23 without a gap; cells 8 to 15 share one
// offset.
constexpr CellTable<24> kGrid4x6{
    0x829ABBD8,
    WithRanges(GridCells<24>(kGrid4x6Sources, {0x82013410, 0x82013410}, {}), &Cell::offset,
               {{0, 0, {0x8201413C, 0x82014140}},
                {1, 1, {0x82014130, 0x8201412C}},
                {2, 2, {0x82014120, 0x82014140}},
                {3, 3, {0x82014118, 0x82014140}},
                {4, 4, {0x82014118, 0x8201410C}},
                {5, 5, {0x82014108, 0x8201413C}},
                {6, 6, {0x82014118, 0x82014104}},
                {7, 7, {0x82014108, 0x82014100}},
                {8, 15, {0x8291275C, 0x82912760}},
                {16, 16, {0x820140E4, 0x82014130}},
                {17, 17, {0x820140E0, 0x820140DC}},
                {18, 18, {0x820140D4, 0x820140D8}},
                {19, 19, {0x820140E0, 0x820140D0}},
                {20, 20, {0x820140C0, 0x820140C4}},
                {21, 21, {0x820140B8, 0x820140BC}},
                {22, 22, {0x820140B0, 0x820140B4}},
                {23, 23, {0x820140D8, 0x820140AC}}})};

// Cell 0 is copied; cells 1 and 2 are a strip cut from the cell size W x H, inset by C and scaled
// by K (addr::kFloat82014150); C is addr::kHalf, D (the default component) addr::kCoordLow and E (a
// factor) addr::kKernelFactor.
constexpr GuestAddr kW = 0x8291276C;
// W and H serve both as the size of cells 1 and 2 and as operands of their texture corners, so the
// two stay in step.
constexpr GuestAddr kH = 0x82912770;
// Computed(i) refers to formula i of the list at the end, so the order there matters. Horizontally
// cell 1 runs from K * (W * D + C) to K * (W - C), and cell 2 from K * (W + C) to K * (W * E - C).
// Vertically both run from K * (H * D + C) to K * (H - C), which is why formulas 5 and 7 repeat 1
// and 3.
constexpr CellTable<3, 8> kComputed3{
    0x829ABED8,
    {{{{0x8200E038, 0x8200E038},
       {0x82014154, 0x82014154},
       {0x82013420, 0x82013420},
       {0x82912764, 0x82912768}},
      {{Computed(0), Computed(1)}, {Computed(2), Computed(3)}, {kW, kH}, {0x82912774, 0x82912778}},
      {{Computed(4), Computed(5)},
       {Computed(6), Computed(7)},
       {kW, kH},
       {addr::kCoordLow, 0x82912778}}}},
    {{Mul(At(addr::kFloat82014150), Fma(At(kW), At(addr::kCoordLow), At(addr::kHalf))),
      Mul(At(addr::kFloat82014150), Fma(At(kH), At(addr::kCoordLow), At(addr::kHalf))),
      Mul(At(addr::kFloat82014150), Sub(At(kW), At(addr::kHalf))),
      Mul(At(addr::kFloat82014150), Sub(At(kH), At(addr::kHalf))),
      Mul(At(addr::kFloat82014150), Add(At(addr::kHalf), At(kW))),
      Mul(At(addr::kFloat82014150), Fma(At(kH), At(addr::kCoordLow), At(addr::kHalf))),
      Mul(At(addr::kFloat82014150), Fma(At(kW), At(addr::kKernelFactor), Negate(At(addr::kHalf)))),
      Mul(At(addr::kFloat82014150), Sub(At(kH), At(addr::kHalf)))}}};

// Row 0 is cells 0 to 4, row 1 cells 5 to 8; the column sources step down by 8.
constexpr Grid<5, 2> kGrid5x2Sources{Steps<5>(0x8201417C, -8),
                                     Steps<5>(0x82014178, -8),
                                     {0x82014060, 0x82014084},
                                     {0x820140A4, 0x82014080}};
// The grid has ten places but only nine cells; cell 8 is row 1, column 3. With 32 bytes a cell,
// the nine run from 0x829ABF38 to 0x829AC058, exactly where kRow12 begins, so a tenth would
// overlap it and fail the order assertion below.
constexpr CellTable<9> kGrid5x2{
    0x829ABF38, GridCells<9>(kGrid5x2Sources, {0x8201339C, 0x8201339C}, {0x8291277C, 0x82912780})};

// Only the horizontal sources change with n; the vertical ones, the size and the offset are common
// to the row.
constexpr CellTable<12> kRow12{0x829AC058, CellsByRule<12>([](uint32_t n) {
                                 // The two horizontal sources of a cell lie 4 bytes apart and each
                                 // cell steps down by 8, so no word is used twice: cell 0 reads
                                 // 0x820141DC and 0x820141D8, cell 11 reads 0x82014184 and
                                 // 0x82014180.
                                 return Cell{{0x820141DC - 8 * n, 0x8201407C},
                                             {0x820141D8 - 8 * n, 0x82014078},
                                             {0x82013390, 0x82013390},
                                             {0x82912784, 0x82912788}};
                               })};

// Frames 1 to 15 show cells 1 to 7, 6 to 3 and 8 to 11, three steps each.
constexpr FrameTable<16> kFrame16{0x82912AD8,
                                  {1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 8, 9, 10, 11},
                                  {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
                                  Repeat<16>({addr::kCoordLow, addr::kCoordLow})};

// Checked while compiling, so a source address that SourcesValid rejects stops the build instead
// of putting a wrong float into a table.
static_assert(SourcesValid(kColumn8) && SourcesValid(kSingle) && SourcesValid(kGrid4x6) &&
              SourcesValid(kComputed3) && SourcesValid(kGrid5x2) && SourcesValid(kRow12));
// The six tables follow each other in this order, each in its own stretch.
static_assert(kColumn8.end() <= kSingle.table && kSingle.end() <= kGrid4x6.table &&
              kGrid4x6.end() <= kComputed3.table && kComputed3.end() <= kGrid5x2.table &&
              kGrid5x2.end() <= kRow12.table);

}  // namespace

// The Init functions can run in any order: no source address lies inside a table that another one
// fills.
void InitCellTableColumn8(Guest g) {
  FillCellTable(g, kColumn8);
}
void InitCellTableSingle(Guest g) {
  FillCellTable(g, kSingle);
}
void InitCellTableGrid4x6(Guest g) {
  FillCellTable(g, kGrid4x6);
}
// W, H and the factors are read during this call; a later change to them reaches the table only if
// it is filled again.
void InitCellTableComputed3(Guest g) {
  FillCellTable(g, kComputed3);
}
void InitCellTableGrid5x2(Guest g) {
  FillCellTable(g, kGrid5x2);
}
void InitCellTableRow12(Guest g) {
  FillCellTable(g, kRow12);
}
// The fifteen listed frames of three steps each make a run of 45 steps.
void InitFrameTable16(Guest g) {
  FillFrameTable(g, kFrame16);
}

}  // namespace qf
