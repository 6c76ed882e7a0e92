// Tests of the console services layer: a fresh guest, the platform's users back to the one local
// profile, no notifications, no host dialogs, completions held until the test releases them, and
// a tick count the test sets.
#pragma once

#include <string>

#include "core/system/platform_services.h"
#include "platform/crt/std_string.h"
#include "platform/xam/xnotify.h"
#include "platform/xam/xsystem_ui.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/ppc/memory.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

class SystemTest : public GuestTest {
 protected:
  SystemTest() {
    Reset();
    xam::HoldCompletions(true);
    tick = 0;
    SetTickCountSource([] { return tick; });
  }
  ~SystemTest() override {
    Reset();
    SetTickCountSource(nullptr);
  }
  static void Reset() {
    xam::ResetCompletions();
    xam::ResetUsers();
    xam::ResetNotifications();
    xam::ResetSystemUi();
    xam::SetSystemUiHost(nullptr);
  }

  static void SignIn(uint32_t user, uint32_t state, uint64_t xuid, uint32_t flags = 0) {
    xam::SetUser(user, {state, xuid, "user" + std::to_string(user), flags});
  }
  static void SignOut(uint32_t user) { xam::SetUser(user, {}); }

  uint64_t U64(uint32_t a) { return rex::LoadU64(base(), a); }
  void SetU64(uint32_t a, uint64_t v) { rex::StoreU64(base(), a, v); }

  // A wide string record on the guest heap, and its text.
  uint32_t NewWString() {
    uint32_t s = Alloc(28);
    stl::WString::Construct(g(), s);
    return s;
  }
  std::u16string Text(uint32_t s) { return stl::WString::Read(g(), s); }
  uint32_t WideText(std::u16string_view text) {
    uint32_t a = Alloc(uint32_t(2 * text.size() + 2));
    image().WideString(a, text);
    return a;
  }

  static inline uint32_t tick = 0;
};

}  // namespace qf::test
