// Function-table entries of the kind-35 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind35/controller_kind07.h"
#include "fighters/kind35/fighter_kind35.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Lists for the function and class tables what the kind-35 fighter and its controller provide.
// Routines with code of their own are entered one by one; constructors, inits and leaves get their
// entries from the row tables that describe them. The joined list and the class-table list are
// constants fixed at compile time.
inline constexpr auto kKind35Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind35::StartAction161Address, FighterKind35::StartAction161),
    QF_RAW_ENTRY(FighterKind35::StartAction16Address, FighterKind35::StartAction16),
    QF_ROUTINE_ENTRY(ControllerKind07::Construct),
    QF_ROUTINE_ENTRY(ControllerKind07::Think),
    QF_ROUTINE_ENTRY(ControllerKind07::ChooseAttackA),
    QF_ROUTINE_ENTRY(ControllerKind07::ChooseAttackB),
});

// A constructor, init or leaf row added to its table shows up here without a second edit.
inline constexpr auto kKind35Functions = rex::JoinFunctionLists(
    kKind35Routines, rex::RowEntries<KindConstruct, kKind35Constructors>(),
    rex::RowEntries<KindInit, kKind35Inits>(), rex::RowEntries<KindLeaf, kKind35Leaves>());

inline constexpr auto kKind35ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind35Class,
    &kControllerKind07Class,
});

}  // namespace qf
