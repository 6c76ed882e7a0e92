// Stage type 40: the class and its getters, the event made in the tick state 0 is entered (and
// tried again without memory), the task's build, run and finished test, and the event script's
// waits, countdowns and routes.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/types_34_50/event_method_fixture.h"

namespace qf::test {
namespace {

// Drives stage type 40 from its creation to the end of its event script. The first tests work on
// the stage itself: a tick in state 0 makes the event's task, which later ticks keep running. The
// script tests enter a chosen state with InState, set what that state waits for (slot answers, the
// view's centre, the fader, the banner or the countdown), take a step and read the next state
// through Requested. Messages stay queued until TakeMessages drains them, so a test must drain
// them at the right moment.
TEST_F(Type40Test, CreateStageBuildsTheClassOverAUsedBlockAndTheGettersAnswerTheirTables) {
  ExpectCreatedOverUsedBlock(g(), 40, kStageSize, StageType40::kVTable,
                             StageType40::DeletingDestructorAddress);
  ExpectListedGetters(g(), image(),
                      {{0x825B4FE8, 0x82339AE8, false},
                       {0x825B4FF8, 0x82922BA0, false},
                       {0x825B5008, 0x8233CBD0, false}});
}

// The event number is cleared by hand after the first tick: if a later tick made the event again,
// it would return to 1. The run count going from 1 to 6 over five more ticks shows the same task
// run once a tick.
TEST_F(Type40Test, TheTickThatEntersState0MakesTheTaskRunsItAndTicksTheTimerAndNoLaterTickDoes) {
  S().stepTimer.count = 5;
  Tick();
  ASSERT_NE(Task(), 0u);
  const GuestAddr task = Task();
  EXPECT_EQ(g().u32(task), StageType40Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(S().stepTimer.count, 4);  // the member check ran in the same tick
  EXPECT_EQ(T().runs, 1);
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Window().currentCentre.get(),
                        Window().targetHalfWidth.get()}),
            (std::tuple{Fixed16(128), Fixed16(128), 0}));
  // Positions are 16.16 fixed point, so the right limit 0x70000000 is 28672.0.
  EXPECT_EQ((std::tuple{View().scrollLeft.get(), View().scrollRight.get()}),
            (std::tuple{0, 0x70000000}));
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{11, 10}));
  State().stageEvent = 0;
  Ticks(5);
  EXPECT_EQ((std::tuple{Task(), Phase(), int(State().stageEvent)}),
            (std::tuple{task, int16_t(0), 0}));
  EXPECT_EQ(T().runs, 6);
}

// A failed allocation must leave the stage as it was: task, event number and phase are still 0
// after two tries, so the next one starts from the same place. Once a task exists, a further tick
// must keep its address and not build a second one.
TEST_F(Type40Test, WithoutMemoryNoEventIsNamedAndTheTaskIsTriedAgainOnTheNextTick) {
  heap().FailAll(true);
  Advance();
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent), Phase()}),
            (std::tuple{0u, 0, int16_t(0)}));
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
  const GuestAddr task = Task();
  Advance();
  EXPECT_EQ(Task(), task);
}

TEST_F(Type40Test, TheTaskIsBuiltOverJunkIsNeverFinishedAndRunsSlots7To11IntoItsWords) {
  ExpectTasksBuiltOverJunk({{sizeof(StageType40Task1), StageType40Task1::Construct, 0}});
  InState(0);
  // Even 18, where the script rests with its result written, answers 0, so the task does not
  // report its own end.
  for (int16_t state : {0, 1, 15, 16, 18, 19}) {
    GoTo(state);
    EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), Task(), StageTask::kSlotIsFinished), 0u) << state;
  }
  GoTo(StageType40Task1::kResting);
  // Slot 0 answers into word 0 and slots 7 to 11 into words 6 to 10, so slot 7's 107 lands at
  // index 6 and slot 10's 110 at index 9. A slot left empty, such as 9, gives -1.
  for (uint32_t slot : {0u, 7u, 8u, 10u}) {
    Put(slot);
    Command(slot, int32_t(100 + slot));  // rest values answer themselves
  }
  Step();
  EXPECT_EQ(Results<StageType40Task1>(),
            (std::vector<int32_t>{100, -1, -1, -1, -1, -1, 107, 108, -1, 110, -1}));
}

class Type40ScriptTest : public Type40Test {
 protected:
  // Runs the script with the window taken idle, the banner done and the fader idle before each
  // step, the answers of slots 7 to 11 as given; the states it passes through until it rests.
  std::vector<int16_t> Trace(int32_t answer8, int32_t answer9) {
    std::vector<int16_t> seen;
    // The limit turns a script that gets stuck into a failed comparison instead of an endless
    // loop.
    for (int i = 0; i < 1000; ++i) {
      const int16_t state = Requested();
      // A repeated state is dropped, so one that waits many frames appears once. The resting state
      // is noted too, because the test that leaves the loop comes after this line.
      if (seen.empty() || seen.back() != state) seen.push_back(state);
      if (state >= StageType40Task1::kResting) break;
      TakeMessages();
      S().banner.state.current = StageBanner::kIdle;
      Window().currentCentre = Window().targetCentre.get();
      for (uint32_t slot : {7u, 10u, 11u}) Answer(slot, 1);
      // Earlier waits, such as state 5's, need slot 8 to answer 1, while state 9 waits for a
      // negative answer, so the given value must not come in sooner. Slot 9 changes over at state
      // 17 for the same reason.
      Answer(8, state >= 9 ? answer8 : 1);
      Answer(9, state >= 17 ? answer9 : 1);
      Step40();
    }
    return seen;
  }
};

TEST_F(Type40ScriptTest, State1FollowsSlot0UntilTheTargetReaches1152ThenJumpsTo1408) {
  InState(1);
  Window().targetCentre = Fixed16(500);
  Step40();  // slot 0 empty: the target keeps its value and is tested as it stands
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(500), int16_t(1)}));
  const GuestAddr f = At(0, Fixed16(700));
  // The target is the fighter's x plus 96.0: 700.0 gives 796.0, and 1055.0 gives 1151.0, just
  // short of the 1152.0 that ends the state.
  for (int32_t x : {700, 1055}) {
    O(f).body.position[0] = Fixed16(x);
    Step40();
    EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
              (std::tuple{Fixed16(x + 96), int16_t(1)}));
  }
  O(f).body.position[0] = Fixed16(1056);  // the target (not the fighter) at 1152.0
  Step40();
  // 1056.0 + 96.0 is 1152.0, yet the target reads 1408.0: the jump replaces the followed value
  // within the same step.
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested(), N()}),
            (std::tuple{Fixed16(1408), int16_t(2), 64}));
  EXPECT_EQ(As({0, 1, 2, 7, 8}), (std::vector<int32_t>{7, 7, 7, 8, 8}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{991});
  // With slot 0 empty but the target already there, the state goes on.
  InState(1);
  PlaceInSlot(0, 0);
  Window().targetCentre = Fixed16(1200);
  Step40();
  EXPECT_EQ(Requested(), 2);
}

TEST_F(Type40ScriptTest, State2CountsItsFramesOnlyOnceTheViewHasArrived) {
  InState(2, 3);
  Window().targetCentre = Fixed16(1408);
  Window().currentCentre = Fixed16(1300);
  // The view is 108.0 short of its target, so five steps leave the count at 3.
  for (int i = 0; i < 5; ++i) Step40();
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{3, int16_t(2)}));
  Window().currentCentre = Fixed16(1408);
  // From 3, two steps leave 1. The third brings it to 0, and that same step sends message 1, loads
  // 32 and asks for state 3.
  Step40();
  Step40();
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{1, int16_t(2)}));
  Step40();
  EXPECT_EQ((std::tuple{TakeMessages(), N(), Requested()}),
            (std::tuple{std::vector<uint32_t>{1}, 32, int16_t(3)}));
}

// An empty slot answers -1, so a wait for 1 holds when its fighter is missing, whereas a wait for
// a negative answer passes just then.
TEST_F(Type40ScriptTest, WaitsForOneNeverTakeMinus1ButWaitsForANegativeAnswerDo) {
  // State 5 needs slot 8's 1 and the fader idle; state 7 needs slot 7's 1.
  InState(5);
  Answer(8, -1);
  Step40();
  EXPECT_EQ(Requested(), 5);
  Answer(8, 1);
  // Slot 8 is satisfied now, so the fader alone holds state 5.
  S().stageFader.idle = 0;
  Step40();
  EXPECT_EQ(Requested(), 5);
  S().stageFader.idle = 1;
  Step40();
  EXPECT_EQ((std::tuple{Requested(), S().messageWindow.advanceRequested}),
            (std::tuple{int16_t(6), uint8_t(1)}));
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{3, 4}));
  InState(7);
  Answer(7, -1);
  Step40();
  EXPECT_EQ(Requested(), 7);
  // State 9: slot 8 gone (-1) and 1 frame of countdown; state 17: slot 9 gone.
  InState(9, 1);
  // The count stays at 1 while slot 8 answers 20, so it does not run before the slot is gone. The
  // first step that sees -1 then uses up the last frame and leaves the state.
  Answer(8, 20);
  Step40();
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(9), 1}));
  Answer(8, -1);
  Step40();
  EXPECT_EQ(Requested(), 10);
  InState(17);
  Answer(9, 20);
  Step40();
  EXPECT_EQ(Requested(), 17);
  Answer(9, -1);
  Step40();
  EXPECT_EQ((std::tuple{Requested(), State().scriptByte945}),
            (std::tuple{int16_t(18), int8_t(-1)}));
}

TEST_F(Type40ScriptTest, Variants53And55TakeTheirRoutesToTheResultAndOthersStayInState10) {
  const struct {
    uint8_t variant;
    std::vector<int16_t> trace;
  } cases[] = {
      {53, {8, 9, 10, 11, 12, 18}},
      {55, {8, 9, 10, 13, 14, 15, 16, 17, 18}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.variant));
    State().nextStageType = c.variant;
    // Cleared for each route, because the one before leaves -1 here and would hide a route that
    // writes nothing.
    State().scriptByte945 = 0;
    InState(8);
    EXPECT_EQ(Trace(-1, -1), c.trace);
    EXPECT_EQ(State().scriptByte945, -1);
  }
  for (uint8_t variant : {0, 54, 56, 40}) {
    SCOPED_TRACE(int(variant));
    State().nextStageType = variant;
    State().scriptByte945 = 0;
    InState(10);
    // With the banner idle before each step, the variant alone keeps the script in state 10.
    for (int i = 0; i < 10; ++i) {
      S().banner.state.current = StageBanner::kIdle;
      Step40();
    }
    EXPECT_EQ((std::tuple{Requested(), State().scriptByte945}),
              (std::tuple{int16_t(10), int8_t(0)}));
    EXPECT_TRUE(TakeMessages().empty());
  }
}

TEST_F(Type40ScriptTest, Variant53SendsSlots0To2OffAfterMessage6) {
  State().nextStageType = 53;
  InState(10);
  S().banner.state.current = StageBanner::kIdle;
  Step40();
  EXPECT_EQ((std::tuple{TakeMessages(), N(), Requested()}),
            (std::tuple{std::vector<uint32_t>{6}, 48, int16_t(11)}));
  // Cuts the 48-frame wait to its last frame, so the next step completes state 11.
  Block().tickCountdown = 1;
  Step40();
  EXPECT_EQ(Bs({0, 1, 2}), (std::vector<int32_t>{32, 0, 8}));
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{18, 18, 18}));
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{96, int16_t(12)}));
}

TEST_F(Type40ScriptTest, Variant55BringsItsNewcomersOnAndSound1038PlaysOnceTenFramesLater) {
  InState(13);
  // Slot 7's fighter must stand before the step, since its x of 1500.0 replaces 1400.0 as the
  // view's target.
  const GuestAddr guide = At(7, Fixed16(1500));
  Window().targetCentre = Fixed16(1400);
  Step40();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 3u);
  EXPECT_EQ((std::tuple{spawns[0].kind, spawns[0].slot, spawns[0].x, spawns[0].z, spawns[0].value}),
            (std::tuple{14u, 9u, Fixed16(1736), Fixed16(192), int16_t(0)}));
  EXPECT_EQ((std::tuple{spawns[1].kind, spawns[1].slot, spawns[1].z, spawns[1].value}),
            (std::tuple{15u, 10u, Fixed16(96), int16_t(5)}));
  EXPECT_EQ((std::tuple{spawns[2].kind, spawns[2].slot, spawns[2].x, spawns[2].value}),
            (std::tuple{15u, 11u, Fixed16(1736), int16_t(5)}));
  EXPECT_EQ(As({9, 10, 11}), (std::vector<int32_t>{7, 7, 7}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{8});
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Window().centreSpeed.get(),
                        T40().soundCountdown.get()}),
            (std::tuple{X(guide), 0x20000, 10}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{1000});
  // State 14 waits (the view has not arrived), its sound countdown runs all the same.
  for (int i = 1; i <= 12; ++i) {
    // The countdown of 10 was loaded by the step before, so the tenth step here plays 1038. Steps
    // 11 and 12 show that it is not played again.
    Step40();
    EXPECT_EQ(Sounds().size(), i < 10 ? 1u : 2u) << i;
  }
  EXPECT_EQ(Sounds().back(), 1038);
  EXPECT_EQ(Requested(), 14);
  // Everything there: 32.0 either side of slot 7 for slots 10 and 11.
  Window().currentCentre = Window().targetCentre.get();
  for (uint32_t slot : {9u, 10u, 11u}) Answer(slot, 1);
  Step40();
  EXPECT_EQ(Bs({10, 11}), (std::vector<int32_t>{Fixed16(32), Fixed16(-32)}));
  EXPECT_EQ(As({10, 11}), (std::vector<int32_t>{11, 11}));
  EXPECT_EQ(Requested(), 15);
  // State 15, slots 10 and 11 done: slot 7 to command 13, slot 9 to 19, and sound 591.
  Step40();
  // The answers of 1 set for state 14 still stand, so state 15 passes in a single step.
  EXPECT_EQ((std::tuple{As({7, 9, 10, 11}), Sounds().back(), Requested()}),
            (std::tuple{std::vector<int32_t>{13, 19, 12, 12}, 591, int16_t(16)}));
}

}  // namespace
}  // namespace qf::test
