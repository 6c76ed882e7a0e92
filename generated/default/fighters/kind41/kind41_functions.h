// Function-table entries of the kind-41 fighter class.
#pragma once

#include <array>

#include "fighters/kind41/fighter_kind41.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"

namespace qf {

// Entries come straight from the class's row tables, so a row added there needs no edit here.
inline constexpr auto kKind41Functions =
    rex::JoinFunctionLists(rex::RowEntries<KindConstruct, kKind41Constructors>(),
                           rex::RowEntries<KindInit, kKind41Inits>());

// Class tables are listed by address.
inline constexpr auto kKind41ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind41Class,
});

}  // namespace qf
