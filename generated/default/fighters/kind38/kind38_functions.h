// Function-table entries of the kind-38 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind38/fighter_kind38.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Init stands here as a routine rather than as a row entry because it has to read back the
// position that InitFighterBase leaves.
inline constexpr auto kKind38Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind38::Init),
    QF_ROUTINE_ENTRY(FighterKind38::HoldAnchor),
    QF_ROUTINE_ENTRY(FighterKind38::TurnOnDirectionInput),
    QF_ROUTINE_ENTRY(FighterKind38::OnButtonInput),
    QF_ROUTINE_ENTRY(ControllerKind11::Construct),
    QF_ROUTINE_ENTRY(ControllerKind11::Think),
    QF_ROUTINE_ENTRY(ControllerKind11::DecideAttack),
});

// The constructor and the two constant leaves have no function body of their own; their entries
// are generated from the rows, each at its row's address.
inline constexpr auto kKind38Functions =
    rex::JoinFunctionLists(kKind38Routines, rex::RowEntries<KindConstruct, kKind38Constructors>(),
                           rex::RowEntries<KindLeaf, kKind38Leaves>());

// Pointers, so both tables must outlive this list.
inline constexpr auto kKind38ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind38Class,
    &kControllerKind11Class,
});

}  // namespace qf
