// The guest time base that translated code reads (mftb).
#pragma once

#include <cstdint>

namespace rex::chrono {
struct Clock {
  // The guest time base (mftb): 50 MHz ticks since the process started.
  static uint64_t QueryGuestTickCount();
  static constexpr uint64_t kGuestTickFrequency = 50'000'000;
};
}  // namespace rex::chrono
