// The C runtime's exit routine of the game image: runs the exit list, flushes the logs and ends
// the process with the status. Tests replace the final step so that they can see it was reached.
#pragma once

#include <functional>

#include "rex/ppc/guest.h"

namespace qf::crt {

void Exit(rex::Guest g, int32_t status);

// What ends the process after the exit list (std::_Exit by default); nullptr restores that.
void SetProcessEnd(std::function<void(int32_t)> end);

}  // namespace qf::crt
