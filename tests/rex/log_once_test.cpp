// Lines logged once per call site, per flag or per key, and the categories of the game's topics.
#include "rex/log_once.h"

#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "rex/logging.h"
#include "tests/support/log_capture.h"

namespace qf::test {
namespace {

TEST(LogOnce, OneLinePerCallSite) {
  LogCapture logs;
  for (int i = 0; i < 3; ++i) {
    REX_LOG_ONCE(rex::CoreLog(), warn, "first site {}", i);
    REX_LOG_ONCE(rex::CoreLog(), warn, "second site {}", i);
  }
  EXPECT_EQ(logs.Count("first site"), 1u);
  EXPECT_TRUE(logs.Contains("first site 0"));
  EXPECT_EQ(logs.Count("second site"), 1u);
}

TEST(LogOnce, OneThreadWinsTheFlag) {
  rex::OnceFlag flag;
  std::atomic<int> winners{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) winners += flag.First();
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(winners.load(), 1);
  EXPECT_TRUE(flag.Done());
  // A flag inside a record that is reset by assignment starts over.
  flag = rex::OnceFlag{};
  EXPECT_TRUE(flag.First());
}

TEST(LogOnce, KeysOnceEachAndBoundedByTheLimit) {
  rex::OnceKeys<std::string> keys(2);
  EXPECT_TRUE(keys.First(std::string_view("a")));
  EXPECT_FALSE(keys.First(std::string("a")));
  EXPECT_TRUE(keys.First("b"));
  EXPECT_FALSE(keys.First("c")) << "past the limit nothing new is remembered or logged";
  EXPECT_FALSE(keys.First("a"));
  EXPECT_EQ(keys.Size(), 2u);
  keys.Clear();
  EXPECT_TRUE(keys.First("c"));
}

// Without a lock: each key answers true once whichever thread comes first, keys that share a home
// cell are told apart (1 and 35 among 64 cells), and at most half the cells are remembered. The one
// key with no word of its own (all bits set) is remembered too.
TEST(LogOnce, WordsOnceEachAcrossThreadsAndBoundedByHalfTheCells) {
  rex::OnceWords<64> words;
  std::atomic<int> winners{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int pass = 0; pass < 100; ++pass) {
        for (uint64_t key = 0; key < 24; ++key) winners += words.First(key << 32 | (key % 3));
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(winners.load(), 24);
  EXPECT_EQ(words.Size(), 24u);
  EXPECT_TRUE(words.First(~uint64_t{0}));
  EXPECT_FALSE(words.First(~uint64_t{0}));
  for (uint64_t key = 100; key < 108; ++key) EXPECT_TRUE(words.First(key)) << key;
  EXPECT_EQ(words.Size(), 33u);
  EXPECT_FALSE(words.First(200)) << "past half the cells nothing new is remembered or logged";
  for (uint64_t key = 0; key < 24; ++key) EXPECT_FALSE(words.First(key << 32 | (key % 3)));

  // Keys 1 and 35 share their home cell among 64: the second is held past it, and both are told
  // apart from each other afterwards.
  rex::OnceWords<64> shared;
  EXPECT_TRUE(shared.First(1));
  EXPECT_TRUE(shared.First(35));
  EXPECT_FALSE(shared.First(1));
  EXPECT_FALSE(shared.First(35));
  EXPECT_TRUE(rex::OnceWords<64>::KnownIn(shared.cells(), 1));
  EXPECT_FALSE(rex::OnceWords<64>::KnownIn(shared.cells(), 35)) << "held away from its home cell";
  EXPECT_EQ(shared.Size(), 2u);
}

TEST(LogCategories, EachTopicLogsUnderItsOwnName) {
  LogCapture logs;
  struct Case {
    spdlog::logger& (*log)();
    const char* name;
  } cases[] = {{rex::AudioLog, "audio"},     {rex::ContainerLog, "container"},
               {rex::CrtLog, "crt"},         {rex::D3DLog, "d3d"},
               {rex::DrawLog, "draw"},       {rex::FileLog, "file"},
               {rex::FlowLog, "flow"},       {rex::FontLog, "font"},
               {rex::GameLog, "game"},       {rex::GfxLog, "gfx"},
               {rex::GpuLog, "gpu"},         {rex::HandleLog, "handle"},
               {rex::InputLog, "input"},     {rex::MenuLog, "menu"},
               {rex::MovieLog, "movie"},     {rex::ProfileLog, "profile"},
               {rex::RecordLog, "record"},   {rex::SceneLog, "scene"},
               {rex::SessionLog, "session"}, {rex::SpriteLog, "sprite"},
               {rex::StageLog, "stage"},     {rex::SystemLog, "system"},
               {rex::TextLog, "text"},       {rex::WorldLog, "world"},
               {rex::CoreLog, "core"}};
  for (const Case& c : cases) c.log().warn("topic line");
  auto lines = logs.lines();
  ASSERT_EQ(lines.size(), std::size(cases));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].category, cases[i].name);
    EXPECT_EQ(rex::GetLoggerRaw(cases[i].name), &cases[i].log());
  }
}

}  // namespace
}  // namespace qf::test
