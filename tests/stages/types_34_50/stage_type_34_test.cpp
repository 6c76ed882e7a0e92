// Stage type 34: the class over a used block and its getters, the event method's two events and
// the routes out of event 1, a heap that fails, the tasks' construction, run and finished tests,
// and event 2's closing script.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "core/drawing/fader.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/types_34_50/stage_type_34_fixture.h"

namespace qf::test {
namespace {

TEST_F(Type34Test, CreateStageBuildsTheClassOverAUsedBlockAndTheGettersAnswerTheirValues) {
  ExpectCreatedOverUsedBlock(g(), 34, kStageSize, StageType34::kVTable,
                             StageType34::DeletingDestructorAddress);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), 0x825AFFD8), 34u);
  ExpectListedGetters(g(), image(),
                      {{0x825AFFE0, 0x82922BAC, false}, {0x825AFFF0, 0x82339B2C, false}});
}

TEST_F(Type34Test, TheFirstTickMakesEvent1WithItsViewAndMarkAndRunsItInTheSameTick) {
  State().words[StageType34::kStageMarkWord] = 0x80000003;
  View().scrollLeft = Fixed16(5);
  View().scrollRight = Fixed16(6);
  const GuestAddr junk = crt::OperatorNew(g(), sizeof(StageType34Task1));
  std::memset(g().host(junk), 0xA5, sizeof(StageType34Task1));
  crt::OperatorDelete(g(), junk);
  Tick();
  ASSERT_EQ(Task(), junk);
  EXPECT_EQ(g().u32(Task()), StageType34Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(uint32_t(State().words[StageType34::kStageMarkWord]), 0x80000023u);
  EXPECT_EQ(T().runs, 1);
  EXPECT_EQ(Window().targetCentre, Fixed16(128));
  EXPECT_EQ(Window().currentCentre, Fixed16(128));  // snapped
  EXPECT_EQ(Window().targetHalfWidth, 0);
  EXPECT_EQ((std::tuple{View().scrollLeft.get(), View().scrollRight.get()}),
            (std::tuple{0, 0x70000000}));
  // Slot 0 is empty: its answer is -1; state 0 has spawned the kind-11 and kind-10 fighters.
  EXPECT_EQ(T1().results[0], -1);
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{11, 10}));
}

TEST_F(Type34Test, Event1EndsOnceItsTaskIsGoneAndSlots8To31AreEmptyThenTheVariantPicksTheWay) {
  const struct {
    uint8_t variant;
    int16_t phase;
    bool event2;
    int8_t result;
  } cases[] = {{46, 1, true, 0},
               {44, 2, false, -1},
               {47, 2, false, -1},
               {49, 2, false, -1},
               {45, 2, false, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.variant));
    ProgressDataView(g()).kindBits[0] = 0;
    State().scriptByte945 = 0;
    State().nextStageType = c.variant;
    DropTask();
    InPhase(0);
    Put(20);
    Ticks(3);  // a fighter in slot 20 holds the phase
    EXPECT_EQ((std::tuple{Phase(), Kind25Marked()}), (std::tuple{int16_t(0), false}));
    PlaceInSlot(20, 0);
    Advance();
    EXPECT_TRUE(Kind25Marked());
    EXPECT_EQ(Phase(), c.phase);
    EXPECT_EQ(State().scriptByte945, c.result);
    if (c.event2) {
      // The next phase's spawner ran in the same call: event 2's task is there.
      ASSERT_NE(Task(), 0u);
      EXPECT_EQ(g().u32(Task()), StageType34Task2::kVTable);
      EXPECT_EQ(State().stageEvent, 2);
    } else {
      EXPECT_EQ(Task(), 0u);
    }
  }
  // Phase 2 spawns nothing, tick after tick.
  Ticks(3);
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(2), 0u}));
}

TEST_F(Type34Test, Event2EndsWhenItsTaskIsGone) {
  State().nextStageType = 46;
  InPhase(1);
  S().stepLatch.first = 1;
  Advance();
  ASSERT_NE(Task(), 0u);
  Advance();
  EXPECT_EQ(Phase(), 1);
  DropTask();
  Advance();
  EXPECT_EQ(Phase(), 2);
}

TEST_F(Type34Test, WithoutMemoryEachEventIsTriedAgainWithNoEventNumberAndNoMark) {
  ExpectMarkedEventsTriedAgain(46, StageType34::kStageMarkWord, StageType34::kStageMark,
                               StageType34Task1::kVTable, StageType34Task2::kVTable);
}

TEST_F(Type34Test, TheTasksAreBuiltOverJunkAndFinishOnlyInStates29And6) {
  ExpectTasksBuiltOverJunk({{sizeof(StageType34Task1), StageType34Task1::Construct, 0},
                            {sizeof(StageType34Task2), StageType34Task2::Construct, 0}});
  WithTask<StageType34Task1>(0);
  ExpectFinishedIn(Task(), {{StageType34Task1::kVTable, 29}, {StageType34Task2::kVTable, 6}});
  // State 28 ends the script without finishing the task.
  g().set_u32(Task(), StageType34Task1::kVTable);
  GoTo(StageType34Task1::kResultState);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), Task(), StageTask::kSlotIsFinished), 0u);
}

TEST_F(Type34Test, Event1sRunKeepsTheAnswersOfSlots7To13AndAsksSlots9And10Too) {
  WithTask<StageType34Task1>(StageType34Task1::kResultState);
  for (uint32_t slot : {7u, 8u, 11u, 12u, 13u}) {
    Put(slot);
    Command(slot, int32_t(30 + slot));
  }
  for (uint32_t slot : {9u, 10u}) {
    Put(slot);
    Command(slot, 3);  // the pose: finished to 1 when asked
  }
  g().set_u32(Task() + sizeof(StageType34Task1), 0x5A5A5A5A);
  Step();
  EXPECT_EQ(Results<StageType34Task1>(),
            (std::vector<int32_t>{-1, -1, -1, -1, -1, -1, 37, 38, 41, 42, 43}));
  EXPECT_EQ(As({9, 10}), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(g().u32(Task() + sizeof(StageType34Task1)), 0x5A5A5A5Au);
}

TEST_F(Type34Test, TheClosingScriptFadesToColourAndBackGathersTheSlotsAndWritesTheResult) {
  WithTask<StageType34Task2>(0);
  Fader& fader = S().stageFader;
  const GuestAddr busy = Put(0);
  actions_[busy] = 30;
  for (int i = 0; i < 3; ++i) Step2();
  EXPECT_EQ(Requested(), 0);  // slot 0's fighter is busy
  EXPECT_EQ(fader.idle, 1);
  actions_[busy] = stage_fighter::kIdleAction;
  Step2();
  EXPECT_EQ(Requested(), 1);
  EXPECT_EQ(
      (std::vector<float>{fader.target[0], fader.target[1], fader.target[2], fader.target[3]}),
      (std::vector<float>{kFull, kFull, kFull, kAlpha}));
  EXPECT_EQ(fader.countdown.total, 60);
  // The fade back waits for the first, and starts its own 60 frames.
  GoTo(1);
  Step2();
  EXPECT_EQ(Requested(), 1);
  fader.colour[3] = kAlpha;
  fader.idle = 1;
  Step2();
  EXPECT_EQ(Requested(), 2);
  EXPECT_EQ(fader.target[3], kStart);
  EXPECT_EQ(fader.countdown.total, 60);
  for (int16_t state : {2, 3}) {
    GoTo(state);
    Step2();
    EXPECT_EQ(Requested(), state);
    fader.idle = 1;
    Step2();
    EXPECT_EQ(Requested(), state + 1);
    fader.idle = 0;
  }
  // Slots 1 and 2 hold no fighter: command 7 is written for them all the same.
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{7, 7, 7}));
  actions_[busy] = 30;
  Step2();
  EXPECT_TRUE(TakeMessages().empty());
  actions_[busy] = stage_fighter::kIdleAction;
  Step2();
  EXPECT_EQ(Requested(), 5);
  Step2();  // message 39 shows: the window is busy
  EXPECT_EQ(State().scriptByte945, 0);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{39});
  Step2();
  EXPECT_EQ((std::tuple{Requested(), State().scriptByte945}), (std::tuple{int16_t(6), int8_t(-1)}));
  Step2();
  EXPECT_EQ(Requested(), 6);
}

}  // namespace
}  // namespace qf::test
