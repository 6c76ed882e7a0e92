// Stage type 30: the class and its phases, both event scripts with their routes, and the slot
// command interpreter (the party's commands and the slot-8 fighter's entrance and hover).
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <map>
#include <tuple>
#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/types_21_33/stage_type_30.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/support/stage_row_fields.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

// The window's target centre, planted by the fixture. Commands 6, 9 and 10 place fighters at
// offsets from it, so their expected x values follow: slot 0 under command 6 stands at 496 - 112 =
// 384.
constexpr int32_t kCentre = Fixed16(496);
constexpr float kStep = 0.007f;  // fused and two-rounding answers differ at 127 x kStep
// A value other than 0.0 shows whether the code under test reads its zero from the image. A zero
// built into the code would leave 0.0 in an alpha where these tests expect 0.25.
constexpr float kZero = 0.25f;   // the image's "0.0", planted as a value of its own
constexpr GuestAddr kFinished10 = kFinishedTestAt<10>;
constexpr GuestAddr kFinished11 = kFinishedTestAt<11>;

// Computes 1 - n x kStep with a single rounding, as -(n x kStep - 1). The product is not rounded
// before the subtraction, which is what the exact float comparisons rely on. n = 127 gives about
// 0.111, n = 1 about 0.993.
float Fused(int32_t n) {
  return -std::fmaf(float(n), kStep, -1.0f);
}

// Binds the stage's and both tasks' table slots to the functions under test and plants the image
// constants they read. Tests drive it at three depths: Advance or Tick for the phases, Step or
// StepOnly for one task, and Run or Again for a single slot's command. Command words, fighters and
// messages are shared by all three, so a result left by one call is the input of the next.
class Type30Test : public EventStageTest {
 protected:
  Type30Test()
      : EventStageTest(
            StageType30::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType30::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, StageType30::GetStageTypeAddress},
             {Stage::kSlotRunSteps, StageType30::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, StageType30::RunSlotCommandsAddress}},
            {{StageType30Task1::kVTable, TaskSlots(StageType30Task1::RunAddress, kFinished10)},
             {StageType30Task2::kVTable, TaskSlots(StageType30Task2::RunAddress, kFinished11)}},
            {10}) {
    Window().targetCentre = kCentre;
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, kZero);
    image().F32(addr::kFloat82014150, kStep);
    // These two fighter methods are called by command 4 and get fakes of their own, because the
    // test must choose one's answer and count the other's calls.
    for (uint32_t slot : {Fighter::kSlotActionDone, Fighter::kSlotStepHook}) {
      const GuestAddr fake = NextFakeAddress();
      // The slot number is captured by copy, since the fake runs long after this loop variable is
      // gone.
      Fake(fake, [this, slot](Guest t) {
        ++own_calls_[slot];
        t.ctx.r3.u64 = slot == Fighter::kSlotActionDone ? action_done_ : 0;
      });
      // Table entries are 4 bytes wide, so entry n lies at vtable_ + 4 * n.
      g().set_u32(vtable_ + 4 * slot, fake);
    }
  }

  // Writes both command words and then runs the interpreter once. The return value is the
  // interpreter's answer, which is also the command the slot goes on with: 1 for finished, the
  // same number while it waits, or another number when it chains.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = kScriptRole) {
    Command(slot, a, b);
    return Again(slot, role);
  }
  // Runs the interpreter on the command words as they stand. Commands that count B down or chain
  // into another must be continued with this, because Run would write B afresh.
  int32_t Again(uint32_t slot, uint32_t role = kScriptRole) {
    return StageType30::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  float Alpha(GuestAddr f) { return F(f).vector1776.a; }
  // The bolts made by one more call of slot `slot`'s command: the effects' count + 1.
  size_t BoltsOfCall(uint32_t slot) {
    // The snapshot has to come before the call: only objects missing from it count as made, so
    // bolts left by earlier calls do not add to the result. An effect with count 3 thus gives 4,
    // and a call that spawns nothing gives 0.
    const auto before = Objects();
    Again(slot);
    return MadeOf(before, EffectC49::kVTable).size();
  }
  // A fighter the effects across an object can be spawned on.
  GuestAddr EffectTarget(uint32_t slot) {
    // Tests that count bolts need both the place on the stage and the kind record; a plain Put
    // gives no kind record.
    const GuestAddr f = At(slot, Fixed16(500));
    NewKindRecord(f);
    return f;
  }
  GuestAddr TrackCueSlot() { return stage_ + offsetof(GamePlayScene, trackCues); }

  // Each of `kinds` marks its own progress bit (GameState +941 set, so the bits are written).
  void OwnBits(std::initializer_list<int32_t> kinds) {
    // Must run before the phase under test ends. Giving each kind its own number as code keeps one
    // kind's mark from being read as another's; the entries are 16 bits wide, hence the factor 2.
    State().difficulty = 1;
    for (int32_t kind : kinds) {
      image().U16(kKindProgressCodes + 2 * uint32_t(kind), uint16_t(kind));
    }
  }

  // Calls of the two faked methods, keyed by table slot number.
  std::map<uint32_t, int> own_calls_;
  // The whole register the faked action-done method answers with, kept at 32 bits so that a test
  // can set bits above the low byte.
  uint32_t action_done_ = 0;
};

TEST_F(Type30Test, CreateStageBuildsTheClassWithItsDepthAndTheGettersAnswerTheirRecords) {
  // A wrong depth is planted first, so the 300 found afterwards can only have been written while
  // the stage was created.
  View().depthMax = 7;
  ExpectCreatedOverUsedBlock(g(), 30, kStageSize, StageType30::kVTable,
                             StageType30::DeletingDestructorAddress,
                             [this](GuestAddr) { EXPECT_EQ(View().depthMax, 300); });
  ExpectListedGetters(g(), image(),
                      {{0x825ACAD0, 30, false},
                       {0x825ACAD8, 0x829228F0, false},
                       {0x825ACAE8, 0x82337BA4, true},
                       {0x825ACAF8, 0x82337CA4, false}});
}

// Phase 0's first call builds event 1. The fighters are put in place beforehand because the alphas
// are cleared in that same call.
TEST_F(Type30Test, Event1SetsTheViewAndClearsTheAlphaOfTheFadingSlotsOnly) {
  View().depthMax = 300;
  std::vector<GuestAddr> fading;
  for (uint32_t slot : {0u, 1u, 2u, 6u}) fading.push_back(Put(slot));
  const GuestAddr other = Put(3);
  // The fighter object still exists after its slot is emptied, so its alpha of 0.5 can be checked
  // for not having been touched.
  PlaceInSlot(2, 0);  // an empty fading slot is passed over
  F(other).vector1776.a = 0.5f;
  F(fading[2]).vector1776.a = 0.5f;
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), int32_t(Window().currentCentre),
                        int32_t(Window().currentHalfWidth), int32_t(View().heightY),
                        int32_t(View().depthZ)}),
            (std::tuple{StageType30Task1::kVTable, 1, Fixed16(496), Fixed16(320), Fixed16(-160),
                        Fixed16(300)}));
  // Index 3 is the fighter of slot 6. Index 2 is left out because its slot was emptied.
  for (GuestAddr f : {fading[0], fading[1], fading[3]}) EXPECT_EQ(Alpha(f), kZero);
  EXPECT_EQ((std::tuple{Alpha(fading[2]), Alpha(other)}), (std::tuple{0.5f, 0.5f}));
  ExpectTasksBuiltOverJunk({{sizeof(StageType30Task1), StageType30Task1::Construct, 0},
                            {sizeof(StageType30Task2), StageType30Task2::Construct, 0}});
}

// Leaving phase 0 takes two things: event 1's task is gone and no enemy is left. The fighter in
// slot 20 holds the phase after the task has been dropped. Removing it lets one call mark kind 26,
// move to the next phase and build event 2, with no idle tick between.
TEST_F(Type30Test, Phase0EndsWithNoEnemyLeftMarksKind26AndMakesEvent2InTheSameTick) {
  OwnBits({26});
  Advance();
  Put(20);
  DropTask();
  Advance();
  EXPECT_EQ((std::tuple{Phase(), Marked(26)}), (std::tuple{StageType30::kOpening, false}));
  PlaceInSlot(20, 0);
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{Phase(), Marked(26), g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType30::kArrival, true, StageType30Task2::kVTable, 2}));
  Advance();
  EXPECT_EQ(Phase(), StageType30::kArrival);  // while the task runs
  DropTask();
  Advance();
  Advance();
  EXPECT_EQ(Phase(), StageType30::kDone);
}

// When the task cannot be allocated the phase must not move on, or the event would be lost. The
// event number is written only with a task that was really made.
TEST_F(Type30Test, WithoutMemoryEachEventIsTriedAgainWithNoEventNumber) {
  ExpectEventTriedAgain(0, 1, StageType30Task1::kVTable);
  ExpectEventTriedAgain(StageType30::kArrival, 2, StageType30Task2::kVTable);
}

TEST_F(Type30Test, TheTasksAreFreedInTheirFinalStates) {
  // Event 1 settles in 10 or 11 by route: whichever test the image's table holds ends it.
  for (GuestAddr finished : {kFinished10, kFinished11}) {
    // Overwrites the finished test in the task's image table, so both possible tests are tried:
    // one accepts state 10, the other 11. The task is put in the matching state, and one tick must
    // then free it.
    image().U32(StageType30Task1::kVTable + 4 * StageTask::kSlotIsFinished, finished);
    InPhase(StageType30::kOpening);
    WithTask<StageType30Task1>(finished == kFinished10 ? 10 : 11);
    Tick();
    EXPECT_EQ(Task(), 0u) << finished;
  }
  WithTask<StageType30Task2>(0);
  ExpectFinishedIn(Task(), {{StageType30Task2::kVTable, 11}});
}

// The whole run is used here, since it is the run that calls the interpreter and stores the
// answers; the step alone does not. Slot 8 answers into the last of seven words, and the six
// before it stay -1 because their slots are empty.
TEST_F(Type30Test, Event2sRunAsksSlot8AndKeepsItsAnswer) {
  Put(8);
  WithTask<StageType30Task2>(3);
  Busy();
  Command(8, 14, 5);
  Step();
  EXPECT_EQ(Results<StageType30Task2>(), (std::vector<int32_t>{-1, -1, -1, -1, -1, -1, 14}));
  // An emptied slot must overwrite the old answer. If 14 stayed behind, state 2 would take a
  // missing fighter for one that hovers.
  PlaceInSlot(8, 0);
  Step();
  EXPECT_EQ(Results<StageType30Task2>().back(), -1);
}

// --- Event 1 --------------------------------------------------------------------------------

TEST_F(Type30Test, Event1WaitsForTheFaderNarrowsTheViewAndFadesThePartyIn) {
  HearSoundEffects();
  const GuestAddr f0 = Put(0), f6 = Put(6);
  WithTask<StageType30Task1>(0);
  StepOnly<StageType30Task1>();
  EXPECT_EQ((std::tuple{N(), Requested()}), (std::tuple{16, int16_t(1)}));
  S().stageFader.idle = 0;
  EXPECT_EQ(StepsIn<StageType30Task1>(1, 5), 5);
  EXPECT_EQ(N(), 16);  // no count while the fader is busy
  S().stageFader.idle = 1;
  EXPECT_EQ(StepsIn<StageType30Task1>(1), 16);
  EXPECT_EQ((std::tuple{As({0, 1, 2}), N()}), (std::tuple{std::vector<int32_t>{6, 6, 6}, 16}));
  EXPECT_EQ(StepsIn<StageType30Task1>(2), 16);
  EXPECT_EQ((std::tuple{As({0, 1, 2}), Bs({0, 1, 2}), N(), Sounds()}),
            (std::tuple{std::vector<int32_t>{16, 16, 16}, std::vector<int32_t>{320, 320, 320}, 320,
                        std::vector<int32_t>{576}}));
  // Planted so that the 0 expected when state 3 ends is seen to be a write.
  Window().targetHalfWidth = Fixed16(320);
  F(f0).vector1776.a = 0.5f;
  std::vector<float> alphas;
  // The bound of 400 keeps a fade that never ends from hanging the test; the length check below
  // then fails instead.
  while (Requested() == 3 && alphas.size() < 400) {
    StepOnly<StageType30Task1>();
    alphas.push_back(Alpha(f6));
  }
  ASSERT_EQ(alphas.size(), 320u);
  // First faded on the call that finds 127, with one rounding; 1.0 once the count runs out.
  EXPECT_EQ(alphas[192], kZero);
  // Entry i is taken after step i + 1, which finds the count at 320 - i. Entry 193 therefore
  // belongs to 320 - 193 = 127, and entry 318 to a count of 2.
  EXPECT_EQ(alphas[193], Fused(127));
  // Guards the check above: if both ways of rounding agreed at 127, that check could not tell them
  // apart.
  EXPECT_NE(Fused(127), 1.0f - float(127) * kStep);
  EXPECT_EQ(alphas[318], Fused(2));
  EXPECT_EQ(
      (std::tuple{Alpha(f0), Alpha(f6), int32_t(Window().targetHalfWidth), As({0, 1, 2}), N()}),
      (std::tuple{1.0f, 1.0f, 0, std::vector<int32_t>{7, 7, 7}, 64}));
  EXPECT_EQ(StepsIn<StageType30Task1>(4), 64);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1}));
  // Busy leaves a message of its own in the window, and TakeMessages empties it again. State 5 may
  // only go on after that, so the order busy, step, take, step shows both sides of the wait.
  Busy();
  StepOnly<StageType30Task1>();
  EXPECT_EQ(Requested(), 5);
  TakeMessages();
  StepOnly<StageType30Task1>();
  EXPECT_EQ(Requested(), 6);
}

// State 6 waits for the banner and then branches on the next stage type. 38, 41 and 46 each have a
// line of their own, and 39 stands for a value without one. Only 46 goes to state 7; the others
// close through state 8.
TEST_F(Type30Test, Event1ClosesByTheStageVariant) {
  struct Case {
    int8_t variant;
    std::vector<uint32_t> lines;
    int16_t next;
  };
  for (const Case& c : {Case{38, {2}, 8}, Case{41, {3}, 8}, Case{46, {4}, 7}, Case{39, {}, 8}}) {
    SCOPED_TRACE(int(c.variant));
    State().nextStageType = uint8_t(c.variant);
    // Both bytes are reset for each case, since the previous case leaves its own result in them
    // and a missing write would go unnoticed.
    State().scriptByte945 = 0;
    State().scriptByte947 = 0;
    WithTask<StageType30Task1>(6);
    S().banner.state.current = 3;  // the banner still shows
    StepOnly<StageType30Task1>();
    EXPECT_EQ(Requested(), 6);
    S().banner.state.current = StageBanner::kIdle;
    StepOnly<StageType30Task1>();
    EXPECT_EQ((std::tuple{TakeMessages(), Requested()}), (std::tuple{c.lines, c.next}));
    // State 8 waits until the window is free, then writes -1 as the result and asks for state 10.
    // The route of variant 46 ends in 11 instead, which is why the task may finish in either
    // state.
    if (c.next == 8) {
      Busy();
      StepOnly<StageType30Task1>();
      EXPECT_EQ(Requested(), 8);
      TakeMessages();
      StepOnly<StageType30Task1>();
      EXPECT_EQ((std::tuple{int(State().scriptByte945), int(State().scriptByte947), Requested()}),
                (std::tuple{-1, 0, int16_t(10)}));
      continue;
    }
    // Variant 46: the party gets command 5 and the event ends 32 ticks later.
    StepOnly<StageType30Task1>();
    EXPECT_EQ((std::tuple{As({0, 1, 2}), N(), Requested()}),
              (std::tuple{std::vector<int32_t>{5, 5, 5}, 32, int16_t(9)}));
    // Set to 1 so that the 0 expected after the 32 ticks is seen to be event 1 clearing its own
    // number.
    State().stageEvent = 1;
    EXPECT_EQ(StepsIn<StageType30Task1>(9), 32);
    EXPECT_EQ((std::tuple{N(), int(State().stageEvent), int(State().scriptByte947),
                          int(State().scriptByte945), Requested()}),
              (std::tuple{0, 0, 255, 0, int16_t(11)}));
  }
}

// --- Event 2 --------------------------------------------------------------------------------

TEST_F(Type30Test, Event2GathersThePartyAndBringsTheSlot8FighterOn) {
  HearSoundEffects();
  State().slotEntries[1] = -1;
  WithTask<StageType30Task2>(0);
  StepOnly<StageType30Task2>();
  EXPECT_EQ(Requested(), 0);  // both player bytes negative: the busy check answers -1
  State().slotEntries[1] = 0;
  StepOnly<StageType30Task2>();
  EXPECT_EQ((std::tuple{As({0, 1, 2}), TakeMessages(), Requested()}),
            (std::tuple{std::vector<int32_t>{9, 9, 9}, std::vector<uint32_t>{5}, int16_t(1)}));
  StepOnly<StageType30Task2>();
  const std::vector<Spawn> s = Spawns();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ((std::tuple{s[0].kind, s[0].slot, s[0].x, s[0].z, s[0].level}),
            (std::tuple{10u, 8u, Fixed16(1512), 0, uint8_t(50)}));
  EXPECT_EQ((std::tuple{Alpha(s[0].fighter), A(8), N(), Sounds()}),
            (std::tuple{kZero, 10, 64, std::vector<int32_t>{578}}));
  // State 2 waits for the hover (14), then 64 ticks; slot 8 at full alpha.
  StepOnly<StageType30Task2>();
  EXPECT_EQ(N(), 64);
  // StepOnly does not run the slot commands, so the answer the hover would give is written by
  // hand.
  TaskAs<StageType30Task2>().results[StageType30Task2::kSlot8] = 14;
  EXPECT_EQ(StepsIn<StageType30Task2>(2), 64);
  EXPECT_EQ((std::tuple{Alpha(s[0].fighter), TakeMessages()}),
            (std::tuple{1.0f, std::vector<uint32_t>{6}}));
}

TEST_F(Type30Test, Event2WithoutASpawnedFighterGoesOnAndWaitsOnItsSlot) {
  heap().FailAll(true);  // the kind-10 fighter cannot be made
  WithTask<StageType30Task2>(1);
  heap().FailAll(false);
  heap().FailAll(true);
  StepOnly<StageType30Task2>();
  heap().FailAll(false);
  // Command and count are set even though no fighter was made, so the event moves on to state 2
  // and waits there instead of stopping in state 1.
  EXPECT_EQ((std::tuple{A(8), N(), Requested()}), (std::tuple{10, 64, int16_t(2)}));
  // A slot 8 without a fighter answers -1: state 2 waits, state 6 waits with no height sound.
  Step();
  EXPECT_EQ((std::tuple{Results<StageType30Task2>().back(), Requested()}),
            (std::tuple{-1, int16_t(2)}));
  GoTo(6);
  // With one tick left, a single wrong count would end state 6 at once. The count still being 1
  // proves that an empty slot is not taken for an idle fighter.
  Block().tickCountdown = 1;
  StepOnly<StageType30Task2>();
  EXPECT_EQ((std::tuple{int(TaskAs<StageType30Task2>().heightSoundPlayed), N(), Requested()}),
            (std::tuple{0, 1, int16_t(6)}));
}

// State 3 asks for the banner and state 4 waits for it to go idle before branching on the next
// stage type. 53 gives slots 1 and 2 command 17, 55 and 57 post a line, and 50 does nothing
// special. Only 57 goes on to state 5; the rest close through state 8.
TEST_F(Type30Test, Event2BranchesOnTheVariantAfterBanner14) {
  struct Case {
    int8_t variant;
    std::vector<int32_t> a;  // slots 1, 2
    std::vector<uint32_t> lines;
    int32_t b8;
    int16_t next;
  };
  for (const Case& c : {Case{53, {17, 17}, {}, 7, 8}, Case{55, {0, 0}, {8}, 7, 8},
                        Case{57, {0, 0}, {9}, -1, 5}, Case{50, {0, 0}, {}, 7, 8}}) {
    SCOPED_TRACE(int(c.variant));
    State().nextStageType = uint8_t(c.variant);
    WithTask<StageType30Task2>(3);
    // B starts at 7 so that the -1 written for variant 57 can be told from a word left alone. In
    // the hover, a B of -1 makes the bolts depend on the frame counter.
    Command(8, 0, 7);
    StepOnly<StageType30Task2>();
    EXPECT_EQ(Requested(), 4);
    S().banner.state.current = 2;
    StepOnly<StageType30Task2>();
    EXPECT_EQ(Requested(), 4);
    S().banner.state.current = StageBanner::kIdle;
    StepOnly<StageType30Task2>();
    EXPECT_EQ((std::tuple{As({1, 2}), TakeMessages(), B(8), N(), Requested()}),
              (std::tuple{c.a, c.lines, c.b8, 64, c.next}));
  }
}

TEST_F(Type30Test, Event2sRoute57EndsTheHoverAndCountsOnlyWhileSlot8StandsIdle) {
  HearSoundEffects();
  const GuestAddr f8 = Put(8);
  // The fighter starts one unit above its ground: heights grow downwards, so 9 is above 10. State
  // 6 must stay silent until the two are level.
  O(f8).body.familyWord = uint32_t(Fixed16(10));
  O(f8).body.position[1] = Fixed16(9);
  WithTask<StageType30Task2>(5);
  Block().tickCountdown = 64;
  Busy();
  StepOnly<StageType30Task2>();
  EXPECT_EQ(N(), 64);  // the window first
  TakeMessages();
  EXPECT_EQ(StepsIn<StageType30Task2>(5), 64);
  EXPECT_EQ((std::tuple{A(8), N()}), (std::tuple{15, 64}));
  // State 6: the sound once the fighter is down at its ground, once; the count only in action 16.
  actions_[f8] = 100;
  StepOnly<StageType30Task2>();
  EXPECT_TRUE(Sounds().empty());
  O(f8).body.position[1] = Fixed16(10);
  // Three steps on the ground and still one sound: the task remembers that it has played it.
  for (int k = 0; k < 3; ++k) StepOnly<StageType30Task2>();
  EXPECT_EQ((std::tuple{Sounds(), N()}), (std::tuple{std::vector<int32_t>{550}, 64}));
  actions_[f8] = stage_fighter::kIdleAction;
  EXPECT_EQ(StepsIn<StageType30Task2>(6), 64);
  EXPECT_EQ((std::tuple{A(8), N(), Sounds()}), (std::tuple{4, 128, std::vector<int32_t>{550}}));
  // State 7: slot 8 back to 1, then 128 ticks and messages 10 and 11.
  StepOnly<StageType30Task2>();
  EXPECT_EQ(N(), 128);
  // State 7 is held until slot 8 answers 1, the end of the command 4 it was just given. Only then
  // do the 128 ticks run.
  TaskAs<StageType30Task2>().results[StageType30Task2::kSlot8] = 1;
  EXPECT_EQ(StepsIn<StageType30Task2>(7), 128);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{10, 11}));
}

// Closes in order: window free, exit fade asked for, fader idle, then the result. The result byte
// is signed, so 254 reads as -2. The event number is planted as 2 and must survive, unlike in
// event 1's route for variant 46.
TEST_F(Type30Test, Event2ClosesOnTheFaderWithResult254AndKeepsItsEventNumber) {
  State().stageEvent = 2;
  WithTask<StageType30Task2>(8);
  Busy();
  StepOnly<StageType30Task2>();
  EXPECT_EQ(int(S().exitFadeAlternate), 0);
  TakeMessages();
  StepOnly<StageType30Task2>();
  EXPECT_EQ((std::tuple{int(S().exitFadeAlternate), Requested()}), (std::tuple{1, int16_t(9)}));
  S().stageFader.idle = 0;
  StepOnly<StageType30Task2>();
  EXPECT_EQ(Requested(), 9);
  S().stageFader.idle = 1;
  // Two steps are needed: the first leaves the wait on the fader, the second writes the commands
  // and the result and asks for state 11.
  StepOnly<StageType30Task2>();
  StepOnly<StageType30Task2>();
  EXPECT_EQ(
      (std::tuple{As({0, 1, 2}), int(State().scriptByte945), int(State().stageEvent), Requested()}),
      (std::tuple{std::vector<int32_t>{0, 8, 8}, -2, 2, int16_t(11)}));
}

// --- The interpreter ------------------------------------------------------------------------

TEST_F(Type30Test, AnEmptySlotAnswersMinus1AndCommandsOutside2To17AnswerAsTheyStand) {
  Command(4, 5, 3);
  EXPECT_EQ(Again(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  for (int32_t a : {0, 1, 18, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Again(4), a);
    EXPECT_EQ(B(4), 3);
  }
  EXPECT_TRUE(SlotOrder().empty());
  Put(23);
  EXPECT_EQ(Again(24), -1);  // past the command words
}

// Each of these ends in 1. Commands 2 and 4 may take several calls, while 3, 5 and 8 finish in the
// first. The recorded fighter calls do not change the fighter's action, so the test sets actions_
// itself between calls.
TEST_F(Type30Test, TheShortCommandsOfTheParty) {
  const GuestAddr f = Put(1);
  // 2: the turn toward B once idle.
  actions_[f] = 3;
  EXPECT_EQ(Run(1, 2, Fixed16(700)), 2);
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(Again(1), 1);
  EXPECT_EQ(int32_t(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4), Fixed16(700));
  // 3: pose 4.
  EXPECT_EQ(Run(1, 3), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).at(0).r4, 4u);
  // 5: action 3 with command byte 2 from action 1 only; finished either way.
  EXPECT_EQ(Run(1, 5), 1);
  EXPECT_TRUE(ActionsStarted().empty());
  actions_[f] = 1;
  EXPECT_EQ(Run(1, 5), 1);
  EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).actor.command)}),
            (std::tuple{std::vector<uint32_t>{3}, 2}));
  // 8: finished.
  EXPECT_EQ(Run(1, 8), 1);
  // 4: action 4 and the step hook, then action 1 with command byte 1 once slot 11 answers.
  slot_calls_.clear();
  EXPECT_EQ(Run(1, 4), 4);
  actions_[f] = 4;
  EXPECT_EQ(Again(1), 4);
  // The low byte of 0x100 is 0, so the command must go on waiting; testing the full register would
  // end it here.
  action_done_ = 0x100;  // only the low byte counts
  EXPECT_EQ(Again(1), 4);
  action_done_ = 1;
  EXPECT_EQ(Again(1), 1);
  EXPECT_EQ((std::tuple{ActionsStarted(), int(O(f).actor.command), own_calls_[253]}),
            (std::tuple{std::vector<uint32_t>{4, 1}, 1, 1}));
}

// Command 6 sets x and z from the window's target centre by slot number. Slots 0 and 1 go to 384
// and 448 at depth 0, slot 2 to 448 at depth 96, and slot 4 keeps its place. Slot 0 also starts
// action 16 after action 1.
TEST_F(Type30Test, Command6PlacesBySlotAndCommand7CopiesTheStanceWithTheCompanion) {
  struct Case {
    uint32_t slot;
    int32_t x, z;
    std::vector<uint32_t> actions;
  };
  for (const Case& c :
       {Case{0, kCentre - Fixed16(112), 0, {1, 16}}, Case{1, kCentre - Fixed16(48), 0, {1}},
        Case{2, kCentre - Fixed16(48), Fixed16(96), {1}}, Case{4, Fixed16(5), Fixed16(6), {1}}}) {
    SCOPED_TRACE(c.slot);
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(6));
    EXPECT_EQ(Run(c.slot, 6), 1);
    EXPECT_EQ((std::tuple{X(f), Z(f), ActionsStarted()}), (std::tuple{c.x, c.z, c.actions}));
  }
  // Role 3: slot 6 takes the place; without slot 6 only the fighter moves.
  const GuestAddr f6 = At(6, 0, 0);
  // Run for role 3, the command moves the fighter of slot 6 to slot 1's place as well. That
  // fighter stood at 0, so 448 can only come from this call.
  Run(1, 6, 0, 3);
  EXPECT_EQ((std::tuple{X(f6), Z(f6)}), (std::tuple{kCentre - Fixed16(48), 0}));
  PlaceInSlot(6, 0);
  EXPECT_EQ(Run(2, 6, 0, 3), 1);
  EXPECT_EQ(Run(2, 7, 0, 3), 1);
  const GuestAddr f = Put(1);
  O(f).body.spawnValue = 9;
  O(f6).body.spawnValue = 4;
  PlaceInSlot(6, f6);
  // Each fighter takes its sprite page from its own spawn value, 9 and 4; the companion does not
  // receive the leader's.
  EXPECT_EQ(Run(1, 7, 0, 3), 1);
  EXPECT_EQ((std::tuple{int(O(f).body.spritePage), int(O(f6).body.spritePage)}),
            (std::tuple{9, 4}));
}

// Command 9 starts a depth move and rewrites itself to command 2 with the centre as B, so later
// calls end in a turn toward the centre. Slot 0 is sent to x 368, depth 0, and slot 2 to x 432,
// depth 96.
TEST_F(Type30Test, Command9GathersBySlotAndSlot4MakesNoMoveButTurnsToTheCentre) {
  for (uint32_t slot : {0u, 2u, 4u}) {
    SCOPED_TRACE(slot);
    slot_calls_.clear();
    const GuestAddr f = Put(slot);
    EXPECT_EQ(Run(slot, 9), 2);
    EXPECT_EQ((std::tuple{A(slot), B(slot)}), (std::tuple{2, kCentre}));
    const std::vector<SlotCall> moves = CallsOf(Fighter::kSlotDepthMove);
    if (slot == 4) {
      EXPECT_TRUE(moves.empty());
      continue;
    }
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(
        (std::tuple{moves[0].fighter, int32_t(moves[0].r4), int32_t(moves[0].r5), moves[0].r6}),
        (std::tuple{f, slot == 0 ? kCentre - Fixed16(128) : kCentre - Fixed16(64),
                    slot == 0 ? 0 : Fixed16(96), 0u}));
  }
}

// Follows the chain 10, 11, 12, 13. Command 10 places the fighter at x 560, height -96, and sets B
// to 192 for 11. When B has run out, 11 makes the effect object and 12 waits on it through the
// fighter's handle; only then does 13 begin, with 127 as its B.
TEST_F(Type30Test, TheEntrancePlacesTheFighterRunsItsEffectsAndWaitsOutTheEffectObject) {
  HearSoundEffects();
  const GuestAddr f = EffectTarget(8);
  O(f).body.familyWord = uint32_t(Fixed16(3));
  O(f).actor.command = 5;
  EXPECT_EQ(Run(8, 10), 11);
  EXPECT_EQ((std::tuple{X(f), int32_t(O(f).body.position[1]), Z(f), int(O(f).actor.command), B(8),
                        ActionsStarted()}),
            (std::tuple{kCentre + Fixed16(64), Fixed16(-96), 0, 0, 192, std::vector<uint32_t>{0}}));
  // Command 10 has just moved the fighter to 560. It is put back at 500, the x at which the effect
  // object is expected below.
  O(f).body.position[0] = Fixed16(500);
  // B is cut from 192 to 1, so one call reaches the end of the count.
  Command(8, 11, 1);
  EXPECT_EQ(BoltsOfCall(8), 4u);  // three a call while B counts
  EXPECT_EQ((std::tuple{A(8), B(8)}), (std::tuple{11, 0}));
  EXPECT_EQ(Again(8), 12);
  const GuestAddr effect = HandleGet(g(), rex::AddrOf(f, &Fighter::handle384));
  ASSERT_NE(effect, 0u);
  EXPECT_EQ((std::tuple{int32_t(O(effect).body.position[0]), int32_t(O(effect).body.position[2])}),
            (std::tuple{Fixed16(500), 0}));
  // 12 waits while the effect object lasts, two a call.
  EXPECT_EQ(BoltsOfCall(8), 3u);
  EXPECT_EQ(A(8), 12);
  // Releasing the handle stands for the effect object coming to its end, the one thing command 12
  // waits for.
  HandleRelease(g(), rex::AddrOf(f, &Fighter::handle384), 0);
  slot_calls_.clear();
  EXPECT_EQ(Again(8), 13);
  const BodyRecord& b = O(f).body;
  EXPECT_EQ((std::tuple{ActionsStarted(), int32_t(b.velocity[1]), int32_t(b.acceleration[1]),
                        int(b.facing), B(8), int(O(f).actor.command)}),
            (std::tuple{std::vector<uint32_t>{100}, -0x4000, 0x100, 1, 127, 0}));
  ASSERT_FALSE(Played().empty());
  EXPECT_EQ((std::tuple{Played().back().id, Played().back().holder}),
            (std::tuple{577, TrackCueSlot()}));
}

// The alpha is taken from B before it is counted down. B = 127 gives about 0.111 and leaves 126; B
// = 1 gives about 0.993, leaves 0, and answers 14 in that same call with the sprite page taken
// from the spawn value.
TEST_F(Type30Test, Command13RampsTheAlphaInOneRoundingAndReaches14InTheCallThatEndsIt) {
  const GuestAddr f = EffectTarget(8);
  O(f).body.spawnValue = 6;
  Command(8, 13, 127);
  Again(8);
  EXPECT_EQ((std::tuple{Alpha(f), B(8), A(8)}), (std::tuple{Fused(127), 126, 13}));
  Command(8, 13, 1);
  EXPECT_EQ(Again(8), 14);
  EXPECT_EQ((std::tuple{Alpha(f), B(8), int(O(f).body.spritePage)}), (std::tuple{Fused(1), 0, 6}));
}

// Each call adds the pull to the speed, moves the height by the new speed, and reverses the pull
// once the speed reaches 0x4000 either way. 0x3F00 + 0x100 reaches it and turns; 0x3E00 + 0x100
// does not. A swing from -0x4000 to 0x4000 takes 0x8000 / 0x100 = 128 calls.
TEST_F(Type30Test, TheHoverTurnsItsPullAtAQuarterAndItsEffectsFollowB) {
  const GuestAddr f = EffectTarget(8);
  BodyRecord& b = O(f).body;
  struct Case {
    int32_t v, a, vAfter, aAfter;
  };
  for (const Case& c : {Case{0x3F00, 0x100, 0x4000, -0x100}, Case{0x3E00, 0x100, 0x3F00, 0x100},
                        Case{-0x3F00, -0x100, -0x4000, 0x100}}) {
    b.velocity[1] = c.v;
    b.acceleration[1] = c.a;
    b.position[1] = Fixed16(-50);
    EXPECT_EQ(Run(8, 14, 5), 14);
    EXPECT_EQ(
        (std::tuple{int32_t(b.velocity[1]), int32_t(b.acceleration[1]), int32_t(b.position[1])}),
        (std::tuple{c.vAfter, c.aAfter, Fixed16(-50) + c.vAfter}));
  }
  struct Effects {
    int32_t b;
    uint32_t frames;
    size_t bolts;
  };
  // With B at 5 or 0 the bolts come even on frame 0. With -1 they depend on the frame counter: one
  // at 0x08 and 0x10, none at 0 and 0x27.
  for (const Effects& e : {Effects{5, 0, 2}, Effects{0, 0, 1}, Effects{-1, 0, 0},
                           Effects{-1, 0x08, 1}, Effects{-1, 0x10, 1}, Effects{-1, 0x27, 0}}) {
    SCOPED_TRACE(testing::Message() << e.b << " " << e.frames);
    State().stageFrames = e.frames;
    Command(8, 14, e.b);
    EXPECT_EQ(BoltsOfCall(8), e.bolts);
  }
}

// Command 15 finishes in one call and starts no action. It replaces the hover's small pull with
// the kind's gravity, sets command byte 9 and stops the cue held by the stage, the one command 13
// started.
TEST_F(Type30Test, Command15EndsTheHoverWithTheKindsGravityAndStopsTheStagesCue) {
  StandInCue(TrackCueSlot());
  const GuestAddr f = Put(8);
  const GuestAddr kind = NewKindRecord(f);
  Kind(kind).plain.gravity = 0x5000;
  O(f).body.acceleration[1] = 0x100;
  EXPECT_EQ(Run(8, 15), 1);
  EXPECT_EQ((std::tuple{int(O(f).actor.command), int32_t(O(f).body.acceleration[1]), cue_stops_,
                        ActionsStarted()}),
            (std::tuple{9, 0x5000, 1, std::vector<uint32_t>{}}));
  // Without a kind record the pull reads 0.
  const GuestAddr bare = Put(9);
  O(bare).body.acceleration[1] = 0x100;
  EXPECT_EQ(Run(9, 15), 1);
  EXPECT_EQ(int32_t(O(bare).body.acceleration[1]), 0);
}

TEST_F(Type30Test, Command16SpawnsItsEffectsByBAndFinishesOnceBRunsOut) {
  EffectTarget(8);
  struct Case {
    int32_t b;
    size_t bolts;
  };
  // The bolts thin out as B falls, from four at 200 and 100 to one at 31, and each call takes one
  // from B. Event 1 starts this command with B = 320.
  for (const Case& c : {Case{200, 4}, Case{100, 4}, Case{40, 2}, Case{31, 1}}) {
    SCOPED_TRACE(c.b);
    Command(8, 16, c.b);
    EXPECT_EQ(BoltsOfCall(8), c.bolts);
    EXPECT_EQ((std::tuple{A(8), B(8)}), (std::tuple{16, c.b - 1}));
  }
  Command(8, 16, 1);
  EXPECT_EQ(Again(8), 1);
}

// The command becomes 1 even if the window is busy, so a line that cannot be shown is dropped, not
// retried. Message 99 is the one Busy itself left. When the window is free, message 7 comes first,
// then 12 for role 1 or 13 for role 2; the script role adds none.
TEST_F(Type30Test, Command17IsConsumedBeforeTheWindowTestAndSaysTheRolesLine) {
  Put(1);
  Put(7);
  Busy();
  EXPECT_EQ(Run(1, 17, 0, 2), 1);
  EXPECT_EQ((std::tuple{A(1), TakeMessages()}), (std::tuple{1, std::vector<uint32_t>{99}}));
  EXPECT_EQ(Run(1, 17, 0, 2), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{7, 13}));
  EXPECT_EQ(Run(7, 17, 0, kScriptRole), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{7}));
  // Variant 53 gives slots 1 and 2 the command in one tick: the first one run says the lines.
  Put(2);
  Command(1, 17);
  Command(2, 17);
  // The first call fills the window, so the second finds it busy, is consumed and stays silent.
  // Running slot 2 first would bring 13 in place of 12.
  Again(1, 1);
  Again(2, 2);
  EXPECT_EQ((std::tuple{As({1, 2}), TakeMessages()}),
            (std::tuple{std::vector<int32_t>{1, 1}, std::vector<uint32_t>{7, 12}}));
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type30Rows, EveryRowWhole) {
  // Slot 0, the five principals, then slot 8 (role 255) into result word 6.
  const WatchedSlot principals[] = {{-1, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 2, 2},
                                    {2, 0, 3, 3},  {3, 0, 4, 4}, {4, 0, 5, 5}};
  const WatchedSlot arrival[] = {{-1, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 2, 2},   {2, 0, 3, 3},
                                 {3, 0, 4, 4},  {4, 0, 5, 5}, {-1, 8, 255, 6}};
  // clang-format off
  const EventTaskRow<StageType30Task1> task1[] = {
      {.construct = 0, .run = 0x825AE010, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = principals, .step = StageType30Task1::Step, .upkeep = nullptr},
  };
  const EventTaskRow<StageType30Task2> task2[] = {
      {.construct = 0x825ACB08, .run = 0x825AE140, .table = 0x82337AF4, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = arrival, .step = StageType30Task2::Step, .upkeep = nullptr},
  };
  // Event 1's spawner is the one with a wait, which holds phase 0 until no enemy is left. Event
  // 2's has none, so its phase ends as soon as the task is gone.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 72, .construct = StageType30Task1::Construct, .wait = StageType30::AwaitNoEnemies,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825ADF30},
      {.event = 2, .size = 80, .construct = StageType30Task2::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x825ACBD0},
  };
  const EventPhaseRow phases[] = {{0, StageType30::SpawnEventTask1}, {1, StageType30::SpawnEventTask2}};
  const StageTypeRow stage[] = {
      {.construct = 0x825ACA88, .deletingDestructor = 0, .advanceEvents = 0x825AE280, .dispatch = 0, .table = 0x82337A78,
       .depthMax = 300, .phases = phases},
  };
  // The deleting destructor is a row of its own.
  const DeletingDestructorOf destructor[] = {{0x825ACB70, &DestructStageType30}};
  // clang-format on
  ExpectStageRowsWhole(StageType30Task1::kRow, task1);
  ExpectStageRowsWhole(StageType30Task2::kRow, task2);
  ExpectStageRowsWhole(StageType30::kSpawners, spawners);
  ExpectStageRowsWhole(StageType30::kRow, stage);
  ExpectStageRowsWhole(StageType30::kDestructor, destructor);
}

}  // namespace
}  // namespace qf::test
