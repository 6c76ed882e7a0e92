// Function-table entries of the translated game, gathered from its subsystem folders.
#pragma once

#include <array>

#include "generated/default/core/core_functions.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kGameFunctions = rex::JoinFunctionLists(kCoreFunctions);

}  // namespace qf
