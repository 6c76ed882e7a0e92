// The game's main function: a fixed start-up sequence, then one frame after another for ever.
#pragma once

#include <functional>
#include <string_view>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;

// Never returns.
void GameMain(Guest g);
// The fifteen start-up steps, in order.
void GameMainStartup(Guest g);
// One pass of the frame loop.
void GameMainFrame(Guest g);

// Called with the name of each step just before it runs (start-up and frame steps alike); for
// tracing and for tests that check the order. An empty function turns it off.
void SetGameMainStepObserver(std::function<void(std::string_view)> observer);

}  // namespace qf
