// Function-table entries of the graphics object classes: the routines that guest data (their
// virtual tables) or guest code reaches by address.
#pragma once

#include <array>

#include "core/graphics/graphics_object.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kGraphicsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(GraphicsObject::Destruct),
    QF_ROUTINE_ENTRY(GraphicsObject::ResetMaterial),
    QF_ROUTINE_ENTRY(GraphicsObjectReleaseTextures),
    QF_ROUTINE_ENTRY(GraphicsObject::LoadTextureFile),
    QF_ROUTINE_ENTRY(GraphicsObjectCreateTextures),
    QF_ROUTINE_ENTRY(GraphicsObject::CreateTexturesFromImageFile),
    QF_ROUTINE_ENTRY(SetBlendAlphaAt100),
    QF_ROUTINE_ENTRY(SetBlendAdditiveAt100),
    QF_ROUTINE_ENTRY(GraphicsObject::Construct),
    QF_ROUTINE_ENTRY(ApplyGraphicsObjectRenderStates),
    QF_ROUTINE_ENTRY(GraphicsObjectQuad::UpdateVertices),
    QF_ROUTINE_ENTRY(GraphicsObjectQuad::Draw),
    QF_ROUTINE_ENTRY(GraphicsObjectRotatedQuad::UpdateVertices),
    QF_ROUTINE_ENTRY(GraphicsObjectRotatedQuad::Draw),
    QF_ROUTINE_ENTRY(GraphicsObjectFixedRect::UpdateVertices),
    QF_ROUTINE_ENTRY(GraphicsObjectFixedRect::Draw),
    QF_ROUTINE_ENTRY(GraphicsObjectQuad::Construct),
    QF_ROUTINE_ENTRY(GraphicsObject::DeletingDestructor),
    QF_ROUTINE_ENTRY(GraphicsObjectRotatedQuad::Construct),
    QF_ROUTINE_ENTRY(GraphicsObjectFixedRect::Construct),
    QF_ROUTINE_ENTRY(GraphicsObjectBandStrip::Draw),
    QF_ROUTINE_ENTRY(GraphicsObjectBandStrip::Construct),
    QF_ROUTINE_ENTRY(GraphicsObjectBandStrip::Destruct),
    QF_ROUTINE_ENTRY(GraphicsObjectBandStrip::DeletingDestructor),
    QF_ROUTINE_ENTRY(GraphicsObjectBandStrip::UpdateVertices),
});

}  // namespace qf
