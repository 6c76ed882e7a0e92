// Stage type 17: the class, its phases with their waits, the event tasks' making and runs, and
// the finished tests.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/types_14_20/stage_type_17_fixture.h"

namespace qf::test {
namespace {

// Runs the stage phase by phase and checks what its tasks are made of. Advance makes the event
// task of the current phase once that phase's wait is over; while the task stands the phase holds,
// and after DropTask the next Advance may move on and even make the next task in the same call.
// The tests follow this through Task, Phase and stageEvent, staging the waits with the wave's
// record index, fighters in slots and their current actions. The later tests build the tasks over
// junk, check which slots each one runs and where the answers go, and compare the constant rows
// field by field.
class Type17FlowTest : public Type17Test {
 protected:
  void WaveAt(int32_t record) {
    // The script task is made once per test; a later call only changes the record index in the
    // same block.
    if (!S().scriptTask) S().scriptTask = Alloc(sizeof(StageScriptTask));
    g().ref<StageScriptTask>(S().scriptTask).recordIndex = record;
  }
  // The cues played on the scene's active track.
  std::vector<int32_t> Cues() {
    const GamePlayScene& s = g().ref<GamePlayScene>(stage_);
    // trackCues holds one CueSlot per track, so the active one lies activeTrack slots past its
    // start. Sounds played through another holder are left out.
    const GuestAddr active =
        rex::AddrOf(stage_, &GamePlayScene::trackCues) + sizeof(CueSlot) * s.activeTrack;
    std::vector<int32_t> ids;
    for (const auto& p : Played()) {
      if (p.holder == active) ids.push_back(p.id);
    }
    return ids;
  }
};

TEST_F(Type17FlowTest, TheClassIsAPlainStageWithItsTableAndGetters) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType17));
  ASSERT_EQ(StageType17::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType17::kVTable);
  EXPECT_EQ(StageType17::DeletingDestructor(g(), stage, 0), stage);
  // What was freed is read from the next allocation: another address while the block is still
  // held, the same address once bit 0 has released it.
  EXPECT_NE(crt::OperatorNew(g(), sizeof(StageType17)), stage);  // bit 0 clear: not freed
  EXPECT_EQ(StageType17::DeletingDestructor(g(), stage, 1), stage);
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType17)), stage);
  // GetTable2 answers the word stored at this image address, so a value has to be planted; the
  // other getters tested here answer constants.
  image().U32(0x82331564, 0x12345678);
  EXPECT_EQ(StageType17::GetStageType(g()), 17u);
  EXPECT_EQ(StageType17::GetTable2(g()), 0x12345678u);
  EXPECT_EQ(StageType17::GetTable1(g()), 0x829221D0u);
  EXPECT_EQ(StageType17::GetTable8(g()), 0x829221FCu);
  EXPECT_EQ(StageType17::GetTable10(g()), 0x82332260u);
}

// --- The event phases ---------------------------------------------------------------------------

TEST_F(Type17FlowTest, Phase0PlaysItsCueOnceAndWaitsForTheSecondWaveAndNoEnemies) {
  HearSoundEffects();
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType17Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  // Current and target centre start equal, so the view is already in place and does not slide
  // there.
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().currentCentre),
                        int32_t(Window().targetHalfWidth)}),
            (std::tuple{Fixed16(1280), Fixed16(1280), 0}));
  // A second call with the task still standing must not start the cue again.
  Advance();
  EXPECT_EQ(Cues(), std::vector<int32_t>{492});  // cue 492 on the active track
  // The phase moves on only with its task gone, so the task is dropped before the two waits are
  // tried one at a time.
  DropTask();
  // Record index 1 holds the phase with no enemy left; 2 with an enemy in slot 31 too.
  WaveAt(1);
  Advance();
  EXPECT_EQ(Phase(), StageType17::kOpening);
  WaveAt(2);
  // Slot 31 shows how far the search for enemies reaches: one fighter there is enough to hold the
  // phase although the wave is right.
  Put(31);
  Advance();
  EXPECT_EQ(Phase(), StageType17::kOpening);
  PlaceInSlot(31, 0);
  Advance();
  EXPECT_EQ(Phase(), StageType17::kAdvance);
  ASSERT_NE(Task(), 0u);  // event 2 in the same call
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType17Task2::kVTable, 2}));
  // Still one cue after all the waiting calls and the change of phase.
  EXPECT_EQ(Cues().size(), 1u);
}

TEST_F(Type17FlowTest, Phase1AdvancesOnlyOnSlot7sAction114) {
  InPhase(StageType17::kAdvance);
  Advance();  // no slot-7 fighter: the phase waits
  EXPECT_EQ(Phase(), StageType17::kAdvance);
  const GuestAddr f7 = Put(7);
  // 113 and 115 are the neighbours of 114, and 101 is the action the phase itself starts on
  // success; none of them may count as the hand-over.
  for (int32_t action : {16, 113, 115, 101}) {
    actions_[f7] = action;
    Advance();
    EXPECT_EQ(Phase(), StageType17::kAdvance) << action;
  }
  EXPECT_TRUE(ActionsStarted().empty());
  actions_[f7] = StageType17::kHandOverAction;
  // One call does all of it: it sees action 114, starts 101, writes command byte 1, moves to the
  // closing phase and makes event 3's task with its countdown of 112.
  Advance();
  EXPECT_EQ(Phase(), StageType17::kClosing);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{101});
  EXPECT_EQ(O(f7).actor.command, 1);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), N()}),
            (std::tuple{StageType17Task3::kVTable, 3, 112}));
  DropTask();
  Advance();
  EXPECT_EQ(Phase(), StageType17::kEnd);
  // Phases without a row make no task and stay as they are, but the step timer still runs: 5
  // becomes 4.
  for (int16_t phase : {3, 40, -1}) {
    InPhase(phase);
    S().stepTimer.count = 5;
    Advance();
    EXPECT_EQ((std::tuple{Task(), Phase(), int32_t(S().stepTimer.count)}),
              (std::tuple{0u, phase, 4}));
  }
}

TEST_F(Type17FlowTest, AFailedTaskIsTriedAgainWithNoEventNumber) {
  ExpectEventTriedAgain(0, 1, StageType17Task1::kVTable);
  ExpectLastEventTriedAgain(StageType17::kClosing, StageType17Task3::kVTable);
}

// --- The tasks ----------------------------------------------------------------------------------

TEST_F(Type17FlowTest, TheTasksAreBuiltOverJunk) {
  // Size, constructor and starting countdown. Task 2 is four bytes longer than the others because
  // it keeps an eighth answer, at +76.
  ExpectTasksBuiltOverJunk({
      {76, StageType17Task1::Construct, 0},
      {80, StageType17Task2::Construct, 0},
      {76, StageType17Task3::Construct, 112},
  });
}

TEST_F(Type17FlowTest, TheRunsKeepTheirSlotsAnswers) {
  for (uint32_t slot : {0u, 2u, 7u, 18u}) Put(slot);
  // Task 2: slot 7 into +72, slot 18 into +76; 13 and 14 run too.
  WithTask<StageType17Task2>(StageType17Task2::kFinished);
  for (uint32_t slot : {0u, 2u, 7u, 18u}) Command(slot, 1);
  Command(7, 24);
  // Command 28 serves as a counter: a run takes one from B, so 4 means the slot ran once and 5
  // that it did not run. Slot 15 is not in task 2's list and is there for comparison.
  for (uint32_t slot : {13u, 14u, 15u}) {
    Put(slot);
    Command(slot, 28, 5);
  }
  Step();
  // Word 0 is slot 0, words 1 to 5 are the principals, then come slots 7 and 18. Principals
  // without a fighter answer -1; slot 2 is the only one planted.
  EXPECT_EQ(Results<StageType17Task2>(), (std::vector<int32_t>{1, -1, 1, -1, -1, -1, 24, 1}));
  EXPECT_EQ(Bs({13, 14, 15}), (std::vector<int32_t>{4, 4, 5}));
  // Task 1 runs slots 8 to 15.
  WithTask<StageType17Task1>(StageType17Task1::kFinished);
  for (uint32_t slot = 8; slot <= 16; ++slot) {
    Put(slot);
    Command(slot, 28, 5);
  }
  Step();
  // Slot 16 lies just past the group and must keep its 5.
  for (uint32_t slot = 8; slot <= 16; ++slot) EXPECT_EQ(B(slot), slot == 16 ? 5 : 4) << slot;
  // Task 3: slot 7 into +72.
  WithTask<StageType17Task3>(StageType17Task3::kFinished);
  Command(7, 24);
  Step();
  // Slots 0 and 2 answer 0 and no longer the 1 given for task 2: their words have been cleared
  // since, which is why slot 7 gets its 24 again.
  EXPECT_EQ(Results<StageType17Task3>(), (std::vector<int32_t>{0, -1, 0, -1, -1, -1, 24}));
}

TEST_F(Type17FlowTest, EachTaskIsFinishedInItsLastState) {
  // The numbers are each task's last state, the one its script asks for when the event is over.
  WithTask<StageType17Task1>(0);
  ExpectFinishedIn(Task(), {{StageType17Task1::kVTable, 7},
                            {StageType17Task2::kVTable, 12},
                            {StageType17Task3::kVTable, 8}});
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type17Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then each event's own slots (role 255) into result word 6
  // on, or run with their answers dropped (-1).
  const auto group = WithPrincipals({{-1, 8, 255, -1},
                                     {-1, 9, 255, -1},
                                     {-1, 10, 255, -1},
                                     {-1, 11, 255, -1},
                                     {-1, 12, 255, -1},
                                     {-1, 13, 255, -1},
                                     {-1, 14, 255, -1},
                                     {-1, 15, 255, -1}});
  // Result words 6 and 7 are the task's fields at +72 and +76. Slots 13 and 14 run too, but
  // nothing waits on their answers, so they have no word.
  const auto advance =
      WithPrincipals({{-1, 7, 255, 6}, {-1, 18, 255, 7}, {-1, 13, 255, -1}, {-1, 14, 255, -1}});
  const auto closing = WithPrincipals({{-1, 7, 255, 6}});
  // clang-format off
  // Event 1 builds its task itself (the window at 1280.0, its frame word) and its spawner, which
  // starts cue 492, is a routine of its own.
  const EventTaskRow<StageType17Task1> task1[] = {
      {.construct = 0, .run = 0x825940E0, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = group, .step = StageType17Task1::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType17Task2> task2[] = {
      {.construct = 0x825929F0, .run = 0x82594E78, .table = 0x823314D8, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = advance, .step = StageType17Task2::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType17Task3> task3[] = {
      {.construct = 0x82592A58, .run = 0x82594FF0, .table = 0x823314E4, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = closing, .step = StageType17Task3::Step, .upkeep = nullptr}};
  // In guest address order; event 3's task writes the stage result, so it is asked for again.
  const SpawnerRow spawners[] = {
      {.event = 3, .size = 76, .construct = StageType17Task3::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x82592C20},
      {.event = 2, .size = 80, .construct = StageType17Task2::Construct, .wait = StageType17::AdvanceWait,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x82593208},
  };
  // Phase n makes event n + 1. Only 0 to 2 have a row, which is why other phase numbers make no
  // task.
  const EventPhaseRow phases[] = {
      {0, StageType17::SpawnEventTask1}, {1, StageType17::SpawnEventTask2}, {2, StageType17::SpawnEventTask3}};
  const StageTypeRow stage[] = {
      {.construct = 0x82592870, .deletingDestructor = 0x82592AD0, .advanceEvents = 0x82595130, .dispatch = 0, .table = 0x82331450,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825928B0, GetterAnswer::kConstant, 17},        {0x825928B8, GetterAnswer::kAddress, 0x829221D0},
      {0x825928C8, GetterAnswer::kWordAt, 0x82331564},  {0x825928D8, GetterAnswer::kAddress, 0x82331604},
      {0x825928E8, GetterAnswer::kAddress, 0x8233160C}, {0x825928F8, GetterAnswer::kAddress, 0x8233161C},
      {0x82592908, GetterAnswer::kAddress, 0x82331634}, {0x82592918, GetterAnswer::kAddress, 0x829221F0},
      {0x82592928, GetterAnswer::kAddress, 0x829221FC}, {0x82592938, GetterAnswer::kAddress, 0x82331648},
      {0x82592948, GetterAnswer::kAddress, 0x82332260}};
  // clang-format on
  ExpectStageRowsWhole(StageType17Task1::kRow, task1);
  ExpectStageRowsWhole(StageType17Task2::kRow, task2);
  ExpectStageRowsWhole(StageType17Task3::kRow, task3);
  ExpectStageRowsWhole(StageType17::kSpawners, spawners);
  ExpectStageRowsWhole(StageType17::kRow, stage);
  ExpectStageRowsWhole(kStageType17Getters, getters);
}

}  // namespace
}  // namespace qf::test
