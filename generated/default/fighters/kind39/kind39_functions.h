// Function-table entries of the kind-39 fighter class.
#pragma once

#include <array>

#include "fighters/kind39/fighter_kind39.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"

namespace qf {

// This kind has no routine list: constructor, init and leaf are all described by rows, and a row
// added to one of these tables is joined here too.
inline constexpr auto kKind39Functions = rex::JoinFunctionLists(
    rex::RowEntries<KindConstruct, kKind39Constructors>(),
    rex::RowEntries<KindInit, kKind39Inits>(), rex::RowEntries<KindLeaf, kKind39Leaves>());

inline constexpr auto kKind39ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind39Class,
});

}  // namespace qf
