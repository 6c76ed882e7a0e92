// The acceptance state of the flow over the scripted session: this console and one other.
#include <gtest/gtest.h>

#include <vector>

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/flow/session_upkeep.h"
#include "core/input/input_globals.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/session/link_quality.h"
#include "core/session/session_layer.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "game_functions.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/flow_members.h"
#include "tests/core/support/session_fixture.h"
#include "tests/core/support/session_services.h"

namespace qf::test {
namespace {

namespace xs = xsession;

constexpr uint32_t kSyncProperty = 0x1000001F;

using namespace accept_step;

// The constructor leaves a started session layer in state 3 with two entries: this console as
// entry 0, which has already reported, and the other as entry 1, which has not. Enter runs the
// state from its beginning, through route, intro and menu, while At jumps to one step. sent_ keeps
// each block as whole guest words, so the first word is the type.
class MatchAcceptTest : public SessionServices<SessionTest> {
 protected:
  MatchAcceptTest() {
    for (const auto& r : kGameFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);  // the countdown's tick
    flow_ = Alloc(sizeof(SystemFlow));
    GuestAddr vtable = Alloc(17 * 4);
    GuestAddr update = NextFakeAddress();
    GuestAddr open = NextFakeAddress();
    std::initializer_list<uint32_t> slots = {0, update, 0, 0, 0, 0, 0, 0,   0,
                                             0, 0,      0, 0, 0, 0, 0, open};
    image().VTable(vtable, slots);
    Fake(update, [](rex::Guest) {});
    Fake(open, [](rex::Guest) {});
    SetFlowMemberClasses(g(), flow_, vtable);
    InitFlowTimers(g(), flow_);
    Flow().flowArgF = 1;
    SignInActivePad();
    for (GuestAddr a : {Widget::RequestState4Address}) {
      Fake(a, [](rex::Guest) {});
    }
    // The intro's transition panel has finished fading in (the intro's Show only requests state
    // 1, which the panel's own update enters after the intro's check).
    Display().latch.current = DisplayObject55::kShown;

    StartLayer();
    script().state = 3;
    script().on_send = [this](rex::Guest g, GuestAddr, const std::vector<GuestAddr>&,
                              GuestAddr block, uint32_t size) {
      std::vector<uint32_t> words;
      for (uint32_t i = 0; i < size; i += 4) words.push_back(g.u32(block + i));
      sent_.push_back(words);
      return 0;
    };
    AddMember(LocalXuid(), true);
    AttachRecord(0, 0).probeDone = 1;
    AddMember(0x21, false, 1, 5);
    AttachRecord(1, 1);
    library().SetContext(10, {{10, 0}});  // context 10 readable and not 1: the session goes on
    // Event 3 must not be left over from the setup, because the ready step acts on it.
    ClearSessionEventsReceived(g());
  }

  // The session layer started with the service published (without its threads): shutting it down
  // releases the service and clears the started byte.
  void StartLayer() {
    StartService();
    g().set_u8(kSessionLayerStarted, 1);
  }
  bool ShutDown() { return g().u8(kSessionLayerStarted) == 0; }

  SystemFlow& Flow() { return g().ref<SystemFlow>(flow_); }
  GuestAddr Member(size_t offset) { return flow_ + uint32_t(offset); }
  DisplayObject55& Display() {
    return g().ref<DisplayObject55>(Member(offsetof(SystemFlow, flowDisplay)));
  }
  // Hides the base method of the same name, so the call inside has to be qualified; it turns the
  // record's guest address into a reference.
  MemberRecord& AttachRecord(uint32_t index, uint32_t slot) {
    return g().ref<MemberRecord>(SessionTest::AttachRecord(index, slot));
  }

  void Enter() {
    StateLatchInit(g(), Member(offsetof(SystemFlow, flowState)), SystemFlow::kStateAcceptance);
  }
  // The state already running, at the first run of `step`.
  void At(int16_t step) {
    auto& s = Flow().flowState;
    s.current = s.pending = SystemFlow::kStateAcceptance;
    s.first = 0;
    StateLatchInit(g(), Member(offsetof(SystemFlow, flowStep)), step);
  }
  void Frame(uint32_t pressed = 0) {
    Flow().flowInput.pad.pressed = pressed;
    UpdateSystemFlow(g(), flow_);
    Flow().flowInput.pad.pressed = 0;
  }
  int16_t State() { return Flow().flowState.current; }
  int16_t Step() { return Flow().flowStep.current; }
  // The other console leaves: only this console's entry is left.
  void OtherConsoleLeaves() {
    // Both are needed to play a console that left: the entry reports itself absent and the
    // service's count drops to one.
    library().member(1).absent = true;
    script().member_count = 1;
  }
  size_t Sent(uint32_t type) {
    size_t n = 0;
    for (const auto& m : sent_) n += !m.empty() && m[0] == type;
    return n;
  }
  size_t CallsTo(GuestAddr address) {
    size_t n = 0;
    for (const auto& c : calls()) n += c.address == address;
    return n;
  }
  void SyncByte0(uint8_t b0, uint8_t b1 = 0) {
    // The timing goes in the top byte and the base below it: SyncByte0(0x80, 20) gives 0x80140000,
    // which is undecided with base 20.
    SetIntProperty(kSyncProperty, uint32_t(b0) << 24 | uint32_t(b1) << 16);
  }

  GuestAddr flow_ = 0;
  std::vector<std::vector<uint32_t>> sent_;
};

// A top byte of 0x80 keeps the guest in kTiming. The 61 frames are numbered 0 to 60, which gives
// three reports. Once the byte is below 0x80 the step ends and the value is held within 1 to 36:
// 40 becomes 36, 0 becomes 1 and 12 stays.
TEST_F(MatchAcceptTest, GuestReportsLatencyEvery30FramesUntilTheHostDecides) {
  script().designated = 1;  // the host is the other console
  RefreshSessionMemberTable(g());
  Record(1).roundTrip = 120;
  SyncByte0(0x80);  // not decided yet
  At(kTiming);
  for (int i = 0; i < 61; ++i) Frame();
  ASSERT_EQ(Sent(6), 3u) << "frames 0, 30 and 60";
  EXPECT_EQ(sent_.back(), (std::vector<uint32_t>{6, 120, 10000000}));
  EXPECT_EQ(Step(), kTiming);

  struct Case {
    uint8_t byte;
    uint32_t sync;
  } cases[] = {{40, 36}, {0, 1}, {12, 12}};
  for (const auto& c : cases) {
    At(kTiming);
    SyncByte0(c.byte);
    Frame();
    EXPECT_EQ(g().u32(kInputDelayDefault), c.sync) << int(c.byte);
    EXPECT_EQ(Step(), kCopyMatch) << int(c.byte);
  }
}

// A host decides the timing itself instead of reporting. One frame is enough for it to publish 25
// in the top byte, store it as the input delay and copy properties 0x1000001A and 0x1000001B into
// match words B and C, after which the state is idle with result 1.
TEST_F(MatchAcceptTest, HostPublishesTimingAndCopiesTheMatchWords) {
  script().query11 = 1;  // this console hosts
  RefreshSessionMemberTable(g());
  Record(1).tieBreak = 100;  // the other console reported: 5 latency steps
  SyncByte0(0x80, 20);
  SetIntProperty(0x1000001A, 0x1111);
  SetIntProperty(0x1000001B, 0x2222);
  SetIntProperty(0x10000018, 0);
  SetIntProperty(0x10000019, 0);
  At(kTiming);
  Frame();  // the timing byte, then the match words; the seed property is missing
  EXPECT_EQ(IntProperty(kSyncProperty) >> 24, 25u) << "base 20 + 5 steps";
  EXPECT_EQ(g().u32(kInputDelayDefault), 25u);
  EXPECT_EQ(Sent(6), 0u) << "the host reports to nobody";
  EXPECT_EQ(Flow().flowResult, 1u);
  EXPECT_EQ(State(), SystemFlow::kStateIdle);
  GuestAddr state = GetGameState(g());
  EXPECT_EQ(g().u32(state + kGameStateMatchWordB), 0x1111u);
  EXPECT_EQ(g().u32(state + kGameStateMatchWordC), 0x2222u);
}

// Becoming ready depends on event 3. Without it the guest only sends a type 8 reminder every 60
// frames, at 60 and 120 but not at 0, and makes no set-ready call. Once the setup is marked
// received it readies itself, and the state ends when every console is ready and the service runs
// the match.
TEST_F(MatchAcceptTest, GuestRemindsTheHostThenStartsWithTheReceivedSetup) {
  script().designated = 1;
  script().state = 6;
  library().member(0).query15 = 0;  // this console is not ready yet
  At(kWaitReady);
  for (int i = 0; i < 121; ++i) Frame();
  EXPECT_EQ(Flow().flowPhase, 3u);
  EXPECT_EQ(Sent(8), 2u) << "frames 60 and 120";
  EXPECT_EQ(library().CallCount(xs::Object::kMember, xs::kMemberSetReady), 0u);

  // The setup arrives: this console readies itself and the service reports every console ready.
  for (uint32_t i = 0; i < kSessionEventRecord3Size; ++i) {
    // Each byte holds its own index, so byte 159 of the copied block must read 159, which shows
    // that the bytes kept their positions.
    g().set_u8(kSessionEventRecord3 + i, uint8_t(i));
  }
  SetSessionEventReceived(g(), SessionEvent::k3);
  Frame();
  EXPECT_GE(library().CallCount(xs::Object::kMember, xs::kMemberSetReady), 1u);
  script().query20 = 1;
  Record(1).probeDone = 1;
  // A decided timing, so the guest does not stop in kTiming to wait for the host.
  SyncByte0(3);
  Frame();  // every console is ready
  EXPECT_EQ(Flow().flowResult, 0u);
  Frame();  // the service is in state 6: match table, reports, timing byte, setup copied
  EXPECT_EQ(Flow().flowResult, 1u);
  EXPECT_EQ(State(), SystemFlow::kStateIdle);
  EXPECT_EQ(g().u8(rex::AddrOf(GetProgressData(g()), &ProgressData::tail) + 159), 159);
  EXPECT_EQ(g().u32(kInputDelayDefault), 3u);
}

// Entry 0 reported in the constructor and entry 1 is marked here, so only entry 2 holds the step
// back. When it turns absent the step no longer waits for it.
TEST_F(MatchAcceptTest, APlayerWithoutEntryCountsAsReported) {
  AddMember(0x22, false, 1, 6);
  AttachRecord(2, 2);
  RefreshSessionMemberTable(g());
  ASSERT_EQ(GetSessionMemberCount(g()), 3u);
  Record(1).probeDone = 1;
  At(kAllReported);
  Frame();
  EXPECT_EQ(Step(), kAllReported) << "the third player has not reported";
  library().member(2).absent = true;
  // Undecided, so that the flow halts in kTiming where the check can see it; a decided byte would
  // carry it on within the frame.
  SyncByte0(0x80);
  Frame();
  EXPECT_EQ(Step(), kTiming);
}

// With flowArgJ set the state opens with a menu where choice 0 accepts and choice 1 refuses.
// Refusing drops entry 1, the challenger, in one frame and ends with result 2 in the next; the
// phase stays 3 and the session layer stays started.
TEST_F(MatchAcceptTest, ChallengedConsoleRefusesAtOnceWithoutADialog) {
  Flow().flowArgJ = 1;
  Enter();
  Frame();  // route, intro (its display object is done at once), the accept menu
  EXPECT_EQ(Flow().flowPhase, 3u);
  GuestAddr menu = Member(offsetof(SystemFlow, flowMenuA));
  // The prompt names the challenger (entry 1) with its link quality.
  EXPECT_EQ(stl::WString::Read(g(), rex::AddrOf(menu, &SessionPromptPanel::name)),
            ReadGuestWideString(base(), SessionMemberGetName(g(), 1), 64));
  EXPECT_EQ(g().ref<SessionPromptPanel>(menu).linkQuality, GetMemberPingBars(g(), 1));
  // The widgets' update is faked, so the test writes what the user's choice would leave.
  g().ref<Widget>(menu).closedByAccept = 1;
  g().ref<Widget>(menu).selectedIndex = 1;
  Frame();
  EXPECT_EQ(library().CallCount(xs::Object::kMember, xs::kMemberQuery20), 1u) << "entry 1 dropped";
  Frame();
  EXPECT_EQ(Flow().flowResult, 2u);
  EXPECT_EQ(State(), SystemFlow::kStateIdle);
  EXPECT_EQ(Flow().flowPhase, 3u) << "no dialog page";
  EXPECT_FALSE(ShutDown());
  EXPECT_EQ(Display().latch.pending, DisplayObject55::kFadingOut) << "the panel hides";
}

// Accepting does not end the state: the result stays 0 while kWaitReady waits.
TEST_F(MatchAcceptTest, ChallengedConsoleAcceptsAndWaits) {
  Flow().flowArgJ = 1;
  Enter();
  Frame();
  GuestAddr menu = Member(offsetof(SystemFlow, flowMenuA));
  g().ref<Widget>(menu).closedByAccept = 1;
  g().ref<Widget>(menu).selectedIndex = 0;
  Frame();
  Frame();
  EXPECT_EQ(Step(), kWaitReady);
  EXPECT_EQ(Flow().flowPhase, 4u);
  EXPECT_EQ(Flow().flowResult, 0u);
}

// The same loss ends in two ways. A console with flowArgJ set finishes at once with result 2 and
// leaves the layer running. The other one shuts the session down in phase 16, has released the
// service after state 0 is reached, and shows phase 7 until cancel.
TEST_F(MatchAcceptTest, AConsoleLeavingEndsTheSession) {
  for (uint8_t challenged : {0, 1}) {
    SCOPED_TRACE(int(challenged));
    // The first pass shuts the layer down, so each pass starts it again and undoes the other
    // console's absence.
    StartLayer();
    library().member(1).absent = false;
    script().member_count.reset();
    Flow().flowResult = 0;
    Flow().flowArgJ = challenged;
    script().state = 3;
    At(kWaitReady);
    Frame();
    EXPECT_FALSE(ShutDown());
    OtherConsoleLeaves();
    Frame();  // lost
    Frame();  // the session winds down
    if (challenged) {
      EXPECT_EQ(Flow().flowResult, 2u) << "at once";
      EXPECT_EQ(State(), SystemFlow::kStateIdle);
      EXPECT_EQ(Flow().flowPhase, 4u);
      EXPECT_FALSE(ShutDown()) << "the other console's leaving ends it, not this one";
      continue;
    }
    EXPECT_EQ(Flow().flowPhase, 16u);
    script().state = 0;
    Frame();
    Frame();
    EXPECT_TRUE(ShutDown());
    EXPECT_EQ(Calls(Object::kService, xs::kServiceRelease), 1u);
    EXPECT_EQ(Flow().flowPhase, 7u);
    EXPECT_EQ(Flow().flowResult, 0u) << "the message stays until cancelled";
    Frame(kFlowButtonCancel);
    EXPECT_EQ(Flow().flowResult, 2u);
    EXPECT_EQ(State(), SystemFlow::kStateIdle);
  }
}

}  // namespace
}  // namespace qf::test
