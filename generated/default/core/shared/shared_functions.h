// Function-table entries of the one-instruction bodies shared between unrelated callers: the
// routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/shared/shared_bodies.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kSharedFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(ReturnConstant7),
    QF_ROUTINE_ENTRY(ReturnZero),
    QF_ROUTINE_ENTRY(EmptyFunction),
});

}  // namespace qf
