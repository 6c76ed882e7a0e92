/*
 * Fills three tables of sprite cells, each cell being four Vec2: two texture corners, a size and
 * an offset. The constexpr descriptions hold guest addresses of floats, not the floats themselves;
 * Concat joins their parts in cell order, and a cell's position there is its index in the table.
 * At run time each routine passes its description to FillCellTable, which reads the floats and
 * writes 32 bytes per cell. The static_asserts check sources and table ends at build time, so an
 * edited description is tested before it runs.
 */
#include "quillfang_pch.h"

#include "core/initialisers/initialiser_shapes.h"
#include "core/initialisers/initialisers.h"

namespace qf {
namespace {

using namespace init;

// Cells 0 to 20: 21 images on a sheet of five columns whose rows 3 and 4 use three columns;
// columns and rows share one list of edges. Cell 21 is the frame image.
constexpr std::array<Source, 5> kEffectC31E0 = {0x82014004, 0x820146B0, 0x820146A8, 0x820146A0,
                                                0x82013FE8};
// Entry i is the far edge that goes with near edge i of kEffectC31E0, for columns and rows alike,
// so the two lists must keep the same order. Cell 7, at row 1 and column 2, runs from {0x820146A8,
// 0x820146B0} to {0x820146A4, 0x820146AC}. Changing one entry moves a column and also the row of
// the same number.
constexpr std::array<Source, 5> kEffectC31E1 = {0x820146B4, 0x820146AC, 0x820146A4, 0x82013FEC,
                                                0x8201469C};
// The rule gives 21 cells and the single cell makes 22. Concat returns an array of exactly the
// summed length, so parts that do not add up to the table's N fail to compile instead of leaving
// cells unset.
constexpr CellTable<22> kEffectC31{
    0x829ADB18, Concat(CellsByRule<21>([](uint32_t k) {
                         // Cells 0 to 14 fill rows 0 to 2, five to a row; from cell 15 on a row
                         // holds three. Cell 14 gives 14 / 5 = 2, cell 15 gives 3 + 0 / 3 = 3 and
                         // cell 20 gives 3 + 5 / 3 = 4, the last entry of the edge lists.
                         uint32_t row = k < 15 ? k / 5 : 3 + (k - 15) / 3;
                         // The count restarts at cell 15, so that cell is in column 0 again, and
                         // cell 20 is in column 5 % 3 = 2. Columns 3 and 4 are reached only in the
                         // first three rows.
                         uint32_t column = k < 15 ? k % 5 : (k - 15) % 3;
                         // The column picks the x sources and the row the y sources from the same
                         // two lists. Cell 20, at column 2 and row 4, therefore takes {0x820146A8,
                         // 0x82013FE8} and {0x820146A4, 0x8201469C}. Width and height read one
                         // float, so these 21 cells are square.
                         return Cell{{kEffectC31E0[column], kEffectC31E0[row]},
                                     {kEffectC31E1[column], kEffectC31E1[row]},
                                     {0x82013410, 0x82013410},
                                     {0x82912820, 0x82912824}};
                       }),
                       std::array<Cell, 1>{{{.uvTopLeft = {0x82014698, 0x820146A0},
                                             .uvBottomRight = {0x82014690, 0x82014694},
                                             .size = {0x8201339C, 0x820135D4},
                                             .offset = {0x82912828, 0x8291282C}}}})};

// Cell 0 an image of its own; 1 to 10 the digits of the first style on a five by two grid; 11 the
// suffix; 12 to 21 the digits of the second style in one row; 22 and 23 single images.
constexpr Grid<5, 2> kCounterDigitGrid = {
    {0x8201402C, 0x82014750, 0x82014748, 0x82014740, 0x82014738},
    {0x82014754, 0x8201474C, 0x82014744, 0x8201473C, 0x82014734},
    {0x8201475C, 0x82014730},
    {0x82014758, 0x8201472C}};
// The parts hold 1 + 10 + 1 + 10 + 2 = 24 cells, and each part counts its own cells from 0. Grid
// entry 7 is column 2 of row 1 and lands in table cell 8, with corners {0x82014748, 0x82014730}
// and {0x82014744, 0x8201472C}. In the second style each row lists the x sources of one cell as
// left, right, width and offset, because widths differ, while the y sources are shared. Its range
// 0 to 9 means table cells 12 to 21; a range that missed a cell or named one twice would fail the
// build.
constexpr CellTable<24> kCounterGlyphs{
    0x829ADDF8,
    Concat(std::array<Cell, 1>{{{.uvTopLeft = {0x8201402C, 0x82014764},
                                 .uvBottomRight = {0x82014674, 0x82014760},
                                 .size = {0x820135F0, 0x820135F4},
                                 .offset = {0x82912838, 0x8291283C}}}},
           GridCells<10>(kCounterDigitGrid, {0x820135F8, 0x820135FC}, {0x82912840, 0x82912844}),
           std::array<Cell, 1>{{{.uvTopLeft = {0x82014728, 0x82014730},
                                 .uvBottomRight = {0x8201450C, 0x8201472C},
                                 .size = {0x82013600, 0x820135FC},
                                 .offset = {0x82912848, 0x8291284C}}}},
           XByCellYByRange<10>({{{0x8201402C, 0x8201471C, 0x82013608, 0x82912850},
                                 {0x82014718, 0x82014714, 0x820011E4, 0x82014710},
                                 {0x8201470C, 0x82014708, 0x82013954, 0x82014704},
                                 {0x82014700, 0x820146FC, 0x820146F8, 0x820146F4},
                                 {0x820146F0, 0x820146EC, 0x820146F8, 0x820146F4},
                                 {0x820146E8, 0x8201451C, 0x82013954, 0x82014704},
                                 {0x820146E4, 0x82014728, 0x82013608, 0x82912850},
                                 {0x820146E0, 0x820146DC, 0x82013954, 0x82014704},
                                 {0x820146D8, 0x820146D4, 0x820146F8, 0x820146F4},
                                 {0x820146D0, 0x820146CC, 0x82013608, 0x82912850}}},
                               {{0, 9, {0x82014724, 0x82014720, 0x8201360C, 0x82912854}}}),
           std::array<Cell, 2>{{{.uvTopLeft = {0x8201402C, 0x820146C8},
                                 .uvBottomRight = {0x820146C0, 0x820146C4},
                                 .size = {0x82013610, 0x8201360C},
                                 .offset = {0x82912858, 0x8291285C}},
                                {.uvTopLeft = {0x820146BC, 0x820146C8},
                                 .uvBottomRight = {0x820146B8, 0x820146C4},
                                 .size = {0x82013618, 0x8201360C},
                                 .offset = {0x82912860, 0x82912864}}}})};

// Two strips whose cells share their edges (cells 0 to 10 and 11 to 21; the last cell of the
// second has its own size and offset), then cells 22 to 43 one by one.
constexpr std::array<Source, 12> kNumberStripU = {0x8201406C, 0x82014A1C, 0x82014A14, 0x82014A10,
                                                  0x82014A0C, 0x82014A08, 0x82014814, 0x82014A04,
                                                  0x82014A00, 0x820149FC, 0x820149F8, 0x820149F4};
// Twelve edges bound eleven cells, each cell ending where the next begins. The even entries 0 to
// 10 repeat the first six edges of kNumberStripU, and the odd entries before the last one fall
// between them: cells 0 and 1 of this strip together span the same width as cell 0 of the other.
// An edge shared by both lists has to be changed in both.
constexpr std::array<Source, 12> kNumberStripW = {0x8201406C, 0x820149EC, 0x82014A1C, 0x820149E4,
                                                  0x82014A14, 0x820149E0, 0x82014A10, 0x820149DC,
                                                  0x82014A0C, 0x820149D8, 0x82014A08, 0x820149D4};
// The parts hold 11 + 10 + 1 + 22 = 44 cells. The second strip starts at the v source where the
// first ends, 0x82014A20. Its last cell is a StripCells of one with first = 10, so it spans edges
// 10 and 11, the end of the list; a larger first would index past the array and not compile. Of
// the listed cells, 31 to 42 share their height and y offset sources and lie in three rows: 31 to
// 35, 36 to 40, then 41 and 42. Inserting a cell shifts the index of those after it.
constexpr CellTable<44> kNumberGlyphsMode1{
    0x829AE718, Concat(StripCells<11>(kNumberStripU, 0, 0x8201406C, 0x82014A20,
                                      {0x82013608, 0x82013658}, {0x82000B48, 0x82014A18}),
                       StripCells<10>(kNumberStripW, 0, 0x82014A20, 0x820149F0,
                                      {0x820137F4, 0x820137F8}, {0x820149E8, 0x82000B48}),
                       StripCells<1>(kNumberStripW, 10, 0x82014A20, 0x820149F0,
                                     {0x8201360C, 0x820137F8}, {0x82000B48, 0x82000B48}),
                       std::array<Cell, 22>{{{.uvTopLeft = {0x820149D4, 0x82014A20},
                                              .uvBottomRight = {0x820149CC, 0x820149D0},
                                              .size = {0x82013658, 0x82013608},
                                              .offset = {0x82000B48, 0x82000B48}},
                                             {.uvTopLeft = {0x820149CC, 0x82014A20},
                                              .uvBottomRight = {0x820149C8, 0x820149F0},
                                              .size = {0x820123B8, 0x820137F8},
                                              .offset = {0x82000B48, 0x82000B48}},
                                             {.uvTopLeft = {0x8201406C, 0x820149F0},
                                              .uvBottomRight = {0x820149F0, 0x820149C4},
                                              .size = {0x820133F4, 0x820146F8},
                                              .offset = {0x820140D8, 0x82000DA8}},
                                             {.uvTopLeft = {0x8201406C, 0x820149C4},
                                              .uvBottomRight = {0x820149BC, 0x820149C0},
                                              .size = {0x82013844, 0x82013848},
                                              .offset = {0x820149B8, 0x82000DA8}},
                                             {.uvTopLeft = {0x8201406C, 0x820149B4},
                                              .uvBottomRight = {0x820149AC, 0x820149B0},
                                              .size = {0x82013854, 0x82013848},
                                              .offset = {0x820149A8, 0x82000DA8}},
                                             {.uvTopLeft = {0x8201406C, 0x820149B0},
                                              .uvBottomRight = {0x820149A0, 0x820149A4},
                                              .size = {0x82013864, 0x82013848},
                                              .offset = {0x8201499C, 0x82000DA8}},
                                             {.uvTopLeft = {0x820149A0, 0x820149B0},
                                              .uvBottomRight = {0x82014998, 0x820149C8},
                                              .size = {0x82013864, 0x82013878},
                                              .offset = {0x8201499C, 0x8201480C}},
                                             {.uvTopLeft = {0x8201406C, 0x820149A4},
                                              .uvBottomRight = {0x82014990, 0x82014994},
                                              .size = {0x82013884, 0x82013848},
                                              .offset = {0x8201498C, 0x82000DA8}},
                                             {.uvTopLeft = {0x820149BC, 0x820149C4},
                                              .uvBottomRight = {0x820149A0, 0x820149C0},
                                              .size = {0x82013894, 0x82013848},
                                              .offset = {0x8201424C, 0x82000DA8}},
                                             {.uvTopLeft = {0x8201406C, 0x820149C0},
                                              .uvBottomRight = {0x82014984, 0x82014988},
                                              .size = {0x820138A8, 0x820138A4},
                                              .offset = {0x82014268, 0x820131E8}},
                                             {.uvTopLeft = {0x82014984, 0x820149C0},
                                              .uvBottomRight = {0x82014980, 0x82014988},
                                              .size = {0x820138B4, 0x820138A4},
                                              .offset = {0x8201497C, 0x820131E8}},
                                             {.uvTopLeft = {0x82014980, 0x820149C0},
                                              .uvBottomRight = {0x82014978, 0x82014988},
                                              .size = {0x820138C0, 0x820138A4},
                                              .offset = {0x820140AC, 0x820131E8}},
                                             {.uvTopLeft = {0x82014978, 0x820149C0},
                                              .uvBottomRight = {0x82014974, 0x82014988},
                                              .size = {0x82013650, 0x820138A4},
                                              .offset = {0x820140C4, 0x820131E8}},
                                             {.uvTopLeft = {0x82014970, 0x820149C0},
                                              .uvBottomRight = {0x8201496C, 0x82014988},
                                              .size = {0x82013600, 0x820138A4},
                                              .offset = {0x82014130, 0x820131E8}},
                                             {.uvTopLeft = {0x8201406C, 0x82014988},
                                              .uvBottomRight = {0x82014968, 0x82014A04},
                                              .size = {0x8201364C, 0x820138A4},
                                              .offset = {0x820140BC, 0x820131E8}},
                                             {.uvTopLeft = {0x82014968, 0x82014988},
                                              .uvBottomRight = {0x82014964, 0x82014A04},
                                              .size = {0x8201373C, 0x820138A4},
                                              .offset = {0x820140B0, 0x820131E8}},
                                             {.uvTopLeft = {0x82014964, 0x82014988},
                                              .uvBottomRight = {0x82014960, 0x82014A04},
                                              .size = {0x820135FC, 0x820138A4},
                                              .offset = {0x8201410C, 0x820131E8}},
                                             {.uvTopLeft = {0x82014960, 0x82014988},
                                              .uvBottomRight = {0x8201495C, 0x82014A04},
                                              .size = {0x8201365C, 0x820138A4},
                                              .offset = {0x82014668, 0x820131E8}},
                                             {.uvTopLeft = {0x8201495C, 0x82014988},
                                              .uvBottomRight = {0x82014958, 0x82014A04},
                                              .size = {0x820138A8, 0x820138A4},
                                              .offset = {0x82014268, 0x820131E8}},
                                             {.uvTopLeft = {0x8201406C, 0x82014A04},
                                              .uvBottomRight = {0x82014954, 0x820149B4},
                                              .size = {0x82013924, 0x820138A4},
                                              .offset = {0x82014950, 0x820131E8}},
                                             {.uvTopLeft = {0x82014954, 0x82014A04},
                                              .uvBottomRight = {0x820149A0, 0x820149B4},
                                              .size = {0x820123B8, 0x820138A4},
                                              .offset = {0x820140B4, 0x820131E8}},
                                             {.uvTopLeft = {0x820149A0, 0x820149C4},
                                              .uvBottomRight = {0x820149D4, 0x820149C0},
                                              .size = {0x8201393C, 0x82013848},
                                              .offset = {0x8201494C, 0x82000DA8}}}})};

// These tables have no formulas, so a source passes only if it is at least 0x82000000. A component
// left out of a designated initialiser becomes 0, which counts as the number of a formula; with F
// = 0 there is no formula 0, so the omission fails the build. The check does not tell whether an
// address is the intended one.
static_assert(SourcesValid(kEffectC31) && SourcesValid(kCounterGlyphs) &&
              SourcesValid(kNumberGlyphsMode1));
// A cell takes 32 bytes, so 22 cells from 0x829ADB18 end 0x2C0 later at 0x829ADDD8, 24 cells take
// 0x300 and 44 take 0x580. Changing a cell count means checking what lies behind the table, as
// these ends are fixed.
static_assert(kEffectC31.end() == 0x829ADDD8 && kCounterGlyphs.end() == 0x829AE0F8 &&
              kNumberGlyphsMode1.end() == 0x829AEC98);

}  // namespace

// The floats are read during the call, so the table receives what the source addresses hold at
// that moment. Later changes to a source do not reach it.
void InitEffectC31CellTable(Guest g) {
  FillCellTable(g, kEffectC31);
}
// Writes cells 0 to 23 in rising order, four Vec2 each, which makes 96 calls of Set2Floats.
void InitCounterGlyphCellTable(Guest g) {
  FillCellTable(g, kCounterGlyphs);
}
// Overwrites all 44 cells whatever they held, so a second call with unchanged sources gives the
// same table.
void InitNumberGlyphCellTableMode1(Guest g) {
  FillCellTable(g, kNumberGlyphsMode1);
}

}  // namespace qf
