// The fixture of the Win32-style layer tests: a fresh guest, and every handle, outstanding read,
// thread, file backend and data root of the test dropped before its guest memory goes away.
#pragma once

#include <filesystem>
#include <string>

#include "platform/xapi/xfile.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

class XapiTest : public GuestTest {
 protected:
  ~XapiTest() override;
  // A zero-terminated guest copy of `text`.
  rex::GuestAddr Text(const std::string& text);
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  // Writes `bytes` to `relative` (folders created as needed) and answers the full path.
  std::filesystem::path Write(const std::string& relative, const std::string& bytes);

 private:
  std::filesystem::path path_;
};

}  // namespace qf::test
