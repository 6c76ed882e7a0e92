// Stage type 24: the class over a used block, its phases (the opponent's wear-down wait, the
// enemies' wait, event 3 with the hand-over, then the closing phases), the task runs, and the
// three scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "fighters/kind10/fighter_kind10.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/types_21_33/stage_type_24.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {
namespace {

// The tests follow the stage from its creation through its phases and then take each of the three
// event scripts state by state. Phase tests use Advance and look at the phase, the task made and
// the event number; script tests put a task straight into a state and use StepOnly, writing by
// hand the answers that the slot commands would give. The two sides meet in the event number: a
// script sets it to 0 when its event is over, while event 3 ends on 8, which the stage's phase 2
// waits for. Spawns, messages, sounds and music levels are recorded and compared with worked
// positions and counts.
constexpr GuestAddr kFinishedWords[3] = {0x825A5B00, 0x825A5B08, 0x825A5B10};
// A power of two, so a count times this step is exact in a float and the music levels can be
// compared for equality.
constexpr float kLevelStep = 1.0f / 128;
// The newcomer's ramp step: 1 - 127 x step fused differs from the twice-rounded form.
constexpr float kRampStep = 0.007f;

class Type24Test : public EventStageTest {
 protected:
  // Two of the routines belong to other classes: the stage type comes from FighterKind49 and the
  // slot commands from IntermediateStage. The last list holds the fighter kinds that the event
  // tests see spawned.
  Type24Test()
      : EventStageTest(
            StageType24::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType24::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, FighterKind49::GetValue24Address},
             {Stage::kSlotRunSteps, StageType24::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress}},
            {{StageType24Task1::kVTable,
              TaskSlots(StageType24Task1::RunAddress, kFinishedWords[0])},
             {StageType24Task2::kVTable,
              TaskSlots(StageType24Task2::RunAddress, kFinishedWords[1])},
             {StageType24Task3::kVTable,
              TaskSlots(StageType24Task3::RunAddress, kFinishedWords[2])}},
            {1, 8, 10, 14, 23}) {
    // These constants live in the image, so they have to be planted before the newcomer's ramp
    // runs: its ends are 1.0 and 0.0, its step 0.007.
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(addr::kFloat82014150, kRampStep);
  }
  uint32_t Dispatch() { return StageType24::DispatchState(g(), stage_); }
  // Leaves the phase pending over a different current one, so the next call goes through the entry
  // and makes the event. InPhase alone stands for a phase entered earlier.
  void Enter(int16_t phase) {
    InPhase(int16_t(phase == 0 ? 1 : 0));
    S().stepLatch.pending = phase;
  }
  float Alpha(GuestAddr f) { return g().ref<Fighter>(f).vector1776.a; }
  // Stands in for the interpreter's answer to a watched slot. It is meant for use with StepOnly,
  // since a full Step asks the interpreter again and overwrites the result words.
  template <typename Task>
  void SetResult(uint32_t k, int32_t v) {
    TaskAs<Task>().results[k] = v;
  }
};

TEST_F(Type24Test, CreateStageBuildsTheClassWhoseStageTypeIsKind49sRoutine) {
  ExpectCreatedOverUsedBlock(
      g(), 24, 203968, StageType24::kVTable, StageType24::DeletingDestructorAddress,
      [this](GuestAddr stage) { EXPECT_EQ(IntermediateStageView(g(), stage).commandOnce, 0); });
  // Asked through the table because the routine belongs to another class; the constant getter
  // listed below answers 28426 and not the type.
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), stage_, GamePlayScene::kSlotGetStageType), 24u);
  ExpectListedGetters(g(), image(),
                      {{0x825A3FC0, 28426, false},
                       {0x825A3FC8, 0x82334E50, false},
                       {0x825A3FD8, 0x82334E58, false},
                       {0x825A3FE8, 0x82334E68, false},
                       {0x825A3FF8, 0x82334E80, false},
                       {0x825A4008, 0x82922574, false},
                       {0x825A4018, 0x82922580, false},
                       {0x825A4028, 0x82334E98, false}});
}

TEST_F(Type24Test, Phase0MakesEvent1ThenWaitsForTheOpponentAtAnEighthAndTheFiles) {
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), int32_t(Window().currentCentre),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{StageType24Task1::kVTable, 1, Fixed16(640), Fixed16(128), Fixed16(1152)}));
  struct Case {
    int16_t max, gauge;
    bool filesWait, advances;
    int16_t after;
  };
  // The eighth is cut towards zero: 100 / 8 gives 12, so 13 waits and 5 is lifted to 12. The lift
  // happens even while the files are awaited; only the phase is held back. For -9 the eighth is
  // -1, so -1 advances, where rounding down to -2 would keep it waiting.
  for (const Case& c : {Case{100, 13, false, false, 13}, Case{100, 5, true, false, 12},
                        Case{100, 5, false, true, 12}, Case{-9, -1, false, true, -1}}) {
    SCOPED_TRACE(testing::Message() << c.max << " " << c.gauge);
    // Event 1 is still running from the call above, and each advancing case leaves event 2 behind;
    // the wait is only reached with no task.
    DropTask();
    InPhase(StageType24::kOpening);
    const GuestAddr f = Put(7);
    O(f).actor.gaugeAMax = c.max;
    O(f).actor.gaugeA = c.gauge;
    preload_waits_ = c.filesWait;
    Advance();
    EXPECT_EQ(int(int16_t(O(f).actor.gaugeA)), int(c.after));
    EXPECT_EQ(Phase(), c.advances ? StageType24::kGroup : StageType24::kOpening);
    if (c.advances) {
      ASSERT_NE(Task(), 0u);
      // The 112 is the countdown in event 2's row, already set when the task is made.
      EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), N()}),
                (std::tuple{StageType24Task2::kVTable, 2, 112}));
    }
  }
}

TEST_F(Type24Test, Phase1WaitsForSlots8To31EmptyThenEvent3StartsInTheSameFrame) {
  InPhase(StageType24::kGroup);
  // Both ends of the range and one slot inside it. Each is emptied before the next is filled, so
  // every one of them has to block alone.
  for (uint32_t slot : {8u, 20u, 31u}) {
    Put(slot);
    Advance();
    EXPECT_EQ(Phase(), StageType24::kGroup) << slot;
    PlaceInSlot(slot, 0);
  }
  Advance();
  EXPECT_EQ(Phase(), StageType24::kArrival);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType24Task3::kVTable, 3}));
  // Without memory event 2 is tried again on the next frame, with no event number meanwhile.
  DropTask();
  State().stageEvent = 0;
  // Slots 8 to 31 are empty here, so a failed entry wrongly taken as done would let the wait pass
  // and skip event 2 altogether.
  Enter(StageType24::kGroup);
  heap().FailAll(true);
  Advance();
  // Memory must be back before the next Advance, which is the call expected to make the task.
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}),
            (std::tuple{StageType24::kGroup, 0u, 0}));
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType24Task2::kVTable, 2}));
}

TEST_F(Type24Test, Phase2IsTriedAgainWithoutMemoryAndEndsOnEvent8WhateverTheTask) {
  ExpectLastEventTriedAgain(StageType24::kArrival, StageType24Task3::kVTable);
  for (int k = 0; k < 3; ++k) Advance();
  EXPECT_EQ(Phase(), StageType24::kArrival);
  // Neither a running task nor a missing one moves the phase; only the event number 8 does.
  DropTask();
  Advance();
  EXPECT_EQ(Phase(), StageType24::kArrival);
  State().stageEvent = 8;
  Advance();
  EXPECT_EQ(Phase(), IntermediateStage::kClosingFirstState);
  // Phases without an event of their own: the dispatch answers 1 and leaves both the task and the
  // event number alone, for a negative phase too.
  for (int16_t phase : {3, 50, 99, 107, 108, -1}) {
    SCOPED_TRACE(phase);
    DropTask();
    State().stageEvent = 0;
    Enter(phase);
    EXPECT_EQ(Dispatch(), 1u);
    EXPECT_EQ((std::tuple{Task(), int(State().stageEvent)}), (std::tuple{0u, 0}));
  }
}

TEST_F(Type24Test, TheRunsAskSlot0ThePrincipalsThenEachTasksOwnSlots) {
  std::vector<std::pair<int32_t, uint32_t>> calls;
  const GuestAddr interpret = NextFakeAddress();
  Fake(interpret, [&calls](Guest t) {
    calls.emplace_back(t.ctx.r4.s32, t.ctx.r5.u32);
    // Each slot answers its own number plus 100, so a result word shows which slot filled it.
    t.ctx.r3.u64 = uint64_t(int64_t(t.ctx.r4.s32 + 100));
  });
  g().set_u32(StageType24::kVTable + 4 * Stage::kSlotSetSlotValue, interpret);
  auto expect = [&calls](std::vector<int32_t> own) {
    std::vector<std::pair<int32_t, uint32_t>> want = {{0, 0}, {1, 1}, {2, 2},
                                                      {3, 3}, {4, 4}, {5, 5}};
    for (int32_t slot : own) want.emplace_back(slot, 255);
    EXPECT_EQ(calls, want);
    calls.clear();
  };
  // 4, 15 and 8 are the states in which the three scripts are finished, so the step adds nothing
  // and only the order of the slot calls is seen.
  WithTask<StageType24Task1>(4);
  Step();
  expect({7});
  WithTask<StageType24Task2>(15);
  Step();
  expect({7, 13, 12, 11, 10, 9});
  // Results are stored in the order of the calls and not by slot number: word 6 holds slot 7's 107
  // and word 7 holds slot 13's 113.
  EXPECT_EQ(Results<StageType24Task2>(),
            (std::vector<int32_t>{100, 101, 102, 103, 104, 105, 107, 113, 112, 111, 110, 109}));
  WithTask<StageType24Task3>(8);
  Step();
  expect({8, 7, 13, 12});
  ExpectFinishedIn(Task(), {{StageType24Task1::kVTable, 4},
                            {StageType24Task2::kVTable, 15},
                            {StageType24Task3::kVTable, 8}});
}

TEST_F(Type24Test, Event1BringsTheOpponentAtTheCentreAndEndsAfterMessage40) {
  Window().targetCentre = Fixed16(640);
  // The kind's own team, planted: the record's 24 is kept over it.
  g().ref<KindSpawnDefaults>(kKindSpawnDefaults + sizeof(KindSpawnDefaults) * 10).team = 5;
  WithTask<StageType24Task1>(0);
  StepOnly<StageType24Task1>();
  const std::vector<Spawn> s = Spawns();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].z, s[0].level, s[0].value}),
            (std::tuple{10u, 7u, Fixed16(640), Fixed16(96), uint8_t(40), int16_t(0)}));
  // Controller kind 14, parameter 0.
  ASSERT_NE(s[0].controller, 0u);
  EXPECT_EQ((std::tuple{g().u32(s[0].controller),
                        g().ref<FighterController>(s[0].controller).parameter.get()}),
            (std::tuple{ControllerKind14::kVTable, int16_t(0)}));
  const GuestAddr f7 = s[0].fighter;
  EXPECT_EQ((std::tuple{int(O(f7).actor.team), int(O(f7).actor.gaugeFloorOn)}),
            (std::tuple{24, 1}));
  EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{3, 3, 3, 3}));
  S().stageFader.idle = 0;
  StepOnly<StageType24Task1>();
  S().stageFader.idle = 1;
  StepOnly<StageType24Task1>();
  EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{4, 4, 4, 4}));
  // State 2 waits for slot 7's command to finish: -1 (no fighter) does not.
  for (int32_t r : {0, -1, 4}) {
    SetResult<StageType24Task1>(StageType24Task1::kSlot7, r);
    StepOnly<StageType24Task1>();
    EXPECT_EQ(Requested(), 2) << r;
  }
  SetResult<StageType24Task1>(StageType24Task1::kSlot7, 1);
  StepOnly<StageType24Task1>();
  // Taking the message also empties the window, which lets the next step close the event.
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{40}));
  // The task was put in place without the stage, so the event number is planted here to make its
  // clearing visible.
  State().stageEvent = 1;
  const size_t displays = Displays();
  StepOnly<StageType24Task1>();
  EXPECT_EQ(
      (std::tuple{int(State().stageEvent), int(O(f7).actor.secondRange), Displays(), Requested()}),
      (std::tuple{0, 1, displays + 1, int16_t(4)}));
}

TEST_F(Type24Test, Event2FadesThenBringsTheGroupAndCountsPast0UntilSlot13IsDone) {
  HearMusicLevels(kLevelStep);
  const GuestAddr f7 = Put(7);
  WithTask<StageType24Task2>(0);
  // The fade follows the countdown that the row starts at 112; beginning at 1 leaves just its
  // final step.
  Block().tickCountdown = 1;
  StepOnly<StageType24Task2>();
  // The last level, then the tests in the same frame.
  EXPECT_EQ(music_levels_, MusicLevels(1, 1, kLevelStep));
  // The right limit 0x70000000 is 28672.0 in 16.16 fixed point, so the view can move freely until
  // the event sets new limits in state 14.
  EXPECT_EQ((std::tuple{As({0, 1, 2, 7}), int32_t(View().scrollLeft), int32_t(View().scrollRight),
                        Requested()}),
            (std::tuple{std::vector<int32_t>{4, 4, 4, 4}, 0, 0x70000000, int16_t(1)}));
  music_levels_.clear();
  SetResult<StageType24Task2>(StageType24Task2::kSlot7, 1);
  StepOnly<StageType24Task2>();
  EXPECT_TRUE(music_levels_.empty());
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{41}));
  // State 2: the group at the right of the view.
  View().edgeRight = Fixed16(1000);
  Window().targetCentre = Fixed16(800);
  const size_t displays = Displays();
  StepOnly<StageType24Task2>();
  std::vector<std::tuple<uint32_t, uint32_t, int32_t, int16_t>> group;
  for (const Spawn& s : Spawns()) group.emplace_back(s.kind, s.slot, s.x, s.value);
  // The group appears 512 beyond the right edge, 1000 + 512 = 1512, outside the view. The order
  // matters as well: slot 13 comes first, then 12 down to 9.
  EXPECT_EQ(group, (std::vector<std::tuple<uint32_t, uint32_t, int32_t, int16_t>>{
                       {14, 13, Fixed16(1512), 0},
                       {23, 12, Fixed16(1512), 5},
                       {23, 11, Fixed16(1512), 5},
                       {23, 10, Fixed16(1512), 5},
                       {23, 9, Fixed16(1512), 5}}));
  EXPECT_EQ(Displays(), displays + 3);
  // The old centre 800 is saved in slot 15's B, and the view is sent 128 to the left, to 672.
  EXPECT_EQ(
      (std::tuple{As({9, 10, 11, 12, 13}), B(15), int32_t(Window().targetCentre), N(), Track()}),
      (std::tuple{std::vector<int32_t>{0, 13, 13, 13, 12}, Fixed16(800), Fixed16(672), 96, 5}));
  EXPECT_EQ(StepsIn<StageType24Task2>(3), 96);
  EXPECT_EQ((std::tuple{As({0, 1, 2}), N()}), (std::tuple{std::vector<int32_t>{9, 9, 9}, 64}));
  // State 4 goes on counting below 0 while slot 13's command is not done.
  for (int k = 0; k < 70; ++k) StepOnly<StageType24Task2>();
  // 64 less 70 steps is -6. The state waits for slot 13 and not for the count, so a test for
  // exactly 0 would be wrong here.
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{-6, int16_t(4)}));
  const GuestAddr f13 = SlotFighter(g(), 13);
  O(f13).body.position[0] = Fixed16(1300);
  SetResult<StageType24Task2>(StageType24Task2::kSlot13, 1);
  StepOnly<StageType24Task2>();
  // Slot 7 is given slot 13's x of 1300 as its B, and the view is centred 96 short of it, at 1204.
  EXPECT_EQ((std::tuple{B(7), int32_t(Window().targetCentre), Requested()}),
            (std::tuple{Fixed16(1300), Fixed16(1204), int16_t(5)}));
  (void)f7;
}

TEST_F(Type24Test, Event2SetsTheLimitsAroundTheLastCentreWithThe128Floor) {
  struct Case {
    int32_t centre, left, right;
  };
  // The range is 768 wide. For 400 the left end would be 400 - 384 = 16 and is raised to 128; the
  // right end then follows from the raised value, 128 + 768 = 896. For 600 no floor is needed: 216
  // and 984.
  for (const Case& c : {Case{Fixed16(400), Fixed16(128), Fixed16(896)},
                        Case{Fixed16(600), Fixed16(216), Fixed16(984)}}) {
    SCOPED_TRACE(c.centre);
    WithTask<StageType24Task2>(14);
    State().stageEvent = 2;
    Window().targetCentre = c.centre;
    // One unit is 1/65536 of a coordinate, so the view must match its target exactly before the
    // limits are set.
    Window().currentCentre = c.centre + 1;
    StepOnly<StageType24Task2>();
    EXPECT_EQ(Requested(), 14);  // the view has not arrived
    Window().currentCentre = c.centre;
    StepOnly<StageType24Task2>();
    EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight),
                          int(State().stageEvent), Requested()}),
              (std::tuple{c.left, c.right, 0, int16_t(15)}));
  }
}

TEST_F(Type24Test, Event3BringsItsGroupWithSound1015OnceNobodyIsBusy) {
  HearSoundEffects();
  View().edgeRight = Fixed16(2000);
  WithTask<StageType24Task3>(1);
  StepOnly<StageType24Task3>();
  // One sound is played for the whole group of three, not one per fighter.
  EXPECT_EQ(
      (std::tuple{Spawns().size(), As({12, 13, 7}), Sounds(), Requested()}),
      (std::tuple{3u, std::vector<int32_t>{18, 18, 18}, std::vector<int32_t>{1015}, int16_t(2)}));
}

TEST_F(Type24Test, Event3RampsTheNewcomerFusedFromCount127AndEndsWithItFull) {
  HearMusicLevels(kLevelStep);
  View().edgeRight = Fixed16(2000);
  WithTask<StageType24Task3>(4);
  StepOnly<StageType24Task3>();
  const std::vector<Spawn> s = Spawns();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].level}),
            (std::tuple{8u, 8u, Fixed16(2256), uint8_t(80)}));
  const GuestAddr f8 = s[0].fighter;
  // The newcomer stands at 2000 + 256 = 2256, and its B of 256 equals the countdown. The command
  // counter holds a count of its own, 112, for the music fade that runs beside it, while the
  // half-width is to grow from 64 to 160.
  EXPECT_EQ((std::tuple{As({0, 1, 2, 7, 8, 13}), N(), B(8), Block().commandCounter.get(),
                        Window().currentHalfWidth.get(), Window().targetHalfWidth.get()}),
            (std::tuple{std::vector<int32_t>{8, 8, 8, 20, 3, 19}, 256, 256, 112, Fixed16(64),
                        Fixed16(160)}));
  std::vector<float> alphas;
  // The limit of 400 only keeps a broken script from looping for ever; the count checked below is
  // 256.
  while (Requested() == 5 && alphas.size() < 400) {
    StepOnly<StageType24Task3>();
    alphas.push_back(Alpha(f8));
  }
  ASSERT_EQ(alphas.size(), 256u);
  // The fade takes the first 112 steps, from level 111 down to 0, and is over before the ramp
  // begins.
  EXPECT_EQ(std::vector<float>(music_levels_.begin(), music_levels_.begin() + 112),
            MusicLevels(111, 0, kLevelStep));
  EXPECT_EQ(alphas[128], 0.0f);
  // The 130th step is the first to show the newcomer: 1 - 127 x 0.007 is about 0.111, while the
  // step before still gives 0.
  EXPECT_EQ(alphas[129], std::fma(-127.0f, kRampStep, 1.0f));
  // Guards the test itself: if both forms gave the same float, the comparison above could not tell
  // a fused operation from two roundings.
  EXPECT_NE(alphas[129], 1.0f - float(127) * kRampStep);
  // The last step writes full alpha; the formula at a count of 1 would stop at 0.993.
  EXPECT_EQ((std::tuple{alphas.back(), A(8)}), (std::tuple{1.0f, 6}));
}

TEST_F(Type24Test, Event3BringsTheFirstPrincipalBackOnlyWhenMissingThenHandsOver) {
  HearSoundEffects();
  // The first principal is looked up through this table, so slot 3, and not slot 1, is the one
  // tested and refilled.
  S().principalSlots[0] = 3;
  struct Case {
    bool held;
    int32_t countdown;
  };
  // The order counts: the held case can expect an empty sound list only because it runs first, and
  // the state 7 checks after the loop go on with the task and the countdown of 16 left by the
  // second case.
  for (const Case& c : {Case{true, 64}, Case{false, 16}}) {
    SCOPED_TRACE(c.held);
    spawned_.clear();
    PlaceInSlot(3, c.held ? Put(3) : 0);
    WithTask<StageType24Task3>(6);
    Window().targetCentre = Fixed16(1000);
    StepOnly<StageType24Task3>();
    EXPECT_EQ((std::tuple{N(), Track(), Requested()}), (std::tuple{c.countdown, 2, int16_t(7)}));
    if (c.held) {
      EXPECT_TRUE(spawned_.empty());
      EXPECT_TRUE(Sounds().empty());
      continue;
    }
    const std::vector<Spawn> s = Spawns();
    ASSERT_EQ(s.size(), 1u);
    // The principal returns on the line, 384 left of the centre: 1000 - 384 = 616.
    EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].z, s[0].level}),
              (std::tuple{1u, 3u, Fixed16(616), Fixed16(96), uint8_t(35)}));
    EXPECT_EQ((std::tuple{A(3), Sounds()}), (std::tuple{4, std::vector<int32_t>{1005}}));
  }
  // State 7 counts while the line stands, then opens the limits and hands over.
  State().difficulty = 1;  // the progress bits are written
  // The codes are 16-bit entries indexed by fighter kind, hence twice 23 as the offset.
  image().U16(kKindProgressCodes + 2 * 23, 23);
  const GuestAddr f3 = SlotFighter(g(), 3);
  actions_[f3] = 3;
  StepOnly<StageType24Task3>();
  // A busy fighter in the line stops the count, so it is still 16; once the fighter is idle it
  // takes the full 16 steps.
  EXPECT_EQ(N(), 16);
  actions_[f3] = stage_fighter::kIdleAction;
  EXPECT_EQ(StepsIn<StageType24Task3>(7), 16);
  // The limits lie 384 to each side of the centre 1000, which gives 616 and 1384.
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight),
                        int(State().stageEvent), Marked(23)}),
            (std::tuple{Fixed16(616), Fixed16(1384), 8, true}));
}

}  // namespace
}  // namespace qf::test
