// Stage type 50: the class over a used block and its getters, the event method's two events and
// the routes out of event 1, a heap that fails, the tasks' construction, run and finished tests,
// and event 2's closing script by the stage mark 0x40.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "core/drawing/fader.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/types_34_50/stage_type_50_fixture.h"

namespace qf::test {
namespace {

TEST_F(Type50Test, CreateStageBuildsTheClassOverAUsedBlockAndTheGettersAnswerTheirValues) {
  ExpectCreatedOverUsedBlock(g(), 50, kStageSize, StageType50::kVTable,
                             StageType50::DeletingDestructorAddress);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), 0x825BAA60), 50u);
  ExpectListedGetters(g(), image(), {{0x825BAA68, 0x8233E3F0, false}});
}

TEST_F(Type50Test, TheFirstTickMakesEvent1WithItsViewAndMarkAndRunsItInTheSameTick) {
  State().words[StageType50::kStageMarkWord] = 0x80000043;
  View().scrollLeft = Fixed16(5);
  View().scrollRight = Fixed16(6);
  const GuestAddr junk = crt::OperatorNew(g(), sizeof(StageType50Task1));
  std::memset(g().host(junk), 0xA5, sizeof(StageType50Task1));
  crt::OperatorDelete(g(), junk);
  Tick();
  ASSERT_EQ(Task(), junk);
  EXPECT_EQ(g().u32(Task()), StageType50Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(uint32_t(State().words[StageType50::kStageMarkWord]), 0x800000C3u);
  EXPECT_EQ((std::tuple{Window().targetCentre.get(), Window().currentCentre.get(),
                        Window().targetHalfWidth.get()}),
            (std::tuple{Fixed16(128), Fixed16(128), 0}));
  EXPECT_EQ((std::tuple{View().scrollLeft.get(), View().scrollRight.get()}),
            (std::tuple{0, 0x70000000}));
  // State 0 ran in the same tick: the three opponents, and command 8 for the party.
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{9, 12, 44}));
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{8, 8, 8}));
  // The mark is set again when the event starts again; the other bits stay.
  State().words[StageType50::kStageMarkWord] = 0x00000001;
  DropTask();
  InPhase(0);
  S().stepLatch.first = 1;
  Advance();
  EXPECT_EQ(uint32_t(State().words[StageType50::kStageMarkWord]), 0x00000081u);
}

TEST_F(Type50Test, Event1EndsOnceItsTaskIsGoneAndSlots8To31AreEmptyThenTheVariantPicksTheWay) {
  const struct {
    uint8_t variant;
    int16_t phase;
    bool event2;
    int8_t result;
  } cases[] = {{61, 1, true, 0}, {57, 1, true, 0}, {59, 2, false, -1}, {60, 1, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.variant));
    State().nextStageType = c.variant;
    State().scriptByte945 = 0;
    InPhase(0);
    DropTask();
    // A fighter in slot 8 to 31 holds the phase (slot 7 does not count).
    for (uint32_t slot : {8u, 31u}) {
      Put(slot);
      Put(7);
      Advance();
      EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(0), 0u}));
      PlaceInSlot(slot, 0);
    }
    Advance();
    EXPECT_EQ((std::tuple{Phase(), State().scriptByte945}), (std::tuple{c.phase, c.result}));
    if (c.event2) {
      // Event 2's task made in the same call, its number written.
      ASSERT_NE(Task(), 0u);
      EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
                (std::tuple{StageType50Task2::kVTable, 2}));
      // Its spawner never moves on, with or without the task.
      DropTask();
      Advance();
      EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(1), 0u}));
    } else {
      EXPECT_EQ(Task(), 0u);
      Ticks(3);
      EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(2), 0u}));
    }
    PlaceInSlot(7, 0);
  }
}

TEST_F(Type50Test, WithoutMemoryEachEventIsTriedAgainWithNoEventNumberAndNoMark) {
  ExpectMarkedEventsTriedAgain(61, StageType50::kStageMarkWord, StageType50::kStageMark,
                               StageType50Task1::kVTable, StageType50Task2::kVTable);
}

TEST_F(Type50Test, TheTasksAreBuiltOverJunkAndFinishOnlyInStates28And7) {
  ExpectTasksBuiltOverJunk({{sizeof(StageType50Task1), StageType50Task1::Construct, 0},
                            {sizeof(StageType50Task2), StageType50Task2::Construct, 0}});
  WithTask<StageType50Task1>(0);
  ExpectFinishedIn(Task(), {{StageType50Task1::kVTable, 28}, {StageType50Task2::kVTable, 7}});
  // State 27 ends variant 57's script without finishing the task.
  g().set_u32(Task(), StageType50Task1::kVTable);
  GoTo(StageType50Task1::kResultState);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), Task(), StageTask::kSlotIsFinished), 0u);
}

TEST_F(Type50Test, TheRunsKeepTheAnswersOfTheirSlots) {
  WithTask<StageType50Task1>(StageType50Task1::kResultState);
  for (uint32_t slot = 7; slot <= 12; ++slot) {
    Put(slot);
    Command(slot, int32_t(30 + slot));
  }
  Put(13);
  Command(13, 3);  // not watched: stays
  g().set_u32(Task() + sizeof(StageType50Task1), 0x5A5A5A5A);
  Step();
  EXPECT_EQ(Results<StageType50Task1>(),
            (std::vector<int32_t>{-1, -1, -1, -1, -1, -1, 37, 38, 39, 40, 41, 42}));
  EXPECT_EQ(A(13), 3);
  EXPECT_EQ(g().u32(Task() + sizeof(StageType50Task1)), 0x5A5A5A5Au);
  WithTask<StageType50Task2>(StageType50Task2::kFinished);  // the command block cleared
  Command(7, 37);
  Command(9, 39);
  g().set_u32(Task() + sizeof(StageType50Task2), 0x5A5A5A5A);
  Step();
  EXPECT_EQ(Results<StageType50Task2>(), (std::vector<int32_t>{-1, -1, -1, -1, -1, -1, 39}));
  EXPECT_EQ(A(7), 37);  // slot 7 is event 1's only
  EXPECT_EQ(g().u32(Task() + sizeof(StageType50Task2)), 0x5A5A5A5Au);
}

class Type50ClosingTest : public Type50Test {
 protected:
  Type50ClosingTest() { Start(0); }
  void Start(int16_t state) {
    WithTask<StageType50Task2>(state);  // the command block and the window cleared
    Window().targetCentre = Fixed16(600);
    Window().currentCentre = Fixed16(600);
  }
  // The states the script passes through from the current one, one step at a time, the window
  // and the fader answering at once, slot 9 finishing its command as soon as it is given.
  std::vector<int16_t> Route() {
    std::vector<int16_t> route{T().step.current};
    for (int n = 0; n < 400 && Requested() != StageType50Task2::kFinished; ++n) {
      Step2();
      Window().currentCentre = Window().targetCentre.get();
      TakeMessages();
      T2().results[StageType50Task2::kSlot9] = 1;
      if (Requested() != route.back()) route.push_back(Requested());
    }
    return route;
  }
};

TEST_F(Type50ClosingTest, TheMarkPicksTheNewcomerTheMessagesAndTheRoute) {
  const struct {
    uint32_t mark;
    uint32_t kind;
    std::vector<int16_t> route;
    std::vector<uint32_t> messages;
  } cases[] = {
      {0x40, 52, {0, 1, 4, 5, 6, 7}, {19, 13}},
      {0xBF, 11, {0, 1, 2, 3, 4, 5, 6, 7}, {12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Start(0);
    spawned_.clear();
    State().words[StageType50::kStageMarkWord] = c.mark;
    State().scriptByte945 = 0;
    S().exitFadeAlternate = 0;
    Step2();
    // The newcomer 256.0 beyond the view's right edge at z 0, the view's target 256.0 on.
    ASSERT_EQ(Spawns().size(), 1u);
    const Spawn sp = Spawns()[0];
    EXPECT_EQ((std::tuple{sp.kind, sp.slot, sp.x, sp.z, int(sp.level)}),
              (std::tuple{c.kind, 9u, Fixed16(1256), 0, 1}));
    EXPECT_EQ(View().scrollRight, 0x70000000);
    EXPECT_EQ(As({0, 1, 2, 9}), (std::vector<int32_t>{11, 11, 11, 9}));
    EXPECT_EQ((std::tuple{Window().targetCentre.get(), N()}), (std::tuple{Fixed16(856), 48}));
    // State 1 waits for the window, then counts 48 steps before the messages.
    Step2();
    EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(1), 48}));
    Window().currentCentre = Fixed16(856);
    EXPECT_EQ(StepsIn<StageType50Task2>(1), 48);
    EXPECT_EQ(TakeMessages(), c.messages);
    GoTo(Requested());
    std::vector<int16_t> route{0, 1};
    for (int16_t state : Route()) route.push_back(state);
    EXPECT_EQ(route, c.route);
    EXPECT_EQ((std::tuple{S().exitFadeAlternate, State().scriptByte945}),
              (std::tuple{uint8_t(1), int8_t(-2)}));
    EXPECT_EQ(As({1, 2}), (std::vector<int32_t>{24, 24}));
  }
}

TEST_F(Type50ClosingTest, State3CountsOnlyWithSlot9FinishedAndTheFadeDoneAndWaitsWithoutSlot9) {
  GoTo(2);
  Busy();
  Step2();
  EXPECT_EQ(Requested(), 2);
  TakeMessages();
  Step2();
  EXPECT_EQ((std::tuple{Requested(), A(9), B(9), N()}), (std::tuple{int16_t(3), 21, 0, 64}));
  GoTo(3);
  const struct {
    int32_t slot9;
    uint8_t faded;
    int32_t countdown;
  } cases[] = {{21, 1, 64}, {-1, 1, 64}, {1, 0, 64}, {1, 1, 63}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot9);
    T2().results[StageType50Task2::kSlot9] = c.slot9;
    S().stageFader.idle = c.faded;
    Step2();
    EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(3), c.countdown}));
  }
  Block().tickCountdown = 1;
  Step2();
  EXPECT_EQ(Requested(), 4);
  EXPECT_EQ(As({1, 2}), (std::vector<int32_t>{22, 22}));
  // The run reads slot 9 itself: without its fighter the answer is -1.
  GoTo(3);
  Block().tickCountdown = 1;
  Step();
  EXPECT_EQ((std::tuple{T2().results[StageType50Task2::kSlot9].get(), Requested()}),
            (std::tuple{-1, int16_t(3)}));
}

TEST_F(Type50ClosingTest, State0WaitsWhileAPartyFighterIsBusy) {
  const GuestAddr f = Put(1, 0);
  actions_[f] = 30;
  Step2();
  EXPECT_EQ((std::tuple{Requested(), Kinds().size()}), (std::tuple{int16_t(0), size_t(0)}));
  actions_[f] = stage_fighter::kIdleAction;
  Step2();
  EXPECT_EQ(Requested(), 1);
}

}  // namespace
}  // namespace qf::test
