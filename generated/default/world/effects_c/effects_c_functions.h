// Function-table entries of the C family of effect objects and the element arrays of their
// display members.
#pragma once

#include <array>

#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/element_arrays.h"
#include "world/effects_c/free_ring_and_flash.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/effects_c/option_selector.h"
#include "world/effects_c/orbiting_rings.h"
#include "world/effects_c/owner_displays.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/effects_c/player_displays.h"

namespace qf {

// The option selector, the free ring, the flash and the falling piece's update.
inline constexpr auto kSelectorAndFlashRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(EffectC31::Construct),
    QF_ROUTINE_ENTRY(EffectC31::Destruct),
    QF_ROUTINE_ENTRY(EffectC31::UpdateMenu),
    QF_ROUTINE_ENTRY(CreateEffectC31),
    QF_ROUTINE_ENTRY(EffectC32::Construct),
    QF_ROUTINE_ENTRY(CreateEffectC32),
    QF_ROUTINE_ENTRY(EffectC33::Construct),
    QF_ROUTINE_ENTRY(EffectC33::Update),
    QF_ROUTINE_ENTRY(CreateEffectC33),
    QF_ROUTINE_ENTRY(EffectB27::Update),
});

// Routines named one by one because each has a body of its own; functions that differ only by a
// table row come in through RowEntries in kEffectsCFunctions. The list takes static members such
// as EffectC12::Update and free functions such as UpdateEffectC34 alike, so a member must keep its
// class name: a bare Update would not say which effect is meant. std::to_array counts the entries,
// so a new one needs no size changed, but its declaration has to be visible through the includes
// above. Put a routine either here or in kSelectorAndFlashRoutines, not in both, since the two are
// joined below.
inline constexpr auto kEffectsCRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(AllocateArray20),
    QF_ROUTINE_ENTRY(RowArrayReserve),
    QF_ROUTINE_ENTRY(Vec2ArrayReserve),
    QF_ROUTINE_ENTRY(ClearArray),
    QF_ROUTINE_ENTRY(RowArrayGrow),
    QF_ROUTINE_ENTRY(Vec2ArrayGrow),
    QF_ROUTINE_ENTRY(RowArrayPushBack),
    QF_ROUTINE_ENTRY(Vec2ArrayPushBack),
    QF_ROUTINE_ENTRY(CopyVertexRange),
    QF_ROUTINE_ENTRY(EmptyElementDestroyA),
    QF_ROUTINE_ENTRY(EmptyElementDestroyB),
    QF_ROUTINE_ENTRY(CreateEffectC01),
    QF_ROUTINE_ENTRY(CreateEffectC12),
    QF_ROUTINE_ENTRY(CreateEffectC15),
    QF_ROUTINE_ENTRY(CreateEffectC16),
    QF_ROUTINE_ENTRY(CreateEffectC17),
    QF_ROUTINE_ENTRY(CreateEffectC19),
    QF_ROUTINE_ENTRY(EffectC12::Update),
    QF_ROUTINE_ENTRY(EffectC15::Update),
    QF_ROUTINE_ENTRY(EffectC16::Update),
    QF_ROUTINE_ENTRY(EffectC17::Update),
    QF_ROUTINE_ENTRY(EffectC19::Update),
    QF_ROUTINE_ENTRY(EffectC49::Construct),
    QF_ROUTINE_ENTRY(EffectC49::Update),
    QF_ROUTINE_ENTRY(EffectC49::Draw),
    QF_ROUTINE_ENTRY(ConstructEffectC50),
    QF_ROUTINE_ENTRY(CreateEffectC49),
    QF_ROUTINE_ENTRY(CreateEffectC50),
    QF_ROUTINE_ENTRY(SpawnEffectsAcrossObject),
    QF_ROUTINE_ENTRY(CreateEffectImpactSet),
    QF_ROUTINE_ENTRY(CreateEffectC13),
    QF_ROUTINE_ENTRY(CreateEffectC14),
    QF_ROUTINE_ENTRY(CreateEffectC18),
    QF_ROUTINE_ENTRY(CreateEffectC24),
    QF_ROUTINE_ENTRY(CreateEffectC25),
    QF_ROUTINE_ENTRY(CreateEffectC26),
    QF_ROUTINE_ENTRY(CreateEffectC27),
    QF_ROUTINE_ENTRY(CreateEffectC28),
    QF_ROUTINE_ENTRY(CreateEffectC29),
    QF_ROUTINE_ENTRY(CreateEffectC30),
    QF_ROUTINE_ENTRY(CreateEffectC34),
    QF_ROUTINE_ENTRY(CreateEffectC38),
    QF_ROUTINE_ENTRY(CreateEffectC52),
    QF_ROUTINE_ENTRY(EffectC13::Construct),
    QF_ROUTINE_ENTRY(EffectC13::Update),
    QF_ROUTINE_ENTRY(EffectC14::Construct),
    QF_ROUTINE_ENTRY(EffectC14::Update),
    QF_ROUTINE_ENTRY(EffectC18::Construct),
    QF_ROUTINE_ENTRY(EffectC18::Update),
    QF_ROUTINE_ENTRY(ConstructEffectC34),
    QF_ROUTINE_ENTRY(UpdateEffectC34),
    QF_ROUTINE_ENTRY(ConstructEffectC38),
    QF_ROUTINE_ENTRY(UpdateEffectC38),
    QF_ROUTINE_ENTRY(ApplyEffectC38ScreenPoint),
    QF_ROUTINE_ENTRY(SyncEffectC38ToOwner),
    QF_ROUTINE_ENTRY(EffectC52::Construct),
    QF_ROUTINE_ENTRY(EffectC52::Draw),
    QF_ROUTINE_ENTRY(EffectC02::Construct),
    QF_ROUTINE_ENTRY(EffectC02::Update),
    QF_ROUTINE_ENTRY(CreateEffectC03),
    QF_ROUTINE_ENTRY(CreateEffectC04),
    QF_ROUTINE_ENTRY(CreateEffectC05),
    QF_ROUTINE_ENTRY(CreateEffectC06),
    QF_ROUTINE_ENTRY(CreateEffectC07),
    QF_ROUTINE_ENTRY(CreateEffectC39),
    QF_ROUTINE_ENTRY(CreateEffectC40),
    QF_ROUTINE_ENTRY(CreateEffectC41),
    QF_ROUTINE_ENTRY(CreateEffectC42),
    QF_ROUTINE_ENTRY(CreateEffectC43),
    QF_ROUTINE_ENTRY(CreateEffectC44),
    QF_ROUTINE_ENTRY(CreateEffectC45),
    QF_ROUTINE_ENTRY(CreateEffectC46),
    QF_ROUTINE_ENTRY(CreateEffectC47),
    QF_ROUTINE_ENTRY(CreateEffectC48),
    QF_ROUTINE_ENTRY(GetEffectAngle),
    QF_ROUTINE_ENTRY(CreateEffectC21),
    QF_ROUTINE_ENTRY(CreateEffectC23),
    QF_ROUTINE_ENTRY(EffectB21::Update),
    QF_ROUTINE_ENTRY(EffectC39::Update),
    // The paired owner displays, the player displays and the owner-sprite updates.
    QF_ROUTINE_ENTRY(CreateEffectC20AndC21),
    QF_ROUTINE_ENTRY(CreateEffectC22AndC23),
    QF_ROUTINE_ENTRY(EffectC43::Update),
    QF_ROUTINE_ENTRY(ConstructEffectC51),
    QF_ROUTINE_ENTRY(ConstructEffectC53),
    QF_ROUTINE_ENTRY(CreateEffectC51),
    QF_ROUTINE_ENTRY(CreateEffectC53),
    QF_ROUTINE_ENTRY(UpdateEffectC51),
});

// Joins the two handwritten lists with entries derived from constexpr tables. In RowEntries the
// first argument says how a row is turned into a function and the second names the table, so one
// row type can serve several tables: DeletingDestructorRow is used with six. The reverse also
// holds. number_rows::kNumberRows feeds both NumberRowConstructor and NumberRowDestructor, and
// owner_display::kClasses feeds both a constructor and an update row type, so editing a row in
// either table affects two groups of functions. A new table has no effect here until it gets its
// own RowEntries line. Both handwritten arrays must stay above this definition, which reads them
// at compile time.
inline constexpr auto kEffectsCFunctions = rex::JoinFunctionLists(
    kEffectsCRoutines, kSelectorAndFlashRoutines,
    rex::RowEntries<DeletingDestructorRow, kOptionSelectorDeletingDestructors>(),
    rex::RowEntries<EffectCConstructorRow, effect_c::kClasses>(),
    rex::RowEntries<DisplayMemberAccessorRow, kDisplayMemberAccessors>(),
    rex::RowEntries<EffectCTeardownRow, effect_c::kBodyTeardowns>(),
    rex::RowEntries<DeletingDestructorRow, kEffectCDeletingDestructors>(),
    rex::RowEntries<DeletingDestructorRow, kBoltDeletingDestructors>(),
    rex::RowEntries<ImpactCreatorRow, kImpactCreators>(),
    rex::RowEntries<NumberRowConstructor, number_rows::kNumberRows>(),
    rex::RowEntries<NumberRowDestructor, number_rows::kNumberRows>(),
    rex::RowEntries<DeletingDestructorRow, kHitEffectDeletingDestructors>(),
    rex::RowEntries<RingConstructorRow, effect_c::kRingLooks>(),
    rex::RowEntries<OwnerSpriteConstructorRow, owner_sprite::kClasses>(),
    rex::RowEntries<EffectCTeardownRow, owner_sprite::kTeardowns>(),
    rex::RowEntries<DeletingDestructorRow, kOwnerSpriteDeletingDestructors>(),
    rex::RowEntries<DisplayMemberAccessorRow, kRotatedDisplayMemberAccessors>(),
    rex::RowEntries<OwnerDisplayConstructorRow, owner_display::kClasses>(),
    rex::RowEntries<OwnerDisplayUpdateRow, owner_display::kClasses>(),
    rex::RowEntries<RotatedOwnerSpriteUpdate, owner_sprite::kRotatedUpdates>(),
    rex::RowEntries<HandleOwnerSpriteUpdate, owner_sprite::kHandleUpdates>(),
    rex::RowEntries<DeletingDestructorRow, kPlayerDisplayDeletingDestructors>());

// Class tables that are listed by hand, held as pointers, so each table stays a single object with
// static storage and is not copied here. The explicit element type gives the whole array one
// pointer type. Registering routines above does not add a class: a new effect with its own table
// needs its address here as well as its functions in the function lists. The two player_display
// tables are qualified because they live in a nested namespace, and they are named here one by one
// since that namespace contributes no kList to the join below.
inline constexpr auto kEffectCClasses = std::to_array<const rex::ClassTable*>({
    &kEffectC01Class,
    &kEffectC12Class,
    &kEffectC15Class,
    &kEffectC16Class,
    &kEffectC17Class,
    &kEffectC19Class,
    &kEffectC32Class,
    &kEffectC33Class,
    &kEffectImpactCoreClass,
    &kEffectC13Class,
    &kEffectC14Class,
    &kEffectC34Class,
    &kEffectC38Class,
    &kEffectC52Class,
    &kEffectC49Class,
    &kEffectC50Class,
    &kEffectC02Class,
    &player_display::kEffectC51Class,
    &player_display::kEffectC53Class,
    &kOwnerSpriteEffectObjectClass,
});
// Adds the class lists of the four table-driven groups to the handwritten one. The same four
// namespaces, effect_c, number_rows, owner_sprite and owner_display, also supply rows to
// kEffectsCFunctions, so a further group of this kind has to be added to both joins: number_rows,
// for example, gives its constructors and destructors there and its class tables here. A class
// already in one of the kList members should not be repeated in kEffectCClasses, or it would be
// passed to the join twice.
inline constexpr auto kEffectsCClassTables =
    rex::JoinClassLists(kEffectCClasses, effect_c::Classes::kList, number_rows::Classes::kList,
                        owner_sprite::Classes::kList, owner_display::Classes::kList);

}  // namespace qf
