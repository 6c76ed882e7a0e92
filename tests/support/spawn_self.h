// Runs this test program again for one test, in a child process: for checks that must run as
// another user (root may write anywhere, so a folder a player cannot write is checked as the user
// "nobody").
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.h"

extern char** environ;

namespace qf::test {

// The system's temporary folder of the helpers this program starts (their TMPDIR): a folder of
// this program's own, open to every user as the system's is (with its sticky bit), made at the
// first start and removed with everything in it when this program ends. So a helper that is killed,
// or that became another user and cannot remove a folder it made before, leaves nothing behind.
inline const std::filesystem::path& HelpersTemporaryFolder() {
  static const TempDir folder;
  static const bool opened = [] {
    std::filesystem::permissions(folder.path(),
                                 std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    return true;
  }();
  (void)opened;
  return folder.path();
}

// Runs this test program again for the one test `test`, with `variables` added to its environment
// and HelpersTemporaryFolder as its temporary folder. posix_spawn's answer; the child's id at
// `pid`.
inline int SpawnSelf(const std::string& test, std::vector<std::string> variables, pid_t* pid) {
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) {
    if (std::string_view(*e).starts_with("TMPDIR=")) continue;
    env.push_back(*e);
  }
  variables.push_back("TMPDIR=" + HelpersTemporaryFolder().string());
  for (std::string& v : variables) env.push_back(v.data());
  env.push_back(nullptr);
  std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=" + test;
  char* argv[] = {self.data(), filter.data(), nullptr};
  return posix_spawn(pid, self.c_str(), nullptr, nullptr, argv, env.data());
}

// The exit code the child's test wants for "root cannot become the user nobody here".
inline constexpr int kCannotBecomeNobody = 77;

// In the child: becomes the user nobody, or ends the process with kCannotBecomeNobody.
inline void BecomeNobody() {
  if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(kCannotBecomeNobody);
}

// As root, runs the helper test `helper` of this program (which calls BecomeNobody, then the
// checks) in a child process with `variable`=1 in its environment, and waits for it: `skip` says
// why it could not run as nobody, `failed` that it ran and did not exit 0.
struct AsNobody {
  std::string skip;  // the reason the checks could not run as nobody, or empty
  bool failed = false;
};
inline AsNobody RunAsNobody(const std::string& helper, const char* variable) {
  pid_t pid = 0;
  if (SpawnSelf(helper, {std::string(variable) + "=1"}, &pid) != 0) {
    return {"this test program cannot be run again to check as an unprivileged user"};
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotBecomeNobody) {
    return {"root cannot become the user nobody here"};
  }
  return {{}, !WIFEXITED(status) || WEXITSTATUS(status) != 0};
}

}  // namespace qf::test
