// Two consoles keeping each other informed through the session upkeep and the real message
// handlers: link figures, their requests, and the host's profile record.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/flow/session_events.h"
#include "core/flow/session_upkeep.h"
#include "core/session/member_queries.h"
#include "tests/core/flow/two_console_fixture.h"

namespace qf::test {
namespace {

constexpr uint64_t kHostKey = 0xE000000000000A01, kGuestKey = 0xE000000000000B01;
constexpr uint32_t kHost = 0, kGuest = 1;

class TwoConsoleUpkeepTest : public TwoConsoleFlowTest {
 protected:
  TwoConsoleUpkeepTest() {
    MakeConsoles({{kHostKey, kHost}, {kGuestKey, kGuest}});
    SetLocalLink(kHost, 3000000, 2000000);
    SetLocalLink(kGuest, 1000000, 900000);
    MeasurePing(kHost, 40);
    MeasurePing(kGuest, 45);
  }
  static void Upkeep(rex::Guest g, GuestAddr flow) { RunSessionUpkeep(g, flow); }

  size_t Routed(uint32_t from, uint32_t type) const {
    size_t n = 0;
    for (const auto& m : routed()) n += m.fromConsole == from && m.event == type;
    return n;
  }
};

TEST_F(TwoConsoleUpkeepTest, EachConsoleLearnsTheOthersFigures) {
  Frames(3, Upkeep);
  // Each console's record of the other holds the figures the other sent.
  MemberRecord& guest_at_host = Record(kHost, 1);
  EXPECT_EQ(guest_at_host.ratesKnown, 1);
  EXPECT_EQ(guest_at_host.upstreamRate, 1000000u);
  EXPECT_EQ(guest_at_host.downstreamRate, 900000u);
  // The guest answered after storing the host's ping, and sends the ping it holds.
  EXPECT_EQ(guest_at_host.roundTrip, 40);
  EXPECT_EQ(guest_at_host.linkClass, 7u);
  MemberRecord& host_at_guest = Record(kGuest, 0);
  EXPECT_EQ(host_at_guest.ratesKnown, 1);
  EXPECT_EQ(host_at_guest.upstreamRate, 3000000u);
  EXPECT_EQ(host_at_guest.downstreamRate, 2000000u);
  EXPECT_EQ(host_at_guest.roundTrip, 40);
  // The host asked first; its request made the guest answer once, after which the guest had the
  // host's figures and asked nothing. Same version: nobody is dropped.
  EXPECT_EQ(Routed(kHost, kMessageLinkFigures), 1u);
  EXPECT_EQ(Routed(kHost, kMessageAskFigures), 1u);
  EXPECT_EQ(Routed(kGuest, kMessageLinkFigures), 1u);
  EXPECT_EQ(Routed(kGuest, kMessageAskFigures), 0u);
  EXPECT_EQ(library(kHost).CallCount(xsession::Object::kMember, xsession::kMemberQuery20), 0u);
  // The members joined (flag A) and came in with flag B set, on both consoles.
  for (uint32_t c : {kHost, kGuest}) {
    EXPECT_EQ(Sounds(c), (std::vector<uint32_t>{362, 364})) << c;
  }
}

TEST_F(TwoConsoleUpkeepTest, ALostAnswerIsAskedForAgainASecondLater) {
  bool dropped = false;
  filter = [&](Message& m) {
    if (m.fromConsole != kGuest || m.event != kMessageLinkFigures || dropped) return false;
    return dropped = true;
  };
  Frames(3, Upkeep);
  EXPECT_EQ(Record(kHost, 1).ratesKnown, 0);
  EXPECT_EQ(Routed(kHost, kMessageAskFigures), 1u);
  // The host runs every 32 ms: its first frame at least 1000 ms after the first request asks again.
  while (Routed(kHost, kMessageAskFigures) < 2) Step(Upkeep);
  std::vector<uint32_t> asked;
  for (const auto& m : routed()) {
    if (m.event == kMessageAskFigures) asked.push_back(m.due);
  }
  EXPECT_EQ(asked[1] - asked[0], 1024u);
  Frames(2, Upkeep);
  EXPECT_EQ(Record(kHost, 1).ratesKnown, 1);
  EXPECT_EQ(Routed(kGuest, kMessageLinkFigures), 2u);
  EXPECT_EQ(Routed(kHost, kMessageLinkFigures), 1u) << "the guest never asked";
}

TEST_F(TwoConsoleUpkeepTest, TheHostsProfileRecordReachesTheGuest) {
  for (uint32_t c : {kHost, kGuest}) {
    library(c).SetContext(0, std::pair<uint32_t, uint32_t>{0, kProfileSessionContext});
  }
  Switch(kHost);
  for (uint32_t k = 0; k < kProfileRecordSize; ++k) g().set_u8(kSystemFlowShared + k, uint8_t(k));
  std::vector<uint8_t> sent(g().host(kSystemFlowShared), g().host(kSystemFlowShared) + 524);
  Frames(2, Upkeep);
  EXPECT_EQ(Routed(kHost, kMessageProfile), 1u);
  EXPECT_EQ(Routed(kGuest, kMessageProfile), 0u) << "only the host sends it";
  Switch(kGuest);
  EXPECT_EQ(SessionEventReceived(g(), SessionEvent::k4), 1);
  EXPECT_EQ(std::memcmp(g().host(kSystemFlowShared), sent.data(), sent.size()), 0);

  // The guest asks again (message 7): the host sends it once more.
  {
    rex::GuestStackFrame frame(g(), 8);
    g().set_u32(frame.addr(), 0);
    SendMessageToMemberIndexFlags3(g(), 0, frame.addr(), 4, 7);
  }
  Frames(2, Upkeep);
  EXPECT_EQ(Routed(kHost, kMessageProfile), 2u);
}

// Each console's frame runs its own flow only.
TEST_F(TwoConsoleUpkeepTest, EachFlowRunsItsOwnFrame) {
  Enter(kHost, 3);
  Enter(kGuest, 4);
  Frame(kHost);
  EXPECT_EQ(Flow(kHost).flowState.first, 0) << "entered";
  EXPECT_EQ(Flow(kGuest).flowState.first, 1) << "not run yet";
  EXPECT_EQ(Flow(kGuest).flowState.pending, 4);
  Frame(kGuest);
  EXPECT_EQ(Flow(kGuest).flowState.first, 0);
}

// A console that leaves is heard at the other's next pump: the record is let go and the upkeep
// plays the leaving sound once.
TEST_F(TwoConsoleUpkeepTest, TheOtherConsoleHearsALeave) {
  Frames(3, Upkeep);
  Sounds(kGuest).clear();
  GuestAddr record = library(kGuest).member(0).record;
  Leave(kHost);
  Frame(kGuest, Upkeep);
  EXPECT_EQ(g().ref<MemberRecord>(record).member, 0u);
  EXPECT_EQ(Sounds(kGuest), (std::vector<uint32_t>{363}));
  Frame(kGuest, Upkeep);
  EXPECT_EQ(Sounds(kGuest).size(), 1u);
}

}  // namespace
}  // namespace qf::test
