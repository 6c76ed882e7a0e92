// Function-table entries of the position-word clamps.
#pragma once

#include <array>

#include "core/clamps/word_clamps.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kClampsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(ClampWordToRange),
    QF_ROUTINE_ENTRY(ClampWordAboveFloor),
});

}  // namespace qf
