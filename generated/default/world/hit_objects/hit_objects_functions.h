// Function-table entries of the hit objects: the plain hit object and its debris, the seventeen
// prop classes (rows), the strip object and its breakable variant.
#pragma once

#include <array>

#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/hit_objects/hit_object.h"
#include "world/hit_objects/prop_classes.h"
#include "world/hit_objects/strip_object.h"

namespace qf {

inline constexpr auto kHitObjectsRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(HitObject::StepScaleAndShake),
    QF_ROUTINE_ENTRY(HitObject::Update),
    QF_ROUTINE_ENTRY(HitObject::StepScaleAndShakeB),
    QF_ROUTINE_ENTRY(HitObject::Construct),
    QF_ROUTINE_ENTRY(StripObject::Construct),
    QF_ROUTINE_ENTRY(HitObjectEmitter22::Construct),
    QF_ROUTINE_ENTRY(HitObjectEmitter22::Update),
    QF_ROUTINE_ENTRY(HitObject::Draw),
    QF_ROUTINE_ENTRY(DrawHitObjectAtAnchor),
    QF_ROUTINE_ENTRY(HitObjectDebris::Draw),
    QF_ROUTINE_ENTRY(StripObject::Update),
    QF_ROUTINE_ENTRY(StripObject::Draw),
});

// Slot 0 of every hit object class (`HitObject::~HitObject`) and of both strip classes.
inline constexpr DeletingDestructorOf kHitObjectDeletingDestructors[] = {
    {0x82444418, &HitObject::Destruct},
    {0x824445D8, &StripObject::Destruct},
};

inline constexpr auto kHitObjectsFunctions =
    rex::JoinFunctionLists(kHitObjectsRoutines, rex::RowEntries<PropConstructor, kPropRows>(),
                           rex::RowEntries<PropUpdate, kPropRows>(),
                           rex::RowEntries<DeletingDestructorRow, kHitObjectDeletingDestructors>());

inline constexpr auto kHitObjectClasses = std::to_array<const rex::ClassTable*>({
    &kHitObjectClass,
    &kHitObjectDebrisClass,
    &kStripObjectClass,
    &kHitObjectEmitter22Class,
});
inline constexpr auto kHitObjectsClassTables =
    rex::JoinClassLists(kHitObjectClasses, PropClasses::kList);

}  // namespace qf
