// Function-table entries of the core folder (main loop, frame services, handles and sound, global
// records, input and console services, scene framework, static initialisers): the routines that
// guest data reaches by address.
#pragma once

#include <array>

#include "core/timed_callback_slot.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kCoreFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8243B0F8, CountdownTick),
});

}  // namespace qf
