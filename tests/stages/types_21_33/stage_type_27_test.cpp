// Stage type 27: the class and its getters, the slot command interpreter's places by slot, the
// opening script from its spawns to its end, the phase-0 wait, and the exit phase.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/create_stage.h"
#include "stages/types_21_33/stage_type_27.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

constexpr int32_t kCentre = Fixed16(768);  // the target centre the commands place around

class Type27Test : public EventStageTest {
 protected:
  Type27Test()
      : EventStageTest(StageType27::kVTable,
                       {{Stage::kSlotDeletingDestructor, StageType27::DeletingDestructorAddress},
                        {Stage::kSlotRunSteps, StageType27::AdvanceEventsAddress},
                        {Stage::kSlotSetSlotValue, StageType27::RunSlotCommandsAddress}},
                       {{StageType27Task1::kVTable,
                         TaskSlots(StageType27Task1::RunAddress, kFinishedTestAt<5>)}},
                       {44}) {}
  int32_t Run(uint32_t slot) {
    return StageType27::RunSlotCommands(g(), stage_, int32_t(slot), 255);
  }
  int16_t TaskState() { return T().step.pending; }
  template <class F>
  int TicksUntil(F done, int limit = 400) {
    int n = 0;
    for (; !done() && n < limit; ++n) Tick();
    return n;
  }
  // The exit phase entered on the next commit.
  void EnterExit() {
    InPhase(0);
    S().stepLatch.pending = StageType27::kExit;
  }
  // The default task at its record index `index`.
  void RecordIndex(int32_t index) {
    if (!S().scriptTask) S().scriptTask = Alloc(sizeof(StageScriptTask));
    g().ref<StageScriptTask>(S().scriptTask).recordIndex = index;
  }
};

TEST_F(Type27Test, CreateStageBuildsTheClassAndTheGettersAnswerTheirListedValues) {
  ExpectCreatedOverUsedBlock(g(), 27, 203960, StageType27::kVTable,
                             StageType27::DeletingDestructorAddress);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), 0x825A9BB8), 27u);
  ExpectListedGetters(g(), image(),
                      {{0x825A9BC0, 0x829226E8, false},
                       {0x825A9BD0, 0x823368F4, true},
                       {0x825A9BE0, 0x82336AC0, false},
                       {0x825A9BF0, 0x82336AC8, false},
                       {0x825A9C00, 0x82336AD8, false},
                       {0x825A9C10, 0x82336AF0, false},
                       {0x825A9C20, 0x82922718, false},
                       {0x825A9C30, 0x82922724, false},
                       {0x825A9C40, 0x82336AFC, false},
                       {0x825A9C50, 0x82336E18, false}});
  // The task over junk: its words cleared, nothing past its 76 bytes written; it ends in state 5.
  ExpectTasksBuiltOverJunk({{sizeof(StageType27Task1), StageType27Task1::Construct, 0}});
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().targetHalfWidth)}),
            (std::tuple{Fixed16(512), 0}));
  WithTask<StageType27Task1>(0);
  ExpectFinishedIn(Task(), {{StageType27Task1::kVTable, StageType27Task1::kFinished}});
}

// --- The interpreter -----------------------------------------------------------------------------

struct PlaceCase {
  uint32_t slot;
  std::optional<std::tuple<int32_t, int32_t, bool>> start;  // command 3: x, z, display
  std::optional<std::tuple<int32_t, int32_t>> place;        // command 4: x, z of the depth move
};

TEST_F(Type27Test, Commands3And4PlaceByTheirSlotsRowsAndReport1And2) {
  const int32_t t = kCentre;
  const PlaceCase cases[] = {
      {0, {{t - Fixed16(320), 0, false}}, {{t - Fixed16(128), 0}}},
      {1, {{t - Fixed16(320), 0, false}}, {{t - Fixed16(32), 0}}},
      {2, {{t - Fixed16(320), Fixed16(96), false}}, {{t - Fixed16(32), Fixed16(96)}}},
      {5, std::nullopt, std::nullopt},
      {8, {{t - Fixed16(384), 0, true}}, {{t + Fixed16(80), 0}}},
      {9, {{t - Fixed16(384), Fixed16(96), true}}, {{t + Fixed16(128), Fixed16(96)}}},
      {10, {{t - Fixed16(384), Fixed16(192), true}}, {{t + Fixed16(80), Fixed16(192)}}},
      {11, std::nullopt, std::nullopt},
  };
  Window().targetCentre = kCentre;
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(7));
    O(f).actor.areaFlags = 3;
    const size_t displays = Displays();
    Command(c.slot, 3, 99);
    EXPECT_EQ(Run(c.slot), 1);
    EXPECT_EQ(A(c.slot), 1);
    EXPECT_EQ(O(f).actor.areaFlags, 0);
    const auto [x, z, display] = c.start.value_or(std::tuple{Fixed16(5), Fixed16(7), false});
    EXPECT_EQ((std::tuple{X(f), Z(f)}), (std::tuple{x, z}));
    EXPECT_EQ(Displays(), displays + (display ? 1 : 0));

    slot_calls_.clear();
    Command(c.slot, 4, 99);
    EXPECT_EQ(Run(c.slot), 2);
    EXPECT_EQ(B(c.slot), kCentre);
    const auto moves = CallsOf(Fighter::kSlotDepthMove);
    if (c.place) {
      ASSERT_EQ(moves.size(), 1u);
      EXPECT_EQ((std::tuple{int32_t(moves[0].r4), int32_t(moves[0].r5), moves[0].r6}),
                (std::tuple{std::get<0>(*c.place), std::get<1>(*c.place), 0u}));
    } else {
      EXPECT_TRUE(moves.empty());
    }
    // Command 2: the turn toward B waits for the idle action.
    actions_[f] = 3;
    EXPECT_EQ(Run(c.slot), 2);
    EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
    actions_[f] = stage_fighter::kIdleAction;
    EXPECT_EQ(Run(c.slot), 1);
    const auto turns = CallsOf(stage_fighter::kSlotWalkToX);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(int32_t(turns[0].r4), kCentre);
    PlaceInSlot(c.slot, 0);
  }
}

TEST_F(Type27Test, AnEmptySlotReportsMinus1AndKeepsItsCommand) {
  Command(8, 2, 7);
  EXPECT_EQ(Run(8), -1);
  EXPECT_EQ((std::tuple{A(8), B(8)}), (std::tuple{2, 7}));
  // Another command word is answered as it stands.
  At(8, 0);
  Command(8, 9);
  EXPECT_EQ(Run(8), 9);
}

// --- Event 1 -------------------------------------------------------------------------------------

TEST_F(Type27Test, TheOpeningSpawnsPlacesWaitsForTheFaderAndEnds24TicksAfterSlot8Arrives) {
  HearSoundEffects();
  for (uint32_t s : {0u, 1u, 2u}) At(s, 0, 0, s == 1 ? 0 : -1);  // player 1 on slot 1
  S().stageFader.idle = 0;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(512));
  ASSERT_EQ(Spawns().size(), 3u);
  const int32_t zs[] = {0, Fixed16(96), Fixed16(192)};
  for (uint32_t k = 0; k < 3; ++k) {
    const Spawn s = Spawns()[k];
    EXPECT_EQ((std::tuple{s.kind, s.slot, s.z, s.level, s.value}),
              (std::tuple{44u, 8 + k, zs[k], uint8_t(10), int16_t(3)}));
  }
  EXPECT_EQ(As({10, 9, 8, 2, 1, 0}), (std::vector<int32_t>(6, 3)));
  // The countdown is set only on the tick the fader byte is seen.
  Block().tickCountdown = 5;
  Ticks(4);
  EXPECT_EQ((std::tuple{TaskState(), int32_t(Block().tickCountdown)}), (std::tuple{int16_t(1), 5}));
  EXPECT_EQ(As({10, 9, 8, 2, 1, 0}), (std::vector<int32_t>(6, 1)));  // command 3 carried out
  EXPECT_EQ(X(SlotFighter(g(), 8)), Fixed16(512) - Fixed16(384));
  S().stageFader.idle = 1;
  Tick();
  EXPECT_EQ((std::tuple{TaskState(), int32_t(Block().tickCountdown)}),
            (std::tuple{int16_t(2), 32}));
  EXPECT_EQ(TicksUntil([&] { return TaskState() == 3; }), 32);
  EXPECT_EQ(As({2, 1, 0}), (std::vector<int32_t>(3, 4)));
  EXPECT_EQ(TicksUntil([&] { return TaskState() == 4; }), 48);
  EXPECT_EQ(As({10, 9, 8}), (std::vector<int32_t>(3, 4)));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{1002});
  // State 4 waits for slot 8's command to report 1 (its fighter idle), then counts 24.
  const GuestAddr f8 = SlotFighter(g(), 8);
  actions_[f8] = 3;
  Ticks(30);
  EXPECT_EQ((std::tuple{TaskState(), A(8)}), (std::tuple{int16_t(4), 2}));
  EXPECT_EQ(int32_t(Block().tickCountdown), 24);
  actions_[f8] = stage_fighter::kIdleAction;
  EXPECT_EQ(TicksUntil([&] { return Task() == 0; }), 25);
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(Phase(), 0);
}

TEST_F(Type27Test, Phase0WaitsForSlots8To31AndTheFilesThenRunsTheExitInTheSameTick) {
  // Without memory the task is tried again on the next tick, with no event number meanwhile.
  heap().FailAll(true);
  Tick();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent)}), (std::tuple{0u, 0}));
  EXPECT_EQ(logs().Count("no memory for its task"), 1u);
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
  DropTask();
  Put(31);
  Ticks(2);
  EXPECT_EQ(Phase(), 0);
  PlaceInSlot(31, 0);
  preload_waits_ = true;
  Ticks(2);
  EXPECT_EQ(Phase(), 0);
  preload_waits_ = false;
  State().scriptByte947 = 0;
  Tick();
  EXPECT_EQ(Phase(), StageType27::kExit);
  EXPECT_EQ(State().scriptByte947, 255);  // the exit's entry ran in the same tick
}

// --- The exit ------------------------------------------------------------------------------------

TEST_F(Type27Test, TheExitWaitsForIndex3NoEnemyTheEdgeAndThePlayersAtDepth192) {
  const GuestAddr p1 = At(1, 0, Fixed16(192));
  const GuestAddr p2 = At(2, 0, 0x00C00001);
  RecordIndex(3);
  View().edgeRight = Fixed16(4096);  // exactly the exit edge
  EnterExit();
  Advance();  // entry: only +947
  EXPECT_EQ((std::tuple{State().scriptByte947, State().scriptByte945, State().nextStageType}),
            (std::tuple{uint8_t(255), int8_t(0), uint8_t(0)}));
  // A hold in any of the first three steps writes nothing.
  const std::vector<std::function<void(bool)>> holds = {
      [&](bool on) { RecordIndex(on ? 2 : 3); },
      [&](bool on) { PlaceInSlot(20, on ? NewFighter() : 0); },
      [&](bool on) { View().edgeRight = on ? 0x0FFFFFFF : 0x10000000; },
  };
  for (size_t k = 0; k < holds.size(); ++k) {
    SCOPED_TRACE(k);
    holds[k](true);
    Advance();
    EXPECT_EQ((std::tuple{Phase(), State().nextStageType}), (std::tuple{int16_t(1), uint8_t(0)}));
    holds[k](false);
  }
  // Slot 2's fighter just above 192.0 holds the exit with type 29 chosen.
  Advance();
  EXPECT_EQ((std::tuple{Phase(), State().nextStageType, State().scriptByte945}),
            (std::tuple{int16_t(1), uint8_t(29), int8_t(-1)}));
  O(p2).body.position[2] = Fixed16(192);
  Advance();
  EXPECT_EQ((std::tuple{Phase(), State().nextStageType}), (std::tuple{int16_t(2), uint8_t(28)}));
  Advance();  // phase 2 does nothing more
  EXPECT_EQ(State().nextStageType, 28);
  // With the three player slots empty the exit goes on at once.
  PlaceInSlot(1, 0);
  PlaceInSlot(2, 0);
  State().nextStageType = 0;
  EnterExit();
  Advance();
  Advance();
  EXPECT_EQ((std::tuple{Phase(), State().nextStageType}), (std::tuple{int16_t(2), uint8_t(28)}));
  (void)p1;
}

// --- The rows, whole -----------------------------------------------------------------------------

// The start places and places are checked slot by slot above; here the task, spawner, class and
// getter rows.
TEST(Type27Rows, EveryRowWhole) {
  // Slot 0 and the five principals, slot 8 (role 255) into result word 6, slots 9 and 10 with
  // their answers dropped.
  const auto watched = WithPrincipals({{-1, 8, 255, 6}, {-1, 9, 255, -1}, {-1, 10, 255, -1}});
  // clang-format off
  // The constructor (the window snapped) is a routine of its own, so the row names none.
  const EventTaskRow<StageType27Task1> task1[] = {
      {.construct = 0, .run = 0x825AA4A8, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = watched, .step = StageType27Task1::Step, .upkeep = nullptr}};
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 76, .construct = StageType27Task1::Construct, .wait = WaitForNoEnemiesThenFiles,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825A9D50}};
  const EventPhaseRow phases[] = {{0, StageType27::SpawnEventTask1}, {1, StageType27::FinishStage}};
  const StageTypeRow stage[] = {
      {.construct = 0x825A9B78, .deletingDestructor = 0x825A9CF0, .advanceEvents = 0x825AA608, .dispatch = 0, .table = 0x823367F8,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825A9BB8, GetterAnswer::kConstant, 27},        {0x825A9BC0, GetterAnswer::kAddress, 0x829226E8},
      {0x825A9BD0, GetterAnswer::kWordAt, 0x823368F4},  {0x825A9BE0, GetterAnswer::kAddress, 0x82336AC0},
      {0x825A9BF0, GetterAnswer::kAddress, 0x82336AC8}, {0x825A9C00, GetterAnswer::kAddress, 0x82336AD8},
      {0x825A9C10, GetterAnswer::kAddress, 0x82336AF0}, {0x825A9C20, GetterAnswer::kAddress, 0x82922718},
      {0x825A9C30, GetterAnswer::kAddress, 0x82922724}, {0x825A9C40, GetterAnswer::kAddress, 0x82336AFC},
      {0x825A9C50, GetterAnswer::kAddress, 0x82336E18}};
  // clang-format on
  ExpectStageRowsWhole(StageType27Task1::kRow, task1);
  ExpectStageRowsWhole(StageType27::kSpawners, spawners);
  ExpectStageRowsWhole(StageType27::kRow, stage);
  ExpectStageRowsWhole(kStageType27Getters, getters);
}

}  // namespace
}  // namespace qf::test
