/*
 * Puts a sink of its own among the program's log sinks for as long as a capture lives, and answers
 * questions from copies of the lines that sink has stored. Writers and readers meet at the sink's
 * mutex, so a test may read while other threads log.
 */
#include "tests/support/log_capture.h"

#include "rex/logging.h"

namespace qf::test {

class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<LogLine> Snapshot() {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // base_sink calls this with mutex_ already held, so locking it here would deadlock. The
    // message holds views of memory that it does not own, hence the string copies.
    lines_.push_back({std::string(msg.logger_name.data(), msg.logger_name.size()), msg.level,
                      std::string(msg.payload.data(), msg.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<LogLine> lines_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) {
  rex::AddSink(sink_);
}
LogCapture::~LogCapture() {
  rex::RemoveSink(sink_);
}
std::vector<LogLine> LogCapture::lines() const {
  return sink_->Snapshot();
}
size_t LogCapture::Count(std::string_view needle) const {
  size_t n = 0;
  for (const auto& l : sink_->Snapshot()) n += l.text.find(needle) != std::string::npos;
  return n;
}
void LogCapture::Clear() {
  sink_->Clear();
}

}  // namespace qf::test
