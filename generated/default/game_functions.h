// Function-table entries of the translated game, gathered from its subsystem folders.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr std::array<rex::GuestFunctionRecord, 0> kGameFunctions{};

}  // namespace qf
