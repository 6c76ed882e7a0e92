// How many guest threads of the process still have a host thread (waiting to be resumed, running,
// or in their exit). Programs that make and drop runtimes one after the other (the benchmarks)
// check it is 0 between them. Thread-safe.
#pragma once

#include <cstdint>

namespace rex {

uint32_t LiveGuestThreads();

}  // namespace rex
