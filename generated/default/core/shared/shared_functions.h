// Function-table entries of the one-instruction bodies shared between unrelated callers: the
// routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/shared/shared_bodies.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kSharedFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8257A118, ReturnConstant7),
});

}  // namespace qf
