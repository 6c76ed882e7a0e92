// The numbers the debug overlay shows, as the program's frame statistics provide them.
#pragma once

#include <cstdint>
#include <functional>

namespace rex::ui {

struct FrameStats {
  double frame_time_ms = 0.0;  // average over the last completed window
  double fps = 0.0;
  uint64_t total_frames = 0;
};

using FrameStatsProvider = std::function<FrameStats()>;

}  // namespace rex::ui
