// Function-table entries of the kind-52 fighter class and its controller class. The class's
// constructor is not built, so the kind's table declares no rows yet.
#pragma once

#include <array>

#include "fighters/kind52/fighter_kind52.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind52Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(ControllerKind43::Construct),
    QF_ROUTINE_ENTRY(FighterKind52::ResetMembers),
    QF_ROUTINE_ENTRY(FighterKind52::TryStartSpecialMoveB),
    QF_RAW_ENTRY(FighterKind52::ForwardToSlot77Address, FighterKind52::ForwardToSlot77),
    QF_RAW_ENTRY(FighterKind52::ForwardToSlot74Address, FighterKind52::ForwardToSlot74),
    QF_ROUTINE_ENTRY(FighterKind52::StepSteeredFlight),
    QF_ROUTINE_ENTRY(FighterKind52::StepJumpLanding),
    QF_ROUTINE_ENTRY(FighterKind52::StepTwoStageAttack),
    QF_ROUTINE_ENTRY(FighterKind52::StepTransformIntoKind53),
});

inline constexpr auto kKind52Functions =
    rex::JoinFunctionLists(kKind52Routines, rex::RowEntries<KindStart, kKind52Starts>(),
                           rex::RowEntries<KindLeaf, kKind52Leaves>());

}  // namespace qf
