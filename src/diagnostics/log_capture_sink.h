// Keeps the latest 2,048 log lines of every category in memory for the console overlay.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/sinks/base_sink.h>

#include "rex/ui/console_line_source.h"

namespace rex {

struct LogCaptureEntry {
  int32_t level = 2;  // spdlog::level::info
  std::string logger_name;
  std::string text;
};

// Writers are serialised by the base sink's mutex; the ring mutex separates them from readers
// (the console overlay on the UI thread).
class LogCaptureSink final : public spdlog::sinks::base_sink<std::mutex>,
                             public ui::ConsoleLineSource {
 public:
  static constexpr size_t kCapacity = 2048;

  LogCaptureSink();

  std::vector<ui::ConsoleLine> LatestLines(size_t max_lines) const override;
  uint64_t TotalLines() const override;

  // For inspection: the ring as it stands.
  uint64_t write_index() const;
  uint64_t count() const;
  LogCaptureEntry entry(size_t slot) const;

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override;
  void flush_() override {}

 private:
  static_assert((kCapacity & (kCapacity - 1)) == 0, "the ring index wraps with a mask");
  std::unique_ptr<std::array<LogCaptureEntry, kCapacity>> entries_;
  uint64_t write_index_ = 0;
  uint64_t count_ = 0;
  uint64_t total_ = 0;
  mutable std::mutex ring_mutex_;
};

}  // namespace rex
