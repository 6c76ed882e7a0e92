// Stage type 48: the class and its getter, the event made in the tick state 0 is entered, the
// task's build, run and finished test, and the event script's view, routes and waits.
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

// Drives stage type 48 and its event task step by step and compares what they leave in the window,
// the fighter slots, the messages and the stage state. Whole ticks show the task being made, kept
// and run. The script tests enter a chosen state with InState, set the answers, fighters or
// countdown that the state waits on, then call Step48. Slot answers are kept in the task's
// results, where -1 marks a fighter that is gone, so a test can open or hold a wait by writing one
// there.
TEST_F(Type48Test, CreateStageBuildsTheClassAndTheTickThatEntersState0MakesTheTask) {
  ExpectCreatedOverUsedBlock(g(), 48, kStageSize, kStageType48Table,
                             StageType48::DeletingDestructorAddress);
  ExpectListedGetters(g(), image(), {{0x825B97C0, 0x8233DC88, false}});
  // The failed tick must leave the task and stageEvent both at 0, because the next tick makes the
  // event from that same state.
  heap().FailAll(true);
  Tick();  // no memory: no event, tried again
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent)}), (std::tuple{0u, 0}));
  // Starting from 3 shows what one tick does: the count is down to 2 and runs is already 1, so the
  // new task runs in the same tick that made it.
  S().stepTimer.count = 3;
  Tick();
  ASSERT_NE(Task(), 0u);
  const GuestAddr task = Task();
  EXPECT_EQ((std::tuple{g().u32(task), int(State().stageEvent), S().stepTimer.count.get(),
                        T().runs.get()}),
            (std::tuple{kStageType48Task1Table, 1, 2, 1}));
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Window().currentCentre.get()}),
            (std::tuple{Fixed16(768), Fixed16(768)}));
  EXPECT_EQ((std::tuple{View().scrollLeft.get(), View().scrollRight.get()}),
            (std::tuple{0, 0x70000000}));
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{25, 25, 25}));
  // Four more ticks must keep the same task and add no fourth fighter, so neither the making nor
  // the spawns of state 0 repeat.
  Ticks(4);
  EXPECT_EQ(Task(), task);
  EXPECT_EQ(Kinds().size(), 3u);
}

TEST_F(Type48Test, TheTaskIsBuiltOverJunkFinishesOnlyIn16AndKeepsTheAnswersOf7_8And10) {
  ExpectTasksBuiltOverJunk({{sizeof(StageType48Task1), StageType48Task1::Construct, 0}});
  InState(0);
  ExpectFinishedIn(Task(), {{kStageType48Task1Table, 16}});
  GoTo(StageType48Task1::kResting);
  // Each slot gets its own number, 100 plus the slot, so a kept answer names its source: 107 can
  // only come from slot 7.
  for (uint32_t slot : {0u, 7u, 8u, 9u, 10u, 11u}) {
    Put(slot);
    Command(slot, int32_t(100 + slot));
  }
  Command(9, 5);  // answers dropped, commands run
  Command(11, 5);
  Step();
  // Slot 0's answer comes first, the five -1 words are watched fighters that are absent, then come
  // slots 7, 8 and 10. Slots 9 and 11 have no word here, yet their A values of 1 below show that
  // command 5 still ran.
  EXPECT_EQ(Results<StageType48Task1>(),
            (std::vector<int32_t>{100, -1, -1, -1, -1, -1, 107, 108, 110}));
  EXPECT_EQ(As({9, 11}), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), Task(), StageTask::kSlotIsFinished), 0u);
}

class Type48ScriptTest : public Type48Test {
 protected:
  // Runs the script with the window taken idle, the banner done, the fader idle, slot 8 idle and
  // its answer 1, slots 7 and 10 gone; the states it passes through until it rests.
  std::vector<int16_t> Trace() {
    std::vector<int16_t> seen;
    // The bound keeps a state that never moves on from hanging the test.
    for (int i = 0; i < 1000; ++i) {
      const int16_t state = Requested();
      // Repeated steps in one state fold into one entry, so a trace gives the order of the states
      // and not how long each lasted.
      if (seen.empty() || seen.back() != state) seen.push_back(state);
      if (state >= StageType48Task1::kResting) break;
      TakeMessages();
      S().banner.state.current = StageBanner::kIdle;
      T48().results[StageType48Task1::kSlot7] = -1;
      T48().results[StageType48Task1::kSlot8] = 1;
      T48().results[StageType48Task1::kSlot10] = -1;
      Step48();
    }
    return seen;
  }
};

TEST_F(Type48ScriptTest, State0BringsThreeKind25FightersOnAndState1NeverMovesTheTargetLeft) {
  InState(0);
  Step48();
  const auto spawns = Spawns();
  ASSERT_EQ(spawns.size(), 3u);
  for (uint32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(
        (std::tuple{spawns[k].kind, spawns[k].slot, spawns[k].x, spawns[k].z, spawns[k].level}),
        (std::tuple{25u, 9 + k, Fixed16(1408), 0, uint8_t(30)}));
  }
  EXPECT_EQ(As({0, 1, 2, 9, 10, 11}), (std::vector<int32_t>(6, 6)));
  Window().targetCentre = Fixed16(800);
  Step48();  // slot 0 empty: the target stays
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(800), int16_t(1)}));
  // The target follows 128.0 ahead of slot 0's fighter and only to the right: 500.0 + 128.0 =
  // 628.0 lies behind 800.0 and is ignored, while 700.0 + 128.0 = 828.0 moves it.
  const GuestAddr f = At(0, Fixed16(500));
  Step48();  // 628.0 is behind the target
  EXPECT_EQ(Window().targetCentre, Fixed16(800));
  O(f).body.position[0] = Fixed16(700);
  Step48();
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(828), int16_t(1)}));
  // 832.0 + 128.0 = 960.0 is far enough to end the state, which puts the target another 192.0 on,
  // at 1152.0, and gives slots 9 to 11 command 8 with a different B each.
  O(f).body.position[0] = Fixed16(832);
  Step48();
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Requested()}),
            (std::tuple{Fixed16(960 + 192), int16_t(2)}));
  EXPECT_EQ(Bs({9, 10, 11}), (std::vector<int32_t>{36, 64, 24}));
  EXPECT_EQ(As({9, 10, 11}), (std::vector<int32_t>{8, 8, 8}));
}

TEST_F(Type48ScriptTest, State2GoesOnOnceSlot10IsGoneAndState3PicksMessage1Or2ByTheType37Mark) {
  InState(2);
  Window().targetCentre = Fixed16(1000);
  // Any answer but -1 means slot 10 still has its fighter, so 8 holds the state and no kind 52
  // fighter may appear yet.
  T48().results[StageType48Task1::kSlot10] = 8;
  Step48();
  EXPECT_EQ(Requested(), 2);
  T48().results[StageType48Task1::kSlot10] = -1;
  Step48();
  ASSERT_EQ(Spawns().size(), 1u);
  EXPECT_EQ((std::tuple{Spawns()[0].kind, Spawns()[0].slot, Spawns()[0].x, Spawns()[0].level}),
            (std::tuple{52u, 7u, Fixed16(768), uint8_t(50)}));
  EXPECT_EQ(
      (std::tuple{A(7), Window().targetCentre.get(), Window().centreSpeed.get(), Requested()}),
      (std::tuple{6, Fixed16(1128), 0x20000, int16_t(3)}));
  // The second value has every bit set except 0x40, so the pair of them proves that this bit alone
  // picks message 1.
  const std::pair<uint32_t, uint32_t> cases[] = {{0x40, 1}, {0xFFFFFFBF, 2}, {0, 2}};
  for (const auto& [marks, message] : cases) {
    SCOPED_TRACE(marks);
    InState(3);
    State().words[StageType48::kStageMarkWord] = marks;
    Window().targetCentre = Fixed16(1128);
    Step48();  // slot 0 empty: the wait does not hold
    EXPECT_EQ(Requested(), 3);
    // The wait ends on equality: 999.0 + 128.0 = 1127.0 is one short of the target at 1128.0, and
    // 1000.0 + 128.0 meets it.
    const GuestAddr f = At(0, Fixed16(999));  // 1127.0: the target is ahead
    Step48();
    EXPECT_EQ(Requested(), 3);
    O(f).body.position[0] = Fixed16(1000);
    Step48();
    EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{message});
    EXPECT_EQ(Requested(), 4);
    // Slot 0 must be empty again, since the next case starts by checking the wait without a
    // fighter.
    PlaceInSlot(0, 0);
  }
}

TEST_F(Type48ScriptTest, TheRoutesEndWithTheirResultsAndOtherVariantsStayInState5) {
  const struct {
    uint8_t variant;
    std::vector<int16_t> trace;
    int8_t result;
  } cases[] = {
      {57, {5, 6, 7, 8, 9, 10, 12, 13, 14, 15}, -2},
      {59, {5, 11, 15}, -1},
      {61, {5, 12, 13, 14, 15}, -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.variant));
    State().nextStageType = c.variant;
    // Cleared for each route so that the result compared below was written by this route and not
    // left by the one before.
    State().scriptByte945 = 0;
    InState(5);
    EXPECT_EQ(Trace(), c.trace);
    EXPECT_EQ((std::tuple{State().scriptByte945, S().exitFadeAlternate}),
              (std::tuple{c.result, uint8_t(c.variant != 59)}));
    // Route 57 sets this flag and route 59 must leave it 0, so it is reset between the cases.
    S().exitFadeAlternate = 0;
  }
  for (uint8_t variant : {0, 58, 60, 48}) {
    SCOPED_TRACE(int(variant));
    State().nextStageType = variant;
    InState(5);
    for (int i = 0; i < 10; ++i) {
      S().banner.state.current = StageBanner::kIdle;
      Step48();
    }
    EXPECT_EQ(Requested(), 5);
    EXPECT_TRUE(TakeMessages().empty());
  }
}

TEST_F(Type48ScriptTest, Route57BringsKind10OnAndWaitsForSlot8ToStandAndSlot7ToGo) {
  State().nextStageType = 57;
  InState(5);
  Window().targetCentre = Fixed16(1000);
  S().banner.state.current = StageBanner::kIdle;
  Step48();
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{3});
  ASSERT_EQ(Spawns().size(), 1u);
  const GuestAddr kind10 = Spawns()[0].fighter;
  EXPECT_EQ((std::tuple{Spawns()[0].kind, Spawns()[0].slot, Spawns()[0].x, Spawns()[0].level,
                        O(kind10).body.facing}),
            (std::tuple{10u, 8u, Fixed16(1592), uint8_t(1), uint8_t(1)}));
  Step48();  // state 6
  EXPECT_EQ((std::tuple{A(8), B(8), A(7), B(7), N()}), (std::tuple{9, 64, 11, 112, 16}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{587});
  // State 7: slot 8's answer 1 and its fighter idle, then 16 frames.
  T48().results[StageType48Task1::kSlot8] = 1;
  // Action 30 is not idle, so the answer of 1 is not enough by itself and the countdown stays at
  // 16.
  actions_[kind10] = 30;
  Step48();
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{16, int16_t(7)}));
  actions_[kind10] = stage_fighter::kIdleAction;
  // A telling edge value: finding 2222.0 in slot 8's B shows that it was read from scrollRight
  // when state 7 ended.
  View().scrollRight = Fixed16(2222);
  for (int i = 0; i < 16; ++i) Step48();
  EXPECT_EQ((std::tuple{B(7), B(8), A(8), Requested()}),
            (std::tuple{1, Fixed16(2222), 2, int16_t(8)}));
  // State 9 goes on once slot 7 is gone (-1); state 10 needs slot 8 idle: without it, it waits.
  Block().tickCountdown = 1;
  Step48();
  EXPECT_EQ((std::tuple{A(8), N()}), (std::tuple{10, 128}));
  T48().results[StageType48Task1::kSlot7] = 3;
  // The countdown runs out here, but slot 7's answer of 3 still holds state 9; only the -1 below
  // releases it.
  Block().tickCountdown = 1;
  Step48();
  EXPECT_EQ(Requested(), 9);
  T48().results[StageType48Task1::kSlot7] = -1;
  Step48();
  EXPECT_EQ(Requested(), 10);
  // With slot 8 empty the countdown is not even touched: N stays 1, so the idle test comes before
  // the counting.
  PlaceInSlot(8, 0);
  Block().tickCountdown = 1;
  Step48();
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(10), 1}));
}

}  // namespace
}  // namespace qf::test
