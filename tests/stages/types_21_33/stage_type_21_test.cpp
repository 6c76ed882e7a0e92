// Stage type 21: the class over a used block, its phases (event 1, then the intermediate stage's
// closing phases), event 1's task and run, and its script from the spawns to the hand-over.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

#include "core/image_constants.h"
#include "core/sound/sound_globals.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/create_stage.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "stages/shape/finished_tests.h"
#include "stages/types_21_33/stage_type_21.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"

namespace qf::test {
namespace {

constexpr float kLevelStep = 1.0f / 128;  // the music level per pass, as planted
// The newcomer's fade step, as planted: 1 - 127 x step rounded twice differs from the fused form.
constexpr float kFadeStep = 0.007f;

class Type21Test : public EventStageTest {
 protected:
  Type21Test()
      : EventStageTest(
            StageType21::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType21::DeletingDestructorAddress},
             {Stage::kSlotRunSteps, StageType21::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, IntermediateStage::InterpretSlotCommandsAddress}},
            {{StageType21Task1::kVTable,
              TaskSlots(StageType21Task1::RunAddress, kFinishedTestAt<6>)}},
            {1, 8, 10}) {
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(addr::kFloat82014150, kFadeStep);
  }
  uint32_t Dispatch() { return StageType21::DispatchState(g(), stage_); }
  // The phase latch asked to enter `phase` on the next commit.
  void Enter(int16_t phase) {
    InPhase(int16_t(phase == 0 ? 1 : 0));
    S().stepLatch.pending = phase;
  }
  float Fade(GuestAddr f) { return g().ref<Fighter>(f).vector1776.a; }
};

TEST_F(Type21Test, CreateStageBuildsTheClassOverAUsedBlockAndOnlyBit0OfTheDestructorFrees) {
  ExpectCreatedOverUsedBlock(
      g(), 21, 203968, StageType21::kVTable, StageType21::DeletingDestructorAddress,
      [this](GuestAddr stage) { EXPECT_EQ(IntermediateStageView(g(), stage).commandOnce, 0); });
}

TEST_F(Type21Test, TheGettersAnswerTheirListedValues) {
  const std::pair<GuestAddr, uint32_t> listed[] = {{0x825A2130, 17570},
                                                   {0x825A2138, 0x823331E0},
                                                   {0x825A2148, 0x8233403C},
                                                   {0x825A2158, 0x82334050},
                                                   {0x825A2168, 0x82333958}};
  for (const auto& [at, value] : listed) EXPECT_EQ(rex::CallGuest<uint32_t>(g(), at), value) << at;
  // The stage type comes from the image's routine answering 21.
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), 0x82580C80), 21u);
}

TEST_F(Type21Test, TheFirstTickMakesEvent1AndEvent8LeavesPhase0InTheSameTickWhateverTheTask) {
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType21Task1::kVTable);
  EXPECT_EQ((std::tuple{State().stageEvent, Phase()}), (std::tuple{uint8_t(1), int16_t(0)}));
  // Any event number but 8 holds the phase, with or without the task.
  const GuestAddr task = Task();
  for (uint8_t event : {0, 1, 7, 9}) {
    State().stageEvent = event;
    Advance();
    EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(0), task}));
  }
  // Event 8 with the task still there: phase 100 is entered and its special event made at once.
  State().stageEvent = 8;
  Advance();
  EXPECT_EQ(Phase(), 100);
  EXPECT_NE(Task(), task);
  EXPECT_EQ(State().stageEvent, 8);
  crt::OperatorDelete(g(), task);
}

TEST_F(Type21Test, Event1WithoutMemoryWritesNoEventNumberAndIsTriedOnTheNextTick) {
  heap().FailAll(true);
  Tick();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), State().stageEvent}), (std::tuple{0u, uint8_t(0)}));
  EXPECT_EQ(logs().Count("no memory for its task"), 1u);
  Tick();
  EXPECT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{State().stageEvent, Phase()}), (std::tuple{uint8_t(1), int16_t(0)}));
}

TEST_F(Type21Test, TheStepRoutesPhase0AndTheClosingPhasesAndAnswers1InEveryOther) {
  // The closing phases' spawners on their first tick: the event each makes.
  const std::pair<int16_t, uint8_t> events[] = {{100, 8},  {102, 13}, {103, 14},
                                                {104, 15}, {105, 16}, {106, 17}};
  for (const auto& [phase, event] : events) {
    SCOPED_TRACE(phase);
    DropTask();
    State().stageEvent = 0;
    Enter(phase);
    EXPECT_EQ(Dispatch(), 1u);
    EXPECT_EQ(State().stageEvent, event);
    EXPECT_NE(Task(), 0u);
  }
  DropTask();
  // Phase 0 makes event 1's task.
  State().stageEvent = 0;
  Enter(0);
  EXPECT_EQ(Dispatch(), 1u);
  EXPECT_EQ(State().stageEvent, 1);
  DropTask();
  // 101 waits for slot 8's finishing action; 107, 1 to 99 and beyond do nothing.
  for (int16_t phase : {101, 107, 1, 2, 50, 99, 108, 300, -1}) {
    SCOPED_TRACE(phase);
    State().stageEvent = 0;
    Enter(phase);
    EXPECT_EQ(Dispatch(), 1u);
    EXPECT_EQ((std::tuple{Task(), State().stageEvent, S().stepLatch.pending.get()}),
              (std::tuple{0u, uint8_t(0), phase}));
  }
}

TEST_F(Type21Test, Event1SetsTheViewAndItsRunAsksSlot0FirstThenThePrincipalsThenSlots7And8) {
  Block().commands[5] = 9;
  Window().targetHalfWidth = 55;
  WithTask<StageType21Task1>(6);
  EXPECT_EQ(A(5), 0);  // the slot command block is cleared
  EXPECT_EQ(Window().targetCentre, Fixed16(3840));
  EXPECT_EQ(Window().currentCentre, Fixed16(3840));  // snapped
  EXPECT_EQ(Window().targetHalfWidth, 0);
  EXPECT_EQ((std::tuple{View().scrollLeft.get(), View().scrollRight.get()}),
            (std::tuple{Fixed16(3072), Fixed16(4688)}));
  EXPECT_EQ(Results<StageType21Task1>(), std::vector<int32_t>(8, 0));

  // A stand-in interpreter notes its calls and answers the slot + 100, -1 for slot 8.
  std::vector<std::pair<int32_t, uint32_t>> calls;
  const GuestAddr interpret = NextFakeAddress();
  Fake(interpret, [&calls](Guest t) {
    calls.emplace_back(t.ctx.r4.s32, t.ctx.r5.u32);
    t.ctx.r3.u64 = uint64_t(int64_t(t.ctx.r4.s32 == 8 ? -1 : t.ctx.r4.s32 + 100));
  });
  g().set_u32(StageType21::kVTable + 4 * Stage::kSlotSetSlotValue, interpret);
  Step();
  EXPECT_EQ(calls, (std::vector<std::pair<int32_t, uint32_t>>{
                       {0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {7, 255}, {8, 255}}));
  EXPECT_EQ(Results<StageType21Task1>(),
            (std::vector<int32_t>{100, 101, 102, 103, 104, 105, 107, -1}));
}

TEST_F(Type21Test, AnEmptySlotAnswersMinus1AndKeepsItsCommand) {
  WithTask<StageType21Task1>(6);
  Command(8, 5, 7);
  Put(7);
  Command(7, 0);
  Step();
  EXPECT_EQ(
      (std::tuple{TaskAs<StageType21Task1>().results[StageType21Task1::kSlot8].get(), A(8), B(8)}),
      (std::tuple{-1, 5, 7}));
  EXPECT_EQ(TaskAs<StageType21Task1>().results[StageType21Task1::kSlot7], 0);
}

TEST_F(Type21Test, State0SpawnsTheGuideAndAPartyFighterOnlyForAnEmptyFirstPrincipalSlot) {
  struct Case {
    int32_t p0;
    bool occupied;
  };
  for (const Case c :
       {Case{3, false}, Case{3, true}, Case{0, true}, Case{1, true}, Case{2, true}}) {
    SCOPED_TRACE(c.p0);
    spawned_.clear();
    for (uint32_t slot = 0; slot < 8; ++slot) PlaceInSlot(slot, 0);
    S().principalSlots[0] = c.p0;
    if (c.occupied) Put(uint32_t(c.p0));
    WithTask<StageType21Task1>(0);
    StepOnly<StageType21Task1>();
    const std::vector<Spawn> s = Spawns();
    ASSERT_EQ(s.size(), c.occupied ? 1u : 2u);
    EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].z, s[0].level}),
              (std::tuple{10u, 7u, 0, 0, uint8_t(1)}));
    if (!c.occupied) {
      EXPECT_EQ((std::tuple{s[1].kind, s[1].slot, s[1].x, s[1].z, s[1].level}),
                (std::tuple{1u, uint32_t(c.p0), 0, Fixed16(96), uint8_t(35)}));
    }
    // Slots 7, 2, 1, P0 and 0 get command 3 (P0 among them when it is 0, 1 or 2).
    EXPECT_EQ(As({0, 1, 2, 3, 4, 7}), (std::vector<int32_t>{3, 3, 3, c.p0 == 3 ? 3 : 0, 0, 3}));
    EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{0, int16_t(1)}));
  }
}

TEST_F(Type21Test, States1To3WaitForTheFaderTheFightersAndTheWindowThenBringTheNewcomer) {
  WithTask<StageType21Task1>(1);
  S().stageFader.idle = 0;
  StepOnly<StageType21Task1>();
  EXPECT_EQ(Requested(), 1);
  S().stageFader.idle = 1;
  StepOnly<StageType21Task1>();
  EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{4, 4, 4, 0}));
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{48, int16_t(2)}));
  EXPECT_EQ(StepsIn<StageType21Task1>(2), 48);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{40, 41}));
  // State 3: held while the window shows a message.
  Busy();
  StepOnly<StageType21Task1>();
  StepOnly<StageType21Task1>();
  EXPECT_TRUE(spawned_.empty());
  TakeMessages();
  View().edgeRight = Fixed16(4000);
  StepOnly<StageType21Task1>();
  const std::vector<Spawn> s = Spawns();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].z, s[0].level}),
            (std::tuple{8u, 8u, Fixed16(4256), 0, uint8_t(80)}));
  EXPECT_EQ(O(s[0].fighter).actor.team, 24);
  EXPECT_EQ(Fade(s[0].fighter), 0.0f);
  EXPECT_EQ(As({0, 1, 2, 7, 8}), (std::vector<int32_t>{8, 8, 8, 8, 3}));
  EXPECT_EQ((std::tuple{N(), B(8), Block().commandCounter.get(), Window().currentHalfWidth.get(),
                        Window().targetHalfWidth.get(), Requested()}),
            (std::tuple{256, 256, 112, Fixed16(64), Fixed16(160), int16_t(4)}));
}

TEST_F(Type21Test, State3WithoutMemoryForTheNewcomerStillGivesTheCommandsAndCounts) {
  WithTask<StageType21Task1>(3);
  heap().FailAll(true);
  StepOnly<StageType21Task1>();
  heap().FailAll(false);
  EXPECT_EQ(SlotFighter(g(), 8), 0u);
  EXPECT_EQ((std::tuple{A(8), N(), Requested()}), (std::tuple{3, 256, int16_t(4)}));
}

TEST_F(Type21Test, State4FadesTheMusicFor112TicksAndTheNewcomerInFrom127ThenHandsOver) {
  HearMusicLevels(kLevelStep);
  const GuestAddr f8 = Put(8);
  g().ref<Fighter>(f8).vector1776.a = 0.0f;
  WithTask<StageType21Task1>(4);
  Block().tickCountdown = 256;
  Block().commandCounter = 112;
  std::vector<float> fades;
  int ticks = 0;
  while (Requested() == 4 && ticks < 400) {
    Block().commands[8] = 0;
    StepOnly<StageType21Task1>();
    ++ticks;
    fades.push_back(Fade(f8));
    if (Requested() == 4) {
      EXPECT_EQ(A(8), 5) << ticks;
    }
  }
  EXPECT_EQ(ticks, 256);
  // 112 levels beside the count (then the new track's start level).
  ASSERT_GE(music_levels_.size(), 112u);
  EXPECT_EQ(std::vector<float>(music_levels_.begin(), music_levels_.begin() + 112),
            MusicLevels(111, 0, kLevelStep));
  // The fade-in: untouched until the count is at 127, then 1 - n x step (two roundings).
  EXPECT_EQ(fades[128], 0.0f);
  EXPECT_EQ(fades[129], 1.0f - float(127) * kFadeStep);
  EXPECT_NE(fades[129], std::fma(-127.0f, kFadeStep, 1.0f));
  EXPECT_EQ(fades[255], 1.0f - kFadeStep);
  EXPECT_EQ((std::tuple{A(8), N(), Track(), Requested()}), (std::tuple{6, 128, 2, int16_t(5)}));
  // State 5: 128 ticks, then full and the hand-over.
  EXPECT_EQ(StepsIn<StageType21Task1>(5), 128);
  EXPECT_EQ((std::tuple{Fade(f8), State().stageEvent, Requested()}),
            (std::tuple{1.0f, uint8_t(8), int16_t(6)}));
}

TEST_F(Type21Test, States4And5PassOverAMissingNewcomerAndStillHandOver) {
  WithTask<StageType21Task1>(4);
  Block().tickCountdown = 100;
  EXPECT_EQ(StepsIn<StageType21Task1>(4), 100);
  EXPECT_EQ(A(8), 6);
  EXPECT_EQ(StepsIn<StageType21Task1>(5), 128);
  EXPECT_EQ(State().stageEvent, 8);
  // State 6 rests, and the task's finished test holds there only.
  StepOnly<StageType21Task1>();
  EXPECT_EQ(T().step.current, 6);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), Task(), StageTask::kSlotIsFinished), 1u);
  GoTo(5);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), Task(), StageTask::kSlotIsFinished), 0u);
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type21Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then slots 7 and 8 (role 255) into result words 6 and 7.
  const auto watched = WithPrincipals({{-1, 7, 255, 6}, {-1, 8, 255, 7}});
  // clang-format off
  const EventTaskRow<StageType21Task1> task1[] = {
      {.construct = 0x825A2178, .run = 0x825A2978, .table = 0x82334024, .reset = 1, .capture = true, .clear = true,
       .view = StageType21Task1::kRow.view, .countdown = 0, .watched = watched, .step = StageType21Task1::Step, .upkeep = nullptr}};
  // The window snapped to 3840.0 with no half-width, the play range 3072.0 .. 4688.0, the height
  // (its -160.0 unused) and the depth left as they stand.
  const EventViewRow view1 = {.centre = 0x0F000000, .halfWidth = 0, .snap = true, .scrollLeft = 0x0C000000, .scrollRight = 0x12500000,
                              .heightY = Fixed16(-160), .height = false, .depthFromMax = false, .wait = 0};
  // Event 1 hands over on event number 8; it waits on no fighter's gauge.
  const IntermediateEventRow spawners[] = {
      {.event = 1, .size = 80, .construct = StageType21Task1::Construct, .slot = 0, .part = 0, .address = 0x825A2280}};
  const auto phases = WithClosing({{0, StageType21::SpawnEventTask1}});
  const IntermediateTypeRow stage[] = {
      {.construct = 0x825A20F0, .deletingDestructor = 0x825A2220, .advanceEvents = 0x825A28F8, .dispatch = 0x825A2330, .table = 0x82333FA8,
       .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825A2130, GetterAnswer::kConstant, 17570},     {0x825A2138, GetterAnswer::kAddress, 0x823331E0},
      {0x825A2148, GetterAnswer::kAddress, 0x8233403C}, {0x825A2158, GetterAnswer::kAddress, 0x82334050},
      {0x825A2168, GetterAnswer::kAddress, 0x82333958}};
  // clang-format on
  ExpectStageRowsWhole(StageType21Task1::kRow, task1);
  ASSERT_NE(StageType21Task1::kRow.view, nullptr);
  EXPECT_EQ(Fields(*StageType21Task1::kRow.view), Fields(view1));
  ExpectStageRowsWhole(StageType21::kHandOverSpawner, spawners);
  ExpectStageRowsWhole(StageType21::kRow, stage);
  ExpectStageRowsWhole(kStageType21Getters, getters);
}

}  // namespace
}  // namespace qf::test
