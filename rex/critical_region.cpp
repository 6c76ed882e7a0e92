/*
 * Defines the shared mutex, built on first use, and the region count.
 */
#include "rex/critical_region.h"

namespace rex::thread {

std::recursive_mutex& global_critical_region::mutex() {
  static std::recursive_mutex m;
  return m;
}

std::atomic<int32_t> CriticalRegionDepth{0};

}  // namespace rex::thread
