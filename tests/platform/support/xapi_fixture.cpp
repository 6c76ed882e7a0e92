/*
 * Drops the layer's objects, file backend and data root after a test, and copies host text into
 * guest memory.
 */
#include "tests/platform/support/xapi_fixture.h"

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

}  // namespace qf::test
