#include "tests/src/support/host_test_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace qf::test {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A kind that matches none of the named ones becomes a FIFO, which is how "FIFO nobody reads" gets
// here. The caller owns a returned descriptor and closes it when the reader is no longer needed.
int PlantNoPlainFile(const std::string& kind, const std::filesystem::path& at,
                     const std::filesystem::path& outside) {
  if (kind == "link") {
    std::filesystem::create_symlink(outside, at);
  } else if (kind == "hard link") {
    std::filesystem::create_hard_link(outside, at);
  } else if (kind == "folder") {
    std::filesystem::create_directory(at);
  } else {
    EXPECT_EQ(::mkfifo(at.c_str(), 0644), 0);
    // Without O_NONBLOCK this open would block until some writer opened the FIFO.
    if (kind == "FIFO with a reader") return ::open(at.c_str(), O_RDONLY | O_NONBLOCK);
  }
  return -1;
}

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) {
    if (status) *status = -1;
    return out;
  }
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int st = ::pclose(p);
  // A command ended by a signal has no exit status, so it reports -1, as a failed popen does.
  if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    // A single quote cannot be escaped inside single quotes, so the word is closed, an escaped
    // quote added and the word reopened: it's becomes 'it'\''s'.
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

TestFlags::TestFlags(std::initializer_list<rex::cvar::FlagInfo> flags) {
  for (const rex::cvar::FlagInfo& f : flags) {
    rex::cvar::UnregisterFlag(f.name);
    rex::cvar::RegisterFlag(f);
  }
  rex::cvar::ResetForTesting();
}

TestFlags::~TestFlags() {
  rex::cvar::ResetForTesting();
}

void TestFlags::Drop(const char* name) {
  rex::cvar::UnregisterFlag(name);
}

rex::cvar::FlagInfo BoolFlag(const char* name, bool value, rex::cvar::Lifecycle lifecycle) {
  rex::cvar::FlagInfo f;
  f.name = name;
  f.category = "Test";
  f.type = rex::cvar::FlagType::kBool;
  f.lifecycle = lifecycle;
  f.default_text = value ? "true" : "false";
  return f;
}

rex::cvar::FlagInfo IntFlag(const char* name, int32_t value, rex::cvar::Lifecycle lifecycle,
                            std::optional<int32_t> min, std::optional<int32_t> max) {
  rex::cvar::FlagInfo f;
  f.name = name;
  f.category = "Test";
  f.type = rex::cvar::FlagType::kInt32;
  f.lifecycle = lifecycle;
  f.default_text = std::to_string(value);
  if (min) f.min = *min;
  if (max) f.max = *max;
  return f;
}

TestFlags MenuFlags() {
  using L = rex::cvar::Lifecycle;
  // Returned as a prvalue, the object is built in the caller's variable, so the destructor's reset
  // runs once, when that variable goes.
  return TestFlags{IntFlag("resolution_scale", 1, L::kRequiresRestart),
                   BoolFlag("vsync", true, L::kRequiresRestart),
                   BoolFlag("present_letterbox", true, L::kRequiresRestart),
                   IntFlag("anisotropic_override", -1, L::kRequiresRestart),
                   BoolFlag("audio_mute", false, L::kRequiresRestart),
                   BoolFlag("fullscreen", false),
                   IntFlag("qf_menu_size", 0),
                   BoolFlag("qf_keyboard", true),
                   IntFlag("qf_keyboard_smoothing", 0, L::kHotReload, 0, 1000),
                   IntFlag("qf_fps_cap", 0, L::kHotReload, 0, 240),
                   BoolFlag("qf_all_controllers_player1", false, L::kRequiresRestart)};
}

}  // namespace qf::test
