// Stage type 26: the class over a used block, its phases (event 1 and the leader's gauge, event 2,
// then the intermediate stage's closing phases), the two tasks and their runs, and both scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "stages/types_21_33/stage_type_26.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

constexpr float kLevelStep = 1.0f / 128;
// The newcomer's fade step, as planted: 1 - 127 x step fused differs from two roundings.
constexpr float kFadeStep = 0.007f;

class Type26Test : public EventStageTest {
 protected:
  Type26Test()
      : EventStageTest(
            StageType26::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType26::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, 0x82513F48},
             {Stage::kSlotRunSteps, StageType26::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress}},
            {{StageType26Task1::kVTable,
              TaskSlots(StageType26Task1::RunAddress, kFinishedTestAt<5>)},
             {StageType26Task2::kVTable,
              TaskSlots(StageType26Task2::RunAddress, kFinishedTestAt<13>)}},
            {1, 8, 10, 12, 29}) {
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(addr::kFloat82014150, kFadeStep);
  }
  uint32_t Dispatch() { return StageType26::DispatchState(g(), stage_); }
  // A leader in slot 9 with gauge A `gauge` of `max`.
  GuestAddr Leader(int16_t gauge, int16_t max) {
    const GuestAddr f = Put(9);
    O(f).actor.gaugeA = gauge;
    O(f).actor.gaugeAMax = max;
    return f;
  }
  float Fade(GuestAddr f) { return g().ref<Fighter>(f).vector1776.a; }
};

TEST_F(Type26Test, CreateStageBuildsTheClassAndTheGettersAnswerTheirListedAddresses) {
  ExpectCreatedOverUsedBlock(g(), 26, 203968, StageType26::kVTable,
                             StageType26::DeletingDestructorAddress);
  ExpectListedGetters(g(), image(),
                      {{0x825A8420, 0x82336220, false},
                       {0x825A8430, 0x82336228, false},
                       {0x825A8440, 0x82336238, false},
                       {0x825A8450, 0x82336250, false},
                       {0x825A8460, 0x8292266C, false},
                       {0x825A8470, 0x82922678, false},
                       {0x825A8480, 0x8233626C, false},
                       {0x825A8490, 0x823367E0, false}});
  // The stage type through the class's slot 8.
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), stage_, GamePlayScene::kSlotGetStageType), 26u);
}

TEST_F(Type26Test, TheTasksAreBuiltWithinTheirSizesAndFinishInStates5And13) {
  ExpectTasksBuiltOverJunk(
      {{92, StageType26Task1::Construct, 0}, {100, StageType26Task2::Construct, 0}});
  WithTask<StageType26Task1>(0);
  EXPECT_EQ(Window().currentCentre, Fixed16(640));  // snapped
  EXPECT_EQ((std::tuple{View().scrollLeft.get(), View().scrollRight.get()}),
            (std::tuple{0, 0x70000000}));
  ExpectFinishedIn(Task(), {{StageType26Task1::kVTable, 5}, {StageType26Task2::kVTable, 13}});
}

TEST_F(Type26Test, TheRunsAskTheirSlotsInOrderAndKeepTheAnswers) {
  // Transcribed apart from the code's rows: the role-255 slots of each run, in order.
  const std::vector<int32_t> task1 = {14, 12, 11, 10, 9};
  const std::vector<int32_t> task2 = {7, 8, 14, 12, 11, 10, 9};
  std::vector<std::pair<int32_t, uint32_t>> calls;
  const GuestAddr interpret = NextFakeAddress();
  Fake(interpret, [&calls](Guest t) {
    calls.emplace_back(t.ctx.r4.s32, t.ctx.r5.u32);
    t.ctx.r3.u64 = uint64_t(int64_t(t.ctx.r4.s32 + 100));
  });
  g().set_u32(StageType26::kVTable + 4 * Stage::kSlotSetSlotValue, interpret);
  auto expect = [&](const std::vector<int32_t>& own, const std::vector<int32_t>& results) {
    std::vector<std::pair<int32_t, uint32_t>> want{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
    std::vector<int32_t> answers{100, 101, 102, 103, 104, 105};
    for (int32_t s : own) {
      want.emplace_back(s, 255);
      answers.push_back(s + 100);
    }
    EXPECT_EQ(calls, want);
    EXPECT_EQ(results, answers);
    calls.clear();
  };
  WithTask<StageType26Task1>(5);
  Step();
  expect(task1, Results<StageType26Task1>());
  WithTask<StageType26Task2>(13);
  Step();
  expect(task2, Results<StageType26Task2>());
}

TEST_F(Type26Test, Phase0HoldsTheLeaderAtAnEighthAndWaitsForTheFiles) {
  struct Case {
    int16_t gauge, max;
    bool files;
    int16_t after;
    int16_t phase;
  };
  const Case cases[] = {
      {13, 100, true, 13, 0},  // above 100 / 8 = 12: held
      {12, 100, true, 12, 1}, {5, 100, true, 12, 1},
      {5, 100, false, 12, 0},  // clamped, the files not there: the clamp repeats
      {-3, -9, true, -1, 1},   // -9 / 8 toward zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gauge);
    const GuestAddr leader = Leader(c.gauge, c.max);
    preload_waits_ = !c.files;
    InPhase(0);
    Advance();
    EXPECT_EQ((std::tuple{O(leader).actor.gaugeA.get(), Phase()}), (std::tuple{c.after, c.phase}));
    if (c.phase == 1) {
      // Phase 1 ran in the same call: event 2's task is there.
      ASSERT_NE(Task(), 0u);
      EXPECT_EQ((std::tuple{g().u32(Task()), State().stageEvent}),
                (std::tuple{StageType26Task2::kVTable, uint8_t(2)}));
    }
    DropTask();
  }
  // No leader, or the task still running: the phase waits.
  PlaceInSlot(9, 0);
  InPhase(0);
  Advance();
  EXPECT_EQ(Phase(), 0);
  Leader(1, 100);
  WithTask<StageType26Task1>(5);
  InPhase(0);
  Advance();
  EXPECT_EQ(Phase(), 0);
}

TEST_F(Type26Test, Phase1WaitsForEvent8AndRetriesAFailedTaskWithoutAnEventNumber) {
  InPhase(0);
  S().stepLatch.pending = 1;
  State().stageEvent = 0;
  heap().FailAll(true);
  Advance();
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), State().stageEvent, Phase()}),
            (std::tuple{0u, uint8_t(0), int16_t(1)}));
  Advance();
  ASSERT_NE(Task(), 0u);
  const GuestAddr task = Task();
  EXPECT_EQ(State().stageEvent, 2);
  // Any event number but 8 holds the phase; 8 enters phase 100 and runs it in the same call.
  State().stageEvent = 7;
  EXPECT_EQ(Dispatch(), 1u);
  EXPECT_EQ(Task(), task);
  State().stageEvent = 8;
  Advance();
  EXPECT_EQ(Phase(), 100);
  EXPECT_NE(Task(), task);
  crt::OperatorDelete(g(), task);
  // The closing phases' spawners on their first tick: the event each makes.
  for (const auto& [phase, event] : {std::pair<int16_t, uint8_t>{100, 8},
                                     {102, 13},
                                     {103, 14},
                                     {104, 15},
                                     {105, 16},
                                     {106, 17}}) {
    SCOPED_TRACE(phase);
    DropTask();
    State().stageEvent = 0;
    InPhase(int16_t(phase - 1));
    S().stepLatch.pending = phase;
    EXPECT_EQ(Dispatch(), 1u);
    EXPECT_EQ(State().stageEvent, event);
    EXPECT_NE(Task(), 0u);
  }
  // The closing phases 107 and beyond, and phases without a row, answer 1 and do nothing.
  for (int16_t phase : {107, 2, 99, 108}) {
    DropTask();
    State().stageEvent = 0;
    InPhase(phase);
    EXPECT_EQ(Dispatch(), 1u);
    EXPECT_EQ((std::tuple{Task(), State().stageEvent}), (std::tuple{0u, uint8_t(0)}));
  }
}

TEST_F(Type26Test, Event1SpawnsItsGroupTalksByCharacterAndOpensTheRange) {
  WithTask<StageType26Task1>(0);
  StepOnly<StageType26Task1>();
  std::vector<Spawn> s = Spawns();
  ASSERT_EQ(s.size(), 5u);
  const std::vector<std::tuple<uint32_t, uint32_t, int32_t, uint8_t, int16_t>> want = {
      {29, 9, Fixed16(640), 30, 1},
      {29, 12, Fixed16(1152), 20, 0},
      {29, 11, Fixed16(1152), 20, 0},
      {29, 10, Fixed16(1152), 20, 0},
      {12, 14, Fixed16(1152), 20, 0}};
  for (size_t k = 0; k < s.size(); ++k) {
    EXPECT_EQ((std::tuple{s[k].kind, s[k].slot, s[k].x, s[k].level, s[k].value}), want[k]) << k;
  }
  EXPECT_EQ(As({0, 1, 2, 9, 10, 11, 12, 14}), (std::vector<int32_t>{4, 4, 4, 21, 21, 21, 21, 21}));
  EXPECT_EQ(Requested(), 1);
  // Only the leader gets the gauge floor, at its maximum / 8.
  const ActorRecord& leader_actor = O(s[0].fighter).actor;
  EXPECT_EQ((std::tuple{leader_actor.gaugeFloorOn, leader_actor.gaugeFloor.get()}),
            (std::tuple{uint8_t(1), int16_t(leader_actor.gaugeAMax / 8)}));
  EXPECT_EQ(O(s[1].fighter).actor.gaugeFloorOn, 0);

  // The states' waits and messages: 40 always, 41 and 42 by the players' characters.
  for (const auto& [p1, p2, ids] :
       {std::tuple{int8_t(1), int8_t(-1), std::vector<uint32_t>{40, 41}},
        std::tuple{int8_t(2), int8_t(1), std::vector<uint32_t>{40, 41, 42}},
        std::tuple{int8_t(0), int8_t(3), std::vector<uint32_t>{40}}}) {
    GoTo(2);
    State().slotEntries[1] = p1;
    State().slotEntries[2] = p2;
    TaskAs<StageType26Task1>().results[StageType26Task1::kSlot14] = 0;
    StepOnly<StageType26Task1>();
    EXPECT_EQ(Requested(), 2);
    TaskAs<StageType26Task1>().results[StageType26Task1::kSlot14] = -1;
    StepOnly<StageType26Task1>();
    EXPECT_EQ(TakeMessages(), ids);
  }
  // State 4: the leader handed to the players, the range 256.0 to 1536.0, no event.
  const GuestAddr leader = SlotFighter(g(), 9);
  State().stageEvent = 1;
  GoTo(4);
  StepOnly<StageType26Task1>();
  EXPECT_EQ(
      (std::tuple{O(leader).actor.secondRange, O(leader).actor.areaFlags, State().stageEvent,
                  View().scrollLeft.get(), View().scrollRight.get(), Requested()}),
      (std::tuple{uint8_t(1), uint8_t(0), uint8_t(0), Fixed16(256), Fixed16(1536), int16_t(5)}));
}

TEST_F(Type26Test, Event2NumbersItsGroupInTableOrderAndPassesOverSlotsOutsideTheTable) {
  // Slot 30 names no slot of the command table; 11 is listed but empty.
  const uint32_t listed[] = {12, 30, 10, 11};
  for (uint32_t k = 0; k < 4; ++k) image().U32(kStageType26GroupSlots + 4 * k, listed[k]);
  Put(10);
  Put(12);
  WithTask<StageType26Task2>(3);
  Command(11, 0, 77);
  StepOnly<StageType26Task2>();
  EXPECT_EQ(Bs({12, 10, 11}), (std::vector<int32_t>{0, 12, 0}));
  EXPECT_EQ(As({9, 10, 11, 12}), (std::vector<int32_t>{28, 28, 28, 28}));
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{112, int16_t(4)}));
}

TEST_F(Type26Test, Event2RespawnsTheFirstPrincipalOnlyWhenItIsGone) {
  HearMusicLevels(kLevelStep);
  HearSoundEffects();
  for (bool present : {true, false}) {
    SCOPED_TRACE(present);
    spawned_.clear();
    PlaceInSlot(1, present ? NewFighter() : 0);
    WithTask<StageType26Task2>(4);
    for (uint32_t k : {StageType26Task2::kSlot9, StageType26Task2::kSlot10,
                       StageType26Task2::kSlot11, StageType26Task2::kSlot12}) {
      TaskAs<StageType26Task2>().results[k] = -1;
    }
    Block().tickCountdown = 0;
    Window().targetCentre = Fixed16(2000);
    View().edgeRight = Fixed16(1000);
    const size_t heard = Sounds().size();
    StepOnly<StageType26Task2>();
    const std::vector<Spawn> s = Spawns();
    ASSERT_EQ(s.size(), present ? 1u : 2u);
    EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].level}),
              (std::tuple{10u, 7u, Fixed16(1384), uint8_t(30)}));
    if (!present) {
      EXPECT_EQ((std::tuple{s[1].kind, s[1].slot, s[1].x, s[1].z, s[1].level}),
                (std::tuple{1u, 1u, Fixed16(1488), Fixed16(96), uint8_t(35)}));
    }
    const std::vector<int32_t> sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin() + std::ptrdiff_t(heard), sounds.end(), 1005),
              present ? 0 : 1);
    EXPECT_EQ((std::tuple{A(7), Track(), Requested()}), (std::tuple{4, 4, int16_t(5)}));
  }
}

TEST_F(Type26Test, Event2BringsTheNewcomerInAndWidensTheWindowFrom64To160) {
  // State 7 once the window is idle and its countdown runs out: the kind-8 newcomer 256.0 right of
  // the view (team 24 kept, level 80), the slots' commands and parameters, the countdowns, and the
  // scroll window's two half-widths; its centres and speeds stay as they were.
  WithTask<StageType26Task2>(7);
  Block().tickCountdown = 1;
  Block().commandCounter = 7;
  ScrollWindow& w = Window();
  w.targetCentre = Fixed16(3000);
  w.centreSpeed = Fixed16(5);
  w.halfWidthSpeed = Fixed16(6);
  w.currentCentre = Fixed16(2990);
  w.currentHalfWidth = Fixed16(320);
  w.targetHalfWidth = Fixed16(320);
  View().edgeRight = Fixed16(1000);
  StepOnly<StageType26Task2>();
  EXPECT_EQ(Requested(), 8);
  EXPECT_EQ((std::tuple{w.targetCentre.get(), w.centreSpeed.get(), w.halfWidthSpeed.get(),
                        w.currentCentre.get(), w.currentHalfWidth.get(), w.targetHalfWidth.get()}),
            (std::tuple{Fixed16(3000), Fixed16(5), Fixed16(6), Fixed16(2990), Fixed16(64),
                        Fixed16(160)}));
  EXPECT_EQ((std::tuple{N(), int32_t(Block().commandCounter)}), (std::tuple{256, 112}));
  // p0 is slot 1 here.
  EXPECT_EQ(As({0, 1, 2, 7, 8, 14}), (std::vector<int32_t>{8, 8, 8, 30, 3, 29}));
  EXPECT_EQ(Bs({0, 1, 2, 7, 8, 14}), (std::vector<int32_t>{16, 16, 16, 0, 256, 0}));
  const std::vector<Spawn> s = Spawns();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].z, s[0].level,
                        O(s[0].fighter).actor.team, Fade(s[0].fighter)}),
            (std::tuple{8u, 8u, Fixed16(1256), 0, uint8_t(80), uint8_t(24), 0.0f}));
}

TEST_F(Type26Test, Event2FadesTheNewcomerInFused127FramesFromTheEndAndKeepsTheCentreInB15) {
  HearMusicLevels(kLevelStep);
  const GuestAddr f8 = Put(8);
  g().ref<Fighter>(f8).vector1776.a = 0.0f;
  WithTask<StageType26Task2>(8);
  Block().tickCountdown = 256;
  Block().commandCounter = 112;
  Window().targetCentre = Fixed16(3000);
  std::vector<float> fades;
  int ticks = 0;
  while (Requested() == 8 && ticks < 400) {
    StepOnly<StageType26Task2>();
    ++ticks;
    fades.push_back(Fade(f8));
  }
  EXPECT_EQ(ticks, 256);
  ASSERT_GE(music_levels_.size(), 112u);
  EXPECT_EQ(std::vector<float>(music_levels_.begin(), music_levels_.begin() + 112),
            MusicLevels(111, 0, kLevelStep));
  // Untouched until the count is below 128, then 1 - n x step in one rounding; full at the end.
  EXPECT_EQ(fades[128], 0.0f);
  EXPECT_EQ(fades[129], std::fma(-127.0f, kFadeStep, 1.0f));
  EXPECT_NE(fades[129], 1.0f - float(127) * kFadeStep);
  EXPECT_EQ(fades[255], 1.0f);
  EXPECT_EQ((std::tuple{A(8), B(15), Window().targetCentre.get()}),
            (std::tuple{6, Fixed16(3000), Fixed16(3192)}));
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{52, 53, 54}));
  // States 9 to 12: the window back on B[15], then track 2, kind 29 marked and event 8.
  Window().currentCentre = Window().targetCentre;
  StepOnly<StageType26Task2>();
  EXPECT_EQ((std::tuple{B(7), A(14), B(14), N(), Requested()}),
            (std::tuple{Fixed16(3000), 31, 80, 128, int16_t(10)}));
  StepOnly<StageType26Task2>();
  TaskAs<StageType26Task2>().results[StageType26Task2::kSlot14] = -1;
  StepOnly<StageType26Task2>();
  EXPECT_EQ(Window().targetCentre, Fixed16(3000));
  StepOnly<StageType26Task2>();
  EXPECT_EQ(Requested(), 12);
  Window().currentCentre = Fixed16(3000);
  StepOnly<StageType26Task2>();
  EXPECT_EQ((std::tuple{Track(), State().stageEvent, View().scrollLeft.get(),
                        View().scrollRight.get(), Requested()}),
            (std::tuple{2, uint8_t(8), Fixed16(256), Fixed16(2560), int16_t(13)}));
}

TEST_F(Type26Test, Event2State0WaitsForAnIdleLeaderAndState1ForTheGroupToFinish) {
  WithTask<StageType26Task2>(0);
  StepOnly<StageType26Task2>();  // no leader: the wait does not hold
  EXPECT_EQ(Requested(), 0);
  const GuestAddr leader = Put(9);
  actions_[leader] = 3;
  StepOnly<StageType26Task2>();
  EXPECT_EQ(Requested(), 0);
  actions_[leader] = stage_fighter::kIdleAction;
  View().edgeRight = Fixed16(1000);
  StepOnly<StageType26Task2>();
  EXPECT_EQ(Requested(), 1);
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{12}));
  EXPECT_EQ((std::tuple{A(9), A(14), Window().targetCentre.get()}),
            (std::tuple{26, 27, Fixed16(1128)}));
  // State 1: slots 10 to 12 empty or done, slot 9 done.
  auto& r = TaskAs<StageType26Task2>().results;
  r[StageType26Task2::kSlot10] = -1;
  r[StageType26Task2::kSlot11] = 1;
  r[StageType26Task2::kSlot12] = 22;
  r[StageType26Task2::kSlot9] = 1;
  StepOnly<StageType26Task2>();
  EXPECT_EQ(Requested(), 1);
  r[StageType26Task2::kSlot12] = -1;
  r[StageType26Task2::kSlot9] = -1;  // the leader gone: no hold
  StepOnly<StageType26Task2>();
  EXPECT_EQ(Requested(), 1);
  r[StageType26Task2::kSlot9] = 1;
  StepOnly<StageType26Task2>();
  EXPECT_EQ((std::tuple{TakeMessages(), Requested()}),
            (std::tuple{std::vector<uint32_t>{45}, int16_t(2)}));
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type26Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then (role 255) event 1 slots 14, 12, 11, 10 and 9 into result
  // words 6 to 10, event 2 slots 7, 8, 14, 12, 11, 10 and 9 into words 6 to 12.
  const auto opening = WithPrincipals(
      {{-1, 14, 255, 6}, {-1, 12, 255, 7}, {-1, 11, 255, 8}, {-1, 10, 255, 9}, {-1, 9, 255, 10}});
  const auto second = WithPrincipals({{-1, 7, 255, 6},
                                      {-1, 8, 255, 7},
                                      {-1, 14, 255, 8},
                                      {-1, 12, 255, 9},
                                      {-1, 11, 255, 10},
                                      {-1, 10, 255, 11},
                                      {-1, 9, 255, 12}});
  // clang-format off
  // Event 1's constructor (the window snapped to 640.0) is a routine of its own, so its row names none.
  const EventTaskRow<StageType26Task1> task1[] = {
      {.construct = 0, .run = 0x825A97B0, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = opening, .step = StageType26Task1::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType26Task2> task2[] = {
      {.construct = 0x825A8548, .run = 0x825A9940, .table = 0x823361B8, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = second, .step = StageType26Task2::Step, .upkeep = nullptr}};
  // Event 1's spawner (the leader's gauge and the files after it) is a routine of its own; event 2
  // hands over on event number 8.
  const IntermediateEventRow spawners[] = {
      {.event = 2, .size = 100, .construct = StageType26Task2::Construct, .slot = 0, .part = 0, .address = 0x825A8610}};
  const auto phases = WithClosing({{0, StageType26::SpawnEventTask1}, {1, StageType26::SpawnEventTask2}});
  const IntermediateTypeRow stage[] = {
      {.construct = 0x825A83E0, .deletingDestructor = 0x825A85B0, .advanceEvents = 0x825A9AF8, .dispatch = 0x825A9698, .table = 0x82336130,
       .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825A8420, GetterAnswer::kAddress, 0x82336220}, {0x825A8430, GetterAnswer::kAddress, 0x82336228},
      {0x825A8440, GetterAnswer::kAddress, 0x82336238}, {0x825A8450, GetterAnswer::kAddress, 0x82336250},
      {0x825A8460, GetterAnswer::kAddress, 0x8292266C}, {0x825A8470, GetterAnswer::kAddress, 0x82922678},
      {0x825A8480, GetterAnswer::kAddress, 0x8233626C}, {0x825A8490, GetterAnswer::kAddress, 0x823367E0}};
  // The stage type is the program's one routine answering 26, in other code.
  const DataGetterRow typeId[] = {{0x82513F48, GetterAnswer::kConstant, 26}};
  // clang-format on
  ExpectStageRowsWhole(StageType26Task1::kRow, task1);
  ExpectStageRowsWhole(StageType26Task2::kRow, task2);
  ExpectStageRowsWhole(StageType26::kHandOverSpawner, spawners);
  ExpectStageRowsWhole(StageType26::kRow, stage);
  ExpectStageRowsWhole(kStageType26Getters, getters);
  ExpectStageRowsWhole(kStageType26TypeId, typeId);
}

}  // namespace
}  // namespace qf::test
