// Function-table entries of the graphics object classes: the routines that guest data (their
// virtual tables) or guest code reaches by address.
#pragma once

#include <array>

#include "core/graphics/graphics_object.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kGraphicsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x82428A18, GraphicsObject::Destruct),
    QF_ENTRY(0x82428A60, GraphicsObject::ResetMaterial),
    QF_ENTRY(0x82428B08, GraphicsObjectReleaseTextures),
    QF_ENTRY(0x82428B40, GraphicsObject::LoadTextureFile),
    QF_ENTRY(0x82428BA8, GraphicsObjectCreateTextures),
    QF_ENTRY(0x82428D70, GraphicsObject::CreateTexturesFromImageFile),
    QF_ENTRY(0x82428DB8, SetBlendAlphaAt100),
    QF_ENTRY(0x82428DC0, SetBlendAdditiveAt100),
    QF_ENTRY(0x82428DC8, GraphicsObject::Construct),
    QF_ENTRY(0x82428E40, ApplyGraphicsObjectRenderStates),
    QF_ENTRY(0x82428F88, GraphicsObjectQuad::UpdateVertices),
    QF_ENTRY(0x82429078, GraphicsObjectQuad::Draw),
    QF_ENTRY(0x82429190, GraphicsObjectRotatedQuad::UpdateVertices),
    QF_ENTRY(0x82429348, GraphicsObjectRotatedQuad::Draw),
    QF_ENTRY(0x82429460, GraphicsObjectFixedRect::UpdateVertices),
    QF_ENTRY(0x82429498, GraphicsObjectFixedRect::Draw),
    QF_ENTRY(0x824295B0, GraphicsObjectQuad::Construct),
    QF_ENTRY(0x82429698, GraphicsObject::DeletingDestructor),
    QF_ENTRY(0x82429700, GraphicsObjectRotatedQuad::Construct),
    QF_ENTRY(0x824297E8, GraphicsObjectFixedRect::Construct),
    QF_ENTRY(0x824298C0, GraphicsObjectBandStrip::Draw),
    QF_ENTRY(0x82429A08, GraphicsObjectBandStrip::Construct),
    QF_ENTRY(0x82429A80, GraphicsObjectBandStrip::Destruct),
    QF_ENTRY(0x82429B18, GraphicsObjectBandStrip::DeletingDestructor),
    QF_ENTRY(0x82429B68, GraphicsObjectBandStrip::UpdateVertices),
});

}  // namespace qf
