// Stage type 11: its class as CreateStage makes it, its waves from its own table, the spawners'
// repetition of event 2, and both events with the stage's own interpreter on their normal and end
// routes.
#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/create_stage.h"
#include "stages/types_07_13/stage_type_11.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/wave_stage_fixture.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {
namespace {

class Type11Test : public WaveStageTest {
 protected:
  Type11Test() {
    MakeStage(StageType11::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType11::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType11::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType11::InterpretSlotCommandsAddress}},
              {{StageType11Task1::kVTable,
                {{StageTask::kSlotRun, StageType11Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<7>}}},
               {StageType11Task2::kVTable,
                {{StageTask::kSlotRun, StageType11Task2::RunAddress},
                 {StageTask::kSlotIsFinished, StageType11Task2::IsFinishedAddress}}}},
              sizeof(StageType11));
    SetUpWaves(kStageType11Waves, kWaveEntries, {250, 16, 10, 16, 0, 31});
  }
  void Entry(uint32_t k, uint16_t base) { WaveStageTest::Entry(k, int16_t(kKind), 0x0308, base); }
  StageType11& S11() { return g().ref<StageType11>(stage_); }
  GuestAddr Effect() { return HandleGet(g(), rex::AddrOf(Task(), &WaveStageTask::effect)); }
  void EffectEnds() { HandleRelease(g(), rex::AddrOf(Task(), &WaveStageTask::effect), 0); }
  // Event 1 or 2 the stage's current task, at step `state`.
  void EventAt(int event, int16_t state) {
    DropTask();
    const GuestAddr t = crt::OperatorNew(g(), sizeof(WaveStageTask));
    if (event == 1) {
      StageType11Task1::Construct(g(), t, stage_, 0);
    } else {
      StageType11Task2::Construct(g(), t, stage_, 1);
    }
    S().eventTask = t;
    GoTo(state);
  }
  // From the event's banner state (`state`): its wave of one fighter (slot 8), every wave slot
  // told to form up, and that fighter, still walking, moved to `slot`.
  void WaveWalkingIn(int event, int16_t state, uint32_t slot) {
    EventAt(event, state);
    BannerRests();
    ScriptDraws({0, 0});
    Step();
    ASSERT_EQ(Spawned(), std::vector<uint32_t>{8});
    const GuestAddr f = SlotFighter(g(), 8);
    PlaceInSlot(8, 0);
    PlaceInSlot(slot, f);
  }
};

TEST_F(Type11Test, CreateStageBuildsItOverJunkWithItsCounterAndFieldRange) {
  EXPECT_EQ(kStageClassRows[11].constructor, StageType11::ConstructAddress);
  EXPECT_EQ(kStageClassRows[11].size, sizeof(StageType11));
  const GuestAddr junk = crt::OperatorNew(g(), sizeof(StageType11));
  std::memset(g().host(junk), 0xA5, sizeof(StageType11));
  crt::OperatorDelete(g(), junk);
  View().scrollLeft = 0;
  View().depthMax = 0;
  State().stageType = 11;
  const GuestAddr stage = CreateStage(g());
  ASSERT_EQ(stage, junk);
  EXPECT_EQ(g().u32(stage), StageType11::kVTable);
  EXPECT_EQ(uint32_t(g().ref<StageType11>(stage).waveCounter), 0u);
  EXPECT_EQ(int32_t(View().scrollLeft), Fixed16(160));
  EXPECT_EQ(int32_t(View().scrollRight), Fixed16(1760));
  EXPECT_EQ(View().depthMax, 300);
  EXPECT_EQ(StageType11::GetTable1(g()), 11u);
  EXPECT_EQ(StageType11::DeletingDestructor(g(), stage, 1), stage);
}

TEST_F(Type11Test, AWaveComesFromItsOwnTableAndIsLevelledAtFullWidth) {
  ScriptDraws({0, 0});  // RandomBelow(3) = 0: one fighter, entry 0
  Entry(0, 11);
  StageType11SpawnWave(g(), 0);
  ASSERT_EQ(Spawned(), std::vector<uint32_t>{8});
  EXPECT_EQ(int16_t(O(SlotFighter(g(), 8)).body.spawnValue), 11);
  EXPECT_EQ(O(SlotFighter(g(), 8)).actor.stats[0], 250);  // levelled only under the option
  for (uint32_t s = 8; s <= 16; ++s) PlaceInSlot(s, 0);
  RuleOption(true);
  ScriptDraws({0, 0, 0, 0, 0, 0});  // each fighter: the level roll's draw, then its entry
  StageType11SpawnWave(g(), 0);     // n + 3 = 3 fighters
  ASSERT_EQ(Spawned(), (std::vector<uint32_t>{8, 9, 10}));
  // Base 11: 11, then 12 wraps to 0, 13 to 1.
  EXPECT_EQ(int16_t(O(SlotFighter(g(), 9)).body.spawnValue), 0);
  EXPECT_EQ(int16_t(O(SlotFighter(g(), 10)).body.spawnValue), 1);
  // d = (15 + 15) / 3 = 10: 250 + 10 is held at 32, not wrapped to 4.
  const ActorRecord& a = O(SlotFighter(g(), 8)).actor;
  EXPECT_EQ((std::vector<int>(a.stats, a.stats + 6)), (std::vector<int>{32, 1, 20, 1, 10, 32}));
  EXPECT_EQ(O(SlotFighter(g(), 8)).actor.level, 40);
}

TEST_F(Type11Test, Event2RepeatsInTheSamePassUpToWave100AndSlot20IsClearedEveryPass) {
  S().stepLatch.pending = 1;
  S().stepLatch.first = 1;
  S11().waveCounter = 99;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().wave), 100u);
  EXPECT_EQ(State().stageEvent, 2);
  const GuestAddr first = Task();
  // The task gone and the wave's slots empty: the next repetition is made in the same pass.
  crt::OperatorDelete(g(), first);
  S().eventTask = 0;
  Block().commands[20] = 5;
  StageType11::AdvanceEvents(g(), stage_);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(S11().waveCounter), 100u);
  EXPECT_EQ(A(20), 0);
  // A wave fighter in slot 14 holds the loop under the option only.
  crt::OperatorDelete(g(), Task());
  S().eventTask = 0;
  Put(14);
  RuleOption(true);
  StageType11::AdvanceEvents(g(), stage_);
  EXPECT_EQ(Task(), 0u);
  // Without memory the repetition is skipped, and no event number is written.
  RuleOption(false);
  State().stageEvent = 0;
  heap().FailAll(true);
  StageType11::AdvanceEvents(g(), stage_);
  heap().FailAll(false);
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(Phase(), 1);
}

TEST_F(Type11Test, EachOfTheWavesSlotsHoldsBothSpawnersAndTheSlotPastThemDoesNot) {
  struct Case {
    bool option;
    uint32_t slot;
    bool holds;
  };
  std::vector<Case> cases;
  for (const bool option : {false, true}) {
    const uint32_t last = option ? 16 : 10;
    for (uint32_t slot = 8; slot <= last + 1; ++slot) cases.push_back({option, slot, slot <= last});
  }
  for (const int16_t phase : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << "phase " << phase << ", option " << c.option << ", slot " << c.slot);
      RuleOption(c.option);
      DropTask();
      InPhase(phase);
      Put(c.slot);
      StageType11::AdvanceEvents(g(), stage_);
      // Past the wait the next event's task is made in the same pass (event 2 from either phase).
      EXPECT_EQ(Task() == 0, c.holds);
      PlaceInSlot(c.slot, 0);
      if (c.holds) {
        StageType11::AdvanceEvents(g(), stage_);
        EXPECT_NE(Task(), 0u);
      }
      EXPECT_EQ(Phase(), 1);
    }
  }
}

TEST_F(Type11Test, Event1sRefillWaitsForEachWaveSlotFrom8To16) {
  AnswerConst(stage_fighter::kSlotMoveTo, 1);  // nobody reaches the formation
  for (uint32_t slot = 8; slot <= 16; ++slot) {
    SCOPED_TRACE(slot);
    WaveWalkingIn(1, 2, slot);
    for (int run = 0; run < 3; ++run) Step();
    EXPECT_EQ(Requested(), 3);
    EXPECT_EQ(A(slot), 6);
    PlaceInSlot(slot, 0);  // it is gone: every wave slot is done
    Step();
    EXPECT_EQ(Requested(), 4);
    EXPECT_EQ(A(slot), 9);
  }
}

TEST_F(Type11Test, Event2sRefillWaitsForSlots8To10EachAndNotForSlot11) {
  AnswerConst(stage_fighter::kSlotMoveTo, 1);
  for (uint32_t slot = 8; slot <= 11; ++slot) {
    SCOPED_TRACE(slot);
    WaveWalkingIn(2, 3, slot);
    Step();
    const bool held = slot <= 10;
    EXPECT_EQ(Requested(), held ? 4 : 5);
    if (!held) continue;
    Step();
    Step();
    EXPECT_EQ(Requested(), 4);
    EXPECT_EQ(A(slot), 6);
    PlaceInSlot(slot, 0);
    Step();
    EXPECT_EQ(Requested(), 5);
  }
}

TEST_F(Type11Test, Event1PlacesThePlayersBringsAWaveIntoFormationAndHandsOverToEvent2) {
  const GuestAddr p1 = Put(1, 0);
  ScriptDraws({0, 0});  // one fighter, entry 0
  S().stageFader.idle = 0;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(960));
  EXPECT_EQ(A(1), 5);
  Ticks(10);  // the countdown waits for the fader
  EXPECT_EQ(int32_t(Block().tickCountdown), 64);
  EXPECT_EQ(int32_t(O(p1).body.position[0]), Fixed16(896));  // command 5: C - 64.0
  S().stageFader.idle = 1;
  EXPECT_EQ(TicksUntil([&] { return T().task.step.current == 2; }), 65);
  BannerRests();
  Tick();
  ASSERT_EQ(Spawned(), std::vector<uint32_t>{8});
  EXPECT_EQ(A(8), 6);
  // The wave fighter arrives at once (slot 117 answers 0), turns (command 2), is done.
  EXPECT_EQ(TicksUntil([&] { return A(8) == 9; }), 2);
  Tick();               // the refill, then state 4's effect
  EXPECT_EQ(A(20), 5);  // until the next spawner pass
  EXPECT_NE(Effect(), 0u);
  Tick();
  EXPECT_EQ(A(20), 0);
  EffectEnds();
  Tick();
  EXPECT_EQ(State().stageEvent, 0);
  PlaceInSlot(8, 0);  // the wave gone
  EXPECT_EQ(TicksUntil([&] { return State().stageEvent == 2; }), 2);
  EXPECT_EQ(uint32_t(T().wave), 1u);
  EXPECT_EQ(g().u32(Task()), StageType11Task2::kVTable);
}

TEST_F(Type11Test, TheBranchByteEndsBothEventsWithoutAWaveAndStopsTheLoop) {
  State().nextStageType = 3;
  State().slotEntries[1] = 1;  // k = 1: the lines 4k - 3 .. 4k are 1 .. 4
  Put(1, 1);
  std::vector<uint32_t> lines;
  // Ticks until `done`, the window's lines taken after each.
  const auto run = [&](auto done) {
    int n = 0;
    while (!done() && n < 400) {
      Tick();
      for (uint32_t id : TakeMessages()) lines.push_back(id);
      ++n;
    }
    return n;
  };
  Tick();
  EXPECT_EQ(run([&] { return T().task.step.current == 2; }), 65);
  BannerRests();
  run([&] { return A(1) == 10; });
  const GuestAddr held = NewFighter();
  HandleRelease(g(), rex::AddrOf(Task(), &WaveStageTask::effect), held);
  // The first tick waits for the window that command 10's line fills; then 64 counted.
  EXPECT_EQ(run([&] { return State().scriptByte945 != 0; }), 65);
  EXPECT_EQ(lines, std::vector<uint32_t>{3});  // command 10's line
  EXPECT_EQ(State().nextStageType, 12);
  EXPECT_EQ(Effect(), 0u);  // released in the step that ends the task
  EXPECT_EQ(State().stageEvent, 1);
  Tick();
  EXPECT_EQ(Task(), 0u);
  // Event 2 runs once (wave 1), also without a wave, then the spawner rests in phase 2.
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().wave), 1u);
  EXPECT_EQ(B(18), WaveStage::kRangeLow);
  EffectEnds();
  lines.clear();
  run([&] { return T().task.step.current == 3; });
  BannerRests();
  run([&] { return Task() == 0; });
  EXPECT_EQ(lines, (std::vector<uint32_t>{1, 4}));  // command 8's first gatherer, command 11
  Tick();
  EXPECT_EQ(Phase(), 2);
  EXPECT_TRUE(Spawned().empty());
  EXPECT_EQ(int32_t(View().scrollRight), 0x70000000);  // restored on the normal end only
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type11Rows, EveryRowWhole) {
  // clang-format off
  // The wave table, stage 12 after an end route, no kind taken once a wave, the wave routine and the
  // two scripts.
  const WaveScriptRow script[] = {
      {.type = 11, .waves = 0x8232F1C4, .nextStageOnEnd = 12, .onceKind = -1, .spawnWave = 0x825851E8, .event1Step = 0x82585A70, .event2Step = 0x82585F88}};
  // Only event 2's constructor captures the view's participants (event 1's script does it in its
  // state 0).
  const WaveTaskRow task1[] = {
      {.type = 11, .event = 1, .construct = 0x825859F8, .run = 0x82586778, .table = 0x8232F1E4, .capture = false, .step = StageType11Task1::Step}};
  const WaveTaskRow task2[] = {
      {.type = 11, .event = 2, .construct = 0x82585EF0, .run = 0x825868F8, .table = 0x8232F1F0, .capture = true, .step = StageType11Task2::Step}};
  const WaveStageRow waves[] = {
      {.event1 = StageType11Task1::Construct, .event2 = StageType11Task2::Construct, .spawnEvent1 = 0x82586508, .spawnEvent2 = 0x82586628}};
  const EventPhaseRow phases[] = {{0, StageType11::SpawnEventTask1}, {1, StageType11::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x82585080, .deletingDestructor = 0x82585188, .advanceEvents = 0x82586A78, .dispatch = 0, .table = 0x8232F148,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825850F0, GetterAnswer::kConstant, 11},        {0x825850F8, GetterAnswer::kAddress, 0x82921E78},
      {0x82585108, GetterAnswer::kWordAt, 0x8232F270},  {0x82585118, GetterAnswer::kAddress, 0x8232F274},
      {0x82585128, GetterAnswer::kAddress, 0x8232F27C}, {0x82585138, GetterAnswer::kAddress, 0x8232F28C},
      {0x82585148, GetterAnswer::kAddress, 0x8232F2A4}, {0x82585158, GetterAnswer::kAddress, 0x82921E88},
      {0x82585168, GetterAnswer::kAddress, 0x82921E94}, {0x82585178, GetterAnswer::kAddress, 0x8232F2B8}};
  // clang-format on
  ExpectStageRowsWhole(std::span(kWaveScriptRows).subspan(kStageType11ScriptRow, 1), script);
  ExpectStageRowsWhole(std::span(kWaveTaskRows).subspan(StageType11Task1::kTaskRow, 1), task1);
  ExpectStageRowsWhole(std::span(kWaveTaskRows).subspan(StageType11Task2::kTaskRow, 1), task2);
  ExpectStageRowsWhole(StageType11::kWaves, waves);
  ExpectStageRowsWhole(StageType11::kRow, stage);
  ExpectStageRowsWhole(kStageType11Getters, getters);
}

}  // namespace
}  // namespace qf::test
