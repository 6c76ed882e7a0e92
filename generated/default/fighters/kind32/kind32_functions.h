// Function-table entries of the kind-32 fighter class.
#pragma once

#include <array>

#include "fighters/kind32/fighter_kind32.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Registers the constructor and the init, both generated from the kind's one-row tables because
// the class has no code of its own, and lists its class table.
inline constexpr auto kKind32Functions =
    rex::JoinFunctionLists(rex::RowEntries<KindConstruct, kKind32Constructors>(),
                           rex::RowEntries<KindInit, kKind32Inits>());

inline constexpr auto kKind32ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind32Class,
});

}  // namespace qf
