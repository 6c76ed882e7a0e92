// Quad tables of six animated display classes, back to back from 0x829AD138 to 0x829AD678.
#pragma once

#include <array>

#include "core/initialisers/table_initialiser.h"
#include "platform/guest_addresses.h"

namespace qf::init::quad_tables_3 {

// Describes six quad tables at compile time, each paired with the address of the initialiser that
// fills it. The hexadecimal operands are addresses of floats, not coordinates. A cell takes four
// pairs of them in a fixed order: top-left uv, bottom-right uv, size and offset, 32 bytes in all.
// The rules turn the cell index k into those addresses, with lists standing in where the addresses
// follow no single step. The assertions tie each table's end to the next start, so a changed cell
// count or table address stops the build.
inline constexpr std::array<Source, 9> kListATopLeftU = {0x82013F10, 0x82014530, 0x82014528,
                                                         0x82013FE0, 0x82014520, 0x82014518,
                                                         0x82013FD8, 0x82014510, 0x82014508};
// Must stay in step with the top-left list: entry k of both lists belongs to cell k. Cell 1, for
// example, runs in U from the float at 0x82014530 to the one at 0x8201452C.
inline constexpr std::array<Source, 9> kListABottomRightU = {0x82014534, 0x8201452C, 0x82014000,
                                                             0x82014524, 0x8201451C, 0x82013FDC,
                                                             0x82014514, 0x8201450C, 0x82013F0C};
inline constexpr TableInitialiser<CellTable<9>> kQuadTable829AD138{
    0x828F3AC0, {0x829AD138, CellsByRule<9>([](uint32_t k) {
                   // Only U changes with k; the nine cells share one V range, one offset and a
                   // size whose two halves come from the same float.
                   return Cell{Pair{kListATopLeftU[k], 0x82014150},
                               Pair{kListABottomRightU[k], 0x82014354},
                               Pair{0x820134B0, 0x820134B0}, Pair{0x829127DC, 0x829127E0}};
                 })}};
inline constexpr TableInitialiser<CellTable<12>> kQuadTable829AD258{
    0x828F3FC0,
    {0x829AD258, CellsByRule<12>([](uint32_t k) {
       // Cells 2 to 11 walk down the floats 8 bytes at a time: k = 2 reads U from 0x82014584 and
       // 0x82014580, k = 11 from 0x8201453C and 0x82014538. Cells 0 and 1 share one U range and
       // differ in V, and they have their own height and y offset.
       return Cell{k >= 2 && k <= 11 ? Pair{0x82014594 - 8 * k, 0x82014334}
                   : k == 0          ? Pair{0x82014590, 0x82014334}
                                     : Pair{0x82014590, 0x82014320},
                   k >= 2 && k <= 11 ? Pair{0x82014590 - 8 * k, 0x82014314}
                   : k == 0          ? Pair{0x8201458C, 0x82014324}
                                     : Pair{0x8201458C, 0x82014314},
                   k >= 2 && k <= 11 ? Pair{0x82013530, 0x82013534} : Pair{0x82013530, 0x82014588},
                   k >= 2 && k <= 11 ? Pair{0x829127E4, 0x829127E8} : Pair{0x829127E4, 0x829127EC}};
     })}};
inline constexpr TableInitialiser<CellTable<7>> kQuadTable829AD3D8{
    0x828F4780, {0x829AD3D8, CellsByRule<7>([](uint32_t k) {
                   // The left and right U sources alternate in memory, 4 bytes apart: k = 0 uses
                   // 0x820145C8 and 0x820145C4, k = 6 uses 0x82014598 and 0x82014594.
                   return Cell{Pair{0x820145C8 - 8 * k, 0x82013F58},
                               Pair{0x820145C4 - 8 * k, 0x82013F50}, Pair{0x82013420, 0x8201337C},
                               Pair{0x829127F0, 0x829127F4}};
                 })}};
// Two tables below index these lists, so an edit here changes the uv of both.
inline constexpr std::array<Source, 3> kListCTopLeftU = {0x82014060, 0x820145D8, 0x820142A4};
inline constexpr std::array<Source, 3> kListCBottomRightU = {0x820145DC, 0x820145D4, 0x82014080};
inline constexpr TableInitialiser<CellTable<3>> kQuadTable829AD4B8{
    0x828F4AD8, {0x829AD4B8, CellsByRule<3>([](uint32_t k) {
                   // The third cell (k = 2) takes its offset from another pair of floats than the
                   // first two.
                   return Cell{
                       Pair{kListCTopLeftU[k], 0x8200E03C}, Pair{kListCBottomRightU[k], 0x82013FD0},
                       Pair{0x82013420, 0x8201338C},
                       k <= 1 ? Pair{0x829127F8, 0x829127FC} : Pair{0x820145CC, 0x820145D0}};
                 })}};
inline constexpr TableInitialiser<CellTable<3>> kQuadTable829AD518{
    0x828F4C98, {0x829AD518, CellsByRule<3>([](uint32_t k) {
                   // Same uv and size sources as the table before; here one offset pair serves all
                   // three cells.
                   return Cell{Pair{kListCTopLeftU[k], 0x8200E03C},
                               Pair{kListCBottomRightU[k], 0x82013FD0},
                               Pair{0x82013420, 0x8201338C}, Pair{0x82912800, 0x82912804}};
                 })}};
inline constexpr TableInitialiser<CellTable<8>> kQuadTable829AD578{
    0x828F4E50, {0x829AD578, CellsByRule<8>([](uint32_t k) {
                   // Cell 0 is a case of its own because the rule would give 0x82013F50, the
                   // bottom V source, where the left U is at 0x82013F54. From k = 1 the rule
                   // holds: 0x82013F48, down to 0x82013F18 at k = 7.
                   return Cell{k >= 1 && k <= 7 ? Pair{0x82013F50 - 8 * k, 0x82013F58}
                                                : Pair{0x82013F54, 0x82013F58},
                               Pair{0x82013F4C - 8 * k, 0x82013F50}, Pair{0x8201337C, 0x8201337C},
                               Pair{0x82912808, 0x8291280C}};
                 })}};

// Every source a float of the image or a formula of its table.
static_assert(SourcesValid(kQuadTable829AD138.data) && SourcesValid(kQuadTable829AD258.data) &&
              SourcesValid(kQuadTable829AD3D8.data) && SourcesValid(kQuadTable829AD4B8.data) &&
              SourcesValid(kQuadTable829AD518.data) && SourcesValid(kQuadTable829AD578.data));
// Back to back from 0x829AD138 up to the next table at 0x829AD678.
static_assert(kQuadTable829AD138.data.end() == kQuadTable829AD258.data.table &&
              kQuadTable829AD258.data.end() == kQuadTable829AD3D8.data.table &&
              kQuadTable829AD3D8.data.end() == kQuadTable829AD4B8.data.table &&
              kQuadTable829AD4B8.data.end() == kQuadTable829AD518.data.table &&
              kQuadTable829AD518.data.end() == kQuadTable829AD578.data.table &&
              kQuadTable829AD578.data.end() == 0x829AD678);

inline constexpr auto kEntries =
    TableEntries<kQuadTable829AD138, kQuadTable829AD258, kQuadTable829AD3D8, kQuadTable829AD4B8,
                 kQuadTable829AD518, kQuadTable829AD578>();

}  // namespace qf::init::quad_tables_3
