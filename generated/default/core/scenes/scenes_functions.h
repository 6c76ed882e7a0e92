// Function-table entries of the scene framework: the routines that guest data or guest code reaches
// by address.
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kScenesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x82495440, EmptyFunction),
});

}  // namespace qf
