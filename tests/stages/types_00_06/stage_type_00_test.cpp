// Stage type 0: the event phases and spawners, the battle (players leaving, enemies entering, the
// clock's waves, effects and colours, its end), the opening and closing events, the slot commands
// and the three stage controllers.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sound/sound_globals.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/types_00_06/stage_type_00.h"
#include "stages/types_00_06/stage_type_00_controllers.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// Builds a stage of type 0 on the shared fixture, with the real code in its vtable and fakes where
// a test needs to see arguments. Tests drive it at three depths: a whole tick, one direct call of
// the battle phase, or one slot command or controller update. State carries over between calls in
// the stage block, the step latch and the per-slot command and parameter words, so tests set these
// by hand to reach a moment directly. Fakes record their calls, and those records must be cleared
// or indexed with care when a test checks several steps.
class Type00Test : public StageTypeTest {
 protected:
  Type00Test() {
    MakeStage(StageType00::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType00::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType00::AdvanceEventsAddress},
               {GamePlayScene::kSlotCreateController, StageType00::CreateStageControllerAddress},
               {Stage::kSlotSetSlotValue, StageType00::RunSlotCommandAddress}},
              {{StageType00Task1::kVTable,
                {{StageTask::kSlotRun, StageType00Task1::RunAddress},
                 {StageTask::kSlotIsFinished, StageType00Task1Finished::IsFinishedAddress}}},
               {StageType00Task2::kVTable, {{StageTask::kSlotRun, StageType00Task2::RunAddress}}},
               {StageType00Task3::kVTable, {{StageTask::kSlotRun, StageType00Task3::RunAddress}}}});
    // The five principals sit in slots 1 to 5, and an entry of -1 means that no player holds the
    // slot. Tests that need a player's slot write a value of 0 or more over it.
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    for (auto& e : State().slotEntries) e = -1;
    TakeMessages();  // the window rests idle
    // Kind 15's fighters are bare blocks of the fixture's table.
    Fake(kFighterKindClasses[StageType00::kEnemyKind].constructor,
         [this](Guest t) { t.set_u32(t.ctx.r3.u32, vtable_); });
    // The faked spawner makes no object and only notes its six arguments. Wave tests can therefore
    // check positions and velocities exactly, and the drops never show up among newly made
    // objects.
    Fake(SpawnEffectB27WithVelocityAddress, [this](Guest t) {
      falls_.push_back({int32_t(t.ctx.r3.u32), int32_t(t.ctx.r4.u32), int32_t(t.ctx.r5.u32),
                        int32_t(t.ctx.r6.u32), int32_t(t.ctx.r7.u32), int32_t(t.ctx.r8.u32)});
    });
  }
  // The result is the command that the slot holds after the run, so an unchanged number means
  // still waiting and a new one means the command ended or chained. An empty slot gives -1.
  int32_t Run(uint32_t slot, uint32_t role) {
    return StageType00::RunSlotCommand(g(), stage_, int32_t(slot), role);
  }
  void Command(uint32_t slot, int32_t a, int32_t b = 0) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
  }
  GuestAddr Task() { return S().eventTask; }
  StageTask& T() { return g().ref<StageTask>(Task()); }
  // A player's fighter on the field in `slot` (1 or 2), at x.
  GuestAddr Player(uint32_t slot, int32_t x = 0) {
    // The fighter goes into the slot first and then gets its player index, slot - 1, so slot 2
    // belongs to player index 1. The battle writes 0xFF over that index when the player leaves.
    const GuestAddr f = Put(slot, 0);
    O(f).actor.playerIndex = uint8_t(slot - 1);
    O(f).body.position[0] = x;
    return f;
  }
  // The battle with no task: phase 1 entered.
  void InBattle() {
    // Setting current and pending alike with first at 0 makes the phase look already entered. The
    // battle then runs as on a later tick, and a change in pending can only come from the call
    // under test.
    S().stepLatch.current = StageType00::kBattlePhase;
    S().stepLatch.pending = StageType00::kBattlePhase;
    S().stepLatch.first = 0;
  }
  // Calls the phase directly, past the event advance and the tick, so no task runs between two
  // calls and a phase request stays visible in pending.
  void Battle() { StageType00::UpdateBattlePhase(g(), stage_); }
  struct Fall {
    int32_t x, y, z, vx, vy, vz;
    bool operator==(const Fall&) const = default;
  };
  std::vector<Fall> falls_;
};

// The expected row is spelled out in literal addresses, so a changed constant cannot alter both
// sides of the comparison. Phases 0, 1 and 2 have rows and phase 3 has none, which is why the
// final phase does no work.
TEST(Type00Rows, TheClassRowWhole) {
  // clang-format off
  const EventPhaseRow phases[] = {{0, StageType00::SpawnEventTask1}, {1, StageType00::UpdateBattlePhase}, {2, StageType00::SpawnEventTask2}};
  // The constructor clears PlayWork's depth word.
  const StageTypeRow stage[] = {
      {.construct = 0x8256D9F8, .deletingDestructor = 0x8256DC70, .advanceEvents = 0x82570B78, .dispatch = 0, .table = 0x82327DC8,
       .depthMax = 0, .phases = phases}};
  // clang-format on
  ExpectStageRowsWhole(StageType00::kRow, stage);
  EXPECT_EQ((std::tuple{StageType00::SpawnEventTask1Address, StageType00::SpawnEventTask2Address,
                        StageType00::UpdateBattlePhaseAddress}),
            (std::tuple{0x8256DCD0u, 0x8256DD88u, 0x8256E320u}));
}

// --- Phases and spawners -----------------------------------------------------------------------

TEST_F(Type00Test, TheFirstTickMakesEvent1AndEntersTheBattleWhichWaitsForIt) {
  // A player is on the field before the tick, so the battle would have something to run. Its clock
  // staying at 0 then shows that the pending task holds it back.
  Player(1);
  S().stepTimer.count = 5;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType00Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(Phase(), StageType00::kBattlePhase);
  EXPECT_EQ(int32_t(Block().tickCountdown), 0);  // the battle did nothing while the task runs
  // One tick takes one off the step timer, 5 to 4, even though the tick passes from phase 0 into
  // phase 1.
  EXPECT_EQ(int32_t(S().stepTimer.count), 4);
  EXPECT_EQ(T().step.current, 0);
  EXPECT_EQ(T().step.pending, 1);  // state 0 ran in the same tick
}

TEST_F(Type00Test, Phase2WaitsForATaskThenMakesEvent2AndLaterPhasesDoNothing) {
  S().stepLatch.pending = StageType00::kEndPhase;
  // The block is never filled in. Its non-zero address is enough to make the phase wait, and the
  // test compares nothing else of it.
  const GuestAddr busy = Alloc(sizeof(StageType00Task2));
  S().eventTask = busy;
  StageType00::AdvanceEvents(g(), stage_);
  EXPECT_EQ(S().eventTask, busy);
  EXPECT_EQ(S().stepLatch.pending, StageType00::kEndPhase);
  S().eventTask = 0;
  Put(1);
  StageType00::AdvanceEvents(g(), stage_);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType00Task2::kVTable);
  EXPECT_EQ(State().stageEvent, 2);
  EXPECT_EQ(S().stepLatch.pending, StageType00::kFinalPhase);
  // Phase 3, the largest value and a negative one all lie outside the phase rows. The phase number
  // must stay as it is, with no task and no event number, while the step timer still falls from 3
  // to 2.
  for (int16_t phase : {int16_t(3), int16_t(32767), int16_t(-1)}) {
    SCOPED_TRACE(phase);
    S().eventTask = 0;
    State().stageEvent = 0;
    S().stepLatch.pending = phase;
    S().stepTimer.count = 3;
    StageType00::AdvanceEvents(g(), stage_);
    EXPECT_EQ(Phase(), phase);
    EXPECT_EQ(S().eventTask, 0u);
    EXPECT_EQ(State().stageEvent, 0);
    EXPECT_EQ(int32_t(S().stepTimer.count), 2);
  }
}

TEST_F(Type00Test, WithoutMemoryEachEventWaitsForItsTaskWithNoEventNumber) {
  Player(1);
  // Allocation fails from here on, so the player has to be placed first. Two ticks follow rather
  // than one, to show that the phase retries without moving on or leaving half of the event set
  // up.
  heap().FailAll(true);
  // Event 1: the opening stays in phase 0 until its task is made.
  Tick();
  Tick();
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}),
            (std::tuple{int16_t(0), 0u, 0}));
  EXPECT_EQ(int32_t(Block().tickCountdown), 0);  // no battle yet
  // Event 2: the phase stays and writes no event number until the task is made.
  S().stepLatch.pending = StageType00::kEndPhase;
  Tick();
  Tick();
  EXPECT_EQ(Phase(), StageType00::kEndPhase);
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 0);
  heap().FailAll(false);
  Tick();
  EXPECT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 2);
  // Event 3 likewise, from the battle.
  InBattle();
  // The battle does nothing while a task is set, so event 2's task is dropped by hand before event
  // 3 can be asked for.
  S().eventTask = 0;
  State().stageEvent = 0;
  // Emptying slot 1 leaves no player, which is the condition for event 3. With allocation failing,
  // pending stays on the battle, so the next call asks again and succeeds.
  PlaceInSlot(1, 0);
  heap().FailAll(true);
  Battle();
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(S().stepLatch.pending, StageType00::kBattlePhase);
  heap().FailAll(false);
  Battle();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType00Task3::kVTable);
  EXPECT_EQ(State().stageEvent, 3);
  EXPECT_EQ(S().stepLatch.pending, StageType00::kFinalPhase);
}

// --- The battle ----------------------------------------------------------------------------------

TEST_F(Type00Test, APlayerAtTheExitFacingRightLeavesAndEvent3FollowsWhenNoneIsLeft) {
  InBattle();
  struct Case {
    int32_t x;
    uint8_t facing;
    bool leaves;
  };
  // The cases fix both halves of the condition. One fixed-point unit short of 976.0 stays, 976.0
  // itself stays when facing is 1, and 976.0 with facing 0 leaves.
  const Case cases[] = {
      {Fixed16(976) - 1, 0, false}, {Fixed16(976), 1, false}, {Fixed16(976), 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    const GuestAddr p1 = Player(1, c.x), p2 = Player(2, c.x);
    O(p1).body.facing = c.facing;
    O(p2).body.facing = c.facing;
    // The value 7 is a marker. It must survive when the fighter stays and become 0 when it leaves,
    // so a clear that happens in the wrong case is noticed.
    O(p1).small.boxLists = 7;
    State().words[4] = 0;
    Battle();
    EXPECT_EQ(O(p1).actor.playerIndex == 0xFF, c.leaves);
    EXPECT_EQ(O(p1).small.boxLists, c.leaves ? 0 : 7);
    EXPECT_EQ(Task(), 0u);  // this tick's count still holds them
    if (c.leaves) {
      EXPECT_EQ(O(p1).actor.team, 0xFF);
      EXPECT_EQ(O(p1).actor.teamB, 0xFF);
      // Slot 2 went last: its bit alone.
      EXPECT_EQ(uint32_t(State().words[4]), 4u);
      // The controller is reached through the fighter's control link, which proves that the
      // departing fighter was really handed to kind 49 and not merely marked as gone.
      EXPECT_EQ(uint32_t(g().ref<FighterController>(
                                HandleGet(g(), rex::AddrOf(p1, &GameObject::controlLink)))
                             .base.vtable),
                StageType00Controller49::kVTable);
    }
  }
  // Both fighters now carry player index 0xFF, so a fresh count finds no player. Event 3 therefore
  // starts one call after the departure, not in the same one.
  Battle();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 3);
  EXPECT_EQ(S().stepLatch.pending, StageType00::kFinalPhase);
}

TEST_F(Type00Test, TheCountdownFallsPerEmptySlotAndTheEnemyEntersWithItsController) {
  InBattle();
  Player(1);
  ScriptDraws({0});
  // Slots 8 to 10 are visited in order, and an empty one takes 1 off the count. From 2, slot 8
  // leaves 1 and slot 9 reaches 0, so the enemy enters slot 9 while slot 8 stays empty.
  Block().commandCounter = 2;
  Battle();
  const GuestAddr f = SlotFighter(g(), 9);
  ASSERT_NE(f, 0u);
  EXPECT_EQ(SlotFighter(g(), 8), 0u);
  // The counter has been loaded again in the same call, and with a draw of 0 it reads 96 when the
  // battle returns.
  EXPECT_EQ(int32_t(Block().commandCounter), 96);
  EXPECT_EQ(O(f).body.kind, StageType00::kEnemyKind);
  EXPECT_EQ(int32_t(O(f).body.position[0]), Fixed16(320));
  EXPECT_EQ(int32_t(O(f).body.position[2]), Fixed16(96));
  EXPECT_EQ(O(f).actor.level, 1);
  const GuestAddr c = HandleGet(g(), rex::AddrOf(f, &GameObject::controlLink));
  ASSERT_NE(c, 0u);
  const FighterController& ctl = g().ref<FighterController>(c);
  EXPECT_EQ(uint32_t(ctl.base.vtable), StageType00Controller50::kVTable);
  EXPECT_EQ(int32_t(ctl.words68[0]), Fixed16(448));
  EXPECT_EQ(int32_t(ctl.words68[1]), 0);  // slot 9: lane 0
  EXPECT_EQ(uint32_t(g().ref<StageType00Controller50>(c).stage), stage_);
  // Slots 8 and 10 take their lanes 96.0 and 192.0.
  for (auto [slot, lane] : {std::pair{8u, Fixed16(96)}, std::pair{10u, Fixed16(192)}}) {
    // A count of 1 runs out on the first empty slot. That is slot 8 in the first round. In the
    // second, slots 8 and 9 are occupied, so it is slot 10.
    Block().commandCounter = 1;
    if (slot == 10) PlaceInSlot(8, NewFighter());
    Battle();
    const GuestAddr e = SlotFighter(g(), slot);
    ASSERT_NE(e, 0u) << slot;
    const GuestAddr ec = HandleGet(g(), rex::AddrOf(e, &GameObject::controlLink));
    EXPECT_EQ(int32_t(g().ref<FighterController>(ec).words68[1]), lane) << slot;
  }
}

TEST_F(Type00Test, AtTick9000TheEnemiesRunOffNoneEntersAndTheBattleEndsWhenTheyAreGone) {
  InBattle();
  Player(1);
  const GuestAddr enemy = Put(10);
  // Despite its name the clock counts up: the battle adds 1 before it tests the value, so 8999
  // becomes 9000 within this call.
  Block().tickCountdown = 8999;
  Block().wordA = 3;
  Block().commandCounter = 1;  // an enemy is due in slot 8
  Battle();
  // The count of 1 would have run out on empty slot 8, so an empty slot here shows that the time
  // limit comes before the entry of enemies.
  EXPECT_EQ(SlotFighter(g(), 8), 0u);
  EXPECT_EQ(O(enemy).small.boxLists, 0xFF);
  const GuestAddr c = HandleGet(g(), rex::AddrOf(enemy, &GameObject::controlLink));
  ASSERT_NE(c, 0u);
  EXPECT_EQ(uint32_t(g().ref<FighterController>(c).base.vtable), StageType00Controller51::kVTable);
  // The enemy in slot 10 has its run-off controller but is still on the field, so the end phase is
  // not asked for yet. It follows once the slot is empty.
  EXPECT_EQ(S().stepLatch.pending, StageType00::kBattlePhase);
  PlaceInSlot(10, 0);
  Battle();
  EXPECT_EQ(S().stepLatch.pending, StageType00::kEndPhase);
}

TEST_F(Type00Test, TheWavesDropEffectB27sAndWave2AsksForEffectB29Pairs) {
  InBattle();
  Player(1);
  ScriptDraws({});  // every draw answers n - 1
  // A high count keeps enemies out. The three empty slots take at most 3 per battle call, 24 over
  // the eight calls here, so it never runs out and no fighter mixes with the effects being
  // counted.
  Block().commandCounter = 1000;
  // Sets the clock one short so that the battle steps it to exactly the wanted tick, and empties
  // the record so that it holds that tick's drops alone. The ticks in between are not run, so wave
  // and request numbers must be carried by the stage block.
  auto at = [&](int32_t tick) {
    Block().tickCountdown = tick - 1;
    falls_.clear();
    Battle();
  };
  at(255);
  EXPECT_TRUE(falls_.empty());
  EXPECT_EQ(int32_t(Block().wordA), 0);
  at(256);
  EXPECT_EQ(int32_t(Block().wordA), 1);
  // a = 23, b = 7, p = q = 0x7FFF; selector 3: 3 mod 3 = 0.
  EXPECT_EQ(falls_, (std::vector<Fall>{{Fixed16(23 + 496), Fixed16(7 - 48), Fixed16(299),
                                        0x7FFF - 0x4000, Fixed16(-3), 0x7FFF - 0x10000}}));
  at(384);
  EXPECT_EQ(int32_t(Block().wordA), 2);
  ASSERT_EQ(falls_.size(), 1u);
  // Selector 4 mod 3 is 1, so one step of 224 is added to the first wave's position: 23 + 224 +
  // 496 = 743.
  EXPECT_EQ(falls_[0].x, Fixed16(23 + 224 + 496));  // selector 4
  ScriptDraws({0});
  at(432);  // 432 / 48 = 9, 9 mod 3 = 0
  ASSERT_EQ(falls_.size(), 1u);
  EXPECT_EQ(falls_[0].x, Fixed16(496));
  // One tick past the multiple of 48 drops nothing, so wave 2 is tied to single ticks and not to a
  // span of the clock.
  at(433);
  EXPECT_TRUE(falls_.empty());
  // Pairs at every 128th tick: the request is made and served in the same tick.
  ObjectRegistry::Init(g(), 2);  // the effects register there
  const auto before = Objects();
  at(512);
  // Tick 512 is 4 * 128 and makes request 1. A further request at each 128 ticks would make number
  // 8 at 512 + 7 * 128 = 1408, the tick tried next.
  EXPECT_EQ(int32_t(Block().wordB), 1);
  const auto pair = MadeSince(before);
  ASSERT_FALSE(pair.empty());
  EXPECT_EQ(int32_t(O(pair.back()).body.position[0]), Fixed16(448));
  // Jumps to seven requests made, so that the next one is the eighth and last. The last object
  // made then stands at 1008, against 448 for request 1.
  Block().wordB = 7;
  const auto before8 = Objects();
  at(1408);
  EXPECT_EQ(int32_t(Block().wordB), 8);
  ASSERT_FALSE(MadeSince(before8).empty());
  EXPECT_EQ(int32_t(O(MadeSince(before8).back()).body.position[0]), Fixed16(1008));
  const auto before9 = Objects();
  // Tick 1536 is 12 * 128 and would be due, but the count is already 8. It neither grows nor makes
  // a pair, so 8 is the limit.
  at(1536);
  EXPECT_EQ(int32_t(Block().wordB), 8);
  EXPECT_TRUE(MadeSince(before9).empty());
}

TEST_F(Type00Test, TheColourShiftFollowsTheDisplayMode) {
  InBattle();
  Player(1);
  Block().commandCounter = 1000;
  Block().wordA = 2;
  // The source constants are given the distinct values 1, 2, 4 and 8, so a row that reads the
  // wrong one gives a wrong result instead of agreeing by chance.
  image().Floats(addr::kCoordHigh, {1.0f});
  image().Floats(kType00ShiftRate, {0.5f});
  image().Floats(kType00ColourC0, {2.0f});
  image().Floats(kType00ColourC24, {4.0f});
  image().Floats(kType00ColourC28, {8.0f});
  // {offset, mode 1 (from, to), other modes (from, to)}, written out from the table apart.
  struct Row {
    uint32_t offset;
    float m1from, m1to, from, to;
  };
  // At offset 48, mode 1 goes from 1 to 4 and gives 2.5 halfway, while the other modes go from 8
  // to 4 and give 6. Offsets 16 and 32 hold 1 throughout, in either mode.
  const Row rows[] = {{48, 1, 4, 8, 4}, {52, 1, 8, 8, 8}, {56, 1, 8, 4, 8}, {0, 1, 1, 2, 1},
                      {4, 1, 8, 2, 8},  {8, 1, 8, 2, 8},  {16, 1, 1, 1, 1}, {20, 1, 8, 1, 8},
                      {24, 1, 8, 1, 8}, {32, 1, 1, 1, 1}, {36, 1, 8, 1, 8}, {40, 1, 8, 1, 8}};
  const GuestAddr work = GetSceneWork(g());
  for (uint8_t mode : {uint8_t(1), uint8_t(0)}) {
    SCOPED_TRACE(int(mode));
    g().ref<Settings>(GetSettings(g())).displayMode = mode;
    // Wave 2 starts at tick 384 and the rate is 0.5 per tick. Tick 385 gives a weight of 0.5, and
    // tick 390 would give 6 * 0.5 = 3, which is held at 1.
    for (auto [tick, t] : {std::pair{385, 0.5f}, std::pair{390, 1.0f}}) {
      // The 64 bytes cover the highest offset, 56, with its float. Clearing them for each tick
      // means that a value left by the previous round cannot pass for a fresh one.
      std::memset(g().host(work), 0, 64);
      Block().tickCountdown = tick - 1;
      Battle();
      for (const Row& r : rows) {
        const float from = mode == 1 ? r.m1from : r.from, to = mode == 1 ? r.m1to : r.to;
        EXPECT_FLOAT_EQ(g().ref<be<float>>(work + r.offset), from * (1 - t) + to * t)
            << r.offset << " at " << tick;
      }
    }
  }
}

TEST_F(Type00Test, AnUnplayedFirstPrincipalIsKeptFighting) {
  InBattle();
  // A player in slot 2 keeps the battle going, since with none on the field event 3 would start
  // instead. Slot 1 then holds a fighter that no player controls.
  Player(2);
  const GuestAddr f = Put(1);
  // The two maxima differ, so the later reading of 80 shows that gauge B was filled from its own
  // maximum and not from gauge A's.
  O(f).actor.gaugeAMax = 90;
  O(f).actor.gaugeBMax = 80;
  O(f).actor.areaExempt = 0;
  Battle();
  EXPECT_EQ(int16_t(O(f).actor.gaugeB), 80);
  EXPECT_EQ(O(f).actor.areaExempt, 0);  // type 0 leaves the area hold alone
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{105});
  EXPECT_EQ(O(f).actor.command, 9);
}

// --- Event 1 -----------------------------------------------------------------------------------

class Type00OpeningTest : public Type00Test {
 protected:
  // With the five principal slots filled, one tick makes the event 1 task and runs its state 0.
  // Tests therefore start with state 1 pending.
  Type00OpeningTest() {
    for (uint32_t slot = 1; slot <= 5; ++slot) Put(slot);  // nothing to bring back
    Tick();
    task_ = Task();
  }
  StageType00Task1& T1() { return g().ref<StageType00Task1>(task_); }
  // Steps the task alone, without the rest of the tick, so slot commands written by the state can
  // be read before anything carries them out.
  void EnterState(int16_t state) {
    T1().task.step.pending = state;
    StageType00Task1::Step(g(), task_);
  }
  GuestAddr task_ = 0;
};

TEST_F(Type00OpeningTest, TheSoundPlaysOnThe16thTickOfState2AndTheLinesWithTheTimer) {
  HearSoundEffects();
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(768));
  // State 1 waits for the stage's fade, so the fader is marked as finished by hand to let it act
  // on the next tick.
  S().stageFader.idle = 1;
  Tick();  // state 1 acts
  EXPECT_EQ(int32_t(T1().soundCountdown), 16);
  EXPECT_EQ(int32_t(T1().task.timer.count), 63);  // the run's timer already ticked once
  for (int k = 1; k <= 16; ++k) {
    Tick();
    const bool heard = !Played().empty() && Played().back().id == 288;
    EXPECT_EQ(heard, k == 16) << k;
  }
  // The 16 ticks above and these 47 make 63, which uses up the timer. The lines appear on the tick
  // after that, when the state finds it at 0.
  Ticks(47);
  EXPECT_TRUE(TakeMessages().empty());
  Tick();
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{26, 27, 28, 29, 30}));
}

TEST_F(Type00OpeningTest, State12CentresOnThePlayersPresent) {
  struct Case {
    int8_t p1, p2;
    bool f1, f2;
    int32_t target;
  };
  // The midpoint of 100.5 and 101 is 100.75, so the average must keep its fraction. If neither
  // fighter exists the target is 0.
  const int32_t x1 = Fixed16(100.5), x2 = Fixed16(101);
  const Case cases[] = {
      {0, 1, true, true, Fixed16(100.75)},
      {0, 1, false, true, x2},  // one player's fighter gone: the other's x
      {0, -1, true, false, x1},
      {0, 1, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // Both slots start empty for each case, since the fixture filled them and the previous case
    // may have left a fighter behind.
    PlaceInSlot(1, 0);
    PlaceInSlot(2, 0);
    if (c.f1) O(Put(1, c.p1)).body.position[0] = x1;
    if (c.f2) O(Put(2, c.p2)).body.position[0] = x2;
    // The entries are written after the fighters are placed. A slot can then name a player while
    // its fighter is gone, which is what the second and fourth cases need.
    State().slotEntries[1] = c.p1;
    State().slotEntries[2] = c.p2;
    EnterState(12);
    EXPECT_EQ(int32_t(Window().targetCentre), c.target);
  }
}

TEST_F(Type00OpeningTest, State13ClearsEverySlotCommandAndHandsOverToTheBattle) {
  // Every one of the 24 slots gets a non-zero command and parameter, including those the opening
  // does not use, so a clear that stops short is caught.
  for (uint32_t s = 0; s < 24; ++s) Command(s, 5, 7);
  const GuestAddr p0 = Put(1);
  // State 13 must find the window at its target before it ends the event, so the target is set to
  // where the window already is.
  Window().targetCentre = Window().currentCentre;
  T1().task.step.pending = 13;
  Tick();
  EXPECT_EQ(Task(), 0u);
  for (uint32_t s = 0; s < 24; ++s) {
    EXPECT_EQ(A(s), 0) << s;
    EXPECT_EQ(B(s), 0) << s;
  }
  // A count of 1 runs out on the first empty enemy slot, so an enemy comes in as soon as the
  // battle first counts.
  EXPECT_EQ(int32_t(Block().commandCounter), 1);
  EXPECT_EQ(State().stageEvent, 0);
  (void)p0;
}

TEST_F(Type00OpeningTest, State4BringsTheNewcomerOnceRole1IsIdle) {
  const GuestAddr p0 = Put(1);
  // The fighter in slot 1 reports action 3 while the others report idle. This holds the state at
  // its wait after the first commands are given, before the newcomer is made.
  AnswerWith(Fighter::kSlotActionNumber,
             [p0](GuestAddr f) { return f == p0 ? 3u : uint32_t(stage_fighter::kIdleAction); });
  View().scrollLeft = Fixed16(40);
  T1().task.timer.count = 0;
  EnterState(4);
  EXPECT_EQ(B(3), Fixed16(40));
  EXPECT_EQ(A(3), 3);
  EXPECT_EQ(A(2), 4);
  EXPECT_EQ(B(2), 4);
  EXPECT_EQ(SlotFighter(g(), 7), 0u);
  AnswerConst(Fighter::kSlotActionNumber, uint32_t(stage_fighter::kIdleAction));
  // The state is not set again. It stayed pending while role 1 was busy, and this second step
  // passes the wait, makes the fighter in slot 7 and gives the next commands.
  StageType00Task1::Step(g(), task_);
  EXPECT_EQ(A(1), 1);
  EXPECT_EQ(A(3), 5);
  EXPECT_EQ(A(7), 6);
  const GuestAddr n = SlotFighter(g(), 7);
  ASSERT_NE(n, 0u);
  EXPECT_EQ(int16_t(O(n).body.drawLayer), 16);
  EXPECT_EQ(O(n).small.boxLists, 0xFF);
  EXPECT_EQ(int16_t(O(n).actor.gaugeAMax), 0);
}

// --- Events 2 and 3 ------------------------------------------------------------------------------

TEST_F(Type00Test, Event2WritesItsHalfWidthBeforeTheWindowIsIdleAndEndsTheStageAfterItsFades) {
  Player(1);
  S().stepLatch.pending = StageType00::kEndPhase;
  // The half width starts at a marker of 5 and a message keeps the window busy. The width changing
  // to 0 while slot 1 has no command shows which work comes before the wait.
  Window().targetHalfWidth = Fixed16(5);
  MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 1);
  Tick();
  EXPECT_EQ(int32_t(Window().targetHalfWidth), 0);
  EXPECT_EQ(A(1), 0);
  TakeMessages();
  Tick();
  EXPECT_EQ(A(1), 19);
  EXPECT_EQ(A(2), 19);
  // The parameter 9 is a marker. State 1 must write 0 over it as well as set the command, or
  // command 15 would run with an old parameter.
  Command(1, 15, 9);
  Tick();  // state 1
  for (uint32_t s = 1; s <= 5; ++s) {
    EXPECT_EQ(A(s), 15) << s;
    EXPECT_EQ(B(s), 0) << s;
  }
  EXPECT_EQ(S().stageFader.idle, 0);  // the fade runs
  // The first fade has not ended, so this tick must change nothing. Each later state likewise
  // moves on only after the fader is marked idle.
  Tick();
  EXPECT_EQ(State().scriptByte945, 0);
  S().stageFader.idle = 1;
  Tick();  // state 2: the second fade
  EXPECT_EQ(S().stageFader.idle, 0);
  S().stageFader.idle = 1;
  Tick();  // state 3
  EXPECT_EQ(uint32_t(State().words[4]) & 1, 1u);
  EXPECT_EQ(State().scriptByte945, -1);
  Ticks(3);
  EXPECT_NE(Task(), 0u);  // it rests in state 4
}

TEST_F(Type00Test, Event3WithOnlyPlayer2StillCommandsSlots1To3) {
  InBattle();
  View().centreX = Fixed16(500);
  Player(2);
  // Index 0xFF is what the battle leaves on a departed player. With slot 1 empty too, no player is
  // counted and event 3 starts at once.
  O(SlotFighter(g(), 2)).actor.playerIndex = 0xFF;
  Battle();
  ASSERT_NE(Task(), 0u);
  Tick();  // state 0 (the task's first run)
  EXPECT_EQ(B(1), Fixed16(500));
  EXPECT_EQ(A(1), 2);
  Tick();
  EXPECT_EQ(A(1), 18);
  Tick();  // slot 2's player says its parting line; state 2 waits for the window
  EXPECT_EQ(A(3), 0);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{10});
  Tick();
  EXPECT_EQ(A(3), 16);
  EXPECT_EQ(A(1), 16);
  EXPECT_EQ(State().scriptByte945, 0);
  // These 47 ticks and the one after them make a wait of 48. The byte must still be 0 at 47, which
  // fixes the count exactly.
  Ticks(47);
  EXPECT_EQ(State().scriptByte945, 0);
  Tick();
  EXPECT_EQ(State().scriptByte945, -1);
}

// --- Slot commands -------------------------------------------------------------------------------

TEST_F(Type00Test, CommandsOutsideTheTableAndOnEmptySlotsDoNothing) {
  EXPECT_EQ(Run(3, 1), -1);
  Put(3);
  // Commands 1 and 22 are where finished ones come to rest, 1 for most and 22 after the walk off.
  // They must come back unchanged on later runs and give the fighter no orders.
  for (int32_t a : {0, 1, 22, 40}) {
    Command(3, a);
    EXPECT_EQ(Run(3, 1), a);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type00Test, CommandsThatWaitCountOrChain) {
  HearSoundEffects();
  const GuestAddr f = Put(3);
  AnswerConst(Fighter::kSlotActionNumber, 5);
  Command(3, 3, Fixed16(10));
  EXPECT_EQ(Run(3, 1), 1);
  EXPECT_TRUE(SlotOrder().empty());
  // The parameter is a countdown. Twenty-three runs leave the command at 8, and the 24th gives the
  // move and the sound and chains to 9, so neither may happen early.
  Command(3, 8, 24);
  for (int k = 1; k < 24; ++k) EXPECT_EQ(Run(3, 1), 8);
  EXPECT_TRUE(CallsOf(Fighter::kSlotDepthMove).empty());
  EXPECT_EQ(Run(3, 1), 9);
  ASSERT_EQ(CallsOf(Fighter::kSlotDepthMove).size(), 1u);
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove)[0].r4, uint32_t(Fixed16(512)));
  EXPECT_EQ(Played().back().id, 697);
  // 16 at the exit point goes to 17; on another lane back to 15 with B = 0.
  O(f).body.position[0] = Fixed16(976);
  O(f).body.position[2] = Fixed16(96);
  Command(3, 16, 5);
  EXPECT_EQ(Run(3, 1), 17);
  O(f).body.position[2] = 0;
  Command(3, 16, 5);
  EXPECT_EQ(Run(3, 1), 15);
  EXPECT_EQ(B(3), 0);
  // 15 with B = 1: a player's character ends at once, another is driven to the point.
  Command(3, 15, 1);
  State().slotEntries[3] = 0;
  EXPECT_EQ(Run(3, 1), 1);
  State().slotEntries[3] = -1;
  // An answer of 1 means that the move is still under way, so command 15 stays. The answer 0 set
  // further down means arrival and chains to 17.
  AnswerConst(stage_fighter::kSlotMoveTo, 1);
  Command(3, 15, 1);
  EXPECT_EQ(Run(3, 1), 15);
  ASSERT_FALSE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).back().r4, uint32_t(Fixed16(976)));
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).back().r5, uint32_t(Fixed16(96)));
  AnswerConst(stage_fighter::kSlotMoveTo, 0);
  EXPECT_EQ(Run(3, 1), 17);
  // 17 once idle: the walk off and its countdown, which 21 counts to 22.
  AnswerConst(Fighter::kSlotActionNumber, uint32_t(stage_fighter::kIdleAction));
  AnswerConst(Fighter::kSlotDepthMove, 2);
  // Moving the fighter to 900 shows that the walk off is measured from where it stands: 900 + 256
  // = 1156. The parameter becomes the move's answer of 2 plus 20, which is 22 runs.
  O(f).body.position[0] = Fixed16(900);
  EXPECT_EQ(Run(3, 1), 21);
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove).back().r4, uint32_t(Fixed16(1156)));
  EXPECT_EQ(B(3), 22);
  EXPECT_EQ(O(f).actor.areaExempt, 1);
  for (int k = 1; k < 22; ++k) EXPECT_EQ(Run(3, 1), 21);
  EXPECT_EQ(Run(3, 1), 22);
  EXPECT_EQ(O(f).finished, 1);
}

TEST_F(Type00Test, LinesByRoleAndPlayerAndPlacesByRole) {
  Put(4);
  // A waiting message makes the window busy, so command 20 takes role 4's line from the busy
  // table, 8. Once the window is drained the same command takes 16 from the idle table.
  MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 99);
  Command(4, 20);
  EXPECT_EQ(Run(4, 4), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{99, 8}));  // busy window
  Command(4, 20);
  Run(4, 4);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{16});
  // Role 1 has 0 in both tables for command 20, and 0 means no line, yet the command still ends.
  Command(4, 20);
  Run(4, 1);
  EXPECT_TRUE(TakeMessages().empty());
  State().slotEntries[4] = 0;  // a player's: 10, 18 and 19 speak, 20 does not
  for (auto [command, line] : {std::pair{10, 5u}, std::pair{18, 12u}, std::pair{19, 24u}}) {
    Command(4, command);
    EXPECT_EQ(Run(4, 4), 1);
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{line}) << command;
  }
  Command(4, 20);
  Run(4, 4);
  EXPECT_TRUE(TakeMessages().empty());
  // Command 6 by role.
  struct Case {
    uint32_t role;
    int32_t x, z;
    uint8_t facing;
  };
  // Facing is preset to 9, so roles 1 and 255 show that they leave it alone. Role 255 has no row
  // of its own and gets the place of row 0.
  const Case cases[] = {{1, Fixed16(192), Fixed16(96), 9},
                        {2, Fixed16(704), 0, 0},
                        {3, Fixed16(704), Fixed16(192), 0},
                        {4, Fixed16(832), Fixed16(192), 1},
                        {5, Fixed16(832), 0, 1},
                        {255, Fixed16(192), Fixed16(96), 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    const GuestAddr f = Put(5);
    O(f).body.facing = 9;
    O(f).actor.areaFlags = 3;
    Command(5, 6);
    EXPECT_EQ(Run(5, c.role), 1);
    EXPECT_EQ(int32_t(O(f).body.position[0]), c.x);
    EXPECT_EQ(int32_t(O(f).body.position[2]), c.z);
    EXPECT_EQ(O(f).body.facing, c.facing);
    EXPECT_EQ(O(f).actor.areaFlags, 0);
    EXPECT_EQ(O(f).small.boxLists, c.role == 1 ? 0xFF : 0);
  }
  // With slot 6 occupied, the command for slot 5 moves that fighter as well. Role 3 puts it at the
  // same 704, 192.
  const GuestAddr companion = Put(6);
  Put(5);
  Command(5, 6);
  Run(5, 3);
  EXPECT_EQ(int32_t(O(companion).body.position[0]), Fixed16(704));
  EXPECT_EQ(int32_t(O(companion).body.position[2]), Fixed16(192));
}

// --- Controllers ---------------------------------------------------------------------------------

TEST_F(Type00Test, OnlyKinds49To51MakeControllers) {
  for (int16_t kind : {int16_t(48), int16_t(52), int16_t(2)}) {
    EXPECT_EQ(StageType00::CreateStageController(g(), stage_, kind), 0u);
  }
  heap().FailAll(true);
  EXPECT_EQ(StageType00::CreateStageController(g(), stage_, 50), 0u);
  heap().FailAll(false);
  const GuestAddr tables[] = {StageType00Controller49::kVTable, StageType00Controller50::kVTable,
                              StageType00Controller51::kVTable};
  for (int16_t kind = 49; kind <= 51; ++kind) {
    // A block of 84 bytes is filled with junk and freed, and the controller must come back at the
    // same address. The zero fields checked below were then cleared by the constructor and not by
    // a fresh heap.
    const GuestAddr junk = crt::OperatorNew(g(), 84);
    std::memset(g().host(junk), 0xA5, 84);
    crt::OperatorDelete(g(), junk);
    const GuestAddr c = StageType00::CreateStageController(g(), stage_, kind);
    ASSERT_EQ(c, junk) << kind;
    EXPECT_EQ(uint32_t(g().ref<FighterController>(c).base.vtable), tables[kind - 49]);
    EXPECT_EQ(uint32_t(g().ref<StageType00Controller49>(c).stage), stage_);
    EXPECT_EQ(g().ref<FighterController>(c).dropped, 0);
    EXPECT_EQ(int16_t(g().ref<FighterController>(c).parameter), 0);
  }
}

TEST_F(Type00Test, Kind50WalksInToItsLaneAndHandsOverToKind8) {
  const GuestAddr f = Put(9);
  const GuestAddr c = StageType00::CreateStageController(g(), stage_, 50);
  // This call ties the controller to the fighter through its handle. The third controller in this
  // test skips it, finds no fighter and is dropped on its first update.
  HandleRelease(g(), rex::AddrOf(c, &FighterController::fighter), f);
  FighterController& ctl = g().ref<FighterController>(c);
  ctl.words68[0] = Fixed16(448);
  ctl.words68[1] = Fixed16(96);
  // One fixed-point unit short of the target x the controller is still walking. The fighter
  // already stands on its lane, so reaching 448 goes to state 4 and skips the depth move.
  O(f).body.position[0] = Fixed16(448) - 1;
  O(f).body.position[2] = Fixed16(96);
  StageType00Controller50::Update(g(), c);
  EXPECT_EQ(int16_t(ctl.parameter), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 2u);
  O(f).body.position[0] = Fixed16(448);
  StageType00Controller50::Update(g(), c);
  EXPECT_EQ(int16_t(ctl.parameter), 4);
  EXPECT_EQ(ctl.dropped, 0);
  StageType00Controller50::Update(g(), c);
  EXPECT_EQ(int16_t(ctl.parameter), 2);
  EXPECT_EQ(ctl.dropped, 1);
  EXPECT_EQ(O(f).small.boxLists, 0xFF);
  // Off its lane: the move to it, the turn by the depth word, then the hand-over once idle.
  const GuestAddr f2 = Put(10);
  const GuestAddr c2 = StageType00::CreateStageController(g(), stage_, 50);
  HandleRelease(g(), rex::AddrOf(c2, &FighterController::fighter), f2);
  FighterController& ctl2 = g().ref<FighterController>(c2);
  ctl2.words68[0] = Fixed16(448);
  ctl2.words68[1] = Fixed16(192);
  O(f2).body.position[0] = Fixed16(500);
  O(f2).body.acceleration[2] = Fixed16(192);
  // Clears the calls of the first fighter, so that the counts and index 0 below refer to the
  // second one.
  slot_calls_.clear();
  StageType00Controller50::Update(g(), c2);
  EXPECT_EQ(int16_t(ctl2.parameter), 3);
  ASSERT_EQ(CallsOf(Fighter::kSlotDepthMove).size(), 1u);
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove)[0].r4, uint32_t(Fixed16(512)));
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove)[0].r5, uint32_t(Fixed16(192)));
  EXPECT_EQ(CallsOf(Fighter::kSlotRequestAction).at(0).r4, 50u);
  StageType00Controller50::Update(g(), c2);
  EXPECT_EQ(int16_t(ctl2.parameter), 2);
  EXPECT_EQ(ctl2.dropped, 1);
  // The fighter gone: finished at once.
  const GuestAddr c3 = StageType00::CreateStageController(g(), stage_, 50);
  StageType00Controller50::Update(g(), c3);
  EXPECT_EQ(g().ref<FighterController>(c3).dropped, 1);
}

TEST_F(Type00Test, Kind49SaysItsLineByRecordThenLeaves) {
  const GuestAddr f = Put(1, 0);
  const GuestAddr c = StageType00::CreateStageController(g(), stage_, 49);
  HandleRelease(g(), rex::AddrOf(c, &FighterController::fighter), f);
  FighterController& ctl = g().ref<FighterController>(c);
  struct Case {
    bool record;
    int16_t id;
    std::vector<uint32_t> lines;
  };
  const Case cases[] = {{true, 2, {9}}, {true, 3, {}}, {true, 11, {13}}, {false, 0, {}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.id);
    ctl.parameter = 0;
    O(f).body.facing = 0;
    // Removes the record of the previous case, so that the last case really runs without one.
    O(f).actor.descriptor = 0;
    if (k.record) Kind(NewKindRecord(f)).kindCode = k.id;
    StageType00Controller49::Update(g(), c);
    EXPECT_EQ(TakeMessages(), k.lines);
    EXPECT_EQ(O(f).body.facing, 1);
    EXPECT_EQ(int16_t(ctl.parameter), 1);
  }
  // While an event runs: action 16 requested and on to state 2, which waits.
  State().stageEvent = 2;
  slot_calls_.clear();
  StageType00Controller49::Update(g(), c);
  EXPECT_EQ(int16_t(ctl.parameter), 2);
  EXPECT_EQ(CallsOf(Fighter::kSlotRequestAction).at(0).r4, 16u);
  EXPECT_EQ(O(f).actor.command, 1);
  EXPECT_TRUE(CallsOf(Fighter::kSlotBeforeThink).empty());
  // The event over: the walk off, its countdown of the answer + 10, then the record saved.
  State().stageEvent = 0;
  AnswerConst(Fighter::kSlotDepthMove, 3);
  StageType00Controller49::Update(g(), c);
  EXPECT_EQ(int16_t(ctl.parameter), 3);
  EXPECT_EQ(int32_t(ctl.viewTargetTimer), 13);
  EXPECT_EQ(CallsOf(Fighter::kSlotBeforeThink).size(), 1u);
  // The countdown of 13 is the move's answer of 3 plus 10. Twelve updates must leave the
  // controller in place, and the 13th drops it, finishes the fighter and adds 10 to its carried
  // counter.
  for (int k = 1; k < 13; ++k) StageType00Controller49::Update(g(), c);
  EXPECT_EQ(ctl.dropped, 0);
  const uint16_t carried = O(f).actor.carriedCounter;
  StageType00Controller49::Update(g(), c);
  EXPECT_EQ(ctl.dropped, 1);
  EXPECT_EQ(O(f).finished, 1);
  EXPECT_EQ(uint16_t(O(f).actor.carriedCounter), uint16_t(carried + 10));
}

TEST_F(Type00Test, Kind51RunsOffFromTheExitPoint) {
  HearSoundEffects();
  const GuestAddr f = Put(8);
  const GuestAddr c = StageType00::CreateStageController(g(), stage_, 51);
  HandleRelease(g(), rex::AddrOf(c, &FighterController::fighter), f);
  FighterController& ctl = g().ref<FighterController>(c);
  O(f).body.position[0] = Fixed16(980);
  O(f).small.boxLists = 0xFF;
  // Idle on the first call; once action 65 started it reads 65.
  bool started = false;
  // The action number changes only after the request has been made. The first update can then see
  // idle, ask for action 65, see it running and reach state 2 within one call.
  AnswerWith(Fighter::kSlotActionNumber,
             [&](GuestAddr) { return started ? 65u : uint32_t(stage_fighter::kIdleAction); });
  AnswerWith(Fighter::kSlotRequestAction, [&](GuestAddr) {
    started = true;
    return 0u;
  });
  AnswerConst(Fighter::kSlotDepthMove, 30);
  StageType00Controller51::Update(g(), c);
  EXPECT_EQ(int16_t(ctl.parameter), 2);
  EXPECT_EQ(CallsOf(Fighter::kSlotRequestAction).at(0).r4, 65u);
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), Fixed16(2));
  EXPECT_EQ(Played().back().id, 424);
  // The run goes 192 further from where the fighter stands, 980 + 192 = 1172, and its countdown is
  // the answer of 30 plus 10.
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove).at(0).r4, uint32_t(Fixed16(980 + 192)));
  EXPECT_EQ(int32_t(ctl.viewTargetTimer), 40);
  EXPECT_EQ(O(f).small.boxLists, 0);
  EXPECT_EQ(O(f).actor.areaExempt, 1);
  for (int k = 1; k < 40; ++k) StageType00Controller51::Update(g(), c);
  EXPECT_EQ(ctl.dropped, 0);
  StageType00Controller51::Update(g(), c);
  EXPECT_EQ(ctl.dropped, 1);
  EXPECT_EQ(O(f).finished, 1);
}

// --- The tables, row by row ----------------------------------------------------------------------

auto Fields(const SceneColourShiftRow& r) {
  return std::tuple(r.offset, r.mode1From, r.otherFrom, r.to);
}
auto Fields(const RolePlaceRow& r) {
  return std::tuple(r.role, r.x, r.z, r.setFacing, int(r.facing));
}

TEST(Type00Tables, EveryRowWhole) {
  using Lines = std::array<uint32_t, 6>;
  // The index is the role and 0 means no line, so role 4 reads 5 here, 12 for command 18 and 24
  // for command 19.
  EXPECT_EQ(kType00Lines10, (Lines{0, 14, 3, 4, 5, 6}));
  EXPECT_EQ(kType00Lines18, (Lines{0, 9, 10, 11, 12, 13}));
  EXPECT_EQ(kType00Lines19, (Lines{0, 21, 22, 23, 24, 25}));
  EXPECT_EQ(kType00Lines20Idle, (Lines{0, 0, 7, 15, 16, 17}));
  EXPECT_EQ(kType00Lines20Busy, (Lines{0, 0, 18, 19, 8, 20}));
  // The order fits the slot number modulo 3: slot 9 gives 0, slot 10 gives 192 and slot 8 gives
  // 96, as in the enemy entry test.
  EXPECT_EQ(kType00Lanes, (std::array<int32_t, 3>{0, Fixed16(192), Fixed16(96)}));

  const RolePlaceRow places[] = {
      {.role = 0, .x = Fixed16(192), .z = Fixed16(96), .setFacing = false, .facing = 0},
      {.role = 1, .x = Fixed16(192), .z = Fixed16(96), .setFacing = false, .facing = 0},
      {.role = 2, .x = Fixed16(704), .z = 0, .setFacing = true, .facing = 0},
      {.role = 3, .x = Fixed16(704), .z = Fixed16(192), .setFacing = true, .facing = 0},
      {.role = 4, .x = Fixed16(832), .z = Fixed16(192), .setFacing = true, .facing = 1},
      {.role = 5, .x = Fixed16(832), .z = 0, .setFacing = true, .facing = 1},
  };
  // The sizes must match before the loop, which indexes both tables by the length of the expected
  // one.
  ASSERT_EQ(kType00Places.size(), std::size(places));
  for (size_t i = 0; i < std::size(places); ++i)
    EXPECT_EQ(Fields(kType00Places[i]), Fields(places[i])) << i;

  // The columns are offset, start in mode 1, start in other modes and shared end. As they are
  // given by position, swapping two would still compile.
  const SceneColourShiftRow shifts[] = {
      {48, addr::kCoordHigh, kType00ColourC28, kType00ColourC24},
      {52, addr::kCoordHigh, kType00ColourC28, kType00ColourC28},
      {56, addr::kCoordHigh, kType00ColourC24, kType00ColourC28},
      {0, addr::kCoordHigh, kType00ColourC0, addr::kCoordHigh},
      {4, addr::kCoordHigh, kType00ColourC0, kType00ColourC28},
      {8, addr::kCoordHigh, kType00ColourC0, kType00ColourC28},
      {16, addr::kCoordHigh, addr::kCoordHigh, addr::kCoordHigh},
      {20, addr::kCoordHigh, addr::kCoordHigh, kType00ColourC28},
      {24, addr::kCoordHigh, addr::kCoordHigh, kType00ColourC28},
      {32, addr::kCoordHigh, addr::kCoordHigh, addr::kCoordHigh},
      {36, addr::kCoordHigh, addr::kCoordHigh, kType00ColourC28},
      {40, addr::kCoordHigh, addr::kCoordHigh, kType00ColourC28},
  };
  ASSERT_EQ(kType00ColourShifts.size(), std::size(shifts));
  for (size_t i = 0; i < std::size(shifts); ++i) {
    EXPECT_EQ(Fields(kType00ColourShifts[i]), Fields(shifts[i])) << i;
  }
}

}  // namespace
}  // namespace qf::test
