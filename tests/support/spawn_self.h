// Runs this test program again for one test, in a child process: for checks that must run as
// another user (root may write anywhere, so a folder a player cannot write is checked as the user
// "nobody").
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace qf::test {

// Runs this test program again for the one test `test`, with `variables` added to its environment.
// posix_spawn's answer; the child's id at `pid`.
inline int SpawnSelf(const std::string& test, std::vector<std::string> variables, pid_t* pid) {
  std::vector<char*> env;
  for (char** e = environ; *e; ++e) env.push_back(*e);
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

}  // namespace qf::test
