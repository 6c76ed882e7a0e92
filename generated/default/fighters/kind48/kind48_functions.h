// Function-table entries of the kind-48 fighter class and its controller class. The class's
// constructor joins them with its initialisation method.
#pragma once

#include <array>

#include "fighters/kind48/fighter_kind48.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind48Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind48::RunFrame),
    QF_RAW_ENTRY(FighterKind48::DispatchCommandAddress, FighterKind48::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind48::UpdateJumpAction),
    QF_ROUTINE_ENTRY(FighterKind48::UpdateLeapAction),
    QF_ROUTINE_ENTRY(FighterKind48::UpdateWarpAction),
    QF_ROUTINE_ENTRY(FighterKind48::SetSequenceKinds),
    QF_ROUTINE_ENTRY(FighterKind48::CheckInputTrigger),
    QF_ROUTINE_ENTRY(ControllerKind38::Construct),
    QF_ROUTINE_ENTRY(FighterKind48::StartCommand37),
    QF_ROUTINE_ENTRY(FighterKind48::TriggerMovesFromTimers),
    QF_ROUTINE_ENTRY(FighterKind48::TriggerMove5FromTimer),
});

// The routines above, the starts and the constant leaf at their own addresses.
inline constexpr auto kKind48Functions =
    rex::JoinFunctionLists(kKind48Routines, rex::RowEntries<KindStart, kKind48Starts>(),
                           rex::RowEntries<KindLeaf, kKind48Leaves>());

inline constexpr auto kKind48ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind48Class,
});

}  // namespace qf
