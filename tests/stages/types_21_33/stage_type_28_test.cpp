// Stage type 28: the class and its getters, the level roll, the waves with their once-only kind
// and levelling, the spawners with the repeated event 2, and the events' routes that differ from
// the other wave stages' (the stage type chosen, the effect that never comes).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <span>
#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/create_stage.h"
#include "stages/types_21_33/stage_type_28.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/wave_stage_fixture.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {
namespace {

// The raw draw that makes RandomBelow(n) answer v.
constexpr uint32_t DrawOf(uint32_t v, uint32_t n) {
  return uint32_t(((uint64_t(v) << 32) + n - 1) / n);
}

class Type28Test : public WaveStageTest {
 protected:
  Type28Test() {
    // The class borrows another class's interpreter through its image word: a fake here that
    // records (slot, role) and answers the slot's scripted result (1 by default).
    const GuestAddr interpreter = NextFakeAddress();
    Fake(interpreter, [this](Guest t) {
      interpreted_.push_back({t.ctx.r4.u32, t.ctx.r5.u32});
      const auto it = results_.find(t.ctx.r4.u32);
      t.ctx.r3.u64 = uint32_t(it == results_.end() ? 1 : it->second);
    });
    MakeStage(StageType28::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType28::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType28::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, interpreter}},
              {{StageType28Task1::kVTable,
                {{StageTask::kSlotRun, StageType28Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<7>}}},
               {StageType28Task2::kVTable,
                {{StageTask::kSlotRun, StageType28Task2::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<8>}}}},
              sizeof(StageType28));
    SetUpWaves(kStageType28Waves, kStageType28WaveEntries, {250, 4, 10, 7, 0, 31});
    Fake(kFighterKindClasses[StageType28::kOnceKind].constructor,
         [this](Guest t) { t.set_u32(t.ctx.r3.u32, vtable_); });
  }
  StageType28& S28() { return g().ref<StageType28>(stage_); }
  uint32_t Roll() { return RollFromPlayerFighterSum(g()); }
  GuestAddr Player(uint32_t slot, uint8_t level) {
    const GuestAddr f = Put(slot, 0);
    O(f).actor.level = level;
    return f;
  }
  void ClearWave() {
    for (uint32_t s = 8; s <= 16; ++s) PlaceInSlot(s, 0);
  }
  GuestAddr Effect() { return HandleGet(g(), rex::AddrOf(Task(), &WaveStageTask::effect)); }
  int16_t Pending() { return T().task.step.pending; }
  struct Interpreted {
    uint32_t slot, role;
    bool operator==(const Interpreted&) const = default;
  };
  std::vector<Interpreted> interpreted_;
  std::map<uint32_t, int32_t> results_;
};

TEST_F(Type28Test, CreateStageBuildsTheClassOverJunkAndTheGettersAnswerTheirListedValues) {
  View().depthMax = 0;
  ExpectCreatedOverUsedBlock(g(), 28, 203968, StageType28::kVTable,
                             StageType28::DeletingDestructorAddress, [this](GuestAddr stage) {
                               EXPECT_EQ(uint32_t(g().ref<StageType28>(stage).waveCounter), 0u);
                               EXPECT_EQ(int32_t(View().scrollLeft), Fixed16(160));
                               EXPECT_EQ(int32_t(View().scrollRight), Fixed16(1760));
                               EXPECT_EQ(View().depthMax, 300);
                             });
  ExpectListedGetters(g(), image(),
                      {{0x825AA738, 0x82922794, false},
                       {0x825AA748, 0x82337278, true},
                       {0x825AA758, 0x8233727C, false},
                       {0x825AA768, 0x82337284, false},
                       {0x825AA778, 0x82337294, false},
                       {0x825AA788, 0x823372AC, false},
                       {0x825AA798, 0x829227A4, false},
                       {0x825AA7A8, 0x829227B0, false},
                       {0x825AA7B8, 0x823372C0, false}});
  // The stage type is the image's constant routine answering 28.
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), 0x82568E58), 28u);
}

// --- The level roll ------------------------------------------------------------------------------

TEST_F(Type28Test, TheRollStartsAt40AndIsCappedAt200) {
  // No player fighter: exactly 40 without a draw; under the option 40 to 49.
  ScriptDraws({});
  EXPECT_EQ(Roll(), 40u);
  EXPECT_EQ(DrawsMade(), 0u);
  RuleOption(true);
  ScriptDraws({0, DrawOf(9, 10)});
  EXPECT_EQ(Roll(), 40u);
  EXPECT_EQ(Roll(), 49u);
  RuleOption(false);
  // Two level-99 players: 40 + RandomBelow(198), 200 from the draw of 160 on.
  Player(1, 99);
  const GuestAddr p2 = Player(2, 99);
  const std::pair<uint32_t, uint32_t> draws[] = {{0, 40}, {159, 199}, {160, 200}, {197, 200}};
  for (const auto& [draw, roll] : draws) {
    ScriptDraws({DrawOf(draw, 198)});
    EXPECT_EQ(Roll(), roll) << draw;
  }
  // Player 2 out (a negative byte): only player 1's level counts.
  State().slotEntries[2] = -1;
  ScriptDraws({DrawOf(98, 99)});
  EXPECT_EQ(Roll(), 138u);
  // Under the option the sum is above the floor: 198 + 1, and 200 from a draw of 2 on.
  State().slotEntries[2] = 0;
  RuleOption(true);
  ScriptDraws({DrawOf(1, 10), DrawOf(5, 10)});
  EXPECT_EQ(Roll(), 199u);
  EXPECT_EQ(Roll(), 200u);
  (void)p2;
}

// --- The waves -----------------------------------------------------------------------------------

TEST_F(Type28Test, ASecondDrawOfKind46MovesToTheNextEntryWithoutTestingItAgain) {
  Entry(0, StageType28::kOnceKind, 0x0308, 0);
  Entry(1, int16_t(kKind), 0x0308, 1);
  Entry(3, StageType28::kOnceKind, 0x0308, 3);
  Entry(4, StageType28::kOnceKind, 0x0308, 4);
  ScriptDraws({DrawOf(2, 3), 0, 0, DrawOf(3, 5)});  // three fighters; entries 0, 0, 3
  StageType28::SpawnWaveFighters(g(), 0);
  ASSERT_EQ(Spawned(), (std::vector<uint32_t>{8, 9, 10}));
  std::vector<std::tuple<int, int>> got;
  for (uint32_t s : Spawned()) {
    const GameObject& o = O(SlotFighter(g(), s));
    got.emplace_back(int(o.body.kind), int(o.body.spawnValue));
  }
  // 46; the second 46 moves to entry 1 (kind 15, value 1 + 1); entry 3's 46 moves to entry 4's.
  EXPECT_EQ(got, (std::vector<std::tuple<int, int>>{{46, 0}, {int(kKind), 2}, {46, 6}}));
  EXPECT_EQ(int32_t(O(SlotFighter(g(), 8)).body.position[0]), Fixed16(1256));
  EXPECT_EQ(O(SlotFighter(g(), 8)).actor.level, 40);
  EXPECT_EQ(O(SlotFighter(g(), 9)).actor.stats[0], 250);  // levelled only under the option
}

TEST_F(Type28Test, UnderTheOptionAWaveIsNPlus3UpTo9AndItsStatsAreLevelledAtFullWidth) {
  RuleOption(true);
  const std::pair<uint32_t, size_t> sizes[] = {{0, 3}, {3, 6}, {6, 9}, {100, 9}};
  for (const auto& [wave, count] : sizes) {
    ClearWave();
    StageType28::SpawnWaveFighters(g(), wave);
    EXPECT_EQ(Spawned().size(), count) << wave;
  }
  ClearWave();
  for (uint32_t k = 0; k < kStageType28WaveEntries; ++k) Entry(k, int16_t(kKind), 0x0308, 11);
  StageType28::SpawnWaveFighters(g(), 1);
  ASSERT_EQ(Spawned().size(), 4u);
  EXPECT_EQ(int16_t(O(SlotFighter(g(), 11)).body.spawnValue), 2);  // 11 + 3 wraps once
  // {250, 4, 10, 7, 0, 31}: q = (3 + 6) / 3 = 3.
  const ActorRecord& a = O(SlotFighter(g(), 8)).actor;
  EXPECT_EQ((std::vector<int>(a.stats, a.stats + 6)), (std::vector<int>{32, 1, 13, 1, 3, 32}));
  EXPECT_EQ(int16_t(a.decisionThreshold), 20);
  // q = (9 + 9) / 3 = 6: 250 + 6 is held at 32, not wrapped to 0.
  const uint8_t stats[] = {250, 10, 0, 10, 5, 30};
  ClearWave();
  Fake(kFighterKindClasses[kKind].constructor, [this, stats](Guest t) {
    t.set_u32(t.ctx.r3.u32, vtable_);
    std::memcpy(t.ref<GameObject>(t.ctx.r3.u32).actor.stats, stats, sizeof(stats));
  });
  StageType28::SpawnWaveFighters(g(), 0);
  const ActorRecord& b = O(SlotFighter(g(), 8)).actor;
  EXPECT_EQ((std::vector<int>(b.stats, b.stats + 6)), (std::vector<int>{32, 1, 6, 1, 11, 32}));
}

// --- Spawners ------------------------------------------------------------------------------------

TEST_F(Type28Test, Event2RepeatsInTheSameTickRaisingTheWaveTo100UntilTheResultTurnsNegative) {
  InPhase(0);
  S().stepLatch.pending = 1;
  Block().commands[20] = 5;
  StageType28::AdvanceEvents(g(), stage_);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{uint32_t(T().wave), State().stageEvent, A(20)}),
            (std::tuple{1u, uint8_t(2), 0}));
  EXPECT_EQ(uint32_t(T().task.vtable), StageType28Task2::kVTable);
  // The task gone: a fighter in slot 12 holds the loop only under the option.
  crt::OperatorDelete(g(), Task());
  S().eventTask = 0;
  Put(12);
  RuleOption(true);
  StageType28::AdvanceEvents(g(), stage_);
  EXPECT_EQ(Task(), 0u);
  RuleOption(false);
  S28().waveCounter = 100;
  StageType28::AdvanceEvents(g(), stage_);  // the next repetition in the same tick
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().wave), 100u);
  crt::OperatorDelete(g(), Task());
  S().eventTask = 0;
  State().scriptByte945 = -1;
  StageType28::AdvanceEvents(g(), stage_);
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(2), 0u}));
}

TEST_F(Type28Test, TheTasksRunThePlayersSlotsWithTheirBytesAsRolesThenSlots8To16) {
  State().slotEntries[1] = 3;
  State().slotEntries[2] = -2;
  results_ = {{2, -1}, {16, 4}};
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().task.vtable), StageType28Task1::kVTable);
  ASSERT_EQ(interpreted_.size(), 11u);
  EXPECT_EQ(interpreted_[0], (Interpreted{1, 3}));
  EXPECT_EQ(interpreted_[1], (Interpreted{2, 0xFFFFFFFEu}));
  for (uint32_t k = 0; k < 9; ++k) EXPECT_EQ(interpreted_[2 + k], (Interpreted{8 + k, 255})) << k;
  EXPECT_EQ((std::tuple{int32_t(T().playerResults[1]), int32_t(T().enemyResults[8])}),
            (std::tuple{-1, 4}));
}

// --- The events ----------------------------------------------------------------------------------

TEST_F(Type28Test, Event1CentresBetweenTheLimitsAndAnEffectNeverMadeEndsState5OnTheNextTick) {
  View().scrollRight = Fixed16(1761);
  ScriptDraws({0});
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(960.5));
  EXPECT_EQ(TicksUntil([&] { return T().task.step.current == 2; }), 65);
  BannerRests();
  Tick();  // the wave, one fighter
  EXPECT_EQ(Spawned(), std::vector<uint32_t>{8});
  Tick();  // state 3: every result settled (1)
  heap().FailAll(true);
  Tick();  // state 4: no memory for the effect
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Effect(), A(20)}), (std::tuple{0u, 5}));
  Tick();  // state 5 finds no effect at once; the event method has cleared slot 20's command
  EXPECT_EQ((std::tuple{Pending(), State().stageEvent, A(20)}),
            (std::tuple{int16_t(7), uint8_t(0), 0}));
}

TEST_F(Type28Test, BothEndRoutesChooseStageType29AndEvent2KeepsItsEventNumberAndLimits) {
  State().nextStageType = 3;
  Tick();
  EXPECT_EQ(TicksUntil([&] { return T().task.step.current == 2; }), 65);
  BannerRests();
  Tick();
  EXPECT_EQ((std::tuple{A(1), A(2), Pending()}), (std::tuple{10, 10, int16_t(6)}));
  EXPECT_EQ(TicksUntil([&] { return State().scriptByte945 != 0; }), 64);
  EXPECT_EQ((std::tuple{State().nextStageType, State().scriptByte945}),
            (std::tuple{uint8_t(29), int8_t(-1)}));
  Ticks(2);  // the task goes and event 2 comes
  ASSERT_NE(Task(), 0u);
  State().scriptByte945 = 0;
  EXPECT_EQ(View().scrollRight, 0x70000000);
  HandleRelease(g(), rex::AddrOf(Task(), &WaveStageTask::effect), 0);  // its effect ended
  EXPECT_EQ(TicksUntil([&] { return T().task.step.current == 3; }), 49 + 64);
  BannerRests();
  Tick();
  EXPECT_EQ(A(1), 11);
  EXPECT_LT(TicksUntil([&] { return State().scriptByte945 != 0; }), 400);
  EXPECT_EQ((std::tuple{State().nextStageType, State().stageEvent}),
            (std::tuple{uint8_t(29), uint8_t(2)}));
  EXPECT_EQ(View().scrollRight, 0x70000000);  // not restored on the end route
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type28Rows, EveryRowWhole) {
  // clang-format off
  // The wave kind table, stage 29 after an end route, kind 46 once a wave, the wave routine and the
  // two scripts.
  const WaveScriptRow script[] = {
      {.type = 28, .waves = 0x823371CC, .nextStageOnEnd = 29, .onceKind = 46, .spawnWave = 0x825AA908, .event1Step = 0x825AABB8, .event2Step = 0x825AB0B8}};
  // Only event 2's constructor captures the view's participants (event 1's script does it in its
  // state 0).
  const WaveTaskRow task1[] = {
      {.type = 28, .event = 1, .construct = 0x825AAB40, .run = 0x825AB8A8, .table = 0x823371EC, .capture = false, .step = StageType28Task1::Step}};
  const WaveTaskRow task2[] = {
      {.type = 28, .event = 2, .construct = 0x825AB038, .run = 0x825ABA28, .table = 0x823371F8, .capture = true, .step = StageType28Task2::Step}};
  const WaveStageRow waves[] = {
      {.event1 = StageType28Task1::Construct, .event2 = StageType28Task2::Construct, .spawnEvent1 = 0x825AB638, .spawnEvent2 = 0x825AB758}};
  const EventPhaseRow phases[] = {{0, StageType28::SpawnEventTask1}, {1, StageType28::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x825AA6C8, .deletingDestructor = 0x825AA7C8, .advanceEvents = 0x825ABBA8, .dispatch = 0, .table = 0x82337150,
       .depthMax = -1, .phases = phases}};
  const DataGetterRow getters[] = {
      {0x825AA738, GetterAnswer::kAddress, 0x82922794}, {0x825AA748, GetterAnswer::kWordAt, 0x82337278},
      {0x825AA758, GetterAnswer::kAddress, 0x8233727C}, {0x825AA768, GetterAnswer::kAddress, 0x82337284},
      {0x825AA778, GetterAnswer::kAddress, 0x82337294}, {0x825AA788, GetterAnswer::kAddress, 0x823372AC},
      {0x825AA798, GetterAnswer::kAddress, 0x829227A4}, {0x825AA7A8, GetterAnswer::kAddress, 0x829227B0},
      {0x825AA7B8, GetterAnswer::kAddress, 0x823372C0}};
  // clang-format on
  ExpectStageRowsWhole(std::span(kWaveScriptRows).subspan(kStageType28ScriptRow, 1), script);
  ExpectStageRowsWhole(std::span(kWaveTaskRows).subspan(StageType28Task1::kTaskRow, 1), task1);
  ExpectStageRowsWhole(std::span(kWaveTaskRows).subspan(StageType28Task2::kTaskRow, 1), task2);
  ExpectStageRowsWhole(StageType28::kWaves, waves);
  ExpectStageRowsWhole(StageType28::kRow, stage);
  ExpectStageRowsWhole(kStageType28Getters, getters);
  EXPECT_EQ(kStageType28TypeId, 0x82568E58u);
}

}  // namespace
}  // namespace qf::test
