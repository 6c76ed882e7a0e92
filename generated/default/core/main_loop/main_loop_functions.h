// Function-table entries of the main loop (start-up code): the routines that guest data or guest
// code reaches by address.
#pragma once

#include <array>

#include "core/main_loop/display_flags.h"
#include "core/main_loop/exit_to_dashboard.h"
#include "core/main_loop/frame_globals.h"
#include "core/main_loop/frame_profiler.h"
#include "core/main_loop/game_main.h"
#include "core/main_loop/present_frame.h"
#include "core/main_loop/standard_exception.h"
#include "core/main_loop/startup.h"
#include "core/main_loop/thread_start.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kMainLoopFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x82410278, RaiseStandardException),
    QF_ENTRY(0x8243B270, ProfilerSectionConstruct),
    QF_ENTRY(kProgramEntryAddress, ProgramEntry),
    QF_ENTRY(kRunInitTableAddress, RunInitTable),
    QF_ENTRY(kCrtStartupInitAddress, CrtStartupInit),
    QF_ENTRY(0x82410600, SetTextFontFlags),
    QF_ENTRY(0x82421F30, DisplayFlagsClear),
    QF_ENTRY(0x82429D58, ExitToDashboard),
});

}  // namespace qf
