// Stage type 6: the class, its phases with their conditions, and the event tasks' making.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/progress_data.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound_globals.h"
#include "platform/audio/xact3.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_00_06/stage_type_06.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/motion/motion_steps.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// A power of two, so any small count times it is exact in a float and the recorded levels can be
// compared for plain equality.
constexpr float kLevelStep = 1.0f / 128;  // the image's music level per pass, as planted

// Two ways of driving the stage meet here. Advance runs a whole stage tick, with its phase
// conditions and the making of event tasks; WithTask and Step put one event task straight into a
// chosen state and call its step function alone, so the results it reads are those the test wrote.
// Constructors of the spawned kinds and the music cue are replaced by fakes that note their calls
// in spawned_ and levels_.
class Type06StageTest : public StageTypeTest {
 protected:
  // One call of a faked fighter constructor: the kind it stands for and the address of the block
  // it was asked to build.
  struct Spawn {
    uint32_t kind;
    GuestAddr fighter;
  };

  // The stage's table and those of its four event tasks are planted first, since both the ticks
  // and the tasks made during them go through those tables.
  Type06StageTest() {
    MakeStage(StageType06::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType06::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType06::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType06::RunSlotCommandAddress}},
              {{StageType06Task1::kVTable, Slots(StageType06Task1::RunAddress)},
               {StageType06Task2::kVTable, Slots(StageType06Task2::RunAddress)},
               {StageType06Task3::kVTable, Slots(StageType06Task3::RunAddress)},
               {StageType06Task4::kVTable, Slots(StageType06Task4::RunAddress)}},
              sizeof(StageType06));
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // a player on character 0: with nobody busy the check answers 0
    // Messages are taken and dropped here, so that a later TakeMessages answers with what the test
    // itself caused.
    TakeMessages();
    ObjectRegistry::Init(g(), 2);
    AttachedDisplaySystemInit(g());
    // Each of these kinds gets its own number as its progress code, which is what lets Marked be
    // asked by kind number.
    for (uint16_t kind : {13, 33, 34}) image().U16(kKindProgressCodes + 2 * kind, kind);
    State().difficulty = 1;
    // The right edge of the view, R in the comments below, from which the expected spawn positions
    // are measured.
    View().edgeRight = Fixed16(1000);
    // The spawned kinds' fighters are bare blocks of the fixture's table, noted in order; each
    // spawn moves R on by one raw unit, so a spawn placed from a stale R shows.
    for (uint32_t kind : {10u, 13u, 15u, 32u, 33u, 36u, 49u}) {
      // The fake writes the table word, as a constructor would, and leaves r3 alone. That register
      // carries both the first argument and the answer, so the caller gets back the block it
      // passed in.
      Fake(kFighterKindClasses[kind].constructor, [this, kind](Guest t) {
        t.set_u32(t.ctx.r3.u32, vtable_);
        spawned_.push_back({kind, t.ctx.r3.u32});
        View().edgeRight = View().edgeRight + 1;
      });
    }
  }
  // Runs before the base class's destructor, so the guest memory that the shutdown works on is
  // still there.
  ~Type06StageTest() override { AttachedDisplaySystemShutdown(g()); }

  // Builds just enough of a playing music cue for level changes to reach a fake. Each call
  // allocates a new slot and cue and sets the current track back to -1, but leaves levels_ as it
  // is, so a test that listens twice must clear the list itself.
  void HearMusic() {
    StoreSoundMode(g(), kSoundModeReady);
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(kStageMusicLevelPerPass, kLevelStep);
    const GuestAddr slot = Alloc(sizeof(CueSlot));
    // The cue's first word points to its method table. The table ends with the set-variable entry,
    // the one that is filled in.
    const GuestAddr cue = Alloc(16), table = Alloc(4 * (xact3::kCueSetVariable + 1));
    const GuestAddr set = NextFakeAddress();
    // The level is read back from the slot at the moment of the call, so the slot must already
    // hold the new level when the cue is told. The answer 0 stands for success.
    Fake(set, [this, slot](Guest t) {
      levels_.push_back(t.ref<CueSlot>(slot).level);
      t.ctx.r3.u64 = 0;
    });
    g().set_u32(table + 4 * xact3::kCueSetVariable, set);
    g().set_u32(cue, table);
    g().ref<CueSlot>(slot).cue = cue;
    g().ref<CueSlot>(slot).variableIndex = 0;
    // Index 0 makes the first entry of the music slots, filled on the next line, the active one.
    g().set_u32(kActiveMusicSlot, 0);
    g().set_u32(kMusicCueSlots, slot);
    g().set_u32(kCurrentMusicTrack, uint32_t(-1));
  }
  // The expected fade, loudest first and both ends included: Levels(112, 1) holds 112 values, from
  // 112/128 = 0.875 down to 1/128.
  static std::vector<float> Levels(int from, int to) {
    std::vector<float> out;
    for (int n = from; n >= to; --n) out.push_back(float(n) * kLevelStep);
    return out;
  }

  // Makes a new task the stage's current one and sets it in the given state with no change
  // pending; the previous task is merely replaced, not released. Construct runs first and may
  // write shared fields, such as the countdown 112 of event 2, so a test that wants another
  // countdown must set it after this call.
  template <typename Task>
  Task& WithTask(int16_t state) {
    const GuestAddr t = crt::OperatorNew(g(), sizeof(Task));
    Task::Construct(g(), t, stage_);
    S().eventTask = t;
    StageTask& st = g().ref<StageTask>(t);
    st.step.pending = state;
    st.step.current = state;
    st.step.first = 0;
    st.step.changed = 0;
    return g().ref<Task>(t);
  }
  // The step alone (the results as the test sets them).
  template <typename Task>
  void Step() {
    // Every step has to answer 1, whether it waits, moves on or finishes.
    EXPECT_EQ(Task::Step(g(), S().eventTask), 1u);
  }
  // The state chosen for the next step. It changes within the step that makes the choice, so it
  // can be read straight after Step.
  int16_t Pending() { return g().ref<StageTask>(S().eventTask).step.pending; }
  // Counts the steps up to and including the one that leaves the state. The answer is 0 when the
  // task is already elsewhere, and a state that never ends gives the limit, so the comparison
  // fails instead of the test hanging.
  template <typename Task>
  int StepsIn(int16_t state, int limit = 2000) {
    int n = 0;
    while (Pending() == state && n < limit) {
      Step<Task>();
      ++n;
    }
    return n;
  }
  // Positions are raw 16.16 numbers, so a difference of one raw unit shows in a comparison.
  int32_t X(GuestAddr f) { return O(f).body.position[0]; }
  int32_t Z(GuestAddr f) { return O(f).body.position[2]; }
  CountdownRecord& Shake() { return g().ref<CountdownRecord>(GetPlayCounters(g())); }
  // One bit per kind, 32 to a word: kind 33 is bit 1 of word 1, and kind 13 is bit 13 of word 0.
  bool Marked(uint32_t kind) {
    return (uint32_t(ProgressDataView(g()).kindBits[kind >> 5]) >> (kind & 31)) & 1;
  }

  // In order of construction, so an index here is also the number of spawns that came before,
  // unless a test clears the list.
  std::vector<Spawn> spawned_;
  std::vector<float> levels_;
  static std::vector<PlantedSlot> Slots(GuestAddr run) { return {{StageTask::kSlotRun, run}}; }
  // Puts the stage's latch at rest in a phase, as if it had been entered earlier, so the next
  // Advance goes straight to that phase's condition.
  void InPhase(int16_t phase) {
    S().stepLatch.current = phase;
    S().stepLatch.pending = phase;
    S().stepLatch.first = 0;
    S().stepLatch.changed = 0;
  }
  void Advance() { StageType06::AdvanceEvents(g(), stage_); }
  // The first word of the current event task, which tells the four task classes apart; 0 when
  // there is no task.
  uint32_t Table() { return S().eventTask ? g().u32(S().eventTask) : 0; }
};

TEST_F(Type06StageTest, TheFirstTickMakesEventOneAndLaterPhasesWaitOnTheirOwnConditions) {
  Advance();
  EXPECT_EQ(Table(), StageType06Task1::kVTable);
  // Events are numbered from 1 and phases from 0, so phase 0 runs event 1 and phase 3 runs event
  // 4.
  EXPECT_EQ(GameStateView(g()).stageEvent, 1);
  // Event 1's task cleared over junk and waiting in state 0.
  EXPECT_EQ(int32_t(g().ref<StageType06Task1>(S().eventTask).results[13]), 0);

  // Phase 1 with the event's task gone: the default task's count 1 holds it, 2 lets it go on,
  // and phase 2's task is made in the same tick with the countdown 112.
  const GuestAddr script = Alloc(sizeof(StageScriptTask));
  S().scriptTask = script;
  // Clearing the pointer stands for an event that has ended; what is left to hold the phase is its
  // own condition.
  S().eventTask = 0;
  InPhase(StageType06::kVisitor);
  g().ref<StageScriptTask>(script).recordIndex = 1;
  Advance();
  EXPECT_EQ(int16_t(S().stepLatch.current), StageType06::kVisitor);
  g().ref<StageScriptTask>(script).recordIndex = 2;
  Advance();
  EXPECT_EQ(int16_t(S().stepLatch.current), StageType06::kFight);
  EXPECT_EQ(Table(), StageType06Task3::kVTable);
  EXPECT_EQ(int32_t(S().slotCommandBlock.tickCountdown), 112);

  // Phase 2 with slot 7 empty: met, phase 3's task made at once.
  S().eventTask = 0;
  // Nothing was ever put into slot 7, so a single tick is enough to leave phase 2.
  Advance();
  EXPECT_EQ(Table(), StageType06Task4::kVTable);
  EXPECT_EQ(GameStateView(g()).stageEvent, 4);

  // Phase 3 ends when its task is gone; 4 and a negative phase answer 1 and make nothing.
  S().eventTask = 0;
  Advance();
  EXPECT_EQ(int16_t(S().stepLatch.current), StageType06::kEnd);
  // A further tick in the end phase must leave the task pointer at 0.
  Advance();
  EXPECT_EQ(S().eventTask, 0u);
  // Dispatch is called directly here because its answer is what counts.
  InPhase(-1);
  EXPECT_EQ(StageType06::DispatchState(g(), stage_), 1u);
}

TEST_F(Type06StageTest, ConditionBWaitsWhileAFighterRemainsInSlots8To31) {
  const GuestAddr script = Alloc(sizeof(StageScriptTask));
  S().scriptTask = script;
  // The count 2 already meets the other half of the condition, so the fighter in slot 30 is the
  // one thing that can hold the phase.
  g().ref<StageScriptTask>(script).recordIndex = 2;
  InPhase(StageType06::kVisitor);
  Put(30);
  Advance();
  EXPECT_EQ(int16_t(S().stepLatch.current), StageType06::kVisitor);
}

// --- Event 1 ------------------------------------------------------------------------------------

TEST_F(Type06StageTest, EventOneCountsToTheShakesBringsTheHerdAndDropsTheKind33FighterIn) {
  HearSoundEffects();
  WithTask<StageType06Task1>(0);
  // The first step only sets the two counters, the window's target and the opening commands; the
  // counting below starts with the step after it.
  Step<StageType06Task1>();
  EXPECT_EQ((std::tuple{int32_t(Block().tickCountdown), int32_t(Block().commandCounter)}),
            (std::tuple{272, 32}));
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(1536));
  for (uint32_t slot : {0u, 1u, 2u}) EXPECT_EQ((std::tuple{A(slot), B(slot)}), (std::tuple{4, 8}));
  // 272 steps to the first shake, 31 more to the herd.
  int steps = 0;
  // The limit of 400 ends the loop if the shake never comes, and the count of 272 then fails.
  while (Shake().countdown == 0 && steps < 400) {
    Step<StageType06Task1>();
    ++steps;
  }
  EXPECT_EQ(steps, 272);
  EXPECT_EQ(int16_t(Shake().countdown), 48);
  EXPECT_EQ((std::tuple{A(0), A(1), A(2)}), (std::tuple{4, 7, 7}));
  // State 1 therefore lasts 303 steps in all, 272 to the first shake and 31 from there to the
  // second, which comes together with the herd.
  EXPECT_EQ(StepsIn<StageType06Task1>(1), 31);
  EXPECT_EQ(int16_t(Shake().countdown), 96);
  // The herd: {slot, R + dx, z}, R read again for each (the fake moves it on by 1 each spawn).
  const std::vector<std::tuple<uint32_t, int32_t, int32_t>> herd = {
      {10, Fixed16(96), Fixed16(96)},
      {11, Fixed16(192), 0},
      {12, Fixed16(384), Fixed16(192)},
      {13, Fixed16(416), Fixed16(48)},
      {14, Fixed16(512), Fixed16(144)},
      {15, Fixed16(576), Fixed16(96)},
      {16, Fixed16(656), 0}};
  // An assertion rather than an expectation, because the loop below indexes spawned_ by the same
  // count.
  ASSERT_EQ(spawned_.size(), herd.size());
  for (size_t k = 0; k < herd.size(); ++k) {
    const auto [slot, dx, z] = herd[k];
    EXPECT_EQ(spawned_[k].kind, 36u);
    EXPECT_EQ(SlotFighter(g(), slot), spawned_[k].fighter);
    // The k earlier spawns have each moved R by one raw unit. Slot 12 is third, so it must stand
    // at 1000.0 + 384.0 plus 2 raw units; an R read once for the whole herd would leave out the 2.
    EXPECT_EQ((std::tuple{X(spawned_[k].fighter), Z(spawned_[k].fighter)}),
              (std::tuple{Fixed16(1000) + int32_t(k) + dx, z}))
        << slot;
    EXPECT_EQ(A(slot), 12);
  }
  EXPECT_EQ((std::tuple{A(0), A(1), A(2)}), (std::tuple{7, 6, 6}));
  ASSERT_FALSE(PlayedIds().empty());
  EXPECT_EQ(PlayedIds().back(), 1024);

  // State 2 waits on slot 10 alone; then the kind-33 fighter with controller 49 drops into slot 7.
  auto& t = g().ref<StageType06Task1>(S().eventTask);
  // Any result other than -1 means that slot 10 is not yet empty. The other six are set to -1 to
  // show that they do not decide.
  t.results[StageType06Task1::kSlot10] = 0;
  for (uint32_t k = 1; k < 7; ++k) t.results[StageType06Task1::kSlot10 + k] = -1;
  Step<StageType06Task1>();
  Step<StageType06Task1>();
  EXPECT_EQ(Pending(), 2);
  t.results[StageType06Task1::kSlot10] = -1;
  Step<StageType06Task1>();
  ASSERT_EQ(spawned_.back().kind, 33u);
  const GuestAddr dropped = spawned_.back().fighter;
  EXPECT_EQ(SlotFighter(g(), 7), dropped);
  // The seven herd spawns have moved R by 7 raw units before this one reads it.
  EXPECT_EQ(X(dropped), Fixed16(1000) + 7 + Fixed16(128));
  // The dropped fighter's gauge gets a floor of a quarter of its maximum, with the floor switched
  // on.
  EXPECT_EQ((std::tuple{int(O(dropped).body.facing), int(O(dropped).actor.gaugeFloorOn),
                        int(O(dropped).actor.gaugeFloor)}),
            (std::tuple{1, 1, O(dropped).actor.gaugeAMax / 4}));
  EXPECT_EQ(A(7), 10);

  // State 3: one frame while the run has not seen slot 7.
  t.results[StageType06Task1::kSlot7] = -1;
  Step<StageType06Task1>();
  Step<StageType06Task1>();
  EXPECT_EQ(Pending(), 3);
  // The result now equals the command 10 given to slot 7, and state 3 moves on in that same step.
  t.results[StageType06Task1::kSlot7] = 10;
  Step<StageType06Task1>();
  EXPECT_EQ(int32_t(Block().tickCountdown), 64);
  EXPECT_EQ((std::tuple{A(1), A(2)}), (std::tuple{9, 9}));

  // State 4 reads A[7] itself and counts only while the shake word is 0.
  State().stageEvent = 1;
  for (int i = 0; i < 10; ++i) Step<StageType06Task1>();  // A[7] still 10
  // Lifts the first of the two holds. The shake displacement set next is the second, so the
  // countdown must still be at 64 after twenty steps.
  Block().commands[7] = 1;
  Shake().displacement = 5;
  for (int i = 0; i < 10; ++i) Step<StageType06Task1>();
  EXPECT_EQ(int32_t(Block().tickCountdown), 64);
  Shake().displacement = 0;
  EXPECT_EQ(StepsIn<StageType06Task1>(4), 64);
  EXPECT_EQ(Pending(), StageType06Task1::kFinished);
  EXPECT_EQ(int(O(dropped).actor.secondRange), 1);
  EXPECT_EQ(State().stageEvent, 0);
}

TEST_F(Type06StageTest, EventOneEndsWithoutTheDropInWhenItsSpawnFails) {
  auto& t = WithTask<StageType06Task1>(2);
  // With -1 everywhere the wait on slot 10 is already met, and the next step tries the spawn.
  for (auto& r : t.results) r = -1;
  // Switched on after WithTask, which needs an allocation of its own, and off again straight after
  // the one step that spawns.
  heap().FailAll(true);
  Step<StageType06Task1>();
  heap().FailAll(false);
  EXPECT_EQ(SlotFighter(g(), 7), 0u);
  // The command for slot 7 is written even though no fighter came.
  EXPECT_EQ(A(7), 10);
  // The run finds no fighter in slot 7: its result stays -1 and its command 10.
  EXPECT_EQ(StepsIn<StageType06Task1>(3), 1);
  EXPECT_EQ((std::tuple{A(1), A(2)}), (std::tuple{9, 9}));
  EXPECT_EQ(StepsIn<StageType06Task1>(4), 64);
  EXPECT_EQ(Pending(), StageType06Task1::kFinished);
}

// --- Event 2 ------------------------------------------------------------------------------------

TEST_F(Type06StageTest, EventTwoFadesTheMusicOutAndTheVisitorInWithOneRounding) {
  HearMusic();
  WithTask<StageType06Task2>(0);
  EXPECT_EQ(int32_t(Block().tickCountdown), 112);
  // One level per step, taken from the countdown before it is lowered: the first step sends
  // 112/128 and the last 1/128, never 0.
  EXPECT_EQ(StepsIn<StageType06Task2>(0), 112);
  EXPECT_EQ(levels_, Levels(112, 1));
  // The scroll limits are opened wide, from 0 to 32767.0.
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{0, 0x7FFF0000}));
  // In 16.16 this is 1792.0.
  EXPECT_EQ(int32_t(Window().targetCentre), 0x7000000);

  // The fade-in: 60 writes of K1 - n K2, fused; K2 = 1/60 is where one rounding differs from two.
  const float k2 = 1.0f / 60;
  // 1/60 has no exact binary form, so rounding the product before the subtraction can change the
  // last bit of the result.
  image().F32(kFadeOutColourStep, k2);
  auto& t = g().ref<StageType06Task2>(S().eventTask);
  const GuestAddr visitor = Put(8);
  // Both words are set, so the task stands in state 2 without having passed through state 1 and
  // its spawn.
  t.task.step.current = t.task.step.pending = 2;
  t.fadeIn = 60;
  // Long enough to outlast the 61 steps below, so no countdown can run out in the middle of the
  // fade.
  Block().tickCountdown = 1000;
  std::vector<float> written;
  int differs = 0;
  for (int i = 0; i < 61; ++i) {
    Step<StageType06Task2>();
    written.push_back(F(visitor).vector1776.a);
  }
  ASSERT_EQ(written.size(), 61u);
  for (int k = 0; k < 60; ++k) {
    // The factor runs from 59 down to 0, so the first value is about 1/60 and the sixtieth exactly
    // 1.
    const float n = float(59 - k);
    // The negated fused form equals 1 - n * k2 rounded once. The comparison is exact on purpose,
    // as a tolerance would hide the difference looked for here.
    EXPECT_EQ(written[size_t(k)], -std::fmaf(n, k2, -1.0f)) << k;
    // Counts the values that a separately rounded product would change. At least one is needed, or
    // the check above could not tell the two forms apart.
    differs += written[size_t(k)] != 1.0f - float(n * k2);
  }
  EXPECT_GT(differs, 0);
  EXPECT_EQ(written[60], 1.0f);  // no write after the 60th
}

TEST_F(Type06StageTest, EventTwoBringsTheKind32VisitorOnWithSound266WhenItsCountRunsOut) {
  HearSoundEffects();
  auto& t = WithTask<StageType06Task2>(1);
  // A count of 2 gives one step that only counts and a second that reaches 0 and spawns at once.
  Block().tickCountdown = 2;
  Step<StageType06Task2>();
  EXPECT_TRUE(spawned_.empty());
  Step<StageType06Task2>();
  ASSERT_EQ(spawned_.size(), 1u);
  EXPECT_EQ((std::tuple{spawned_[0].kind, SlotFighter(g(), 8), Played().size()}),
            (std::tuple{32u, spawned_[0].fighter, size_t(1)}));
  EXPECT_EQ(Played()[0].id, 266);
  // The fade-in and the countdown both start at 60, so they span the same number of steps.
  EXPECT_EQ(
      (std::tuple{A(0), A(1), A(2), int32_t(Block().tickCountdown), int32_t(t.fadeIn), Pending()}),
      (std::tuple{13, 13, 13, 60, 60, int16_t(2)}));
}

TEST_F(Type06StageTest, EventTwoPicksTheLinesOfCharacterOneAndEndsWithTheWideArea) {
  struct Case {
    int8_t character;
    std::vector<uint32_t> state9, state11, state14;
  };
  // The lines of character 1 lie 24 above those of character 0: 17 becomes 41, and 20 becomes 44.
  for (const Case& c : {Case{0, {17}, {18, 19}, {20}}, Case{1, {41}, {42, 43}, {44}}}) {
    State().slotEntries[1] = c.character;
    auto& t = WithTask<StageType06Task2>(9);
    Step<StageType06Task2>();
    EXPECT_EQ(TakeMessages(), c.state9);
    EXPECT_EQ(A(9), 22);
    t.task.step.current = t.task.step.pending = 11;
    // Slot 12 answers 1, which lets state 11 go on to its lines.
    t.results[StageType06Task2::Slot(12)] = 1;
    Step<StageType06Task2>();
    EXPECT_EQ(TakeMessages(), c.state11);
    t.task.step.current = t.task.step.pending = 14;
    Block().tickCountdown = 1;
    Step<StageType06Task2>();
    EXPECT_EQ(TakeMessages(), c.state14);
    EXPECT_EQ((std::tuple{A(10), B(10)}), (std::tuple{29, 32}));
  }
  // State 14 counts only while slot 10 is 80.0 or more right of the snapped centre.
  auto& t = WithTask<StageType06Task2>(14);
  const GuestAddr f10 = Put(10);
  View().centreX = Fixed16(500);
  // 79.0 to the right of the centre, one whole unit short; 580 below is exactly 80.0 away and
  // already counts.
  O(f10).body.position[0] = Fixed16(579);
  Block().tickCountdown = 64;
  Step<StageType06Task2>();
  EXPECT_EQ(int32_t(Block().tickCountdown), 64);
  O(f10).body.position[0] = Fixed16(580);
  Step<StageType06Task2>();
  EXPECT_EQ(int32_t(Block().tickCountdown), 63);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(500));
  // State 17's bound is R plus 64 raw units.
  t.task.step.current = t.task.step.pending = 17;
  // One raw unit short of the bound. The edge is read again from the view because spawns in this
  // fixture move it.
  O(f10).body.position[0] = View().edgeRight + 0x3F;
  Step<StageType06Task2>();
  EXPECT_EQ(Pending(), 17);
  O(f10).body.position[0] = View().edgeRight + 0x40;
  Step<StageType06Task2>();
  EXPECT_EQ(Pending(), 18);
  EXPECT_EQ((std::tuple{A(9), A(10), B(9), B(10)}), (std::tuple{31, 31, 1, 1}));
  // Given a value first, so that the 0 read after state 18 shows the task clearing it.
  State().stageEvent = 2;
  EXPECT_EQ(StepsIn<StageType06Task2>(18), 48);
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(1024), Fixed16(3072)}));
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(State().scriptByte947)}),
            (std::tuple{0, 255}));
  EXPECT_EQ(Pending(), StageType06Task2::kFinished);
}

TEST_F(Type06StageTest, EachEventStepStartsItsOwnMusicTrack) {
  struct Case {
    const char* step;
    std::function<void()> run;
    int32_t track;
  };
  // The openings once the music has faded out and nobody is busy; event 2's state 6 once slot 9
  // is done, its state 9 once the window is idle.
  const Case cases[] = {{"event 2's opening",
                         [this] {
                           WithTask<StageType06Task2>(0);
                           // Must follow WithTask, which leaves 112 here; with 0 the fade counts
                           // as over and the opening goes on in its first step.
                           Block().tickCountdown = 0;
                           Step<StageType06Task2>();
                         },
                         21},
                        {"event 2's state 6",
                         [this] {
                           auto& t = WithTask<StageType06Task2>(6);
                           t.results[StageType06Task2::Slot(9)] = 1;
                           Step<StageType06Task2>();
                         },
                         17},
                        {"event 2's state 9",
                         [this] {
                           WithTask<StageType06Task2>(9);
                           Step<StageType06Task2>();
                         },
                         5},
                        {"event 3's opening",
                         [this] {
                           WithTask<StageType06Task3>(0);
                           Block().tickCountdown = 0;
                           Step<StageType06Task3>();
                         },
                         1},
                        {"event 4's opening",
                         [this] {
                           WithTask<StageType06Task4>(0);
                           Block().tickCountdown = 0;
                           Step<StageType06Task4>();
                         },
                         4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Forgets the track of the case before, so one that starts no music fails instead of passing
    // on what was left.
    g().set_u32(kCurrentMusicTrack, uint32_t(-1));
    TakeMessages();
    c.run();
    EXPECT_EQ(g().s32(kCurrentMusicTrack), c.track);
  }
}

TEST_F(Type06StageTest, EventTwosCountdownsRunTheirWholeLength) {
  // Each countdown from the state that sets it. State 0 (the music already out) sets 63 for the
  // visitor.
  WithTask<StageType06Task2>(0);
  Block().tickCountdown = 0;
  Step<StageType06Task2>();
  EXPECT_EQ(StepsIn<StageType06Task2>(1), 63);
  // State 4 sets 256 for state 5, which sets the music level only in its last 111 frames (from
  // the value before each decrement); without the slot-8 fighter nobody comes beside it.
  HearMusic();
  WithTask<StageType06Task2>(4);
  Step<StageType06Task2>();
  EXPECT_EQ(StepsIn<StageType06Task2>(5), 256);
  // Of the 256 steps the first 145 send no level; the last 111 send 111/128 down to 1/128.
  EXPECT_EQ(levels_, Levels(111, 1));
  // State 13 sets 64 for state 14 (slot 10 far enough right), state 15 32 for state 16 (slot 12
  // done).
  auto& t = WithTask<StageType06Task2>(13);
  View().centreX = Fixed16(500);
  // 1500.0 right of the centre, far beyond the 80.0 that state 14 asks for, so each of its steps
  // counts.
  O(Put(10)).body.position[0] = Fixed16(2000);
  Step<StageType06Task2>();
  EXPECT_EQ(StepsIn<StageType06Task2>(14), 64);
  TakeMessages();
  t.results[StageType06Task2::Slot(12)] = 1;
  Step<StageType06Task2>();
  EXPECT_EQ(StepsIn<StageType06Task2>(16), 32);
}

// --- Event 3 ------------------------------------------------------------------------------------

TEST_F(Type06StageTest, EventThreeSpawnsAfterTheFadeAndHandsOverWhenSlot9IsGone) {
  for (int8_t character : {0, 1}) {
    State().slotEntries[1] = character;
    spawned_.clear();
    // Repeated for each character, so that the second round also starts from track -1 and fades
    // the whole way.
    HearMusic();
    WithTask<StageType06Task3>(0);
    EXPECT_EQ(StepsIn<StageType06Task3>(0), 112);
    EXPECT_EQ(levels_, Levels(112, 1));
    levels_.clear();
    ASSERT_EQ(spawned_.size(), 2u);
    EXPECT_EQ((std::tuple{spawned_[0].kind, spawned_[1].kind}), (std::tuple{10u, 13u}));
    const GuestAddr f7 = spawned_[1].fighter;
    EXPECT_EQ(SlotFighter(g(), 7), f7);
    EXPECT_EQ((std::tuple{int(O(f7).actor.gaugeFloorOn), int(O(f7).actor.gaugeFloor)}),
              (std::tuple{1, O(f7).actor.gaugeAMax / 4}));
    // Expected from the fighter's own position, so the check holds wherever the spawn placed it:
    // the window aims 64.0 to its left.
    EXPECT_EQ(int32_t(Window().targetCentre), X(f7) - Fixed16(64));
    EXPECT_EQ(B(1), X(f7) - Fixed16(64));
    EXPECT_EQ(TakeMessages(),
              character == 1 ? (std::vector<uint32_t>{45, 46}) : (std::vector<uint32_t>{21, 22}));
    Step<StageType06Task3>();
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{character == 1 ? 47u : 23u});
  }
  // State 3 needs slot 9 empty and slot 7's answer exactly 1.
  auto& t = WithTask<StageType06Task3>(3);
  t.results[StageType06Task3::kSlot9] = -1;
  // An answer that is neither -1 nor 1. Slot 9 is already empty, so this alone holds state 3.
  t.results[StageType06Task3::kSlot7] = 6;
  Step<StageType06Task3>();
  EXPECT_EQ(Pending(), 3);
  t.results[StageType06Task3::kSlot7] = 1;
  // The scroll limits end up 512.0 to either side of the centre: 2000 - 512 = 1488 and 2000 + 512
  // = 2512.
  View().centreX = Fixed16(2000);
  Step<StageType06Task3>();
  EXPECT_EQ(Pending(), StageType06Task3::kFinished);
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(1488), Fixed16(2512)}));
}

// --- Event 4 ------------------------------------------------------------------------------------

TEST_F(Type06StageTest, EventFourFollowsSlot9AndSkipsTheClosingLinesForStageThirteen) {
  auto& t = WithTask<StageType06Task4>(3);
  const GuestAddr f9 = Put(9);
  O(f9).body.position[0] = Fixed16(700);
  t.results[StageType06Task4::kSlot9] = 38;
  Step<StageType06Task4>();
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(700));
  t.results[StageType06Task4::kSlot9] = 40;  // past 39: waits
  Step<StageType06Task4>();
  EXPECT_EQ(Pending(), 3);
  t.results[StageType06Task4::kSlot9] = 39;
  Step<StageType06Task4>();
  // The closing command carries the position 700.0 at which slot 9 was last followed.
  EXPECT_EQ((std::tuple{Pending(), A(1), B(2)}), (std::tuple{int16_t(4), 3, Fixed16(700)}));

  // The countdowns of states 4 to 8: 4 frames once slot 9 is at 40, 24, 80 once slot 7 is empty,
  // 64, and state 8 at once with slot 0 done.
  t.results[StageType06Task4::kSlot9] = 40;
  EXPECT_EQ(StepsIn<StageType06Task4>(4), 4);
  EXPECT_EQ(A(7), 42);
  EXPECT_EQ(StepsIn<StageType06Task4>(5), 24);
  EXPECT_EQ((std::tuple{A(7), A(9)}), (std::tuple{44, 45}));
  // 0 still means a fighter in slot 7, so five steps must leave state 6 where it is; only the -1
  // below starts the 80.
  t.results[StageType06Task4::kSlot7] = 0;
  for (int i = 0; i < 5; ++i) Step<StageType06Task4>();
  EXPECT_EQ(Pending(), 6);
  t.results[StageType06Task4::kSlot7] = -1;
  EXPECT_EQ(StepsIn<StageType06Task4>(6), 80);
  EXPECT_EQ(A(0), 47);
  EXPECT_EQ(StepsIn<StageType06Task4>(7), 64);
  EXPECT_EQ(A(1), 48);
  t.results[0] = 1;
  EXPECT_EQ(StepsIn<StageType06Task4>(8), 1);
  EXPECT_EQ((std::tuple{A(1), A(2)}), (std::tuple{8, 8}));

  // State 0 (the music already out) sets 128; state 1 counts them once the window has arrived
  // and nobody is busy.
  WithTask<StageType06Task4>(0);
  Block().tickCountdown = 0;
  Step<StageType06Task4>();
  // Copied after the opening step, so it matches the target that stands when state 1 begins.
  Window().currentCentre = Window().targetCentre;
  // Taken after the opening, so the two spawns expected below belong to state 1.
  const size_t before = spawned_.size();
  EXPECT_EQ(StepsIn<StageType06Task4>(1), 128);
  EXPECT_EQ(spawned_.size(), before + 2);

  // 13 takes the short way from state 10 to 12; 200 stands for any other next stage and goes
  // through state 11 with its command 49.
  for (uint8_t next : {uint8_t(13), uint8_t(200)}) {
    auto& task = WithTask<StageType06Task4>(10);
    State().nextStageType = next;
    StageBanner& banner = g().ref<StageBanner>(StageTask::GetStageBanner(g(), S().eventTask));
    // A banner that is not idle holds state 10, whichever stage comes next.
    banner.state.current = 0;
    Step<StageType06Task4>();
    EXPECT_EQ(Pending(), 10);
    banner.state.current = StageBanner::kIdle;
    Step<StageType06Task4>();
    EXPECT_EQ(Pending(), next == 13 ? 12 : 11) << int(next);
    EXPECT_EQ(A(1), next == 13 ? 0 : 49);
    // Both rounds are put into state 12, so the finish is checked for the short way and the long
    // one alike.
    task.task.step.current = task.task.step.pending = 12;
    Step<StageType06Task4>();
    EXPECT_EQ(Pending(), StageType06Task4::kFinished);
  }
  // The bits are looked up by kind number, which works because the fixture planted each kind's own
  // number as its code.
  EXPECT_TRUE(Marked(33) && Marked(34) && Marked(13));
  EXPECT_EQ(uint8_t(State().scriptByte945), 0xFF);
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type06Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then each event's own slots (role 255) into result word 6 on.
  const auto herd = WithPrincipals({{-1, 7, 255, 6},
                                    {-1, 10, 255, 7},
                                    {-1, 11, 255, 8},
                                    {-1, 12, 255, 9},
                                    {-1, 13, 255, 10},
                                    {-1, 14, 255, 11},
                                    {-1, 15, 255, 12},
                                    {-1, 16, 255, 13}});
  // Here a result word is the slot number less one, slot 12 going to word 11. In the herd's list
  // slots 8 and 9 are left out, so slot 10 goes to word 7 there.
  const auto visitor = WithPrincipals({{-1, 7, 255, 6},
                                       {-1, 8, 255, 7},
                                       {-1, 9, 255, 8},
                                       {-1, 10, 255, 9},
                                       {-1, 11, 255, 10},
                                       {-1, 12, 255, 11}});
  // Events 3 and 4: slot 9 before slot 7.
  const auto fight = WithPrincipals({{-1, 9, 255, 6}, {-1, 7, 255, 7}});
  // clang-format off
  // Event 1's script captures the view's participants itself; events 2 to 4 capture them and set
  // the event countdown 112.
  const EventTaskRow<StageType06Task1> task1[] = {
      {.construct = 0x8257B950, .run = 0x8257FDA8, .table = 0x8232B294, .reset = 1, .capture = false, .clear = true, .view = nullptr,
       .countdown = 0, .watched = herd, .step = StageType06Task1::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType06Task2> task2[] = {
      {.construct = 0x8257B9B0, .run = 0x8257FF78, .table = 0x8232B2A0, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = visitor, .step = StageType06Task2::Step, .upkeep = nullptr}};
  // Events 3 and 4 watch the same two slots and differ only in their addresses and step functions.
  const EventTaskRow<StageType06Task3> task3[] = {
      {.construct = 0x8257BA30, .run = 0x82580120, .table = 0x8232B2AC, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = fight, .step = StageType06Task3::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType06Task4> task4[] = {
      {.construct = 0x8257BAA8, .run = 0x82580278, .table = 0x8232B2B8, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = fight, .step = StageType06Task4::Step, .upkeep = nullptr}};
  // In guest address order; event 4's, the last, waits for nothing and is asked for again when
  // its task could not be made.
  const SpawnerRow spawners[] = {
      {.event = 4, .size = 80, .construct = StageType06Task4::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8257BC80},
      {.event = 1, .size = 104, .construct = StageType06Task1::Construct, .wait = StageType06::WaitAfterHerd,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8257BD90},
      {.event = 3, .size = 80, .construct = StageType06Task3::Construct, .wait = StageType06::WaitAfterFight,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8257BE90},
      {.event = 2, .size = 104, .construct = StageType06Task2::Construct, .wait = StageType06::WaitAfterVisitor,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8257BB98},
  };
  // Phase n makes event n + 1.
  const EventPhaseRow phases[] = {{0, StageType06::SpawnEventTask1}, {1, StageType06::SpawnEventTask2},
                                  {2, StageType06::SpawnEventTask3}, {3, StageType06::SpawnEventTask4}};
  const StageTypeRow stage[] = {
      {.construct = 0x8257B860, .deletingDestructor = 0x8257BB38, .advanceEvents = 0x825803D0, .dispatch = 0x8257FC70, .table = 0x8232B218,
       .depthMax = 300, .phases = phases}};
  // The getters come in three forms: one answers a constant, one the address itself, and one the
  // word stored at the address.
  const DataGetterRow getters[] = {
      {0x8257B8A8, GetterAnswer::kConstant, 6},         {0x8257B8B0, GetterAnswer::kAddress, 0x82921B6C},
      {0x8257B8C0, GetterAnswer::kWordAt, 0x8232B3A4},  {0x8257B8D0, GetterAnswer::kAddress, 0x8232B444},
      {0x8257B8E0, GetterAnswer::kAddress, 0x8232B44C}, {0x8257B8F0, GetterAnswer::kAddress, 0x8232B45C},
      {0x8257B900, GetterAnswer::kAddress, 0x8232B474}, {0x8257B910, GetterAnswer::kAddress, 0x82921B8C},
      {0x8257B920, GetterAnswer::kAddress, 0x82921B98}, {0x8257B930, GetterAnswer::kAddress, 0x8232B490},
      {0x8257B940, GetterAnswer::kAddress, 0x8232C5A0}};
  // clang-format on
  ExpectStageRowsWhole(StageType06Task1::kRow, task1);
  ExpectStageRowsWhole(StageType06Task2::kRow, task2);
  ExpectStageRowsWhole(StageType06Task3::kRow, task3);
  ExpectStageRowsWhole(StageType06Task4::kRow, task4);
  ExpectStageRowsWhole(StageType06::kSpawners, spawners);
  ExpectStageRowsWhole(StageType06::kRow, stage);
  ExpectStageRowsWhole(kStageType06Getters, getters);
}

}  // namespace
}  // namespace qf::test
