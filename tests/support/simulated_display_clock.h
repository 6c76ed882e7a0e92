// Display time for pacing tests: it moves only when a test advances it, or when a wait asks for a
// later time (and then to exactly that time). Every wait's deadline is recorded.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "rex/ui/display_pacing.h"

namespace qf::test {

struct SimulatedDisplayClock final : rex::ui::DisplayClock {
  int64_t NowNs() override { return now; }
  void SleepUntilNs(int64_t deadline) override {
    sleeps.push_back(deadline);
    now = std::max(now, deadline);
  }
  int64_t now = 5'000'000'000;
  std::vector<int64_t> sleeps;
};

}  // namespace qf::test
