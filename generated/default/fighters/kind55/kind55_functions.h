// Function-table entries of the kind-55 fighter class.
#pragma once

#include <array>

#include "fighters/kind55/fighter_kind55.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// The constructor has no line here, since its entry comes from its row in the list below.
inline constexpr auto kKind55Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind55::Init),
    QF_ROUTINE_ENTRY(FighterKind55::RunFrame),
    QF_ROUTINE_ENTRY(FighterKind55::HoldAnchorOrFall),
    QF_ROUTINE_ENTRY(FighterKind55::DrawInLayer0),
    QF_ROUTINE_ENTRY(FighterKind55::UpdateDestruction),
});

// Adds the entry made from the constructor's row, the only row kKind55Constructors holds.
inline constexpr auto kKind55Functions =
    rex::JoinFunctionLists(kKind55Routines, rex::RowEntries<KindConstruct, kKind55Constructors>());

// Stores the table's address, not a copy.
inline constexpr auto kKind55ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind55Class,
});

}  // namespace qf
