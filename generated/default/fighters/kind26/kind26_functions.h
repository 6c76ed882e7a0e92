// Function-table entries of the kind-26 fighter class.
#pragma once

#include <array>

#include "fighters/kind26/fighter_kind26.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind26Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind26::EmitterActionStep),
});

// The routine above, the dash and the constant at their own addresses.
inline constexpr auto kKind26Functions =
    rex::JoinFunctionLists(kKind26Routines, rex::RowEntries<KindStart, kKind26Starts>(),
                           rex::RowEntries<KindLeaf, kKind26Leaves>());

inline constexpr auto kKind26ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind26Class,
});

}  // namespace qf
