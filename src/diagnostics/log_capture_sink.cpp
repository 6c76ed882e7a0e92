/*
 * Formats each log line as it arrives and stores it in a fixed ring that overwrites its oldest
 * entry once full. Writers and readers meet only under the ring mutex, and readers get copies, so
 * no reference into the ring escapes the lock.
 */
#include "src/diagnostics/log_capture_sink.h"

#include <algorithm>

namespace rex {

LogCaptureSink::LogCaptureSink()
    : entries_(std::make_unique<std::array<LogCaptureEntry, kCapacity>>()) {}

void LogCaptureSink::sink_it_(const spdlog::details::log_msg& msg) {
  // The name and text are built before the ring mutex is taken, so readers never wait for
  // formatting.
  std::string name(msg.logger_name.data(), msg.logger_name.size());
  spdlog::memory_buf_t formatted;
  formatter_->format(msg, formatted);
  std::string text(formatted.data(), formatted.size());
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();

  std::lock_guard lock(ring_mutex_);
  (*entries_)[write_index_] = LogCaptureEntry{int32_t(msg.level), std::move(name), std::move(text)};
  write_index_ = (write_index_ + 1) & (kCapacity - 1);
  if (count_ < kCapacity) ++count_;
  ++total_;
}

std::vector<ui::ConsoleLine> LogCaptureSink::LatestLines(size_t max_lines) const {
  std::lock_guard lock(ring_mutex_);
  size_t n = std::min<uint64_t>(max_lines, count_);
  std::vector<ui::ConsoleLine> out(n);
  // Walk back from the newest line and fill the result from its end.
  for (size_t i = 0; i < n; ++i) {
    // Unsigned wrap and the mask carry the walk past slot 0: with write_index_ at 1, the newest
    // line is in slot 0 and the next older in slot 2047.
    const LogCaptureEntry& e = (*entries_)[(write_index_ - 1 - i) & (kCapacity - 1)];
    out[n - 1 - i] = ui::ConsoleLine{e.level, e.logger_name, e.text};
  }
  return out;
}

uint64_t LogCaptureSink::TotalLines() const {
  std::lock_guard lock(ring_mutex_);
  return total_;
}

uint64_t LogCaptureSink::write_index() const {
  std::lock_guard lock(ring_mutex_);
  return write_index_;
}

uint64_t LogCaptureSink::count() const {
  std::lock_guard lock(ring_mutex_);
  return count_;
}

LogCaptureEntry LogCaptureSink::entry(size_t slot) const {
  std::lock_guard lock(ring_mutex_);
  return (*entries_)[slot & (kCapacity - 1)];
}

}  // namespace rex
