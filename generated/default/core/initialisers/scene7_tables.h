// A seven-cell quad table (0x829B2038) and the base positions of the 47 items of scene 7
// (0x829CCF18).
#pragma once

#include <array>

#include "core/initialisers/table_initialiser.h"
#include "platform/guest_addresses.h"

namespace qf::init::scene7_tables {

// Describes two tables by the addresses of their source floats: seven quad cells written out one
// by one, and 47 positions produced by a rule. Cells 0, 1, 5 and 6 share size and offset and
// combine two U ranges with two V ranges. Cells 2 and 3 form a pair with one U range, and cell 4
// stands alone.
inline constexpr TableInitialiser<CellTable<7>> kQuadTable829B2038{
    0x82900208,
    {0x829B2038,
     {{{{0x82014028, 0x8201402C},
        {0x82014020, 0x82014024},
        {0x82013390, 0x82013390},
        {0x8291289C, 0x829128A0}},
       {{0x82014028, 0x8201400C},
        {0x82014020, 0x82014008},
        {0x82013390, 0x82013390},
        {0x8291289C, 0x829128A0}},
       {{0x8201401C, 0x8201402C},
        {0x82014DA0, 0x82014D9C},
        {0x820133F4, 0x820133F4},
        {0x829128A4, 0x829128A8}},
       {{0x8201401C, 0x82014D98},
        {0x82014DA0, 0x82014024},
        {0x820133F4, 0x820133F4},
        {0x829128A4, 0x829128A8}},
       {{0x8201401C, 0x82014D94},
        {0x82014D90, 0x82014008},
        {0x820133BC, 0x820133BC},
        {0x829128AC, 0x829128B0}},
       {{0x82014D8C, 0x8201402C},
        {0x82014D88, 0x82014024},
        {0x82013390, 0x82013390},
        {0x8291289C, 0x829128A0}},
       {{0x82014D8C, 0x8201400C},
        {0x82014D88, 0x82014008},
        {0x82013390, 0x82013390},
        {0x8291289C, 0x829128A0}}}}}};
inline constexpr TableInitialiser<PairTable<47>> kPositionTable829CCF18{
    0x82901F28, {0x829CCF18, PairsByRule<47>([](uint32_t k) {
                   // The tests run in order, so k <= 30 catches 30 alone. The x sources go down 4
                   // bytes per item but step over the floats used as y: k = 14 reads 0x82088FB4
                   // and k = 15 reads 0x82088FAC, leaving out 0x82088FB0. At k = 30 the rule would
                   // land on 0x82088F70, the y source, so x comes from elsewhere.
                   return k <= 14   ? Pair{0x82088FEC - 4 * k, 0x820886E0}
                          : k <= 29 ? Pair{0x82088FE8 - 4 * k, 0x82088FB0}
                          : k <= 30 ? Pair{0x82018404, 0x82088F70}
                          : k <= 44 ? Pair{0x82088FE8 - 4 * k, 0x82088F70}
                                    : Pair{0x82088FE8 - 4 * k, 0x82088FB0};
                 })}};

// Every source a float of the image or a formula of its table.
static_assert(SourcesValid(kQuadTable829B2038.data));
// 28 and 47 Set2Floats calls; the next globals begin at 0x829B2118 and 0x829CD090.
static_assert(Vec2Count(kQuadTable829B2038.data) == 28);
static_assert(kQuadTable829B2038.data.end() == 0x829B2118);
// 47 pairs of 8 bytes are 0x178 bytes.
static_assert(kPositionTable829CCF18.data.end() == 0x829CD090);

inline constexpr auto kEntries = TableEntries<kQuadTable829B2038, kPositionTable829CCF18>();

}  // namespace qf::init::scene7_tables
