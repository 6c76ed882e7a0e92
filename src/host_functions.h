// Function-table entries of the host: guest addresses answered by host functions (overrides of
// guest routines and the import stubs the runtime does not provide).
#pragma once

#include <array>

#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr std::array<rex::GuestFunctionRecord, 0> kHostFunctions{};

}  // namespace qf
