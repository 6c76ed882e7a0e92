// Function-table entries of the graphics object classes: the routines that guest data (their
// virtual tables) or guest code reaches by address.
#pragma once

#include <array>

#include "core/graphics/graphics_object.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers, at compile time, what makes the graphics object classes reachable from guest code. Each
// routine entry names a routine declared with its guest address in graphics_object.h, so the
// address is kept there and not repeated here. Deleting destructors have no such declaration and
// come from address rows instead. Both kinds are joined into one function list, while the class
// tables, which tie virtual slots to routines, form a separate list.
inline constexpr auto kGraphicsRoutines = std::to_array<rex::GuestFunctionRecord>({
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
    QF_ROUTINE_ENTRY(GraphicsObjectRotatedQuad::Construct),
    QF_ROUTINE_ENTRY(GraphicsObjectFixedRect::Construct),
    QF_ROUTINE_ENTRY(GraphicsObjectBandStrip::Draw),
    QF_ROUTINE_ENTRY(GraphicsObjectBandStrip::Construct),
    QF_ROUTINE_ENTRY(GraphicsObjectBandStrip::Destruct),
    QF_ROUTINE_ENTRY(GraphicsObjectBandStrip::UpdateVertices),
});

// Deleting destructors of the graphics objects: rows {address, destructor}.
inline constexpr DeletingDestructorOf kGraphicsDeletingDestructors[] = {
    {0x82429698, &GraphicsObject::Destruct},
    {0x82429B18, &GraphicsObjectBandStrip::Destruct},
};

// The 23 routines and the 2 destructor rows give 25 entries. Only the base and the band strip have
// a row, as only they define a Destruct; the strip's frees its two vectors before running the
// base's.
inline constexpr auto kGraphicsFunctions = rex::JoinFunctionLists(
    kGraphicsRoutines, rex::RowEntries<DeletingDestructorRow, kGraphicsDeletingDestructors>());

// Holds pointers, not copies: the tables are inline constexpr objects, so each has one address
// program-wide.
inline constexpr auto kGraphicsClassTables = std::to_array<const rex::ClassTable*>({
    &kGraphicsObjectClass,
    &kGraphicsObjectQuadClass,
    &kGraphicsObjectRotatedQuadClass,
    &kGraphicsObjectFixedRectClass,
    &kGraphicsObjectBandStripClass,
});

}  // namespace qf
