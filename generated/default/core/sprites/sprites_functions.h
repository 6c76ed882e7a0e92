// Function-table entries of the sprite families (quad sprites, frame sprites, sprite objects,
// growable vertex arrays): the routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/shared/deleting_destructor.h"
#include "core/sprites/frame_sprite.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_a.h"
#include "core/sprites/sprite_object_b.h"
#include "core/sprites/sprite_object_c.h"
#include "core/sprites/vector16.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// An entry needs a routine that was declared with a guest address. Vector16Size, Vector16Resize
// and Vector16Free are plain functions without one, so they have no entry here, and C++ code calls
// them directly. SpriteObjectA and SpriteObjectB have their deleting destructors in this list,
// while those of SpriteObject and SpriteObjectC come from the address rows below, since
// SpriteObjectC's is only an alias of a template instance and carries no address of its own. The
// EmptyVirtual routines are listed class by class because they sit at different addresses:
// 0x82426D3C for SpriteObjectB, 0x8242789C for SpriteObjectC. The array takes its length from the
// entries.
inline constexpr auto kSpritesRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(QuadSprite::Destruct),
    QF_ROUTINE_ENTRY(SetBlendSubtractAt48),
    QF_ROUTINE_ENTRY(QuadSpriteA::Construct),
    QF_ROUTINE_ENTRY(QuadSpriteA::Place),
    QF_ROUTINE_ENTRY(QuadSpriteB::Construct),
    QF_ROUTINE_ENTRY(QuadSpriteC::Construct),
    QF_ROUTINE_ENTRY(FrameSprite::Destruct),
    QF_ROUTINE_ENTRY(FrameSprite::CurrentFrameRecord),
    QF_ROUTINE_ENTRY(SetFrameFromTable),
    QF_ROUTINE_ENTRY(FrameSpriteRect::Construct),
    QF_ROUTINE_ENTRY(FrameSpriteStrip::Construct),
    QF_ROUTINE_ENTRY(FrameSpriteStrip::Destruct),
    QF_ROUTINE_ENTRY(Vector16Push),
    QF_ROUTINE_ENTRY(Vector16Clear),
    QF_ROUTINE_ENTRY(Vector16Insert),
    QF_ROUTINE_ENTRY(SpriteObject::Destruct),
    QF_ROUTINE_ENTRY(SpriteObjectInitBase),
    QF_ROUTINE_ENTRY(SpriteObjectSetCell),
    QF_ROUTINE_ENTRY(SetBlendAdditiveAt72),
    QF_ROUTINE_ENTRY(SpriteObjectRestartAnimation),
    QF_ROUTINE_ENTRY(SpriteObjectResumeHold),
    QF_ROUTINE_ENTRY(SpriteObjectStepAnimation),
    QF_ROUTINE_ENTRY(SpriteObjectA::RefreshAltPalette2),
    QF_ROUTINE_ENTRY(SpriteObjectA::WantsPass0),
    QF_ROUTINE_ENTRY(SpriteObjectA::WantsPass1),
    QF_ROUTINE_ENTRY(SpriteObjectSelectPage),
    QF_ROUTINE_ENTRY(SpriteObject::EmptyVirtual),
    QF_ROUTINE_ENTRY(SpriteObjectApplyRenderStates),
    QF_ROUTINE_ENTRY(SpriteObjectPlayAnimation),
    QF_ROUTINE_ENTRY(SpriteObjectSetFrame),
    QF_ROUTINE_ENTRY(SpriteObjectIsEnteringFrame),
    QF_ROUTINE_ENTRY(SpriteObjectA::InitFields),
    QF_ROUTINE_ENTRY(SpriteObjectA::Draw),
    QF_ROUTINE_ENTRY(SpriteObjectA::DrawPass0),
    QF_ROUTINE_ENTRY(SpriteObjectA::EmptyVirtual),
    QF_ROUTINE_ENTRY(SpriteObjectA::DrawPass1),
    QF_ROUTINE_ENTRY(SpriteObjectB::InitFields),
    QF_ROUTINE_ENTRY(SpriteObjectB::UpdateVertices),
    QF_ROUTINE_ENTRY(SpriteObjectB::Draw),
    QF_ROUTINE_ENTRY(SpriteObjectB::DrawPass0),
    QF_ROUTINE_ENTRY(SpriteObjectB::EmptyVirtual),
    QF_ROUTINE_ENTRY(SpriteObjectB::DrawPass1),
    QF_ROUTINE_ENTRY(SpriteObjectBindPack),
    QF_ROUTINE_ENTRY(SpriteObject::Construct),
    QF_ROUTINE_ENTRY(SpriteObjectA::DeletingDestructor),
    QF_ROUTINE_ENTRY(SpriteObjectAttachData),
    QF_ROUTINE_ENTRY(SpriteObjectA::UpdateVertices),
    QF_ROUTINE_ENTRY(SpriteObjectB::Construct),
    QF_ROUTINE_ENTRY(SpriteObjectB::GetEffectFlag),
    QF_ROUTINE_ENTRY(SpriteObjectB::DeletingDestructor),
    QF_ROUTINE_ENTRY(SpriteObjectCreateTexture64),
    QF_ROUTINE_ENTRY(SpriteObjectAttachIfData),
    QF_ROUTINE_ENTRY(SpriteObjectC::EmptyVirtual),
    QF_ROUTINE_ENTRY(SpriteObjectC::Draw),
    QF_ROUTINE_ENTRY(SpriteObjectC::InitFields),
    QF_ROUTINE_ENTRY(SpriteObjectC::Construct),
    QF_ROUTINE_ENTRY(SpriteObjectC::Destruct),
    QF_ROUTINE_ENTRY(SpriteObjectC::UpdateVertices),
});

// Deleting destructors of the sprite classes: rows {address, destructor}. (SpriteObjectA and B
// release their own members first, then run SpriteObject's.)
inline constexpr DeletingDestructorOf kSpriteDeletingDestructors[] = {
    {0x82425DB0, &SpriteObject::Destruct},
    {0x82427B60, &SpriteObjectC::Destruct},
};

// Joins the named routines with one entry for each deleting-destructor row, so both kinds are
// found through a single list. SpriteObjectC shows why the two are kept apart: its plain
// destructor is the entry at 0x82427AD8 in the first list, and the row at 0x82427B60 wraps that
// same function as the deleting form. A new routine declared with an address belongs in
// kSpritesRoutines; a deleting destructor that merely wraps a Destruct needs a row with its
// address instead. Listing one address in both places would give it two entries. The class tables
// are a separate list and are not part of this one.
inline constexpr auto kSpritesFunctions = rex::JoinFunctionLists(
    kSpritesRoutines, rex::RowEntries<DeletingDestructorRow, kSpriteDeletingDestructors>());

// The sprite objects', then the frame sprites' and the quads' own lists (the lists tests plant).
inline constexpr auto kSpritesClassTables =
    rex::JoinClassLists(std::to_array<const rex::ClassTable*>({
                            &kSpriteObjectClass,
                            &kSpriteObjectAClass,
                            &kSpriteObjectBClass,
                            &kSpriteObjectCClass,
                        }),
                        kFrameSpriteClasses, kQuadSpriteClasses);

}  // namespace qf
