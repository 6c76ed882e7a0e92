// Function-table entries of the kind-48 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind48/fighter_kind48.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers the host routines of the kind-48 fighter and its controller into one constexpr list of
// guest function records, which kKind48Functions then joins with the start rows, the leaf and the
// action starts. DispatchCommand takes the raw entry form, which is given the address constant and
// the function separately; the other entries name just the routine. The array length is deduced,
// so a new routine needs its entry here but no count to be changed.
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
    QF_ROUTINE_ENTRY(FighterKind48::Construct),
    QF_ROUTINE_ENTRY(FighterKind48::Initialise),
    QF_ROUTINE_ENTRY(FighterKind48::ResetMembers),
    QF_ROUTINE_ENTRY(FighterKind48::StepJumpArc),
    QF_ROUTINE_ENTRY(FighterKind48::BranchOnGroup4),
    QF_ROUTINE_ENTRY(FighterKind48::UpdateFrame),
    QF_ROUTINE_ENTRY(FighterKind48::RequestMove),
    QF_ROUTINE_ENTRY(FighterKind48::StepVanish),
    QF_ROUTINE_ENTRY(FighterKind48::StepJumpArcWithFollowUp),
    QF_ROUTINE_ENTRY(FighterKind48::StepPoweredMove),
    QF_ROUTINE_ENTRY(ControllerKind38::ChooseMoveA),
    QF_ROUTINE_ENTRY(ControllerKind38::ChooseMoveB),
});

// The routines above, the starts and the constant leaf at their own addresses.
inline constexpr auto kKind48Functions = rex::JoinFunctionLists(
    kKind48Routines, KindStartEntries<kKind48Starts>(), rex::RowEntries<KindLeaf, kKind48Leaves>(),
    KindStartEntries<kKind48ActionStarts>());

// Holds pointers, not copies, so each class table keeps its single inline definition; fighter and
// controller have separate tables.
inline constexpr auto kKind48ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind48Class,
    &kControllerKind38Class,
});

}  // namespace qf
