// Frame lists of animated display objects from 0x829128B8, six initialisers.
#pragma once

#include <array>

#include "core/initialisers/table_initialiser.h"
#include "platform/guest_addresses.h"

namespace qf::init::frame_lists_1 {

// Describes six frame tables and pairs each with the guest address of its initialiser, then
// gathers them into one entry list. A table of N frames has N coordinate pairs but only N - 1
// numbers in each of the two lists before them, as here with 8 and 7.
inline constexpr TableInitialiser<FrameTable<8>> kFrameList829128B8{
    0x828EF708,
    {0x829128B8,
     {1, 2, 3, 4, 5, 6, 7},
     {3, 3, 2, 2, 2, 2, 2},
     Repeat<8>({addr::kCoordLow, addr::kCoordLow})}};
// The only list here whose pairs differ: the first coordinate has its own source in frames 1 to 7,
// while the second stays the same throughout.
inline constexpr TableInitialiser<FrameTable<8>> kFrameList82912918{
    0x828EF838,
    {0x82912918,
     {9, 10, 11, 12, 13, 14, 15},
     {3, 3, 2, 2, 2, 2, 2},
     {{{addr::kCoordLow, addr::kCoordLow},
       {0x82000E78, addr::kCoordLow},
       {0x8201239C, addr::kCoordLow},
       {0x820011E4, addr::kCoordLow},
       {0x82013608, addr::kCoordLow},
       {0x820123B0, addr::kCoordLow},
       {0x82012374, addr::kCoordLow},
       {0x820123B8, addr::kCoordLow}}}}};
inline constexpr TableInitialiser<FrameTable<8>> kFrameList82912978{
    0x828EF980,
    {0x82912978,
     {17, 18, 19, 20, 21, 22, 23},
     {3, 3, 2, 2, 2, 2, 2},
     Repeat<8>({addr::kCoordLow, addr::kCoordLow})}};
// The rule gives 2 for k up to 9 and 4 from k = 10 on. Fifteen frames take 180 bytes, ending at
// 0x82912A8C.
inline constexpr TableInitialiser<FrameTable<15>> kFrameList829129D8{
    0x828EFEF8,
    {0x829129D8,
     {1, 2, 3, 2, 3, 2, 3, 2, 3, 4, 5, 6, 7, 8},
     ByFrame<15>([](uint32_t k) { return k <= 9 ? 2 : 4; }),
     Repeat<15>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<2>> kFrameList82912A8C{
    0x828F0108, {0x82912A8C, {3}, {2}, Repeat<2>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<4>> kFrameList82912AA4{
    0x828F0178, {0x82912AA4, {6, 7, 8}, {2, 2, 2}, Repeat<4>({addr::kCoordLow, addr::kCoordLow})}};

// The six lists lie back to back, 12 bytes a frame.
static_assert(kFrameList829128B8.data.end() == kFrameList82912918.data.table &&
              kFrameList82912918.data.end() == kFrameList82912978.data.table &&
              kFrameList82912978.data.end() == kFrameList829129D8.data.table &&
              kFrameList829129D8.data.end() == kFrameList82912A8C.data.table &&
              kFrameList82912A8C.data.end() == kFrameList82912AA4.data.table);

// A list missing here would still pass the assertion above but would get no entry.
inline constexpr auto kEntries =
    TableEntries<kFrameList829128B8, kFrameList82912918, kFrameList82912978, kFrameList829129D8,
                 kFrameList82912A8C, kFrameList82912AA4>();

}  // namespace qf::init::frame_lists_1
