// Frame lists of animated display objects from 0x82912BC8, five initialisers.
#pragma once

#include <array>

#include "core/initialisers/table_initialiser.h"
#include "platform/guest_addresses.h"

namespace qf::init::frame_lists_2 {

inline constexpr TableInitialiser<FrameTable<3>> kFrameList82912BC8{
    0x828F19A8, {0x82912BC8, {1, 2}, {3, 3}, Repeat<3>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<7>> kFrameList82912CC8{
    0x828F2570,
    {0x82912CC8, ByFrame<7>([](uint32_t k) { return k; }), ByFrame<7>([](uint32_t) { return 4; }),
     Repeat<7>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<6>> kFrameList82912D20{
    0x828F2880,
    {0x82912D20, ByFrame<6>([](uint32_t k) { return k; }), ByFrame<6>([](uint32_t) { return 4; }),
     Repeat<6>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<6>> kFrameList82912D68{
    0x828F2970,
    {0x82912D68, ByFrame<6>([](uint32_t k) { return k; }), ByFrame<6>([](uint32_t) { return 6; }),
     Repeat<6>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<1>> kFrameList82912DB0{
    0x828F2AE0, {0x82912DB0, {}, {}, Repeat<1>({addr::kCoordLow, addr::kCoordLow})}};

// One word that belongs to no list follows the first list, the second and the last; the lists
// at 0x82912D20, 0x82912D68 and 0x82912DB0 lie back to back.
static_assert(kFrameList82912BC8.data.end() + 4 == 0x82912BF0);
static_assert(kFrameList82912CC8.data.end() + 4 == kFrameList82912D20.data.table);
static_assert(kFrameList82912D20.data.end() == kFrameList82912D68.data.table &&
              kFrameList82912D68.data.end() == kFrameList82912DB0.data.table);
static_assert(kFrameList82912DB0.data.end() + 4 == 0x82912DC0);

inline constexpr auto kEntries =
    TableEntries<kFrameList82912BC8, kFrameList82912CC8, kFrameList82912D20, kFrameList82912D68,
                 kFrameList82912DB0>();

}  // namespace qf::init::frame_lists_2
