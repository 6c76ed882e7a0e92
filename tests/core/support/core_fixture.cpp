/*
 * Plants the image words and registers the functions the core tests rely on, then undoes the
 * process-wide parts. The `GameFiles` member is built before the `CoreTest` constructor body runs
 * and destroyed after its destructor body.
 */
#include "tests/core/support/core_fixture.h"

#include "core/timing/timed_callback_slot.h"
#include "game_functions.h"
#include "platform/crt/crt_exit.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/xapi/xfile.h"

namespace qf::test {

GameFiles::GameFiles(ImageBuilder& image, rex::GuestAddr prefix_text) {
  // The word names the prefix text.
  image.String(prefix_text, kDevicePrefix);
  image.U32(addr::kDevicePrefixPointer, prefix_text);
  image.String(addr::kPathSeparatorText, "\\");
  xapi::SetFileBackend(files_);
}

GameFiles::~GameFiles() {
  // Runs while the scripted backend is still installed and `files_` still holds it.
  xapi::ResetObjects();
  xapi::SetFileBackend(nullptr);
}

CoreTest::CoreTest() {
  for (const auto& r : kGameFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
}

CoreTest::~CoreTest() {
  crt::SetProcessEnd(nullptr);
}

rex::GuestAddr CoreTest::Text(const std::string& text) {
  rex::GuestAddr a = Alloc(uint32_t(text.size() + 1));
  WriteGuestString(base(), a, text);
  return a;
}

}  // namespace qf::test
