// The create-or-join state of the flow over the scripted session: start attempts, the version and
// NAT checks, the hand-over and the four error dialogs.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/flow/system_flow.h"
#include "core/records/global_records.h"
#include "core/session/session_layer.h"
#include "core/session/session_listener.h"
#include "core/session/session_search.h"
#include "core/sound/cue_slot.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "game_functions.h"
#include "platform/net/xnet.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/session_fixture.h"
#include "tests/core/support/session_services.h"

namespace qf::test {
namespace {

namespace xs = xsession;
using namespace create_join_step;

constexpr uint32_t kCancel = 0x2000;
constexpr uint32_t kLocalGroup = 1, kHostGroup = 2;

// Frame runs the state machine's passes directly instead of a whole flow update, and no widget
// classes are set up here. Enter begins the state with its start attempts, At jumps to one
// sub-state, and TwoConsoles adds a host and this console. The checks read the pending state, the
// phase, the join calls and the bytes in sent_.
class CreateJoinStateTest : public SessionServices<SessionTest> {
 protected:
  CreateJoinStateTest() {
    for (const auto& r : kGameFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
    InstallVoiceBank();
    SignInActivePad();
    script().on_send = [this](rex::Guest g, GuestAddr, const std::vector<GuestAddr>&,
                              GuestAddr block, uint32_t size) {
      sent_.emplace_back(g.host(block), g.host(block) + size);
      return 0;
    };
    flow_ = Alloc(sizeof(SystemFlow));
    Flow().flowArgF = 1;
    StartLayer();
  }

  // The session layer started with the service published (without its threads): shutting it down
  // releases the service.
  void StartLayer() {
    StartService();
    g().set_u8(kSessionLayerStarted, 1);
  }

  SystemFlow& Flow() { return g().ref<SystemFlow>(flow_); }
  void Enter() {
    StateLatchInit(g(), rex::AddrOf(flow_, &SystemFlow::flowState), SystemFlow::kStateCreateJoin);
  }
  // The flow driver's passes of one frame.
  void Frame(uint32_t pressed = 0) {
    Flow().flowInput.pad.pressed = pressed;
    // Sub-states can follow each other within one frame: passes go on until the low byte of the
    // answer is not 0. The limit of 20 keeps a flow that never settles from hanging the test.
    for (int pass = 0; pass < 20 && (RunSystemFlowStates(g(), flow_) & 0xFF) == 0; ++pass) {
    }
    Flow().flowInput.pad.pressed = 0;
  }
  // Frames until sub-state `step` (at most `limit`); answers the frames run.
  int FramesUntilStep(int16_t step, int limit = 400) {
    // Answers 0 if the flow is already at the step, and the limit if it never got there, so a
    // caller that needs the step must check it afterwards.
    int n = 0;
    while (Step() != step && n < limit) {
      Frame();
      ++n;
    }
    return n;
  }
  int16_t Step() { return Flow().flowStep.current; }
  int16_t PendingState() { return Flow().flowState.pending; }
  uint32_t Phase() { return Flow().flowPhase; }
  size_t Joins() { return Calls(Object::kService, xs::kServiceJoinSearchResult); }

  // A search with one result for the guest's join.
  void SearchDone() {
    library().SetSearchResults({xs::SearchResult{}});
    ASSERT_EQ(StartSessionSearch(g(), 0, 0, 0, 0, 0), 1u);
  }
  // The host's console (entry 0, its report in `host_record`) and this console (entry 1); more
  // entries may follow.
  MemberRecord& TwoConsoles(uint32_t host_nat = kNatOpen) {
    // The host is added first and so becomes entry 0, which both the designated index and the
    // returned record refer to. Version 7 is the one the checks accept; a test that wants another
    // must set it after this call.
    uint32_t host = AddMember(0x900, false, 1, kHostGroup);
    library().member(host).query6 = int32_t(host_nat);
    AttachRecord(host, 0);
    AddMember(LocalXuid(), true, 1, kLocalGroup);
    script().designated = 0;
    SetIntProperty(kPropertyInt08, 7);
    return Record(0);
  }
  // The flow at the first run of sub-state `step`.
  void At(int16_t step) {
    auto& s = Flow().flowState;
    s.current = SystemFlow::kStateCreateJoin;
    s.pending = SystemFlow::kStateCreateJoin;
    s.first = 0;
    StateLatchInit(g(), rex::AddrOf(flow_, &SystemFlow::flowStep), step);
  }

  xnet::ScriptedQos qos_{g()};
  GuestAddr flow_ = 0;
  std::vector<std::vector<uint8_t>> sent_;
};

// The third attempt only finds that the tries are used up. The first frame makes the first join,
// the second join comes 60 frames later, and after 60 more the flow goes to the shutdown without a
// call: two joins and 120 frames.
TEST_F(CreateJoinStateTest, ThreeAttemptsMakeTwoStartCallsThenTheFailureDialog) {
  SearchDone();
  Flow().flowChosenResult = 0;
  Enter();
  Frame();
  EXPECT_EQ(Joins(), 1u) << "the first pass of the attempts starts at once";
  EXPECT_EQ(Flow().flowAttempts, 2);
  EXPECT_EQ(FramesUntilStep(kShutDownFailed), 120) << "60 frames before each further pass";
  EXPECT_EQ(Joins(), 2u);
  EXPECT_EQ(g().u32(kSessionService), 0u) << "shut down before the dialog";
  Frame();
  EXPECT_EQ(Step(), kDialogFailed);
  EXPECT_EQ(Phase(), 7u);
  Frame();
  EXPECT_EQ(Step(), kDialogFailed) << "the dialog stays until cancelled";
  // A different button bit from kCancel, which closes the dialog as well.
  Frame(0x800000);
  EXPECT_EQ(Flow().flowResult, 2u);
  EXPECT_EQ(PendingState(), SystemFlow::kStateIdle);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{333}));
}

// The code 0x80155202 stops the attempts whether the join returns it or the service reports it
// later through query27, so there is one join in both rows.
TEST_F(CreateJoinStateTest, SessionFullEndsInItsOwnDialog) {
  struct Row {
    const char* what;
    int32_t joinResult;
    uint32_t query27;
  } rows[] = {
      {"the join answers it", int32_t(0x80155202), 0},
      {"the service reports it after an attempt", 0, 0x80155202},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The row before has shut the layer down and left its calls behind, so both start afresh.
    StartLayer();
    library().ClearCalls();
    SearchDone();
    script().join_result = r.joinResult;
    script().query27 = r.query27;
    Enter();
    Frame();
    FramesUntilStep(kDialogSessionFull, 130);
    EXPECT_EQ(Joins(), 1u);
    EXPECT_EQ(Phase(), 9u);
  }
}

// A cancel in the very first frame comes before any join. The shutdown shows phase 16 and the
// dialog phase 8, and a second cancel closes it, which makes two sounds. With flowArgF at 0 the
// same press is ignored and the join goes ahead.
TEST_F(CreateJoinStateTest, CancelGoesThroughTheShutdownToItsDialog) {
  SearchDone();
  Enter();
  Frame(kCancel);
  EXPECT_EQ(Joins(), 0u);
  EXPECT_EQ(Step(), kShutDownCancelled);
  EXPECT_EQ(Phase(), 16u);
  Frame();
  EXPECT_EQ(Phase(), 8u);
  Frame(kCancel);
  EXPECT_EQ(Flow().flowResult, 2u);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{333, 333}));

  // Without FlowArgF the buttons do nothing.
  Flow().flowArgF = 0;
  StartLayer();
  SearchDone();  // the shutdown released the search
  Enter();
  Frame(kCancel);
  EXPECT_EQ(Joins(), 1u);
}

// Version 6 instead of 7 takes effect only after the settling: eight frames pass and the ninth
// reaches the shutdown. Nothing has been sent by then, so the match header does not go to a
// session of another version.
TEST_F(CreateJoinStateTest, AnotherProtocolVersionFails) {
  TwoConsoles();
  SetIntProperty(kPropertyInt08, 6);
  Flow().flowArgA = 1;
  Enter();
  Frame();
  EXPECT_EQ(Flow().flowStep.pending, kSettle);
  EXPECT_EQ(Joins(), 0u) << "another console is already there";
  EXPECT_EQ(FramesUntilStep(kShutDownFailed), 9) << "eight frames of settling, then the shutdown";
  Frame();
  EXPECT_EQ(Phase(), 7u);
  EXPECT_TRUE(sent_.empty());
}

// In the table a pair passes when the two types add up to 4 at most: 1 and 3 or 2 and 2 pass, 2
// and 3 fail. The exception is an entry listed after this console's own, where 3 and 3 passes too.
struct NatRow {
  uint32_t own, remote;
  bool remoteBehindOwn;  // listed after this console's entry: never examined
  bool passes;
};
class NatMatrixTest : public CreateJoinStateTest, public testing::WithParamInterface<NatRow> {};

TEST_P(NatMatrixTest, RemoteConsolesUpToThisOne) {
  const NatRow& r = GetParam();
  qos_.nat_type = r.own;
  // In the behind case the host itself is open, so only the entry added after this console could
  // fail the check.
  MemberRecord& host = TwoConsoles(r.remoteBehindOwn ? kNatOpen : r.remote);
  if (r.remoteBehindOwn) {
    uint32_t late = AddMember(0x901, false, 1, 3);
    library().member(late).query6 = int32_t(r.remote);
  }
  host.probeDone = 0;  // the passing case waits in the next step
  At(kNatCheck);
  Frame();
  Frame();
  if (r.passes) {
    EXPECT_EQ(Step(), kWaitForConsoles);
  } else {
    EXPECT_EQ(Phase(), 10u);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, NatMatrixTest,
                         testing::Values(NatRow{1, 1, false, true}, NatRow{1, 2, false, true},
                                         NatRow{1, 3, false, true}, NatRow{2, 1, false, true},
                                         NatRow{2, 2, false, true}, NatRow{2, 3, false, false},
                                         NatRow{3, 1, false, true}, NatRow{3, 2, false, false},
                                         NatRow{3, 3, false, false}, NatRow{3, 3, true, true}),
                         [](const auto& info) {
                           // Test names must be unique, and own 3 with remote 3 occurs twice; the
                           // suffix tells them apart.
                           const NatRow& r = info.param;
                           return "own" + std::to_string(r.own) + "_remote" +
                                  std::to_string(r.remote) + (r.remoteBehindOwn ? "_behind" : "");
                         });

struct HandOverRow {
  const char* what;
  uint8_t host;
  std::optional<uint32_t> context4;  // host: the kind of session
  uint32_t argA;                     // guest: as requested
  uint32_t argAAfter;
  int16_t nextState;
};
class HandOverTest : public CreateJoinStateTest, public testing::WithParamInterface<HandOverRow> {};

// Which state follows depends on flowArgA: 0 leads to 5 and 1 to 6. A guest keeps the value it was
// asked with, while a host replaces its 9 by 0 when context 4 is 1 and by 1 when that context is
// not set.
TEST_P(HandOverTest, ByFlowArgA) {
  const HandOverRow& r = GetParam();
  GuestAddr header = GetGameState(g()) + kGameStateMatchWordB;
  for (uint32_t i = 0; i < 8; ++i) g().set_u8(header + i, uint8_t(0xA0 + i));
  MemberRecord& host = TwoConsoles();
  if (r.context4) library().SetContext(4, std::pair<uint32_t, uint32_t>{4, *r.context4});
  Flow().flowArgD = r.host;
  Flow().flowArgA = r.argA;
  Flow().flowArgJ = 1;
  Enter();
  FramesUntilStep(kWaitForConsoles, 20);
  ASSERT_EQ(Step(), kWaitForConsoles);
  EXPECT_EQ(Flow().flowArgA, r.argAAfter);
  EXPECT_EQ(Flow().flowArgJ, r.argAAfter == 0 ? 0 : 1);
  if (r.host) {
    EXPECT_EQ(g().u8(kSessionSlot5Flag), r.argAAfter);
  }
  // The match header went to the host: type 5 and the eight GameState bytes.
  ASSERT_FALSE(sent_.empty());
  // Four bytes of type and eight of header make 12; the type is big-endian, so its value 5 is in
  // byte 3.
  ASSERT_GE(sent_[0].size(), 12u);
  EXPECT_EQ(sent_[0][3], 5);
  EXPECT_EQ(sent_[0][4], 0xA0);
  EXPECT_EQ(sent_[0][11], 0xA7);
  // The lobby path read the profile source: no context 0 applies preset 0.
  EXPECT_EQ(SessionEventReceived(g(), SessionEvent::k4), r.argAAfter != 0 ? 1 : 0);
  Frame();
  EXPECT_EQ(PendingState(), SystemFlow::kStateCreateJoin)
      << "the host's console has not reported yet";
  host.probeDone = 1;
  Frame();
  EXPECT_EQ(PendingState(), r.nextState);
}

INSTANTIATE_TEST_SUITE_P(Paths, HandOverTest,
                         testing::Values(HandOverRow{"guest_lobby", 0, {}, 1, 1, 6},
                                         HandOverRow{"guest_acceptance", 0, {}, 0, 0, 5},
                                         HandOverRow{"host_quick_match", 1, 1, 9, 0, 5},
                                         HandOverRow{"host_lobby", 1, {}, 9, 1, 6}),
                         [](const auto& info) { return std::string(info.param.what); });

// Having reported is not enough: probeFailed beside probeDone leads to phase 10, the same as a
// failed NAT check.
TEST_F(CreateJoinStateTest, ConsoleReportingIncompatibilityFails) {
  MemberRecord& host = TwoConsoles();
  host.probeDone = 1;
  host.probeFailed = 1;
  At(kWaitForConsoles);
  Frame();
  Frame();
  EXPECT_EQ(Phase(), 10u);
}

// State 6 with the host not ready starts a wait of 300 frames, marked by flowWaitFlag. A return to
// state 3 within it clears the flag. The second time the count is set to 0 instead of running the
// frames, and with the session gone the flow ends in the phase 7 dialog.
TEST_F(CreateJoinStateTest, RunningSessionMustComeBackWithinTheWait) {
  TwoConsoles();
  Flow().flowArgA = 1;
  At(kWaitForConsoles);
  Frame();
  EXPECT_EQ(Phase(), 26u);
  script().state = 6;  // running, and the host's entry is not ready
  library().member(0).query15 = 0;
  Frame();
  EXPECT_EQ(Flow().flowWaitFlag, 1);
  EXPECT_EQ(Flow().flowTimerA.count, 300);
  script().state = 3;  // back: the wait ends
  Frame();
  EXPECT_EQ(Flow().flowWaitFlag, 0);
  script().state = 6;
  Frame();
  Flow().flowTimerA.count = 0;
  script().state = 0;
  Frame();
  Frame();
  EXPECT_EQ(Phase(), 7u);
}

}  // namespace
}  // namespace qf::test
