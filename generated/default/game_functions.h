// Function-table entries of the translated game, gathered from its subsystem folders.
#pragma once

#include <array>

#include "generated/default/core/core_functions.h"
#include "generated/default/core/drawing_functions.h"
#include "generated/default/core/main_loop_functions.h"
#include "generated/default/core/sprite_functions.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kGameFunctions = rex::JoinFunctionLists(
    kCoreFunctions, kDrawingFunctions, kSpriteFunctions, kMainLoopFunctions);

}  // namespace qf
