// Function-table entries of the sprite families (quad sprites, frame sprites, sprite objects,
// growable vertex arrays): the routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/sprites/frame_sprite.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_a.h"
#include "core/sprites/sprite_object_b.h"
#include "core/sprites/sprite_object_c.h"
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
    QF_ENTRY(0x82425978, SpriteObject::Destruct),
    QF_ENTRY(0x824259C0, SpriteObjectInitBase),
    QF_ENTRY(0x82425AB8, SpriteObjectSetCell),
    QF_ENTRY(0x82425B80, SetBlendAdditiveAt72),
    QF_ENTRY(0x82425B88, SpriteObjectRestartAnimation),
    QF_ENTRY(0x82425BB8, SpriteObjectResumeHold),
    QF_ENTRY(0x82425BE0, SpriteObjectStepAnimation),
    QF_ENTRY(0x82425D50, SpriteObjectA::RefreshAltPalette2),
    QF_ENTRY(0x82425D80, SpriteObjectA::WantsPass0),
    QF_ENTRY(0x82425DA8, SpriteObjectA::WantsPass1),
    QF_ENTRY(0x82425DB0, SpriteObject::DeletingDestructor),
    QF_ENTRY(0x82425E18, SpriteObjectSelectPage),
    QF_ENTRY(0x82425E50, SpriteObject::EmptyVirtual),
    QF_ENTRY(0x82425E58, SpriteObjectApplyRenderStates),
    QF_ENTRY(0x82426090, SpriteObjectPlayAnimation),
    QF_ENTRY(0x824260C8, SpriteObjectSetFrame),
    QF_ENTRY(0x82426118, SpriteObjectIsEnteringFrame),
    QF_ENTRY(0x82426138, SpriteObjectA::InitFields),
    QF_ENTRY(0x824262C8, SpriteObjectA::Draw),
    QF_ENTRY(0x82426690, SpriteObjectA::DrawPass0),
    QF_ENTRY(0x824266AC, SpriteObjectA::EmptyVirtual),
    QF_ENTRY(0x824266B0, SpriteObjectA::DrawPass1),
    QF_ENTRY(0x82426940, SpriteObjectB::InitFields),
    QF_ENTRY(0x82426A20, SpriteObjectB::UpdateVertices),
    QF_ENTRY(0x82426C38, SpriteObjectB::Draw),
    QF_ENTRY(0x82426D20, SpriteObjectB::DrawPass0),
    QF_ENTRY(0x82426D3C, SpriteObjectB::EmptyVirtual),
    QF_ENTRY(0x82426D40, SpriteObjectB::DrawPass1),
    QF_ENTRY(0x82426ED0, SpriteObjectBindPack),
    QF_ENTRY(0x82426FC8, SpriteObject::Construct),
    QF_ENTRY(0x82427108, SpriteObjectA::DeletingDestructor),
    QF_ENTRY(0x82427198, SpriteObjectAttachData),
    QF_ENTRY(0x824272D0, SpriteObjectA::UpdateVertices),
    QF_ENTRY(0x824276E0, SpriteObjectB::Construct),
    QF_ENTRY(0x824277B0, SpriteObjectB::GetEffectFlag),
    QF_ENTRY(0x824277B8, SpriteObjectB::DeletingDestructor),
    QF_ENTRY(0x82427828, SpriteObjectCreateTexture64),
    QF_ENTRY(0x82427890, SpriteObjectAttachIfData),
    QF_ENTRY(0x8242789C, SpriteObjectC::EmptyVirtual),
    QF_ENTRY(0x824278A0, SpriteObjectC::Draw),
    QF_ENTRY(0x824279B8, SpriteObjectC::InitFields),
    QF_ENTRY(0x82427A38, SpriteObjectC::Construct),
    QF_ENTRY(0x82427AD8, SpriteObjectC::Destruct),
    QF_ENTRY(0x82427B60, SpriteObjectC::DeletingDestructor),
    QF_ENTRY(0x82427BB0, SpriteObjectC::UpdateVertices),
});

}  // namespace qf
