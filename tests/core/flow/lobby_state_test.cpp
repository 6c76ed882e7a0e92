// The lobby state of the flow over the scripted session: readiness, the host's commands, the match
// start, the timing agreement with its slot-order path, and the error steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/flow/session_upkeep.h"
#include "core/input/input_globals.h"
#include "core/session/link_quality.h"
#include "core/session/member_table.h"
#include "core/sound/cue_slot.h"
#include "core/system/platform_services.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "game_functions.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/flow_members.h"
#include "tests/core/support/session_fixture.h"
#include "tests/core/support/session_services.h"

namespace qf::test {
namespace {

namespace xs = xsession;
using namespace lobby_step;

constexpr uint64_t kRemoteXuid = 0x20;
// The tests pack this property by bytes: the top byte is the timing, so 0x09140000 gives an input
// delay of 9. A top byte of 0x80 means not decided yet, and 2 in the lowest byte asks for the slot
// order first.
constexpr uint32_t kSyncProperty = 0x1000001F;
constexpr uint32_t kFriends = 0x10000, kSettings = 0x20000, kDropA = 0x40000, kDropB = 0x80000;
constexpr uint32_t kUp = 0x11;

// No test changes this, so the tick count stands still at 5000 and the waits below pass by running
// frames.
uint32_t g_now = 5000;
uint32_t Now() {
  return g_now;
}

// The constructor builds a flow in guest memory and a session in state 3 with two entries, where
// this console is a guest and entry 1 the host. A test picks a step with At, changes what the
// scripted service answers and runs Frame, which goes through UpdateSystemFlow. The outcome is
// read from the step latch, the flow's phase and result, the blocks kept in sent_ and the calls
// the library recorded.
class LobbyStateTest : public SessionServices<SessionTest> {
 protected:
  // One sent block: its first guest word is the type, and the rest stays raw big-endian bytes, so
  // a round trip of 70 reads 0, 0, 0, 70.
  struct Sent {
    uint32_t target;  // member index
    uint32_t type;
    std::vector<uint8_t> payload;
  };

  LobbyStateTest() {
    for (const auto& r : kGameFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
    SetTickCountSource(&Now);
    flow_ = Alloc(sizeof(SystemFlow));
    // Every member's class: slot 1 (update) does nothing, slot 16 (open) is recorded.
    GuestAddr vtable = Alloc(17 * 4);
    GuestAddr noop = NextFakeAddress();
    Fake(noop, [](rex::Guest) {});
    for (uint32_t slot : {1u, 16u}) g().set_u32(vtable + 4 * slot, noop);
    SetFlowMemberClasses(g(), flow_, vtable);
    InitFlowTimers(g(), flow_);
    Flow().flowArgF = 1;
    InstallVoiceBank();
    SignInActivePad();
    for (GuestAddr a : {Widget::SetInputEnabledAddress, Widget::ForceState5Address,
                        Widget::RequestState3Address, BuildMenuPanelLayoutAddress}) {
      Fake(a, [](rex::Guest) {});
    }
    g().set_u32(kInputDelayDefault, 3);

    StartService();
    script().state = 3;
    AddMember(LocalXuid(), true, 0);   // 0: this console's user, not ready
    AddMember(kRemoteXuid, false, 0);  // 1: the other console
    script().designated = 1;           // the host's entry, for a guest
    script().on_send = [this](rex::Guest g, GuestAddr, const std::vector<GuestAddr>& to,
                              GuestAddr block, uint32_t size) {
      // Turns the first recipient's peer address back into an entry index. The search has no end
      // of its own, so that recipient must be a listed entry.
      uint32_t index = 0;
      while (library().Peer(uint8_t(index)) != to.at(0)) ++index;
      std::vector<uint8_t> payload(g.host(block + 4), g.host(block + size));
      sent_.push_back({index, g.u32(block), payload});
      return send_result_;
    };
    RefreshSessionMemberTable(g());
  }
  ~LobbyStateTest() override { SetTickCountSource(nullptr); }

  SystemFlow& Flow() { return g().ref<SystemFlow>(flow_); }
  GuestAddr Member(size_t offset) { return flow_ + uint32_t(offset); }

  // The flow in the lobby state, entering `step` at its next run.
  void At(int16_t step) {
    // Current equals pending and first is 0, so the state counts as already running and its own
    // entry does not replace the chosen step.
    auto& s = Flow().flowState;
    s.current = SystemFlow::kStateLobby;
    s.pending = SystemFlow::kStateLobby;
    s.first = 0;
    s.changed = 0;
    StateLatchInit(g(), Member(offsetof(SystemFlow, flowStep)), step);
  }
  // Pressed buttons also count as held: Frame(kDropB, kDropA) gives pressed 0x80000 and held
  // 0xC0000. The pad is cleared afterwards, so a button acts for one frame only.
  void Frame(uint32_t pressed = 0, uint32_t held = 0) {
    Flow().flowInput.pad.pressed = pressed;
    Flow().flowInput.pad.held = held | pressed;
    UpdateSystemFlow(g(), flow_);
    Flow().flowInput.pad = {};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  int16_t Step() { return Flow().flowStep.current; }
  // A step change can show here one frame before Step reports it, because the latch takes the
  // pending step over at its next run.
  int16_t Pending() { return Flow().flowStep.pending; }

  std::vector<Sent> SentOfType(uint32_t type) {
    std::vector<Sent> out;
    for (const auto& s : sent_) {
      if (s.type == type) out.push_back(s);
    }
    return out;
  }
  size_t ReadyCalls(uint32_t flag) {
    size_t n = 0;
    for (const auto& c : library().calls()) {
      // The slot test comes first, so args is read only for set-ready calls; at(0) would throw on
      // a recorded call without arguments.
      n += c.object == xs::Object::kMember && c.slot == xs::kMemberSetReady && c.args.at(0) == flag;
    }
    return n;
  }
  void SyncProperty(uint32_t value) { library().SetProperty({kSyncProperty, 1, value, {}}); }
  // The session running with both consoles ready and measured.
  void MatchRunning() {
    // State 6 is the service running the match. The figures of 2000000 come back in the guest's
    // report as the bytes 00 1E 84 80. The refresh comes last so that the table takes in both
    // ready flags.
    script().state = 6;
    library().member(0).query15 = 1;
    library().member(1).query15 = 1;
    g().ref<xnet::QosInfo>(kQosServiceResult).flags = xnet::kQosEntryComplete;
    g().ref<xnet::QosInfo>(kQosServiceResult).upstream = 2000000;
    g().ref<xnet::QosInfo>(kQosServiceResult).downstream = 2000000;
    RefreshSessionMemberTable(g());
  }

  GuestAddr flow_ = 0;
  std::vector<Sent> sent_;
  int32_t send_result_ = 0;
};

// ---- The lobby
// -----------------------------------------------------------------------------------

TEST_F(LobbyStateTest, StartGoesToTheLobbyOrWaitsForTheSessionAfterALeftLobby) {
  Flow().flowSelectedMember = 1;
  At(kStart);
  Frame();
  EXPECT_EQ(Step(), kLobby);
  EXPECT_EQ(Flow().flowPhase, 5u);
  EXPECT_EQ(Flow().flowSelectedMember, 0);
  Flow().flowArgE = 1;
  At(kStart);
  Frame();
  EXPECT_EQ(Step(), kAfterLobby);
  EXPECT_EQ(Flow().flowArgE, 0);
  EXPECT_EQ(Flow().flowPhase, 14u);
}

// Dropping an entry takes two buttons, one already held and the other pressed in this frame. Both
// pressed together, both merely held, or one button counted twice change nothing. In the table,
// step 8 is the drop dialog and 1 is the lobby.
TEST_F(LobbyStateTest, DropPairNeedsOneHeldAndTheOtherNewlyPressed) {
  script().query11 = 1;  // host
  // Without event 4 a host is sent from the lobby to kShutDownLost, so it is marked received
  // before the first frame.
  SetSessionEventReceived(g(), SessionEvent::k4);
  struct Case {
    uint32_t held, pressed;
    int16_t step;
  } cases[] = {
      {kDropA, kDropB, 8},     {kDropB, kDropA, 8}, {0, kDropA | kDropB, 1},
      {kDropA | kDropB, 0, 1}, {kDropA, kDropA, 1},
  };
  for (const auto& c : cases) {
    At(kLobby);
    Frame();
    Flow().flowSelectedMember = 1;
    // Written directly, since Frame would add the pressed bits to held and turn the row with held
    // 0 into both held.
    Flow().flowInput.pad.held = c.held;
    Flow().flowInput.pad.pressed = c.pressed;
    UpdateSystemFlow(g(), flow_);
    EXPECT_EQ(Step(), c.step) << std::hex << c.held << " " << c.pressed;
  }
  // The dialog names the selected entry; choice 0 drops it and the lobby returns after a pause.
  At(kLobby);
  Frame();
  Flow().flowSelectedMember = 1;
  Frame(kDropB, kDropA);
  EXPECT_EQ(Flow().flowPhase, 24u);
  GuestAddr panel = Member(offsetof(SystemFlow, flowPanelE));
  EXPECT_EQ(g().ref<MessagePanel>(panel).senderId, kRemoteXuid);
  // The faked update never closes the panel, so the test sets the flag that an accept would leave.
  g().ref<Widget>(panel).closedByAccept = 1;
  Frame();
  EXPECT_EQ(Step(), kPauseAfterDrop);
  EXPECT_EQ(Calls(xs::Object::kMember, 20), 1u);
  Frames(12);
  EXPECT_EQ(Pending(), kLobby);

  // An entry of this console is never dropped: sound 339 and the lobby stays.
  At(kLobby);
  Frame();
  Flow().flowSelectedMember = 0;
  Frame(kDropB, kDropA);
  EXPECT_EQ(Step(), kLobby);
  EXPECT_EQ(Sounds().back(), 339u);
}

// A guest may not become ready before event 4 has arrived. The entry frame sends the first type 7
// request, frames 1 to 59 send nothing and frame 60 sends the second; the confirm presses in
// between are refused.
TEST_F(LobbyStateTest, GuestIsRefusedUntilTheProfileArrivesAndAsksForItEverySixtyFrames) {
  At(kLobby);
  Frame(kFlowButtonConfirm);
  EXPECT_EQ(ReadyCalls(1), 0u);
  ASSERT_EQ(SentOfType(7).size(), 1u);
  EXPECT_EQ(SentOfType(7)[0].target, 1u) << "to the host's entry";
  EXPECT_EQ(SentOfType(7)[0].payload, std::vector<uint8_t>(4, 0));
  for (int i = 0; i < 59; ++i) Frame(kFlowButtonConfirm);
  EXPECT_EQ(SentOfType(7).size(), 1u);
  Frame();
  EXPECT_EQ(SentOfType(7).size(), 2u);
  EXPECT_EQ(ReadyCalls(1), 0u);
  // Only while the session is created.
  script().state = 2;
  Frames(130);
  EXPECT_EQ(SentOfType(7).size(), 2u);
  script().state = 3;
  SetSessionEventReceived(g(), SessionEvent::k4);
  Frame(kFlowButtonConfirm);
  EXPECT_EQ(ReadyCalls(1), 1u);
  EXPECT_EQ(Sounds().back(), 364u);
}

// With two entries the valid indexes are 0 and 1: up from 0 gives 1, next from 1 gives 0, and a
// stale 5 is cut to 1.
TEST_F(LobbyStateTest, SelectionWrapsAtBothEndsAndIsClampedToTheList) {
  SetSessionEventReceived(g(), SessionEvent::k4);
  At(kLobby);
  Frame();
  Frame(kUp);
  EXPECT_EQ(Flow().flowSelectedMember, 1) << "up from the first entry";
  Frame(kFlowButtonNext);
  EXPECT_EQ(Flow().flowSelectedMember, 0) << "down from the last entry";
  Flow().flowSelectedMember = 5;  // entries left
  Frame();
  EXPECT_EQ(Flow().flowSelectedMember, 1);
}

// query20 answers from the start that every console is ready, yet the lobby goes on until this
// console's own entry has query15 set. The match start is pending for one frame and current in the
// next, and result 1 waits for service state 6.
TEST_F(LobbyStateTest, ModeOneIgnoresTheHostCommandsAndEndsWhenTheMatchStarts) {
  script().query11 = 1;
  script().query20 = 1;
  SetSessionEventReceived(g(), SessionEvent::k4);
  Flow().flowMode = 1;
  At(kLobby);
  Frame();
  Frame(kSettings | kFriends);
  EXPECT_EQ(Step(), kLobby);
  library().member(0).query15 = 1;  // ready; every console is ready
  Frame();
  EXPECT_EQ(Pending(), kMatchStarting);
  EXPECT_EQ(Calls(xs::Object::kService, 6), 1u) << "the host starts the match";
  Frame();
  EXPECT_EQ(Step(), kMatchStarting);
  // The upkeep's membership sounds (the ready change) share the frame with the start sound.
  const std::vector<uint32_t> sounds = Sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 366u), 1);
  EXPECT_EQ(Flow().flowResult, 0u) << "until the service runs the match";
  script().state = 6;
  Frame();
  EXPECT_EQ(Flow().flowResult, 1u);
  EXPECT_EQ(Flow().flowState.current, 0);
  EXPECT_TRUE(SentOfType(6).empty());
}

// Cancel has two meanings: a ready console only takes its readiness back, with a set-ready call of
// 0, and a console that is not ready gets the leave dialog.
TEST_F(LobbyStateTest, ReadyConsoleCancelsItsReadiness) {
  SetSessionEventReceived(g(), SessionEvent::k4);
  library().member(0).query15 = 1;
  At(kLobby);
  Frame(kFlowButtonCancel);
  EXPECT_EQ(Step(), kLobby) << "a ready console does not leave";
  EXPECT_EQ(ReadyCalls(0), 1u);
  EXPECT_EQ(Sounds().back(), 365u);
  library().member(0).query15 = 0;
  Frame(kFlowButtonCancel);
  EXPECT_EQ(Step(), kLeaveDialog);
  EXPECT_EQ(Flow().flowPhase, 23u);
}

// ---- The timing agreement
// ------------------------------------------------------------------------

TEST_F(LobbyStateTest, GuestReportsEverySixtyFramesAndStoresTheHostsTiming) {
  MatchRunning();
  GuestAddr d = kMemberRecords;  // the host's entry has reported its figures
  library().member(1).record = d;
  g().ref<MemberRecord>(d).roundTrip = 70;
  SyncProperty(0x80140000u);  // not decided
  At(kTiming);
  Frame();
  ASSERT_EQ(SentOfType(6).size(), 1u);
  Sent report = SentOfType(6)[0];
  EXPECT_EQ(report.target, 1u);
  EXPECT_EQ(report.payload, (std::vector<uint8_t>{0, 0, 0, 70, 0, 0x1E, 0x84, 0x80}));
  Frames(59);
  EXPECT_EQ(SentOfType(6).size(), 1u);
  Frame();
  EXPECT_EQ(SentOfType(6).size(), 2u);
  EXPECT_EQ(Flow().flowResult, 0u);
  SyncProperty(0x09140000u);
  Frame();
  EXPECT_EQ(Flow().flowResult, 1u);
  EXPECT_EQ(g().u32(kInputDelayDefault), 9u);
}

// The host first puts the marker 0xCE in the timing byte and moves to the slot order. That byte
// must not reach the input delay, which therefore still reads the constructor's 3. Only after the
// guest has confirmed is a timing below 0x80 worked out and stored.
TEST_F(LobbyStateTest, SlotOrderPathNeverStoresTheMarkerAndEndsWithTheRecomputedTiming) {
  script().query11 = 1;
  MatchRunning();
  SyncProperty(0x80140002u);  // mode 2: the slot order is agreed first
  At(kTiming);
  Frame();
  EXPECT_EQ(Step(), kSlotOrder);
  EXPECT_EQ(g().u32(kInputDelayDefault), 3u) << "0xCE is never the sync value";
  // The host repeats its table every 60 frames until the guest confirms.
  Frame();
  ASSERT_EQ(SentOfType(10).size(), 1u);
  EXPECT_EQ(SentOfType(10)[0].target, 1u);
  EXPECT_EQ(SentOfType(10)[0].payload.size(), 16u) << "13 bytes, padded to words";
  EXPECT_EQ(SentOfType(10)[0].payload[0], 0u);
  Frames(60);
  EXPECT_EQ(SentOfType(10).size(), 2u);
  EXPECT_EQ(Flow().flowResult, 0u);
  GuestAddr confirm = Alloc(16);
  // Byte 0 is 1 in a confirmation and 0 in the host's own table. Byte 1 is a mask of entries: 0x02
  // is bit 1, for entry 1.
  g().set_u8(confirm, 1);
  g().set_u8(confirm + 1, 0x02);  // the guest's entry 1
  OnSessionEvent10(g(), kRemoteXuid, confirm, 13);
  Frame();
  EXPECT_EQ(Flow().flowResult, 1u);
  uint32_t timing = IntProperty(kSyncProperty) >> 24;
  EXPECT_LT(timing, 0x80u);
  EXPECT_EQ(g().u32(kInputDelayDefault), std::clamp(timing, 1u, 36u));
}

// Without a host index there is nobody to send to. The step then leaves its timer run out, so the
// confirmation goes out in the first frame after the index is back instead of a period later.
TEST_F(LobbyStateTest, GuestWithoutAHostIndexConfirmsTheSlotOrderNextFrame) {
  MatchRunning();
  SyncProperty(0xCE140002u);
  At(kSlotOrder);
  Frame();  // entry
  StorePeerSyncMask(g(), kPeerSyncAll);
  script().designated = -1;
  Frame();
  EXPECT_TRUE(SentOfType(10).empty());
  EXPECT_LE(Flow().flowTimerA.count, 0) << "the timer is not restarted";
  script().designated = 1;
  RefreshSessionMemberTable(g());
  Frame();
  ASSERT_EQ(SentOfType(10).size(), 1u);
  std::vector<uint8_t> expected(13, 0);
  expected[0] = 1;
  expected[1] = 0x01;  // entry 0 is this console's
  std::vector<uint8_t> payload = SentOfType(10)[0].payload;
  payload.resize(13);  // the block is padded to words
  EXPECT_EQ(payload, expected);
  Frames(30);
  EXPECT_EQ(SentOfType(10).size(), 1u);
}

// ---- Errors and the way back
// -----------------------------------------------------------------------

TEST_F(LobbyStateTest, ErrorStepsShutDownThenWaitForCancel) {
  // Each shutdown step is followed by its own dialog step, numbered one higher: 15 leads to 16
  // with phase 7, and 21 to 22 with phase 11.
  struct Case {
    int16_t step;
    uint32_t phase;
  } cases[] = {{15, 7}, {17, 8}, {19, 8}, {21, 11}};
  for (const auto& c : cases) {
    script().state = 3;
    size_t ended = Calls(xs::Object::kService, 5);
    Flow().flowResult = 0;
    At(c.step);
    Frame();
    EXPECT_EQ(Flow().flowPhase, 16u);
    EXPECT_EQ(Calls(xs::Object::kService, 5), ended + 1) << c.step;
    script().state = 0;
    Frame();
    Frame();
    EXPECT_EQ(Step(), c.step + 1);
    EXPECT_EQ(Flow().flowPhase, c.phase) << c.step;
    Flow().flowArgF = 0;
    Frame(kFlowButtonCancel);
    EXPECT_EQ(Flow().flowResult, 0u) << "without FlowArgF the dialog stays";
    Flow().flowArgF = 1;
    Frame(kFlowButtonCancel);
    EXPECT_EQ(Flow().flowResult, 2u);
    EXPECT_EQ(Flow().flowState.current, 0);
  }
}

// A missing event 4 ends the lobby for a host but not for a guest, which can still ask for it; the
// guest fails here because the count says it is alone.
TEST_F(LobbyStateTest, ErrorPathsFromTheLobbyAndTheMatchStart) {
  // A host without the profile record, and a guest whose other consoles left.
  script().query11 = 1;
  At(kLobby);
  Frame();
  EXPECT_EQ(Pending(), kShutDownLost);
  script().query11 = 0;
  script().member_count = 1;
  At(kLobby);
  Frame();
  EXPECT_EQ(Pending(), kShutDownGone);
  At(kMatchStarting);
  Frame();
  EXPECT_EQ(Pending(), kShutDownLost) << "no remote entry at the match start";
  // The lost session while measuring.
  script().member_count.reset();
  script().state = 0;
  At(kAllMeasured);
  Frame();
  EXPECT_EQ(Pending(), kWaitForSession);
  EXPECT_EQ(Flow().flowPhase, 15u);
}

// The entry frame and 59 more stay in kAfterLobby, and the 61st moves on. In kWaitForSession the
// service decides: state 3 leads back to the lobby, and state 0 with the membership end flag to
// kShutDownSlots. Cancel leads to kShutDownLeft.
TEST_F(LobbyStateTest, WaitingForTheSessionReturnsToTheLobbyOrEndsInADialog) {
  At(kAfterLobby);
  Frame();
  EXPECT_EQ(Step(), kAfterLobby);
  Frames(59);
  EXPECT_EQ(Pending(), kAfterLobby);
  Frame();
  EXPECT_EQ(Pending(), kWaitForSession) << "the 60 frames are over";
  Frame();
  EXPECT_EQ(Pending(), kLobby)
      << "back to the lobby: the session is created and not everyone ready";
  EXPECT_EQ(Calls(xs::Object::kService, 33), 1u);
  At(kWaitForSession);
  script().state = 0;
  g().set_u8(kMembershipEndFlag, 1);
  Frame();
  EXPECT_EQ(Pending(), kShutDownSlots);
  At(kWaitForSession);
  Frame(kFlowButtonCancel);
  EXPECT_EQ(Step(), kShutDownLeft);
}

}  // namespace
}  // namespace qf::test
