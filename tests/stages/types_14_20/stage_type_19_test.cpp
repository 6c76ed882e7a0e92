// Stage type 19: the class, its phases with their waits (slot 7's gauge A at a quarter), the event
// tasks' making and runs, and the finished tests.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/types_14_20/stage_type_19_fixture.h"

namespace qf::test {
namespace {

// Checks the stage type 19 class around its event scripts: construction, the phase sequence, the
// making of each event's task, the slots each task runs, and the tables describing them. The phase
// tests call Advance, which makes the current phase's task if there is none and moves on once the
// phase's wait is met. Dropping a task by hand stands for its event being over. The last test
// compares every row with literal values, so a change to a row in the stage's code has to be
// repeated there.
TEST_F(Type19Test, TheClassIsAPlainStageWithItsTableAndGetters) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType19));
  ASSERT_EQ(StageType19::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType19::kVTable);
  EXPECT_EQ(StageType19::DeletingDestructor(g(), stage, 1), stage);
  // The same address comes back for a block of the same size, which shows that the destructor call
  // with flag 1 really freed the memory.
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType19)), stage);
  EXPECT_EQ(StageType19::GetStageType(g()), 19u);
  EXPECT_EQ(StageType19::GetTable1(g()), 0x823331D8u);
  EXPECT_EQ(StageType19::GetTable4(g()), 0x829222E8u);
  EXPECT_EQ(StageType19::GetTable6(g()), 0x82333220u);
}

TEST_F(Type19Test, Phase0WaitsForEveryEnemyAndTheFiles) {
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), int32_t(Window().currentCentre),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{StageType19Task1::kVTable, 1, Fixed16(1280), Fixed16(512), Fixed16(4096)}));
  // The phase cannot end while its task exists, so the task is dropped before the waits are tried.
  DropTask();
  // One fighter anywhere in slots 8 to 31 holds the phase, the files ready or not.
  for (uint32_t slot : {8u, 20u, 31u}) {
    Put(slot);
    Advance();
    EXPECT_EQ(Phase(), StageType19::kOpening) << slot;
    // The slot is emptied again so that the next round, and the file check after the loop, is held
    // by one cause only.
    PlaceInSlot(slot, 0);
  }
  // With no enemy left, the files alone hold the phase.
  preload_waits_ = true;
  Advance();
  EXPECT_EQ(Phase(), StageType19::kOpening);
  preload_waits_ = false;
  // One call does both: it leaves the opening phase and makes event 2's task, with its count of
  // 112 already set.
  Advance();
  EXPECT_EQ(Phase(), StageType19::kDuel);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), N()}),
            (std::tuple{StageType19Task2::kVTable, 2, 112}));
}

TEST_F(Type19Test, Phase1WaitsForSlot7sGaugeAAtAQuarterAndHoldsItThere) {
  struct Case {
    int16_t max, gauge;
    bool advances;
    int16_t after;
  };
  // A quarter of 100 is 25: 26 waits, 25 passes, and 3 passes and is raised to 25. A maximum of -7
  // shows the rounding: -7 / 4 is cut toward zero to -1, so a gauge of -1 passes and -5 is raised
  // to -1. Rounding down would give -2 and make -1 wait.
  for (const Case& c : {Case{100, 26, false, 26}, Case{100, 25, true, 25}, Case{100, 3, true, 25},
                        Case{-7, 0, false, 0}, Case{-7, -1, true, -1}, Case{-7, -5, true, -1}}) {
    // A case that advances leaves event 3's task behind, so each round starts by removing it.
    DropTask();
    InPhase(StageType19::kDuel);
    const GuestAddr f7 = Put(7);
    O(f7).actor.gaugeAMax = c.max;
    O(f7).actor.gaugeA = c.gauge;
    Advance();
    EXPECT_EQ((std::tuple{Phase(), int(int16_t(O(f7).actor.gaugeA))}),
              (std::tuple{c.advances ? StageType19::kClosing : StageType19::kDuel, int(c.after)}))
        << c.max << " " << c.gauge;
    if (c.advances) {
      // Event 3's task in the same call.
      ASSERT_NE(Task(), 0u);
      EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), N()}),
                (std::tuple{StageType19Task3::kVTable, 3, 112}));
    }
  }
  // Without the slot-7 fighter the phase waits.
  DropTask();
  InPhase(StageType19::kDuel);
  // The fighter of the last case would pass the wait, so the slot has to be emptied first.
  PlaceInSlot(7, 0);
  Advance();
  EXPECT_EQ(Phase(), StageType19::kDuel);
}

TEST_F(Type19Test, Phase2EndsOnceItsTaskIsGoneAndLaterPhasesDoNothing) {
  InPhase(StageType19::kClosing);
  Advance();
  EXPECT_EQ(Phase(), StageType19::kEnd);
  for (int16_t phase : {3, 9, -2}) {
    InPhase(phase);
    // The step timer still falls from 5 to 4, so the stage keeps running its general step in a
    // phase that has no event. Only the event work stops, and the phase number is left alone even
    // when it is negative.
    S().stepTimer.count = 5;
    Advance();
    EXPECT_EQ((std::tuple{Task(), Phase(), int32_t(S().stepTimer.count)}),
              (std::tuple{0u, phase, 4}));
  }
}

TEST_F(Type19Test, AFailedTaskIsTriedAgainWithNoEventNumber) {
  ExpectEventTriedAgain(0, 1, StageType19Task1::kVTable);
  ExpectLastEventTriedAgain(StageType19::kClosing, StageType19Task3::kVTable);
}

TEST_F(Type19Test, TheTasksAreBuiltOverJunk) {
  // Each row holds the size in bytes, the constructor and the starting count. The same sizes and
  // counts stand in the rows of the last test, so a change to a task touches both places.
  ExpectTasksBuiltOverJunk({
      {72, StageType19Task1::Construct, 0},
      {76, StageType19Task2::Construct, 112},
      {80, StageType19Task3::Construct, 112},
  });
}

TEST_F(Type19Test, TheRunsKeepTheirSlotsAnswersAndNeverRunSlots14To17) {
  for (uint32_t slot : {0u, 7u, 8u}) Put(slot);
  for (uint32_t slot = 9; slot <= 17; ++slot) Put(slot);
  // Command 9 with 5 in B serves as a probe: each run of the slot takes one off B, so 4 means the
  // slot was run and 5 means it was passed over.
  auto parked = [this] {
    for (uint32_t slot = 9; slot <= 17; ++slot) Command(slot, 9, 5);
  };
  WithTask<StageType19Task3>(StageType19Task3::kFinished);
  Command(7, 10);
  Command(8, 8);
  parked();
  Step();
  // Word 0 is slot 0's answer, the five -1 words belong to the principals with nobody in their
  // slots, and slots 7 and 8 answer with their own commands, 10 and 8. Slots 9 to 13 are run as
  // well but leave no word here.
  EXPECT_EQ(Results<StageType19Task3>(), (std::vector<int32_t>{0, -1, -1, -1, -1, -1, 10, 8}));
  for (uint32_t slot = 9; slot <= 17; ++slot) EXPECT_EQ(B(slot), slot <= 13 ? 4 : 5) << slot;
  WithTask<StageType19Task1>(StageType19Task1::kFinished);
  // Sets B back to 5, since the step above has already lowered it in slots 9 to 13.
  parked();
  Step();
  for (uint32_t slot = 9; slot <= 17; ++slot) EXPECT_EQ(B(slot), slot <= 13 ? 4 : 5) << slot;
  WithTask<StageType19Task2>(StageType19Task2::kFinished);
  Command(7, 10);
  parked();
  Step();
  EXPECT_EQ(Results<StageType19Task2>(), (std::vector<int32_t>{0, -1, -1, -1, -1, -1, 10}));
  // Event 2 runs only slot 7 beyond the principals, so even slot 9 keeps its 5.
  EXPECT_EQ(B(9), 5);
}

TEST_F(Type19Test, EachTaskIsFinishedInItsLastState) {
  WithTask<StageType19Task1>(0);
  // These are the states the scripts ask for last: event 1 ends by asking for 9 and event 2 by
  // asking for 5.
  ExpectFinishedIn(Task(), {{StageType19Task1::kVTable, 9},
                            {StageType19Task2::kVTable, 5},
                            {StageType19Task3::kVTable, 4}});
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type19Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then each event's own slots (role 255) into result word 6
  // on, or run with their answers dropped (-1); slots 14 to 17 are never run.
  const auto groups = WithPrincipals({{-1, 9, 255, -1},
                                      {-1, 10, 255, -1},
                                      {-1, 11, 255, -1},
                                      {-1, 12, 255, -1},
                                      {-1, 13, 255, -1}});
  // Each row gives the slot in its second field, the role in its third and the result word in its
  // last. Event 2 has one result word more than event 1, and event 3 one more again, in step with
  // the task sizes 72, 76 and 80.
  const auto duel = WithPrincipals({{-1, 7, 255, 6}});
  const auto closing = WithPrincipals({{-1, 7, 255, 6},
                                       {-1, 8, 255, 7},
                                       {-1, 9, 255, -1},
                                       {-1, 10, 255, -1},
                                       {-1, 11, 255, -1},
                                       {-1, 12, 255, -1},
                                       {-1, 13, 255, -1}});
  // clang-format off
  // Event 1 builds its task itself (the window at 1280.0, the first x range 512.0 to 4096.0).
  const EventTaskRow<StageType19Task1> task1[] = {
      {.construct = 0, .run = 0x82597D20, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = groups, .step = StageType19Task1::Step, .upkeep = nullptr}};
  // The count of 112 is what the phase tests read right after the task is made. Event 1 has 0
  // instead and spawns its fighters on its first step.
  const EventTaskRow<StageType19Task2> task2[] = {
      {.construct = 0x82596408, .run = 0x82597EA0, .table = 0x82333178, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = duel, .step = StageType19Task2::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType19Task3> task3[] = {
      {.construct = 0x82596480, .run = 0x82597FE0, .table = 0x82333184, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = closing, .step = StageType19Task3::Step, .upkeep = nullptr}};
  // In guest address order; event 3's task writes the stage result, so it is asked for again.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 72, .construct = StageType19Task1::Construct, .wait = WaitForNoEnemiesThenFiles,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x82596558},
      {.event = 3, .size = 80, .construct = StageType19Task3::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x82596648},
      {.event = 2, .size = 76, .construct = StageType19Task2::Construct, .wait = StageType19::DuelWait,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x82596700},
  };
  // The phase number picks the spawner here, so the order of the spawner rows, where event 3
  // stands before event 2, does not affect the order of play.
  const EventPhaseRow phases[] = {
      {0, StageType19::SpawnEventTask1}, {1, StageType19::SpawnEventTask2}, {2, StageType19::SpawnEventTask3}};
  const StageTypeRow stage[] = {
      {.construct = 0x825962B8, .deletingDestructor = 0x825964F8, .advanceEvents = 0x82598188, .dispatch = 0, .table = 0x823330F0,
       .depthMax = -1, .phases = phases}};
  // The first getter answers the stage type itself and the other six answer table addresses. The
  // class test calls only three of those six by name.
  const DataGetterRow getters[] = {
      {0x825962F8, GetterAnswer::kConstant, 19},        {0x82596300, GetterAnswer::kAddress, 0x823331D8},
      {0x82596310, GetterAnswer::kAddress, 0x823331F0}, {0x82596320, GetterAnswer::kAddress, 0x82333208},
      {0x82596330, GetterAnswer::kAddress, 0x829222E8}, {0x82596340, GetterAnswer::kAddress, 0x829222F4},
      {0x82596350, GetterAnswer::kAddress, 0x82333220}};
  // clang-format on
  ExpectStageRowsWhole(StageType19Task1::kRow, task1);
  ExpectStageRowsWhole(StageType19Task2::kRow, task2);
  ExpectStageRowsWhole(StageType19Task3::kRow, task3);
  ExpectStageRowsWhole(StageType19::kSpawners, spawners);
  ExpectStageRowsWhole(StageType19::kRow, stage);
  ExpectStageRowsWhole(kStageType19Getters, getters);
}

}  // namespace
}  // namespace qf::test
