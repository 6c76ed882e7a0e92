// Frame lists of animated display objects from 0x82912DC0, twelve initialisers.
#pragma once

#include <array>

#include "core/initialisers/table_initialiser.h"
#include "platform/guest_addresses.h"

namespace qf::init::frame_lists_3 {

// Frame k from 1 to 29 gets cell k with a duration of 1. ByFrame starts at k = 1 because
// FillFrames writes only the offset of frame 0 and leaves its cell and duration as they are in
// memory.
inline constexpr TableInitialiser<FrameTable<30>> kFrameList82912DC0{
    0x828F3388,
    {0x82912DC0, ByFrame<30>([](uint32_t k) { return k; }), ByFrame<30>([](uint32_t) { return 1; }),
     Repeat<30>({addr::kCoordLow, addr::kCoordLow})}};
// Nine frames but eight listed values, since frame 0 has none: the first entry is frame 1, with
// cell 1 for 64, and the last is frame 8, with cell 5 for 8. Cells 2 and 3 come twice, in frames 2
// to 5.
inline constexpr TableInitialiser<FrameTable<9>> kFrameList82912F28{
    0x828F3970,
    {0x82912F28,
     {1, 2, 3, 2, 3, 1, 4, 5},
     {64, 8, 8, 8, 8, 8, 8, 8},
     Repeat<9>({addr::kCoordLow, addr::kCoordLow})}};
// With two frames, only frame 1 has a cell and duration to write, here cell 0 for 4; the four
// lists after it take cells 2, 4, 6 and 8 for 8 each.
inline constexpr TableInitialiser<FrameTable<2>> kFrameList82912F94{
    0x828F3D90, {0x82912F94, {0}, {4}, Repeat<2>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<2>> kFrameList82912FAC{
    0x828F3E00, {0x82912FAC, {2}, {8}, Repeat<2>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<2>> kFrameList82912FC4{
    0x828F3E70, {0x82912FC4, {4}, {8}, Repeat<2>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<2>> kFrameList82912FDC{
    0x828F3EE0, {0x82912FDC, {6}, {8}, Repeat<2>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<2>> kFrameList82912FF4{
    0x828F3F50, {0x82912FF4, {8}, {8}, Repeat<2>({addr::kCoordLow, addr::kCoordLow})}};
// The rule sees k from 1 up, so k <= 1 picks out frame 1 alone: it lasts 2, and frames 2 to 11
// last 4.
inline constexpr TableInitialiser<FrameTable<12>> kFrameList82913010{
    0x828F4380,
    {0x82913010, ByFrame<12>([](uint32_t k) { return k; }),
     ByFrame<12>([](uint32_t k) { return k <= 1 ? 2 : 4; }),
     Repeat<12>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<7>> kFrameList82913170{
    0x828F49C8,
    {0x82913170,
     {1, 2, 3, 4, 5, 6},
     ByFrame<7>([](uint32_t) { return 3; }),
     Repeat<7>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<3>> kFrameList829131C4{
    0x828F4C08, {0x829131C4, {1, 2}, {2, 2}, Repeat<3>({addr::kCoordLow, addr::kCoordLow})}};
// The same frames as the list before it, in a table of its own 36 bytes further on.
inline constexpr TableInitialiser<FrameTable<3>> kFrameList829131E8{
    0x828F4DC0, {0x829131E8, {1, 2}, {2, 2}, Repeat<3>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<8>> kFrameList82913210{
    0x828F50D8,
    {0x82913210, ByFrame<8>([](uint32_t k) { return k; }), ByFrame<8>([](uint32_t) { return 3; }),
     Repeat<8>({addr::kCoordLow, addr::kCoordLow})}};

// Seven lists back to back from 0x82912DC0, one word, a list up to 0x829130A0; three lists back to
// back from 0x82913170, one word, the last list.
static_assert(kFrameList82912DC0.data.end() == kFrameList82912F28.data.table &&
              kFrameList82912F28.data.end() == kFrameList82912F94.data.table &&
              kFrameList82912F94.data.end() == kFrameList82912FAC.data.table &&
              kFrameList82912FAC.data.end() == kFrameList82912FC4.data.table &&
              kFrameList82912FC4.data.end() == kFrameList82912FDC.data.table &&
              kFrameList82912FDC.data.end() == kFrameList82912FF4.data.table);
// end() is table + 12 * N, so 0x82912FF4 + 24 = 0x8291300C, and the skipped word leads to
// 0x82913010.
static_assert(kFrameList82912FF4.data.end() + 4 == kFrameList82913010.data.table);
// The 17-frame table kFrame17 starts at this address, so a longer list here would run into its
// first frame.
static_assert(kFrameList82913010.data.end() == 0x829130A0);
static_assert(kFrameList82913170.data.end() == kFrameList829131C4.data.table &&
              kFrameList829131C4.data.end() == kFrameList829131E8.data.table);
static_assert(kFrameList829131E8.data.end() + 4 == kFrameList82913210.data.table);

// A list takes part in kEntries only if it is named here; adding a constant above is not enough.
inline constexpr auto kEntries =
    TableEntries<kFrameList82912DC0, kFrameList82912F28, kFrameList82912F94, kFrameList82912FAC,
                 kFrameList82912FC4, kFrameList82912FDC, kFrameList82912FF4, kFrameList82913010,
                 kFrameList82913170, kFrameList829131C4, kFrameList829131E8, kFrameList82913210>();

}  // namespace qf::init::frame_lists_3
