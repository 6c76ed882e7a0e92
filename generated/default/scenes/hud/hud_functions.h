// Function-table entries of the Hud: the routines that guest code reaches by address.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/hud/hud.h"

namespace qf {

inline constexpr auto kHudFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Hud::Show),
    QF_ROUTINE_ENTRY(Hud::Hide),
    QF_ROUTINE_ENTRY(Hud::Update),
});

}  // namespace qf
