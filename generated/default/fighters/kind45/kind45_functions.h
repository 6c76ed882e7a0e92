// Function-table entries of the kind-45 fighter class.
#pragma once

#include <array>

#include "fighters/kind45/fighter_kind45.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind45Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind45::SteeredMoveStep),
    QF_ROUTINE_ENTRY(FighterKind45::StartAction178),
    QF_ROUTINE_ENTRY(FighterKind45::StartAction219),
});

// The routines above and the rush and the two jumps at their own addresses.
inline constexpr auto kKind45Functions =
    rex::JoinFunctionLists(kKind45Routines, rex::RowEntries<KindStart, kKind45AddressedStarts>());

inline constexpr auto kKind45ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind45Class,
});

}  // namespace qf
