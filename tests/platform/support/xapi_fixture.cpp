#include "tests/platform/support/xapi_fixture.h"

#include <fstream>
#include <random>

#include <unistd.h>

#include "platform/guest_string.h"
#include "platform/xapi/xobject.h"

namespace qf::test {

XapiTest::~XapiTest() {
  xapi::ResetObjects();
  xapi::SetFileBackend(nullptr);
  xapi::SetGameDataRoot({});
}

rex::GuestAddr XapiTest::Text(const std::string& text) {
  rex::GuestAddr a = Alloc(uint32_t(text.size() + 1));
  WriteGuestString(base(), a, text);
  return a;
}

TempDir::TempDir() {
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("qf-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& bytes) {
  auto p = path_ / relative;
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  return p;
}

}  // namespace qf::test
