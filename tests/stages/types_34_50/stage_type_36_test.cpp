// Stage type 36: the class over a used block and its getters, the scene's task made on the first
// tick and run in it, a heap that fails, the idle phase after the task, the script's states, and
// the slot command interpreter.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "core/records/game_state.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_34_50/stage_type_36.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/types_34_50/scene_stage_fixture.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {
namespace {

// The scene's centre, to which state 0 snaps the window. Expected places below are offsets from
// it: kCentre - Fixed16(640) puts slot 0 at 128, and kCentre + Fixed16(272) puts slot 8 at 1040.
constexpr int32_t kCentre = Fixed16(768);

// Drives the stage at three depths. Tick and Advance go through the class's own event method,
// Step1 runs one step of the task's script alone, and Run makes one interpreter call for one slot.
// Since Step1 leaves the interpreter out, the script tests plant results[] by hand and check the
// commands as written, not as carried out.
class Type36Test : public SceneStageTest {
 protected:
  Type36Test()
      : SceneStageTest(StageType36::kVTable,
                       {{Stage::kSlotDeletingDestructor, StageType36::DeletingDestructorAddress},
                        {Stage::kSlotRunSteps, StageType36::AdvanceEventsAddress},
                        {Stage::kSlotSetSlotValue, StageType36::RunSlotCommandsAddress}},
                       StageType36Task1::kVTable, StageType36Task1::RunAddress, kFinishedTestAt<13>,
                       {8, 10}) {}
  StageType36Task1& T1() { return TaskAs<StageType36Task1>(); }
  void Step1() { StepOnly<StageType36Task1>(); }
  // Returns the interpreter's answer for the slot. The default role 255 has no message for command
  // 11, so tests that leave it out push nothing into the message window.
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType36::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
};

TEST_F(Type36Test, CreateStageBuildsTheClassOverAUsedBlockAndTheGettersAnswerTheirTables) {
  ExpectCreatedOverUsedBlock(g(), 36, kStageSize, StageType36::kVTable,
                             StageType36::DeletingDestructorAddress);
  ExpectListedGetters(g(), image(),
                      {{0x825B28B8, 0x8233B578, false},
                       {0x825B28C8, 0x8233B590, false},
                       {0x825B28D8, 0x8233B5A0, false}});
}

TEST_F(Type36Test, TheFirstTickMakesOneTaskOverJunkWithItsViewAndRunsItsFirstState) {
  // The kinds' own teams, planted: kind 8 keeps the record's, kind 10 takes its own.
  for (auto [kind, team] : {std::pair{8u, 3}, std::pair{10u, 5}}) {
    // The planted teams 3 and 5 both differ from the 18 expected for the first spawn, so the
    // checks below can tell a kept team from one taken from the kind's defaults.
    g().ref<KindSpawnDefaults>(kKindSpawnDefaults + sizeof(KindSpawnDefaults) * kind).team =
        uint16_t(team);
  }
  // Nonzero scroll limits, so that the 0 and 0x70000000 expected after the tick must have been
  // written by it.
  View().scrollLeft = Fixed16(5);
  View().scrollRight = Fixed16(6);
  // Allocating, filling and freeing a block makes the heap hand the same dirty block to the task,
  // which the ASSERT on Task() confirms. A field the constructor forgets then shows up as 0xA5
  // bytes. The four extra bytes are a guard word behind the task's 80.
  const GuestAddr junk = crt::OperatorNew(g(), sizeof(StageType36Task1) + 4);
  std::memset(g().host(junk), 0xA5, sizeof(StageType36Task1) + 4);
  crt::OperatorDelete(g(), junk);
  Tick();
  ASSERT_EQ(Task(), junk);
  EXPECT_EQ(g().u32(Task()), StageType36Task1::kVTable);
  EXPECT_EQ(g().u32(Task() + sizeof(StageType36Task1)), 0xA5A5A5A5u);  // nothing past 80 bytes
  EXPECT_EQ(State().stageEvent, 1);
  // One run already counted: the task is made and run within the same tick.
  EXPECT_EQ(T().runs, 1);
  // Target and current centre are both 768, so the window was snapped there instead of being left
  // to scroll.
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Window().currentCentre.get(),
                        Window().targetHalfWidth.get()}),
            (std::tuple{kCentre, kCentre, 0}));
  EXPECT_EQ((std::tuple{View().scrollLeft.get(), View().scrollRight.get()}),
            (std::tuple{0, 0x70000000}));
  // The slots were empty when the interpreter ran: -1 for all eight.
  EXPECT_EQ(Results<StageType36Task1>(), std::vector<int32_t>(8, -1));
  // State 0: kind 8 in slot 7 on team 18 (kept), then kind 10 in slot 8 on its kind's team, both
  // at level 40 and 768.0.
  // Every field of both records: z 0, no controller, spawn value 0.
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 2u);
  using Whole =
      std::tuple<uint32_t, uint32_t, int32_t, int32_t, uint8_t, uint8_t, GuestAddr, int16_t>;
  // Flattens a spawn record into one tuple, so a wrong value in one field fails the comparison
  // even when the others match.
  auto whole = [](const Spawn& s) {
    return Whole{s.kind, s.slot, s.x, s.z, s.level, s.team, s.controller, s.value};
  };
  EXPECT_EQ(whole(spawns[0]), (Whole{8u, 7u, kCentre, 0, 40, 18, 0u, 0}));
  EXPECT_EQ(whole(spawns[1]), (Whole{10u, 8u, kCentre, 0, 40, 5, 0u, 0}));
  // Command 6 waits in the slots for the next interpreter pass, which places the fighters. State 0
  // also loads the 48 ticks that state 1 counts down.
  EXPECT_EQ(As({0, 1, 2, 7, 8}), std::vector<int32_t>(5, 6));
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{48, int16_t(1)}));
  // A second pass in the phase makes no second task.
  Advance();
  // With a task present the spawner answers 1 and leaves it alone; the unchanged address below
  // shows that the task was not replaced.
  EXPECT_EQ(StageType36::SpawnEventTask1(g(), stage_), 1u);
  EXPECT_EQ(Task(), junk);
}

TEST_F(Type36Test, WithoutATaskThePhaseMovesTo1InOneCallAndStaysIdle) {
  Tick();
  // Stands in for a task that has ended, so the phase's end can be tested without playing the
  // script.
  DropTask();
  Advance();
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(1), 0u}));
  // Cleared so that a spawn in the idle phase would show as a new event number during the three
  // ticks.
  State().stageEvent = 0;
  Ticks(3);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}),
            (std::tuple{int16_t(1), 0u, 0}));
}

TEST_F(Type36Test, WithoutMemoryNoEventNumberIsWrittenAndTheTaskIsTriedAgainNextTick) {
  // Both ticks fail to allocate. The phase has to stay at 0 here, because moving on would skip the
  // scene instead of trying its task again.
  heap().FailAll(true);
  Ticks(2);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent), Phase()}),
            (std::tuple{0u, 0, int16_t(0)}));
  heap().FailAll(false);
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_TRUE(logs().Contains("no memory for its task"));
}

TEST_F(Type36Test, TheTaskIsFreedInState13AndOnlyThere) {
  Tick();
  ExpectFinishedIn(Task(), {{StageType36Task1::kVTable, StageType36Task1::kFinished}});
  GoTo(12);
  // Leaves state 12 current with 13 requested. One tick takes up the request and frees the task,
  // and after the next tick the phase is 1.
  T().step.pending = StageType36Task1::kFinished;
  Tick();
  EXPECT_EQ(Task(), 0u);
  Tick();
  EXPECT_EQ(Phase(), 1);
}

// --- The script ----------------------------------------------------------------------------------

TEST_F(Type36Test, State1CountsItsFortyEightTicksOnlyOnceTheFadeIsDone) {
  WithTask<StageType36Task1>(1);
  Block().tickCountdown = 48;
  Window().targetCentre = kCentre;
  // While the fade is still running, five steps leave the count at its full 48.
  S().stageFader.idle = 0;
  for (int i = 0; i < 5; ++i) Step1();
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{48, int16_t(1)}));
  S().stageFader.idle = 1;
  // All 48 ticks are still to be counted once the fade is idle. The last one sends slots 0 to 2
  // walking with command 7, moves the window's target from 768 to 640 and loads 32 for the next
  // state.
  EXPECT_EQ(StepsIn<StageType36Task1>(1), 48);
  EXPECT_EQ(As({0, 1, 2}), std::vector<int32_t>(3, 7));
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), N()}),
            (std::tuple{kCentre - Fixed16(128), 32}));
}

TEST_F(Type36Test, State2CountsOnlyWhileNoFighterOfSlots0To5IsBusy) {
  WithTask<StageType36Task1>(2);
  Block().tickCountdown = 2;
  View().edgeLeft = Fixed16(300);
  const GuestAddr f = Put(4);
  // Any action other than the idle one makes this fighter busy, and a single busy fighter holds
  // the count at 2.
  actions_[f] = 30;
  for (int i = 0; i < 4; ++i) Step1();
  EXPECT_EQ(N(), 2);
  actions_[f] = stage_fighter::kIdleAction;
  Step1();
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{1, int16_t(2)}));
  Step1();
  EXPECT_EQ(Requested(), 3);
  // Slot 7's command 2 carries the view's left edge, 300, as its operand, read at the moment the
  // count ends.
  EXPECT_EQ((std::tuple{A(7), B(7)}), (std::tuple{2, Fixed16(300)}));
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 2}));
}

TEST_F(Type36Test, TheMiddleStatesHandOverBetweenSlots7And8AndMoveTheViewOnArrival) {
  WithTask<StageType36Task1>(3);
  Window().targetCentre = kCentre;
  Window().currentCentre = kCentre;
  View().edgeLeft = Fixed16(300);
  Step1();  // the window is idle
  // Slot 7 gets command 9, which meets slot 8's fighter, while slot 8 gets command 8 to turn
  // toward slot 7. Slots 0 to 2 get command 4, with the waits checked on the next line.
  EXPECT_EQ(As({7, 8, 0, 1, 2}), (std::vector<int32_t>{9, 8, 4, 4, 4}));
  EXPECT_EQ(Bs({0, 1, 2}), (std::vector<int32_t>{48, 32, 32}));
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{128, int16_t(4)}));
  // State 4 counts only once slot 7's answer is 1.
  for (int i = 0; i < 3; ++i) Step1();
  EXPECT_EQ(N(), 128);
  // Planted because Step1 does not run the interpreter; 1 is what command 9 answers after the
  // throw. The 128 ticks start only from here.
  T1().results[StageType36Task1::kSlot7] = 1;
  EXPECT_EQ(StepsIn<StageType36Task1>(4), 128);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{3});
  Step1();
  EXPECT_EQ((std::tuple{A(7), Requested()}), (std::tuple{10, int16_t(6)}));
  // State 6 waits for slot 7 to be empty.
  Step1();
  EXPECT_EQ(Requested(), 6);
  // The interpreter's answer for an empty slot, which tells the script that slot 7's fighter has
  // gone.
  T1().results[StageType36Task1::kSlot7] = -1;
  Step1();
  // Slot 8 now gets the same command 2 and edge operand that slot 7 had in state 2, while the
  // window's target moves left to 640.
  EXPECT_EQ((std::tuple{A(8), B(8), Window().targetCentre.get(), Window().centreSpeed.get()}),
            (std::tuple{2, Fixed16(300), kCentre - Fixed16(128), 0x20000}));
  // State 7 waits for the view to arrive.
  Step1();
  EXPECT_EQ(Requested(), 7);
  // Puts the window on its target by hand, since the script steps alone do not scroll it.
  Window().currentCentre = kCentre - Fixed16(128);
  Step1();
  // Command 5 with operand 0 has no ticks to wait, so slot 8 starts its action on the next
  // interpreter pass.
  EXPECT_EQ((std::tuple{A(8), B(8), N(), Requested()}), (std::tuple{5, 0, 64, int16_t(8)}));
  EXPECT_EQ(StepsIn<StageType36Task1>(8), 64);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{4});
  Step1();
  EXPECT_EQ(As({1, 2}), (std::vector<int32_t>{11, 11}));
  Step1();
  EXPECT_EQ((std::tuple{int(S().banner.kind), Requested()}), (std::tuple{10, int16_t(11)}));
}

TEST_F(Type36Test, State11RequestsTheVariantsFilesPicksItsMessageAndState12EndsTheStage) {
  const struct {
    uint8_t variant;
    std::vector<uint32_t> messages;
  } cases[] = {{47, {6}}, {49, {7}}, {51, {8}}, {48, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.variant));
    WithTask<StageType36Task1>(11);
    // The previous case left -1 here, so without this reset the check at the end of the loop would
    // pass on a stale value.
    State().scriptByte945 = 0;
    State().nextStageType = c.variant;
    NameStageFile(c.variant);
    // Drops requests left from earlier, so that the single one counted below belongs to this case.
    TakeLoaderRequests();
    // A banner that is not idle holds state 11: no files are requested and the state stays.
    S().banner.state.current = 2;
    Step1();
    EXPECT_EQ((std::tuple{Requested(), TakeLoaderRequests()}), (std::tuple{int16_t(11), 0u}));
    S().banner.state.current = StageBanner::kIdle;
    Step1();
    EXPECT_EQ(TakeLoaderRequests(), 1u);
    // Variants 47, 49 and 51 pick messages 6, 7 and 8. Variant 48 has none, yet its script goes on
    // to state 12 all the same.
    EXPECT_EQ(TakeMessages(), c.messages);
    EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{48, int16_t(12)}));
    Busy();
    for (int i = 0; i < 3; ++i) Step1();
    EXPECT_EQ(N(), 48);  // no count while the window is busy
    // Taking the messages also frees the window, so the 48 ticks of state 12 can run. The stage
    // result is -1 once they are over.
    TakeMessages();
    EXPECT_EQ(StepsIn<StageType36Task1>(12), 48);
    EXPECT_EQ(State().scriptByte945, -1);
    // State 13 rests.
    for (int i = 0; i < 3; ++i) Step1();
    EXPECT_EQ((std::tuple{Requested(), T().step.current.get()}),
              (std::tuple{int16_t(13), int16_t(13)}));
  }
}

// --- The slot command interpreter ----------------------------------------------------------------

TEST_F(Type36Test, EmptySlotsAnswerMinus1AndWordsOutsideTheCommandsAnswerThemselves) {
  // An empty slot answers -1 but keeps its command and operand, so the command is still there if a
  // fighter arrives later.
  Command(4, 5, 3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  for (int32_t a : {0, 1, 3, 12, 13, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{a, 3}));
  }
  // None of these words made a call on the fighter.
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type36Test, Commands4And5WaitBTicksThenPoseOrTakeAction4UntilItIsDone) {
  const GuestAddr f = Put(0);
  Command(0, 4, 0);
  EXPECT_EQ(Run(0), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 4u);
  // With operand 3, three calls count it down to 0 while still answering 4; the fourth poses and
  // answers 1.
  Command(0, 4, 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Run(0), 4);
  EXPECT_EQ((std::tuple{B(0), CallsOf(stage_fighter::kSlotPose).size()}), (std::tuple{0, 1u}));
  EXPECT_EQ(Run(0), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 2u);
  // 5: a tick of waiting, then action 4 with its step hook once, the stand when slot 11 says so.
  Command(0, 5, 1);
  EXPECT_EQ(Run(0), 5);
  EXPECT_TRUE(ActionsStarted().empty());
  EXPECT_EQ(Run(0), 5);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{4});
  EXPECT_EQ(OwnCalls(Fighter::kSlotStepHook), 1u);
  // Reports action 4 as running, so the interpreter waits for its end instead of starting it and
  // its step hook again.
  actions_[f] = 4;
  EXPECT_EQ(Run(0), 5);
  EXPECT_EQ(OwnCalls(Fighter::kSlotStepHook), 1u);
  OwnAnswer(Fighter::kSlotActionDone, f, 0x100);  // only the low byte counts
  EXPECT_EQ(Run(0), 5);
  OwnAnswer(Fighter::kSlotActionDone, f, 1);
  EXPECT_EQ(Run(0), 1);
  // The log covers the whole test: action 4 was started once, then action 1, the stand, when it
  // was done.
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{4, 1}));
}

TEST_F(Type36Test, Command6PlacesBySlotAroundTheCentreAndLeavesOtherSlotsWhereTheyAre) {
  Window().targetCentre = kCentre;
  const struct {
    uint32_t slot;
    int32_t x, z;
  } cases[] = {{0, kCentre - Fixed16(640), 0},           {1, kCentre - Fixed16(512), 0},
               {2, kCentre - Fixed16(512), Fixed16(96)}, {7, kCentre, 0},
               {8, kCentre + Fixed16(272), 0},           {5, Fixed16(5), Fixed16(9)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(9));
    // Facing and gauge start away from zero so that a reset is visible. Only slot 7 has them
    // cleared and its boxLists set to 255; the other slots keep 1, 50 and 0.
    O(f).body.facing = 1;
    O(f).actor.gaugeA = 50;
    Command(c.slot, 6);
    EXPECT_EQ(Run(c.slot), 1);
    EXPECT_EQ((std::tuple{X(f), Z(f), A(c.slot)}), (std::tuple{c.x, c.z, 1}));
    const auto settled = c.slot == 7 ? std::tuple{0, 0, 255} : std::tuple{1, 50, 0};
    EXPECT_EQ((std::tuple{int(O(f).body.facing), int(O(f).actor.gaugeA), int(O(f).small.boxLists)}),
              settled);
  }
}

TEST_F(Type36Test, Command7WalksToTheSlotsPlaceAndOnArrivalRecordsTheCentreAndTurns) {
  Window().targetCentre = kCentre;
  // What each fighter's move answers, held by reference so the test can change it between calls:
  // nonzero means still walking, 0 means arrived.
  std::map<GuestAddr, uint32_t> away;
  AnswerWith(stage_fighter::kSlotMoveTo, [&away](GuestAddr f) { return away[f]; });
  const struct {
    uint32_t slot;
    int32_t x, z;
  } cases[] = {{0, kCentre - Fixed16(160), 0},
               {1, kCentre - Fixed16(64), 0},
               {2, kCentre - Fixed16(64), Fixed16(96)},
               {4, Fixed16(30), Fixed16(40)}};  // no place: its own
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // The exact count of two move calls below holds only if the log starts empty for each case.
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, Fixed16(30), Fixed16(40));
    away[f] = 7;
    Command(c.slot, 7, 99);
    EXPECT_EQ(Run(c.slot), 7);
    EXPECT_EQ(B(c.slot), 99);
    away[f] = 0;
    EXPECT_EQ(Run(c.slot), 2);
    // On arrival the operand 99, untouched while walking, is replaced by the window's target
    // centre, and the command becomes 2.
    EXPECT_EQ(B(c.slot), kCentre);
    const auto calls = CallsOf(stage_fighter::kSlotMoveTo);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ((std::tuple{calls[1].r4, calls[1].r5}), (std::tuple{uint32_t(c.x), uint32_t(c.z)}));
  }
}

TEST_F(Type36Test, Command8TurnsSlot8TowardSlot7sFighterAndWaitsWhileItIsAbsent) {
  const GuestAddr f = Put(8);
  Command(8, 8, 5);
  EXPECT_EQ(Run(8), 8);
  EXPECT_EQ((std::tuple{B(8), int(O(f).small.boxLists), SlotOrder().size()}),
            (std::tuple{5, 0, size_t(0)}));
  // With a fighter in slot 7 at x 700, the pending turn completes, and that x becomes the operand
  // of the command 2 that follows.
  At(7, Fixed16(700));
  EXPECT_EQ(Run(8), 2);
  EXPECT_EQ((std::tuple{B(8), int(O(f).small.boxLists), int(O(f).body.facing)}),
            (std::tuple{Fixed16(700), 247, 1}));
  ASSERT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 104u);
}

TEST_F(Type36Test, Command9MeetsSlot8sFighterThenEndsAfterTheThrow) {
  const GuestAddr f = At(7, Fixed16(400));
  Command(7, 9);
  EXPECT_EQ(Run(7), 9);  // slot 8 empty: pending
  const GuestAddr eight = At(8, Fixed16(500));
  // A baseline for the calls so far, so the next check counts those of one interpreter pass alone.
  const size_t asked = CallsOf(Fighter::kSlotActionNumber).size();
  EXPECT_EQ(Run(7), 9);  // below slot 8's x: the action is not asked again
  EXPECT_EQ(CallsOf(Fighter::kSlotActionNumber).size(), asked + 1);
  EXPECT_EQ(int(O(f).actor.gaugeA), 0);
  // Equal x is enough to meet: at 400 against 500 the command stayed pending, at 400 against 400
  // it acts.
  O(eight).body.position[0] = Fixed16(400);
  EXPECT_EQ(Run(7), 9);
  EXPECT_EQ((std::tuple{int(O(f).actor.gaugeA), int(O(f).actor.reactionCode),
                        int(O(f).actor.hitStrength)}),
            (std::tuple{-1, 13, 16}));
  actions_[f] = 114;  // the throw
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ((std::tuple{int(O(f).actor.gaugeA), int(O(f).actor.command)}), (std::tuple{0, 1}));
  // Only 101 was started by the interpreter; action 114 was planted by the test to stand for the
  // throw.
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{101});
}

TEST_F(Type36Test, Command10StartsAction114WithTheMotionClearedAndEndsIn12) {
  const GuestAddr f = Put(7);
  // Nonzero motion on two different axes, so the zeros expected below prove that it was cleared.
  O(f).body.velocity[0] = Fixed16(3);
  O(f).body.acceleration[2] = Fixed16(4);
  O(f).actor.actionStarted = 1;
  Command(7, 10);
  EXPECT_EQ(Run(7), 12);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{114});
  EXPECT_EQ((std::tuple{O(f).body.velocity[0].get(), O(f).body.acceleration[2].get(),
                        int(O(f).actor.command), int(O(f).actor.actionStarted)}),
            (std::tuple{0, 0, 17, 1}));  // the crouch flag is left alone
  // The slot's word is now 12, which lies outside the commands and so answers itself.
  EXPECT_EQ(Run(7), 12);
}

TEST_F(Type36Test, Command11PushesTheRolesMessageOnlyWithTheWindowIdleAndWaitsThirtyTwo) {
  const struct {
    uint32_t role;
    std::vector<uint32_t> messages;
  } cases[] = {{1, {5}}, {2, {9}}, {3, {10}}, {4, {11}}, {5, {12}}, {255, {}}, {0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    Put(3);
    Command(3, 11, 7);
    // Command 11 turns into command 5 with a wait of 32, replacing the planted 7, whether or not
    // the role has a message. Role 2 pushes message 9, while roles 0 and 255 push none.
    EXPECT_EQ(Run(3, c.role), 5);
    EXPECT_EQ((std::tuple{A(3), B(3)}), (std::tuple{5, 32}));
    EXPECT_EQ(TakeMessages(), c.messages);
  }
  // Two slots given 11 in one tick: the first pushes, the second finds the window busy.
  Put(1);
  Put(2);
  Command(1, 11);
  Command(2, 11);
  EXPECT_EQ(Run(1, 1), 5);
  EXPECT_EQ(Run(2, 2), 5);
  // Role 2's message 9 is dropped, not queued, yet its slot still goes on to command 5 with the
  // full wait.
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{5});
  EXPECT_EQ((std::tuple{A(2), B(2)}), (std::tuple{5, 32}));
}

}  // namespace
}  // namespace qf::test
