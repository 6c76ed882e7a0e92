// Stage type 14: the class, its phases with their waits, the event tasks' making and runs, and
// the stage's controller of kind 49.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/types_14_20/stage_type_14_fixture.h"
#include "world/fighters/fighter_controller.h"

namespace qf::test {
namespace {

// --- The class ----------------------------------------------------------------------------------

TEST_F(Type14Test, TheClassIsAPlainStageWithItsTableAndGetters) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType14));
  ASSERT_EQ(StageType14::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType14::kVTable);
  // The argument 1 asks for the block to be freed as well. The next allocation of the same size
  // getting the same address is the proof.
  EXPECT_EQ(StageType14::DeletingDestructor(g(), stage, 1), stage);
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType14)), stage);  // the block was freed

  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), stage_, GamePlayScene::kSlotGetStageType), 14u);
  // This getter loads the word stored at the address, unlike the ones below that answer the
  // address itself. The planted value differs from the address, so the two cannot be confused.
  image().U32(0x823300A4, 0x12345678);
  EXPECT_EQ(StageType14::GetTable2(g()), 0x12345678u);  // the word stored there
  EXPECT_EQ(StageType14::GetTable1(g()), 0x82921FFCu);
  EXPECT_EQ(StageType14::GetTable3(g()), 0x823301A8u);
  EXPECT_EQ(StageType14::GetTable7(g()), 0x8292202Cu);
  EXPECT_EQ(StageType14::GetTable10(g()), 0x82330B80u);
}

// --- The event phases ---------------------------------------------------------------------------

TEST_F(Type14Test, EachPhaseMakesItsTaskOnEntryAndTheNextComesInTheSameTick) {
  // The first tick in phase 0 both makes the task and publishes the event number. Phases count
  // from 0 and events from 1, so phase 0 carries event 1.
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType14Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);

  // Event 1's wait: the default task in state 3 and slots 8 to 31 empty.
  const GuestAddr script = Alloc(sizeof(StageScriptTask));
  S().scriptTask = script;
  // A phase stays while its task exists, so the task is removed first and the checks below see the
  // wait condition alone.
  DropTask();
  // State 2 is one short of the state the wait asks for, so the phase must stay although slots 8
  // to 31 are empty.
  g().ref<StageScriptTask>(script).state.current = 2;
  Advance();
  EXPECT_EQ(Phase(), StageType14::kOpening);
  g().ref<StageScriptTask>(script).state.current = 3;
  // Slot 31 is the last one of the range, which tests its upper end.
  Put(31);
  Advance();
  EXPECT_EQ(Phase(), StageType14::kOpening);
  PlaceInSlot(31, 0);
  // Slot 7 lies outside the range that event 1 waits on, so this fighter does not hold the phase.
  // Event 2 needs it: its maximum of 200 gives a limit of 25, and 20 does not exceed that.
  const GuestAddr f7 = Put(7);
  O(f7).actor.gaugeAMax = 200;
  O(f7).actor.gaugeA = 20;
  Advance();
  EXPECT_EQ(Phase(), StageType14::kFormation);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType14Task2::kVTable);
  EXPECT_EQ(State().stageEvent, 2);

  // Event 2's wait holds at once; event 3's task comes in the same tick.
  DropTask();
  Advance();
  EXPECT_EQ(Phase(), StageType14::kClosing);
  EXPECT_EQ(g().u32(Task()), StageType14Task3::kVTable);
  EXPECT_EQ(State().stageEvent, 3);

  // Event 3 waits for nothing; phases 3 and above (and a negative one, read unsigned) make
  // nothing.
  DropTask();
  Advance();
  EXPECT_EQ(Phase(), StageType14::kEnd);
  for (int16_t phase : {3, 7, -1}) {
    InPhase(phase);
    // A nonzero count makes the tick visible: 5 must become 4 even in a phase that has no spawner.
    S().stepTimer.count = 5;
    Advance();
    EXPECT_EQ(Task(), 0u) << phase;
    EXPECT_EQ(Phase(), phase);
    EXPECT_EQ(int32_t(S().stepTimer.count), 4);  // the stage's timer still ticks
  }
}

TEST_F(Type14Test, EventTwoHoldsTheSlot7GaugeAtAnEighthOfItsMaximum) {
  // One gauge setting: the maximum, the value before the call, the value expected afterwards, and
  // whether the phase goes on.
  struct Case {
    int16_t max, current, held;
    bool advances;
  };
  // 200 / 8 = 25, so 20 is raised to 25 and passes, 25 passes as it is, and 26 is left alone and
  // waits. 7 / 8 gives 0, so 0 passes and 1 waits. -9 / 8 gives -1 because the division truncates
  // toward zero, where an arithmetic shift by 3 would give -2. So -5 is raised to -1.
  for (const Case& c : {Case{200, 20, 25, true}, Case{200, 25, 25, true}, Case{200, 26, 26, false},
                        Case{7, 0, 0, true}, Case{7, 1, 1, false}, Case{-9, -5, -1, true}}) {
    const GuestAddr f7 = Put(7);
    O(f7).actor.gaugeAMax = c.max;
    O(f7).actor.gaugeA = c.current;
    InPhase(StageType14::kFormation);
    // The spawner answers 1 while the phase stays and 0 when it goes on.
    EXPECT_EQ(StageType14::SpawnEventTask2(g(), stage_), c.advances ? 0u : 1u) << c.max;
    EXPECT_EQ(int16_t(O(f7).actor.gaugeA), c.held) << c.max << " " << c.current;
  }
  // The gauge is held before the other waits: with a fighter left in slot 8 or the files not in,
  // the phase waits with the gauge raised.
  const GuestAddr f7 = Put(7);
  O(f7).actor.gaugeAMax = 200;
  for (bool files : {false, true}) {
    // Set back below the eighth in each pass, so that reading 25 afterwards proves this call
    // raised it.
    O(f7).actor.gaugeA = 3;
    // Each pass sets one obstacle: a fighter in slot 8 with the files in, then slot 8 empty with
    // the files pending.
    const GuestAddr other = files ? 0 : Put(8);
    preload_waits_ = files;
    InPhase(StageType14::kFormation);
    EXPECT_EQ(StageType14::SpawnEventTask2(g(), stage_), 1u);
    EXPECT_EQ(int16_t(O(f7).actor.gaugeA), 25);
    if (other) PlaceInSlot(8, 0);
  }
  preload_waits_ = false;
  // Without a fighter in slot 7 the wait does not hold.
  PlaceInSlot(7, 0);
  InPhase(StageType14::kFormation);
  EXPECT_EQ(StageType14::SpawnEventTask2(g(), stage_), 1u);
  EXPECT_EQ(Phase(), StageType14::kFormation);
}

TEST_F(Type14Test, EventThreeHoldsTheGaugeOnEveryCallAlsoWhileItsTaskRuns) {
  const GuestAddr f7 = Put(7);
  O(f7).actor.gaugeAMax = 200;
  O(f7).actor.gaugeA = 180;
  InPhase(StageType14::kClosing);
  // The latch marks the first call in a phase, the one that makes the task. It is cleared further
  // down to act as a later call with the task already there.
  S().stepLatch.changed = 1;
  EXPECT_EQ(StageType14::SpawnEventTask3(g(), stage_), 1u);
  // 180 is lowered to 25. Event 2 leaves a gauge above the eighth untouched and waits for it to
  // fall, while event 3 forces the value from both sides.
  EXPECT_EQ(int16_t(O(f7).actor.gaugeA), 25);
  ASSERT_NE(Task(), 0u);
  O(f7).actor.gaugeA = 3;  // below: raised to the eighth too
  S().stepLatch.changed = 0;
  EXPECT_EQ(StageType14::SpawnEventTask3(g(), stage_), 1u);
  EXPECT_EQ(int16_t(O(f7).actor.gaugeA), 25);
  // Slot 7 empty: nothing held, and the phase goes on once the task is gone.
  PlaceInSlot(7, 0);
  DropTask();
  EXPECT_EQ(StageType14::SpawnEventTask3(g(), stage_), 0u);
}

TEST_F(Type14Test, AFailedTaskIsTriedAgainWithNoEventNumber) {
  // The arguments are the phase, the event number and the table expected once the task can be
  // made. Event 3 ends the stage's events and so goes through a helper of its own.
  ExpectEventTriedAgain(0, 1, StageType14Task1::kVTable);
  EXPECT_EQ(logs().Count("no memory for its task"), 1u);
  ExpectEventTriedAgain(StageType14::kFormation, 2, StageType14Task2::kVTable);
  ExpectLastEventTriedAgain(StageType14::kClosing, StageType14Task3::kVTable);
}

// --- The tasks ----------------------------------------------------------------------------------

TEST_F(Type14Test, TheTasksAreBuiltOverJunkAndEvent1SnapsTheWindowTo512) {
  // A command left in slot 5 shows whether building a task clears the slot command block.
  Block().commands[5] = 9;
  // 100 bytes is the size of event 1's task. 76 is that of event 2's and event 3's, and event 3's
  // stands for it here.
  for (uint32_t size : {100u, 76u}) {
    // Four bytes more than the task needs. They keep the junk pattern, so a constructor writing
    // past its size is noticed.
    const GuestAddr t = crt::OperatorNew(g(), size + 4);
    std::memset(g().host(t), 0xA5, size + 4);
    if (size == 100) {
      StageType14Task1::Construct(g(), t, stage_);
    } else {
      StageType14Task3::Construct(g(), t, stage_);
    }
    // The check starts at byte 48. From there a task of 100 bytes has 13 words and one of 76 bytes
    // has 7, as many as the result lists read in the next test. Each must be cleared despite the
    // junk.
    for (uint32_t at = 48; at < size; at += 4) EXPECT_EQ(g().u32(t + at), 0u) << at;
    EXPECT_EQ(g().u32(t + size), 0xA5A5A5A5u);
    EXPECT_EQ(A(5), 0);  // the slot command block cleared
  }
  // The current centre is set along with the target, so the window jumps to 512.0 instead of
  // scrolling there.
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().currentCentre),
                        int32_t(Window().targetHalfWidth)}),
            (std::tuple{Fixed16(512), Fixed16(512), 0}));
}

TEST_F(Type14Test, TheRunsKeepTheInterpretersAnswersForTheirSlots) {
  // Fighters in slot 0, principal slot 3 (role 3) and slots 7 and 12, each with command 1.
  for (uint32_t slot : {0u, 3u, 7u, 12u}) Put(slot);
  // Planted anew after each WithTask, because a task's constructor clears the slot command block.
  auto commands = [this] {
    for (uint32_t slot : {0u, 3u, 7u, 12u}) Command(slot, 1);
  };
  // Starting in the finished state means the results come from the commands planted here, not from
  // ones the script would set.
  WithTask<StageType14Task1>(StageType14Task1::kFinished);
  commands();
  Step();
  std::vector<int32_t> results;
  for (const auto& r : TaskAs<StageType14Task1>().results) results.push_back(r);
  // Word 0 belongs to slot 0, words 1 to 5 to the principals by role, word 6 to slot 7, and words
  // 7 to 12 to slots 8 to 13. The fighter in slot 12 therefore answers in word 11, and empty slots
  // read -1.
  EXPECT_EQ(results, (std::vector<int32_t>{1, -1, -1, 1, -1, -1, 1, -1, -1, -1, -1, 1, -1}));
  WithTask<StageType14Task2>(StageType14Task2::kFinished);
  commands();
  Step();
  results.clear();
  for (const auto& r : TaskAs<StageType14Task2>().results) results.push_back(r);
  // Event 2 keeps seven words and does not watch slots 8 to 13, so the command planted in slot 12
  // appears nowhere.
  EXPECT_EQ(results, (std::vector<int32_t>{1, -1, -1, 1, -1, -1, 1}));
}

TEST_F(Type14Test, EachTaskIsFinishedInItsLastState) {
  struct Case {
    GuestAddr table;
    int16_t finished;
  };
  WithTask<StageType14Task1>(0);
  const GuestAddr t = Task();
  for (const Case& c : {Case{StageType14Task1::kVTable, 5}, Case{StageType14Task2::kVTable, 2},
                        Case{StageType14Task3::kVTable, 7}}) {
    // One task object serves all three types. Swapping its table is enough, since the call below
    // dispatches through whatever table the object names.
    g().set_u32(t, c.table);
    // The states on both sides of the last one are tried because the test is for equality: a state
    // past the end does not count as finished.
    for (int16_t state : {int16_t(c.finished - 1), c.finished, int16_t(c.finished + 1)}) {
      GoTo(state);
      EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), t, StageTask::kSlotIsFinished),
                state == c.finished ? 1u : 0u)
          << c.finished;
    }
  }
}

// --- The stage's controller ----------------------------------------------------------------------

class Type14ControllerTest : public Type14Test {
 protected:
  // Goes through the stage's own table, so the slot the fixture planted is tested together with
  // the function behind it.
  GuestAddr Make(uint32_t kind) {
    return rex::CallVirtual<GuestAddr>(g(), stage_, GamePlayScene::kSlotCreateController, kind);
  }
  FighterController& C(GuestAddr c) { return g().ref<FighterController>(c); }
  void Update(GuestAddr c) { rex::CallVirtual<void>(g(), c, FighterController::kSlotThink); }
};

TEST_F(Type14ControllerTest, OnlyKind49MakesTheStagesController) {
  // 0x10031 has 0x31 = 49 in its low 16 bits. It must make the same controller, so the upper half
  // of the argument is ignored.
  for (uint32_t kind : {49u, 0x10031u}) {
    const GuestAddr c = Make(kind);
    ASSERT_NE(c, 0u) << kind;
    EXPECT_EQ(g().u32(c), StageType14ControllerKind49::kVTable);
    EXPECT_EQ(uint32_t(g().ref<StageType14ControllerKind49>(c).stage), stage_);
    EXPECT_EQ(int16_t(C(c).parameter), 0);
  }
  for (uint32_t kind : {50u, 37u, 0u}) EXPECT_EQ(Make(kind), 0u) << kind;
  // With the heap failing, the factory has to answer 0 and not touch a block it never got.
  heap().FailAll(true);
  EXPECT_EQ(Make(49), 0u);
  heap().FailAll(false);
}

TEST_F(Type14ControllerTest, ItWalksOnceThenTurnsToTheCentreWhenIdle) {
  const GuestAddr f = At(7, Fixed16(600));
  View().centreX = Fixed16(777);
  const GuestAddr c = Make(49);
  // Puts the fighter in the handle at offset 28 of the controller. Without it an update drops the
  // controller, as the next test shows with its second one.
  HandleRelease(g(), c + 28, f);
  actions_[f] = 22;  // walking
  // Three updates produce one walk call, because the first moves the controller's state from 0 to
  // 1.
  for (int i = 0; i < 3; ++i) Update(c);
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove),
            (std::vector<SlotCall>{
                {Fighter::kSlotDepthMove, f, uint32_t(Fixed16(856)), uint32_t(Fixed16(96)), 0}}));
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 1);
  EXPECT_EQ(int16_t(C(c).parameter), 1);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  // Becoming idle is what releases the turn. It aims at the view's centre, 777.0, and uses up the
  // timer of 1, so it is not repeated.
  actions_[f] = stage_fighter::kIdleAction;
  Update(c);
  const auto turns = CallsOf(stage_fighter::kSlotWalkToX);
  ASSERT_EQ(turns.size(), 1u);
  EXPECT_EQ((std::tuple{turns[0].fighter, turns[0].r4}), (std::tuple{f, uint32_t(Fixed16(777))}));
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 0);
  // Right of the view's right bound: no further walk.
  slot_calls_.clear();
  O(f).body.position[0] = Fixed16(1001);
  Update(c);
  EXPECT_TRUE(CallsOf(Fighter::kSlotDepthMove).empty());
  EXPECT_EQ(C(c).dropped, 0);
}

TEST_F(Type14ControllerTest, StateTwoOrNoFighterDropsIt) {
  const GuestAddr f = At(7, Fixed16(600));
  const GuestAddr c = Make(49);
  HandleRelease(g(), c + 28, f);
  C(c).parameter = StageType14ControllerKind49::kStopped;
  Update(c);
  EXPECT_EQ(C(c).dropped, 1);
  // The dropping update makes no call on the fighter, although one is linked.
  EXPECT_TRUE(SlotOrder().empty());
  const GuestAddr lone = Make(49);
  Update(lone);
  EXPECT_EQ(C(lone).dropped, 1);
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type14Rows, EveryRowWhole) {
  // Slot 0, the five principals, then slot 7 (role 255) into result word 6; event 1 also slots 8
  // to 13 into words 7 to 12.
  const auto slot7 = WithPrincipals({{-1, 7, 255, 6}});
  // From slot 7 on, slot n answers into word n - 1. The last entry's word 12 fixes event 1's
  // result list at 13 words.
  const auto slots7To13 = WithPrincipals({{-1, 7, 255, 6},
                                          {-1, 8, 255, 7},
                                          {-1, 9, 255, 8},
                                          {-1, 10, 255, 9},
                                          {-1, 11, 255, 10},
                                          {-1, 12, 255, 11},
                                          {-1, 13, 255, 12}});
  // clang-format off
  // Event 1 builds its task itself (the window snapped to 512.0), so its row names no constructor.
  const EventTaskRow<StageType14Task1> task1[] = {
      {.construct = 0, .run = 0x8258E2E8, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = slots7To13, .step = StageType14Task1::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType14Task2> task2[] = {
      {.construct = 0x8258C938, .run = 0x8258E4A0, .table = 0x8232FFE0, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = slot7, .step = StageType14Task2::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType14Task3> task3[] = {
      {.construct = 0x8258C9A0, .run = 0x8258E5E0, .table = 0x8232FFEC, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = slot7, .step = StageType14Task3::Step, .upkeep = nullptr}};
  // Event 3 writes the stage result, so a task that could not be made is asked for again.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 100, .construct = StageType14Task1::Construct, .wait = StageType14::WhileTheOpeningRuns,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8258CA68},
      {.event = 2, .size = 76, .construct = StageType14Task2::Construct, .wait = StageType14::WhileTheGaugeIsHighOrFilesPending,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8258CB50},
      {.event = 3, .size = 76, .construct = StageType14Task3::Construct, .wait = nullptr,
       .everyCall = StageType14::HoldTheGauge, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8258CC70},
  };
  // Each row pairs a phase index with its spawner, and the indices end at 2. Phase 3 has no row,
  // in keeping with the phase test, where nothing is made from 3 on.
  const EventPhaseRow phases[] = {
      {0, StageType14::SpawnEventTask1}, {1, StageType14::SpawnEventTask2}, {2, StageType14::SpawnEventTask3}};
  const StageTypeRow stage[] = {
      {.construct = 0x8258C7C0, .deletingDestructor = 0x8258CA08, .advanceEvents = 0x8258E720, .dispatch = 0, .table = 0x8232FF58,
       .depthMax = -1, .phases = phases}};
  // The controller's think: its steps go on while an event runs, state 2 drops it.
  const StageControllerRow controller[] = {
      {.construct = 0, .think = 0x8258E180, .retreatStep = 0, .table = 0, .base = nullptr, .end = 2, .restsInEvents = false,
       .retreat = {0, 0, 0}}};
  // The middle column decides how the last one is read: as the number to return, as an address to
  // return, or as the address of a word to load.
  const DataGetterRow getters[] = {
      {0x8258C800, GetterAnswer::kConstant, 14},         {0x8258C808, GetterAnswer::kAddress, 0x82921FFC},
      {0x8258C818, GetterAnswer::kWordAt, 0x823300A4},   {0x8258C828, GetterAnswer::kAddress, 0x823301A8},
      {0x8258C838, GetterAnswer::kAddress, 0x823301B0},  {0x8258C848, GetterAnswer::kAddress, 0x823301C0},
      {0x8258C858, GetterAnswer::kAddress, 0x823301D8},  {0x8258C868, GetterAnswer::kAddress, 0x8292202C},
      {0x8258C878, GetterAnswer::kAddress, 0x82922038},  {0x8258C888, GetterAnswer::kAddress, 0x823301EC},
      {0x8258C898, GetterAnswer::kAddress, 0x82330B80}};
  // clang-format on
  ExpectStageRowsWhole(StageType14Task1::kRow, task1);
  ExpectStageRowsWhole(StageType14Task2::kRow, task2);
  ExpectStageRowsWhole(StageType14Task3::kRow, task3);
  ExpectStageRowsWhole(StageType14::kSpawners, spawners);
  ExpectStageRowsWhole(StageType14::kRow, stage);
  ExpectStageRowsWhole(StageType14::kControllerRow, controller);
  ExpectStageRowsWhole(kStageType14Getters, getters);

  // Command 8's places around the target centre by slot, command 4's walk targets for slots 0 to 2.
  using Place = std::tuple<int, int32_t, int32_t>;
  // Copies the rows of either table into tuples, which compare by value and can be printed when a
  // check fails.
  auto places = [](auto& rows) {
    std::vector<Place> out;
    for (const auto& r : rows) out.push_back({r.slot, r.dx, r.z});
    return out;
  };
  // dx is an offset from the centre. With the centre at 804.0, slot 0 would stand at 644.0 and
  // slot 7 at 820.0.
  EXPECT_EQ(places(kType14FormationPlaces), (std::vector<Place>{{0, Fixed16(-160), 0},
                                                                {1, Fixed16(-96), 0},
                                                                {2, Fixed16(-96), Fixed16(96)},
                                                                {3, Fixed16(112), 0},
                                                                {7, Fixed16(16), 0}}));
  EXPECT_EQ(places(kType14EntryTargets), (std::vector<Place>{{0, Fixed16(-64), Fixed16(96)},
                                                             {1, Fixed16(-96), 0},
                                                             {2, Fixed16(-96), Fixed16(192)}}));
}

}  // namespace
}  // namespace qf::test
