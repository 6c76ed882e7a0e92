// The ways the program ends without waiting for the game: the game's return to the dashboard,
// the runtime reporting the title as terminated, and the watchdog that ends a close or tear-down
// that hangs. Each flushes the logs and ends the process with exit code 0; guest threads are never
// joined.
#pragma once

#include <cstdint>
#include <string_view>

#include "rex/ppc/context.h"

namespace qf {

inline constexpr int kTitleExitPollMs = 250;
inline constexpr int kTitleExitGraceMs = 3000;
inline constexpr int kShutdownWatchdogMs = 3000;

// Logs the reason, flushes the logs and ends the process at once with exit code 0. Any thread.
[[noreturn]] void QuitNow(std::string_view reason);

// The host function at the platform's return-to-dashboard routine: QuitNow("return to
// dashboard").
[[noreturn]] void ReturnToDashboardOverride(rex::PPCContext& ctx, uint8_t* base);

// Starts the detached thread that polls every 250 ms for the runtime's title-terminated flag and
// quits 3 s after it sees it.
void StartTitleExitWatcher();

// Starts the detached watchdog that ends the process 3 s from now, the first time it is called
// in the process; later calls do nothing. Returns whether this call started it. Thread-safe.
bool StartShutdownWatchdogOnce();

}  // namespace qf
