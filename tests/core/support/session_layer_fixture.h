// The session layer set up as the game's start-up leaves it (SessionLayerInit over a scripted
// library), with the platform stand-ins and the session routines answering their addresses so that
// threads and the library start-up are reached by address as in the game. Tests that run guest
// threads stop the layer before the fixture ends; the test clock is off unless a test starts it.
#pragma once

#include "core/session/member_queries.h"
#include "core/session/session_functions.h"
#include "core/session/session_layer.h"
#include "core/session/session_listener.h"
#include "core/session/session_worker.h"
#include "platform/audio/xaudio2.h"
#include "platform/guest_string.h"
#include "platform/platform_functions.h"
#include "platform/xapi/xtime.h"
#include "rex/ppc/shared_word.h"
#include "tests/core/support/session_fixture.h"
#include "tests/core/support/session_listener_table.h"

namespace qf::test {

class SessionLayerTest : public SessionTest {
 protected:
  SessionLayerTest() {
    for (const auto& r : kPlatformFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
    for (const auto& r : kSessionFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
    xaudio2::Reset();
    PlantSessionListenerTable(g());
    BindClasses();
    SessionLayerInit(g());
    g().set_u32(kSessionUserIndex, 0);
  }
  ~SessionLayerTest() override {
    ShutdownOnlineSession(g());
    xapi::StopTestClock();
    xaudio2::Reset();
  }

  GuestAddr listener() { return g().u32(kSessionListener); }
  SessionListener& listener_view() { return g().ref<SessionListener>(listener()); }
  // The layer as started, without its threads: the library started with the listener (the service
  // published) and the started byte set.
  void MarkStarted() {
    xsession::NetworkSessionStartup(g(), rex::LoadSharedU32(g().base, kSessionModeWord), listener(),
                                    0, g().u32(kSessionAudioEngine), kSessionService);
    g().set_u8(kSessionLayerStarted, 1);
  }
  // Member `i`'s record through the member's slot 3.
  MemberRecord& Record(uint32_t i) { return g().ref<MemberRecord>(library().member(i).record); }
  // A wide text in guest memory.
  GuestAddr Text(std::u16string_view s) {
    GuestAddr a = Alloc(uint32_t(2 * s.size() + 2));
    WriteGuestWideString(base(), a, s);
    return a;
  }
};

}  // namespace qf::test
