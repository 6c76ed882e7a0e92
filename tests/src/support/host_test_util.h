// Small helpers the host-feature tests share: the tests' temporary folder (tests/support), which
// reads a whole file, whole-file writes at any path, and running a command for its output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "rex/cvar.h"
#include "tests/support/temp_dir.h"

namespace qf::test {

void WriteFile(const std::filesystem::path& path, const std::string& text);

// What may stand at a file's name instead of a plain file, with the reason the program gives for
// not writing there.
struct NoPlainFile {
  const char* kind;
  const char* why;
};
inline constexpr NoPlainFile kNoPlainFiles[] = {
    {"link", "it is a symbolic link, which is not followed"},
    {"FIFO nobody reads", "it is not a plain file"},
    {"FIFO with a reader", "it is not a plain file"},
    {"folder", "it is not a plain file"},
};
// Puts what `kind` names at `at`: a link to `outside` or a second name of it, a folder, a FIFO.
// The descriptor of the FIFO's reader for "FIFO with a reader", else -1.
int PlantNoPlainFile(const std::string& kind, const std::filesystem::path& at,
                     const std::filesystem::path& outside);

// Runs `command` through the shell; returns its standard output and error, and its exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);

// Quotes a path or word for the shell.
std::string ShellQuote(const std::string& s);

// Flags registered afresh for one test (any earlier registration of the name is dropped first),
// all values back to their defaults when the test ends.
class TestFlags {
 public:
  TestFlags(std::initializer_list<rex::cvar::FlagInfo> flags);
  ~TestFlags();
  // The runtime lacks this flag from now on.
  static void Drop(const char* name);
};
rex::cvar::FlagInfo BoolFlag(const char* name, bool value,
                             rex::cvar::Lifecycle lifecycle = rex::cvar::Lifecycle::kHotReload);
rex::cvar::FlagInfo IntFlag(const char* name, int32_t value,
                            rex::cvar::Lifecycle lifecycle = rex::cvar::Lifecycle::kHotReload,
                            std::optional<int32_t> min = std::nullopt,
                            std::optional<int32_t> max = std::nullopt);

// The flags the settings menu reads and writes, with the runtime's lifecycles: the display and
// sound ones take effect after a restart, the host's own at once (all-controllers-to-player-1
// after a restart).
TestFlags MenuFlags();

}  // namespace qf::test
