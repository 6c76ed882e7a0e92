// Function-table entries of the kind-42 fighter class.
#pragma once

#include <array>

#include "fighters/kind42/fighter_kind42.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// HopTick alone has a body of its own; the constructor, init and start exist as rows.
inline constexpr auto kKind42Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind42::HopTick),
});

// The rows supply their own entries; only a hand-written routine has to be added to the list
// above.
inline constexpr auto kKind42Functions = rex::JoinFunctionLists(
    kKind42Routines, rex::RowEntries<KindConstruct, kKind42Constructors>(),
    rex::RowEntries<KindInit, kKind42Inits>(), KindStartEntries<kKind42Starts>());

inline constexpr auto kKind42ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind42Class,
});

}  // namespace qf
