#include <map>
#include <utility>
#include <vector>

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/flow/system_flow.h"
#include "core/input/player_slots.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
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
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/crt/std_vector.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/flow_members.h"

namespace qf::test {
namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

class FlowStatesTest : public CoreTest {
 protected:
  FlowStatesTest() {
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
    Flow().flow_arg_f = 1;
    FakeReturning(IsActivePadSignedInAddress, 1);
    Fake(RequestSoundByIdAddress, [](rex::Guest) {});
    Fake(SessionServiceGetStateAddress, [this](rex::Guest g) { g.ctx.r3.u64 = uint32_t(service_); });
    Fake(SessionSearchSlot2IsZeroAddress, [this](rex::Guest g) { g.ctx.r3.u64 = aux_pending_; });
    Fake(SessionSearchGetCountAddress, [this](rex::Guest g) { g.ctx.r3.u64 = results_; });
    Fake(StartSessionLayerAddress, [this](rex::Guest g) { g.ctx.r3.u64 = layer_started_; });
    Fake(ShutdownOnlineSessionAddress, [](rex::Guest) {});
    Fake(SessionServiceCallSlot5LockedAddress, [](rex::Guest) {});
    Fake(HostSessionAddress, [this](rex::Guest g) {
      hosted_.clear();
      for (uint32_t i = 0; i < g.ctx.r4.u32; ++i) {
        hosted_.emplace_back(g.u32(g.ctx.r3.u32 + 8 * i), g.u32(g.ctx.r3.u32 + 8 * i + 4));
      }
      g.ctx.r3.u64 = host_accepted_;
    });
    PlayerSetupView(g()).private_session = 0;
  }

  SystemFlow& Flow() { return g().ref<SystemFlow>(flow_); }
  GuestAddr Member(size_t offset) { return flow_ + uint32_t(offset); }

  // The flow in `state` (already entered) at the first run of sub-state `step`.
  void At(int16_t state, int16_t step) {
    auto& s = Flow().flow_state;
    s.current = state;
    s.pending = state;
    s.first = 0;
    StateLatchInit(g(), Member(offsetof(SystemFlow, flow_step)), step);
  }
  // The flow entering `state` at its next run.
  void Enter(int16_t state) {
    StateLatchInit(g(), Member(offsetof(SystemFlow, flow_state)), state);
  }
  void Frame(uint32_t pressed = 0) {
    Flow().flow_input.pad.pressed = pressed;
    UpdateSystemFlow(g(), flow_);
    Flow().flow_input.pad.pressed = 0;
  }
  int16_t State() { return Flow().flow_state.current; }
  int16_t Pending() { return Flow().flow_state.pending; }
  int16_t Step() { return Flow().flow_step.current; }
  std::vector<uint32_t> Sounds() { return SoundIds(calls()); }

  void SetResults(std::vector<uint32_t> indices) {
    GuestAddr v = Member(offsetof(SystemFlow, flow_result_indices));
    ClearWordVector(g(), v);
    for (uint32_t i : indices) stl::VectorAppendWord(g(), v, i);
  }
  Call LastCall(GuestAddr address) {
    Call last{};
    for (const auto& c : calls()) {
      if (c.address == address) last = c;
    }
    return last;
  }
  void SetSetting(uint32_t offset, uint8_t value) { g().set_u8(GetSettings(g()) + offset, value); }

  GuestAddr flow_ = 0, open_ = 0;
  int32_t service_ = 0;
  uint32_t aux_pending_ = 0, results_ = 0, layer_started_ = 1, host_accepted_ = 1;
  Pairs hosted_;
};

// ---- State 1 -----------------------------------------------------------------------------------

TEST_F(FlowStatesTest, FindStateSearchesCollectsUsableResultsAndJoinsThePick) {
  Flow().flow_panel_shown = 1;  // the choice panel was offered before
  results_ = 4;
  std::map<uint32_t, int16_t> probe = {{0, 5}, {1, -1}, {2, 7}, {3, 9}};
  Fake(SessionSearchResultGetRttAddress,
       [&](rex::Guest g) { g.ctx.r3.u64 = uint16_t(probe[g.ctx.r3.u32]); });
  // Result 2 asks for the region filter and is of another region; result 3 is of ours.
  Fake(SearchResultContext9IsOneAddress,
       [](rex::Guest g) { g.ctx.r3.u64 = g.ctx.r3.u32 >= 2 ? 1 : 0; });
  Fake(SearchResultProperty17Address, [](rex::Guest g) { g.ctx.r3.u64 = g.ctx.r3.u32 == 3 ? 7 : 8; });
  FakeReturning(kGetRegionAndLanguageEntry, 7);
  std::vector<uint32_t> search;
  Fake(StartSessionSearchAddress, [&](rex::Guest g) {
    search = {g.ctx.r3.u32, g.ctx.r5.u32, g.ctx.r7.u32};
    for (uint32_t i = 0; i < g.ctx.r5.u32; ++i) search.push_back(g.u32(g.ctx.r4.u32 + 8 * i));
  });
  SetSetting(215, 3);  // no pair 6
  SetSetting(216, 1);
  SetSetting(217, 1);  // any region: the four default filters and no region property
  Enter(1);
  Frame();  // set-up, start of the session layer
  EXPECT_EQ(Step(), 5);
  Frame();  // the service is idle
  Frame();  // search entry
  EXPECT_EQ(search, (std::vector<uint32_t>{5, 4, 4, 0x800A, 0x800B, 4, 7}));
  aux_pending_ = 1;
  Frame();
  EXPECT_EQ(Step(), 7);
  aux_pending_ = 0;
  Frame();  // results collected, the list runs at once
  EXPECT_EQ(Step(), 7);
  const auto& v = Flow().flow_result_indices;
  ASSERT_EQ(uint32_t(v.last) - uint32_t(v.first), 8u);
  EXPECT_EQ(g().u32(v.first), 0u);
  EXPECT_EQ(g().u32(v.first + 4), 3u);
  Frame(0x22);
  EXPECT_EQ(Step(), 8);
  Frame(0x1000);
  EXPECT_EQ(Flow().flow_chosen_result, 3u);
  EXPECT_EQ(Pending(), 2);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{0, 1}));
}

TEST_F(FlowStatesTest, ResultListWrapsAndKeepsTheRowVisible) {
  struct Row {
    uint32_t count, row, top, pressed, row_after, top_after;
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
    At(1, 8);
    Frame();  // entry
    Flow().flow_result_selected = r.row;
    Flow().flow_result_top = r.top;
    Frame(r.pressed);
    EXPECT_EQ(Flow().flow_result_selected, r.row_after) << r.count << " " << r.row;
    EXPECT_EQ(Flow().flow_result_top, r.top_after) << r.count << " " << r.row;
  }
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{0, 0, 0}));
  results_ = 1;
  Frame(0x400000);  // confirm still works on one result
  EXPECT_EQ(Pending(), 2);
}

TEST_F(FlowStatesTest, QuickModeTakesTheFirstBestRatedResult) {
  struct Row {
    std::vector<uint32_t> ratings;
    uint32_t chosen;
  } rows[] = {{{0, 1, 1}, 0}, {{1, 3, 4, 4}, 2}, {{2}, 0}};
  Flow().flow_arg_c = 1;
  FakeReturning(SessionSearchResultGetRttAddress, 0);
  std::vector<uint32_t> ratings;
  Fake(GetSearchResultPingBarsAddress, [&](rex::Guest g) { g.ctx.r3.u64 = ratings[g.ctx.r3.u32]; });
  for (const Row& r : rows) {
    ratings = r.ratings;
    results_ = uint32_t(r.ratings.size());
    Flow().flow_chosen_result = 99;
    At(1, 7);
    Frame();  // the quick search starts
    Frame();  // and its best result is taken without the list
    EXPECT_EQ(Flow().flow_chosen_result, r.chosen) << r.ratings.size();
    EXPECT_EQ(Pending(), 2);
    EXPECT_EQ(Sounds().back(), 1u);
  }
}

TEST_F(FlowStatesTest, PrivilegesGamerCardsAndConfirmation) {
  SetResults({4});
  results_ = 1;
  FakeReturning(SessionSearchResultGetContextAddress, 12);
  FakeReturning(CheckPrivilege247Address, 0);
  FakeReturning(CheckPrivilege246Address, 0);
  Fake(ShowSearchResultHostGamerCardAddress, [](rex::Guest) {});
  // Refused privilege: sound 339 and the list stays.
  Flow().flow_arg_a = 1;
  At(1, 8);
  Frame(0x8000);
  EXPECT_EQ(CallCount(ShowSearchResultHostGamerCardAddress), 1u);
  Frame(0x1000);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{339}));
  EXPECT_EQ(Step(), 8);
  // Mode 1 skips the gamer card, the privileges and the confirmation.
  Flow().flow_mode = 1;
  Frame(0x8000);
  EXPECT_EQ(CallCount(ShowSearchResultHostGamerCardAddress), 1u);
  Frame(0x1000);
  EXPECT_EQ(Pending(), 2);
  EXPECT_EQ(Flow().flow_chosen_result, 4u);
  // With the privilege in mode 0 the confirmation panel asks first; declining returns to the list.
  Flow().flow_mode = 0;
  FakeReturning(CheckPrivilege247Address, 1);
  At(1, 8);
  Frame(0x1000);
  Frame();
  EXPECT_EQ(Step(), 9);
  EXPECT_EQ(Flow().flow_phase, 22u);
  GuestAddr panel = Member(offsetof(SystemFlow, flow_panel_c));
  g().set_u8(panel + kWidgetChosen, 1);
  g().set_u32(panel + kWidgetSelected, 1);
  Frame();
  EXPECT_EQ(Flow().flow_step.pending, 8);
  g().set_u32(panel + kWidgetSelected, 0);
  At(1, 9);
  Frame();
  EXPECT_EQ(Pending(), 2);
}

TEST_F(FlowStatesTest, PrivateSessionJoinsTheChosenPlayerOrFindsNothing) {
  PlayerSetupView(g()).private_session = 1;
  Fake(SearchRemoteGroupEntrySessionAddress, [](rex::Guest) {});
  At(1, 7);
  Frame();  // no player list: nothing to join
  EXPECT_EQ(CallCount(SearchRemoteGroupEntrySessionAddress), 0u);
  EXPECT_TRUE(logs().Contains("no chosen player"));
  Frame();
  EXPECT_EQ(Step(), 11);
  EXPECT_EQ(Flow().flow_phase, 2u);

  GuestAddr list = Member(offsetof(SystemFlow, flow_list_b));
  stl::VectorAppendWord(g(), list, 40);
  stl::VectorAppendWord(g(), list, 41);
  Flow().flow_list_selected = 1;
  Frame(0x1000);  // search again
  Frame();
  ASSERT_EQ(CallCount(SearchRemoteGroupEntrySessionAddress), 1u);
  EXPECT_EQ(LastCall(SearchRemoteGroupEntrySessionAddress).r3, 41u);
  results_ = 1;
  Frame();
  EXPECT_EQ(Pending(), 2);
  EXPECT_EQ(Flow().flow_state.first, 1);
}

// ---- State 3 -----------------------------------------------------------------------------------

TEST_F(FlowStatesTest, HostStateDescribesTheSessionFromTheSavedRecords) {
  GuestAddr table = GetProfileTable(g());
  GuestAddr record11 = table + 11 * sizeof(ProfileRecord);
  g().set_u16(record11 + offsetof(ProfileRecord, name), 'Q');
  g().set_u16(record11 + offsetof(ProfileRecord, name) + 2, 'F');
  g().set_u32(record11 + 100, 0xA11CE);
  struct Row {
    uint32_t arg_a, mode, arg_h;
    uint8_t s219, s220, s211, s213, s221, s222;
    Pairs expected;
    uint32_t slots_a, slots_b;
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
  std::vector<uint32_t> words_a;
  Fake(SetSessionCreateValue16Address, [&](rex::Guest g) { words_a.push_back(g.ctx.r3.u32); });
  for (const Row& r : rows) {
    Flow().flow_arg_a = r.arg_a;
    Flow().flow_mode = r.mode;
    Flow().flow_arg_h = r.arg_h;
    Flow().flow_arg_i = 9;  // r outside 1..5
    SetSetting(219, r.s219);
    SetSetting(220, r.s220);
    SetSetting(211, r.s211);
    SetSetting(213, r.s213);
    SetSetting(221, r.s221);
    SetSetting(222, r.s222);
    At(3, 6);
    Frame();
    EXPECT_EQ(hosted_, r.expected) << int(r.s219) << " " << int(r.s220);
    EXPECT_EQ(LastCall(HostSessionAddress).r5, r.slots_a);
    EXPECT_EQ(LastCall(HostSessionAddress).r6, r.slots_b);
    EXPECT_EQ(Flow().flow_step.pending, 7);
  }
  EXPECT_EQ(words_a, (std::vector<uint32_t>{9}));  // +211 = 1 with FlowArgH gives M = 9
  EXPECT_TRUE(logs().Contains("outside the profile table"));
  EXPECT_EQ(SessionEventReceived(g(), SessionEvent::k4), 1);
  // The saved profile's name and record went to the flow text and the shared record (third row).
  At(3, 6);
  SetSetting(219, 3);
  SetSetting(220, 2);
  Flow().flow_arg_a = 1;
  Frame();
  EXPECT_EQ(stl::WString::Length(g(), Member(offsetof(SystemFlow, flow_text))), 2u);
  EXPECT_EQ(g().u32(kSystemFlowShared + 100), 0xA11CEu);
}

TEST_F(FlowStatesTest, HostStateReadsTheProgressAsIndexes) {
  struct Row {
    int8_t next_stage, slot;
    uint8_t table_byte, level;
    uint32_t difficulty, level_code;
  } rows[] = {
      {2, 0, 5, 3, 4, 1},   // in range: table byte - 1, level of slot 0 + 1
      {70, 0, 5, 3, 0, 1},  // next stage outside the table: D = 0
      {-1, 5, 5, 3, 0, 0},  // slot number outside the three levels: L = 0
  };
  for (const Row& r : rows) {
    ProgressTail& tail = ProgressDataView(g()).tail;
    tail.stage_type = uint8_t(r.next_stage);
    g().set_u8(0x82914848 + 2, r.table_byte);
    PlayerSetupView(g()).slot_number = int8_t(r.slot);
    tail.slot_entries[uint32_t(r.slot + 1) % 3] = r.level;
    At(3, 6);
    Frame();
    ASSERT_EQ(hosted_.size(), 11u);
    EXPECT_EQ(hosted_[5], (std::pair<uint32_t, uint32_t>{5, r.level_code})) << int(r.next_stage);
    EXPECT_EQ(hosted_[8], (std::pair<uint32_t, uint32_t>{8, r.difficulty})) << int(r.next_stage);
  }
}

TEST_F(FlowStatesTest, HostStateWaitsForTheCreatedSession) {
  Fake(ShowFriendsOrSessionUiAddress, [](rex::Guest) {});
  FakeReturning(IsSystemUiBusyAddress, 0);
  struct Row {
    int32_t service;
    uint32_t arg_a;
    uint8_t s213;
    int16_t pending_state, pending_step;
    uint32_t result;
  } rows[] = {
      {-1, 0, 0, 3, 9, 0}, {0, 0, 0, 3, 9, 0}, {1, 0, 0, 3, 7, 0},
      {3, 1, 0, 6, 7, 0},  {3, 0, 2, 3, 8, 0}, {3, 0, 0, 0, 0, 1},
  };
  for (const Row& r : rows) {
    service_ = r.service;
    Flow().flow_arg_a = r.arg_a;
    Flow().flow_result = 0;
    SetSetting(213, r.s213);
    At(3, 7);
    Flow().flow_host_failed = 0;
    RunSystemFlowStates(g(), flow_);
    EXPECT_EQ(Pending(), r.pending_state) << r.service;
    if (r.pending_state == 3) {
      EXPECT_EQ(Flow().flow_step.pending, r.pending_step) << r.service;
    }
    EXPECT_EQ(Flow().flow_result, r.result) << r.service;
    EXPECT_EQ(Flow().flow_host_failed, r.service <= 0 ? 1 : 0);
  }
  // The friends interface ends the conversation with code 1 once it has closed.
  At(3, 8);
  Frame();
  EXPECT_EQ(CallCount(ShowFriendsOrSessionUiAddress), 1u);
  Frame();
  EXPECT_EQ(Flow().flow_result, 1u);
}

// ---- State 4 -----------------------------------------------------------------------------------

TEST_F(FlowStatesTest, StartStateOffersThePanelOnceAndStartsTheLayer) {
  Fake(BuildFlowChoiceMenuAAddress, [](rex::Guest) {});
  FakeReturning(IsNatTypeOpenAddress, 0);
  // Mode 1 never shows the panel.
  Flow().flow_mode = 1;
  Enter(4);
  Frame();
  EXPECT_EQ(CallCount(BuildFlowChoiceMenuAAddress), 0u);
  EXPECT_EQ(Step(), 3);
  // Mode 0: the panel once per flow object.
  Flow().flow_mode = 0;
  Enter(4);
  Frame();
  EXPECT_EQ(CallCount(BuildFlowChoiceMenuAAddress), 1u);
  EXPECT_EQ(Flow().flow_phase, 20u);
  g().set_u8(Member(offsetof(SystemFlow, flow_panel_a)) + kWidgetCancelled, 1);
  Frame();
  EXPECT_EQ(Step(), 2);
  EXPECT_EQ(Flow().flow_timer_a.count, 12);
  Flow().flow_timer_a.count = 0;
  Frame();
  EXPECT_EQ(Step(), 3);
  Enter(4);
  Frame();
  EXPECT_EQ(CallCount(BuildFlowChoiceMenuAAddress), 1u);
  EXPECT_EQ(Step(), 3);
  // Cancel is ignored without FlowArgF; an idle service hands over to state 2 in the same frame.
  Flow().flow_arg_f = 0;
  service_ = 1;
  Frame(0x800000);
  EXPECT_EQ(Step(), 4);
  service_ = 0;
  Frame();
  EXPECT_EQ(State(), 2);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69}));
}

TEST_F(FlowStatesTest, SessionStartMasksAndFailure) {
  std::vector<uint64_t> user_words;
  Fake(SetSlotUserWordAddress, [&](rex::Guest g) { user_words.push_back(g.ctx.r3.u64); });
  FakeReturning(GetActivePadWordAddress, 2);
  GuestAddr setup = GetPlayerSetup(g());
  for (int32_t slot = 0; slot < 12; ++slot) PlayerSetup::SetPad(g(), setup, slot, 0xFF);
  struct Row {
    uint32_t arg_a;
    uint8_t arg_d;
    std::vector<std::pair<int32_t, uint8_t>> pads;
    uint32_t mask;
  } rows[] = {
      {0, 0, {}, 1u << 2},
      {1, 0, {}, 0},  // no assigned slot: an empty mask still starts the layer
      {0, 1, {{0, 1}, {3, 3}}, 0b1010},
  };
  for (const Row& r : rows) {
    Flow().flow_arg_a = r.arg_a;
    Flow().flow_arg_d = r.arg_d;
    for (auto [slot, pad] : r.pads) PlayerSetup::SetPad(g(), setup, slot, pad);
    StartSessionForFlow(g(), flow_);
    EXPECT_EQ(LastCall(StartSessionLayerAddress).r3, 2u);
    EXPECT_EQ(LastCall(StartSessionLayerAddress).r4, r.mask) << r.arg_a << int(r.arg_d);
  }
  EXPECT_EQ(user_words, (std::vector<uint64_t>{2}));
  // A failed start ends the conversation with code 2 and no shutdown.
  layer_started_ = 0;
  Flow().flow_panel_shown = 1;
  Enter(4);
  Frame();
  EXPECT_EQ(Flow().flow_result, 2u);
  EXPECT_EQ(State(), 0);
  Frame();
  EXPECT_EQ(CallCount(ShutdownOnlineSessionAddress), 0u);
}

TEST_F(FlowStatesTest, CancelledStartShutsTheSessionDown) {
  At(4, 4);
  Frame(0x2000);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{333}));
  service_ = 3;
  aux_pending_ = 1;
  Frame();
  EXPECT_EQ(Flow().flow_phase, 16u);
  EXPECT_EQ(CallCount(ReleaseSessionSearchAddress), 0u);  // created session: keep the task
  EXPECT_EQ(CallCount(SessionServiceCallSlot5LockedAddress), 1u);
  service_ = -1;
  Frame();
  EXPECT_EQ(CallCount(ShutdownOnlineSessionAddress), 1u);
  EXPECT_EQ(Flow().flow_result, 2u);
}

// ---- State 7 -----------------------------------------------------------------------------------

TEST_F(FlowStatesTest, PlayerListFollowsThePlayersAndRoutesAPick) {
  uint32_t players = 1;
  Fake(SessionListUnmarkedCountAddress, [&](rex::Guest g) { g.ctx.r3.u64 = players; });
  FakeReturning(IsRemoteGroupEntryInThisTitleAddress, 1);
  FakeReturning(PlayerRecordHasFlag8Address, 1);
  uint32_t ways = 0;
  Fake(GetRemoteGroupEntryPairAddress, [&](rex::Guest g) {
    g.set_u32(g.ctx.r3.u32, 0);
    g.set_u32(g.ctx.r3.u32 + 4, ways);
    g.ctx.r3.u64 = 1;
  });
  Enter(7);
  Frame(0x20);  // one player: the row wraps to itself, without sound
  EXPECT_EQ(Flow().flow_phase, 17u);
  EXPECT_TRUE(Sounds().empty());
  players = 3;
  Frame();
  Flow().flow_list_selected = 2;
  players = 2;  // one leaves
  Frame();
  EXPECT_EQ(Flow().flow_list_selected, 1u);

  struct Row {
    uint32_t ways;
    uint8_t next_stage;
    int16_t state;
    uint32_t arg_a, sound;
  } rows[] = {
      {0x1, 0, 1, 0, 1},
      {0x1, 4, 10, 9, 1},
      {0x2, 0, 8, 1, 1},
      {0x4, 0, 7, 9, 339},
  };
  for (const Row& r : rows) {
    ways = r.ways;
    ProgressDataView(g()).tail.stage_type = r.next_stage;
    Flow().flow_arg_a = 9;
    At(7, 0);
    Frame(0x1000);
    EXPECT_EQ(Pending(), r.state) << r.ways;
    EXPECT_EQ(Flow().flow_arg_a, r.arg_a) << r.ways;
    EXPECT_EQ(Sounds().back(), r.sound) << r.ways;
  }
}

// ---- States 8 to 11 ----------------------------------------------------------------------------

TEST_F(FlowStatesTest, ControllerAssignment) {
  Fake(FindSlotOfPanelPadAddress, [this](rex::Guest g) {
    g.ctx.r3.u64 = g.ctx.r3.u32 == SystemFlow::DialogWidget(flow_, 1) ? 0 : uint32_t(-1);
  });
  FakeReturning(CountAssignedPadsBelowAddress, 3);
  Fake(SetSlotUserWordAddress, [](rex::Guest) {});
  for (GuestAddr a : {Widget::RequestState1Address, Widget::ForceState5Address,
                      Widget::SetInputEnabledAddress, SetPanelFlagByteAddress}) {
    Fake(a, [](rex::Guest) {});
  }
  GuestAddr setup = GetPlayerSetup(g());
  Enter(8);
  Frame(0x400000);  // widget 0 not shown yet: nothing
  EXPECT_EQ(CallCount(Widget::RequestState1Address), 4u);
  EXPECT_TRUE(Sounds().empty());
  PlayerSetup::SetPad(g(), setup, 0, 1);  // the entry reset the pads
  g().set_u16(SystemFlow::DialogWidget(flow_, 0) + kWidgetCurrentState, 3);
  Frame(0x400000 | 0x800000);  // confirm and cancel together confirm
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69}));
  EXPECT_EQ(CallCount(Widget::ForceState5Address), 4u);
  ASSERT_EQ(CallCount(SetSlotUserWordAddress), 1u);  // only the widget whose pad has a slot
  EXPECT_EQ(LastCall(SetSlotUserWordAddress).r3, 1u);
  EXPECT_EQ(LastCall(SetSlotUserWordAddress).r4, 3u);
  EXPECT_EQ(Pending(), 1);
  At(8, 0);
  Frame(0x2000);
  EXPECT_EQ(Pending(), 7);
}

TEST_F(FlowStatesTest, OneChoiceMenus) {
  Fake(OpenSystemUiForActivePadAddress, [](rex::Guest) {});
  GuestAddr menu = Member(offsetof(SystemFlow, flow_menu_b));
  Enter(9);
  Frame();
  EXPECT_EQ(Flow().flow_result, 0u);
  g().set_u8(menu + kWidgetChosen, 1);
  Frame();
  EXPECT_EQ(CallCount(OpenSystemUiForActivePadAddress), 1u);
  EXPECT_EQ(Flow().flow_result, 1u);
  EXPECT_EQ(State(), 0);

  GuestAddr panel = Member(offsetof(SystemFlow, flow_panel_g));
  g().set_u8(panel + kWidgetChosen, 1);
  g().set_u32(panel + kWidgetSelected, 1);
  Flow().flow_arg_a = 5;
  Enter(10);
  Frame();
  EXPECT_EQ(Pending(), 7);
  EXPECT_EQ(Flow().flow_arg_a, 5u);
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{1, 69}));
  g().set_u32(panel + kWidgetSelected, 0);
  Enter(10);
  Frame();
  EXPECT_EQ(Pending(), 1);
  EXPECT_EQ(Flow().flow_arg_a, 0u);
}

TEST_F(FlowStatesTest, ConnectionLost) {
  FakeReturning(CheckOnlineConnectionAndWarnAddress, 0);
  // Forced by the driver: the warning is checked until it has been shown.
  Flow().flow_lost = 1;
  Enter(11);
  Frame();
  Frame();
  EXPECT_EQ(CallCount(CheckOnlineConnectionAndWarnAddress), 2u);
  EXPECT_EQ(Step(), 0);
  // Posted directly: no check; the state polls until the service is gone.
  Flow().flow_lost = 0;
  Enter(11);
  service_ = 2;
  Frame();
  EXPECT_EQ(CallCount(CheckOnlineConnectionAndWarnAddress), 2u);
  EXPECT_EQ(CallCount(SessionServiceCallSlot5LockedAddress), 1u);
  service_ = 4;
  Frame();
  EXPECT_EQ(CallCount(SessionServiceCallSlot5LockedAddress), 1u);
  EXPECT_EQ(Flow().flow_result, 0u);
  service_ = 0;
  Frame();
  EXPECT_EQ(CallCount(ShutdownOnlineSessionAddress), 1u);
  EXPECT_EQ(Flow().flow_result, 2u);
  EXPECT_EQ(State(), 0);
}

}  // namespace
}  // namespace qf::test
