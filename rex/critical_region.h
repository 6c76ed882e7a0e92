// The process-wide recursive mutex that serialises guest critical regions (interrupts disabled
// with mtmsrd), and the count of regions open.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

namespace rex::thread {

struct global_critical_region {
  static std::recursive_mutex& mutex();
};

// Regions open across all threads. Changed only by the holder of the mutex; read under it.
extern std::atomic<int32_t> CriticalRegionDepth;

}  // namespace rex::thread
