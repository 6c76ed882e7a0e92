// Stage type 9: the class, the falling effect and its trapping division, the phases between the
// events (the foe's gauge hold, the colour shift, the kind-44 drops), the three event scripts, and
// the slot commands.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sound/sound_globals.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_07_13/stage_type_09.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/transform_record.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// Drives stage type 9 against bare fighters whose table slots are fakes. AdvanceEvents runs the
// phases and makes the event tasks, a task's steps write commands and parameters into the shared
// slot command block, and InterpretSlotCommands turns those into calls on the fighters and answers
// the step. Tests enter in the middle with InPhase, WithTask and GoTo, then run one layer at a
// time with Step or Run. Spawned fighters, effects and slot calls are recorded in order, while
// actions_, walk_ticks_ and moving_ are read when a fake is called, so a test may change them
// between passes.
class Type09Test : public StageTypeTest {
 protected:
  Type09Test() {
    MakeStage(StageType09::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType09::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType09::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType09::InterpretSlotCommandsAddress}},
              {{StageType09Task1::kVTable,
                {{StageTask::kSlotRun, StageType09Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<7>}}},
               {StageType09Task2::kVTable,
                {{StageTask::kSlotRun, StageType09Task2::RunAddress},
                 {StageTask::kSlotIsFinished, StageType09Task2::IsFinishedAddress}}},
               {StageType09Task3::kVTable,
                {{StageTask::kSlotRun, StageType09Task3::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<4>}}}},
              sizeof(StageType09));
    // The period divides the running effect counter, and a period of 0 is reported as a trap, so
    // it has to hold a usable value before the first pass.
    T9().effectPeriod = StageType09::kFirstPeriod;
    // Principal k sits in slot k + 1, so role numbers and slot numbers agree: principal 0 is role
    // 1 in slot 1.
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    // An entry of -1 means that nobody plays that character, and the dialogue test switches entry
    // 1 between -1 and 1 on that ground.
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // a player: with nobody busy the busy check answers 0
    TakeMessages();              // the window rests idle
    // The spawned kinds' fighters are bare blocks of the fixture's table, noted by kind.
    for (uint32_t kind : {1u, 8u, 9u, 15u, 44u}) {
      // r3 brings the new block in and, left as it is, is also the constructor's result. Storing
      // the fixture's table lets later virtual calls on the spawned fighter reach the fakes.
      Fake(kFighterKindClasses[kind].constructor, [this, kind](Guest t) {
        t.set_u32(t.ctx.r3.u32, vtable_);
        spawned_.push_back({kind, t.ctx.r3.u32});
      });
    }
    for (GuestAddr spawner : {SpawnEffectB03FromEmitterAddress, SpawnEffectB06FromEmitterAddress}) {
      Fake(spawner, [this, spawner](Guest t) {
        // The record r3 points to is copied at the moment of the call, so the test still reads the
        // values of this emission after the caller has reused its block.
        effects_.push_back({spawner, t.ref<TransformRecord>(t.ctx.r3.u32)});
        t.ctx.r3.u64 = 0;
      });
    }
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    // Both answers are taken from the fields when the slot is called. A 1 from the move slot means
    // the fighter is still walking, which keeps command 16 waiting.
    AnswerWith(Fighter::kSlotDepthMove, [this](GuestAddr) { return walk_ticks_; });
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
    for (uint32_t slot : {Fighter::kSlotActionDone, Fighter::kSlotMotionGate,
                          Fighter::kSlotLeftFloor, Fighter::kSlotNewFrameB}) {
      Watch(slot);
    }
  }
  // Records the calls of one more fighter slot, as the fixture's watched slots do.
  void Watch(uint32_t slot) {
    const GuestAddr fake = NextFakeAddress();
    // The call is stored before its answer is worked out, and answers_ is searched on the call
    // itself; a slot without an entry answers 0.
    Fake(fake, [this, slot](Guest t) {
      const GuestAddr f = t.ctx.r3.u32;
      slot_calls_.push_back({slot, f, t.ctx.r4.u32, t.ctx.r5.u32, t.ctx.r6.u32});
      auto it = answers_.find(slot);
      t.ctx.r3.u64 = it != answers_.end() ? it->second(f) : 0;
    });
    // A guest table entry is four bytes wide, so slot n lies at 4 * n. The fighters share this one
    // table, and the spawned ones get it too, so the fake holds for all of them.
    g().set_u32(vtable_ + 4 * slot, fake);
  }

  StageType09& T9() { return g().ref<StageType09>(stage_); }
  GuestAddr Task() { return S().eventTask; }
  StageTask& T() { return g().ref<StageTask>(Task()); }
  // Reads the current task with event 1's layout, so it is meant for the time when that event's
  // task is the current one.
  int32_t Result(size_t i) { return g().ref<StageType09Task1>(Task()).results[i]; }
  // Puts the task's latch at rest in `state`: pending equals current and both flags are down, so
  // the next Step runs that state with no change left to take up.
  void GoTo(int16_t state) {
    T().step.pending = state;
    T().step.current = state;
    T().step.first = 0;
    T().step.changed = 0;
  }
  // Does for the stage's phase latch what GoTo does for the task's. The cleared first flag matters
  // for phase 0: from here the next pass goes on with the wait after event 1 and does not make
  // event 1 itself.
  void InPhase(int16_t phase) {
    S().stepLatch.current = phase;
    S().stepLatch.pending = phase;
    S().stepLatch.first = 0;
    S().stepLatch.changed = 0;
  }
  // A task of `size` bytes made by `construct`, the stage's current one, at step `state`.
  template <typename Task>
  void WithTask(int16_t state) {
    // The task's real constructor runs here and may write the view and the command block, so a
    // test sets its own commands and window values after this call. The pointer to an earlier task
    // is overwritten without freeing it, which is why the loops delete the task and clear the
    // pointer first.
    const GuestAddr t = crt::OperatorNew(g(), sizeof(Task));
    Task::Construct(g(), t, stage_);
    S().eventTask = t;
    GoTo(state);
  }
  // Runs one pass of the task alone. The stage's event method is not involved, so the phase does
  // not move and a finished task stays in place for the test to look at.
  void Step() { rex::CallVirtual<void>(g(), Task(), StageTask::kSlotRun); }
  // Run plants a new command and its parameter and interprets it once. Again interprets whatever
  // the last pass left in the block, which is how a command lasting several passes, or handing on
  // to another, is followed.
  int32_t Run(uint32_t slot, int32_t command, uint32_t role = kScriptRole, int32_t b = 0) {
    Block().commands[slot] = command;
    Block().parameters[slot] = b;
    return Again(slot, role);
  }
  int32_t Again(uint32_t slot, uint32_t role = kScriptRole) {
    return StageType09::InterpretSlotCommands(g(), stage_, int32_t(slot), role);
  }
  std::vector<uint32_t> Kinds() {
    std::vector<uint32_t> kinds;
    for (const auto& s : spawned_) kinds.push_back(s.kind);
    return kinds;
  }
  int32_t X(GuestAddr f) { return O(f).body.position[0]; }
  void Gauge(GuestAddr f, int16_t current, int16_t max) {
    O(f).actor.gaugeA = current;
    O(f).actor.gaugeAMax = max;
  }
  size_t EffectsOf(GuestAddr spawner) {
    size_t n = 0;
    for (const auto& e : effects_) n += e.spawner == spawner;
    return n;
  }

  struct Spawned {
    uint32_t kind;
    GuestAddr fighter;
  };
  struct Effect {
    GuestAddr spawner;
    TransformRecord block;
  };
  std::vector<Spawned> spawned_;
  std::vector<Effect> effects_;
  std::map<GuestAddr, int32_t> actions_;
  uint32_t walk_ticks_ = 0;
  bool moving_ = false;
};

// --- The class ----------------------------------------------------------------------------------

TEST_F(Type09Test, TheConstructorSetsTheDepthWordAndThePeriodOverJunkAndTheGettersAnswer) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType09));
  // Over 0xA5 in every byte, the zero counter and zero countdown below can only have been written
  // by Construct.
  std::memset(g().host(stage), 0xA5, sizeof(StageType09));
  ASSERT_EQ(StageType09::Construct(g(), stage), stage);
  const StageType09& s = g().ref<StageType09>(stage);
  EXPECT_EQ(g().u32(stage), StageType09::kVTable);
  EXPECT_EQ(View().depthMax, 200);
  EXPECT_EQ(uint32_t(s.effectCounter), 0u);
  EXPECT_EQ(int32_t(s.effectPeriod), 47);
  EXPECT_EQ(int32_t(s.cueCountdown), 0);
  EXPECT_EQ(StageType09::DeletingDestructor(g(), stage, 1), stage);
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType09)), stage);  // the block was freed
  EXPECT_EQ(StageType09::GetTypeId(g()), 9u);
  EXPECT_EQ(StageType09::GetConstantTable2(g()), 0x8232DC6Cu);
}

TEST_F(Type09Test, TheFirstPassMakesEvent1WithItsLayersCueAndCountdownAndNoEffectYet) {
  HearSoundEffects();
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType09Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(uint32_t(S().scene.layerGraphics[0].base.layer), 3u);
  EXPECT_EQ(uint32_t(S().scene.layerGraphics[1].base.layer), 0u);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{993});
  EXPECT_EQ(int32_t(T9().cueCountdown), 180);
  // The counter is still 0 after event 1's first pass; the wait that follows event 1 starts it at
  // 1, as the gauge test shows.
  EXPECT_EQ(uint32_t(T9().effectCounter), 0u);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(768));
  EXPECT_EQ(int32_t(Block().tickCountdown), 3);  // 4 at construction, one pass counted
}

TEST_F(Type09Test, TheFallingEffectComesEveryPeriodWhichFallsToSeven) {
  T9().effectCounter = 1;
  std::vector<uint32_t> at;
  for (int i = 0; i < 3000; ++i) {
    // The pass tests the counter and then advances it, so the value the effect was decided on has
    // to be read beforehand.
    const uint32_t counter = T9().effectCounter;
    const size_t before = effects_.size();
    StageType09::AdvanceEvents(g(), stage_);
    if (effects_.size() > before) at.push_back(counter);
  }
  ASSERT_GE(at.size(), 42u);
  EXPECT_EQ(at[0], 47u);
  // An effect comes when the counter is a multiple of the period, not a full period after the last
  // one. The effect at 47 lowers the period to 46, and the next multiple of 46 is 92, 45 passes
  // later; the one after that, with period 45, is due at 135.
  EXPECT_EQ(at[1], 92u);  // 46 later
  // Starting from 47, 40 effects each take one off, which gives 7, and the later effects leave it
  // there.
  EXPECT_EQ(int32_t(T9().effectPeriod), 7);
  EXPECT_EQ(at[41] % 7, 0u) << "after 40 effects the period stays 7";
  // The counter wraps to 1, never to 0.
  T9().effectCounter = 0xFFFFFFFF;
  // A plain increment would bring the counter to 0, the value it has before the effects have been
  // started, so the wrap skips to 1.
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_EQ(uint32_t(T9().effectCounter), 1u);
}

TEST_F(Type09Test, TheEffectDrawsXThenZThenItsFacingAcrossTheView) {
  View().edgeLeft = Fixed16(100);
  // 47 is a multiple of the first period, so the effect is due on this very pass.
  T9().effectCounter = 47;
  ScriptDraws({0xFFFFFFFFu, 0, 0xFFFFFFFFu});  // the highest x, the nearest z, mirrored
  StageType09::AdvanceEvents(g(), stage_);
  ASSERT_EQ(effects_.size(), 1u);
  const TransformRecord& b = effects_[0].block;
  EXPECT_EQ(effects_[0].spawner, SpawnEffectB03FromEmitterAddress);
  // 0x1C00000 is 448.0 in 16.16. The highest draw lands one unit, 1/65536, short of that width, so
  // with the left edge at 100.0 x stays just below 548.0.
  EXPECT_EQ(int32_t(b.position[0]), Fixed16(100) + 0x1C00000 - 1);
  EXPECT_EQ(int32_t(b.position[1]), 0);
  EXPECT_EQ(int32_t(b.position[2]), 0);
  EXPECT_EQ(b.facing, 1);
  EXPECT_EQ(int32_t(b.extent), 512);
  EXPECT_EQ(uint32_t(b.displayParam), 1u);
  EXPECT_EQ(uint32_t(b.spriteParam), 1u);
  // The count is exact because one more draw would shift the numbers that later users of the
  // generator receive.
  EXPECT_EQ(DrawsMade(), 3u);
}

TEST_F(Type09Test, ATrappingPeriodReportsTheTrapAndEmitsNothing) {
  struct Case {
    int32_t period;
    uint32_t counter;
  };
  // These are the two signed divisions without a result: 5 / 0, and 0x80000000 read as -2147483648
  // divided by -1, whose quotient 2147483648 does not fit in 32 bits.
  for (const Case c : {Case{0, 5}, Case{-1, 0x80000000u}}) {
    SCOPED_TRACE(c.period);
    const size_t traps = logs().Count("trap");
    T9().effectPeriod = c.period;
    T9().effectCounter = c.counter;
    StageType09::AdvanceEvents(g(), stage_);
    EXPECT_EQ(logs().Count("trap"), traps + 1);
    EXPECT_TRUE(effects_.empty());
    // The counter still moves on by one after the trap, so a trapping pass costs the effect but
    // not the count.
    EXPECT_EQ(uint32_t(T9().effectCounter), c.counter + 1);
  }
}

// --- Between the events -------------------------------------------------------------------------

TEST_F(Type09Test, AfterEvent1TheFoesGaugeIsHeldAtAnEighthUntilTheFilesAreReady) {
  HearSoundEffects();
  InPhase(0);
  const GuestAddr foe = Put(7);
  // The eighth is taken in whole numbers: 100 / 8 = 12. A gauge of 13 is above it, so the pass
  // changes nothing and the phase waits; the 5 set further down is below it, so it is lifted to 12
  // and the phase can move on.
  Gauge(foe, 13, 100);
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_EQ(O(foe).actor.gaugeA, 13);  // above the eighth: left alone, waiting
  EXPECT_EQ(S().stepLatch.pending, 0);
  EXPECT_EQ(uint32_t(T9().effectCounter), 2u) << "started at 1, then one pass";
  EXPECT_EQ(int32_t(Block().tickCountdown), 1);
  Gauge(foe, 5, 100);
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_EQ(O(foe).actor.gaugeA, 12);  // raised to 100 / 8
  // No preload list: the files are ready, and event 2 is made in the same pass.
  EXPECT_EQ(Phase(), 1);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType09Task2::kVTable);
  EXPECT_EQ(State().stageEvent, 2);
  EXPECT_EQ(int32_t(T9().cueCountdown), 180);
}

TEST_F(Type09Test, WithoutTheFoeThePhaseWaitsAndTheCueFollowsItsCountdown) {
  HearSoundEffects();
  InPhase(0);
  // The first pass brings the countdown to 1 in silence, the second brings it to 0 and plays the
  // cue, and the third finds it at 0 and plays nothing more.
  T9().cueCountdown = 2;
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_TRUE(PlayedIds().empty());
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{994});
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_EQ(PlayedIds().size(), 1u);
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(S().eventTask, 0u);
  // After event 2 (phase 1) its own countdown brings cue 995.
  InPhase(1);
  State().words[0] = 8;  // the phase then moves on
  T9().cueCountdown = 1;
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{994, 995}));
}

TEST_F(Type09Test, AfterEvent2TheStageEndsOrMovesOnBeforeAnyColourOrDrop) {
  struct Case {
    int8_t end;
    uint32_t word952;
  };
  // Either condition is enough by itself: the end byte at -1 with the word at 0, or the word at 8
  // with the end byte at 0. Phase 2 makes event 3 within the same pass.
  for (const Case c : {Case{-1, 0}, Case{0, 8}}) {
    SCOPED_TRACE(c.word952);
    InPhase(1);
    State().scriptByte945 = c.end;
    State().words[0] = c.word952;
    Block().tickCountdown = 0;
    StageType09::AdvanceEvents(g(), stage_);
    EXPECT_EQ(Phase(), 2);
    ASSERT_NE(Task(), 0u);
    EXPECT_EQ(uint32_t(T().vtable), StageType09Task3::kVTable);
    EXPECT_EQ(State().stageEvent, 3);
    EXPECT_TRUE(spawned_.empty());
    // The next case needs a stage without a current task, otherwise its check for a new event 3
    // would be met by this one.
    crt::OperatorDelete(g(), Task());
    S().eventTask = 0;
  }
}

TEST_F(Type09Test, TheColourShiftFollowsTheDisplayModeInItsOrderAndStopsAfter3071) {
  namespace k = stage09_constants;
  // Round numbers replace the image's constants so that the blend can be worked out by hand: the
  // first colour word runs from 2.0 to 4.0, the added one from 0.0 to 8.0, and t grows by 0.25 for
  // each count.
  image().Floats(k::kColourRate, {0.25f});
  image().Floats(addr::kCoordHigh, {1.0f});
  image().Floats(addr::kCoordLow, {0.0f});
  image().Floats(k::kColourStart0, {2.0f});
  image().Floats(k::kColourEndB, {4.0f});
  image().Floats(k::kAddedEndR, {8.0f});
  InPhase(1);
  Block().commands[StageType09::kDropCountSlot] = 3;  // no drops
  // With the drop count at 3 the phase waits for slots 9 to 11 to empty, so this fighter holds it
  // in phase 1 while the colours are checked.
  Put(9);
  // The pass counts first, from 1 to 2, and then blends: t = 0.5 gives 2.0 + 0.5 x 2.0 = 3.0 and
  // 0.0 + 0.5 x 8.0 = 4.0.
  Block().tickCountdown = 1;  // t = 2 x 0.25 = 0.5
  StageType09::AdvanceEvents(g(), stage_);
  const GuestAddr work = GetSceneWork(g());
  EXPECT_FLOAT_EQ(g().f32(work + 0), 3.0f);   // 2.0 .. 4.0 at one half
  EXPECT_FLOAT_EQ(g().f32(work + 64), 4.0f);  // 0.0 .. 8.0
  // Counting 9 up to 10 gives 10 x 0.25 = 2.5, which is cut to 1.0; without the cap the colour
  // would run past its end value to 7.0.
  Block().tickCountdown = 9;                  // t capped at 1.0
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_FLOAT_EQ(g().f32(work + 0), 4.0f);
  // The last shift is at 3071; from 3072 on nothing is written.
  g().set_f32(work + 0, -1.0f);
  // Since counting comes first, 3071 becomes 3072 here, which is past the last shift, and the -1.0
  // marker has to survive.
  Block().tickCountdown = 3071;
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_FLOAT_EQ(g().f32(work + 0), -1.0f);
  EXPECT_EQ(Phase(), 1);  // slot 9 still holds its fighter
}

TEST_F(Type09Test, TheDropsStopAtTheFirstRefusedChanceAndCanPassThree) {
  InPhase(1);
  Block().tickCountdown = 5000;  // no colours
  // The limit of three is tested once before the slots are walked and not again between them.
  // Starting from 2 the pass is let in, and three drops then take the count to 5.
  Block().commands[StageType09::kDropCountSlot] = 2;
  View().edgeLeft = Fixed16(100);
  View().edgeRight = Fixed16(740);
  // Slot 9 empty, its chance refused: slots 10 and 11 are not looked at.
  ScriptDraws({0xFFFFFFFFu});
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_TRUE(spawned_.empty());
  EXPECT_EQ(DrawsMade(), 1u);
  // Every chance taken: three drops in one pass, the count from 2 to 5; sides by the draw.
  ScriptDraws({0, 0, 0, 0xFFFFFFFFu, 0, 0});
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{44, 44, 44}));
  EXPECT_EQ(A(StageType09::kDropCountSlot), 5);
  ASSERT_EQ(spawned_.size(), 3u);
  EXPECT_EQ(X(spawned_[0].fighter), Fixed16(740 + 128));
  EXPECT_EQ(X(spawned_[1].fighter), Fixed16(100 - 128));
  EXPECT_EQ(int32_t(O(spawned_[0].fighter).body.position[1]), Fixed16(-512));
  EXPECT_EQ(O(spawned_[0].fighter).small.boxLists, 255);
  // Three or more dropped and slots 9 to 11 full: the phase waits; once they are empty, event 3.
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_EQ(Phase(), 1);
  for (uint32_t slot : {9u, 10u, 11u}) PlaceInSlot(slot, 0);
  StageType09::AdvanceEvents(g(), stage_);
  EXPECT_EQ(Phase(), 2);
}

TEST_F(Type09Test, OnceThreeAreDroppedEachOfSlots9To11HoldsThePhaseAndSlots8And12DoNot) {
  for (uint32_t slot = 8; slot <= 12; ++slot) {
    SCOPED_TRACE(slot);
    InPhase(1);
    DropTask();
    ScriptDraws({0, 0, 0, 0, 0, 0});  // each drop: its chance, then its side
    StageType09::AdvanceEvents(g(), stage_);
    ASSERT_EQ(A(StageType09::kDropCountSlot), 3);
    // One of the dropped fighters, moved to `slot`.
    const GuestAddr kept = SlotFighter(g(), 9);
    for (uint32_t s : {9u, 10u, 11u}) PlaceInSlot(s, 0);
    PlaceInSlot(slot, kept);
    StageType09::AdvanceEvents(g(), stage_);
    const bool held = slot >= 9 && slot <= 11;
    EXPECT_EQ(Phase(), held ? 1 : 2);
    PlaceInSlot(slot, 0);
    if (!held) continue;
    // With the held slot emptied as well, the next pass must leave the phase, which shows that
    // this one fighter was what held it.
    StageType09::AdvanceEvents(g(), stage_);
    EXPECT_EQ(Phase(), 2);
  }
}

TEST_F(Type09Test, Event3IsTriedAgainWithoutMemoryWritingNoEventNumber) {
  InPhase(1);
  // The end byte makes phase 1 leave at once, so both passes under failing allocation fall on the
  // making of event 3.
  State().scriptByte945 = -1;
  heap().FailAll(true);
  StageType09::AdvanceEvents(g(), stage_);
  StageType09::AdvanceEvents(g(), stage_);
  heap().FailAll(false);
  // The phase has already moved to 2 although no task exists. Phase 2 goes on trying, and the
  // event number is written only with a task in hand, so a failed try leaves it at 0.
  EXPECT_EQ(Phase(), 2);
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 0);
  StageType09::AdvanceEvents(g(), stage_);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 3);
}

// --- Event 1 ------------------------------------------------------------------------------------

TEST_F(Type09Test, Event1DropsTheKind15FightersOnItsFourthPassThenGreetsOnceTheFaderRests) {
  HearSoundEffects();
  Tick();  // pass 1 (the counter 4 -> 3)
  for (int pass = 2; pass <= 3; ++pass) Tick();
  EXPECT_TRUE(spawned_.empty());
  // The fader is marked as running before the fourth pass. The drops do not wait for it, but the
  // greeting message does, and comes on the pass after idle is set again.
  S().stageFader.idle = 0;
  Tick();
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{15, 15, 15}));
  for (uint32_t slot : {0u, 1u, 2u, 9u, 10u, 11u}) EXPECT_EQ(A(slot), 7) << slot;
  Tick();
  EXPECT_EQ(T().step.current, 1);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{});  // the fader still runs
  S().stageFader.idle = 1;
  Tick();
  for (uint32_t slot : {0u, 1u, 2u}) EXPECT_EQ(B(slot), 160) << slot;
  EXPECT_EQ(A(9), 9);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{993, 495}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{1});
}

TEST_F(Type09Test, Event1WaitsForSlot11AndBringsInTheGuideAndTheFoeWithItsFloor) {
  WithTask<StageType09Task1>(2);
  // The places are measured from this centre: the guide at 1000 + 640, the foe at 1000 + 576 and
  // the view's target at 1000 + 512.
  View().centreX = Fixed16(1000);
  Step();  // slot 11 empty: its result is -1
  // Results 6 to 9 hold the answers of slots 8 to 11, so index 9 is slot 11, and -1 says that
  // nobody is in it.
  EXPECT_EQ(Result(9), -1);
  EXPECT_EQ(T().step.current, 2);
  EXPECT_TRUE(spawned_.empty());
  Put(11);
  // Command 1 is answered with 1 and does nothing, so the state sees slot 11's earlier command as
  // done.
  Block().commands[11] = 1;
  // The kind's own set-up (the factory's slot 16) gives its gauge A a maximum of 100.
  const GuestAddr setUp = NextFakeAddress();
  // The foe's gauge floor is an eighth of this maximum, 100 / 8 = 12, so the maximum has to be in
  // place before the floor is worked out.
  Fake(setUp, [](Guest t) { t.ref<GameObject>(t.ctx.r3.u32).actor.gaugeAMax = 100; });
  g().set_u32(vtable_ + 4 * Fighter::kSlotSpawned, setUp);
  Step();
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{8, 9}));
  const GuestAddr foe = spawned_[1].fighter;
  EXPECT_EQ(X(spawned_[0].fighter), Fixed16(1640));
  EXPECT_EQ(X(foe), Fixed16(1576));
  EXPECT_EQ(O(foe).actor.gaugeFloorOn, 1);
  EXPECT_EQ(int32_t(O(foe).actor.gaugeFloor), 12);
  EXPECT_EQ(O(foe).body.facing, 1);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(1512));
  EXPECT_EQ(int32_t(Window().centreSpeed), Fixed16(2));
}

TEST_F(Type09Test, Event1sDialogueDependsOnWhoPlaysCharacter1) {
  struct Case {
    int8_t entry;
    std::vector<uint32_t> lines;
  };
  for (const Case& c : {Case{-1, {7, 11}}, Case{1, {7, 8, 9, 10, 11}}}) {
    WithTask<StageType09Task1>(4);
    State().slotEntries[1] = c.entry;
    Step();
    EXPECT_EQ(TakeMessages(), c.lines);
    crt::OperatorDelete(g(), Task());
    S().eventTask = 0;
  }
}

TEST_F(Type09Test, Event1sEndFollowsTheFirstPlayerAndWaitsForItsFighters) {
  WithTask<StageType09Task1>(5);
  Step();  // nobody in slots 1 and 2: the view has nobody to go to
  EXPECT_EQ(T().step.current, 5);
  const GuestAddr one = Put(1);
  Put(2);
  O(one).body.position[0] = Fixed16(333);
  Step();
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(333));  // slot 1 before slot 2
  EXPECT_EQ(A(8), 11);
  GoTo(6);
  // State 6 is meant to run with the view at rest, so the current centre is moved onto the target
  // by hand; Step alone does not run the rest of the stage.
  Window().currentCentre = Window().targetCentre;
  // WithTask skips the spawner that writes the event number, so it is set here for its clearing at
  // the end to be visible.
  State().stageEvent = 1;
  Step();  // the foe is not there yet
  EXPECT_EQ(State().stageEvent, 1);
  const GuestAddr foe = Put(7);
  O(foe).actor.areaFlags = 3;
  Step();
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(O(foe).actor.areaFlags, 0);
  EXPECT_EQ(O(foe).actor.secondRange, 1);
  EXPECT_EQ(int32_t(Block().commandCounter), 1);
  // A state asks for the next one by writing pending. Current follows on the next pass, so the two
  // differ here.
  EXPECT_EQ(T().step.current, 6);
  EXPECT_EQ(T().step.pending, 7);
}

// --- Event 2 ------------------------------------------------------------------------------------

TEST_F(Type09Test, Event2LowersTheMusicOver112PassesThenShowsItsBanner) {
  WithTask<StageType09Task2>(1);
  Put(7);
  // Command 1 counts as done, which lets state 1 go on without walking the foe anywhere.
  Block().commands[7] = 1;
  Step();
  EXPECT_EQ(int32_t(Block().tickCountdown), 112);
  for (uint32_t slot : {0u, 1u, 2u}) EXPECT_EQ(A(slot), 16) << slot;
  int passes = 0;
  // The Step above has only asked for state 2, so current is still 1 on entry; without the passes
  // == 0 part the loop would end before its first pass. The limit of 200 stops a loop that never
  // leaves the state.
  while (T().step.current == 2 || passes == 0) {
    Step();
    ++passes;
    ASSERT_LT(passes, 200);
  }
  EXPECT_EQ(passes, 113);  // 112 levels, the banner on the pass the count reached 0
  EXPECT_EQ(T().step.current, 3);
  EXPECT_NE(S().banner.state.current, 6);
}

TEST_F(Type09Test, Event2sBranchJoinsKind1OnlyIntoAnEmptyLeadSlot) {
  HearSoundEffects();
  struct Case {
    uint8_t branch;
    bool leadThere;
    int16_t next;
    std::vector<uint32_t> kinds;
  };
  // Branch 27 goes to state 4 and spawns kind 1 unless slot 1 is already taken. Branch 3 goes to
  // state 9, spawns nobody and gives slots 1 and 2 command 23.
  for (const Case& c : {Case{27, false, 4, {1}}, Case{27, true, 4, {}}, Case{3, false, 9, {}}}) {
    SCOPED_TRACE(int(c.branch));
    spawned_.clear();
    WithTask<StageType09Task2>(3);
    S().banner.state.current = 6;
    State().nextStageType = c.branch;
    if (c.leadThere) Put(1);
    Step();
    EXPECT_EQ(T().step.pending, c.next);
    EXPECT_EQ(Kinds(), c.kinds);
    if (c.next == 9) {
      EXPECT_EQ(A(1), 23);
      EXPECT_EQ(A(2), 23);
    }
    PlaceInSlot(1, 0);
    crt::OperatorDelete(g(), Task());
    S().eventTask = 0;
  }
  // Sounds are collected over the whole test, so this says that just one of the three cases plays
  // 992.
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{992});
}

TEST_F(Type09Test, Event2sJoinBranchStartsMusicTrack1OnceNobodyIsBusy) {
  // No track is current at the start, so the 1 read below must come from this step.
  g().set_u32(kCurrentMusicTrack, uint32_t(-1));
  WithTask<StageType09Task2>(4);
  Step();
  EXPECT_EQ(T().step.pending, 5);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 1);
  EXPECT_EQ(A(1), 20);
  EXPECT_EQ(A(2), 20);
}

TEST_F(Type09Test, Event2sDropLandsBeforeThePartyFollowsAndTheTaskEndsWhenSlots7And8Empty) {
  HearSoundEffects();
  WithTask<StageType09Task2>(6);
  Step();  // slot 9 empty: waits
  EXPECT_EQ(T().step.current, 6);
  const GuestAddr drop = Put(9);
  // familyWord is compared with the drop's y as its floor. Because y grows downwards, 9.0 is still
  // above a floor at 10.0, and reaching 10.0 counts as landed.
  O(drop).body.familyWord = uint32_t(Fixed16(10));
  O(drop).body.position[1] = Fixed16(9);
  Step();  // still above its floor
  EXPECT_EQ(T().step.current, 6);
  O(drop).body.position[1] = Fixed16(10);
  // Landing is not enough: the drop must also be back in its idle action, and 3 stands for an
  // action that is still running.
  actions_[drop] = 3;
  Step();  // landed, not yet standing
  EXPECT_EQ(T().step.current, 6);
  actions_[drop] = stage_fighter::kIdleAction;
  // Slot 1 is sent to the view's old target, 500, while the view itself is moved 224 further to
  // 724. Taking the new target for slot 1 would give it 724 as well. Slot 10's parameter is 500 +
  // 384 = 884.
  Window().targetCentre = Fixed16(500);
  Step();
  EXPECT_EQ(B(1), Fixed16(500));
  EXPECT_EQ(A(1), 5);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(724));
  EXPECT_EQ(B(10), Fixed16(884));
  EXPECT_EQ(A(11), 19);
  EXPECT_TRUE(PlayedIds().empty());
  // State 7: the view at its target sends slots 7 and 8 off (command 18) with sound 1018.
  GoTo(7);
  // State 7 acts once the view has arrived, so the current centre is set to the target and the
  // walk of the view is skipped.
  Window().currentCentre = Window().targetCentre;
  Step();
  EXPECT_EQ((std::tuple{A(7), A(8), PlayedIds()}),
            (std::tuple{18, 18, std::vector<int32_t>{1018}}));
  // State 8: ends (state 11, finished) once slots 7 and 8 hold nobody, each holding it on its
  // own; +945 untouched.
  for (uint32_t slot : {7u, 8u}) {
    SCOPED_TRACE(slot);
    GoTo(8);
    Put(slot);
    Step();
    EXPECT_EQ(T().step.pending, 8);
    PlaceInSlot(slot, 0);
  }
  Step();
  EXPECT_EQ(T().step.pending, 11);
  EXPECT_EQ(State().scriptByte945, 0);
  // The finished test looks at the current state and not at the pending one, so the change is
  // completed by hand.
  T().step.current = 11;
  EXPECT_EQ(StageType09Task2::IsFinished(g(), Task()), 1u);
}

TEST_F(Type09Test, Event2sOtherBranchEndsTheStageAfter96Passes) {
  WithTask<StageType09Task2>(9);
  // This pass gives out the commands and starts the count. The byte is checked before each of the
  // 96 passes that follow, so it may change on the last of them and no earlier.
  Step();
  EXPECT_EQ(A(0), 17);
  EXPECT_EQ(B(0), 64);
  EXPECT_EQ(B(1), 16);
  for (int i = 0; i < 96; ++i) {
    EXPECT_EQ(State().scriptByte945, 0) << i;
    Step();
  }
  EXPECT_EQ(State().scriptByte945, -1);
  EXPECT_EQ(T().step.pending, 11);
}

// --- Event 3 ------------------------------------------------------------------------------------

TEST_F(Type09Test, Event3WalksThePartyOutAndEndsTheStage32PassesLater) {
  HearSoundEffects();
  WithTask<StageType09Task3>(0);
  Window().targetCentre = Fixed16(1000);
  Window().currentCentre = Fixed16(1000);
  Window().centreSpeed = Fixed16(16);
  Step();
  for (uint32_t slot : {0u, 1u, 2u, 3u}) EXPECT_EQ(A(slot), 21) << slot;
  // The target moves 384 to the right of the 1000 set above.
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(1384));
  int passes = 0;
  // The bound of 400 only stops a loop that would never reach state 3. It is left as soon as state
  // 3 is asked for, with the count of 32 just set and none of it used.
  while (T().step.pending != 3 && passes < 400) {
    Step();
    ++passes;
  }
  ASSERT_EQ(T().step.pending, 3);
  EXPECT_EQ(int32_t(Block().tickCountdown), 32);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{996});  // with the command 18 of state 2
  // The 32nd pass after the one that set the counter ends the stage, not one before.
  for (int pass = 1; pass < 32; ++pass) {
    Step();
    EXPECT_EQ(State().scriptByte945, 0) << pass;
  }
  EXPECT_EQ(T().step.pending, 3);
  Step();
  EXPECT_EQ(T().step.pending, 4);
  EXPECT_EQ(State().scriptByte945, -1);
  // The end byte was written while state 4 was still pending; one more pass makes it current, and
  // the finished test depends on that.
  Step();
  EXPECT_EQ(T().step.current, 4);
  EXPECT_EQ(A(1), 18);
  EXPECT_EQ((TaskFinishedTest<kFinishedTests, kFinishedTestIndex<4>>::Run(g(), Task())), 1u);
}

// --- Slot commands ------------------------------------------------------------------------------

TEST_F(Type09Test, CommandsOutsideTwoTo24AreAnsweredAndAnEmptySlotIsMinusOne) {
  Put(3);
  // Numbers outside 2 to 24 come back as they are and cause no fighter call: 25 answers 25 and 400
  // answers 400. A command of -1 therefore answers -1 even though its slot is filled.
  for (int32_t a : {0, 1, 25, -1, 400}) {
    SCOPED_TRACE(a);
    EXPECT_EQ(Run(3, a), a);
  }
  EXPECT_TRUE(SlotOrder().empty());
  // The command stays in the block when its slot is empty, so it is still there when a fighter
  // arrives.
  EXPECT_EQ(Run(4, 5), -1);
  EXPECT_EQ(A(4), 5);
}

TEST_F(Type09Test, Command15SparksOnOddCountsAndEndsOnTheFifthPass) {
  const GuestAddr f = Put(8);
  O(f).body.position[0] = Fixed16(300);
  O(f).body.position[1] = Fixed16(100);
  O(f).body.scale = 256;
  O(f).body.facing = 1;
  O(f).body.drawLayer = 9;
  // The target is pulled to the nearest place within reach of the fighter: from 0 it moves up to
  // 300 - 80 = 220 and no further.
  Window().targetCentre = Fixed16(0);
  // The parameter counts the passes down 5, 4, 3, 2, 1. Sparks come at 5, 3 and 1, which makes
  // three, and the pass that uses up the last count answers 1.
  EXPECT_EQ(Run(8, 15, kScriptRole, 5), 15);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(220));  // kept within 80.0 of the fighter
  for (int pass = 2; pass <= 4; ++pass) EXPECT_EQ(Again(8), 15) << pass;
  EXPECT_EQ(Again(8), 1);
  ASSERT_EQ(EffectsOf(SpawnEffectB06FromEmitterAddress), 3u);
  const TransformRecord& b = effects_[0].block;
  EXPECT_EQ(int32_t(b.position[0]), Fixed16(292));  // 8.0 to the left
  EXPECT_EQ(int32_t(b.position[1]), Fixed16(48));   // 52.0 up
  EXPECT_EQ(int32_t(b.drawLayer), 8);
  EXPECT_EQ(int32_t(b.extent), 256);
  EXPECT_EQ(CallsOf(Fighter::kSlotLeftFloor).size(), 1u);
}

TEST_F(Type09Test, LinesGoOnlyToPlayedFightersWithTheWindowFree) {
  // Command 20 to slots 1 and 2 in one pass: the first fills the window, the second is done
  // without a line.
  Put(1, 0);
  Put(2, 1);
  // All four lines come from this first call. The second call finds the window taken, yet still
  // answers 1, so a script waiting for both slots is not held up by the lost line.
  EXPECT_EQ(Run(1, 20, 2), 1);
  EXPECT_EQ(Run(2, 20, 3), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{12, 13, 14, 15}));
  // Command 22: indexes 0 and 255 say nothing; role 4 says line 19.
  for (uint32_t role : {0u, 255u}) EXPECT_EQ(Run(1, 22, role), 1);
  EXPECT_TRUE(TakeMessages().empty());
  EXPECT_EQ(Run(1, 22, 4), 1);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{19});
  // An unplayed fighter says nothing.
  Put(3);
  EXPECT_EQ(Run(3, 20, 3), 1);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Type09Test, Command7PlacesSlot6OnlyAsRole3) {
  const GuestAddr f = Put(10);
  const GuestAddr paired = Put(6);
  EXPECT_EQ(Run(10, 7, 2), 1);
  EXPECT_EQ(X(f), Fixed16(464));
  EXPECT_EQ(X(paired), 0);
  // As role 3 the command also copies the new x to slot 6's fighter. With role 2 above, that
  // fighter stayed at 0.
  EXPECT_EQ(Run(10, 7, 3), 1);
  EXPECT_EQ(X(paired), Fixed16(464));
  PlaceInSlot(6, 0);
  // The -1 is about slot 4 itself, which is still empty; the missing fighter in slot 6 does not
  // make the command fail, as the next call shows.
  EXPECT_EQ(Run(4, 7, 3), -1);
  Put(4);
  EXPECT_EQ(Run(4, 7, 3), 1);  // no slot-6 fighter to copy to
}

TEST_F(Type09Test, Command18sCountForCommand24IsAtLeastOneSoTheFighterLeaves) {
  struct Case {
    uint32_t ticks;
    int32_t count;
  };
  // The count is the walk's length less 8, and at least 1: 20 gives 12, 8 would give 0 and 3 would
  // give -5, and both become 1.
  for (const Case c : {Case{20, 12}, Case{8, 1}, Case{3, 1}}) {
    SCOPED_TRACE(c.ticks);
    const GuestAddr f = Put(5);
    walk_ticks_ = c.ticks;
    EXPECT_EQ(Run(5, 18), 24);
    EXPECT_EQ(B(5), c.count);
    // The loop counts the passes that still answer 24. The pass that ends it is the extra one in
    // calls + 1, and it leaves command 25, which lies outside the handled range, and marks the
    // fighter finished.
    int calls = 0;
    while (Again(5) == 24 && calls < 100) ++calls;
    EXPECT_EQ(calls + 1, c.count);
    EXPECT_EQ(A(5), 25);
    EXPECT_EQ(O(f).finished, 1);
  }
}

TEST_F(Type09Test, TheSurrenderChainRunsFrom12To1) {
  const GuestAddr foe = Put(7);
  const GuestAddr guide = Put(8);
  O(guide).body.position[0] = Fixed16(900);
  HearSoundEffects();
  EXPECT_EQ(Run(7, 12), 13);
  EXPECT_EQ(g().u32(Fighter::InputWordAddress(g(), foe)), 1u);
  EXPECT_EQ(Again(7), 13);  // not falling yet
  // Since y grows downwards, a positive y velocity means falling, and that is what command 13
  // waits for.
  O(foe).body.velocity[1] = 1;
  EXPECT_EQ(Again(7), 14);
  EXPECT_EQ(B(7), 32);
  PlaceInSlot(8, 0);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(Again(7), 14);  // no guide: waits, counting nothing
  EXPECT_EQ(B(7), 32);
  PlaceInSlot(8, guide);
  // This walk length becomes the parameter of command 15. The 32 of command 14 is used up by 31
  // passes that answer 14 and one that answers 15, and slot 7's parameter is then 7.
  walk_ticks_ = 7;
  for (int i = 0; i < 31; ++i) EXPECT_EQ(Again(7), 14);
  EXPECT_EQ(Again(7), 15);
  EXPECT_EQ(B(7), 7);
  // The foe is sent to 64 left of the guide: 900 - 64 = 836.
  EXPECT_EQ(int32_t(CallsOf(Fighter::kSlotDepthMove).back().r4), Fixed16(836));
  EXPECT_EQ(ActionsStarted().back(), 220u);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{271});
  // Command 15 uses up its seven passes here and leaves command 1, which ends the chain.
  while (Again(7) == 15) {
  }
  EXPECT_EQ(A(7), 1);
}

// The four place tables whole: command 7's drop x, command 8's greeting places left of the view's
// centre, command 16's places behind the foe and command 21's ahead of the view's target.
TEST_F(Type09Test, EveryRowOfThePlaceTables) {
  View().centreX = Fixed16(500);
  Window().targetCentre = Fixed16(600);
  const GuestAddr foe = Put(7);
  O(foe).body.position[0] = Fixed16(1000);
  // Slots 9, 10 and 11 have places of their own. Slots 0, 5 and 12 stand for the rest, which fall
  // back to 320.
  for (auto [slot, x] : std::vector<std::pair<uint32_t, int32_t>>{{9, Fixed16(416)},
                                                                  {10, Fixed16(464)},
                                                                  {11, Fixed16(368)},
                                                                  {0, Fixed16(320)},
                                                                  {5, Fixed16(320)},
                                                                  {12, Fixed16(320)}}) {
    const GuestAddr f = Put(slot);
    EXPECT_EQ(Run(slot, 7), 1) << slot;
    EXPECT_EQ(X(f), x) << "command 7, slot " << slot;
  }
  for (auto [slot, x] : std::vector<std::pair<uint32_t, int32_t>>{
           {0, Fixed16(500 - 160)}, {1, Fixed16(500 - 32)}, {2, Fixed16(500 - 80)}}) {
    const GuestAddr f = Put(slot);
    // A depth other than 0 shows that command 8 passes on the fighter's own z and changes only x.
    O(f).body.position[2] = Fixed16(40);
    // With a parameter of 1, command 8 makes its move and ends within this single pass.
    EXPECT_EQ(Run(slot, 8, kScriptRole, 1), 1) << slot;
    const auto move = CallsOf(Fighter::kSlotDepthMove).back();
    EXPECT_EQ((std::tuple{move.fighter, int32_t(move.r4), int32_t(move.r5)}),
              (std::tuple{f, x, Fixed16(40)}))
        << "command 8, slot " << slot;
  }
  using Goal = std::tuple<uint32_t, int32_t, int32_t>;
  // moving_ is false, so a walk is over in the pass that starts it and command 16 hands on to 5 at
  // once. Slot 9 gets the same place as slot 3.
  for (auto [slot, x, z] : std::vector<Goal>{{0, Fixed16(1000 - 224), 0},
                                             {1, Fixed16(1000 - 128), 0},
                                             {2, Fixed16(1000 - 96), Fixed16(96)},
                                             {3, Fixed16(1000 - 64), Fixed16(192)},
                                             {9, Fixed16(1000 - 64), Fixed16(192)}}) {
    const GuestAddr f = Put(slot);
    EXPECT_EQ(Run(slot, 16), 5) << slot;
    const auto to = CallsOf(stage_fighter::kSlotMoveTo).back();
    EXPECT_EQ((std::tuple{to.fighter, int32_t(to.r4), int32_t(to.r5)}), (std::tuple{f, x, z}))
        << "command 16, slot " << slot;
  }
  // These places are measured from the window's target of 600, not from the view's centre, which
  // was set to 500 to keep the two apart.
  for (auto [slot, x, z] : std::vector<Goal>{{0, Fixed16(600 + 128), 0},
                                             {1, Fixed16(600 + 64), 0},
                                             {2, Fixed16(600 + 64), Fixed16(96)},
                                             {3, Fixed16(600 + 64), Fixed16(192)}}) {
    const GuestAddr f = Put(slot);
    EXPECT_EQ(Run(slot, 21), 5) << slot;
    const auto to = CallsOf(stage_fighter::kSlotMoveTo).back();
    EXPECT_EQ((std::tuple{to.fighter, int32_t(to.r4), int32_t(to.r5)}), (std::tuple{f, x, z}))
        << "command 21, slot " << slot;
  }
}

TEST_F(Type09Test, PlacesTheTablesDoNotGiveEndTheCommandWithOneLogLine) {
  const GuestAddr f = Put(5);
  O(f).body.position[0] = Fixed16(42);
  EXPECT_EQ(Run(5, 8, kScriptRole, 1), 1);
  EXPECT_EQ(Run(5, 21), 1);
  // The same command runs a second time on purpose: it ends with 1 again, but the log line for
  // this command and slot must not be repeated.
  EXPECT_EQ(Run(5, 21), 1);
  EXPECT_EQ(X(f), Fixed16(42));
  EXPECT_TRUE(CallsOf(Fighter::kSlotDepthMove).empty());
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  EXPECT_EQ(logs().Count("command 21 names no place for slot 5"), 1u);
  EXPECT_EQ(logs().Count("command 8 names no place for slot 5"), 1u);
}

TEST_F(Type09Test, TheGatheringCommandsWaitForTheirGoalThenHandOnToCommand5) {
  Put(2);
  const GuestAddr foe = Put(7);
  O(foe).body.position[0] = Fixed16(1000);
  // Command 16 hands this right scroll limit on as command 5's parameter, so it is given a value
  // unlike the foe's x and the goal.
  View().scrollRight = Fixed16(2000);
  // While the move slot answers 1 the command stays at 16; the goal it asks for is 1000 - 96 = 904
  // at depth 96.
  moving_ = true;
  EXPECT_EQ(Run(2, 16), 16);
  const auto to = CallsOf(stage_fighter::kSlotMoveTo);
  ASSERT_EQ(to.size(), 1u);
  EXPECT_EQ(int32_t(to[0].r4), Fixed16(904));
  EXPECT_EQ(int32_t(to[0].r5), Fixed16(96));
  moving_ = false;
  EXPECT_EQ(Again(2), 5);
  EXPECT_EQ(B(2), Fixed16(2000));
  // Without the foe, 16 waits.
  PlaceInSlot(7, 0);
  // The goal is measured from the foe, so without one there is nothing to walk to, and the command
  // stays as it is instead of ending.
  EXPECT_EQ(Run(2, 16), 16);
  // 21 ahead of the view's target.
  Window().targetCentre = Fixed16(600);
  EXPECT_EQ(Run(2, 21), 5);
  EXPECT_EQ(int32_t(CallsOf(stage_fighter::kSlotMoveTo).back().r4), Fixed16(664));
  // Command 21 passes the window's target of 600 on to command 5, where 16 passed the scroll limit
  // of 2000.
  EXPECT_EQ(B(2), Fixed16(600));
}

}  // namespace
}  // namespace qf::test
