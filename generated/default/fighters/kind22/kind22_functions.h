// Function-table entries of the kind-22 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind22/fighter_kind22.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Functions that take the raw context are entered with a separately declared address constant; the
// others carry the address given in their QF_STATIC_ROUTINE declaration. A new routine needs the
// entry form that matches its declaration.
inline constexpr auto kKind22Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind22::ForwardSlot149Address, FighterKind22::ForwardSlot149),
    QF_RAW_ENTRY(FighterKind22::ForwardSlot150Address, FighterKind22::ForwardSlot150),
    QF_RAW_ENTRY(FighterKind22::ForwardSlot153Address, FighterKind22::ForwardSlot153),
    QF_RAW_ENTRY(FighterKind22::ForwardSlot154Address, FighterKind22::ForwardSlot154),
    QF_ROUTINE_ENTRY(FighterKind22::ResetBase),
    QF_RAW_ENTRY(FighterKind22::DispatchCommandAddress, FighterKind22::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind22::UpdateFlight),
    QF_ROUTINE_ENTRY(FighterKind22::EnsureFlight),
    QF_ROUTINE_ENTRY(FighterKind22::OnButtonInput),
    QF_ROUTINE_ENTRY(FighterKind22::FindCaptureTarget),
    QF_ROUTINE_ENTRY(FighterKind22::UpdateHoming),
    QF_ROUTINE_ENTRY(FighterKind22::UpdateRiding),
    QF_ROUTINE_ENTRY(ControllerKind21::Construct),
    QF_ROUTINE_ENTRY(ControllerKind21::Think),
    QF_ROUTINE_ENTRY(ControllerKind21::DecideMove),
});

// Constructors, inits and starts have no hand-written bodies in this class, so their entries are
// made from the same rows that describe them. A row added to one of those tables gets its entry
// here without a change to the list above.
inline constexpr auto kKind22Functions = rex::JoinFunctionLists(
    kKind22Routines, rex::RowEntries<KindConstruct, kKind22Constructors>(),
    rex::RowEntries<KindInit, kKind22Inits>(), KindStartEntries<kKind22Starts>());

inline constexpr auto kKind22ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind22Class,
    &kControllerKind21Class,
});

}  // namespace qf
