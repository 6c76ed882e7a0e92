// Small helpers the host-feature tests share: a temporary folder that removes itself, whole-file
// reads and writes, and running a command for its output.
#pragma once

#include <filesystem>
#include <string>

namespace qf::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& text);

// Runs `command` through the shell; returns its standard output and error, and its exit status.
std::string RunCommand(const std::string& command, int* status = nullptr);

// Quotes a path or word for the shell.
std::string ShellQuote(const std::string& s);

}  // namespace qf::test
