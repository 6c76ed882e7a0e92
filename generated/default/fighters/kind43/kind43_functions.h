// Function-table entries of the kind-43 fighter class.
#pragma once

#include <array>

#include "fighters/kind43/fighter_kind43.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"

namespace qf {

// ReturnTwoAndHalf is reachable only through its row: FighterKind43 declares no member for it, so
// dropping kKind43Leaves here would lose its entry.
inline constexpr auto kKind43Functions = rex::JoinFunctionLists(
    rex::RowEntries<KindConstruct, kKind43Constructors>(),
    rex::RowEntries<KindInit, kKind43Inits>(), rex::RowEntries<KindLeaf, kKind43Leaves>());

inline constexpr auto kKind43ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind43Class,
});

}  // namespace qf
