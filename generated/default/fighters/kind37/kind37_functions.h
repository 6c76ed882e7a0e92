// Function-table entries of the kind-37 fighter class, its controller class and the deleting
// destructor of the fighter classes without members of their own.
#pragma once

#include <array>

#include "fighters/kind37/fighter_kind37.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers the entries of the kind-37 fighter and its controller for the function and class tables.
// The three forwarders are raw entries because they work on the processor context directly; the
// others are ordinary routines. The constructor and the two action starts have no entry in this
// first list, since their rows generate them.
inline constexpr auto kKind37Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind37::SelectSlot153Or167Address, FighterKind37::SelectSlot153Or167),
    QF_RAW_ENTRY(FighterKind37::SelectSlot154Or167Address, FighterKind37::SelectSlot154Or167),
    QF_RAW_ENTRY(FighterKind37::DispatchCommandAddress, FighterKind37::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind37::FlyFrame),
    QF_ROUTINE_ENTRY(FighterKind37::TakeOffUnlessFlying),
    QF_ROUTINE_ENTRY(FighterKind37::OnCloseRangeInput),
    QF_ROUTINE_ENTRY(ControllerKind10::Construct),
    QF_ROUTINE_ENTRY(ControllerKind10::Think),
    QF_ROUTINE_ENTRY(ControllerKind10::SteerTowardTarget),
});

// The plain deleting destructor serves other fighter classes too, yet it is joined here because it
// is declared with kind 37.
inline constexpr auto kKind37Functions = rex::JoinFunctionLists(
    kKind37Routines, rex::RowEntries<KindConstruct, kKind37Constructors>(),
    KindStartEntries<kKind37Starts>(),
    rex::RowEntries<DeletingDestructorRow, kPlainFighterDeletingDestructors>());

inline constexpr auto kKind37ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind37Class,
    &kControllerKind10Class,
});

}  // namespace qf
