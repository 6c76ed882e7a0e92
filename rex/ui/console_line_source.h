// What the console overlay reads: the latest captured log lines. The program's log capture sink
// provides them; the overlay only reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rex::ui {

struct ConsoleLine {
  int32_t level = 2;  // spdlog level of the line
  std::string logger_name;
  std::string text;
};

class ConsoleLineSource {
 public:
  virtual ~ConsoleLineSource() = default;
  // Up to `max_lines` of the newest lines, oldest first. Thread-safe.
  virtual std::vector<ConsoleLine> LatestLines(size_t max_lines) const = 0;
  // Lines ever captured (to notice new ones without copying).
  virtual uint64_t TotalLines() const = 0;
};

}  // namespace rex::ui
