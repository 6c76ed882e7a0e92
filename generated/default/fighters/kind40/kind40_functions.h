// Function-table entries of the kind-40 fighter class and of its controllers' class.
#pragma once

#include <array>

#include "fighters/kind40/fighter_kind40.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// DispatchCommand takes the raw context and memory base instead of a Guest and typed arguments, so
// it is entered with its address constant.
inline constexpr auto kKind40Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(ControllerKind25::Construct),
    QF_ROUTINE_ENTRY(FighterKind40::Walk),
    QF_ROUTINE_ENTRY(ControllerKind25::SteerToLane),
    QF_ROUTINE_ENTRY(FighterKind40::StepAndSlide),
    QF_ROUTINE_ENTRY(FighterKind40::DrainContactCounter),
    QF_ROUTINE_ENTRY(ControllerKind25::StepState),
    QF_RAW_ENTRY(FighterKind40::DispatchCommandAddress, FighterKind40::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind40::JumpTick),
});

// The hop starts are generated from their rows. The walk's start row has no address and is not
// joined; Walk runs it directly.
inline constexpr auto kKind40Functions = rex::JoinFunctionLists(
    kKind40Routines, rex::RowEntries<KindConstruct, kKind40Constructors>(),
    rex::RowEntries<KindInit, kKind40Inits>(), rex::RowEntries<KindLeaf, kKind40Leaves>(),
    KindStartEntries<kKind40Hops>());

// The controller's table carries no slot rows, so its routines are reached through their own
// addresses in the list above.
inline constexpr auto kKind40ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind40Class,
    &kControllerKind25Class,
});

}  // namespace qf
