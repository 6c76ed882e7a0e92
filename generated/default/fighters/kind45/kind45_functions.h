// Function-table entries of the kind-45 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind45/fighter_kind45.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Lists, at compile time, the routines of the fighter and its controller, so that other code can
// reach each by its address. DispatchCommand is entered with its address spelled out, the others
// by a macro that takes the routine alone. Constructors, inits and starts are left out of this
// first list, because the joined list below draws them from their own row tables, and a new row
// there needs no line here.
inline constexpr auto kKind45Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind45::DispatchCommandAddress, FighterKind45::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind45::ResetMembers),
    QF_ROUTINE_ENTRY(FighterKind45::ConfigureSequenceKinds),
    QF_ROUTINE_ENTRY(FighterKind45::RequestMove),
    QF_ROUTINE_ENTRY(FighterKind45::PulseScale),
    QF_ROUTINE_ENTRY(FighterKind45::SteeredMoveStep),
    QF_ROUTINE_ENTRY(FighterKind45::StartAction178),
    QF_ROUTINE_ENTRY(FighterKind45::StepRiseThenFall),
    QF_ROUTINE_ENTRY(FighterKind45::StepArcToFloor),
    QF_ROUTINE_ENTRY(FighterKind45::StepCommandsAndScale),
    QF_ROUTINE_ENTRY(FighterKind45::TryStartSpecialMove),
    QF_ROUTINE_ENTRY(FighterKind45::TryStartFlaggedSpecialMove),
    QF_ROUTINE_ENTRY(ControllerKind32::Think),
    QF_ROUTINE_ENTRY(ControllerKind32::ChooseMoveA),
    QF_ROUTINE_ENTRY(ControllerKind32::ChooseMoveB),
});

// The routines above, the constructors, the init and the starts at their own addresses.
inline constexpr auto kKind45Functions = rex::JoinFunctionLists(
    kKind45Routines, rex::RowEntries<KindConstruct, kKind45Constructors>(),
    rex::RowEntries<KindInit, kKind45Inits>(), KindStartEntries<kKind45Starts>());

// Holds pointers, not copies, so both tables must have static storage. Nothing derives this list
// from the functions above: another class needs its own line.
inline constexpr auto kKind45ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind45Class,
    &kControllerKind32Class,
});

}  // namespace qf
