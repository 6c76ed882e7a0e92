// Stage type 31: the class and its phases (area 4, the marks of phase 1), both event scripts with
// their routes, and the slot command interpreter.
#include <gtest/gtest.h>

#include <cstddef>
#include <tuple>
#include <vector>

#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "rex/ppc/numeric.h"
#include "stages/types_21_33/stage_type_31.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

// Checks one stage class against a fake guest: its phases, its two event scripts and the
// interpreter that carries out the commands those scripts write into fighter slots. The fixture
// plants slots, window, view, fader and game state in guest memory, runs one tick, step or
// command, and reads back what changed. Phase tests go through Advance, script tests plant a task
// state and its result words, and interpreter tests call RunSlotCommands directly. A command is a
// pair A and B per slot; its answer is what the scripts wait on. The last test compares the static
// tables with values written out by hand.
constexpr int32_t kCentre = Fixed16(600);
constexpr GuestAddr kFinished4 = kFinishedTestAt<4>;
constexpr GuestAddr kFinished16Word = 0x825AE8B0;  // what the image's word names (no routine)

// Adds to the event stage fixture what this class needs: a script task whose area can be set, fake
// replies for the fighter calls behind commands 7, 10 and 11, and helpers for the progress marks.
class Type31Test : public EventStageTest {
 protected:
  // The base gets the stage's table with the four entries it overrides, the run and finished-test
  // entries of both task tables, and kinds 15 and 19, the two that event 2 spawns.
  Type31Test()
      : EventStageTest(
            StageType31::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType31::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, StageType31::GetStageTypeAddress},
             {Stage::kSlotRunSteps, StageType31::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, StageType31::RunSlotCommandsAddress}},
            {{StageType31Task1::kVTable, TaskSlots(StageType31Task1::RunAddress, kFinished4)},
             {StageType31Task2::kVTable, TaskSlots(StageType31Task2::RunAddress, kFinished16Word)}},
            {15, 19}) {
    Window().targetCentre = kCentre;
    S().scriptTask = Alloc(sizeof(StageScriptTask));
    // The move-to call answers 1 while moving_ is set and 0 otherwise, so a test decides on which
    // call a fighter has arrived.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
    const GuestAddr run_on = NextFakeAddress();
    // Stands in for the fighter's run-on method: it counts its calls and answers 0 in r3, the
    // guest's return register.
    Fake(run_on, [this](Guest t) {
      ++runs_on_;
      t.ctx.r3.u64 = 0;
    });
    // Table entries are 4-byte guest addresses, hence the factor 4. This replaces the entry in the
    // fighters' fake table, so it must be in place before a command runs a fighter on.
    g().set_u32(vtable_ + 4 * Fighter::kSlotRunOn, run_on);
    // Each kind the stage marks has its own progress bit (GameState +941 set, so they are written).
    State().difficulty = 1;
    // The codes are 16-bit, one per kind. Each kind gets its own number as its code, so no two of
    // these six share a bit and a mark made for the wrong kind shows up.
    for (uint32_t kind : {39u, 40u, 41u, 42u, 43u, 46u}) {
      image().U16(kKindProgressCodes + 2 * kind, uint16_t(kind));
    }
  }
  // Sets the area the stage reads from its script task. The task is allocated in the constructor,
  // so this works without further setup.
  void AreaAt(int32_t area) { g().ref<StageScriptTask>(S().scriptTask).recordIndex = area; }
  // Writes a fresh A and B for the slot, then interprets it once. Use Again for the following
  // frames, since calling Run again would reset B and restart a countdown.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = kScriptRole) {
    Command(slot, a, b);
    return Again(slot, role);
  }
  // Interprets the slot's command as the last call left it, with A and B carried over, and returns
  // the answer.
  int32_t Again(uint32_t slot, uint32_t role = kScriptRole) {
    return StageType31::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  // The marks of phase 1 in kind order, 39 first. Kind 46 is left out because phase 0 makes that
  // mark, and the tests check it separately.
  std::vector<bool> EndMarks() {
    std::vector<bool> out;
    for (uint32_t kind : {39u, 40u, 41u, 42u, 43u}) out.push_back(Marked(kind));
    return out;
  }
  // Marks stay set once made, so they must be cleared before a tick for the test to tell whether
  // that tick made them.
  void ClearMarks() {
    for (auto& w : ProgressDataView(g()).kindBits) w = 0;
  }
  uint32_t InputWord2(GuestAddr f) { return g().u32(Fighter::InputWord2Address(g(), f)); }

  bool moving_ = false;
  int runs_on_ = 0;
};

TEST_F(Type31Test, CreateStageBuildsThePlainClassAndTheGettersAnswerTheirRecords) {
  ExpectCreatedOverUsedBlock(g(), 31, kStageSize, StageType31::kVTable,
                             StageType31::DeletingDestructorAddress);
  // The flag tells how a getter answers: with true it returns the word stored at the listed
  // address, with false the listed number itself.
  ExpectListedGetters(g(), image(),
                      {{0x825AE380, 31, false},
                       {0x825AE388, 15569, false},
                       {0x825AE390, 0x82922998, false},
                       {0x825AE3A0, 0x82337DD4, true},
                       {0x825AE3B0, 0x82338178, false},
                       {0x825AE3C0, 0x82338180, false},
                       {0x825AE3D0, 0x82338190, false},
                       {0x825AE3E0, 0x823381A8, false},
                       {0x825AE3F0, 0x8292298C, false},
                       {0x825AE400, 0x829229D8, false},
                       {0x825AE410, 0x823381B8, false},
                       {0x825AE420, 0x823384D0, false}});
}

TEST_F(Type31Test, Phase0WaitsForArea4WithNoEnemyThenMarksKind46AndMakesEvent2) {
  // A half-width other than 0 is planted so that the 0 expected after the tick can only come from
  // building event 1.
  Window().targetHalfWidth = Fixed16(50);
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(
      (std::tuple{g().u32(Task()), int(State().stageEvent), int32_t(Window().targetHalfWidth)}),
      (std::tuple{StageType31Task1::kVTable, 1, 0}));
  // The phase does not look for its end while its task exists, so the task has to go before the
  // area and enemy conditions can be tried.
  DropTask();
  AreaAt(3);  // no enemy, but not yet area 4
  Advance();
  EXPECT_EQ((std::tuple{Phase(), Marked(46)}), (std::tuple{StageType31::kOpening, false}));
  AreaAt(4);
  // Area 4 is reached but a fighter in slot 31 remains, so the phase must hold. Emptying that slot
  // is the only change before the next tick.
  Put(31);
  Advance();
  EXPECT_EQ(Phase(), StageType31::kOpening);
  PlaceInSlot(31, 0);
  Advance();
  ASSERT_NE(Task(), 0u);
  // All of this happens in a single tick: kind 46 is marked, the phase moves on, and event 2's
  // task is built with its event number. There is no idle tick between the two events.
  EXPECT_EQ((std::tuple{Phase(), Marked(46), g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType31::kGroup, true, StageType31Task2::kVTable, 2}));
  ExpectTasksBuiltOverJunk({{sizeof(StageType31Task1), StageType31Task1::Construct, 0},
                            {sizeof(StageType31Task2), StageType31Task2::Construct, 0}});
}

TEST_F(Type31Test, Phase1MarksKinds39To43OnEveryTickWhileTheResultHasBit7) {
  InPhase(StageType31::kGroup);
  // The latch makes the next tick count as the entry to the phase, which builds the task. Later
  // ticks of the phase take the other path and look at the result.
  S().stepLatch.first = 1;  // entered on this tick: the task, no marks
  // As a byte -1 is 0xFF, so bit 7 is already set on entry. The missing marks on that tick
  // therefore come from the entry path and not from the result.
  State().scriptByte945 = -1;
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(EndMarks(), (std::vector<bool>(5, false)));
  Advance();  // while the task runs
  EXPECT_EQ(EndMarks(), (std::vector<bool>(5, true)));
  ClearMarks();
  // 0x7F has every bit but bit 7, so a nonzero result alone is not enough to make the marks.
  State().scriptByte945 = 0x7F;
  Advance();
  EXPECT_EQ(EndMarks(), (std::vector<bool>(5, false)));
  // -2 is 0xFE, the result route 46 of event 2 leaves. Bit 7 is set there too, so both endings, -1
  // and -2, make the marks.
  State().scriptByte945 = -2;
  DropTask();
  Advance();
  // The tick that finds the task gone still makes the marks before the phase is left, so a script
  // that sets its result in its last state does not lose them.
  EXPECT_EQ((std::tuple{EndMarks(), Phase()}),
            (std::tuple{std::vector<bool>(5, true), StageType31::kDone}));
  ClearMarks();
  Advance();  // phase 2 has no routine
  EXPECT_EQ(EndMarks(), (std::vector<bool>(5, false)));
}

TEST_F(Type31Test, WithoutMemoryEvent2IsTriedAgainWithNoEventNumber) {
  InPhase(StageType31::kGroup);
  S().stepLatch.first = 1;
  // Both ticks fail to allocate: the entry and one retry. The phase must stay, and the event
  // number must be 0 while no task stands behind it.
  heap().FailAll(true);
  Advance();
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}),
            (std::tuple{StageType31::kGroup, 0u, 0}));
  // The first tick with memory builds the task without the latch being set again, so the retry
  // does not depend on the entry tick.
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(int(State().stageEvent), 2);
}

TEST_F(Type31Test, TheTasksEndInStates4And16AndEvent2AsksSlots8To13) {
  WithTask<StageType31Task1>(0);
  ExpectFinishedIn(Task(), {{StageType31Task1::kVTable, 4}, {StageType31Task2::kVTable, 16}});
  WithTask<StageType31Task2>(16);
  for (uint32_t slot : {8u, 10u, 11u, 13u}) Put(slot);
  // Each slot gets 12 plus its number, values the interpreter returns unchanged: slot 8 answers 20
  // and slot 10 answers 22. Slot 9 is empty and gives -1. Slots 11 and 13 answer too, but no
  // result word takes their answers.
  for (uint32_t slot = 8; slot <= 13; ++slot) Command(slot, 12 + int32_t(slot), 0);
  Step();
  EXPECT_EQ(Results<StageType31Task2>(),
            (std::vector<int32_t>{-1, -1, -1, -1, -1, -1, 20, -1, 22}));
}

// --- Event 1 --------------------------------------------------------------------------------

TEST_F(Type31Test, Event1WalksThePartyInAndHandsOverAfter80Ticks) {
  WithTask<StageType31Task1>(0);
  // A leftover count, planted so that the 0 read after the step shows that state 0 resets it.
  Block().tickCountdown = 9;
  StepOnly<StageType31Task1>();
  EXPECT_EQ((std::tuple{As({0, 1, 2}), N(), Requested()}),
            (std::tuple{std::vector<int32_t>{5, 5, 5}, 0, int16_t(1)}));
  // Slot 0's result 6 means it is still walking in, and 1 means it has finished. State 1 needs
  // both that 1 and an idle fader, so each condition is held back in turn.
  TaskAs<StageType31Task1>().results[0] = 6;
  StepOnly<StageType31Task1>();
  TaskAs<StageType31Task1>().results[0] = 1;
  S().stageFader.idle = 0;
  StepOnly<StageType31Task1>();
  EXPECT_EQ(Requested(), 1);
  S().stageFader.idle = 1;
  StepOnly<StageType31Task1>();
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{80, int16_t(2)}));
  EXPECT_EQ(StepsIn<StageType31Task1>(2), 80);
  // Slots 1 and 2 get command 3, while slot 0 keeps the 5 from state 0, which shows that nothing
  // was written to it.
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{5, 3, 3}));  // no command 3 for slot 0
  // The event number is planted again so that the 0 expected after the last step is seen to be
  // written by that step.
  State().stageEvent = 1;
  StepOnly<StageType31Task1>();
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(State().scriptByte947), Requested()}),
            (std::tuple{0, 255, int16_t(4)}));
}

// --- Event 2 --------------------------------------------------------------------------------

TEST_F(Type31Test, Event2BringsTheGroupOnAndMovesTheWindowOn) {
  WithTask<StageType31Task2>(0);
  Window().targetCentre = kCentre;
  Window().targetHalfWidth = Fixed16(40);
  StepOnly<StageType31Task2>();
  const std::vector<Spawn> s = Spawns();
  ASSERT_EQ(s.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    // The first three are kind 19 with value 0 in slots 8 to 10, the next three kind 15 with value
    // 3 in slots 11 to 13. All start at the same point; command 5 then places each by its slot.
    EXPECT_EQ((std::tuple{s[k].kind, s[k].slot, s[k].x, s[k].z, s[k].level, s[k].value}),
              (std::tuple{k < 3 ? 19u : 15u, uint32_t(8 + k), Fixed16(1512), 0, uint8_t(15),
                          int16_t(k < 3 ? 0 : 3)}));
  }
  // The window's target moves from 600 to 984, and the party gets command 2 with 984 as B, the x
  // to walk to. The group gets command 5, which puts it in place on its first call.
  EXPECT_EQ((std::tuple{int32_t(View().scrollRight), int32_t(Window().targetCentre), Bs({0, 1, 2}),
                        As({0, 1, 2}), As({8, 9, 10, 11, 12, 13}),
                        int32_t(Window().targetHalfWidth), int32_t(Window().centreSpeed)}),
            (std::tuple{0x70000000, kCentre + Fixed16(384),
                        std::vector<int32_t>(3, kCentre + Fixed16(384)), std::vector<int32_t>(3, 2),
                        std::vector<int32_t>(6, 5), 0, Fixed16(2)}));
  StepOnly<StageType31Task2>();
  EXPECT_EQ(Requested(), 1);
  // State 1 waits for the window to arrive, so the step above stays in 1. Setting the current
  // centre to the target of 984 lets it go on.
  Window().currentCentre = kCentre + Fixed16(384);
  StepOnly<StageType31Task2>();
  EXPECT_EQ((std::tuple{As({0, 1, 2}), Requested()}),
            (std::tuple{std::vector<int32_t>(3, 7), int16_t(2)}));
  StepOnly<StageType31Task2>();
  EXPECT_EQ((std::tuple{TakeMessages(), Requested()}),
            (std::tuple{std::vector<uint32_t>{1}, int16_t(3)}));
  StepOnly<StageType31Task2>();
  EXPECT_EQ(Requested(), 4);
}

TEST_F(Type31Test, Event2BranchesOnTheVariantAndAnotherVariantKeepsAskingEveryTick) {
  struct Case {
    int8_t variant;
    int16_t next;
  };
  // The last case has no route: the state stays 4. The other three show which state each variant
  // leads to.
  for (const Case& c : {Case{38, 5}, Case{41, 8}, Case{46, 10}, Case{40, 4}}) {
    SCOPED_TRACE(int(c.variant));
    State().nextStageType = uint8_t(c.variant);
    WithTask<StageType31Task2>(4);
    S().banner.state.current = 1;
    StepOnly<StageType31Task2>();
    EXPECT_EQ(A(1), 0);
    S().banner.state.current = StageBanner::kIdle;
    StepOnly<StageType31Task2>();
    EXPECT_EQ((std::tuple{A(1), Requested()}), (std::tuple{9, c.next}));
    // Clears the command just given. With a route chosen the next step leaves it at 0, but variant
    // 40 is still in state 4 and gives command 9 again.
    Command(1, 0);
    StepOnly<StageType31Task2>();
    EXPECT_EQ(A(1), c.next == 4 ? 9 : 0);
  }
}

TEST_F(Type31Test, Event2sRoutes38And41SendTheGroupOffThenTheParty) {
  for (int16_t route : {int16_t(5), int16_t(8)}) {
    SCOPED_TRACE(route);
    State().scriptByte945 = 0;
    WithTask<StageType31Task2>(route);
    // A message is still in the window, so the group must not be sent off yet. Taking the messages
    // makes the window idle.
    Busy();
    StepOnly<StageType31Task2>();
    EXPECT_EQ(A(8), 0);
    TakeMessages();
    StepOnly<StageType31Task2>();
    // B is the number of calls each fighter waits before it runs, so they leave staggered: slot 9
    // first after 8, then slot 8 after 24, and slot 10 last after 48.
    EXPECT_EQ((std::tuple{Bs({8, 9, 10}), As({8, 9, 10}), Requested()}),
              (std::tuple{std::vector<int32_t>{24, 8, 48}, std::vector<int32_t>{10, 10, 10},
                          int16_t(route + 1)}));
    Put(10);
    Command(10, 10, 5);
    Step();
    EXPECT_EQ(Requested(), route + 1);  // slot 10 still there
    // An empty slot answers -1, which is how the script learns that the last runner has left.
    PlaceInSlot(10, 0);
    Step();
    // Route 5 has one more message and a wait for the window before the party goes. Route 8 sends
    // the party off on the same step that finds slot 10 empty.
    if (route == 5) {
      EXPECT_EQ((std::tuple{TakeMessages(), Requested()}),
                (std::tuple{std::vector<uint32_t>{7}, int16_t(7)}));
      Busy();
      StepOnly<StageType31Task2>();
      EXPECT_EQ(Requested(), 7);
      TakeMessages();
      StepOnly<StageType31Task2>();
    }
    EXPECT_EQ((std::tuple{As({0, 1, 2}), N(), Requested()}),
              (std::tuple{std::vector<int32_t>(3, 11), 64, int16_t(15)}));
    EXPECT_EQ(StepsIn<StageType31Task2>(15), 64);
    EXPECT_EQ((std::tuple{int(State().scriptByte945), Requested()}), (std::tuple{-1, int16_t(16)}));
  }
}

TEST_F(Type31Test, Event2sRoute46ClosesOnTheFaderWithResult254) {
  WithTask<StageType31Task2>(10);
  StepOnly<StageType31Task2>();
  EXPECT_EQ(As({8, 9, 10}), (std::vector<int32_t>(3, 10)));
  // Plants the answer of an empty slot 10 directly, since StepOnly works from the result words as
  // they stand.
  TaskAs<StageType31Task2>().results[StageType31Task2::kSlot10] = -1;
  StepOnly<StageType31Task2>();
  EXPECT_EQ((std::tuple{TakeMessages(), N(), Requested()}),
            (std::tuple{std::vector<uint32_t>{8}, 64, int16_t(12)}));
  // The count runs only on ticks with the window idle.
  Busy();
  for (int k = 0; k < 5; ++k) StepOnly<StageType31Task2>();
  EXPECT_EQ(N(), 64);
  TakeMessages();
  EXPECT_EQ(StepsIn<StageType31Task2>(12), 64);
  EXPECT_EQ(int(S().exitFadeAlternate), 1);
  // A busy fader holds the script in state 13. Only once it is idle do the next two steps reach
  // the finished state.
  S().stageFader.idle = 0;
  StepOnly<StageType31Task2>();
  EXPECT_EQ(Requested(), 13);
  S().stageFader.idle = 1;
  StepOnly<StageType31Task2>();
  StepOnly<StageType31Task2>();
  // Slot 0 gets no command here. The result -2 is 254 as a byte, and it keeps bit 7, which phase 1
  // tests.
  EXPECT_EQ((std::tuple{As({0, 1, 2}), int(State().scriptByte945), Requested()}),
            (std::tuple{std::vector<int32_t>{0, 4, 4}, -2, int16_t(16)}));
}

// --- The interpreter ------------------------------------------------------------------------

TEST_F(Type31Test, AnEmptySlotAnswersMinus1AndCommandsOutside2To11AnswerAsTheyStand) {
  ExpectEmptySlotsAndRestValues([this](uint32_t slot) { return Again(slot); });
}

TEST_F(Type31Test, Command5PlacesEachSlotByItsEntryRow) {
  struct Row {
    uint32_t slot;
    int boxLists, gauge;
    int32_t x, z;
    int facing;
    int32_t next;
  };
  // Unchanged fields keep the planted 7 (box lists), 5 (gauge A) and 0 (facing).
  const Row rows[] = {
      {0, 7, 5, kCentre - Fixed16(320), 0, 0, 6},
      {1, 7, 5, kCentre - Fixed16(256), 0, 0, 6},
      {2, 7, 5, kCentre - Fixed16(256), Fixed16(96), 0, 6},
      {3, 7, 5, Fixed16(5), Fixed16(6), 0, 1},
      {4, 7, 5, Fixed16(5), Fixed16(6), 0, 1},
      {5, 7, 5, Fixed16(5), Fixed16(6), 0, 1},
      {6, 7, 5, Fixed16(5), Fixed16(6), 0, 1},
      {7, 7, 5, Fixed16(5), Fixed16(6), 0, 1},
      {8, 255, 5, kCentre + Fixed16(80), 0, 1, 8},
      {9, 255, 5, kCentre + Fixed16(16), Fixed16(96), 1, 8},
      {10, 255, 5, kCentre + Fixed16(128), Fixed16(192), 1, 8},
      {11, 255, 0, kCentre + Fixed16(32), 0, 0, 1},
      {12, 255, 0, kCentre - Fixed16(32), Fixed16(96), 0, 1},
      {13, 255, 0, kCentre + Fixed16(80), Fixed16(192), 0, 1},
      {14, 7, 5, Fixed16(5), Fixed16(6), 0, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.slot);
    // Every fighter starts at (5, 6), so a slot that has no entry point is recognised by keeping
    // that position.
    const GuestAddr f = At(r.slot, Fixed16(5), Fixed16(6));
    GameObject& o = O(f);
    o.actor.areaFlags = 3;
    o.small.boxLists = 7;
    o.actor.gaugeA = 5;
    EXPECT_EQ(Run(r.slot, 5, 9), r.next);
    // B becomes 160 for every slot, the frame count command 6 walks for. Slot 0 starts at 600 -
    // 320 = 280 and ends at 440; slots 1 and 2 start at 344 and end at 504. Those are the x values
    // command 7 uses for them.
    EXPECT_EQ((std::tuple{int(o.actor.areaFlags), B(r.slot), int(o.small.boxLists),
                          int(o.actor.gaugeA), X(f), Z(f), int(o.body.facing), A(r.slot)}),
              (std::tuple{0, 160, r.boxLists, r.gauge, r.x, r.z, r.facing, r.next}));
  }
  // Role 3: slot 6 takes the fighter's place, whatever the slot; without slot 6 only it moves.
  const GuestAddr f6 = At(6, 0, 0);
  // Slot 9 is asked with role 3, but slot 6 is moved to slot 9's entry point, 600 + 16 = 616 at
  // depth 96.
  Run(9, 5, 0, 3);
  EXPECT_EQ((std::tuple{X(f6), Z(f6)}), (std::tuple{kCentre + Fixed16(16), Fixed16(96)}));
  PlaceInSlot(6, 0);
  // With slot 6 empty there is nobody to place, yet the command still moves on to 6, so a script
  // waiting on it does not hang.
  EXPECT_EQ(Run(1, 5, 0, 3), 6);
}

TEST_F(Type31Test, Command6WalksIn160FramesAtOneAndStopsInAction1) {
  const GuestAddr f = Put(0);
  Command(0, 6, 160);
  int calls = 0;
  // The walk should end after 160 calls. The limit of 300 keeps a countdown that never ends from
  // hanging the test.
  while (A(0) == 6 && calls < 300) {
    const int32_t answer = Again(0);
    EXPECT_EQ(answer, A(0));
    if (calls == 0) {
      EXPECT_EQ(int32_t(O(f).body.velocity[0]), Fixed16(1));
    }
    // Reports the walk as under way. The interpreter then does not start action 2 again, and the
    // list of started actions holds one walk and one stop.
    actions_[f] = 2;
    ++calls;
  }
  // The stop's cleared start takes the speed back.
  EXPECT_EQ((std::tuple{calls, A(0), B(0), ActionsStarted(), int32_t(O(f).body.velocity[0])}),
            (std::tuple{160, 1, 0, std::vector<uint32_t>{2, 1}, 0}));
}

TEST_F(Type31Test, Command7WalksToTheFormationAndASlotWithoutAPointHasArrived) {
  struct Case {
    uint32_t slot;
    int32_t x, z;
  };
  for (const Case& c : {Case{0, kCentre - Fixed16(160), 0}, Case{1, kCentre - Fixed16(96), 0},
                        Case{2, kCentre - Fixed16(96), Fixed16(96)}}) {
    SCOPED_TRACE(c.slot);
    slot_calls_.clear();
    Put(c.slot);
    moving_ = true;
    EXPECT_EQ(Run(c.slot, 7, 3), 7);
    moving_ = false;
    EXPECT_EQ(Again(c.slot), 2);
    const std::vector<SlotCall> moves = CallsOf(stage_fighter::kSlotMoveTo);
    ASSERT_EQ(moves.size(), 2u);
    // Both calls ask for the slot's own formation point. B, planted as 3, now holds the centre,
    // ready for command 2, which takes B as the x to go to.
    EXPECT_EQ((std::tuple{int32_t(moves[1].r4), int32_t(moves[1].r5), B(c.slot)}),
              (std::tuple{c.x, c.z, kCentre}));
  }
  slot_calls_.clear();
  const GuestAddr f = At(4, Fixed16(5), Fixed16(6));
  moving_ = true;
  // The move-to fake would answer that the fighter is still moving, but slot 4 has no point, so
  // the call is never made and the command passes to 2 at once.
  EXPECT_EQ(Run(4, 7, 3), 2);
  EXPECT_EQ((std::tuple{CallsOf(stage_fighter::kSlotMoveTo).size(), B(4), X(f), Z(f)}),
            (std::tuple{size_t(0), kCentre, Fixed16(5), Fixed16(6)}));
}

TEST_F(Type31Test, Command8HoldsInputOnceInViewAndFinishesOnceTheFighterActs) {
  const GuestAddr f = At(8, Fixed16(1001));
  EXPECT_EQ(Run(8, 8), 8);
  EXPECT_EQ(InputWord2(f), 0u);
  // 1000 is the last x that counts as in view; at 1001 no input was held. The command stays until
  // the fighter leaves its idle action.
  O(f).body.position[0] = Fixed16(1000);
  EXPECT_EQ(Again(8), 8);  // still idle
  EXPECT_EQ(InputWord2(f), 0x200u);
  actions_[f] = 22;
  EXPECT_EQ(Again(8), 1);
}

TEST_F(Type31Test, Command9IsConsumedBeforeTheWindowTest) {
  Put(2);
  Busy();
  // The window is busy with message 99, so message 4 is dropped, yet the command still answers 1.
  // It is used up whether or not its message could be shown.
  EXPECT_EQ(Run(2, 9, 0, 3), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{99}));
  EXPECT_EQ(Run(2, 9, 0, 3), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{4}));
  // With the script role the window is idle and still no message comes, so the message depends on
  // the role.
  EXPECT_EQ(Run(2, 9, 0, kScriptRole), 1);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Type31Test, Command10WaitsBThenRunsLeftAndLeavesPastTheLeftEdge) {
  const GuestAddr f = At(9, Fixed16(300));
  // B counts 3, 2, 1, 0 over three calls. The first two only wait, and the third starts the run.
  EXPECT_EQ(Run(9, 10, 3), 10);
  EXPECT_EQ(Again(9), 10);
  EXPECT_TRUE(ActionsStarted().empty());
  EXPECT_EQ(Again(9), 10);  // B reaches 0: the run starts, and goes on in the same call
  EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).body.facing), int32_t(O(f).body.velocity[0]),
                        runs_on_}),
            (std::tuple{std::vector<uint32_t>{23}, 1, Fixed16(5), 1}));
  actions_[f] = 23;
  // The edge lies 192 left of 100, at -92. One fixed-point unit to its right the run goes on;
  // exactly on it the fighter leaves.
  O(f).body.position[0] = Fixed16(100) - Fixed16(192) + 1;
  EXPECT_EQ(Again(9), 10);
  O(f).body.position[0] = Fixed16(100) - Fixed16(192);
  EXPECT_EQ(Again(9), 12);
  // Leaving sets the finished flag and A to 12, which the interpreter passes through unchanged.
  // The run was started once in all, not once per call.
  EXPECT_EQ((std::tuple{int(O(f).finished), B(9), A(9), ActionsStarted().size()}),
            (std::tuple{1, 0, 12, size_t(1)}));
}

TEST_F(Type31Test, Command11RunsRightAndStopsPastTheRightEdge) {
  const GuestAddr f = At(1, Fixed16(900));
  // Faces the fighter left first, so that the 0 expected after the call shows the command turning
  // it right.
  O(f).body.facing = 1;
  EXPECT_EQ(Run(1, 11), 11);
  EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).body.facing), int32_t(O(f).body.velocity[0])}),
            (std::tuple{std::vector<uint32_t>{23}, 0, Fixed16(5)}));
  actions_[f] = 23;
  // The right edge is 192 beyond 1000, at 1192, and here too the exact edge counts as past. Unlike
  // command 10, this one stops the fighter with action 16 and answers 1.
  O(f).body.position[0] = Fixed16(1192) - 1;
  EXPECT_EQ(Again(1), 11);
  O(f).body.position[0] = Fixed16(1192);
  EXPECT_EQ(Again(1), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{23, 16}));
}

TEST_F(Type31Test, TheShortCommands) {
  const GuestAddr f = Put(1);
  EXPECT_EQ(Run(1, 2, Fixed16(700)), 1);  // idle: the turn at once
  EXPECT_EQ(int32_t(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4), Fixed16(700));
  actions_[f] = 1;
  EXPECT_EQ(Run(1, 3), 1);
  EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).actor.command)}),
            (std::tuple{std::vector<uint32_t>{3}, 2}));
  EXPECT_EQ(Run(1, 4), 1);
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type31Rows, EveryRowWhole) {
  // Slot 0 and the five principals; event 2 then slots 8 to 10 (role 255) into result words 6 to
  // 8 and slots 11 to 13 with their answers dropped.
  const auto opening = WithPrincipals({});
  // Each added row names a slot, the role it is asked with and the result word for its answer,
  // where -1 drops the answer. Event 2 can therefore wait on slots 8 to 10 but never on 11 to 13.
  const auto group = WithPrincipals({{-1, 8, 255, 6},
                                     {-1, 9, 255, 7},
                                     {-1, 10, 255, 8},
                                     {-1, 11, 255, -1},
                                     {-1, 12, 255, -1},
                                     {-1, 13, 255, -1}});
  // clang-format off
  // Event 1 builds its task itself (the window's half-width closed), so its row names no constructor.
  const EventTaskRow<StageType31Task1> task1[] = {
      {.construct = 0, .run = 0x825AF720, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = opening, .step = StageType31Task1::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType31Task2> task2[] = {
      {.construct = 0x825AE4A8, .run = 0x825AF850, .table = 0x82337D50, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = group, .step = StageType31Task2::Step, .upkeep = nullptr}};
  // Event 2's spawner (the marks while the stage is over) is a routine of its own.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 72, .construct = StageType31Task1::Construct, .wait = StageType31::AwaitArea4Clear,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825AE570}};
  // Phases 0 and 1 have a routine and phase 2 has none, which is why the stage does nothing once
  // it reaches kDone.
  const EventPhaseRow phases[] = {{0, StageType31::SpawnEventTask1}, {1, StageType31::SpawnEventTask2}};
  // The deleting destructor is a row of its own.
  const StageTypeRow stage[] = {
      {.construct = 0x825AE340, .deletingDestructor = 0, .advanceEvents = 0x825AF9E8, .dispatch = 0, .table = 0x82337CC8,
       .depthMax = -1, .phases = phases}};
  const DeletingDestructorOf destructor[] = {{0x825AE510, &DestructStageType31}};
  // The same addresses and answers as in the getter test above, there called through their entries
  // and here compared as table rows. A change to one list has to be made in the other.
  const DataGetterRow getters[] = {
      {0x825AE380, GetterAnswer::kConstant, 31},        {0x825AE388, GetterAnswer::kConstant, 15569},
      {0x825AE390, GetterAnswer::kAddress, 0x82922998}, {0x825AE3A0, GetterAnswer::kWordAt, 0x82337DD4},
      {0x825AE3B0, GetterAnswer::kAddress, 0x82338178}, {0x825AE3C0, GetterAnswer::kAddress, 0x82338180},
      {0x825AE3D0, GetterAnswer::kAddress, 0x82338190}, {0x825AE3E0, GetterAnswer::kAddress, 0x823381A8},
      {0x825AE3F0, GetterAnswer::kAddress, 0x8292298C}, {0x825AE400, GetterAnswer::kAddress, 0x829229D8},
      {0x825AE410, GetterAnswer::kAddress, 0x823381B8}, {0x825AE420, GetterAnswer::kAddress, 0x823384D0}};
  // clang-format on
  ExpectStageRowsWhole(StageType31Task1::kRow, task1);
  ExpectStageRowsWhole(StageType31Task2::kRow, task2);
  ExpectStageRowsWhole(StageType31::kSpawners, spawners);
  ExpectStageRowsWhole(StageType31::kRow, stage);
  ExpectStageRowsWhole(StageType31::kDestructor, destructor);
  ExpectStageRowsWhole(kStageType31Getters, getters);
}

}  // namespace
}  // namespace qf::test
