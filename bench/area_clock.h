// Where a frame's time goes: the time spent in each of `Areas` areas, taken at each change of
// area (the frame's steps announce themselves through GameMain's step observer).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace qf::bench {

template <size_t Areas>
class AreaClock {
 public:
  // Areas are numbered 0 .. Areas - 1; `other` takes the time outside any named step.
  explicit AreaClock(size_t other) : other_(other), current_(other) {}
  void Enter(size_t area) {
    auto now = std::chrono::steady_clock::now();
    spent_[current_] += std::chrono::duration<double>(now - since_).count();
    current_ = area;
    since_ = now;
  }
  void Start() {
    current_ = other_;
    since_ = std::chrono::steady_clock::now();
  }
  double spent(size_t area) const { return spent_[area]; }

 private:
  std::array<double, Areas> spent_{};
  size_t other_;
  size_t current_;
  std::chrono::steady_clock::time_point since_;
};

}  // namespace qf::bench
