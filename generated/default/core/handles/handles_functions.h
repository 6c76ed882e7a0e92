// Function-table entries of the weak handles: the routines that guest data or guest code reaches
// by address.
#pragma once

#include <array>

#include "core/handles/handle.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kHandlesRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(HandleTarget::Construct),
    QF_ROUTINE_ENTRY(HandleInit),
    QF_ROUTINE_ENTRY(HandleDeleteTarget),
    QF_ROUTINE_ENTRY(HandleTarget::Destruct),
    QF_ROUTINE_ENTRY(HandleGetUnchecked),
    QF_ROUTINE_ENTRY(HandleGetResult),
    QF_ROUTINE_ENTRY(HandleGet),
    QF_ROUTINE_ENTRY(HandleRelease),
    QF_ROUTINE_ENTRY(Handle::Destruct),
});

// Deleting destructors of the handle classes: rows {address, destructor}.
inline constexpr DeletingDestructorOf kHandleDeletingDestructors[] = {
    {0x8242B3D0, &HandleTarget::Destruct},
    {0x82440F18, &Handle::Destruct},
};

inline constexpr auto kHandlesFunctions = rex::JoinFunctionLists(
    kHandlesRoutines, rex::RowEntries<DeletingDestructorRow, kHandleDeletingDestructors>());

inline constexpr auto kHandlesClassTables = std::to_array<const rex::ClassTable*>({
    &kHandleClass,
    &kHandleTargetClass,
});

}  // namespace qf
