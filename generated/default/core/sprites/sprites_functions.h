// Function-table entries of the sprite families (quad sprites, frame sprites, growable vertex
// arrays): the routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/sprites/frame_sprite.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/vector16.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kSpritesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x82422020, QuadSprite::Destruct),
    QF_ENTRY(0x824220B8, SetBlendSubtractAt48),
    QF_ENTRY(0x82422A00, QuadSpriteA::Construct),
    QF_ENTRY(0x82422AC0, QuadSpriteA::Place),
    QF_ENTRY(0x82422AF0, QuadSpriteB::Construct),
    QF_ENTRY(0x82422F20, QuadSpriteC::Construct),
    QF_ENTRY(0x82420F68, FrameSprite::Destruct),
    QF_ENTRY(0x824212A8, FrameSprite::CurrentFrameRecord),
    QF_ENTRY(0x824212E0, SetFrameFromTable),
    QF_ENTRY(0x82421680, FrameSpriteRect::Construct),
    QF_ENTRY(0x82421B18, FrameSpriteStrip::Construct),
    QF_ENTRY(0x82421BA8, FrameSpriteStrip::Destruct),
    QF_ENTRY(0x82421C40, Vector16Push),
});

}  // namespace qf
