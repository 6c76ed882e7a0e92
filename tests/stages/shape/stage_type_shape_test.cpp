// The stage-type shapes: the phase loop, the spawner,
// the task run, the interpreter's frame, and the getter and finished-test rows run at their
// addresses against rows written out here.
#include <gtest/gtest.h>

#include <vector>

#include "core/records/game_state.h"
#include "core/shared/shared_bodies.h"
#include "stages/shape/finished_tests.h"
#include "stages/shape/party_commands.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/types_00_06/stage_type_01.h"
#include "stages/types_00_06/stage_type_04.h"
#include "tests/stages/support/stage_type_fixture.h"

namespace qf::test {
namespace {

// Shared by the phase handlers and the slot commands below, which append to it as they run. Its
// order is therefore the call order, and it has to be emptied before each new expectation.
std::vector<int> g_trace;

// Asks for phase 1 through the latch and answers 0, which lets the phase loop go on to the new
// phase's handler within the same tick.
uint32_t Phase0MovesOn(Guest g, GuestAddr stage) {
  g_trace.push_back(0);
  StageView(g, stage).stepLatch.pending = 1;
  return 0;
}
// Logs 11 on the tick the phase is entered (changed is 1) and 10 on a later one. Its answer of 1
// ends the tick's phase work.
uint32_t Phase1Holds(Guest g, GuestAddr stage) {
  g_trace.push_back(10 + StageView(g, stage).stepLatch.changed);
  return 1;
}
constexpr EventPhaseRow kTestPhases[] = {{0, Phase0MovesOn}, {1, Phase1Holds}};

// Writes the stage pointer alone, enough for the test to see that the spawner passed its own stage
// to the constructor.
GuestAddr MarkTask(Guest g, GuestAddr task, GuestAddr stage) {
  g.ref<StageTask>(task).stage = stage;
  return task;
}
// The spawner's wait condition: nonzero keeps the stage in its phase.
uint32_t g_wait = 0;
uint32_t Wait(Guest, GuestAddr) {
  return g_wait;
}
constexpr SpawnerRow kWaitingRow{.event = 7, .size = 64, .construct = MarkTask, .wait = Wait};

// A stage of a test class whose phase 0 is a spawner of `row`.
const SpawnerRow* g_row = nullptr;
// A phase handler takes no row argument, so the row travels through g_row, which must be set
// before the phases run because it is dereferenced unchecked.
uint32_t SpawnFromRow(Guest g, GuestAddr stage) {
  return RunSpawner(g, stage, *g_row);
}
constexpr EventPhaseRow kSpawnPhases[] = {{0, SpawnFromRow}};

// Gives each test a stage whose table holds one fake slot command. The fake records what it was
// asked and gives an answer that can be told apart by slot.
class ShapeTest : public StageTypeTest {
 protected:
  ShapeTest() {
    g_trace.clear();
    g_wait = 0;
    table_ = Alloc(4 * kTableSlots);
    slot_command_ = NextFakeAddress();
    Fake(slot_command_, [this](Guest t) {
      asked_.push_back({t.ctx.r3.u32, t.ctx.r4.u32, t.ctx.r5.u32});
      // Ten times the slot, sign-extended to the full 64-bit register: slot 3 answers 30.
      t.ctx.r3.u64 = uint64_t(int64_t(int32_t(t.ctx.r4.u32) * 10));
    });
    MakeStage(table_, {{Stage::kSlotSetSlotValue, slot_command_}});
  }
  // The defaulted equality lets a whole list of calls be compared at once, order included.
  struct Asked {
    uint32_t stage, slot, role;
    bool operator==(const Asked&) const = default;
  };
  GuestAddr table_ = 0, slot_command_ = 0;
  std::vector<Asked> asked_;
};

// The timer starts at 5 and loses one per tick, whether or not a phase has a handler: 4 after the
// first tick and 1 after all four.
TEST_F(ShapeTest, APhaseThatMovesOnHandsTheTickToTheNextPhaseThenTheTimerRuns) {
  S().stepTimer.count = 5;
  RunEventPhases(g(), stage_, kTestPhases);
  EXPECT_EQ(g_trace, (std::vector<int>{0, 11}));  // phase 1 entered (changed) in the same tick
  EXPECT_EQ(Phase(), 1);
  EXPECT_EQ(int32_t(S().stepTimer.count), 4);
  RunEventPhases(g(), stage_, kTestPhases);
  // Phase 1 stays current, so its second call no longer sees the changed flag and logs 10 instead
  // of 11.
  EXPECT_EQ(g_trace.back(), 10);
  // A phase without a row: only the timer.
  S().stepLatch.pending = 2;
  g_trace.clear();
  RunEventPhases(g(), stage_, kTestPhases);
  RunEventPhases(g(), stage_, kTestPhases);
  EXPECT_TRUE(g_trace.empty());
  EXPECT_EQ(Phase(), 2);
  EXPECT_EQ(int32_t(S().stepTimer.count), 1);
}

TEST_F(ShapeTest, SpawnerMakesTheTaskOnEntryThenWaitsThenMovesOn) {
  g_row = &kWaitingRow;
  RunEventPhases(g(), stage_, kSpawnPhases);
  const GuestAddr task = S().eventTask;
  ASSERT_NE(task, 0u);
  EXPECT_EQ(uint32_t(g().ref<StageTask>(task).stage), stage_);
  EXPECT_EQ(State().stageEvent, 7);
  // Stands in for the task having ended. With it gone, the wait alone decides: 1 holds phase 0,
  // then 0 lets the stage move to phase 1.
  S().eventTask = 0;
  g_wait = 1;
  RunEventPhases(g(), stage_, kSpawnPhases);
  EXPECT_EQ(Phase(), 0);
  g_wait = 0;
  RunEventPhases(g(), stage_, kSpawnPhases);
  EXPECT_EQ(Phase(), 1);
}

uint32_t g_steps = 0;
// Answers 0 after its first state and 1 in the second, so a run that repeats the step until it is
// nonzero calls it twice.
uint32_t TwoStateStep(Guest g, GuestAddr task) {
  ++g_steps;
  StageTask& t = g.ref<StageTask>(task);
  if (t.step.current == 0) {
    t.step.current = 1;
    return 0;
  }
  return 1;
}

TEST_F(ShapeTest, TaskRunAsksTheWatchedSlotsThenStepsTicksCountsAndEases) {
  // Sized for the derived task, since the results are read through that type further down,
  // although only the StageTask part is constructed.
  const GuestAddr task = Alloc(sizeof(StageType01Task1));
  StageTask::Construct(g(), task, stage_, 0);
  // Principals 0 to 4 sit in slots 3 to 7, so a mix-up between principal index and slot number
  // would show in the calls.
  for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = 3 + k;
  g().ref<StageTask>(task).timer.count = 3;
  // The centre is one speed step of 0x80000 short of halfway past nothing: a single run brings it
  // to 0x80000, half of the 0x100000 target.
  Window().targetCentre = 0x100000;
  Window().centreSpeed = 0x80000;
  // Slot 9 stands before slot 8 on purpose: the questions must follow the list's order, not the
  // slot numbers.
  const WatchedSlot watched[] = {kPrincipalWatches[0], kPrincipalWatches[1], kPrincipalWatches[2],
                                 kPrincipalWatches[3], kPrincipalWatches[4], ScriptSlot(9),
                                 ScriptSlot(8)};
  g_steps = 0;
  RunEventTask(g(), task, watched, TwoStateStep);
  EXPECT_EQ(asked_, (std::vector<Asked>{{stage_, 3, 1},
                                        {stage_, 4, 2},
                                        {stage_, 5, 3},
                                        {stage_, 6, 4},
                                        {stage_, 7, 5},
                                        {stage_, 9, 255},
                                        {stage_, 8, 255}}));
  const auto& results = g().ref<StageType01Task1>(task).results;
  // The fake's answers land in the result words in watch order: principal 0 in slot 3 gives 30,
  // principal 4 in slot 7 gives 70.
  for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(int32_t(results[k]), (3 + k) * 10);
  // Two steps but one run and one timer tick: state changes repeat the step inside the run without
  // counting again.
  EXPECT_EQ(g_steps, 2u);
  EXPECT_EQ(int32_t(g().ref<StageTask>(task).timer.count), 2);
  EXPECT_EQ(int32_t(g().ref<StageTask>(task).runs), 1);
  EXPECT_EQ(int32_t(Window().currentCentre), 0x80000);
}

// Logs slot and role as one number, 403 for slot 4 and role 3, and puts the slot's command word to
// rest at 1.
int32_t CommandTwo(Guest g, const SlotCommandCall& c) {
  g_trace.push_back(int(c.slot * 100 + c.role));
  SlotCommandOf(g, c.stage, c.slot) = 1;
  return 1;
}
int32_t CommandThree(Guest, const SlotCommandCall&) {
  g_trace.push_back(3);
  return 3;
}
// Entry 0 serves command 2, because 0 and 1 are rest states. Two entries thus cover commands 2 and
// 3, and command 4 is already past the end.
constexpr SlotCommand kTwoCommands[] = {CommandTwo, CommandThree};

TEST_F(ShapeTest, InterpreterFrame) {
  // Slot 4 alone gets a fighter, which is what makes slot 5 the empty one in the cases.
  Put(4);
  struct Case {
    int32_t slot;
    int32_t command;
    int32_t result;
    std::vector<int> ran;
  };
  const Case cases[] = {
      {5, 2, -1, {}},    // an empty slot
      {40, 2, -1, {}},   // a slot outside the table
      {-1, 2, -1, {}},   //
      {4, 0, 0, {}},     // rest states answer their word
      {4, 1, 1, {}},     //
      {4, 10, 10, {}},   //
      {4, 4, 4, {}},     // past this table's two commands
      {4, 2, 1, {403}},  //
      {4, 3, 3, {3}},    //
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.slot << " " << c.command);
    g_trace.clear();
    // Slots 40 and -1 have no command word, so writing one for them would land outside the block's
    // 24.
    if (c.slot >= 0 && c.slot < 24) Block().commands[c.slot] = c.command;
    EXPECT_EQ(RunSlotCommands(g(), stage_, c.slot, 3, kTwoCommands), c.result);
    EXPECT_EQ(g_trace, c.ran);
  }
}

TEST_F(ShapeTest, UpkeepRowsByType) {
  struct Case {
    const char* type;
    const PrincipalUpkeepRow& row;
    uint32_t actionSlot;
    uint8_t leavesArea;
  };
  const Case cases[] = {
      {"0", kType00Upkeep, Fighter::kSlotStartAction, 0},
      {"1", kType01Upkeep, Fighter::kSlotRequestAction, 1},
      {"2", kType02Upkeep, Fighter::kSlotRequestAction, 1},
  };
  // Principal 0 is looked up through this slot number, so the fighter has to be placed in slot 3.
  S().principalSlots[0] = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const GuestAddr f = Put(3);
    // Cleared after the fighter is placed, so that only the calls made by the upkeep are counted.
    slot_calls_.clear();
    RunPrincipalUpkeep(g(), stage_, c.row);
    ASSERT_EQ(CallsOf(c.actionSlot).size(), 1u);
    EXPECT_EQ(CallsOf(c.actionSlot)[0].r4, 105u);
    EXPECT_EQ(O(f).actor.areaExempt, c.leavesArea);
    EXPECT_EQ(O(f).actor.command, 9);
  }
  // No fighter in the principal slot: nothing.
  PlaceInSlot(3, 0);
  slot_calls_.clear();
  RunPrincipalUpkeep(g(), stage_, kType01Upkeep);
  EXPECT_TRUE(slot_calls_.empty());
}

TEST_F(ShapeTest, GettersAnswerTheirRowsAtTheirAddresses) {
  // Two getters answer a word loaded from the image rather than a fixed address, so recognisable
  // values are planted where they read.
  image().U32(0x823283E4, 0x11223344);
  image().U32(0x82329DF4, 0x55667788);
  struct Row {
    GuestAddr at;
    uint32_t answer;
  };
  // Written out by hand from the stage types' image tables, apart from the code's rows.
  const Row rows[] = {
      {0x82570C98, 0x82921858}, {0x82570CA8, 0x11223344}, {0x82570CB8, 0x823283E8},
      {0x82570CC8, 0x823283F0}, {0x82570CD8, 0x82328400}, {0x82570CE8, 0x82328418},
      {0x82570CF8, 0x8292184C}, {0x82570D08, 0x82921898}, {0x82570D18, 0x82328424},
      {0x82570D28, 0x82328680}, {0x8257A118, 7},          {0x8257A120, 0x82921A10},
      {0x8257A130, 0x55667788}, {0x8257A140, 0x82329F14}, {0x8257A150, 0x82329F1C},
      {0x8257A160, 0x82329F2C}, {0x8257A170, 0x82329F44}, {0x8257A180, 0x82921A04},
      {0x8257A190, 0x82921A70}, {0x8257A1A0, 0x82329F58}, {0x8257A1B0, 0x8232B068},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.at);
    // Each getter is entered by its guest address, which checks its registration there as well as
    // its answer.
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), r.at), r.answer);
  }
  EXPECT_EQ(ReturnConstant7Address, 0x8257A118u);
}

TEST_F(ShapeTest, FinishedTestsAnswerOnlyAtTheirFinalState) {
  struct Row {
    GuestAddr at;
    int16_t finalState;
  };
  const Row rows[] = {{0x825C0BD0, 4}, {0x82583D80, 5}, {0x82586DB0, 6},
                      {0x825C0C00, 7}, {0x82585F70, 8}, {0x82586D98, 13}};
  const GuestAddr task = Alloc(sizeof(StageTask));
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << r.at);
    // The states on both sides are tried too, so a test written as "at least" or "at most" would
    // fail: for final state 4, states 3, 4 and 5 answer 0, 1 and 0.
    for (int16_t state : {int16_t(r.finalState - 1), r.finalState, int16_t(r.finalState + 1)}) {
      g().ref<StageTask>(task).step.current = state;
      EXPECT_EQ(rex::CallGuest<uint32_t>(g(), r.at, task), state == r.finalState ? 1u : 0u);
    }
  }
  // Every row of the one table is entered and answers at its own state alone.
  for (const FinishedTestRow& row : kFinishedTests) {
    SCOPED_TRACE(testing::Message() << std::hex << row.address);
    for (int16_t state : {int16_t(row.step - 1), row.step, int16_t(row.step + 1)}) {
      g().ref<StageTask>(task).step.current = state;
      EXPECT_EQ(rex::CallGuest<uint32_t>(g(), row.address, task), state == row.step ? 1u : 0u);
    }
  }
}

// A final state finds its one row at compile time: the test of state 12 that type 13's code holds,
// the one of state 9 beside type 3's, the one of state 16 that type 48's script never reaches.
static_assert(kFinishedTestAt<12> == 0x8258A0D8);
static_assert(kFinishedTestAt<9> == 0x82575370);
static_assert(kFinishedTestAt<16> == 0x825B9878);
static_assert(kFinishedTests[kFinishedTestIndex<5>].address == 0x82583D80);

// The party's lines: the lead line, the speaker's own line for roles 1 to the last principal (5),
// none for role 0 or past the principals, then the closing line where there is one.
TEST_F(ShapeTest, TheRoleLinesByEveryRole) {
  // The lead line is 1 and a principal's own line is the lead plus the role, so role 3 says 1, 4
  // and then the close. A close of 0 adds no line.
  struct Case {
    uint32_t role, close;
    std::vector<uint32_t> lines;
  } cases[] = {
      {0, 7, {1, 7}},    {1, 7, {1, 2, 7}}, {2, 7, {1, 3, 7}}, {3, 7, {1, 4, 7}},
      {4, 7, {1, 5, 7}}, {5, 7, {1, 6, 7}}, {6, 7, {1, 7}},    {5, 0, {1, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    // Drains messages left from before, so the later take holds this case's lines alone.
    TakeMessages();
    // A value other than 1, so the check below proves that the call itself put the command to
    // rest.
    Block().commands[4] = 9;
    EXPECT_EQ(party::SayRoleLines(g(), {.stage = stage_, .slot = 4, .role = c.role, .fighter = 0},
                                  1, c.close),
              1);
    EXPECT_EQ(Block().commands[4], 1);
    EXPECT_EQ(TakeMessages(), c.lines);
  }
}

}  // namespace
}  // namespace qf::test
