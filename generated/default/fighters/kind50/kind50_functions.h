// Function-table entries of the kind-50 fighter class.
#pragma once

#include <array>

#include "fighters/kind50/fighter_kind50.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind50Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind50::Init),
});

// The constructor has no line in kKind50Routines: its entry is built from the single row of
// kKind50Constructors, so a changed constructor address is edited in that row.
inline constexpr auto kKind50Functions =
    rex::JoinFunctionLists(kKind50Routines, rex::RowEntries<KindConstruct, kKind50Constructors>());

inline constexpr auto kKind50ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind50Class,
});

}  // namespace qf
