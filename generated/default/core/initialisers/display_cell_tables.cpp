/*
 * Fills seven tables of drawing cells in guest memory, one table per initialiser. Each table is
 * described at compile time by its guest address and, for each cell, four pairs of addresses that
 * name the words to read, not the values themselves. The descriptions are written out cell by cell
 * or built from a grid, a rule or a shared range, and all of them pass through the same source
 * check and the same fill call. No table takes a source from another, so the seven initialisers
 * can run in any order among themselves, but the source words must hold their values first.
 */
#include "quillfang_pch.h"

#include "core/initialisers/initialiser_shapes.h"
#include "core/initialisers/initialisers.h"

namespace qf {
namespace {

using namespace init;

// Drawn one cell at a time by cell number.
constexpr CellTable<18> kDisplayObject25{0x829AC1D8,
                                         {{{{0x820142AC, 0x820142A8},
                                            {0x820142A0, 0x820142A4},
                                            {0x82013CA4, 0x82013CA8},
                                            {0x82014298, 0x8201429C}},
                                           {{0x82014290, 0x82014294},
                                            {0x82014288, 0x8201428C},
                                            {0x82013CA8, 0x82013CB8},
                                            {0x82014280, 0x82014284}},
                                           {{0x8201427C, 0x82014294},
                                            {0x82014278, 0x8201428C},
                                            {0x82013CA8, 0x82013CB8},
                                            {0x820140B0, 0x82012384}},
                                           {{0x820142AC, 0x82014274},
                                            {0x8201426C, 0x82014270},
                                            {0x82013CB8, 0x82013CD8},
                                            {0x82014268, 0x82014264}},
                                           {{0x82014260, 0x82014274},
                                            {0x8201425C, 0x82014270},
                                            {0x82013CB8, 0x82013CD8},
                                            {0x82014100, 0x82014258}},
                                           {{0x82014254, 0x82014274},
                                            {0x82014250, 0x82014270},
                                            {0x82013CB8, 0x82013CD8},
                                            {0x82014100, 0x8201424C}},
                                           {{0x82014254, 0x82014248},
                                            {0x82014250, 0x82014244},
                                            {0x82013CB8, 0x82013CD8},
                                            {0x82014100, 0x82014284}},
                                           {{0x82014260, 0x82014248},
                                            {0x8201425C, 0x82014244},
                                            {0x82013CB8, 0x82013CD8},
                                            {0x8201423C, 0x82014240}},
                                           {{0x820142AC, 0x82014248},
                                            {0x8201426C, 0x82014244},
                                            {0x82013CB8, 0x82013CD8},
                                            {0x82014268, 0x8201238C}},
                                           {{0x82014238, 0x82014274},
                                            {0x82014230, 0x82014234},
                                            {0x82013D34, 0x82013D38},
                                            {0x8201422C, 0x82014258}},
                                           {{0x82014274, 0x82014274},
                                            {0x82014228, 0x82014234},
                                            {0x82013D34, 0x82013D38},
                                            {0x82014220, 0x82014224}},
                                           {{0x82014274, 0x8201421C},
                                            {0x82014228, 0x82014218},
                                            {0x82013D34, 0x82013D38},
                                            {0x82014214, 0x82014224}},
                                           {{0x82014238, 0x8201421C},
                                            {0x82014230, 0x82014218},
                                            {0x82013D34, 0x82013D38},
                                            {0x82014210, 0x82014240}},
                                           {{0x82014208, 0x8201420C},
                                            {0x82014204, 0x8201425C},
                                            {0x82013D34, 0x82013D78},
                                            {0x82014214, 0x82014200}},
                                           {{0x820141FC, 0x8201420C},
                                            {0x82014250, 0x8201425C},
                                            {0x82013D34, 0x82013D78},
                                            {0x820141F8, 0x82014240}},
                                           {{0x82014274, 0x820141F4},
                                            {0x82014228, 0x820141F0},
                                            {0x82013D34, 0x82013D78},
                                            {0x82014214, 0x820141EC}},
                                           {{0x82014238, 0x820141F4},
                                            {0x82014230, 0x820141F0},
                                            {0x82013D34, 0x82013D78},
                                            {0x82014214, 0x820141E8}},
                                           {{0x820141E4, 0x82014254},
                                            {0x820141E0, 0x82014250},
                                            {0x82013CA8, 0x82013CB8},
                                            {0x820140D0, 0x820024F8}}}}};

// Eight images on a sheet of four columns by two rows; no draw routine names this table.
constexpr Grid<4, 2> kSheetSources = {{0x820142EC, 0x820142D8, 0x820142C8, 0x820142B8},
                                      {0x820142DC, 0x820142CC, 0x820142BC, 0x82014278},
                                      {0x820142F0, 0x8201430C},
                                      {0x82014310, 0x820142E8}};
// The grid gives each column and each row its sources once, 4 + 4 + 2 + 2 addresses, and the two
// pairs after it are given once for the whole sheet. So 16 addresses describe 8 cells of 8 words
// each. Changing one address in the grid therefore moves a whole column or row of images, and a
// single cell cannot be given its own last two pairs in this form.
constexpr CellTable<8> kSheet4x2{
    0x829AC638, GridCells<8>(kSheetSources, {0x8201337C, 0x8201337C}, {0x82912798, 0x82013494})};

// Nine and six images in one column each; the v sources step down by 8 per cell.
constexpr CellTable<9> kDisplayObject29{0x829ACAB8, CellsByRule<9>([](uint32_t k) {
                                          // Only the second address of the first two pairs depends
                                          // on k; the rest is the same in all nine cells. The two
                                          // stepped addresses lie 4 bytes apart, so a step of 8
                                          // makes the cells take neighbouring words without
                                          // overlap: cell 0 reads 0x8201443C and 0x82014438, cell
                                          // 1 reads 0x82014434 and 0x82014430, and cell 8 ends at
                                          // 0x820143FC and 0x820143F8.
                                          return Cell{{0x8200E038, 0x8201443C - 8 * k},
                                                      {0x82014154, 0x82014438 - 8 * k},
                                                      {0x82013420, 0x820134D4},
                                                      {0x829127B4, 0x829127B8}};
                                        })};
constexpr CellTable<6> kDisplayObject30{0x829ACBD8, CellsByRule<6>([](uint32_t k) {
                                          // Same rule as the table above with other bases: k = 0
                                          // gives 0x8201446C and 0x82014468, and k = 5 gives
                                          // 0x82014444 and 0x82014440. The last of these lies one
                                          // word above 0x8201443C, where the sources of the
                                          // nine-cell table start, so a seventh cell by this rule
                                          // would read that table's words.
                                          return Cell{{0x82013F58, 0x8201446C - 8 * k},
                                                      {0x82013F50, 0x82014468 - 8 * k},
                                                      {0x8201337C, 0x820133DC},
                                                      {0x829127BC, 0x829127C0}};
                                        })};

// Six images in one row.
constexpr Grid<6, 1> kDisplayObject33Sources = {
    {0x82014500, 0x820144F4, 0x820144EC, 0x820144E4, 0x820144DC, 0x820144D4},
    {0x820144F8, 0x820144F0, 0x820144E8, 0x820144E0, 0x820144D8, 0x820144D0},
    {0x82014504},
    {0x820144FC}};
// With a single row, the two row lists hold one address each and all six cells share them. The
// third pair names the same address twice, so both of its components get the same value, while the
// fourth pair reads two neighbouring words.
constexpr CellTable<6> kDisplayObject33{
    0x829AD078,
    GridCells<6>(kDisplayObject33Sources, {0x82013510, 0x82013510}, {0x829127D4, 0x829127D8})};

// Drawn in place of a sibling table of the same shape while the owner's variant flag is set.
constexpr CellTable<7> kDisplayObject46Variant{0x829ADA38,
                                               {{{{0x8200E03C, 0x8201402C},
                                                  {0x8201463C, 0x82014640},
                                                  {0x8201359C, 0x8201359C},
                                                  {0x82014618, 0x82014618}},
                                                 {{0x82014648, 0x8201402C},
                                                  {0x82014340, 0x8201468C},
                                                  {0x820134B0, 0x82000D80},
                                                  {0x82014668, 0x8201466C}},
                                                 {{0x8201433C, 0x8201402C},
                                                  {0x82014688, 0x8201468C},
                                                  {0x820134B0, 0x82000D80},
                                                  {0x82014668, 0x8201466C}},
                                                 {{0x82014684, 0x8201402C},
                                                  {0x82014680, 0x82014644},
                                                  {0x820134B0, 0x8201338C},
                                                  {0x82014668, 0x82014618}},
                                                 {{0x8201467C, 0x8201402C},
                                                  {0x82013FD0, 0x82014644},
                                                  {0x820134B0, 0x8201338C},
                                                  {0x82014668, 0x82014618}},
                                                 {{0x82014684, 0x82014678},
                                                  {0x82014680, 0x82014674},
                                                  {0x820134B0, 0x820134D4},
                                                  {0x82014668, 0x8201464C}},
                                                 {{0x8201467C, 0x82014678},
                                                  {0x82013FD0, 0x82014674},
                                                  {0x820134B0, 0x820134D4},
                                                  {0x82014668, 0x8201464C}}}}};

// Four images in one row: the x sources by cell, the y sources the same in every cell.
constexpr CellTable<4> kDisplayObject48{
    0x829AE0F8, XByCellYByRange<4>({{{0x82013FD4, 0x8201479C, 0x82014798, 0x82014794},
                                     {0x82014790, 0x8201478C, 0x82014588, 0x82014788},
                                     {0x82014784, 0x82014780, 0x8201477C, 0x82014778},
                                     {0x82014774, 0x82014770, 0x8201476C, 0x82014768}}},
                                   {{0, 3, {0x82000B48, 0x82013CD0, 0x8201339C, 0x82013628}}})};

// The check goes by name, so a new table is covered only once it is added here. It runs on the
// finished cells, which means that addresses computed by a rule or spread from a grid are tested
// like those written out by hand.
static_assert(SourcesValid(kDisplayObject25) && SourcesValid(kSheet4x2) &&
              SourcesValid(kDisplayObject29) && SourcesValid(kDisplayObject30) &&
              SourcesValid(kDisplayObject33) && SourcesValid(kDisplayObject46Variant) &&
              SourcesValid(kDisplayObject48));
// A cell takes 32 bytes, four pairs of 4-byte words, so the end follows from the start and the
// cell count: 0x829AC1D8 + 18 * 32 = 0x829AC418, and 0x829AC638 + 8 * 32 = 0x829AC738. A wrong
// count or start address stops the build here instead of writing over whatever follows the table.
static_assert(kDisplayObject25.end() == 0x829AC418 && kSheet4x2.end() == 0x829AC738 &&
              kDisplayObject33.end() == 0x829AD138 && kDisplayObject46Variant.end() == 0x829ADB18 &&
              kDisplayObject48.end() == 0x829AE178);
// The 29 and 30 tables are adjacent: one ends where the other begins.
static_assert(kDisplayObject29.end() == kDisplayObject30.table &&
              kDisplayObject30.end() == 0x829ACC98);

}  // namespace

// Cells are written out one by one because they follow no regular grid. Many share sources: the
// word at 0x82014274 feeds cells 3, 4, 5, 9, 10, 11 and 15, and in cell 10 it supplies both halves
// of the first pair. To change one cell, point it at another address; changing the shared word
// would alter the others too.
void InitDisplayObject25CellTable(Guest g) {
  FillCellTable(g, kDisplayObject25);
}
void InitSheetCellTable4x2(Guest g) {
  FillCellTable(g, kSheet4x2);
}
// Writes 9 * 32 = 288 bytes, up to 0x829ACBD8, which is the first byte of the next table. There is
// no gap, so a tenth cell would land on that table's cell 0.
void InitDisplayObject29CellTable(Guest g) {
  FillCellTable(g, kDisplayObject29);
}
// Writes the 192 bytes straight after the nine-cell table. The two fills touch separate bytes, so
// either may run first.
void InitDisplayObject30CellTable(Guest g) {
  FillCellTable(g, kDisplayObject30);
}
// Writes 6 * 32 = 192 bytes from 0x829AD078.
void InitDisplayObject33CellTable(Guest g) {
  FillCellTable(g, kDisplayObject33);
}
// Nothing here tests the variant flag: the table is filled in any case, and the choice is left to
// drawing. Cell 0 stands apart from the other six, with one address used twice in its third pair
// and again in its fourth; cells 1 to 6 all begin those pairs with 0x820134B0 and 0x82014668.
void InitDisplayObject46VariantCellTable(Guest g) {
  FillCellTable(g, kDisplayObject46Variant);
}
// The description needs 16 x sources but only 4 y sources, one for each pair of a cell. Its single
// range runs from 0 to 3 with both ends included, so it covers all four cells; if cells are added,
// the range must grow with them, or the new ones would have no y source.
void InitDisplayObject48CellTable(Guest g) {
  FillCellTable(g, kDisplayObject48);
}

}  // namespace qf
