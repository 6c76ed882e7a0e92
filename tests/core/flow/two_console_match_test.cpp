// Two consoles agreeing on a match end to end: each runs its own flow from the create-or-join state
// through the lobby (or the acceptance state) against the other's real handlers. The test plays
// only the platform: the session service's shared state (members' ready flags, "every console
// ready", the match start, the session properties the host publishes) and the users' buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "core/flow/session_events.h"
#include "core/flow/session_upkeep.h"
#include "core/input/input_globals.h"
#include "core/records/save_blocks.h"
#include "core/system/user_signin.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/flow/two_console_fixture.h"

namespace qf::test {
namespace {

namespace xs = xsession;

constexpr uint64_t kHostKey = 0xE000000000000A01, kGuestKey = 0xE000000000000B01;
constexpr uint32_t kHost = 0, kGuest = 1;
constexpr uint32_t kVersionProperty = 0x10000008, kSyncProperty = 0x1000001F;

class TwoConsoleMatchTest : public TwoConsoleFlowTest {
 protected:
  TwoConsoleMatchTest() {
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);  // the timers' tick
    SignInActivePad();  // in every console's copy of the session words
    MakeConsoles({{kHostKey, kHost}, {kGuestKey, kGuest}});
    for (uint32_t c : {kHost, kGuest}) {
      // The members came in not ready; the session speaks protocol version 7.
      for (uint32_t i = 0; i < 2; ++i) library(c).member(i).query15 = 0;
      library(c).SetProperty({.id = kVersionProperty, .type = 1, .value = 7, .text = {}});
      SetLocalLink(c, 2000000, 1500000);
      MeasurePing(c, 40);
      SystemFlow& f = Flow(c);
      f.flowArgF = 1;
      InitFlowTimers(g(), flow(c));
      done_.push_back(0);
    }
    Flow(kHost).flowArgD = 1;  // the host creates the session (already created here)
  }

  // The session's timing property as the session was made: undecided, its base step and mode.
  void SessionTiming(uint8_t base, uint8_t mode) {
    uint32_t value = 0x80u << 24 | uint32_t(base) << 16 | uint32_t(mode);
    for (uint32_t c : {kHost, kGuest}) {
      library(c).SetProperty({.id = kSyncProperty, .type = 1, .value = value, .text = {}});
    }
  }
  // The kind of session the host made: context 4 set to 1 is a quick match (acceptance state).
  void QuickMatch() {
    for (uint32_t c : {kHost, kGuest}) {
      library(c).SetContext(4, std::pair<uint32_t, uint32_t>{4, 1});
      library(c).SetContext(10, std::pair<uint32_t, uint32_t>{10, 0});
    }
  }

  // One frame of both consoles with the buttons each user pressed, then the platform's share.
  void Play(uint32_t host_pressed = 0, uint32_t guest_pressed = 0) {
    uint32_t pressed[] = {host_pressed, guest_pressed};
    for (uint32_t c : {kHost, kGuest}) {
      Flow(c).flowInput.pad.pressed = pressed[c];
      Flow(c).flowInput.pad.held = pressed[c];
      Frame(c);
      Flow(c).flowInput.pad = {};
      if (Flow(c).flowResult != 0 && !done_[c]) done_[c] = frame_;
    }
    Platform();
    ++frame_;
  }
  // Frames until `until` holds (at most `limit`); answers whether it held.
  bool PlayUntil(const std::function<bool()>& until, int limit = 600) {
    for (int n = 0; n < limit; ++n) {
      if (until()) return true;
      Play();
    }
    return until();
  }
  // Both flows end with result 1, idle, with the session's decided timing byte (never the
  // slot-order marker) as their sync value.
  void ExpectBothMatchReady() {
    ASSERT_TRUE(PlayUntil([&] { return done_[kHost] && done_[kGuest]; }));
    for (uint32_t c : {kHost, kGuest}) {
      EXPECT_EQ(Flow(c).flowResult, 1u) << c;
      EXPECT_EQ(State(c), 0) << c;
      EXPECT_EQ(Sync(c), SessionTimingByte()) << c;
    }
    EXPECT_LT(SessionTimingByte(), 0x80u);
  }
  // Byte 0 of the timing property as the session holds it.
  uint32_t SessionTimingByte() {
    Switch(kGuest);
    return g().u8(library(kGuest).PropertyRecord(kSyncProperty) + 16);
  }
  int16_t State(uint32_t c) { return Flow(c).flowState.current; }
  int16_t Step(uint32_t c) { return Flow(c).flowStep.current; }
  uint32_t Sync(uint32_t c) {
    Switch(c);
    return g().u32(kInputDelayDefault);
  }
  size_t Routed(uint32_t from, uint32_t type) const {
    size_t n = 0;
    for (const auto& m : routed()) n += m.fromConsole == from && m.event == type;
    return n;
  }

  // The session service's shared state: what a console's library was told since the last frame
  // reaches every console's library.
  void Platform() {
    for (uint32_t c : {kHost, kGuest}) {
      std::vector<xs::Call> calls = library(c).calls();
      for (size_t k = seen_[c]; k < calls.size(); ++k) {
        const xs::Call& call = calls[k];
        if (call.object == xs::Object::kMember && call.slot == xs::kMemberSetReady) {
          // A console sets the ready flag of its own members only.
          for (uint32_t i = 0; i < members().size(); ++i) {
            if (library(c).member_object(i) != call.self || members()[i].console != c) continue;
            for (uint32_t o : {kHost, kGuest})
              library(o).member(i).query15 = uint32_t(call.args[0]);
          }
        } else if (call.object == xs::Object::kService && call.slot == xs::kServiceOperation6 &&
                   c == kHost) {
          started_ = true;
        } else if (call.object == xs::Object::kService && call.slot == xs::kServiceSetProperty &&
                   c == kHost) {
          published_.insert(uint32_t(call.args[0]));
        }
      }
      seen_[c] = calls.size();
    }
    // The host's properties are the session's.
    for (uint32_t id : published_) {
      Switch(kHost);
      GuestAddr record = library(kHost).PropertyRecord(id);
      uint32_t value = g().u32(record + 16);
      library(kGuest).SetProperty({.id = id, .type = 1, .value = value, .text = {}});
    }
    bool all_ready = true;
    for (uint32_t i = 0; i < members().size(); ++i) {
      all_ready = all_ready && library(kHost).member(i).query15 != 0;
    }
    for (uint32_t c : {kHost, kGuest}) {
      library(c).script().query20 = all_ready ? 1 : 0;
      if (started_) library(c).script().state = 6;
    }
  }

  std::vector<int> done_;  // the frame each console's flow ended (0: not yet)
  int frame_ = 1;

 private:
  size_t seen_[2] = {0, 0};
  bool started_ = false;
  std::set<uint32_t> published_;
};

// Both users ready themselves in the lobby; the host's start makes the service run the match, and
// both flows end with result 1 and the timing byte the host published: at once, or (mode 2) after
// the host's slot order went to the guest and the guest confirmed it.
struct LobbyRow {
  const char* what;
  uint8_t mode;  // byte 3 of the timing property
  bool slotOrder;
};
class TwoConsoleLobbyTest : public TwoConsoleMatchTest,
                            public testing::WithParamInterface<LobbyRow> {};

TEST_P(TwoConsoleLobbyTest, MatchEndsWithTheSameSyncValueOnBothConsoles) {
  const LobbyRow& r = GetParam();
  SessionTiming(/*base=*/3, r.mode);
  for (uint32_t c : {kHost, kGuest}) Enter(c, SystemFlow::kStateCreateJoin);
  Flow(kGuest).flowArgA = 1;  // the guest joined a lobby
  ASSERT_TRUE(PlayUntil([&] {
    return State(kHost) == SystemFlow::kStateLobby && State(kGuest) == SystemFlow::kStateLobby;
  }));
  EXPECT_EQ(Flow(kHost).flowArgA, 1u) << "the host made a lobby";
  EXPECT_EQ(Routed(kGuest, 5), 1u) << "the match header went to the host";
  ASSERT_TRUE(PlayUntil([&] { return Step(kHost) == 1 && Step(kGuest) == 1; }));
  Play(kFlowButtonConfirm, kFlowButtonConfirm);
  ExpectBothMatchReady();
  EXPECT_GE(Routed(kGuest, 6), 1u) << "the guest reported its latency";
  EXPECT_EQ(Routed(kHost, 10) > 0, r.slotOrder) << "the host's order table";
  EXPECT_EQ(Routed(kGuest, 10) > 0, r.slotOrder) << "the guest's confirmation";
  if (r.slotOrder) {
    // The guest holds the host's order table; the host heard the guest's entry (bit 1).
    Switch(kHost);
    EXPECT_EQ(g().u32(kPeerSyncMask), 2u);
    std::vector<uint8_t> order(g().host(kPlayOrder), g().host(kPlayOrder) + 12);
    Switch(kGuest);
    EXPECT_EQ(g().u32(kPeerSyncMask), 0xFFFFu);
    EXPECT_EQ(std::memcmp(g().host(kPlayOrder), order.data(), order.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, TwoConsoleLobbyTest,
                         testing::Values(LobbyRow{"direct", 0, false},
                                         LobbyRow{"slot_order", 2, true}),
                         [](const auto& info) { return std::string(info.param.what); });

// The challenged console (the host, entered straight into the acceptance state) accepts the
// challenger, which came through the create-or-join state as a guest of a quick match.
class TwoConsoleAcceptanceTest : public TwoConsoleMatchTest {
 protected:
  TwoConsoleAcceptanceTest() {
    QuickMatch();
    Flow(kHost).flowArgJ = 1;
    Flow(kGuest).flowArgA = 0;
    Flow(kGuest).flowArgJ = 1;  // cleared by the quick match
    Enter(kHost, SystemFlow::kStateAcceptance);
    Enter(kGuest, SystemFlow::kStateCreateJoin);
    // The challenged console's intro panel has finished fading in.
    Switch(kHost);
    g().ref<DisplayObject55>(flow(kHost) + uint32_t(offsetof(SystemFlow, flowDisplay)))
        .latch.current = DisplayObject55::kShown;
  }

  // The challenged user accepts entry 1 in the accept menu.
  void Accept() {
    GuestAddr menu = flow(kHost) + uint32_t(offsetof(SystemFlow, flowMenuA));
    Switch(kHost);
    g().ref<Widget>(menu).selectedIndex = 0;
    g().ref<Widget>(menu).closedByAccept = 1;
  }
};

TEST_F(TwoConsoleAcceptanceTest, AcceptedChallengeEndsWithTheSameSyncValueOnBothConsoles) {
  SessionTiming(/*base=*/4, /*mode=*/0);
  Switch(kHost);
  GuestAddr setup = rex::AddrOf(GetProgressData(g()), &ProgressData::tail);
  for (uint32_t k = 0; k < kSessionEventRecord3Size; ++k) g().set_u8(setup + k, uint8_t(k ^ 0x5A));
  ASSERT_TRUE(PlayUntil([&] { return State(kGuest) == SystemFlow::kStateAcceptance; }));
  EXPECT_EQ(Flow(kGuest).flowArgJ, 0);
  EXPECT_EQ(Step(kHost), 2) << "the accept menu is open";
  Accept();
  ExpectBothMatchReady();
  // The first setup reached the challenger before its create-or-join state started (which clears
  // the received flag): its reminder brought the setup again.
  EXPECT_GE(Routed(kGuest, 8), 1u);
  EXPECT_EQ(Routed(kHost, kMessageMatchSetup), 2u);
  EXPECT_GE(Routed(kGuest, 6), 1u) << "the challenger reported its latency";
  // The challenger plays the host's match setup (as the host sent it: its run state refreshed).
  Switch(kHost);
  std::vector<uint8_t> sent(g().host(setup), g().host(setup) + kSessionEventRecord3Size);
  EXPECT_EQ(sent[1], 1 ^ 0x5A);
  Switch(kGuest);
  EXPECT_EQ(std::memcmp(g().host(setup), sent.data(), sent.size()), 0);
}

// A console leaving while both wait in the acceptance state: the challenger winds its session down
// to the lost-session page; the challenged console ends with result 2 at once.
class TwoConsoleLeaveTest : public TwoConsoleAcceptanceTest,
                            public testing::WithParamInterface<uint32_t> {};

TEST_P(TwoConsoleLeaveTest, EndsTheOthersAcceptance) {
  const uint32_t leaving = GetParam();
  ASSERT_TRUE(PlayUntil([&] { return State(kGuest) == SystemFlow::kStateAcceptance; }));
  Accept();
  ASSERT_TRUE(PlayUntil([&] { return Step(kHost) == 4 && Step(kGuest) == 4; }));
  Leave(leaving);
  if (leaving == kGuest) {
    ASSERT_TRUE(PlayUntil([&] { return done_[kHost] != 0; }, 3));
    EXPECT_EQ(Flow(kHost).flowResult, 2u);
    EXPECT_EQ(Flow(kHost).flowPhase, 4u) << "no dialog page";
    return;
  }
  // The service of the staying console winds down as the shutdown asks.
  ASSERT_TRUE(PlayUntil([&] { return Flow(kGuest).flowPhase == 16u; }, 5));
  library(kGuest).script().state = 0;
  ASSERT_TRUE(PlayUntil([&] { return Flow(kGuest).flowPhase == 7u; }, 5));
  EXPECT_EQ(Flow(kGuest).flowResult, 0u) << "the page stays until cancelled";
  Play(0, kFlowButtonCancel);
  EXPECT_EQ(Flow(kGuest).flowResult, 2u);
}

INSTANTIATE_TEST_SUITE_P(Consoles, TwoConsoleLeaveTest, testing::Values(kHost, kGuest),
                         [](const auto& info) {
                           return std::string(info.param == kHost ? "host_leaves" : "guest_leaves");
                         });

}  // namespace
}  // namespace qf::test
