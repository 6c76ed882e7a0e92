// Two frame lists of animated display objects at 0x829132D0 and 0x829132E0.
#pragma once

#include <array>

#include "core/initialisers/table_initialiser.h"
#include "platform/guest_addresses.h"

namespace qf::init::frame_lists_4 {

inline constexpr TableInitialiser<FrameTable<1>> kFrameList829132D0{
    0x828F5898, {0x829132D0, {}, {}, Repeat<1>({addr::kCoordLow, addr::kCoordLow})}};
inline constexpr TableInitialiser<FrameTable<9>> kFrameList829132E0{
    0x828F58B8,
    {0x829132E0,
     {1, 2, 3, 4, 5, 6, 7, 8},
     {4, 4, 4, 4, 4, 4, 4, 4},
     Repeat<9>({addr::kCoordLow, addr::kCoordLow})}};

// Four bytes that belong to neither list follow each.
static_assert(kFrameList829132D0.data.end() + 4 == kFrameList829132E0.data.table);
static_assert(kFrameList829132E0.data.end() + 4 == 0x82913350);

inline constexpr auto kEntries = TableEntries<kFrameList829132D0, kFrameList829132E0>();

}  // namespace qf::init::frame_lists_4
