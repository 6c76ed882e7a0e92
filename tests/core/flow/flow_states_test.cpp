#include <map>
#include <utility>
#include <vector>

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/flow/system_flow.h"
#include "core/input/input_globals.h"
#include "core/input/player_slots.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/session/group_entries.h"
#include "core/session/link_quality.h"
#include "core/session/session_hosting.h"
#include "core/session/session_layer.h"
#include "core/session/session_listener.h"
#include "core/session/session_search.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "game_functions.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/crt/std_vector.h"
#include "platform/guest_addresses.h"
#include "platform/net/xnet.h"
#include "platform/xam/xuser.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/flow_members.h"
#include "tests/core/support/session_layer_fixture.h"
#include "tests/core/support/session_services.h"

namespace qf::test {
namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;
namespace xs = xsession;

constexpr uint64_t kRemoteA = 0x5A, kRemoteB = 0x5B;

// The flow over the session layer as its start leaves it (the scripted library's service published
// and idle, no worker threads), the active pad's user signed in online: the built session, search,
// sound and group routines the states call run for real; only the widgets, panels and menus the
// flow drives (not built) answer as fakes.
class FlowStatesTest : public SessionServices<SessionLayerTest> {
 protected:
  FlowStatesTest() {
    for (const auto& r : kGameFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
    flow_ = Alloc(sizeof(SystemFlow));
    // Every member's class: slot 1 (update) does nothing, slot 16 (open) is recorded.
    GuestAddr vtable = Alloc(17 * 4);
    GuestAddr update = NextFakeAddress();
    open_ = NextFakeAddress();
    std::initializer_list<uint32_t> slots = {0, update, 0, 0, 0, 0, 0, 0,    0,
                                             0, 0,      0, 0, 0, 0, 0, open_};
    image().VTable(vtable, slots);
    Fake(update, [](rex::Guest) {});
    Fake(open_, [](rex::Guest) {});
    SetFlowMemberClasses(g(), flow_, vtable);
    Flow().flowArgF = 1;
    InstallVoiceBank();
    SignInActivePad();
    xam::SetUser(0, {xam::kSigninStateSignedInToLive, LocalXuid(), "Q", 1});
    MarkStarted();
    SetServiceState(kServiceIdle);
    script().search_query2 = 1;  // a search has its results
    // What the service was asked to host or search: the request's pairs.
    script().on_request = [this](rex::Guest t, const xs::Call& c) {
      uint32_t count = uint32_t(c.args[6]), at = uint32_t(c.args[7]);
      Pairs& out = c.slot == xs::kServiceHost ? hosted_ : searched_;
      out.clear();
      for (uint32_t i = 0; i < count; ++i)
        out.emplace_back(t.u32(at + 8 * i), t.u32(at + 8 * i + 4));
    };
    PlayerSetupView(g()).privateSession = 0;
  }

  SystemFlow& Flow() { return g().ref<SystemFlow>(flow_); }
  GuestAddr Member(size_t offset) { return flow_ + uint32_t(offset); }

  // The flow in `state` (already entered) at the first run of sub-state `step`.
  void At(int16_t state, int16_t step) {
    auto& s = Flow().flowState;
    s.current = state;
    s.pending = state;
    s.first = 0;
    StateLatchInit(g(), Member(offsetof(SystemFlow, flowStep)), step);
  }
  // The flow entering `state` at its next run.
  void Enter(int16_t state) { StateLatchInit(g(), Member(offsetof(SystemFlow, flowState)), state); }
  void Frame(uint32_t pressed = 0) {
    Flow().flowInput.pad.pressed = pressed;
    UpdateSystemFlow(g(), flow_);
    Flow().flowInput.pad.pressed = 0;
  }
  int16_t State() { return Flow().flowState.current; }
  int16_t Pending() { return Flow().flowState.pending; }
  int16_t Step() { return Flow().flowStep.current; }

  // The service in `state`; kServiceNone: no service.
  void SetService(int32_t state) {
    if (state == kServiceNone) {
      StopService();
      return;
    }
    StartService();
    SetServiceState(state);
  }
  // The search results the service holds; a search object made for them unless there is one.
  void SetSearch(std::vector<xs::SearchResult> results) {
    library().SetSearchResults(std::move(results));
    if (!g().u32(kSessionSearch)) StartSessionSearch(g(), 0, 0, 0, 0, 0);
  }
  // A result whose host answered the probe in `ms` (negative: never answered).
  static xs::SearchResult Result(int32_t ms) {
    xs::SearchResult r;
    r.probe_flags = ms < 0 ? 0 : kProbeHostReached;
    r.rtt_b = uint16_t(ms < 0 ? 0 : ms);
    return r;
  }
  void SetResults(std::vector<uint32_t> indices) {
    GuestAddr v = Member(offsetof(SystemFlow, flowResultIndices));
    ClearWordVector(g(), v);
    for (uint32_t i : indices) stl::VectorAppendWord(g(), v, i);
  }
  Settings& Options() { return SettingsView(g()); }
  size_t ServiceCalls(uint32_t slot) { return Calls(Object::kService, slot); }
  // The arguments of the last call of service slot `slot`.
  std::vector<uint64_t> LastServiceCall(uint32_t slot) {
    std::vector<uint64_t> args;
    for (const auto& c : library().calls()) {
      if (c.object == Object::kService && c.slot == slot) args = c.args;
    }
    return args;
  }
  static std::vector<uint32_t> Ids(const Pairs& pairs) {
    std::vector<uint32_t> ids;
    for (const auto& p : pairs) ids.push_back(p.first);
    return ids;
  }
  // Whether the online session was shut down (the layer's started byte cleared).
  bool ShutDown() { return g().u8(kSessionLayerStarted) == 0; }

  GuestAddr flow_ = 0, open_ = 0;
  Pairs hosted_, searched_;
};

// ---- State 1 -----------------------------------------------------------------------------------

TEST_F(FlowStatesTest, FindStateSearchesCollectsUsableResultsAndJoinsThePick) {
  Flow().flowPanelShown = 1;  // the choice panel was offered before
  // Result 1 never answered its probe; results 2 and 3 ask for the region filter, and only 3 is of
  // our region (7).
  std::vector<xs::SearchResult> results = {Result(5), Result(-1), Result(7), Result(9)};
  for (uint32_t i : {2u, 3u}) {
    results[i].contexts = {{9, 1}};
    results[i].properties = {{.id = kPropertyInt17, .type = 1, .value = i == 3 ? 7u : 8u}};
  }
  library().SetSearchResults(results);
  Fake(addr::kGetConsoleLocale, [](rex::Guest t) { t.ctx.r3.u64 = 7; });
  Options().matchFilterA = 3;  // no pair 6
  Options().matchFilterB = 1;
  Options().anyRegion = 1;  // the four default filters and no region property
  Enter(SystemFlow::kStateFind);
  Frame();  // set-up, start of the session layer
  EXPECT_EQ(Step(), find_step::kStart);
  EXPECT_EQ(g().u8(kSessionLayerStarted), 1);
  Frame();  // the service is idle
  Frame();  // search entry
  ASSERT_EQ(ServiceCalls(xs::kServiceSearch), 1u);
  EXPECT_EQ(LastServiceCall(xs::kServiceSearch)[2], 5u) << "query";
  EXPECT_EQ(LastServiceCall(xs::kServiceSearch)[4], 4u) << "the four default filters";
  EXPECT_EQ(Ids(searched_), (std::vector<uint32_t>{0x800A, 0x800B, 4, 7}));
  script().search_query2 = 0;  // the search is still running
  Frame();
  EXPECT_EQ(Step(), find_step::kSearch);
  script().search_query2 = 1;
  Frame();  // results collected, the list runs at once
  EXPECT_EQ(Step(), find_step::kSearch);
  const auto& v = Flow().flowResultIndices;
  ASSERT_EQ(uint32_t(v.last) - uint32_t(v.first), 8u);
  EXPECT_EQ(g().u32(v.first), 0u);
  EXPECT_EQ(g().u32(v.first + 4), 3u);
  Frame(0x22);
  EXPECT_EQ(Step(), find_step::kResultList);
  Frame(0x1000);
  EXPECT_EQ(Flow().flowChosenResult, 3u);
  EXPECT_EQ(Pending(), SystemFlow::kStateCreateJoin);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{0, 1}));
}

TEST_F(FlowStatesTest, ResultListWrapsAndKeepsTheRowVisible) {
  struct Row {
    uint32_t count, row, top, pressed, rowAfter, topAfter;
  } rows[] = {
      {25, 19, 0, 0x20, 20, 1},
      {25, 0, 0, 0x10, 24, 5},
      {25, 24, 5, 0x02, 0, 0},
      {1, 0, 0, 0x22, 0, 0},  // one result ignores the row bits
  };
  for (const Row& r : rows) {
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < r.count; ++i) indices.push_back(i);
    SetResults(indices);
    At(SystemFlow::kStateFind, find_step::kResultList);
    Frame();  // entry
    Flow().flowResultSelected = r.row;
    Flow().flowResultTop = r.top;
    // The cursor bar at full height: a move collapses its vertical scale (its size stays), for the
    // bar to grow again under the new row.
    QuadRectangle& bar = Flow().flowSprites.cursorBar.rectangle;
    bar.scale.y = 1.0f;
    bar.size.y = 24.0f;
    Frame(r.pressed);
    EXPECT_EQ(Flow().flowResultSelected, r.rowAfter) << r.count << " " << r.row;
    EXPECT_EQ(Flow().flowResultTop, r.topAfter) << r.count << " " << r.row;
    EXPECT_EQ(float(bar.scale.y), r.count > 1 ? 0.0f : 1.0f) << r.count << " " << r.row;
    EXPECT_EQ(float(bar.size.y), 24.0f);
  }
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{0, 0, 0}));
  SetSearch({Result(5)});
  Frame(0x400000);  // confirm still works on one result
  EXPECT_EQ(Pending(), SystemFlow::kStateCreateJoin);
}

TEST_F(FlowStatesTest, QuickModeTakesTheFirstBestRatedResult) {
  // Probe times of 30, 80, 150 and 300 ms show 4, 3, 2 and 1 bars; a host that never answered is
  // not among the results at all.
  struct Row {
    std::vector<int32_t> probes;
    uint32_t chosen;
  } rows[] = {{{300, 300, 300}, 0}, {{300, 80, 30, 30}, 2}, {{150}, 0}, {{-1, 150, 300}, 1}};
  Flow().flowArgC = 1;
  for (const Row& r : rows) {
    std::vector<xs::SearchResult> results;
    for (int32_t ms : r.probes) results.push_back(Result(ms));
    library().SetSearchResults(results);
    Flow().flowChosenResult = 99;
    At(SystemFlow::kStateFind, find_step::kSearch);
    Frame();  // the quick search starts
    Frame();  // and its best result is taken without the list
    EXPECT_EQ(Flow().flowChosenResult, r.chosen) << r.probes.size();
    EXPECT_EQ(Pending(), SystemFlow::kStateCreateJoin);
    EXPECT_EQ(Sounds().back(), 1u);
  }
}

TEST_F(FlowStatesTest, PrivilegesGamerCardsAndConfirmation) {
  // Result 4 is a private game (context 0 is 12) whose host is kRemoteA.
  std::vector<xs::SearchResult> results(5, Result(5));
  results[4].contexts = {{0, 12}};
  results[4].properties = {{.id = kPropertyHostXuid, .type = 2, .value = kRemoteA}};
  SetSearch(results);
  SetResults({4});
  xam::SetPrivilegeAnswer(0, kPrivilegeViewProfiles, 0, true);
  // Refused privilege: sound 339 and the list stays.
  Flow().flowArgA = 1;
  At(SystemFlow::kStateFind, find_step::kResultList);
  Frame(0x8000);
  ASSERT_EQ(xam::GamerCardCalls().size(), 1u);
  EXPECT_EQ(xam::GamerCardCalls()[0].xuid, kRemoteA);
  Frame(0x1000);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{339}));
  EXPECT_EQ(Step(), find_step::kResultList);
  // Mode 1 skips the gamer card, the privileges and the confirmation.
  Flow().flowMode = 1;
  Frame(0x8000);
  EXPECT_EQ(xam::GamerCardCalls().size(), 1u);
  Frame(0x1000);
  EXPECT_EQ(Pending(), SystemFlow::kStateCreateJoin);
  EXPECT_EQ(Flow().flowChosenResult, 4u);
  // With the privilege in mode 0 the confirmation panel asks first; declining returns to the list.
  Flow().flowMode = 0;
  xam::SetPrivilegeAnswer(0, kPrivilegeSocial, 0, true);
  At(SystemFlow::kStateFind, find_step::kResultList);
  Frame(0x1000);
  Frame();
  EXPECT_EQ(Step(), find_step::kConfirmation);
  EXPECT_EQ(Flow().flowPhase, 22u);
  GuestAddr panel = Member(offsetof(SystemFlow, flowPanelC));
  g().ref<Widget>(panel).closedByAccept = 1;
  g().ref<Widget>(panel).selectedIndex = 1;
  Frame();
  EXPECT_EQ(Flow().flowStep.pending, find_step::kResultList);
  g().ref<Widget>(panel).selectedIndex = 0;
  At(SystemFlow::kStateFind, find_step::kConfirmation);
  Frame();
  EXPECT_EQ(Pending(), SystemFlow::kStateCreateJoin);
}

TEST_F(FlowStatesTest, PrivateSessionJoinsTheChosenPlayerOrFindsNothing) {
  PlayerSetupView(g()).privateSession = 1;
  SetGroupEntries({{.xuid = kRemoteA, .sessionId = 0xA1}, {.xuid = kRemoteB, .sessionId = 0xB1}});
  library().SetSearchResults({Result(5)});
  At(SystemFlow::kStateFind, find_step::kSearch);
  Frame();  // no player list: nothing to join
  EXPECT_EQ(ServiceCalls(xs::kServiceSearchOne), 0u);
  EXPECT_TRUE(logs().Contains("no chosen player"));
  Frame();
  EXPECT_EQ(Step(), find_step::kNothingFound);
  EXPECT_EQ(Flow().flowPhase, 2u);

  GuestAddr list = Member(offsetof(SystemFlow, flowListB));
  stl::VectorAppendWord(g(), list, 0);
  stl::VectorAppendWord(g(), list, 1);
  Flow().flowListSelected = 1;
  Frame(0x1000);  // search again
  Frame();
  ASSERT_EQ(ServiceCalls(xs::kServiceSearchOne), 1u);
  EXPECT_EQ(LastServiceCall(xs::kServiceSearchOne)[1], 0xB1u) << "the second player's session";
  Frame();
  EXPECT_EQ(Pending(), SystemFlow::kStateCreateJoin);
  EXPECT_EQ(Flow().flowState.first, 1);
}

// ---- State 3 -----------------------------------------------------------------------------------

TEST_F(FlowStatesTest, HostStateDescribesTheSessionFromTheSavedRecords) {
  GuestAddr table = GetProfileTable(g());
  GuestAddr record11 = table + 11 * sizeof(ProfileRecord);
  g().set_u16(rex::AddrOf(record11, &ProfileRecord::name), 'Q');
  g().set_u16(rex::AddrOf(record11, &ProfileRecord::name) + 2, 'F');
  // A word of kind 4's entry tells the copied record apart.
  constexpr uint32_t kTellingWord = offsetof(ProfileRecord, kinds) + 4 * sizeof(KindEntry);
  g().set_u32(record11 + kTellingWord, 0xA11CE);
  struct Row {
    uint32_t argA, mode, argH;
    int8_t profileSource;
    uint8_t profileIndex, runDifficulty, slotsMode, totalSlots, secondSlots;
    Pairs expected;
    uint32_t slotsA, slotsB;
  } rows[] = {
      {1,
       0,
       0,
       1,
       3,
       0,
       0,
       4,
       1,
       {{0x800A, 1}, {0x800B, 1}, {0, 9}, {1, 0}, {2, 0}, {4, 0}, {9, 1}},
       1,
       3},
      {1,
       0,
       0,
       0,
       3,
       0,
       0,
       4,
       1,
       {{0x800A, 1}, {0x800B, 1}, {0, 3}, {1, 0}, {2, 0}, {4, 0}, {9, 1}},
       1,
       3},
      {1,
       0,
       0,
       3,
       2,
       0,
       0,
       4,
       1,
       {{0x800A, 1}, {0x800B, 1}, {0, 12}, {1, 0}, {2, 0}, {4, 0}, {9, 1}},
       1,
       3},
      {1,
       1,
       0,
       0,
       0,
       0,
       0,
       4,
       1,
       {{0x800A, 1}, {0x800B, 1}, {0, 0}, {1, 0}, {2, 0}, {4, 0}, {9, 0}},
       0,
       4},
      {1,
       0,
       0,
       12,
       0,
       0,
       0,
       4,
       1,
       {{0x800A, 1}, {0x800B, 1}, {0, 0}, {1, 0}, {2, 0}, {4, 0}, {9, 1}},
       1,
       3},
      {0,
       0,
       1,
       0,
       0,
       1,
       2,
       0,
       0,
       {{0x800A, 1},
        {0x800B, 1},
        {1, 0},
        {2, 0},
        {4, 1},
        {5, 0},
        {6, 1},
        {7, 0},
        {8, 0},
        {9, 0},
        {10, 0}},
       1,
       1},
  };
  constexpr uint32_t kUnset = 0xDEADBEEF;
  std::vector<uint32_t> words_a;  // the session's create value 16 where a row set it
  for (const Row& r : rows) {
    g().set_u32(kSessionCreateValue16, kUnset);
    Flow().flowArgA = r.argA;
    Flow().flowMode = r.mode;
    Flow().flowArgH = r.argH;
    Flow().flowArgI = 9;  // r outside 1..5
    Options().profileSource = r.profileSource;
    Options().profileIndex = r.profileIndex;
    Options().runDifficulty = r.runDifficulty;
    Options().slotsMode = r.slotsMode;
    Options().totalSlots = r.totalSlots;
    Options().secondSlots = r.secondSlots;
    At(SystemFlow::kStateHost, host_step::kHost);
    Frame();
    EXPECT_EQ(hosted_, r.expected) << int(r.profileSource) << " " << int(r.profileIndex);
    EXPECT_EQ(g().u32(kHostSlotCountA), r.slotsA);
    EXPECT_EQ(g().u32(kHostSlotCountB), r.slotsB);
    EXPECT_EQ(Flow().flowStep.pending, host_step::kWaitForSession);
    if (g().u32(kSessionCreateValue16) != kUnset) words_a.push_back(g().u32(kSessionCreateValue16));
  }
  EXPECT_EQ(words_a, (std::vector<uint32_t>{9}));  // run_difficulty 1 with FlowArgH gives M = 9
  EXPECT_TRUE(logs().Contains("outside the profile table"));
  EXPECT_EQ(SessionEventReceived(g(), SessionEvent::k4), 1);
  // The saved profile's name and record went to the flow text and the shared record (third row).
  At(SystemFlow::kStateHost, host_step::kHost);
  Options().profileSource = 3;
  Options().profileIndex = 2;
  Flow().flowArgA = 1;
  Frame();
  EXPECT_EQ(stl::WString::Length(g(), Member(offsetof(SystemFlow, flowText))), 2u);
  EXPECT_EQ(g().u32(kSystemFlowShared + kTellingWord), 0xA11CEu);
}

TEST_F(FlowStatesTest, HostStateReadsTheProgressAsIndexes) {
  struct Row {
    int8_t nextStage, slot;
    uint8_t tableByte, level;
    uint32_t difficulty, levelCode;
  } rows[] = {
      {2, 0, 5, 3, 4, 1},   // in range: table byte - 1, level of slot 0 + 1
      {70, 0, 5, 3, 0, 1},  // next stage outside the table: D = 0
      {-1, 5, 5, 3, 0, 0},  // slot number outside the three levels: L = 0
  };
  for (const Row& r : rows) {
    ProgressTail& tail = ProgressDataView(g()).tail;
    tail.stageType = uint8_t(r.nextStage);
    g().set_u8(kStageDifficultyTable + 2, r.tableByte);
    PlayerSetupView(g()).slotNumber = int8_t(r.slot);
    tail.slotEntries[uint32_t(r.slot + 1) % 3] = r.level;
    At(SystemFlow::kStateHost, host_step::kHost);
    Frame();
    ASSERT_EQ(hosted_.size(), 11u);
    EXPECT_EQ(hosted_[5], (std::pair<uint32_t, uint32_t>{5, r.levelCode})) << int(r.nextStage);
    EXPECT_EQ(hosted_[8], (std::pair<uint32_t, uint32_t>{8, r.difficulty})) << int(r.nextStage);
  }
}

TEST_F(FlowStatesTest, HostStateWaitsForTheCreatedSession) {
  struct Row {
    int32_t service;
    uint32_t argA;
    uint8_t slotsMode;
    int16_t pendingState, pendingStep;
    uint32_t result;
  };
  using F = SystemFlow;
  const Row rows[] = {
      {-1, 0, 0, F::kStateHost, host_step::kShutDown, 0},
      {0, 0, 0, F::kStateHost, host_step::kShutDown, 0},
      {1, 0, 0, F::kStateHost, host_step::kWaitForSession, 0},
      {3, 1, 0, F::kStateLobby, host_step::kWaitForSession, 0},
      {3, 0, 2, F::kStateHost, host_step::kFriendsUi, 0},
      {3, 0, 0, F::kStateIdle, host_step::kSetUp, 1},
  };
  for (const Row& r : rows) {
    SetService(r.service);
    Flow().flowArgA = r.argA;
    Flow().flowResult = 0;
    Options().slotsMode = r.slotsMode;
    At(SystemFlow::kStateHost, host_step::kWaitForSession);
    Flow().flowHostFailed = 0;
    RunSystemFlowStates(g(), flow_);
    EXPECT_EQ(Pending(), r.pendingState) << r.service;
    if (r.pendingState == F::kStateHost) {
      EXPECT_EQ(Flow().flowStep.pending, r.pendingStep) << r.service;
    }
    EXPECT_EQ(Flow().flowResult, r.result) << r.service;
    EXPECT_EQ(Flow().flowHostFailed, r.service <= 0 ? 1 : 0);
  }
  // The friends interface ends the conversation with code 1 once it has closed.
  At(SystemFlow::kStateHost, host_step::kFriendsUi);
  Frame();
  EXPECT_EQ(xam::FriendsUiCalls(), 1u);
  Frame();
  EXPECT_EQ(Flow().flowResult, 1u);
}

// ---- State 4 -----------------------------------------------------------------------------------

TEST_F(FlowStatesTest, StartStateOffersThePanelOnceAndStartsTheLayer) {
  Fake(PanelBuildItemsFromTableJAddress, [](rex::Guest) {});
  xnet::ScriptedQos qos(g());
  qos.nat_type = kNatModerate;  // not open: the panel is offered
  // Mode 1 never shows the panel.
  Flow().flowMode = 1;
  Enter(SystemFlow::kStateStart);
  Frame();
  EXPECT_EQ(CallCount(PanelBuildItemsFromTableJAddress), 0u);
  EXPECT_EQ(Step(), start_step::kStartLayer);
  // Mode 0: the panel once per flow object.
  Flow().flowMode = 0;
  Enter(SystemFlow::kStateStart);
  Frame();
  EXPECT_EQ(CallCount(PanelBuildItemsFromTableJAddress), 1u);
  EXPECT_EQ(Flow().flowPhase, 20u);
  g().ref<Widget>(Member(offsetof(SystemFlow, flowPanelA))).closedByBack = 1;
  Frame();
  EXPECT_EQ(Step(), start_step::kPause);
  EXPECT_EQ(Flow().flowTimerA.count, 12);
  Flow().flowTimerA.count = 0;
  Frame();
  EXPECT_EQ(Step(), start_step::kStartLayer);
  Enter(SystemFlow::kStateStart);
  Frame();
  EXPECT_EQ(CallCount(PanelBuildItemsFromTableJAddress), 1u);
  EXPECT_EQ(Step(), start_step::kStartLayer);
  // Cancel is ignored without FlowArgF; an idle service hands over to state 2 in the same frame.
  Flow().flowArgF = 0;
  SetServiceState(1);
  Frame(0x800000);
  EXPECT_EQ(Step(), start_step::kWaitForIdle);
  EXPECT_EQ(g().u8(kSessionLayerStarted), 1);
  SetServiceState(kServiceIdle);
  Frame();
  EXPECT_EQ(State(), SystemFlow::kStateCreateJoin);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69}));
}

TEST_F(FlowStatesTest, SessionStartMasksAndFailure) {
  // Pad 2 is the active pad, its user signed in online.
  SetActivePad(g(), 2);
  SignInActivePad();
  xam::SetUser(2, {xam::kSigninStateSignedInToLive, 0x222, "P2", 1});
  GuestAddr setup = GetPlayerSetup(g());
  for (int32_t slot = 0; slot < 12; ++slot) PlayerSetup::SetPad(g(), setup, slot, 0xFF);
  constexpr uint32_t kUnset = 0xDEADBEEF;
  struct Row {
    uint32_t argA;
    uint8_t argD;
    std::vector<std::pair<int32_t, uint8_t>> pads;
    uint32_t users;      // the layer's users word
    uint32_t playerOne;  // the first local player's slot word
  } rows[] = {
      {0, 0, {}, 1u << 2, 2},
      // No assigned slot: an empty mask still starts the layer, with the users it finds signed in
      // online (0 and 2; the first is always among them).
      {1, 0, {}, 0b101, kUnset},
      {0, 1, {{0, 1}, {3, 3}}, 0b1010, kUnset},
  };
  for (const Row& r : rows) {
    Flow().flowArgA = r.argA;
    Flow().flowArgD = r.argD;
    for (auto [slot, pad] : r.pads) PlayerSetup::SetPad(g(), setup, slot, pad);
    g().set_u32(kLocalPlayerSlots, kUnset);
    EXPECT_EQ(StartSessionForFlow(g(), flow_) & 0xFF, 1u);
    EXPECT_EQ(g().u32(kSessionUserIndex), 2u);
    EXPECT_EQ(g().u32(kSessionCreateFlags), r.users) << r.argA << int(r.argD);
    EXPECT_EQ(g().u32(kLocalPlayerSlots), r.playerOne) << r.argA << int(r.argD);
  }
  // A failed start ends the conversation with code 2 and no shutdown.
  xam::SetUser(2, {});
  Flow().flowPanelShown = 1;
  Enter(SystemFlow::kStateStart);
  Frame();
  EXPECT_EQ(Flow().flowResult, 2u);
  EXPECT_EQ(State(), SystemFlow::kStateIdle);
  size_t releases = ServiceCalls(xs::kServiceRelease);
  Frame();
  EXPECT_EQ(ServiceCalls(xs::kServiceRelease), releases);
}

TEST_F(FlowStatesTest, CancelledStartShutsTheSessionDown) {
  At(SystemFlow::kStateStart, start_step::kWaitForIdle);
  Frame(0x2000);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{333}));
  SetSearch({});
  SetServiceState(kServiceCreated);
  script().search_query2 = 0;  // the search task is still running
  Frame();
  EXPECT_EQ(Flow().flowPhase, 16u);
  EXPECT_EQ(Calls(Object::kSearch, xs::kSearchRelease), 0u);  // created session: keep the task
  EXPECT_EQ(ServiceCalls(xs::kServiceApplyFlag), 1u);
  EXPECT_FALSE(ShutDown());
  SetService(kServiceNone);
  Frame();
  EXPECT_TRUE(ShutDown());
  EXPECT_EQ(Flow().flowResult, 2u);
}

// ---- State 7 -----------------------------------------------------------------------------------

TEST_F(FlowStatesTest, PlayerListFollowsThePlayersAndRoutesAPick) {
  FakeReturning(PlayerRecordHasFlag8Address, 1);
  // `n` other players of this game in the online group, every one joinable in `ways`.
  auto players = [this](uint32_t n, uint64_t ways = 0) {
    std::vector<GroupEntry> entries;
    for (uint32_t i = 0; i < n; ++i) entries.push_back({.xuid = kRemoteA + i, .pairFirst = ways});
    SetGroupEntries(entries);
  };
  players(1);
  Enter(SystemFlow::kStatePlayerList);
  Frame(0x20);  // one player: the row wraps to itself, without sound
  EXPECT_EQ(Flow().flowPhase, 17u);
  EXPECT_TRUE(Sounds().empty());
  players(3);
  Frame();
  Flow().flowListSelected = 2;
  players(2);  // one leaves
  Frame();
  EXPECT_EQ(Flow().flowListSelected, 1u);

  struct Row {
    uint32_t ways;
    uint8_t nextStage;
    int16_t state;
    uint32_t argA, sound;
  } rows[] = {
      {0x1, 0, SystemFlow::kStateFind, 0, 1},
      {0x1, 4, SystemFlow::kStateChoiceG, 9, 1},
      {0x2, 0, SystemFlow::kStateAssignPads, 1, 1},
      {0x4, 0, SystemFlow::kStatePlayerList, 9, 339},
  };
  for (const Row& r : rows) {
    players(2, r.ways);
    ProgressDataView(g()).tail.stageType = r.nextStage;
    Flow().flowArgA = 9;
    At(SystemFlow::kStatePlayerList, 0);
    Frame(0x1000);
    EXPECT_EQ(Pending(), r.state) << r.ways;
    EXPECT_EQ(Flow().flowArgA, r.argA) << r.ways;
    EXPECT_EQ(Sounds().back(), r.sound) << r.ways;
  }
}

// ---- States 8 to 11 ----------------------------------------------------------------------------

TEST_F(FlowStatesTest, ControllerAssignment) {
  for (uint32_t k = 0; k < 4; ++k) g().set_u32(kLocalPlayerSlots + 4 * k, 0xEE);
  auto dialog = [this](uint32_t k) -> Widget& {
    return g().ref<Widget>(SystemFlow::DialogWidget(flow_, k));
  };
  for (uint32_t k = 0; k < 4; ++k) dialog(k).input.memberIndex = int8_t(k);  // as constructed
  GuestAddr setup = GetPlayerSetup(g());
  Enter(SystemFlow::kStateAssignPads);
  Frame(0x400000);  // widget 0 not shown yet: nothing
  for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(dialog(k).state.pending, kWidgetOpeningFromZero) << k;
  EXPECT_TRUE(Sounds().empty());
  PlayerSetup::SetPad(g(), setup, 0, 1);  // the entry reset the pads
  g().ref<Widget>(SystemFlow::DialogWidget(flow_, 0)).state.current = 3;
  Frame(0x400000 | 0x800000);  // confirm and cancel together confirm
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69}));
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(dialog(k).state.pending, kWidgetClosed) << k;
    EXPECT_EQ(dialog(k).state.first, 1) << k;
  }
  // Only the widget whose pad has a slot (widget 1, pad 1) is entered, as local player 0 (no
  // pad below its own is assigned).
  for (uint32_t k = 0; k < 4; ++k) {
    EXPECT_EQ(g().u32(kLocalPlayerSlots + 4 * k), k == 0 ? 1u : 0xEEu) << k;
  }
  EXPECT_EQ(Pending(), SystemFlow::kStateFind);
  At(SystemFlow::kStateAssignPads, 0);
  Frame(0x2000);
  EXPECT_EQ(Pending(), SystemFlow::kStatePlayerList);
}

TEST_F(FlowStatesTest, OneChoiceMenus) {
  Fake(OpenSystemUiForActivePadAddress, [](rex::Guest) {});
  GuestAddr menu = Member(offsetof(SystemFlow, flowMenuB));
  Enter(SystemFlow::kStateChoiceB);
  Frame();
  EXPECT_EQ(Flow().flowResult, 0u);
  g().ref<Widget>(menu).closedByAccept = 1;
  Frame();
  EXPECT_EQ(CallCount(OpenSystemUiForActivePadAddress), 1u);
  EXPECT_EQ(Flow().flowResult, 1u);
  EXPECT_EQ(State(), SystemFlow::kStateIdle);

  GuestAddr panel = Member(offsetof(SystemFlow, flowPanelG));
  g().ref<Widget>(panel).closedByAccept = 1;
  g().ref<Widget>(panel).selectedIndex = 1;
  Flow().flowArgA = 5;
  Enter(SystemFlow::kStateChoiceG);
  Frame();
  EXPECT_EQ(Pending(), SystemFlow::kStatePlayerList);
  EXPECT_EQ(Flow().flowArgA, 5u);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{1, 69}));
  // The choice was acted on and the panel hidden, which cleared its result flags.
  EXPECT_EQ(g().ref<Widget>(panel).closedByAccept, 0);
  g().ref<Widget>(panel).closedByAccept = 1;
  g().ref<Widget>(panel).selectedIndex = 0;
  Enter(SystemFlow::kStateChoiceG);
  Frame();
  EXPECT_EQ(Pending(), SystemFlow::kStateFind);
  EXPECT_EQ(Flow().flowArgA, 0u);
}

TEST_F(FlowStatesTest, ConnectionLost) {
  // The connection check counts down before it shows its warning.
  image().U32(kConnectionWarningCountdown, 100);
  // Forced by the driver: the warning is checked until it has been shown.
  Flow().flowLost = 1;
  Enter(SystemFlow::kStateConnectionLost);
  Frame();
  Frame();
  EXPECT_EQ(g().u32(kConnectionWarningCountdown), 98u);
  EXPECT_EQ(Step(), lost_step::kWarn);
  // Posted directly: no check; the state polls until the service is gone.
  Flow().flowLost = 0;
  Enter(SystemFlow::kStateConnectionLost);
  SetServiceState(2);
  Frame();
  EXPECT_EQ(g().u32(kConnectionWarningCountdown), 98u);
  EXPECT_EQ(Step(), lost_step::kShutDown);
  EXPECT_EQ(ServiceCalls(xs::kServiceApplyFlag), 1u);
  SetServiceState(4);
  Frame();
  EXPECT_EQ(ServiceCalls(xs::kServiceApplyFlag), 1u);
  EXPECT_EQ(Flow().flowResult, 0u);
  EXPECT_FALSE(ShutDown());
  SetServiceState(kServiceIdle);
  Frame();
  EXPECT_TRUE(ShutDown());
  EXPECT_EQ(Flow().flowResult, 2u);
  EXPECT_EQ(State(), SystemFlow::kStateIdle);
}

}  // namespace
}  // namespace qf::test
