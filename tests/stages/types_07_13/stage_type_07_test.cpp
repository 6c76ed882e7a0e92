// Stage type 7: the wait for a clear field, event 1's script to the stage's end, the retried
// allocation, and the interpreter's commands 2 and 3; type 8's wait, marks and end.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/records/progress_data.h"
#include "platform/crt/crt.h"
#include "stages/types_07_13/stage_type_07.h"
#include "stages/types_07_13/stage_type_08.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/stage_type_fixture.h"

namespace qf::test {
namespace {

// The stage's script task at `record` (the field's first condition).
class FieldTest : public StageTypeTest {
 protected:
  void ScriptAt(int32_t record) {
    if (!S().scriptTask) S().scriptTask = Alloc(sizeof(StageScriptTask));
    g().ref<StageScriptTask>(S().scriptTask).recordIndex = record;
  }
  // Each fighter's current action (slot 7), idle unless set.
  void ActionOf(GuestAddr f, int32_t action) { actions_[f] = action; }
  void AnswerActions() {
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
  }
  std::map<GuestAddr, int32_t> actions_;
};

class Type07Test : public FieldTest {
 protected:
  Type07Test() {
    MakeStage(StageType07::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType07::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType07::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType07::InterpretSlotCommandsAddress}},
              {{StageType07Task1::kVTable,
                {{StageTask::kSlotRun, StageType07Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<3>}}}});
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // player 1 plays: the busy query answers 0 when nobody is busy
    AnswerActions();
    // Slots 11 (the action's step done) and 253 (the step hook) of the fighters.
    const GuestAddr done = NextFakeAddress(), hook = NextFakeAddress();
    Fake(done, [this](Guest t) { t.ctx.r3.u64 = step_done_; });
    Fake(hook, [this](Guest t) { hooked_.push_back(t.ctx.r3.u32); });
    g().set_u32(vtable_ + 4 * Fighter::kSlotActionDone, done);
    g().set_u32(vtable_ + 4 * Fighter::kSlotStepHook, hook);
  }
  GuestAddr Task() { return S().eventTask; }
  StageType07Task1& T() { return g().ref<StageType07Task1>(Task()); }
  int32_t Interpret(uint32_t slot) {
    return StageType07::InterpretSlotCommands(g(), stage_, int32_t(slot), 77);
  }

  uint32_t step_done_ = 0;
  std::vector<GuestAddr> hooked_;
};

TEST_F(Type07Test, TheConstructorHoldsTheViewsRightEdgeOverJunk) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType07));
  std::memset(g().host(stage), 0xA5, sizeof(StageType07));
  ASSERT_EQ(StageType07::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType07::kVTable);
  EXPECT_EQ(int32_t(View().wallRight), 0x0C000000);
  EXPECT_EQ(View().wallRightActive, 1);
  EXPECT_EQ(View().depthMax, 300);
  EXPECT_EQ(g().ref<Stage>(stage).eventTask, 0u);
  EXPECT_EQ(StageType07::DeletingDestructor(g(), stage, 1), stage);
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType07)), stage);  // the block was freed
}

TEST_F(Type07Test, TheFieldIsClearOnlyAfterTheFirstTickFromTheSecondRecordWithSlots8To31Empty) {
  ScriptAt(5);
  Tick();  // the first tick of the phase only waits
  EXPECT_EQ(Phase(), 0);
  ScriptAt(1);
  Ticks(3);
  EXPECT_EQ(Phase(), 0);
  for (uint32_t slot : {8u, 31u}) {
    SCOPED_TRACE(slot);
    ScriptAt(2);
    Put(slot);
    Ticks(3);
    EXPECT_EQ(Phase(), 0);
    EXPECT_EQ(Task(), 0u);
    PlaceInSlot(slot, 0);
  }
  Put(7);  // slot 7 does not count
  Tick();
  EXPECT_EQ(Phase(), 1);  // the spawner ran in the same tick
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(g().u32(Task()), StageType07Task1::kVTable);
}

TEST_F(Type07Test, Event1WalksInRunsRightFor96TicksAndEndsTheStage) {
  ScriptAt(2);
  Tick();
  Block().commands[5] = 9;
  // State 0 waits while a fighter of slots 0 to 5 is busy.
  const GuestAddr busy = Put(4);
  ActionOf(busy, 30);
  Ticks(3);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(A(5), 0);  // the task's construction cleared the block
  EXPECT_EQ(T().task.step.current, 0);
  EXPECT_EQ(A(1), 0);
  const GuestAddr second = Put(2);
  ActionOf(busy, stage_fighter::kIdleAction);
  Tick();
  EXPECT_EQ(A(1), 2);
  EXPECT_EQ(A(2), 2);
  EXPECT_EQ(int32_t(View().scrollRight), 0x70000000);
  // Slot 1 empty, slot 2's fighter in action 1: state 1 goes on at once.
  ActionOf(second, 1);
  Tick();
  EXPECT_EQ(A(0), 3);
  EXPECT_EQ(A(1), 3);
  EXPECT_EQ(A(2), 3);
  EXPECT_EQ(int32_t(Block().tickCountdown), 96);
  // State 2: the end byte on its 96th tick, then the task is finished and freed.
  Ticks(95);
  EXPECT_EQ(State().scriptByte945, 0);
  Tick();
  EXPECT_EQ(State().scriptByte945, -1);
  Tick();  // state 3, the final state: the task is freed
  EXPECT_EQ(Task(), 0u);
  Ticks(3);
  EXPECT_EQ(Phase(), 2);
  EXPECT_EQ(Task(), 0u);
}

TEST_F(Type07Test, State1HoldsWhileAFighterOfSlot1Or2IsInAnotherAction) {
  ScriptAt(2);
  const GuestAddr first = Put(1, 0);
  Ticks(3);
  ActionOf(first, 4);
  Ticks(2);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(T().task.step.current, 1);
  EXPECT_EQ(A(0), 0);
  ActionOf(first, 1);
  Tick();
  EXPECT_EQ(A(0), 3);
}

TEST_F(Type07Test, WithoutMemoryEvent1IsTriedAgainNextTickWritingNoEventNumber) {
  ScriptAt(2);
  Tick();
  heap().FailAll(true);
  Ticks(3);
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(Phase(), 1);
  heap().FailAll(false);
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
}

TEST_F(Type07Test, Command2TakesAction4ThenAction1OnceItsStepIsDone) {
  const GuestAddr f = Put(1);
  EXPECT_EQ(Interpret(1), 0);  // command 0: nothing
  EXPECT_TRUE(ActionsStarted().empty());
  Block().commands[1] = 2;
  EXPECT_EQ(Interpret(1), 2);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{4});
  EXPECT_EQ(hooked_, std::vector<GuestAddr>{f});
  ActionOf(f, 4);
  EXPECT_EQ(Interpret(1), 2);  // its step not done
  EXPECT_EQ(ActionsStarted().size(), 1u);
  step_done_ = 0x100;  // only the low byte counts
  EXPECT_EQ(Interpret(1), 2);
  step_done_ = 1;
  EXPECT_EQ(Interpret(1), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{4, 1}));
  EXPECT_EQ(Interpret(9), -1);  // an empty slot
}

TEST_F(Type07Test, Command3PressesRightAndStartsARunnerOnAction2) {
  const GuestAddr f = Put(0);
  Block().commands[0] = 3;
  be<uint32_t>& input = g().ref<be<uint32_t>>(Fighter::InputWordAddress(g(), f));
  ActionOf(f, 4);
  EXPECT_EQ(Interpret(0), 3);
  EXPECT_EQ(uint32_t(input), 0u);  // in action 4: neither pressed nor started
  ActionOf(f, stage_fighter::kIdleAction);
  EXPECT_EQ(Interpret(0), 3);
  EXPECT_EQ(uint32_t(input), 8u);
  EXPECT_TRUE(ActionsStarted().empty());
  ActionOf(f, 22);
  input = 0;
  EXPECT_EQ(Interpret(0), 3);
  EXPECT_EQ(uint32_t(input), 8u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{2});
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), 0x18000);
}

class Type08Test : public FieldTest {
 protected:
  Type08Test() {
    MakeStage(StageType08::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType08::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType08::AdvanceEventsAddress}});
    State().difficulty = 1;
    image().U16(kKindProgressCodes + 2 * 23, 3);
    image().U16(kKindProgressCodes + 2 * 44, 6);
  }
  uint32_t Marks() { return uint32_t(ProgressDataView(g()).kindBits[0]) & 0x48; }
};

TEST_F(Type08Test, FromTheFourthRecordWithTheFieldClearTheKindsAreMarkedAndTheStageEndsOnce) {
  ScriptAt(4);
  Tick();  // the first tick only waits
  EXPECT_EQ(State().scriptByte945, 0);
  ScriptAt(3);
  Ticks(2);
  EXPECT_EQ(Marks(), 0u);
  ScriptAt(4);
  Put(20);
  Tick();
  EXPECT_EQ(Marks(), 0u);
  PlaceInSlot(20, 0);
  Tick();
  EXPECT_EQ(Marks(), 0x48u);
  EXPECT_EQ(State().scriptByte945, -1);
  EXPECT_EQ(Phase(), 1);
  // Once: the phase has no handler any more.
  ProgressDataView(g()).kindBits[0] = 0;
  State().scriptByte945 = 0;
  Ticks(3);
  EXPECT_EQ(Marks(), 0u);
  EXPECT_EQ(State().scriptByte945, 0);
  EXPECT_EQ(S().eventTask, 0u);
}

TEST_F(Type08Test, ItsFirstGetterAnswers21AndItsConstructorOnlyStoresItsTable) {
  EXPECT_EQ(StageType08::GetTable1(g()), 21u);
  image().U32(0x8232CDAC, 0x12345678);
  EXPECT_EQ(StageType08::GetTable3(g()), 0x12345678u);
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType08));
  View().depthMax = 0;
  ASSERT_EQ(StageType08::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType08::kVTable);
  EXPECT_NE(View().depthMax, 300);
  StageType08::DeletingDestructor(g(), stage, 1);
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type07Rows, EveryRowWhole) {
  // Slot 0 and the five principals, no slots of its own.
  const auto watched = WithPrincipals({});
  // clang-format off
  // Only the task's own words are written (the block is not cleared first).
  const EventTaskRow<StageType07Task1> task1[] = {
      {.construct = 0x82580550, .run = 0x82580B10, .table = 0x8232C634, .reset = 1, .capture = true, .clear = false, .view = nullptr,
       .countdown = 0, .watched = watched, .step = StageType07Task1::Step, .upkeep = nullptr}};
  // The event alone ends the stage (its script writes the result), so without memory it is tried
  // again.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 72, .construct = StageType07Task1::Construct, .wait = nullptr, .everyCall = nullptr,
       .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825806B0}};
  const EventPhaseRow phases[] = {{0, StageType07::WaitForFieldClear}, {1, StageType07::SpawnEventTask1}};
  // The constructor (the wall and the depth) is a routine of its own.
  const StageTypeRow stage[] = {
      {.construct = 0, .deletingDestructor = 0x825805B8, .advanceEvents = 0x82580A50, .dispatch = 0, .table = 0x8232C5B8,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825804B0, GetterAnswer::kAddress, 0x82921C08}, {0x825804C0, GetterAnswer::kWordAt, 0x8232C868},
      {0x825804D0, GetterAnswer::kAddress, 0x8232C86C}, {0x825804E0, GetterAnswer::kAddress, 0x8232C874},
      {0x825804F0, GetterAnswer::kAddress, 0x8232C884}, {0x82580500, GetterAnswer::kAddress, 0x8232C89C},
      {0x82580510, GetterAnswer::kAddress, 0x82921C28}, {0x82580520, GetterAnswer::kAddress, 0x82921C34},
      {0x82580530, GetterAnswer::kAddress, 0x8232C8AC}, {0x82580540, GetterAnswer::kAddress, 0x8232CBF8}};
  // clang-format on
  ExpectStageRowsWhole(StageType07Task1::kRow, task1);
  ExpectStageRowsWhole(StageType07::kSpawners, spawners);
  ExpectStageRowsWhole(StageType07::kRow, stage);
  ExpectStageRowsWhole(kStageType07Getters, getters);
}

TEST(Type08Rows, EveryRowWhole) {
  // clang-format off
  const EventPhaseRow phases[] = {{0, StageType08::WaitForFieldClear}};
  const StageTypeRow stage[] = {
      {.construct = 0x82580C40, .deletingDestructor = 0x82580D28, .advanceEvents = 0x82580E48, .dispatch = 0, .table = 0x8232CC10,
       .depthMax = -1, .phases = phases}};
  // The type id answers 21, not 8; then the getters in type 7's order.
  const DataGetterRow getters[] = {
      {0x82580C80, GetterAnswer::kConstant, 21},        {0x82580C88, GetterAnswer::kAddress, 0x82921CB0},
      {0x82580C98, GetterAnswer::kWordAt, 0x8232CDAC},  {0x82580CA8, GetterAnswer::kAddress, 0x8232D02C},
      {0x82580CB8, GetterAnswer::kAddress, 0x8232D034}, {0x82580CC8, GetterAnswer::kAddress, 0x8232D044},
      {0x82580CD8, GetterAnswer::kAddress, 0x8232D05C}, {0x82580CE8, GetterAnswer::kAddress, 0x82921CA4},
      {0x82580CF8, GetterAnswer::kAddress, 0x82921CF0}, {0x82580D08, GetterAnswer::kAddress, 0x8232D06C},
      {0x82580D18, GetterAnswer::kAddress, 0x8232DAC0}};
  // clang-format on
  ExpectStageRowsWhole(StageType08::kRow, stage);
  ExpectStageRowsWhole(kStageType08Getters, getters);
}

}  // namespace
}  // namespace qf::test
