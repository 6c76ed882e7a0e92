// Function-table entries of the frame sprite family and its growable vertex arrays: the routines
// that other subsystems' objects reach by address (constructors and destructors of the sprites
// they embed, the frame selection, the 16-byte vector append).
#pragma once

#include <array>

#include "core/frame_sprite.h"
#include "core/vector16.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kSpriteFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x82420F68, FrameSprite::Destruct),
    QF_ENTRY(0x824212A8, FrameSprite::CurrentFrameRecord),
    QF_ENTRY(0x824212E0, SetFrameFromTable),
    QF_ENTRY(0x82421680, FrameSpriteRect::Construct),
    QF_ENTRY(0x82421B18, FrameSpriteStrip::Construct),
    QF_ENTRY(0x82421BA8, FrameSpriteStrip::Destruct),
    QF_ENTRY(0x82421C40, Vector16Push),
});

}  // namespace qf
