// How many guest threads of the process still have a host thread (waiting to be resumed, running,
// or in their exit). Programs that make and drop runtimes one after the other (the benchmarks)
// check it is 0 between them. Thread-safe.
#pragma once

#include <cstdint>

namespace rex {

uint32_t LiveGuestThreads();

// How many contexts' guest stacks (Runtime::InitContext) of the process are not given back
// (Runtime::FreeContextStack): held by a live context, or left behind in a runtime that ended with
// them, whose guest memory is then abandoned rather than unmapped. Thread-safe.
uint32_t HeldContextStacks();

}  // namespace rex
