// Stage type 16: the class, its phases with their waits, the event tasks' making and runs (event
// 1's script in its run) and the finished tests.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/types_14_20/stage_type_16_fixture.h"

namespace qf::test {
namespace {

// The construction, the table address in the first word and the deletion are checked on a block
// from the program's own allocator. The delete flag of 1 asks for the memory to be freed too.
TEST_F(Type16Test, TheClassIsAPlainStageWithItsTableAndGetters) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType16));
  ASSERT_EQ(StageType16::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType16::kVTable);
  EXPECT_EQ(StageType16::DeletingDestructor(g(), stage, 1), stage);
  // An allocation of the same size gets the same address back, which it could not if the block
  // were still held.
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType16)), stage);  // the block was freed
  // The second getter reads the word stored at this address, so a planted value must come back.
  // The other getters checked here answer with an address itself and need nothing planted.
  image().U32(0x82330FE0, 0x12345678);
  EXPECT_EQ(StageType16::GetTable2(g()), 0x12345678u);
  EXPECT_EQ(StageType16::GetTable1(g()), 0x82922144u);
  EXPECT_EQ(StageType16::GetTable7(g()), 0x82922154u);
  EXPECT_EQ(StageType16::GetTable10(g()), 0x82331438u);
}

// --- The event phases ---------------------------------------------------------------------------

TEST_F(Type16Test, Phase0WaitsForTheEnemiesOrTheViewsEdgeThenTheFiles) {
  // The first call makes event 1's task and does its setup at once: command 3 for slots 0 to 2,
  // and the view moved to 768.0 in both its target and its current centre, so it does not have to
  // scroll there.
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType16Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(As({0, 1, 2, 3}), (std::vector<int32_t>{3, 3, 3, 0}));
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().currentCentre)}),
            (std::tuple{Fixed16(768), Fixed16(768)}));
  // The phase cannot move on while its task exists, so the task is dropped before the waits are
  // tried.
  DropTask();
  // Enemies in slots 12 to 15 hold the phase while the edge + 16.0 is short of the limit.
  View().scrollRight = Fixed16(2000);
  Put(13);
  // With the limit at 2000.0 the wait ends at an edge of 1984.0, since 1984.0 + 16.0 = 2000.0. The
  // first value is the smallest step below that and must still hold the phase; the other two must
  // let it go.
  for (int32_t edge : {Fixed16(1983) + 0xFFFF, Fixed16(1984), Fixed16(1990)}) {
    // The phase is set back for each edge, because the passes that succeed leave it in the fight.
    InPhase(StageType16::kOpening);
    View().edgeRight = edge;
    Advance();
    EXPECT_EQ(Phase(), edge < Fixed16(1984) ? StageType16::kOpening : StageType16::kFight) << edge;
    DropTask();
  }
  // Without enemies, the view's edge does not matter; the files still do.
  PlaceInSlot(13, 0);
  // An edge of 0 would hold the phase if there were enemies. With slot 13 empty, the files are the
  // one thing left to wait for, and the phase changes in the first call after they are ready.
  View().edgeRight = 0;
  preload_waits_ = true;
  InPhase(StageType16::kOpening);
  Advance();
  EXPECT_EQ(Phase(), StageType16::kOpening);
  preload_waits_ = false;
  Advance();
  EXPECT_EQ(Phase(), StageType16::kFight);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType16Task2::kVTable);
  EXPECT_EQ(State().stageEvent, 2);
}

// Slot 7 being empty is the sign that the fight is over. The call that sees it changes the phase
// and makes event 3's task as well, already with its count of 112.
TEST_F(Type16Test, Phase1LastsUntilSlot7IsEmptyThenEvent3ComesInTheSameCall) {
  InPhase(StageType16::kFight);
  Put(7);
  Advance();
  EXPECT_EQ(Phase(), StageType16::kFight);
  PlaceInSlot(7, 0);
  Advance();
  EXPECT_EQ(Phase(), StageType16::kClosing);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType16Task3::kVTable);
  EXPECT_EQ((std::tuple{int(State().stageEvent), N()}), (std::tuple{3, 112}));
  // The closing phase has no wait of its own: once its task is gone, the next call goes to the
  // end.
  DropTask();
  Advance();
  EXPECT_EQ(Phase(), StageType16::kEnd);
  // Phases without a task of their own are left unchanged, but the step timer still counts down,
  // from 5 to 4. The values past the end and below zero show that a phase outside the table is
  // harmless to the lookup.
  for (int16_t phase : {3, 101, -1}) {
    InPhase(phase);
    S().stepTimer.count = 5;
    Advance();
    EXPECT_EQ((std::tuple{Task(), Phase(), int32_t(S().stepTimer.count)}),
              (std::tuple{0u, phase, 4}));
  }
}

TEST_F(Type16Test, AFailedTaskIsTriedAgainWithNoEventNumber) {
  ExpectEventTriedAgain(0, 1, StageType16Task1::kVTable);
  EXPECT_EQ(logs().Count("no memory for its task"), 1u);
  ExpectLastEventTriedAgain(StageType16::kClosing, StageType16Task3::kVTable);
}

// --- The tasks ----------------------------------------------------------------------------------

TEST_F(Type16Test, TheTasksAreBuiltOverJunk) {
  // The memory is filled with other values first, so a field that construction leaves out would
  // show. The sizes grow by four bytes for each result word: six words make 72, seven make 76 and
  // eight make 80. The last column is the starting count.
  ExpectTasksBuiltOverJunk({
      {72, StageType16Task1::Construct, 0},
      {80, StageType16Task2::Construct, 0},
      {76, StageType16Task3::Construct, 112},
  });
}

// The run takes the slots' commands first and the script after, so one step both moves slot 0 to
// 704.0 and acts on its answer of 1. An empty slot 0 answers -1 and keeps the task waiting.
TEST_F(Type16Test, Event1EndsOnceSlot0HasCarriedOutItsCommand) {
  WithTask<StageType16Task1>(0);
  State().stageEvent = 1;
  Step();  // slot 0 empty: -1, the task waits
  EXPECT_EQ((std::tuple{TaskAs<StageType16Task1>().results[0].get(), Requested()}),
            (std::tuple{-1, int16_t(0)}));
  const GuestAddr f0 = At(0, Fixed16(5));
  Command(0, 3);
  Step();
  EXPECT_EQ((std::tuple{X(f0), int(State().stageEvent), Requested()}),
            (std::tuple{Fixed16(704), 0, int16_t(1)}));
  // Done in state 1: the stage frees it.
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), Task(), StageTask::kSlotIsFinished), 0u);
  Step();
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), Task(), StageTask::kSlotIsFinished), 1u);
}

// Word 0 is slot 0's answer, words 1 to 5 are the principals' and the words from 6 on are the
// event's own slots. Event 3 keeps slot 8 in word 6 and does not run slot 7; event 2 keeps slots 7
// and 8 in words 6 and 7. Empty slots read -1.
TEST_F(Type16Test, TheRunsKeepTheirSlotsAnswersAndEvent2NeverRunsSlot11) {
  for (uint32_t slot : {0u, 3u, 7u, 8u}) {
    Put(slot);
    Command(slot, 1);
  }
  WithTask<StageType16Task3>(StageType16Task3::kFinished);
  for (uint32_t slot : {0u, 3u, 7u, 8u}) Command(slot, 1);
  Step();
  EXPECT_EQ(Results<StageType16Task3>(), (std::vector<int32_t>{1, -1, -1, 1, -1, -1, 1}));
  WithTask<StageType16Task2>(StageType16Task2::kFinished);
  for (uint32_t slot : {0u, 3u, 7u, 8u}) Command(slot, 1);
  for (uint32_t slot = 9; slot <= 19; ++slot) {
    Put(slot);
    // Command 11 takes one off B on each run, which makes it a way to see which slots were run: 5
    // becomes 4 in those, and slot 11 keeps its 5.
    Command(slot, 11, 5);
  }
  Step();
  EXPECT_EQ(Results<StageType16Task2>(), (std::vector<int32_t>{1, -1, -1, 1, -1, -1, 1, 1}));
  for (uint32_t slot = 9; slot <= 19; ++slot) EXPECT_EQ(B(slot), slot == 11 ? 5 : 4) << slot;
}

TEST_F(Type16Test, EachTaskIsFinishedInItsLastState) {
  WithTask<StageType16Task1>(0);
  const GuestAddr t = Task();
  ExpectFinishedIn(t, {{StageType16Task1::kVTable, 1},
                       {StageType16Task2::kVTable, 6},
                       {StageType16Task3::kVTable, 9}});
  // This finished test is in none of the three task tables that the fixture plants, so it is
  // called directly. It asks for state 10 exactly: 9 and 11 both answer 0.
  for (int16_t state : {9, 10, 11}) {
    GoTo(state);
    EXPECT_EQ(StageType16::TaskDoneAtState10(g(), t), state == 10 ? 1u : 0u);
  }
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type16Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then each event's own slots (role 255) into result word 6
  // on, or run with their answers dropped (-1).
  const auto opening = WithPrincipals({});
  // Slot 11 is not run.
  const auto fight = WithPrincipals({{-1, 7, 255, 6},
                                     {-1, 8, 255, 7},
                                     {-1, 9, 255, -1},
                                     {-1, 10, 255, -1},
                                     {-1, 12, 255, -1},
                                     {-1, 13, 255, -1},
                                     {-1, 14, 255, -1},
                                     {-1, 15, 255, -1},
                                     {-1, 16, 255, -1},
                                     {-1, 17, 255, -1},
                                     {-1, 18, 255, -1},
                                     {-1, 19, 255, -1}});
  // Slot 7 is left out because the closing begins with it empty. Slots 9 and 10 are run for their
  // walks, but no state reads how they ended.
  const auto closing = WithPrincipals({{-1, 8, 255, 6}, {-1, 9, 255, -1}, {-1, 10, 255, -1}});
  // clang-format off
  // Event 1 builds its task itself (the window at 768.0, command 3 for slots 2, 1 and 0).
  const EventTaskRow<StageType16Task1> task1[] = {
      {.construct = 0, .run = 0x82591878, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = opening, .step = StageType16Task1::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType16Task2> task2[] = {
      {.construct = 0x82590C90, .run = 0x82592518, .table = 0x82330EC8, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = fight, .step = StageType16Task2::Step, .upkeep = nullptr}};
  // The count of 112 here is the one the construction must leave in the task, and it is the length
  // of the fade in state 0.
  const EventTaskRow<StageType16Task3> task3[] = {
      {.construct = 0x82590CF8, .run = 0x82592710, .table = 0x82330ED4, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = closing, .step = StageType16Task3::Step, .upkeep = nullptr}};
  // In guest address order; event 3's task writes the stage result, so it is asked for again
  // when it could not be made.
  const SpawnerRow spawners[] = {
      {.event = 3, .size = 76, .construct = StageType16Task3::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x82590FD0},
      {.event = 1, .size = 72, .construct = StageType16Task1::Construct, .wait = StageType16::OpeningWait,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x82590E00},
      {.event = 2, .size = 80, .construct = StageType16Task2::Construct, .wait = StageType16::FightWait,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x82590F00},
  };
  // Phase n makes the task of event n + 1. The wait in that event's row then holds the same phase:
  // OpeningWait holds phase 0 after event 1, and FightWait holds phase 1 after event 2. Event 3
  // has none, so phase 2 ends with its task.
  const EventPhaseRow phases[] = {
      {0, StageType16::SpawnEventTask1}, {1, StageType16::SpawnEventTask2}, {2, StageType16::SpawnEventTask3}};
  const StageTypeRow stage[] = {
      {.construct = 0x82590AF0, .deletingDestructor = 0x82590DA0, .advanceEvents = 0x82592440, .dispatch = 0, .table = 0x82330E40,
       .depthMax = -1, .phases = phases}};
  // The stage type's getter is the image's shared one; these are GetData1 .. 10.
  const DataGetterRow getters[] = {
      {0x82590B30, GetterAnswer::kAddress, 0x82922144}, {0x82590B40, GetterAnswer::kWordAt, 0x82330FE0},
      {0x82590B50, GetterAnswer::kAddress, 0x82330FE4}, {0x82590B60, GetterAnswer::kAddress, 0x82330FEC},
      {0x82590B70, GetterAnswer::kAddress, 0x82330FFC}, {0x82590B80, GetterAnswer::kAddress, 0x82331014},
      {0x82590B90, GetterAnswer::kAddress, 0x82922154}, {0x82590BA0, GetterAnswer::kAddress, 0x82922160},
      {0x82590BB0, GetterAnswer::kAddress, 0x8233102C}, {0x82590BC0, GetterAnswer::kAddress, 0x82331438}};
  // clang-format on
  ExpectStageRowsWhole(StageType16Task1::kRow, task1);
  ExpectStageRowsWhole(StageType16Task2::kRow, task2);
  ExpectStageRowsWhole(StageType16Task3::kRow, task3);
  ExpectStageRowsWhole(StageType16::kSpawners, spawners);
  ExpectStageRowsWhole(StageType16::kRow, stage);
  // The getters are compared by kind of answer as well as by address: the second reads a word from
  // the image, and the other nine answer with the address.
  ExpectStageRowsWhole(kStageType16Getters, getters);
}

}  // namespace
}  // namespace qf::test
