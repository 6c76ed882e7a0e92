// Function-table entries of the program's entry point and start-up: the routines that guest data or
// guest code reaches by address.
#pragma once

#include <array>

#include "core/program/startup.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kProgramFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(ProgramEntry),
    QF_ROUTINE_ENTRY(RunInitTable),
    QF_ROUTINE_ENTRY(CrtStartupInit),
});

}  // namespace qf
