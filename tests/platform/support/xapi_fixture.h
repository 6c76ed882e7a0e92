// The fixture of the Win32-style layer tests: a fresh guest, and every handle, outstanding read,
// thread, file backend and data root of the test dropped before its guest memory goes away.
#pragma once

#include <filesystem>
#include <string>

#include "platform/xapi/xfile.h"
#include "tests/support/guest_fixture.h"
#include "tests/support/temp_dir.h"

namespace qf::test {

class XapiTest : public GuestTest {
 protected:
  ~XapiTest() override;
  // A zero-terminated guest copy of `text`.
  rex::GuestAddr Text(const std::string& text);
};

}  // namespace qf::test
