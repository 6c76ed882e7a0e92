// The C runtime's exit routine of the game image: runs the exit list, flushes the logs and ends
// the process with the status. Tests replace the final step so that they can see it was reached.
#pragma once

#include <functional>

#include "rex/ppc/guest.h"
#include "rex/xstatus.h"

namespace qf::crt {

void Exit(rex::Guest g, int32_t status);

// The stop code the fatal-error stop ends with (its status: rex::kStatusInvalidCruntimeParameter).
inline constexpr int32_t kFatalStopCode = 30;
// The runtime's fatal-error stop: one critical line with the status and the stop code, then the
// process ends with the stop code through the same final step as Exit, without the exit list.
// Returns only where a test replaced that final step.
void FatalErrorStop(rex::Guest g);

// What ends the process after the exit list (std::_Exit by default); nullptr restores that.
void SetProcessEnd(std::function<void(int32_t)> end);

}  // namespace qf::crt
