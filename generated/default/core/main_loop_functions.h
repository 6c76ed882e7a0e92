// Function-table entries of the main loop's own stretch (start-up code, text, fonts, overlays,
// profiler, audio and movie front end) and of the small neighbour routines built beside it: the
// routines that guest data or guest code reaches by address.
#pragma once

#include <array>

#include "core/movie_player.h"
#include "core/named_buffer_cache.h"
#include "core/platform_services.h"
#include "core/startup.h"
#include "core/string_format.h"
#include "core/xpr2_bundle.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kMainLoopFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x82419150, MovieDraw),
    QF_ENTRY(0x824193C0, MovieRecordDelete),
    QF_ENTRY(0x82422FB0, Xpr2BundleConstruct),
    QF_ENTRY(kXpr2BundleFindResourceEntry, Xpr2BundleFindResource),
    QF_RAW_ENTRY(kFormatWideStringEntry, FormatWideStringEntry),
    QF_ENTRY(kGetLanguageIndexEntry, GetLanguageIndex),
    QF_ENTRY(kStopwatchStartEntry, StopwatchStart),
    QF_ENTRY(kStopwatchStopEntry, StopwatchStop),
    QF_ENTRY(kStopwatchReadEntry, StopwatchRead),
    QF_ENTRY(kStopwatchSecondsEntry, StopwatchSeconds),
    QF_ENTRY(kNamedBufferCacheCountFreeEntry, NamedBufferCacheCountFree),
    QF_ENTRY(kProgramEntryAddress, ProgramEntry),
    QF_ENTRY(kRunInitTableAddress, RunInitTable),
    QF_ENTRY(kCrtStartupInitAddress, CrtStartupInit),
});

}  // namespace qf
