// Function-table entries of the kind-11 fighter class.
#pragma once

#include <array>

#include "fighters/kind11/fighter_kind11.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind11Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind11::OnSequenceEvent),
    QF_ROUTINE_ENTRY(FighterKind11::UpdateHatch),
    QF_ROUTINE_ENTRY(FighterKind11::Construct),
});

inline constexpr auto kKind11Functions = rex::JoinFunctionLists(
    kKind11Routines, rex::RowEntries<KindInit, kKind11Inits>(), KindStartEntries<kKind11Starts>());

inline constexpr auto kKind11ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind11Class,
});

}  // namespace qf
