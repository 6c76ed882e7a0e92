// The console's log ring.
#include <gtest/gtest.h>

#include <spdlog/spdlog.h>

#include "src/diagnostics/log_capture_sink.h"

namespace rex {
namespace {

class LogCaptureSinkTest : public ::testing::Test {
 protected:
  LogCaptureSinkTest() : sink_(std::make_shared<LogCaptureSink>()), logger_("ring", sink_) {
    // With the message alone as the pattern, an entry's text can be compared directly with what
    // was logged.
    sink_->set_pattern("%v");
    logger_.set_level(spdlog::level::trace);
  }
  // Must stay declared before logger_: members are built in this order, and logger_ is handed this
  // pointer.
  std::shared_ptr<LogCaptureSink> sink_;
  spdlog::logger logger_;
};

TEST_F(LogCaptureSinkTest, RingWrapsAfter2048Lines) {
  for (int i = 0; i < 2049; ++i) logger_.info("line {}", i);
  EXPECT_EQ(sink_->count(), 2048u);
  EXPECT_EQ(sink_->TotalLines(), 2049u);
  EXPECT_EQ(sink_->write_index(), 1u);
  EXPECT_EQ(sink_->entry(0).text, "line 2048");
  EXPECT_EQ(sink_->entry(1).text, "line 1");

  // Latest lines come oldest first, and asking for more than the ring holds returns just what it
  // holds.
  auto latest = sink_->LatestLines(3);
  ASSERT_EQ(latest.size(), 3u);
  EXPECT_EQ(latest[0].text, "line 2046");
  EXPECT_EQ(latest[2].text, "line 2048");
  EXPECT_EQ(sink_->LatestLines(5000).size(), 2048u);
}

TEST_F(LogCaptureSinkTest, KeepsLevelLoggerAndTextWithOnlyTrailingBreaksRemoved) {
  // A message of nothing but breaks still takes an entry, with empty text.
  logger_.warn("\r\n\n");
  logger_.error("first\nsecond\r\n");
  auto lines = sink_->LatestLines(10);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "");
  EXPECT_EQ(lines[0].level, spdlog::level::warn);
  EXPECT_EQ(lines[1].text, "first\nsecond");
  EXPECT_EQ(lines[1].level, spdlog::level::err);
  EXPECT_EQ(lines[1].logger_name, "ring");
}

TEST_F(LogCaptureSinkTest, UsesTheSinksFormatter) {
  sink_->set_pattern("[%n] [%l] %v");
  logger_.info("hello");
  EXPECT_EQ(sink_->LatestLines(1).at(0).text, "[ring] [info] hello");
  // Untouched slots keep their starting values.
  EXPECT_EQ(sink_->entry(5).level, spdlog::level::info);
  EXPECT_TRUE(sink_->entry(5).text.empty());
}

}  // namespace
}  // namespace rex
