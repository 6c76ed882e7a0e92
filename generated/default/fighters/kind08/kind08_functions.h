// Function-table entries of the kind-8 fighter class and its controller class. The fighter's
// constructor joins them with the kind's initialisation method.
#pragma once

#include <array>

#include "fighters/kind08/fighter_kind08.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind08Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind08::ForwardCommand48Address, FighterKind08::ForwardCommand48),
    QF_ROUTINE_ENTRY(FighterKind08::ConfigureSequences),
    QF_ROUTINE_ENTRY(FighterKind08::SettleAndStopCue),
    QF_ROUTINE_ENTRY(FighterKind08::CheckDepletedOnFloor),
    QF_ROUTINE_ENTRY(FighterKind08::StepSnapToFloor),
    QF_ROUTINE_ENTRY(FighterKind08::StepTwinBursts),
    QF_ROUTINE_ENTRY(FighterKind08::StepFrontBurst),
    QF_ROUTINE_ENTRY(FighterKind08::StepReleaseAttack),
    QF_ROUTINE_ENTRY(FighterKind08::StepAirShot),
    QF_ROUTINE_ENTRY(FighterKind08::StepOverheadEffect),
});

inline constexpr auto kKind08Functions =
    rex::JoinFunctionLists(kKind08Routines, rex::RowEntries<KindStart, kKind08Starts>());

}  // namespace qf
