// Function-table entries of the main loop's services (frame globals, display flags, the profiler,
// the standard exception, the way out to the dashboard): the routines that guest data or guest
// code reaches by address.
#pragma once

#include <array>

#include "core/main_loop/display_flags.h"
#include "core/main_loop/exit_to_dashboard.h"
#include "core/main_loop/frame_globals.h"
#include "core/main_loop/frame_profiler.h"
#include "core/main_loop/present_frame.h"
#include "core/main_loop/standard_exception.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kMainLoopFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(RaiseStandardException),
    QF_ROUTINE_ENTRY(ProfilerSectionConstruct),
    QF_ROUTINE_ENTRY(SetTextFontFlags),
    QF_ROUTINE_ENTRY(DisplayFlagsClear),
    QF_ROUTINE_ENTRY(DisplayFlagsAnyOf0And3),
    QF_ROUTINE_ENTRY(DisplayFlagsNoneOf0And3),
    QF_ROUTINE_ENTRY(DisplayFlagsSetModeOne),
    QF_ROUTINE_ENTRY(ExitToDashboard),
});

inline constexpr auto kMainLoopClassTables = std::to_array<const rex::ClassTable*>({
    &kOutOfMemoryExceptionClass,
});

}  // namespace qf
