// Stage type 5: the enemy groups and their levelling, the two spawners with the repeated event 2,
// the tasks' construction and runs, and both event scripts on their normal and end routes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <span>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/ppc/numeric.h"
#include "stages/types_00_06/stage_type_05.h"
#include "stages/types_07_13/stage_type_11.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/wave_stage_fixture.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {
namespace {

class Type05Test : public WaveStageTest {
 protected:
  Type05Test() {
    MakeStage(StageType05::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType05::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType05::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType11::InterpretSlotCommandsAddress}},
              {{StageType05Task1::kVTable,
                {{StageTask::kSlotRun, StageType05Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<7>}}},
               {StageType05Task2::kVTable,
                {{StageTask::kSlotRun, StageType05Task2::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<8>}}}},
              sizeof(StageType05));
    // Type 11's interpreter: records (slot, role) and answers the slot's scripted result (1).
    Fake(StageType11::InterpretSlotCommandsAddress, [this](Guest t) {
      interpreted_.push_back({t.ctx.r4.u32, t.ctx.r5.u32});
      const auto it = results_.find(t.ctx.r4.u32);
      t.ctx.r3.u64 = uint32_t(it == results_.end() ? 1 : it->second);
    });
    SetUpWaves(kStageType05Waves, kStageType05WaveEntries, {250, 4, 10, 7, 0, 31});
  }
  StageType05& S5() { return g().ref<StageType05>(stage_); }
  void ClearEnemies() {
    for (uint32_t s = 8; s <= 16; ++s) PlaceInSlot(s, 0);
  }
  struct Interpreted {
    uint32_t slot, role;
    bool operator==(const Interpreted&) const = default;
  };
  std::vector<Interpreted> interpreted_;
  std::map<uint32_t, int32_t> results_;
};

// --- The enemy groups ----------------------------------------------------------------------------

TEST_F(Type05Test, WithoutTheOptionAGroupIsOneToThreeFightersOfTheDrawnEntries) {
  ScriptDraws({0, 0});  // RandomBelow(3) = 0, entry 0
  Entry(0, int16_t(kKind), 0x0308, 4);
  StageType05::SpawnWave(g(), 6);
  EXPECT_EQ(Spawned(), std::vector<uint32_t>{8});
  const GuestAddr f = SlotFighter(g(), 8);
  EXPECT_EQ(O(f).body.kind, kKind);
  EXPECT_EQ(O(f).actor.team, 16);
  EXPECT_EQ(O(f).actor.level, 40);  // no player fighter: the roll's floor
  EXPECT_EQ(int16_t(O(f).body.spawnValue), 4);
  EXPECT_EQ(int32_t(O(f).body.position[0]), Fixed16(1256));
  EXPECT_EQ(int32_t(O(f).body.position[2]), Fixed16(96));
  EXPECT_EQ(O(f).actor.stats[0], 250);  // not levelled
  ClearEnemies();
  ScriptDraws({});  // RandomBelow(3) = 2: three fighters
  StageType05::SpawnWave(g(), 0);
  EXPECT_EQ(Spawned(), (std::vector<uint32_t>{8, 9, 10}));
}

TEST_F(Type05Test, WithTheOptionTheGroupGrowsWithTheWaveAndItsStatsAreLevelled) {
  RuleOption(true);
  for (uint32_t k = 0; k < kStageType05WaveEntries; ++k) Entry(k, int16_t(kKind), 0x0308, 11);
  StageType05::SpawnWave(g(), 0);
  ASSERT_EQ(Spawned(), (std::vector<uint32_t>{8, 9, 10}));
  // Base 11: 11, 12 - 12 = 0, 13 - 12 = 1.
  EXPECT_EQ(int16_t(O(SlotFighter(g(), 8)).body.spawnValue), 11);
  EXPECT_EQ(int16_t(O(SlotFighter(g(), 9)).body.spawnValue), 0);
  EXPECT_EQ(int16_t(O(SlotFighter(g(), 10)).body.spawnValue), 1);
  // Stats {250, 4, 10, 7, 0, 31}: d = (3 + 6) / 3 = 3; 250 + 3 and 31 + 3 held at 32.
  const ActorRecord& a = O(SlotFighter(g(), 8)).actor;
  EXPECT_EQ((std::vector<int>(a.stats, a.stats + 6)), (std::vector<int>{32, 1, 13, 1, 3, 32}));
  EXPECT_EQ(int16_t(a.decisionThreshold), 20);
  ClearEnemies();
  StageType05::SpawnWave(g(), 6);
  EXPECT_EQ(Spawned().size(), 9u);
  ClearEnemies();
  StageType05::SpawnWave(g(), 99);
  EXPECT_EQ(Spawned().size(), 9u);
  // No fighter made: nothing to level, nothing attached.
  ClearEnemies();
  heap().FailAll(true);
  StageType05::SpawnWave(g(), 0);
  heap().FailAll(false);
  EXPECT_TRUE(Spawned().empty());
}

// --- Spawners and tasks --------------------------------------------------------------------------

TEST_F(Type05Test, Event2RepeatsByEnteringItsPhaseAgainUntilTheEndByte) {
  S().stepLatch.current = 1;
  S().stepLatch.pending = 1;
  S().stepLatch.first = 0;
  S5().waveCounter = 4;
  Block().commands[20] = 5;
  StageType05::AdvanceEvents(g(), stage_);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().task.vtable), StageType05Task2::kVTable);
  EXPECT_EQ(uint32_t(T().wave), 5u);
  EXPECT_EQ(uint32_t(S5().waveCounter), 5u);
  EXPECT_EQ(State().stageEvent, 2);
  EXPECT_EQ(A(20), 0);
  EXPECT_EQ(Phase(), 1);
  // The task gone, an enemy in slot 12 counts only under the option.
  S().eventTask = 0;
  Put(12);
  RuleOption(true);
  StageType05::AdvanceEvents(g(), stage_);
  EXPECT_EQ(Task(), 0u);
  RuleOption(false);
  S5().waveCounter = 100;
  StageType05::AdvanceEvents(g(), stage_);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(S5().waveCounter), 100u);
  // The end byte set: phase 2, no further repetition.
  S().eventTask = 0;
  State().scriptByte945 = -1;
  StageType05::AdvanceEvents(g(), stage_);
  EXPECT_EQ(Phase(), 2);
  EXPECT_EQ(Task(), 0u);
}

TEST_F(Type05Test, TasksAreBuiltOverJunkAndRunTheirSlotsWithThePlayersCharactersAsRoles) {
  for (bool second : {false, true}) {
    SCOPED_TRACE(second);
    const GuestAddr task = crt::OperatorNew(g(), sizeof(StageType05Task));
    std::memset(g().host(task), 0xA5, sizeof(StageType05Task));
    Block().commands[3] = 9;
    const GuestAddr made = second ? StageType05Task2::Construct(g(), task, stage_, 7)
                                  : StageType05Task1::Construct(g(), task, stage_, 7);
    ASSERT_EQ(made, task);
    const StageType05Task& t = g().ref<StageType05Task>(task);
    EXPECT_EQ(uint32_t(t.task.vtable),
              second ? StageType05Task2::kVTable : StageType05Task1::kVTable);
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(task, &StageType05Task::effect)), 0u);
    for (const auto& r : t.playerResults) EXPECT_EQ(int32_t(r), 0);
    for (const auto& r : t.enemyResults) EXPECT_EQ(int32_t(r), 0);
    EXPECT_EQ(uint32_t(t.wave), 7u);
    EXPECT_EQ(A(3), 0);
    crt::OperatorDelete(g(), task);
  }
  State().slotEntries[1] = 3;
  State().slotEntries[2] = -1;
  Put(1, 3);
  results_ = {{1, 7}, {2, -1}, {16, 4}};
  Tick();
  ASSERT_NE(Task(), 0u);
  ASSERT_EQ(interpreted_.size(), 11u);
  EXPECT_EQ(interpreted_[0], (Interpreted{1, 3}));
  EXPECT_EQ(interpreted_[1], (Interpreted{2, 0xFFFFFFFFu}));
  for (uint32_t k = 0; k < 9; ++k) EXPECT_EQ(interpreted_[2 + k], (Interpreted{8 + k, 255})) << k;
  EXPECT_EQ(int32_t(T().playerResults[0]), 7);
  EXPECT_EQ(int32_t(T().playerResults[1]), -1);
  EXPECT_EQ(int32_t(T().enemyResults[8]), 4);
  EXPECT_EQ(int32_t(T().enemyResults[0]), 1);
}

// --- The events ----------------------------------------------------------------------------------

TEST_F(Type05Test, Event1BringsItsGroupInAndEndsWithItsEffect) {
  ScriptDraws({0});
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(960));
  EXPECT_EQ(A(1), 5);
  EXPECT_EQ(A(2), 5);
  EXPECT_EQ(int32_t(Block().tickCountdown), 64);
  // State 1: the countdown runs only while the fade is over and fires at exactly 0.
  S().stageFader.idle = 0;
  Ticks(10);
  EXPECT_EQ(int32_t(Block().tickCountdown), 64);
  S().stageFader.idle = 1;
  EXPECT_EQ(TicksUntil([&] { return T().task.step.current == 2; }), 65);
  BannerRests();
  Tick();  // state 2: the group (one fighter, slot 8) and its formation command
  EXPECT_EQ(Spawned(), std::vector<uint32_t>{8});
  for (uint32_t s = 8; s <= 16; ++s) EXPECT_EQ(A(s), 6) << s;
  // State 3 waits for every enemy result; an empty slot's -1 counts as settled.
  results_ = {{8, 6}, {9, -1}};
  Ticks(3);
  EXPECT_EQ(T().task.step.current, 3);
  EXPECT_EQ(A(8), 6);
  results_ = {{9, -1}};
  Tick();
  EXPECT_EQ(A(8), 9);
  EXPECT_EQ(A(1), 9);
  Tick();  // state 4: the effect that ends the event
  EXPECT_EQ(A(1), 3);
  EXPECT_EQ(A(20), 5);
  const GuestAddr effect = HandleGet(g(), rex::AddrOf(Task(), &StageType05Task::effect));
  ASSERT_NE(effect, 0u);
  Ticks(2);
  EXPECT_NE(Task(), 0u);  // state 5 waits while the effect lives
  HandleRelease(g(), rex::AddrOf(Task(), &StageType05Task::effect), 0);  // the effect ended
  PlaceInSlot(8, 0);
  Tick();  // state 5: the event ends
  EXPECT_EQ(State().stageEvent, 0);
  Tick();  // its task goes
  EXPECT_EQ(Task(), 0u);
  Tick();  // the spawner moves on to event 2
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 2);
  EXPECT_EQ(uint32_t(T().wave), 1u);
}

TEST_F(Type05Test, AChoiceMadeBeforeTheStartTakesBothEndRoutesWithoutAnEnemy) {
  State().nextStageType = 3;
  Tick();
  EXPECT_EQ(TicksUntil([&] { return T().task.step.current == 2; }), 65);
  BannerRests();
  Tick();
  EXPECT_EQ(A(1), 10);
  EXPECT_EQ(A(2), 10);
  EXPECT_EQ(T().task.step.pending, 6);
  // The end route's countdown fires at exactly 0, with the window idle; the handle is released.
  const GuestAddr held = NewFighter();
  HandleRelease(g(), rex::AddrOf(Task(), &StageType05Task::effect), held);
  EXPECT_EQ(TicksUntil([&] { return State().scriptByte945 != 0; }), 64);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(Task(), &StageType05Task::effect)), 0u);
  EXPECT_EQ(State().nextStageType, 6);
  EXPECT_EQ(State().stageEvent, 1);  // the end route leaves the event number
  Tick();
  EXPECT_EQ(Task(), 0u);
  EXPECT_TRUE(Spawned().empty());
  // Event 2's first repetition ends by its own route in state 3; then phase 1 ends.
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 2);
  EXPECT_EQ(A(1), 7);
  EXPECT_EQ(View().scrollRight, 0x70000000);
  EXPECT_EQ(B(18), StageType05::kRangeLow);
  HandleRelease(g(), rex::AddrOf(Task(), &StageType05Task::effect), 0);  // its effect ended
  EXPECT_EQ(TicksUntil([&] { return T().task.step.current == 2; }), 49);
  EXPECT_EQ(int32_t(Block().tickCountdown), 63);  // state 2 counts from the tick it is entered
  EXPECT_EQ(TicksUntil([&] { return T().task.step.current == 3; }), 64);
  BannerRests();
  Tick();
  EXPECT_EQ(A(1), 11);
  EXPECT_TRUE(Spawned().empty());
  EXPECT_EQ(TicksUntil([&] { return Task() == 0; }), 64);
  Tick();
  EXPECT_EQ(Phase(), 2);
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(View().scrollRight, 0x70000000);  // left open on the end route
}

TEST_F(Type05Test, Event2State1ClampsItsCountdownAndWaitsForTheEffect) {
  S().stepLatch.pending = 1;
  S().stepLatch.first = 1;
  Tick();
  ASSERT_NE(Task(), 0u);
  ASSERT_EQ(T().task.step.pending, 1);
  Block().tickCountdown = -5;
  Tick();
  EXPECT_EQ(int32_t(Block().tickCountdown), 0);
  EXPECT_EQ(T().task.step.pending, 1);  // the effect lives
  HandleRelease(g(), rex::AddrOf(Task(), &StageType05Task::effect), 0);
  Block().commands[20] = 5;
  Tick();
  EXPECT_EQ(T().task.step.pending, 2);
  EXPECT_EQ(A(1), 8);
  EXPECT_EQ(int32_t(Block().tickCountdown), 64);
  // Event 2's state 4 looks at slots 8 to 10 only.
  T().task.step.pending = 4;
  results_ = {{11, 6}, {16, 6}};
  Tick();
  EXPECT_EQ(A(8), 9);
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type05Rows, EveryRowWhole) {
  // clang-format off
  // The wave table, stage 6 after an end route, no kind taken once a wave, the wave routine and the
  // two scripts.
  const WaveScriptRow script[] = {
      {.type = 5, .waves = 0x8232B0FC, .nextStageOnEnd = 6, .onceKind = -1, .spawnWave = 0x8257A538, .event1Step = 0x8257A7A0, .event2Step = 0x8257ACA0}};
  // Only event 2's constructor captures the view's participants.
  const WaveTaskRow task1[] = {
      {.type = 5, .event = 1, .construct = 0x8257A728, .run = 0x8257B490, .table = 0x8232B11C, .capture = false, .step = StageType05Task1::Step}};
  const WaveTaskRow task2[] = {
      {.type = 5, .event = 2, .construct = 0x8257AC20, .run = 0x8257B610, .table = 0x8232B128, .capture = true, .step = StageType05Task2::Step}};
  const WaveStageRow waves[] = {
      {.event1 = StageType05Task1::Construct, .event2 = StageType05Task2::Construct, .spawnEvent1 = 0x8257B220, .spawnEvent2 = 0x8257B340}};
  const EventPhaseRow phases[] = {{0, StageType05::SpawnEventTask1}, {1, StageType05::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x8257A3D0, .deletingDestructor = 0x8257A4D8, .advanceEvents = 0x8257B790, .dispatch = 0, .table = 0x8232B080,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x8257A440, GetterAnswer::kConstant, 5},         {0x8257A448, GetterAnswer::kAddress, 0x82921AE0},
      {0x8257A458, GetterAnswer::kWordAt, 0x8232B1A8},  {0x8257A468, GetterAnswer::kAddress, 0x8232B1AC},
      {0x8257A478, GetterAnswer::kAddress, 0x8232B1B4}, {0x8257A488, GetterAnswer::kAddress, 0x8232B1C4},
      {0x8257A498, GetterAnswer::kAddress, 0x8232B1DC}, {0x8257A4A8, GetterAnswer::kAddress, 0x82921AF0},
      {0x8257A4B8, GetterAnswer::kAddress, 0x82921AFC}, {0x8257A4C8, GetterAnswer::kAddress, 0x8232B1F0}};
  // clang-format on
  ExpectStageRowsWhole(std::span(kWaveScriptRows).subspan(kStageType05ScriptRow, 1), script);
  ExpectStageRowsWhole(std::span(kWaveTaskRows).subspan(StageType05Task1::kTaskRow, 1), task1);
  ExpectStageRowsWhole(std::span(kWaveTaskRows).subspan(StageType05Task2::kTaskRow, 1), task2);
  ExpectStageRowsWhole(StageType05::kWaves, waves);
  ExpectStageRowsWhole(StageType05::kRow, stage);
  ExpectStageRowsWhole(kStageType05Getters, getters);
}

}  // namespace
}  // namespace qf::test
