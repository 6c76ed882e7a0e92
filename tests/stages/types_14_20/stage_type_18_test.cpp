// Stage type 18: the class over a used block, its phases (event 1 with the opponent's wear-down
// wait, event 2 with the hand-over, then the closing phases), the task runs, and both scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/types_14_20/stage_type_18.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"

namespace qf::test {
namespace {

// Image words for the tasks' finished tests that no routine answers before the tables are bound.
constexpr GuestAddr kFinishedWords[2] = {0x825962A0, 0x825962A8};
// A power of two, so a count times this step is exact in float and rounding cannot blur the music
// levels compared below.
constexpr float kLevelStep = 1.0f / 128;
// The newcomer's ramp step: 1 - 127 x step rounded twice differs from the fused form.
constexpr float kRampStep = 0.007f;

// Binds the stage's table and both tasks' tables to their routines, so a test can drive the stage
// through Advance or one task state through StepOnly. The phase tests go through the stage's latch
// and event number. The script tests make a task directly in a given state and read the state it
// asks for next from Requested.
class Type18Test : public EventStageTest {
 protected:
  // The tables are given slot by slot, and each task's run is paired with its own finished word.
  // The three numbers at the end are the same as the spawn kinds the scripts are seen to use: 1
  // for the first principal, 8 for the newcomer and 10 for the opponent.
  Type18Test()
      : EventStageTest(
            StageType18::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType18::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, StageType18::GetStageTypeAddress},
             {Stage::kSlotRunSteps, StageType18::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress}},
            {{StageType18Task1::kVTable,
              TaskSlots(StageType18Task1::RunAddress, kFinishedWords[0])},
             {StageType18Task2::kVTable,
              TaskSlots(StageType18Task2::RunAddress, kFinishedWords[1])}},
            {1, 8, 10}) {
    // The newcomer's alpha is checked against these image floats: 0.0 before the ramp, 1.0 at its
    // end, and 1.0 less a multiple of the step in between.
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(addr::kFloat82014150, kRampStep);
  }
  // Calls the dispatcher directly so that its return value can be compared.
  uint32_t Dispatch() { return StageType18::DispatchState(g(), stage_); }
  // Leaves the phase pending rather than current. InPhase first puts the stage in a different
  // phase, 0 for most requests and 1 when 0 is asked for, and pending is written last so that the
  // request stands over whatever InPhase left there.
  void Enter(int16_t phase) {
    InPhase(int16_t(phase == 0 ? 1 : 0));
    S().stepLatch.pending = phase;
  }
  float Alpha(GuestAddr f) { return g().ref<Fighter>(f).vector1776.a; }
  // The gauge values are signed 16-bit and are stored unchecked, so a case can give a negative
  // maximum or a gauge below the floor.
  GuestAddr Opponent(int16_t max, int16_t gauge) {
    const GuestAddr f = Put(7);
    O(f).actor.gaugeAMax = max;
    O(f).actor.gaugeA = gauge;
    return f;
  }
};

TEST_F(Type18Test, CreateStageBuildsTheClassOverAUsedBlockAndTheGettersAnswerTheirRecords) {
  // Building over a block already used shows up a field that the constructor leaves unset, since
  // it would keep the old bytes. commandOnce is asked for by name through the callback.
  ExpectCreatedOverUsedBlock(
      g(), 18, 203968, StageType18::kVTable, StageType18::DeletingDestructorAddress,
      [this](GuestAddr stage) { EXPECT_EQ(IntermediateStageView(g(), stage).commandOnce, 0); });
  // The first getter answers the type number itself, and the other eight answer the address of a
  // record.
  ExpectListedGetters(g(), image(),
                      {{0x82595248, 18, false},
                       {0x82595250, 0x82332358, false},
                       {0x82595260, 0x82332360, false},
                       {0x82595270, 0x82332370, false},
                       {0x82595280, 0x82332388, false},
                       {0x82595290, 0x8292226C, false},
                       {0x825952A0, 0x82922278, false},
                       {0x825952B0, 0x8233239C, false},
                       {0x825952C0, 0x823330D8, false}});
}

TEST_F(Type18Test, Phase0MakesEvent1ThenWaitsForTheOpponentAtAnEighthAndTheFiles) {
  // One call is enough to make the task and to apply event 1's view row, so the window's current
  // centre is already at 1280.0 without any travel.
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), int32_t(Window().currentCentre),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{StageType18Task1::kVTable, 1, Fixed16(1280), Fixed16(512), Fixed16(2048)}));
  Advance();  // the task holds the phase, whatever the gauge
  EXPECT_EQ(Phase(), StageType18::kOpening);
  struct Case {
    int16_t max, gauge;
    bool filesWait, advances;
    int16_t after;
  };
  // The limit is max / 8 cut toward zero: 100 gives 12, so 13 waits and 12 may pass. A gauge under
  // the limit is lifted to it, 5 becoming 12, even while the files still hold the phase. A maximum
  // of 7 gives 0. A maximum of -9 gives -1, where an arithmetic shift would give -2, so gauge 0
  // waits and -4 is lifted to -1.
  for (const Case& c :
       {Case{100, 13, false, false, 13}, Case{100, 12, true, false, 12},
        Case{100, 12, false, true, 12}, Case{100, 5, true, false, 12}, Case{7, 1, false, false, 1},
        Case{7, 0, false, true, 0}, Case{-9, 0, false, false, 0}, Case{-9, -4, false, true, -1}}) {
    SCOPED_TRACE(testing::Message() << c.max << " " << c.gauge << " " << c.filesWait);
    DropTask();
    // With the task dropped and the event number at 0, event 1 counts as over, and only the gauge
    // and the files decide the case.
    State().stageEvent = 0;
    InPhase(StageType18::kOpening);
    const GuestAddr f = Opponent(c.max, c.gauge);
    preload_waits_ = c.filesWait;
    Advance();
    EXPECT_EQ(int(int16_t(O(f).actor.gaugeA)), int(c.after));
    if (!c.advances) {
      EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{StageType18::kOpening, 0u}));
      continue;
    }
    // Event 2's task in the same call.
    EXPECT_EQ(Phase(), StageType18::kArrival);
    ASSERT_NE(Task(), 0u);
    // The countdown of 112 comes from event 2's row and is the count its state 0 fades the music
    // on.
    EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), N()}),
              (std::tuple{StageType18Task2::kVTable, 2, 112}));
  }
  // Without the opponent the phase waits.
  DropTask();
  InPhase(StageType18::kOpening);
  // Slot 7 is emptied and the files are ready, so the absent opponent is the one thing left to
  // hold the phase.
  PlaceInSlot(7, 0);
  preload_waits_ = false;
  Advance();
  EXPECT_EQ(Phase(), StageType18::kOpening);
}

TEST_F(Type18Test, Phase1HoldsUntilEvent8ThenTheSpecialEventStartsInTheSameCall) {
  InPhase(StageType18::kArrival);
  State().stageEvent = 2;
  for (int k = 0; k < 3; ++k) Advance();  // no task needed for the hold
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{StageType18::kArrival, 0u}));
  // The number 8 is what event 2 writes in its last working state. It must survive the hand-over,
  // and the closing phase makes its task in this same call, so no tick passes without one.
  State().stageEvent = 8;
  Advance();
  EXPECT_EQ(Phase(), IntermediateStage::kClosingFirstState);
  EXPECT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 8);
}

TEST_F(Type18Test, WithoutMemoryEachEventIsTriedAgainWithNoEventNumber) {
  // The event number is written only when the task was made. Were it set on a failed allocation,
  // the stage would look as if event 1 were running with no task to end it, and the next call
  // would not try again.
  heap().FailAll(true);
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}),
            (std::tuple{StageType18::kOpening, 0u, 0}));
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType18Task1::kVTable, 1}));

  DropTask();
  State().stageEvent = 0;
  Enter(StageType18::kArrival);
  heap().FailAll(true);
  // Two failed calls in a row show that the retry does not depend on the phase having just been
  // entered.
  Advance();
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent)}), (std::tuple{0u, 0}));
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType18Task2::kVTable, 2}));
}

TEST_F(Type18Test, ThePhasesBetween2And99And107AndBeyondAreIdle) {
  // The values lie on both sides of 100 to 106, which this test leaves out, and -1 checks that a
  // negative phase is not used as an index. An idle phase still answers 1 and leaves the pending
  // phase, the task and the event number alone.
  for (int16_t phase : {2, 50, 99, 107, 108, 300, -1}) {
    SCOPED_TRACE(phase);
    State().stageEvent = 0;
    Enter(phase);
    EXPECT_EQ(Dispatch(), 1u);
    EXPECT_EQ((std::tuple{Task(), int(State().stageEvent), S().stepLatch.pending.get()}),
              (std::tuple{0u, 0, phase}));
  }
}

TEST_F(Type18Test, TheRunsAskSlot0ThePrincipalsThenSlot7AndForEvent2Slot8) {
  std::vector<std::pair<int32_t, uint32_t>> calls;
  const GuestAddr interpret = NextFakeAddress();
  Fake(interpret, [&calls](Guest t) {
    calls.emplace_back(t.ctx.r4.s32, t.ctx.r5.u32);
    t.ctx.r3.u64 = uint64_t(int64_t(t.ctx.r4.s32 + 100));
  });
  g().set_u32(StageType18::kVTable + 4 * Stage::kSlotSetSlotValue, interpret);
  const std::vector<std::pair<int32_t, uint32_t>> first = {{0, 0}, {1, 1}, {2, 2},  {3, 3},
                                                           {4, 4}, {5, 5}, {7, 255}};
  // State 5 is this task's last, as 7 is for event 2, so the step adds no script work of its own
  // to the slot calls.
  WithTask<StageType18Task1>(5);
  Step();
  EXPECT_EQ(calls, first);
  // Slot 6 is not asked, so slot 7's answer, 107, lands in word 6. The scripts must read results
  // by word and not by slot number.
  EXPECT_EQ(Results<StageType18Task1>(), (std::vector<int32_t>{100, 101, 102, 103, 104, 105, 107}));
  calls.clear();
  WithTask<StageType18Task2>(7);
  Step();
  auto second = first;
  second.emplace_back(8, 255);
  EXPECT_EQ(calls, second);
  EXPECT_EQ(Results<StageType18Task2>().back(), 108);
}

TEST_F(Type18Test, Event1PlacesTheLineWaitsForTheFaderAndBringsTheOpponentWithItsFloor) {
  WithTask<StageType18Task1>(0);
  Window().targetCentre = Fixed16(1280);
  StepOnly<StageType18Task1>();
  EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{3, 3, 3, 0}));
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{48, int16_t(1)}));
  // The fader still running: no count.
  S().stageFader.idle = 0;
  for (int k = 0; k < 5; ++k) StepOnly<StageType18Task1>();
  EXPECT_EQ(N(), 48);
  S().stageFader.idle = 1;
  // The count of 48 runs down one a step once the fader is idle, and the opponent is made on the
  // step that ends it.
  EXPECT_EQ(StepsIn<StageType18Task1>(1), 48);
  // The opponent enters 384.0 right of the window's target centre: 1280 + 384 = 1664.
  const std::vector<Spawn> s = Spawns();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].z, s[0].level}),
            (std::tuple{10u, 7u, Fixed16(1664), 0, uint8_t(40)}));
  const GuestAddr f7 = s[0].fighter;
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1}));
  EXPECT_EQ((std::tuple{int(O(f7).body.facing), int(O(f7).actor.gaugeFloorOn)}),
            (std::tuple{1, 1}));
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{40}));
  // State 2 once the window is idle: the view centres 96.0 left of the opponent.
  O(f7).body.position[0] = Fixed16(1700);
  StepOnly<StageType18Task1>();
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), Requested()}),
            (std::tuple{Fixed16(1604), int16_t(3)}));
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{4, 4, 4}));
  // State 3 waits for the view to arrive and the line to stand.
  StepOnly<StageType18Task1>();
  EXPECT_EQ(Requested(), 3);
  // The two conditions are met one at a time: the view arrives while fighter 1 is still in action
  // 3, which must hold the state alone.
  Window().currentCentre = Fixed16(1604);
  const GuestAddr f1 = Put(1, 0);
  actions_[f1] = 3;
  StepOnly<StageType18Task1>();
  EXPECT_EQ(Requested(), 3);
  actions_[f1] = stage_fighter::kIdleAction;
  StepOnly<StageType18Task1>();
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{41}));
  EXPECT_EQ((std::tuple{A(7), Requested()}), (std::tuple{10, int16_t(4)}));
  // State 4: the event ends and the opponent joins the view with its display.
  State().stageEvent = 1;
  // A nonzero value beforehand shows that the state clears areaFlags. Event number 0 is what lets
  // phase 0 go on to look at the opponent's gauge.
  O(f7).actor.areaFlags = 5;
  const size_t displays = Displays();
  StepOnly<StageType18Task1>();
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(O(f7).actor.areaFlags),
                        int(O(f7).actor.secondRange), Displays(), Requested()}),
            (std::tuple{0, 0, 1, displays + 1, int16_t(5)}));
}

TEST_F(Type18Test, EachTaskIsFinishedInItsLastState) {
  WithTask<StageType18Task1>(0);
  // Both tables are tested on the one task block, and 5 and 7 are the states that the two scripts
  // ask for at their end.
  ExpectFinishedIn(Task(), {{StageType18Task1::kVTable, 5}, {StageType18Task2::kVTable, 7}});
}

TEST_F(Type18Test, Event2State0FadesThenWaitsForTheLineAndTheOpponentAsking4Meanwhile) {
  HearMusicLevels(kLevelStep);
  S().principalSlots[0] = 3;
  const GuestAddr f7 = Put(7);
  actions_[f7] = 3;
  WithTask<StageType18Task2>(0);
  // One tick is left, so this step both plays the last level and reaches the tests on the
  // fighters.
  Block().tickCountdown = 1;
  StepOnly<StageType18Task2>();
  // The last fade level, then the tests in the same call: the opponent is busy.
  EXPECT_EQ(music_levels_, MusicLevels(1, 1, kLevelStep));
  EXPECT_EQ((std::tuple{N(), Track(), Requested()}), (std::tuple{0, 4, int16_t(0)}));
  // The track is cleared so that finding 4 again proves the state asks on each step and not just
  // once.
  g().set_u32(kCurrentMusicTrack, 0);
  music_levels_.clear();
  // The scroll range opens 384.0 beyond each edge: 600 - 384 = 216 and 1400 + 384 = 1784. The
  // half-width of 9 below is there to be seen going to 0.
  View().edgeLeft = Fixed16(600);
  View().edgeRight = Fixed16(1400);
  actions_[f7] = stage_fighter::kIdleAction;
  Window().targetHalfWidth = 9;
  StepOnly<StageType18Task2>();
  EXPECT_TRUE(music_levels_.empty());  // a countdown at 0 leaves the music alone
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight),
                        int32_t(Window().targetHalfWidth), Track(), Requested()}),
            (std::tuple{Fixed16(216), Fixed16(1784), 0, 4, int16_t(1)}));
  // Slot 3 is commanded because it is the first principal here, while slot 4, which is neither on
  // the line nor the opponent, stays at 0.
  EXPECT_EQ(As({0, 1, 2, 3, 4, 7}), (std::vector<int32_t>{4, 4, 4, 4, 0, 4}));
}

TEST_F(Type18Test, Event2State1PicksMessage43WhenAPlayerIsCharacter2) {
  struct Case {
    int8_t first, second;
    uint32_t message;
  };
  // Either entry being 2 is enough for message 43, and an entry of -1 counts as no match.
  for (const Case& c : {Case{0, -1, 42}, Case{2, -1, 43}, Case{0, 2, 43}, Case{1, 3, 42}}) {
    State().slotEntries[1] = c.first;
    State().slotEntries[2] = c.second;
    WithTask<StageType18Task2>(1);
    StepOnly<StageType18Task2>();
    EXPECT_EQ(Requested(), 1);  // slot 7's command not finished yet
    TaskAs<StageType18Task2>().results[StageType18Task2::kSlot7] = 1;
    StepOnly<StageType18Task2>();
    EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{c.message})) << int(c.first);
  }
}

TEST_F(Type18Test, Event2State2BringsTheFirstPrincipalBackOnlyWhenItsSlotIsEmpty) {
  HearSoundEffects();
  S().principalSlots[0] = 3;
  for (bool held : {true, false}) {
    SCOPED_TRACE(held);
    spawned_.clear();
    // The countdown and the next state are the same either way; the spawn and its sound depend on
    // whether the slot is held. The principal returns at 1000 - 384 = 616.
    PlaceInSlot(3, held ? Put(3) : 0);
    WithTask<StageType18Task2>(2);
    Window().targetCentre = Fixed16(1000);
    Block().tickCountdown = 5;
    StepOnly<StageType18Task2>();
    EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{32, int16_t(3)}));
    if (held) {
      EXPECT_TRUE(spawned_.empty());
      EXPECT_TRUE(Sounds().empty());
      continue;
    }
    const std::vector<Spawn> s = Spawns();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].z, s[0].level}),
              (std::tuple{1u, 3u, Fixed16(616), Fixed16(96), uint8_t(35)}));
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{1005}));
  }
}

TEST_F(Type18Test, Event2State3CountsOnlyWhileTheFirstPrincipalsCommandIsDone) {
  WithTask<StageType18Task2>(3);
  Block().tickCountdown = 32;
  // The result word is still 0, so these steps must leave the count whole. After it is set, the
  // full 32 steps are needed.
  for (int k = 0; k < 4; ++k) StepOnly<StageType18Task2>();
  EXPECT_EQ(N(), 32);
  TaskAs<StageType18Task2>().results[StageType18Task2::kFirstPrincipal] = 1;
  EXPECT_EQ(StepsIn<StageType18Task2>(3), 32);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{44, 45, 46}));
}

TEST_F(Type18Test, Event2BringsTheNewcomerRampsItTwiceRoundedBelow128AndHandsOver) {
  HearMusicLevels(kLevelStep);
  S().principalSlots[0] = 3;
  View().edgeRight = Fixed16(2000);
  WithTask<StageType18Task2>(4);
  StepOnly<StageType18Task2>();
  const std::vector<Spawn> s = Spawns();
  // The newcomer stands 256.0 beyond the right edge, 2000 + 256 = 2256, and starts at alpha 0, so
  // it is not seen before its ramp.
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].z, s[0].level}),
            (std::tuple{8u, 8u, Fixed16(2256), 0, uint8_t(80)}));
  const GuestAddr f8 = s[0].fighter;
  EXPECT_EQ((std::tuple{int(O(f8).actor.team), Alpha(f8)}), (std::tuple{24, 0.0f}));
  EXPECT_EQ(As({0, 1, 2, 3, 7, 8}), (std::vector<int32_t>{8, 8, 8, 8, 8, 3}));
  EXPECT_EQ((std::tuple{N(), B(8), Block().commandCounter.get(), Window().currentHalfWidth.get(),
                        Window().targetHalfWidth.get(), Requested()}),
            (std::tuple{256, 256, 112, Fixed16(64), Fixed16(160), int16_t(5)}));
  // State 5: the music on its own count, the ramp from count 127, command 5 meanwhile.
  std::vector<float> alphas;
  // The limit of 400 ends the loop if the state is never left.
  while (Requested() == 5 && alphas.size() < 400) {
    StepOnly<StageType18Task2>();
    alphas.push_back(Alpha(f8));
  }
  ASSERT_EQ(alphas.size(), 256u);
  EXPECT_EQ(std::vector<float>(music_levels_.begin(), music_levels_.begin() + 112),
            MusicLevels(111, 0, kLevelStep));
  // Entry 128 is the step that starts at count 128. The formula would give 1 - 0.896 = 0.104
  // there, so 0.0 shows that the ramp has not begun. The next step starts at 127 and gives about
  // 0.111.
  EXPECT_EQ(alphas[128], 0.0f);
  EXPECT_EQ(alphas[129], 1.0f - float(127) * kRampStep);
  // Guards the choice of kRampStep: with a step where both forms agree, the check above could not
  // tell them apart.
  EXPECT_NE(alphas[129], std::fma(-127.0f, kRampStep, 1.0f));
  EXPECT_EQ((std::tuple{A(8), N(), Track()}), (std::tuple{6, 128, 2}));
  // State 6: 128 ticks, then full and event number 8.
  EXPECT_EQ(StepsIn<StageType18Task2>(6), 128);
  EXPECT_EQ((std::tuple{Alpha(f8), int(State().stageEvent), Requested()}),
            (std::tuple{1.0f, 8, int16_t(7)}));
}

}  // namespace
}  // namespace qf::test
