// The monotonic clock that the program's pacing reads (frame limiter, vsync, UI paints).
#pragma once

#include <time.h>

#include <cstdint>

namespace rex {

// CLOCK_MONOTONIC in nanoseconds.
inline int64_t MonotonicNowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

}  // namespace rex
