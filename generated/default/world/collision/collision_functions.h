// Function-table entries of the collision boxes: the record builders and the list appends.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/collision/box_records.h"
#include "world/collision/box_view.h"
#include "world/collision/hit_effects.h"

namespace qf {

// Lists the routines declared with a guest address, as CollisionUpdate is in box_view.h.
inline constexpr auto kCollisionRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(BuildBoxGeometry),
    QF_ROUTINE_ENTRY(BuildBoxRecordFromOwner),
    QF_ROUTINE_ENTRY(BuildBoxRecordWithKind),
    QF_ROUTINE_ENTRY(BuildGrabBoxRecord),
    QF_ROUTINE_ENTRY(BuildFrameBoxGeometry),
    QF_ROUTINE_ENTRY(BuildFrameBoxRecordWithAttributes),
    QF_ROUTINE_ENTRY(BuildFrameBoxRecordWithKind),
    QF_ROUTINE_ENTRY(SpawnHitEffects),
    QF_ROUTINE_ENTRY(CollisionUpdate),
});

// The list appends come from the rows of kBoxListAppends, one table expanded at compile time, so a
// new append belongs in that table and not in the array above.
inline constexpr auto kCollisionFunctions = rex::JoinFunctionLists(
    kCollisionRoutines, rex::RowEntries<BoxListAppendRow, kBoxListAppends>());

// Holds addresses, so each class table named here needs static lifetime, which
// kCollisionBoxViewClass has.
inline constexpr auto kCollisionClassTables = std::to_array<const rex::ClassTable*>({
    &kCollisionBoxViewClass,
});

}  // namespace qf
