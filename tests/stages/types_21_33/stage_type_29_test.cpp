// Stage type 29: the class over a used block, its phases (the wait for area 3 and no enemies,
// event 1, then the intermediate stage's closing phases to 108), event 1's task and its script.
#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "stages/types_21_33/stage_type_29.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

// A step of 1/128 is a power of two, so whole multiples of it are exact in a float and the
// recorded music levels can be compared with plain equality.
constexpr float kLevelStep = 1.0f / 128;

// Builds the stage on the event stage fixture. Destruction and event advance are the class's own,
// while slot commands go through the interpreter of IntermediateStage. Tests either run whole
// ticks with Advance or Step, or put the task in one script state with WithTask and run only the
// script with StepOnly.
class Type29Test : public EventStageTest {
 protected:
  // The numbers in the last list, 1, 8, 10 and 12, are the fighter kinds that the script tests
  // below expect to see made.
  Type29Test()
      : EventStageTest(
            StageType29::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType29::DeletingDestructorAddress},
             {Stage::kSlotRunSteps, StageType29::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress}},
            {{StageType29Task1::kVTable,
              TaskSlots(StageType29Task1::RunAddress, kFinishedTestAt<10>)}},
            {1, 8, 10, 12}) {
    // AreaAt writes through this address, so the block has to exist before a test sets an area.
    S().scriptTask = Alloc(sizeof(StageScriptTask));
  }
  // Runs the phase handler without the event method around it, so a test can see the handler's own
  // return value.
  uint32_t Dispatch() { return StageType29::DispatchState(g(), stage_); }
  // Sets the record index that phase 0 waits on; 2 keeps it waiting and 3 lets it go on.
  void AreaAt(int32_t area) { g().ref<StageScriptTask>(S().scriptTask).recordIndex = area; }
  // The index k names a result word, not a fighter slot: slots 7, 8 and 14 report into words 6, 7
  // and 8, so callers pass kSlot8 or kSlot14.
  void Result(uint32_t k, int32_t v) { TaskAs<StageType29Task1>().results[k] = v; }
};

TEST_F(Type29Test, CreateStageBuildsTheClassAndTheGettersAnswerTheirListedValues) {
  ExpectCreatedOverUsedBlock(g(), 29, 203968, StageType29::kVTable,
                             StageType29::DeletingDestructorAddress);
  // The flag marks a getter that answers the word stored at the listed address; the others answer
  // the address itself. Only 0x825ABCD0 has it here, matching its kWordAt row at the end of the
  // file.
  ExpectListedGetters(g(), image(),
                      {{0x825ABCC0, 0x82922820, false},
                       {0x825ABCD0, 0x823374C4, true},
                       {0x825ABCE0, 0x82337700, false},
                       {0x825ABCF0, 0x82337708, false},
                       {0x825ABD00, 0x82337718, false},
                       {0x825ABD10, 0x82337730, false},
                       {0x825ABD20, 0x82922850, false},
                       {0x825ABD30, 0x8292285C, false},
                       {0x825ABD40, 0x82337744, false},
                       {0x825ABD50, 0x82337A60, false}});
  // This getter answers a constant instead of an address or a stored word, so it is called
  // directly and not through the list.
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), 0x825ABCB8), 29u);
}

TEST_F(Type29Test, TheTaskIsBuiltWithinItsSizeItsRunAsksSlots7814AndItFinishesInState10) {
  ExpectTasksBuiltOverJunk({{84, StageType29Task1::Construct, 0}});
  std::vector<std::pair<int32_t, uint32_t>> calls;
  const GuestAddr interpret = NextFakeAddress();
  Fake(interpret, [&calls](Guest t) {
    calls.emplace_back(t.ctx.r4.s32, t.ctx.r5.u32);
    // Answering the slot number plus 100 shows which slot filled each result word: slot 14 gives
    // 114, which must land in word 8, right after slot 8's 108. The sign extension fills the whole
    // 64-bit register.
    t.ctx.r3.u64 = uint64_t(int64_t(t.ctx.r4.s32 + 100));
  });
  // Table entries are 4-byte guest words, so this replaces the interpreter set by the fixture. It
  // has to happen before Step, which calls through the table.
  g().set_u32(StageType29::kVTable + 4 * Stage::kSlotSetSlotValue, interpret);
  WithTask<StageType29Task1>(10);
  Step();
  // Slot 6 is not asked at all, so the nine results are packed and their indexes part from the
  // slot numbers after slot 5.
  EXPECT_EQ(calls,
            (std::vector<std::pair<int32_t, uint32_t>>{
                {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 255}, {8, 255}, {14, 255}}));
  EXPECT_EQ(Results<StageType29Task1>(),
            (std::vector<int32_t>{100, 101, 102, 103, 104, 105, 107, 108, 114}));
  ExpectFinishedIn(Task(), {{StageType29Task1::kVTable, 10}});
}

TEST_F(Type29Test, Phase0WaitsForArea3AndSlots8To31EmptyThenMakesTheTaskInTheSameTick) {
  AreaAt(2);
  Advance();
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(0), 0u}));
  AreaAt(3);
  // Slot 31 is the last one of the watched range, so a range ending one slot early would let the
  // phase go on here.
  Put(31);
  Advance();
  Advance();
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(0), 0u}));
  PlaceInSlot(31, 0);
  // One call has to do both things: leave phase 0 and build the task in phase 1.
  Advance();
  EXPECT_EQ(Phase(), 1);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), State().stageEvent}),
            (std::tuple{StageType29Task1::kVTable, uint8_t(1)}));
  // Event 8 with the task still there moves to phase 100 and runs it at once.
  const GuestAddr task = Task();
  State().stageEvent = 8;
  Advance();
  EXPECT_EQ(Phase(), 100);
  EXPECT_NE(Task(), task);
  // The stage now holds another task, so the old block is reachable only through the saved address
  // and the test frees it itself.
  crt::OperatorDelete(g(), task);
  // 107 and 108 rest, as does any phase without a row.
  for (int16_t phase : {107, 108, 2, 109}) {
    DropTask();
    State().stageEvent = 0;
    InPhase(phase);
    // The answer is 1 in each of the four phases, and no task, event number or phase change may
    // come with it.
    EXPECT_EQ(Dispatch(), 1u);
    EXPECT_EQ((std::tuple{Task(), State().stageEvent, Phase()}),
              (std::tuple{0u, uint8_t(0), phase}));
  }
}

TEST_F(Type29Test, TheEventMethodTicksTheStageTimerOnlyWhileItsCountIsAboveItsFloor) {
  int ticks = 0;
  const GuestAddr tick = NextFakeAddress(), table = Alloc(4);
  Fake(tick, [&ticks](Guest) { ++ticks; });
  // The table is a single word, so the tick must be called through the timer's first entry.
  g().set_u32(table, tick);
  S().stepTimer.table = table;
  // The comparison is strict: a count of 3 over a floor of 2 ticks once, while 2 over 2 and 1 over
  // 2 do not tick.
  for (const auto& [count, floor, heard] : {std::tuple{3, 2, 1}, {2, 2, 0}, {1, 2, 0}}) {
    ticks = 0;
    S().stepTimer.count = count;
    S().stepTimer.floor = floor;
    Advance();
    EXPECT_EQ(ticks, heard) << count;
  }
}

TEST_F(Type29Test, Phase1RetriesAFailedTaskWithNoEventNumberMeanwhile) {
  InPhase(0);
  // With the latch pending, the next Advance leaves phase 0 without the area or the empty slots
  // being arranged.
  S().stepLatch.pending = 1;
  heap().FailAll(true);
  Advance();
  Advance();
  heap().FailAll(false);
  // After two failed allocations the stage is still in phase 1 with event number 0, so the number
  // is set only once a task exists. Otherwise the stage would report an event that nothing is
  // running.
  EXPECT_EQ((std::tuple{Task(), State().stageEvent, Phase()}),
            (std::tuple{0u, uint8_t(0), int16_t(1)}));
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
}

TEST_F(Type29Test, State0WaitsWithoutPlayersThenBringsTheGuideAndTheNewcomer) {
  WithTask<StageType29Task1>(0);
  State().slotEntries[1] = -1;  // no player: the busy check answers -1
  StepOnly<StageType29Task1>();
  EXPECT_EQ((std::tuple{Requested(), spawned_.size()}), (std::tuple{int16_t(0), size_t(0)}));
  State().slotEntries[1] = 0;
  View().edgeRight = Fixed16(1000);
  StepOnly<StageType29Task1>();
  const std::vector<Spawn> s = Spawns();
  ASSERT_EQ(s.size(), 2u);
  // Both fighters appear at 1384, which is the right edge of 1000 plus 384.
  EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].level}),
            (std::tuple{10u, 7u, Fixed16(1384), uint8_t(40)}));
  EXPECT_EQ((std::tuple{s[1].kind, s[1].slot, s[1].x, s[1].level}),
            (std::tuple{8u, 8u, Fixed16(1384), uint8_t(80)}));
  EXPECT_EQ(O(s[1].fighter).actor.team, 24);
  EXPECT_EQ((std::tuple{Window().centreSpeed.get(), A(7), A(8), Requested()}),
            (std::tuple{0x20000, 3, 3, int16_t(1)}));
}

TEST_F(Type29Test, State1SpawnsTheFirstPrincipalOnlyWhenGoneAndPushes40Always) {
  // The loop covers slot 1 filled and slot 1 empty; message 40 must come in both rounds, the extra
  // fighter only in the second.
  for (bool present : {true, false}) {
    SCOPED_TRACE(present);
    spawned_.clear();
    PlaceInSlot(1, present ? NewFighter() : 0);
    WithTask<StageType29Task1>(1);
    Window().targetCentre = Fixed16(2000);
    // One unit short of the target, the state must keep requesting itself; it goes on only when
    // the two centres are equal.
    Window().currentCentre = Fixed16(1999);
    StepOnly<StageType29Task1>();
    EXPECT_EQ(Requested(), 1);
    Window().currentCentre = Fixed16(2000);
    StepOnly<StageType29Task1>();
    // The order counts: kind 12 in slot 14 is made first, then kind 1 in slot 1. With the centre
    // at 2000 they stand at 2224 and 1488, 224 to the right and 512 to the left.
    EXPECT_EQ(Kinds(), (present ? std::vector<uint32_t>{12} : std::vector<uint32_t>{12, 1}));
    const std::vector<Spawn> s = Spawns();
    EXPECT_EQ((std::tuple{s[0].slot, s[0].x, s[0].level}),
              (std::tuple{14u, Fixed16(2224), uint8_t(1)}));
    if (!present) {
      EXPECT_EQ((std::tuple{s[1].slot, s[1].x, s[1].z, s[1].level}),
                (std::tuple{1u, Fixed16(1488), Fixed16(96), uint8_t(35)}));
    }
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{40});
  }
}

TEST_F(Type29Test, State2ReadsSlot14sXOnlyWhenThereAndState3FadesFrom112To1) {
  HearMusicLevels(kLevelStep);
  WithTask<StageType29Task1>(2);
  // Gives slot 8 a recognisable 55 in its B word. With slot 14 empty there is no position to read,
  // so the 55 must survive and also be copied to slot 7.
  Command(8, 0, 55);
  StepOnly<StageType29Task1>();  // slot 14 empty: B[8] kept, copied on
  EXPECT_EQ((std::tuple{B(8), B(7), A(7), A(8), A(14), N()}), (std::tuple{55, 55, 32, 2, 4, 112}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{41});
  int ticks = 0;
  Result(StageType29Task1::kSlot14, 1);
  // The limit of 200 only stops a fade that never ends; the count N starts at 112 and the state
  // must be left after exactly 112 steps.
  while (Requested() == 3 && ticks < 200) {
    StepOnly<StageType29Task1>();
    ++ticks;
  }
  EXPECT_EQ(ticks, 112);
  EXPECT_EQ(music_levels_, MusicLevels(112, 1, kLevelStep));
  // 43 only with a player on character 2.
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{42, 44, 45, 46}));
  GoTo(3);
  State().slotEntries[2] = 2;
  StepOnly<StageType29Task1>();
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{42, 43, 44, 45, 46}));
}

TEST_F(Type29Test, States6To9KeepTheCentreInB15AndHandOverOnceSlot8StandsIdle) {
  HearMusicLevels(kLevelStep);
  WithTask<StageType29Task1>(6);
  Window().targetCentre = Fixed16(3000);
  StepOnly<StageType29Task1>();
  // State 6 saves the old centre of 3000 in B[15] before moving the target 128 further, to 3128.
  // States 7 and 8 depend on that copy: one sends slot 7 to 3000, the other returns the target
  // there.
  EXPECT_EQ((std::tuple{B(15), Window().targetCentre.get()}),
            (std::tuple{Fixed16(3000), Fixed16(3128)}));
  TakeMessages();
  Window().currentCentre = Fixed16(3128);
  StepOnly<StageType29Task1>();
  EXPECT_EQ((std::tuple{B(7), A(14), B(14), N(), Requested()}),
            (std::tuple{Fixed16(3000), 31, 80, 128, int16_t(8)}));
  Result(StageType29Task1::kSlot14, -1);
  StepOnly<StageType29Task1>();
  EXPECT_EQ((std::tuple{A(8), Window().targetCentre.get()}), (std::tuple{34, Fixed16(3000)}));
  // State 9: slot 8 done but gone does not hold; present and idle hands over.
  Result(StageType29Task1::kSlot8, 1);
  // Slot 8's result is settled but the slot is empty, so state 9 is requested and no handover
  // happens yet.
  StepOnly<StageType29Task1>();
  EXPECT_EQ(Requested(), 9);
  Put(8);
  StepOnly<StageType29Task1>();
  // The scroll limits lie around the restored centre of 3000: 3000 - 768 = 2232 and 3000 + 512 =
  // 3512. Event number 8 is the signal that moves the stage to phase 100, as the phase 0 test
  // shows.
  EXPECT_EQ((std::tuple{Track(), State().stageEvent, View().scrollLeft.get(),
                        View().scrollRight.get(), Requested()}),
            (std::tuple{2, uint8_t(8), Fixed16(2232), Fixed16(3512), int16_t(10)}));
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type29Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then slots 7, 8 and 14 (role 255) into result words 6 to 8.
  const auto watched = WithPrincipals({{-1, 7, 255, 6}, {-1, 8, 255, 7}, {-1, 14, 255, 8}});
  // clang-format off
  const EventTaskRow<StageType29Task1> task1[] = {
      {.construct = 0x825ABD60, .run = 0x825AC920, .table = 0x82337364, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = watched, .step = StageType29Task1::Step, .upkeep = nullptr}};
  // Event 1 hands over on event number 8; it waits on no fighter's gauge.
  const IntermediateEventRow spawners[] = {
      {.event = 1, .size = 84, .construct = StageType29Task1::Construct, .slot = 0, .part = 0, .address = 0x825ABEB0}};
  // The wait for area 3, event 1, the closing phases, and 108 resting as 107 does.
  auto phases = WithClosing({{0, StageType29::AwaitArea3Clear}, {1, StageType29::SpawnEventTask1}});
  // ReturnTrue is what gives the answer of 1 that the phase test gets from Dispatch in phase 108.
  phases.push_back({108, StageTask::ReturnTrue});
  const IntermediateTypeRow stage[] = {
      {.construct = 0x825ABC78, .deletingDestructor = 0x825ABDC8, .advanceEvents = 0x825AC8A0, .dispatch = 0x825ABF60, .table = 0x823372E8,
       .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825ABCB8, GetterAnswer::kConstant, 29},        {0x825ABCC0, GetterAnswer::kAddress, 0x82922820},
      {0x825ABCD0, GetterAnswer::kWordAt, 0x823374C4},  {0x825ABCE0, GetterAnswer::kAddress, 0x82337700},
      {0x825ABCF0, GetterAnswer::kAddress, 0x82337708}, {0x825ABD00, GetterAnswer::kAddress, 0x82337718},
      {0x825ABD10, GetterAnswer::kAddress, 0x82337730}, {0x825ABD20, GetterAnswer::kAddress, 0x82922850},
      {0x825ABD30, GetterAnswer::kAddress, 0x8292285C}, {0x825ABD40, GetterAnswer::kAddress, 0x82337744},
      {0x825ABD50, GetterAnswer::kAddress, 0x82337A60}};
  // clang-format on
  ExpectStageRowsWhole(StageType29Task1::kRow, task1);
  // The size of 84 in this row must agree with the one used in the task building test, since the
  // constructor writes into a block of that size.
  ExpectStageRowsWhole(StageType29::kHandOverSpawner, spawners);
  ExpectStageRowsWhole(StageType29::kRow, stage);
  ExpectStageRowsWhole(kStageType29Getters, getters);
}

}  // namespace
}  // namespace qf::test
