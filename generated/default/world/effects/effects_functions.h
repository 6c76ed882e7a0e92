// Function-table entries of the effect objects' shared pieces.
#pragma once

#include <array>

#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/effects/effect_creators.h"
#include "world/effects/effect_object.h"
#include "world/effects/effect_steps.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawn_rows.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects/layered_draws.h"
#include "world/effects/rising_popups.h"
#include "world/effects/screen_panels.h"

namespace qf {

// Binds the effect routines and classes to their guest addresses as constant arrays, joined at
// compile time. Routines written one by one are entered by hand in kEffectsRoutines, while
// families generated from row tables are expanded when kEffectsFunctions joins them all. Class
// tables travel in a list of their own, kEffectsClassTables, because an effect object carries the
// address of its class's table and its steps are reached through that. A routine goes in either by
// hand or through its row, not both ways, or its address would be entered twice.
inline constexpr auto kEffectsRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(EffectObject::Construct),
    QF_ROUTINE_ENTRY(EffectObject::IsUnmirrored),
    QF_ROUTINE_ENTRY(SpriteEffectObject::Update),
    QF_ROUTINE_ENTRY(SpriteEffectObject::UpdateFrameSynced),
    QF_ROUTINE_ENTRY(SpriteEffectObject::SyncSpriteFrame),
    QF_ROUTINE_ENTRY(SpriteEffectObject::DrawSprite),
    QF_RAW_ENTRY(SpriteEffectObject::PlayAnimationAddress, SpriteEffectObject::PlayAnimation),
    QF_RAW_ENTRY(SpriteEffectObject::RestartAnimationAddress, SpriteEffectObject::RestartAnimation),
    QF_RAW_ENTRY(SpriteEffectObject::ResumeAnimationAddress, SpriteEffectObject::ResumeAnimation),
    QF_RAW_ENTRY(SpriteEffectObject::SetFrameAddress, SpriteEffectObject::SetFrame),
    QF_RAW_ENTRY(SpriteEffectObject::IsFrameReachedAddress, SpriteEffectObject::IsFrameReached),
    QF_ROUTINE_ENTRY(SpriteEffectObject::SetFrame0),
    QF_ROUTINE_ENTRY(SpriteEffectObject::SetFrame1),
    QF_ROUTINE_ENTRY(SpriteEffectObject::SetFrame5),
    QF_ROUTINE_ENTRY(SpriteEffectObject::IsAnimationFinished),
    QF_ROUTINE_ENTRY(SpriteEffectObject::IsAnimationHeld),
    QF_ROUTINE_ENTRY(SpriteEffectObject::IsFrameAdvanced),
    QF_ROUTINE_ENTRY(SpriteEffectObject::SetPlayOnce),
    QF_ROUTINE_ENTRY(SpriteEffectObjectB::SyncSpriteFrame),
    QF_ROUTINE_ENTRY(SpriteEffectObjectB::Draw),
    QF_ROUTINE_ENTRY(DrawSpriteDisplayEffect),
    QF_ROUTINE_ENTRY(DrawWithSceneTint),
    QF_ROUTINE_ENTRY(SetEffectTintFromOwner),
    QF_ROUTINE_ENTRY(EffectC31::Draw),
    QF_ROUTINE_ENTRY(EffectB23::Construct),
    QF_ROUTINE_ENTRY(EffectB23::Update),
    QF_ROUTINE_ENTRY(EffectB23::Draw),
    QF_ROUTINE_ENTRY(EffectB24::Construct),
    QF_ROUTINE_ENTRY(EffectB24::Update),
    QF_ROUTINE_ENTRY(EffectB24::Draw),
    QF_ROUTINE_ENTRY(TimedFallStep),
    QF_ROUTINE_ENTRY(ShrinkingFallStep),
    QF_ROUTINE_ENTRY(ShrinkingVerticalStep),
    QF_ROUTINE_ENTRY(TimedStep),
    QF_ROUTINE_ENTRY(GrowingSpriteUpdate),
    QF_ROUTINE_ENTRY(GrowingTrailUpdate),
    QF_ROUTINE_ENTRY(HomingArcStep),
    QF_ROUTINE_ENTRY(HomingShrinkStep),
    QF_ROUTINE_ENTRY(BounceStep),
    QF_ROUTINE_ENTRY(RandomLoopStep),
    QF_ROUTINE_ENTRY(EffectC34::Draw),
    QF_ROUTINE_ENTRY(DestroyEffectB22),
    QF_ROUTINE_ENTRY(DestroyEffectC08),
    QF_ROUTINE_ENTRY(DestroySpriteDisplayEffect),
    QF_ROUTINE_ENTRY(GetDisplayAt916),
    QF_ROUTINE_ENTRY(GetDisplayAt756),
    QF_ROUTINE_ENTRY(SetMembersDrawLayer),
    QF_ROUTINE_ENTRY(EffectB16::GetRotation),
    QF_ROUTINE_ENTRY(DrawDisplayAt388UnlessMode1),
    QF_ROUTINE_ENTRY(DrawDisplayAt388),
    QF_ROUTINE_ENTRY(EffectB13::Draw),
    QF_ROUTINE_ENTRY(DrawScaledSpriteAt388),
    QF_ROUTINE_ENTRY(EffectB09::Step),
    QF_ROUTINE_ENTRY(EffectB14::Step),
    QF_ROUTINE_ENTRY(EffectB16::Step),
    QF_ROUTINE_ENTRY(EffectB22::Update),
    QF_ROUTINE_ENTRY(EffectB26::Update),
    QF_ROUTINE_ENTRY(SpawnEffectB29),
    QF_ROUTINE_ENTRY(EffectB22::Draw),
    QF_ROUTINE_ENTRY(EffectC18::Draw),
    QF_ROUTINE_ENTRY(EffectC50::Draw),
    QF_ROUTINE_ENTRY(EffectC20::Draw),
    QF_ROUTINE_ENTRY(EffectC24::Draw),
    QF_ROUTINE_ENTRY(EffectC25::Draw),
    QF_ROUTINE_ENTRY(EffectC26::Draw),
    QF_ROUTINE_ENTRY(EffectC27::Draw),
    QF_ROUTINE_ENTRY(EffectC53::Draw),
    QF_ROUTINE_ENTRY(EffectC28::Update),
    QF_ROUTINE_ENTRY(EffectC29::Update),
    QF_ROUTINE_ENTRY(EffectC30::Update),
    QF_ROUTINE_ENTRY(EffectC28::Draw),
    QF_ROUTINE_ENTRY(EffectC51::StepSlideIn),
    QF_ROUTINE_ENTRY(EffectC51::Draw),
    QF_ROUTINE_ENTRY(EffectC31::Update),
    QF_ROUTINE_ENTRY(EffectC31::CheckSelectedEntry),
    QF_ROUTINE_ENTRY(EffectC38::StepPhase),
    QF_ROUTINE_ENTRY(EffectC34::StepPhase),
});

// Deleting destructors of the effect base and the sprite-owning classes: rows {address,
// destructor}.
inline constexpr DeletingDestructorOf kEffectDeletingDestructors[] = {
    {EffectObject::kDeletingDestructorAddress, &EffectObject::Destruct},
    {SpriteEffectObject::kDeletingDestructorAddress, &SpriteEffectObject::Destruct},
    {SpriteEffectObjectB::kDeletingDestructorAddress, &SpriteEffectObjectB::Destruct},
    {family_b::kTeardowns[0].address, &TearDownRow<0>},
    {family_b::kTeardowns[1].address, &TearDownRow<1>},
    {family_b::kTeardowns[2].address, &TearDownRow<2>},
};

// Each RowEntries expands a whole table, so the sixteen kDisplayDrivenSteps and the two
// kDisplayScaleUpdates need no line in kEffectsRoutines; that is why row names such as
// FallWhileAnimatingStepA are absent there. A new row in a table joined here is picked up without
// an edit, but a new table needs its own RowEntries. Teardown row 2 serves two entries: its own
// address in kEffectDeletingDestructors, and DestroyEffectB22 in the hand-written list. The last
// two records pair address and function by hand, as their constants are named differently from the
// functions they stand for.
inline constexpr auto kEffectsFunctions = rex::JoinFunctionLists(
    kEffectsRoutines, rex::RowEntries<DeletingDestructorRow, kEffectDeletingDestructors>(),
    rex::RowEntries<DisplayDrivenStep, kDisplayDrivenSteps>(),
    rex::RowEntries<DisplayScaleUpdate, kDisplayScaleUpdates>(),
    rex::RowEntries<FamilyBConstructorRow, family_b::kConstructors>(),
    rex::RowEntries<FamilyBSpawnerRow, family_b::kSpawners>(),
    rex::RowEntries<FrameRemapSync, family_b::kRemapSyncs>(),
    rex::RowEntries<RisingPopupUpdate, popups::kPopups>(),
    std::to_array<rex::GuestFunctionRecord>(
        {QF_ROUTINE_ENTRY(SpawnEffectB28Variant0AtPoint),
         {SpawnEffectB01TrioAddress, &rex::GuestEntry<&SpawnThreeEffectB01>},
         {ScatterEffectB01OverOwnerAddress, &rex::GuestEntry<&ScatterTwelveEffectB01>}}));

// Holds pointers to the class tables that are defined singly, so an edit to a table needs no
// change here. The element type is spelled out to make each address a pointer to a const table.
// EffectB12, EffectB22 and EffectB29 belong to this group: their constructors write kVTable
// directly instead of taking the table from a constructor row.
inline constexpr auto kEffectClasses = std::to_array<const rex::ClassTable*>({
    &kEffectObjectClass,
    &kSpriteEffectObjectClass,
    &kSpriteEffectObjectBClass,
    &kEffectB23Class,
    &kEffectB24Class,
    &kEffectC31Class,
    &kEffectB22Class,
    &kEffectB12Class,
    &kEffectB29Class,
    &kEffectC18Class,
    &kEffectC28Class,
    &kEffectC29Class,
    &kEffectC30Class,
});
// Adds the family-B classes, which keep their own list in family_b::Classes::kList. A class table
// has to be in one of the two joined lists to be part of the result; entering its routines in
// kEffectsFunctions does not add it.
inline constexpr auto kEffectsClassTables =
    rex::JoinClassLists(kEffectClasses, family_b::Classes::kList);

}  // namespace qf
