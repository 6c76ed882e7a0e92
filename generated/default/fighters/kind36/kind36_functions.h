// Function-table entries of the kind-36 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind36/controller_kind06.h"
#include "fighters/kind36/fighter_kind36.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers the entries of the kind-36 fighter and its controller for the function and class tables.
// The constructor and init are entered here as routines, although both also have row tables; only
// the leaves and the two jump starts are generated from rows.
inline constexpr auto kKind36Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind36::Construct),
    QF_ROUTINE_ENTRY(FighterKind36::Init),
    QF_ROUTINE_ENTRY(FighterKind36::RunStepWithCue),
    QF_RAW_ENTRY(FighterKind36::DispatchCommandAddress, FighterKind36::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind36::JumpTick),
    QF_ROUTINE_ENTRY(ControllerKind06::Construct),
    QF_ROUTINE_ENTRY(FighterKind36::DeletingDestructor),
    QF_ROUTINE_ENTRY(ControllerKind06::ChooseAttackA),
    QF_ROUTINE_ENTRY(ControllerKind06::ChooseAttackB),
});

// Joining the constructor and init rows as well would enter their addresses twice, since the
// routine list above already holds them.
inline constexpr auto kKind36Functions = rex::JoinFunctionLists(
    kKind36Routines, rex::RowEntries<KindLeaf, kKind36Leaves>(), KindStartEntries<kKind36Jumps>());

inline constexpr auto kKind36ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind36Class,
    &kControllerKind06Class,
});

}  // namespace qf
