// Function-table entries of the kind-51 fighter class. Its constructor joins them with the kind's
// initialisation method.
#pragma once

#include <array>

#include "fighters/kind51/fighter_kind51.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind51Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind51::ResetMembers),
    QF_ROUTINE_ENTRY(FighterKind51::RequestMove),
    QF_ROUTINE_ENTRY(FighterKind51::TryStartSpecialMove),
    QF_ROUTINE_ENTRY(FighterKind51::StartMove226),
    QF_ROUTINE_ENTRY(FighterKind51::TryStartDirectionalMove),
    QF_ROUTINE_ENTRY(FighterKind51::StepHover),
    QF_ROUTINE_ENTRY(FighterKind51::StepLeapWithOrbit),
    QF_ROUTINE_ENTRY(FighterKind51::StepDash),
});

inline constexpr auto kKind51Functions =
    rex::JoinFunctionLists(kKind51Routines, rex::RowEntries<KindStart, kKind51Starts>());

}  // namespace qf
