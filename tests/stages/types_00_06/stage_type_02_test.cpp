// Stage type 2: the event phases and the making of its two tasks, the opening event from its
// set-up to the open fight, the closing event's script, and the slot commands of both.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/sound/cue_slot.h"
#include "platform/audio/xact3.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/finished_tests.h"
#include "stages/types_00_06/stage_type_02.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// These tests drive a stage of type 2 in two ways: whole ticks run the stage and its event task,
// while Run sends one slot's command straight to RunSlotCommand. Command writes a slot's command
// and parameter, and GoTo requests a script state, so a test can enter the middle of a script
// without playing what precedes it. The opening fixture adds the party and the fighter they walk
// to. The closing fixture starts in phase 1 with the foe's gauge at 0, so its first tick makes
// event 2. Recorded fighter calls, sounds and messages build up within a test, which empties them
// before a step it wants to check alone.
class Type02Test : public StageTypeTest {
 protected:
  Type02Test() {
    // The two tasks end differently: event 1 uses the common finished test for state 5, event 2 a
    // test at an address of its own. The tables must be filled before the first tick, because the
    // stage and its tasks are run through them.
    MakeStage(StageType02::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType02::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType02::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType02::RunSlotCommandAddress}},
              {{StageType02Task1::kVTable,
                {{StageTask::kSlotRun, StageType02Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<5>}}},
               {StageType02Task2::kVTable,
                {{StageTask::kSlotRun, StageType02Task2::RunAddress},
                 {StageTask::kSlotIsFinished, StageType02Task2::IsFinishedAddress}}}});
    // Principal k stands in slot k + 1, so the five fill slots 1 to 5. Slots 0, 7 and 8 stay free
    // for the other fighters of the two scripts.
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    // An entry of -1 means that nobody plays. Tests then set single entries to a character number,
    // where 0 is a valid character and so cannot mean absent.
    for (auto& e : State().slotEntries) e = -1;
    // These five slots are recorded on top of those the fixture watches. Checks that no call at
    // all was made therefore cover them too.
    for (uint32_t slot :
         {Fighter::kSlotMotionGate, Fighter::kSlotActionDone, Fighter::kSlotNewFrameB,
          Fighter::kSlotStepHook, stage02_fighter::kSlotAfterLaunch}) {
      Watch(slot);
    }
  }
  // Records the calls of one more fighter slot, as the fixture's watched slots do.
  void Watch(uint32_t slot) {
    const GuestAddr fake = NextFakeAddress();
    // The fake reads the call as the guest passes it: the fighter in r3, integer arguments in r4
    // to r6, floats in f1 and f2. It captures this, so it must not be called after the test object
    // is gone.
    Fake(fake, [this, slot](Guest g) {
      const GuestAddr f = g.ctx.r3.u32;
      slot_calls_.push_back(
          {slot, f, g.ctx.r4.u32, g.ctx.r5.u32, g.ctx.r6.u32, g.ctx.f[1].f64, g.ctx.f[2].f64});
      // An answer is a function of the fighter, so a test can let one fighter report a different
      // action from the rest. A slot without an answer returns 0.
      auto it = answers_.find(slot);
      g.ctx.r3.u64 = it != answers_.end() ? it->second(f) : 0;
    });
    // Table entries are four-byte guest addresses, so slot 3 would lie at byte 12. This replaces
    // the entry for all fighters that share the table.
    g().set_u32(vtable_ + 4 * slot, fake);
  }
  // Advances a single slot by one step and returns the command's value afterwards. The event task
  // does not run, so nothing else can change the slot between two calls.
  int32_t Run(uint32_t slot, uint32_t role) {
    return StageType02::RunSlotCommand(g(), stage_, int32_t(slot), role);
  }
  // Leaving out b writes 0, so restarting a command also wipes the countdown or coordinate its
  // last run left in the parameter.
  void Command(uint32_t slot, int32_t a, int32_t b = 0) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
  }
  int32_t X(GuestAddr f) { return O(f).body.position[0]; }
  int32_t Y(GuestAddr f) { return O(f).body.position[1]; }
  int32_t Z(GuestAddr f) { return O(f).body.position[2]; }
  void At(GuestAddr f, int32_t x, int32_t z) {
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
  }
  GuestAddr Task() { return S().eventTask; }
  // Step reads the state last entered, Pending the one requested next. After a tick in which state
  // 3 asks for state 4, Step still gives 3 and Pending gives 4. Both need a task to exist.
  int16_t Step() { return g().ref<StageTask>(Task()).step.current; }
  int16_t Pending() { return g().ref<StageTask>(Task()).step.pending; }
  // Writes the request and nothing more; the state is entered at the next tick. Counters, view and
  // commands keep their old values, so a test must set whatever the skipped states would have
  // prepared.
  void GoTo(int16_t state) { g().ref<StageTask>(Task()).step.pending = state; }
  // The stage in phase 1 with no task, as after event 1.
  void InPhase1() {
    // Current and pending agree and first is 0, so no change of phase is waiting. The task pointer
    // is left alone; a caller that may hold an old task clears it itself.
    S().stepLatch.current = 1;
    S().stepLatch.pending = 1;
    S().stepLatch.first = 0;
  }
  void Gauge(GuestAddr f, int16_t current, int16_t max) {
    O(f).actor.gaugeA = current;
    O(f).actor.gaugeAMax = max;
  }
};

// --- The class ----------------------------------------------------------------------------------

TEST_F(Type02Test, TheFirstTickMakesEvent1PlaysItsCueAndEntersPhase1) {
  // Must come before the tick, since the cue is played in the same tick that makes the task.
  HearSoundEffects();
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType02Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(Phase(), 1);  // phase 1's handler ran in the same tick (the task exists: 1)
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{339}));
  EXPECT_EQ(A(1), 4);  // nobody plays the leader: it waits for the view
  for (uint32_t slot = 2; slot <= 5; ++slot) EXPECT_EQ(A(slot), 3) << slot;
}

TEST_F(Type02Test, NoMemoryForEvent1TriesAgainNextTickWithNoEventNumber) {
  // Two failing ticks show that the retry fails as cleanly as the first try: the phase, the task
  // pointer and the event number all stay 0. The third tick then makes the task and reaches phase
  // 1 at once.
  heap().FailAll(true);
  Tick();
  Tick();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}),
            (std::tuple{int16_t(0), 0u, 0}));
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{Phase(), int(State().stageEvent)}), (std::tuple{int16_t(1), 1}));
}

TEST_F(Type02Test, Event2StartsAtNinetyFivePercentOfTheFoesGauge) {
  struct Case {
    int16_t max, current;
    bool starts;
  };
  // The limits fit an integer division by 20 followed by a multiplication by 19. For 10000 that
  // gives 500 * 19 = 9500; for 19 the division gives 0, so a gauge of 1 is still too high; for -40
  // it gives -2 * 19 = -38. Multiplying first would put the limit for 19 at 18.
  for (const Case& c : {Case{10000, 9501, false}, Case{10000, 9500, true}, Case{19, 1, false},
                        Case{19, 0, true}, Case{-40, -38, true}, Case{-40, -37, false}}) {
    SCOPED_TRACE(testing::Message() << c.max << " " << c.current);
    // The latch is rewound in each turn, because a case that starts event 2 leaves phase 2
    // pending.
    InPhase1();
    S().eventTask = 0;
    State().stageEvent = 0;
    const GuestAddr foe = Put(7);
    Gauge(foe, c.current, c.max);
    // Calls the stage's own step slot instead of a whole tick, so the result depends on
    // AdvanceEvents alone.
    rex::CallVirtual<void>(g(), stage_, Stage::kSlotRunSteps);
    if (c.starts) {
      ASSERT_NE(Task(), 0u);
      EXPECT_EQ(g().u32(Task()), StageType02Task2::kVTable);
      EXPECT_EQ(State().stageEvent, 2);
      EXPECT_EQ(S().stepLatch.pending, 2);
      // Freed here because the next turn merely zeroes the pointer, which would otherwise leave
      // the allocation behind.
      crt::OperatorDelete(g(), Task());
    } else {
      EXPECT_EQ(Task(), 0u);
      EXPECT_EQ(State().stageEvent, 0);
      EXPECT_EQ(S().stepLatch.pending, 1);
    }
  }
}

TEST_F(Type02Test, TheGaugeCountsOnlyOnceEvent1IsGoneAndAFailedEvent2IsRetried) {
  Tick();
  const GuestAddr foe = Put(7);
  // 100 is far below the limit of 9500, so the one thing that can hold event 2 back now is event
  // 1's task.
  Gauge(foe, 100, 10000);
  rex::CallVirtual<void>(g(), stage_, Stage::kSlotRunSteps);
  EXPECT_EQ(g().u32(Task()), StageType02Task1::kVTable);  // event 1 still runs
  // Stands in for the end of event 1: the task freed, the pointer and the event number cleared.
  // The latch already rests in phase 1 from the tick above.
  crt::OperatorDelete(g(), Task());
  S().eventTask = 0;
  State().stageEvent = 0;
  heap().FailAll(true);
  rex::CallVirtual<void>(g(), stage_, Stage::kSlotRunSteps);
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 0);  // no event number while it waits
  // The phase must stay at 1 after the failure; were phase 2 pending already, the next call would
  // not try to make the task again.
  EXPECT_EQ(S().stepLatch.pending, 1);
  heap().FailAll(false);
  rex::CallVirtual<void>(g(), stage_, Stage::kSlotRunSteps);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 2);
  const StageType02Task2& t = g().ref<StageType02Task2>(Task());
  // The new task must start with these at 0. A stale cue word would be stopped as if it were a
  // real cue, and a set flag would suppress the one cue stop or the one effect of the script.
  EXPECT_EQ(uint32_t(t.cueSlot.cue), 0u);
  EXPECT_EQ(t.cueStopped, 0);
  EXPECT_EQ(t.effectMade, 0);
}

TEST_F(Type02Test, TheFirstPrincipalIsKeptReadyOnlyWhileNoTaskRuns) {
  const GuestAddr p0 = Put(1);
  // With a controller linked, the upkeep refills gauge A and does not reset the fighter, so the
  // loop below can watch the gauge alone.
  HandleRelease(g(), rex::AddrOf(p0, &GameObject::controlLink), NewController(p0, 0));
  Gauge(p0, 3, 70);
  Tick();  // event 1 made: no upkeep
  EXPECT_EQ(O(p0).actor.gaugeA, 3);
  crt::OperatorDelete(g(), Task());
  S().eventTask = 0;
  // Two rounds, with the gauge lowered to 5 in between, show that the refill happens at each call
  // and not just when the task goes away.
  for (int i = 0; i < 2; ++i) {
    rex::CallVirtual<void>(g(), stage_, Stage::kSlotRunSteps);
    EXPECT_EQ(O(p0).actor.gaugeA, 70);
    O(p0).actor.gaugeA = 5;
  }
  // Unplayed and without a controller: reset, asked for action 105 and handed controller kind 2.
  HandleRelease(g(), rex::AddrOf(p0, &GameObject::controlLink), 0);
  slot_calls_.clear();
  rex::CallVirtual<void>(g(), stage_, Stage::kSlotRunSteps);
  EXPECT_EQ(O(p0).actor.areaExempt, 1);
  EXPECT_EQ(O(p0).actor.command, 9);
  ASSERT_EQ(CallsOf(Fighter::kSlotRequestAction).size(), 1u);
  EXPECT_EQ(CallsOf(Fighter::kSlotRequestAction)[0].r4, 105u);
}

// --- Event 1 -------------------------------------------------------------------------------------

class Type02OpeningTest : public Type02Test {
 protected:
  Type02OpeningTest() {
    // Slots 1 to 5 are filled in order, so party_[0] is slot 1 and slot s is party_[s - 1].
    for (uint32_t slot = 1; slot <= 5; ++slot) party_.push_back(Put(slot));
    State().slotEntries[1] = 0;  // player 1 plays the leader
    guide_ = Put(8);             // the kind-10 fighter (its kind is not built: placed by hand)
    // The walk-in is measured from this x: the leader counts as arrived once it is less than 192.0
    // away, that is just past 832.0.
    At(guide_, Fixed16(1024), Fixed16(96));
  }
  // Refers to the task in place, so it holds only while event 1 runs; once the event ends, Task()
  // is 0.
  StageType02Task1& T() { return g().ref<StageType02Task1>(Task()); }
  std::vector<GuestAddr> party_;
  GuestAddr guide_ = 0;
};

TEST_F(Type02OpeningTest, APresentLeaderIsKeptAndAnUnplayedOneWaitsAt672) {
  Tick();
  EXPECT_EQ(SlotFighter(g(), 1), party_[0]);
  EXPECT_EQ(A(1), 3);  // played: placed like the others
  EXPECT_EQ(Pending(), 1);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(512));
  EXPECT_EQ(int32_t(View().scrollRight), Fixed16(4096));
  // The kind-10 fighter's kind is not built: its spawn fails and nothing is started.
  EXPECT_TRUE(ActionsStarted().empty());

  // Zeroing the task pointer and rewinding the latch to phase 0 makes the next tick build event 1
  // a second time, now with nobody playing slot 1.
  S().eventTask = 0;
  S().stepLatch.current = 0;
  S().stepLatch.pending = 0;
  State().slotEntries[1] = -1;
  Tick();
  EXPECT_EQ(X(party_[0]), Fixed16(672));
  EXPECT_EQ(A(1), 4);
}

TEST_F(Type02OpeningTest, FromTheWalkInToTheOpenFight) {
  Tick();  // state 0
  Tick();  // command 3 places everyone at 320.0 and moves on to 5
  for (uint32_t slot = 1; slot <= 5; ++slot) EXPECT_EQ(A(slot), 5) << slot;
  EXPECT_EQ(X(party_[0]), Fixed16(320));
  EXPECT_EQ(Z(party_[0]), Fixed16(96));   // role 1
  EXPECT_EQ(Z(party_[1]), Fixed16(192));  // slot 2
  EXPECT_EQ(Step(), 1);
  // The leader walks toward the kind-10 fighter; the view follows it.
  O(party_[0]).body.position[0] = Fixed16(800);
  // At 800.0 the leader is 224.0 short of the other fighter, more than the 192.0 needed, so state
  // 1 goes on and the target is simply the leader's x. The speed 0x18000 is 1.5.
  Tick();
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(800));
  EXPECT_EQ(int32_t(Window().centreSpeed), 0x18000);
  EXPECT_EQ(Pending(), 1);
  // 832.0 plus one raw unit puts the leader just inside the distance of 192.0. The target then
  // moves another 96.0 ahead, to 928.0 plus that unit.
  O(party_[0]).body.position[0] = Fixed16(1024) - Fixed16(192) + 1;
  Tick();
  EXPECT_EQ(Pending(), 2);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(1024) - Fixed16(192) + 1 + Fixed16(96));
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 2, 3, 4}));
  for (uint32_t slot = 1; slot <= 5; ++slot) EXPECT_EQ(A(slot), 1) << slot;
  // State 2: 12.0 a run until the view arrives, then the kind-44 fighter's entrance.
  Tick();
  EXPECT_EQ(int32_t(Window().centreSpeed), 0xC0000);
  // State 2 saves this 640 as it ends. The gauge is lowered to 7 further down, so finding 640 at
  // the end proves it was restored.
  Gauge(party_[0], 640, 1000);
  // The bound of 100 turns a view that never arrives into a failed assertion instead of an endless
  // loop.
  for (int i = 0; i < 100 && Pending() == 2; ++i) Tick();
  ASSERT_EQ(Pending(), 3);
  EXPECT_EQ(int32_t(Window().centreSpeed), 0x80000);
  EXPECT_EQ((std::tuple{A(8), B(8), A(7), B(7)}), (std::tuple{8, 48, 10, 20}));
  for (uint32_t slot : {1u, 2u}) EXPECT_EQ((std::tuple{A(slot), B(slot)}), (std::tuple{9, 32}));
  EXPECT_EQ(T().savedGaugeA, 640);
  const GuestAddr foe = Put(7);  // the kind-44 fighter (its kind is not built)
  At(foe, Fixed16(1376), Fixed16(96));
  // State 3 watches the target, not the current centre, and pins it at 1120.0.
  Window().targetCentre = Fixed16(1120) + 5;
  Tick();
  EXPECT_EQ(Pending(), 4);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(1120));
  for (uint32_t slot : {1u, 2u}) EXPECT_EQ((std::tuple{A(slot), B(slot)}), (std::tuple{13, 1}));
  // State 4 needs both: the kind-10 fighter gone and the kind-44 fighter at rest.
  O(party_[0]).actor.gaugeA = 7;
  // First half of the condition alone: slot 8 has reached 34, but slot 7 is still busy. Action 3
  // is not the idle action 16, so this tick cannot bring slot 7 to rest.
  Command(8, 34);
  Command(7, 11);
  AnswerConst(Fighter::kSlotActionNumber, 3);
  Tick();
  EXPECT_EQ(Pending(), 4);
  // The other half alone: slot 7 is at rest, while slot 8 still has 5 frames to count before it is
  // removed.
  Command(8, 33, 5);
  Command(7, 1);
  Tick();
  EXPECT_EQ(Pending(), 4);
  Command(8, 34);
  EXPECT_EQ(State().stageEvent, 1);
  Tick();
  EXPECT_EQ(Task(), 0u);  // state 5 reached in the same tick: finished
  EXPECT_EQ(State().stageEvent, 0);
  // The fight area is centred on 1120.0: 1120.0 - 384.0 = 736.0 and 1120.0 + 384.0 = 1504.0. The
  // walls stand at the same two values.
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(736), Fixed16(1504)}));
  EXPECT_EQ((std::tuple{int32_t(View().wallLeft), View().wallLeftActive, int32_t(View().wallRight),
                        View().wallRightActive}),
            (std::tuple{Fixed16(736), uint8_t(1), Fixed16(1504), uint8_t(1)}));
  EXPECT_EQ(View().depthMax, 300);
  EXPECT_EQ(O(foe).actor.secondRange, 1);
  EXPECT_EQ(O(party_[0]).actor.areaFlags, 192);
  EXPECT_EQ(O(party_[0]).actor.gaugeA, 640);
}

TEST_F(Type02OpeningTest, TheFollowingViewWaitsWithoutAFighter) {
  Tick();
  State().slotEntries[1] = -1;
  Command(1, 4);  // the leader is not walking: the view follows the players
  // Slot 1 is unplayed and far right of the view's centre, so command 4 keeps it waiting, and its
  // 3000.0 must not show up in the target.
  O(party_[0]).body.position[0] = Fixed16(3000);
  Command(2, 1);
  State().slotEntries[2] = 0;
  // Slot 2 is now the one played fighter; the target is set 48.0 ahead of it, 900.0 + 48.0 =
  // 948.0.
  O(party_[1]).body.position[0] = Fixed16(900);
  Tick();
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(948));
  State().slotEntries[2] = -1;  // no player at all: nothing to follow
  // Moved so that a view still following this fighter would be noticed; the target has to stay at
  // 948.0.
  O(party_[1]).body.position[0] = Fixed16(2000);
  Tick();
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(948));
  // Walking, but the kind-10 fighter is gone: the distance test does not hold.
  Command(1, 5);
  // 1000.0 would be only 24.0 from where the fighter in slot 8 stood. With that slot empty the
  // state does not advance, and the extra 96.0 is not added either.
  PlaceInSlot(8, 0);
  O(party_[0]).body.position[0] = Fixed16(1000);
  Tick();
  EXPECT_EQ(Pending(), 1);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(1000));
}

// --- Event 2 -------------------------------------------------------------------------------------

class Type02ClosingTest : public Type02Test {
 protected:
  Type02ClosingTest() {
    for (uint32_t slot = 1; slot <= 5; ++slot) party_.push_back(Put(slot));
    State().slotEntries[1] = 0;  // player 1 plays character 0
    foe_ = Put(7);
    At(foe_, Fixed16(1200), Fixed16(96));
    InPhase1();
    // 0 of 10000 is below the limit of 9500, so the next tick makes event 2 at once.
    Gauge(foe_, 0, 10000);
    Tick();  // event 2 made; its first run
  }
  StageType02Task2& T() { return g().ref<StageType02Task2>(Task()); }
  // An address inside the task, compared with the slot a sound was played into. It means nothing
  // once the task is gone.
  GuestAddr CueSlotOfTask() { return rex::AddrOf(Task(), &StageType02Task2::cueSlot); }
  // A cue in the task's slot whose stop is counted.
  void HoldACue() {
    // The cue and its table are built on the first call and reused later, so stops_ counts over
    // the whole test and has to be compared with a running total.
    if (!cue_) {
      cue_ = Alloc(16);
      const GuestAddr table = Alloc(16), stop = NextFakeAddress(), destroy = NextFakeAddress();
      Fake(stop, [this](Guest g) {
        ++stops_;
        g.ctx.r3.u64 = 0;
      });
      // Destroy answers 0 without being counted, so stops_ is the number of stop calls alone.
      Fake(destroy, [](Guest g) { g.ctx.r3.u64 = 0; });
      g().set_u32(table + 4 * xact3::kCueStop, stop);
      g().set_u32(table + 4 * xact3::kCueDestroy, destroy);
      g().set_u32(cue_, table);
    }
    // Overwrites whatever the slot held. Calling it again after a stop gives the script a fresh
    // cue, which would reveal a second stop.
    T().cueSlot.cue = cue_;
  }
  std::vector<GuestAddr> party_;
  GuestAddr foe_ = 0;
  GuestAddr cue_ = 0;
  int stops_ = 0;
};

TEST_F(Type02ClosingTest, TheDialogueMovesTheViewToEachSpeaker) {
  ASSERT_EQ(g().u32(Task()), StageType02Task2::kVTable);
  EXPECT_EQ(Pending(), 1);
  for (uint32_t slot : {1u, 2u}) EXPECT_EQ(A(slot), 6);
  // 0x7FFF0000 is 32767.0, the largest whole number in this 16.16 format, so the right bound no
  // longer limits the scroll in practice.
  EXPECT_EQ(int32_t(View().scrollRight), 0x7FFF0000);
  GoTo(2);
  MessageWindow& w = S().messageWindow;
  // A queued message keeps the window from being idle, so state 2 stays while the test changes the
  // current message by hand.
  MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 99);
  // Each pair is a message and its speaker's slot; 0 means that the view must not move. Messages
  // 5, 7, 8 and 9 are those that roles 1, 3, 4 and 5 send in the dialogue commands.
  for (auto [id, slot] : {std::pair{5u, 1u}, std::pair{7u, 3u}, std::pair{8u, 4u},
                          std::pair{9u, 5u}, std::pair{6u, 0u}, std::pair{11u, 0u}}) {
    SCOPED_TRACE(id);
    // 7.0 is no fighter's x, and the five fighters stand 100.0 apart, so the target shows which
    // speaker was chosen, or that none was.
    Window().targetCentre = Fixed16(7);
    for (uint32_t s = 1; s <= 5; ++s) At(party_[s - 1], Fixed16(100 * s), 0);
    w.currentId = id;
    Tick();
    EXPECT_EQ(int32_t(Window().targetCentre), slot ? Fixed16(100 * int32_t(slot)) : Fixed16(7));
    EXPECT_EQ(Step(), 2);
  }
}

TEST_F(Type02ClosingTest, AnUnplayedRole2IsBroughtInFromTheLeft) {
  View().edgeLeft = Fixed16(500);
  Window().targetCentre = Fixed16(900);
  At(party_[0], Fixed16(600), 0);  // slot 1: 300.0 left of the target
  // This fighter and the foe are just 50.0 from the target, one on each side. The result must come
  // from slot 1's 300.0: 500.0 - 684.0 + 240.0 = 56.0, where a distance of 50.0 would give 306.0.
  At(party_[1], Fixed16(850), 0);
  At(foe_, Fixed16(950), 0);
  GoTo(3);
  Tick();
  EXPECT_EQ(Pending(), 4);
  // x = 500.0 - (300.0 + 384.0); the target 240.0 right of it.
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(500 - 684 + 240));
  EXPECT_EQ((std::tuple{A(2), B(2)}), (std::tuple{15, 0}));
}

TEST_F(Type02ClosingTest, APlayedRole2WaitsUntilItStandsIdle) {
  State().slotEntries[2] = 2;  // player 2 plays character 2
  // With all five at rest, the idle test of the role-2 fighter is what is left to hold state 3.
  for (uint32_t slot = 1; slot <= 5; ++slot) Command(slot, 1);
  GoTo(3);
  // One fighter reports action 5 and the others the idle 16, so a test that asked the wrong
  // fighter would let the state pass.
  AnswerWith(Fighter::kSlotActionNumber, [&](GuestAddr f) { return f == party_[1] ? 5u : 16u; });
  Tick();
  EXPECT_EQ(Step(), 3);
  AnswerConst(Fighter::kSlotActionNumber, 16);
  // Moved between the two ticks: a target of 777.0 shows that the position is read when the state
  // acts, not when it is entered. A played role 2 also goes straight to state 5, without the walk
  // of state 4.
  At(party_[1], Fixed16(777), 0);
  Tick();
  EXPECT_EQ(Pending(), 5);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{6}));
  EXPECT_EQ(A(2), 16);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(777));
  EXPECT_EQ(int32_t(Block().tickCountdown), 64);
}

TEST_F(Type02ClosingTest, TheFadesFollowTheirCounters) {
  // The test writes the fade's constants itself: from 1.0 down to 0.0 in 128 steps. The depth word
  // doubles as the counter and runs downwards from 0.
  image().F32(stage02_constants::kFadeStart, 1.0f);
  image().F32(stage02_constants::kFadeEnd, 0.0f);
  image().F32(stage02_constants::kFadePerDepthStep, -1.0f / 128);
  SceneWork& sw = g().ref<SceneWork>(GetSceneWork(g()));
  GoTo(9);
  View().depthMin = 0;
  Tick();
  EXPECT_EQ(int16_t(uint16_t(View().depthMin)), -1);
  EXPECT_FLOAT_EQ(float(sw.vectors[2][2]), 1.0f - 1.0f / 128);
  EXPECT_FLOAT_EQ(float(sw.vectors[0][3]), 0.0f);  // the fourth floats are left
  // The field is unsigned but counts as a signed 16-bit number. From -126 the first tick gives
  // -127 and stays in state 9; the second gives -128, where 1.0 - 128 / 128 is 0.0 and the fade
  // ends.
  View().depthMin = uint16_t(int16_t(-126));
  Tick();
  EXPECT_EQ(Step(), 9);
  Tick();
  EXPECT_EQ(Pending(), 10);
  EXPECT_EQ(A(0), 26);
  EXPECT_EQ(int32_t(Block().tickCountdown), 192);
  EXPECT_FLOAT_EQ(float(sw.vectors[1][0]), 0.0f);
}

TEST_F(Type02ClosingTest, TheHeraldsAlphaIsRoundedAtEachStep) {
  // Operands on which one fused rounding and three separate roundings differ.
  image().F32(stage02_constants::kFadeStart, 1.0f);
  image().F32(addr::kKernelFactor, 1.0000001f);
  // This is 1/192 as a float, which matches the countdown of 192 that state 9 sets. At 150 frames
  // left, n is about 0.78 and the alpha about 0.22.
  image().F32(kStageAlphaPerFrame, 0.0052083335f);
  const GuestAddr herald = Put(0);
  GoTo(10);
  Block().tickCountdown = 150;
  Tick();
  // Kept in a variable of its own so that the product is rounded to float before the subtraction;
  // in one expression a compiler could fuse the two and hide the difference under test.
  const float n = 150.0f * 0.0052083335f;
  const float expected = std::min(1.0f, 1.0000001f * (1.0f - n));
  EXPECT_EQ(float(F(herald).vector1776.a), expected);
  // On the last frame the alpha has to be exactly 1.0, not the value the formula gives for a count
  // of 1.
  Block().tickCountdown = 1;
  Tick();
  EXPECT_EQ(float(F(herald).vector1776.a), 1.0f);
  EXPECT_EQ((std::tuple{A(0), B(0)}), (std::tuple{27, 1}));
  EXPECT_EQ(Pending(), 11);
}

TEST_F(Type02ClosingTest, TheHeraldsArrivalSoundsAndTheWalkToTheCentre) {
  HearSoundEffects();
  TakeMessages();  // the window rests idle
  for (uint32_t slot = 1; slot <= 5; ++slot) Command(slot, 1);
  GoTo(5);
  // The view is put at its target, so state 5 has nothing left to wait for but the last frame of
  // the countdown.
  Window().currentCentre = int32_t(Window().targetCentre);
  Block().tickCountdown = 1;
  Tick();
  EXPECT_EQ(Pending(), 6);
  EXPECT_EQ(A(2), 17);
  EXPECT_EQ(int32_t(Block().tickCountdown), 112);
  ASSERT_FALSE(Played().empty());
  // Sound 332 is played into the task's cue slot, which lets a later state stop it. Sounds 333 and
  // 334 are played with no slot.
  EXPECT_EQ(Played().back(), (PlayedEffect{332, CueSlotOfTask()}));
  // State 6 waits for role 2's command to end; sound 333 on its first counted frame.
  Tick();
  EXPECT_EQ(int32_t(Block().tickCountdown), 112);
  Command(2, 1);
  Tick();
  EXPECT_EQ(Played().back(), (PlayedEffect{333, 0}));
  EXPECT_EQ(int32_t(Block().tickCountdown), 111);
  // Replaces the cue in the slot with the counted one, so that the stop at the end of state 6 can
  // be seen.
  HoldACue();
  Block().tickCountdown = 1;
  Tick();
  EXPECT_EQ(Pending(), 7);
  EXPECT_EQ((std::tuple{A(0), B(0), int32_t(Block().tickCountdown)}), (std::tuple{19, 0, 32}));
  EXPECT_EQ(Played().back(), (PlayedEffect{334, 0}));
  EXPECT_EQ(stops_, 1);
  // State 7 waits for the herald's command to end, then 32 frames.
  Tick();
  EXPECT_EQ(int32_t(Block().tickCountdown), 32);
  const GuestAddr herald = Put(0);
  Command(0, 1);
  Ticks(32);
  EXPECT_EQ(Pending(), 8);
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().centreSpeed)}),
            (std::tuple{Fixed16(1120), 0x30000}));
  // Moves the view to 1120.0 by hand; at 3.0 a frame the real scroll could take many ticks.
  Window().currentCentre = Fixed16(1120);
  Tick();
  EXPECT_EQ(Pending(), 9);
  for (uint32_t slot : {1u, 2u}) EXPECT_EQ(A(slot), 22);
  EXPECT_EQ(A(7), 24);
  // State 11 stops the cue the first time the herald is in action 12.
  GoTo(11);
  // Command 27 keeps the herald busy, so state 11 lasts long enough to see what happens on a
  // second tick in action 12.
  Command(0, 27);
  HoldACue();
  AnswerWith(Fighter::kSlotActionNumber, [&](GuestAddr f) { return f == herald ? 12u : 16u; });
  Tick();
  EXPECT_EQ(stops_, 2);
  EXPECT_EQ(T().cueStopped, 1);
  // A second cue is attached while the herald is still in action 12. The count stays at 2 because
  // cueStopped is already set.
  HoldACue();
  Tick();
  EXPECT_EQ(stops_, 2);
  EXPECT_EQ(Step(), 11);
  Command(0, 1);
  Tick();
  EXPECT_EQ(Pending(), 12);
  EXPECT_EQ(int32_t(Block().tickCountdown), 64);
}

TEST_F(Type02ClosingTest, TheFoesDefeatAndTheEnd) {
  const GuestAddr herald = Put(0);
  At(herald, Fixed16(300), 0);
  // State 13 puts the target 48.0 from the foe toward the centre.
  for (auto [foe_x, target] :
       {std::pair{Fixed16(1000), Fixed16(1048)}, std::pair{Fixed16(1120), Fixed16(1072)}}) {
    // The second round steps back from state 14. A foe at 1000.0 gives 1000.0 + 48.0; one exactly
    // at 1120.0 is treated as right of the centre and gives 1120.0 - 48.0.
    GoTo(13);
    Command(0, 1);
    At(foe_, foe_x, 0);
    O(party_[1]).small.boxLists = 9;
    Tick();
    EXPECT_EQ(int32_t(Window().targetCentre), target);
    EXPECT_EQ(A(7), 31);
    EXPECT_EQ(O(party_[1]).small.boxLists, 0);
    EXPECT_EQ(int32_t(Window().centreSpeed), 0x20000);
    EXPECT_EQ(Pending(), 14);
  }
  // State 14 waits until slot 7 is empty, then the view goes to the herald.
  Tick();
  EXPECT_EQ(A(7), 34);
  EXPECT_EQ(Step(), 14);
  // The foe's command has already ended at 34, yet state 14 went on waiting: the state looks at
  // whether the slot holds a fighter, not at the command.
  PlaceInSlot(7, 0);
  Tick();
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(300));
  EXPECT_EQ(Pending(), 15);
  Window().currentCentre = Fixed16(300);
  Tick();
  EXPECT_EQ(Pending(), 16);
  EXPECT_EQ(A(0), 32);
  EXPECT_EQ(int32_t(Block().tickCountdown), 128);
  // State 16: the effect once, when the herald reports 4 or more.
  AnswerConst(Fighter::kSlotMotionGate, 3);
  // Three ticks at 3, just under the limit of 4, must leave the flag clear.
  Ticks(3);
  EXPECT_EQ(T().effectMade, 0);
  AnswerConst(Fighter::kSlotMotionGate, 4);
  Ticks(3);
  EXPECT_EQ(T().effectMade, 1);
  // The end: the result, the kind flag, the role-2 player's six bytes and the cue slot stopped.
  State().slotEntries[2] = 2;
  // Four set bits show that a single one is cleared: 0xF becomes 0xD, so bit 1 goes and its
  // neighbours stay.
  State().words[3] = 0xF;
  for (uint8_t& b : State().slotRecords[2].bonusB) b = 7;
  // A guard byte outside the cleared ones: it must still be 7 at the end, so the clearing may not
  // run on into it.
  State().slotRecords[2].spare[0] = 7;
  HoldACue();
  // With 2 frames left the first tick changes nothing and the second ends the event, which pins
  // the end to the last frame.
  Block().tickCountdown = 2;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().scriptByte945, 0);
  EXPECT_EQ(stops_, 0);
  // Taken while the task exists, because Task() is 0 after the next tick and the address could no
  // longer be worked out.
  const GuestAddr cue_word = CueSlotOfTask();
  Tick();
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(stops_, 1);  // freed without a destructor: its cue is stopped first
  EXPECT_EQ(g().u32(cue_word), 0u);
  EXPECT_EQ(State().scriptByte945, -1);
  EXPECT_EQ(uint32_t(State().words[3]), 0xDu);
  for (uint8_t b : State().slotRecords[2].bonusB) EXPECT_EQ(b, 0);
  EXPECT_EQ(State().slotRecords[2].spare[0], 7);
  EXPECT_EQ(State().slotRecords[2].bonusA[5], 0);
}

// --- The slot commands ---------------------------------------------------------------------------

TEST_F(Type02Test, RestValuesAndEmptySlotsDoNothing) {
  EXPECT_EQ(Run(3, 1), -1);
  Put(3);
  // The parameter 9 is a marker. Rest values, the end value 34, and numbers outside the commands
  // must return unchanged and leave it alone.
  for (int32_t a : {0, 1, 34, 35, -5}) {
    Command(3, a, 9);
    EXPECT_EQ(Run(3, 1), a);
    EXPECT_EQ(B(3), 9);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type02Test, TheOpeningPlacesAndTheWalkIn) {
  struct Case {
    uint32_t slot, role;
    int32_t z;
  };
  // Role 1 comes before the slot: in slot 2 it gets depth 96.0, while role 3 in the same slot gets
  // 192.0. Slot 1 with role 2 goes to depth 0, and slot 3 with role 4 keeps its own depth.
  for (const Case& c :
       {Case{3, 4, 0x777}, Case{2, 1, Fixed16(96)}, Case{2, 3, Fixed16(192)}, Case{1, 2, 0}}) {
    const GuestAddr f = Put(c.slot);
    At(f, 5, 0x777);
    Command(c.slot, 3);
    EXPECT_EQ(Run(c.slot, c.role), 5);
    EXPECT_EQ((std::tuple{X(f), Z(f)}), (std::tuple{Fixed16(320), c.z}));
  }
  const GuestAddr f = Put(3);
  View().centreX = Fixed16(400);
  // One raw unit right of the view's centre still waits; exactly at the centre the command goes on
  // to the walk.
  At(f, Fixed16(400) + 1, 0);
  Command(3, 4);
  EXPECT_EQ(Run(3, 1), 4);
  At(f, Fixed16(400), 0);
  EXPECT_EQ(Run(3, 1), 5);
  // Command 5 rewrites the input word every time; only a moving fighter gets 2.0.
  for (int32_t vx : {0, -5}) {
    F(f).input.pad.held = 0xFFFF;
    // The test is for a velocity other than 0, not for its direction: -5 becomes 2.0 to the right,
    // and a standing fighter stays at 0.
    O(f).body.velocity[0] = vx;
    EXPECT_EQ(Run(3, 1), 5);
    EXPECT_EQ(uint32_t(F(f).input.pad.held), 0x08u);
    EXPECT_EQ(int32_t(O(f).body.velocity[0]), vx ? 0x20000 : 0);
  }
}

TEST_F(Type02Test, TheKind10FighterLeavesAndIsRemoved) {
  HearSoundEffects();
  const GuestAddr f = Put(8);
  View().edgeRight = Fixed16(1000);
  Command(8, 8, 0);  // B 0 at entry: counts past 0 and never acts
  EXPECT_EQ(Run(8, 255), 8);
  EXPECT_EQ(B(8), -1);
  // A count of 1 reaches 0 in this very call, so the fighter acts at once. It walks to 1384.0,
  // which is the view's right edge of 1000.0 plus 384.0.
  Command(8, 8, 1);
  O(f).actor.command = 5;
  EXPECT_EQ(Run(8, 255), 33);
  EXPECT_EQ(
      CallsOf(Fighter::kSlotDepthMove)[0],
      (SlotCall{Fighter::kSlotDepthMove, f, uint32_t(Fixed16(1384)), uint32_t(Fixed16(96)), 64}));
  EXPECT_EQ(O(f).actor.command, 0);
  EXPECT_EQ(B(8), 56);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{573, 445}));
  // The count of 56 drops by one a call: 55 calls leave 1, and the 56th removes the fighter and
  // ends at 34.
  for (int i = 0; i < 55; ++i) EXPECT_EQ(Run(8, 255), 33);
  EXPECT_EQ(O(f).finished, 0);
  EXPECT_EQ(Run(8, 255), 34);
  EXPECT_EQ(O(f).finished, 1);
  EXPECT_EQ(Run(8, 255), 34);
}

TEST_F(Type02Test, TheRunToTheCentreWaitsItsFramesAndPullsTheTarget) {
  const GuestAddr f = Put(1);
  At(f, Fixed16(600), 0);
  Window().targetCentre = Fixed16(500);
  // This command looks at its count before lowering it, so 2 means two waiting calls and action on
  // the third. Command 8 lowers first and would act on its second.
  Command(1, 9, 2);
  EXPECT_EQ(Run(1, 1), 9);
  EXPECT_EQ(Run(1, 1), 9);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(500));
  EXPECT_EQ(Run(1, 1), 9);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{23}));
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), 0x38000);
  // The target was 100.0 behind the fighter and is pulled up to it. The next case shows that a
  // target ahead is not pulled back.
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(600));
  // Already running action 23, and a target ahead of the fighter stays.
  AnswerConst(Fighter::kSlotActionNumber, 23);
  Window().targetCentre = Fixed16(700);
  EXPECT_EQ(Run(1, 1), 9);
  EXPECT_EQ(ActionsStarted().size(), 1u);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(700));
}

TEST_F(Type02Test, TheFoesEntranceCountsIdleFramesOnly) {
  const GuestAddr f = Put(7);
  // The odd depth of 33.0 shows that the walk to 1264.0 keeps the fighter's own depth.
  At(f, 0, Fixed16(33));
  Command(7, 10, 2);
  AnswerConst(Fighter::kSlotActionNumber, 3);
  // Three calls in action 3 leave the count at 2. Once idle, the first call lowers it to 1 and the
  // second starts the walk.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Run(7, 255), 10);
  EXPECT_EQ(B(7), 2);
  AnswerConst(Fighter::kSlotActionNumber, 16);
  EXPECT_EQ(Run(7, 255), 10);
  EXPECT_EQ(Run(7, 255), 11);
  EXPECT_EQ(
      CallsOf(Fighter::kSlotDepthMove)[0],
      (SlotCall{Fighter::kSlotDepthMove, f, uint32_t(Fixed16(1264)), uint32_t(Fixed16(33)), 0}));
  EXPECT_EQ(Run(7, 255), 12);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 300u);
  // The 64 is stored but not waited out here: the next call with the fighter idle already ends the
  // command.
  EXPECT_EQ(B(7), 64);
  EXPECT_EQ(Run(7, 255), 1);
}

TEST_F(Type02Test, FacingTheFoeByDepthAndHoldingAtTheLeftEdge) {
  const GuestAddr foe = Put(7);
  At(foe, Fixed16(1300), Fixed16(96));
  const GuestAddr f = Put(1);
  Window().targetCentre = Fixed16(1120);
  // Without the foe the command waits, its countdown untouched.
  PlaceInSlot(7, 0);
  Command(1, 13, 1);
  EXPECT_EQ(Run(1, 1), 13);
  EXPECT_EQ(B(1), 1);
  PlaceInSlot(7, foe);
  // On the foe's depth of 96.0 the fighter turns to the foe and goes on to command 14; on another
  // depth the same command steps back and ends.
  At(f, Fixed16(1000), Fixed16(96));
  EXPECT_EQ(Run(1, 1), 14);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{16}));
  EXPECT_EQ(O(f).small.boxLists, 255);
  EXPECT_EQ(O(f).actor.command, 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 4u);
  // Command 14 snaps a fighter left of the view's left edge.
  View().edgeLeft = Fixed16(900);
  for (auto [x, after] :
       {std::pair{Fixed16(850), Fixed16(900)}, std::pair{Fixed16(950), Fixed16(950)}}) {
    At(f, x, 0);
    EXPECT_EQ(Run(1, 1), 14);
    EXPECT_EQ(X(f), after);
    EXPECT_EQ(uint32_t(F(f).input.pad.held), 0x1000u);
  }
  // On another depth line: back from the target, turned round.
  slot_calls_.clear();
  At(f, Fixed16(1000), 0);
  O(f).body.velocity[0] = Fixed16(3);
  O(f).body.facing = 1;
  Command(1, 13, 1);
  EXPECT_EQ(Run(1, 1), 1);
  // 992.0 is the target centre of 1120.0 less 128.0. The depth of 0 is the fighter's own, so it
  // backs off along its line.
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove)[0],
            (SlotCall{Fighter::kSlotDepthMove, f, uint32_t(Fixed16(992)), 0, 0}));
  EXPECT_EQ(CallsOf(Fighter::kSlotRequestAction)[0].r4, 29u);
  // The velocity changes sign and the facing flips from 1 to 0 together, so the fighter does not
  // end up moving against the way it looks.
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), Fixed16(-3));
  EXPECT_EQ(O(f).body.facing, 0);
}

TEST_F(Type02Test, TheDialogueCommands) {
  const GuestAddr foe = Put(7);
  At(foe, Fixed16(1300), Fixed16(96));
  Tick();  // a running task for the messages
  TakeMessages();
  struct Case {
    uint32_t role;
    int32_t z;
    uint32_t input;  // after command 6 (from 0x100)
    std::vector<uint32_t> messages;
  };
  // The starting input 0x100 must survive, so bits are added, not written over. On the foe's depth
  // roles 5 and 1 get 0x10, roles 2 and 255 get 0x20; off that depth nothing is added. Roles 2 and
  // 255 send no message.
  const Case cases[] = {
      {5, Fixed16(96), 0x110, {9}},  {1, Fixed16(96), 0x110, {5}}, {2, Fixed16(96), 0x120, {}},
      {255, Fixed16(96), 0x120, {}}, {3, 0, 0x100, {7}},           {4, 0, 0x100, {8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.role);
    const GuestAddr f = Put(3);
    At(f, 0, c.z);
    F(f).input.pad.held = 0x100;
    slot_calls_.clear();
    Command(3, 6);
    EXPECT_EQ(Run(3, c.role), 7);
    EXPECT_EQ(uint32_t(F(f).input.pad.held), c.input);
    EXPECT_EQ(Run(3, c.role), 1);
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{stage_fighter::kSlotWalkToX, stage_fighter::kSlotPose}));
    EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].r4, uint32_t(Fixed16(1300)));
    EXPECT_EQ(TakeMessages(), c.messages);
  }
  // Without the foe both wait.
  PlaceInSlot(7, 0);
  for (int32_t a : {6, 7}) {
    Command(3, a);
    EXPECT_EQ(Run(3, 1), a);
  }
}

TEST_F(Type02Test, TheRole2Walk) {
  const GuestAddr f = Put(2);
  Window().targetCentre = Fixed16(640);
  At(f, 0, Fixed16(12));
  // The answer is the length of the walk in ticks. With 0 no walk has begun, so the command asks
  // again at the next call; with 30 it stores the number and stops asking.
  AnswerConst(Fighter::kSlotDepthMove, 0);
  Command(2, 15, 0);
  EXPECT_EQ(Run(2, 2), 15);  // a walk of 0 ticks: asked again
  AnswerConst(Fighter::kSlotDepthMove, 30);
  EXPECT_EQ(Run(2, 2), 15);
  EXPECT_EQ(B(2), 30);
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove).size(), 2u);
  AnswerConst(Fighter::kSlotActionNumber, 5);
  EXPECT_EQ(Run(2, 2), 15);
  // The stored 30 does not have to run out: the idle action is what ends the walk.
  AnswerConst(Fighter::kSlotActionNumber, 16);
  EXPECT_EQ(Run(2, 2), 1);
  Command(2, 16);
  EXPECT_EQ(Run(2, 2), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{65}));
  EXPECT_EQ(O(f).actor.command, 1);
}

TEST_F(Type02Test, TheAttackLaunchPlacesTheObjectInFrontAndMovesTheHerald) {
  // Needed before the launch, since the attack object is entered in this registry.
  ObjectRegistry::Init(g(), 2);
  HearSoundEffects();
  struct Case {
    uint8_t facing;
    int32_t height;
    bool kindRecord;
    int32_t dx, dy;
  };
  // The object appears 32.0 in front, mirrored by the facing, and half the height up. Half of -3
  // is cut towards zero to -1, which gives +1 and not +2. Without a kind record the height counts
  // as 0.
  const Case cases[] = {
      {0, Fixed16(40), true, Fixed16(32), Fixed16(-20)},
      {1, -3, true, Fixed16(-32), 1},
      {1, 0, false, Fixed16(-32), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.facing));
    const GuestAddr f = Put(2);
    const GuestAddr herald = Put(0);
    At(f, Fixed16(500), Fixed16(64));
    O(f).body.position[1] = Fixed16(-10);
    O(f).body.facing = c.facing;
    O(f).body.scaleX = 256;
    // The fighter's 255 must not pass to the object, whose teamB is expected to be 0.
    O(f).actor.teamB = 255;
    Gauge(f, 3, 90);
    if (c.kindRecord) Kind(NewKindRecord(f)).height = c.height;
    const std::vector<GuestAddr> before = Objects();
    slot_calls_.clear();
    Command(2, 17);
    EXPECT_EQ(Run(2, 2), 18);
    const std::vector<GuestAddr> made = MadeOf(before, AttackObject08::kVTable);
    ASSERT_EQ(made.size(), 1u);
    const GameObject& a = O(made[0]);
    EXPECT_EQ(int32_t(a.body.position[0]), Fixed16(500) + c.dx);
    EXPECT_EQ(int32_t(a.body.position[1]), Fixed16(-10) + c.dy);
    EXPECT_EQ((std::tuple{a.actor.team, a.actor.teamB, a.small.boxLists}),
              (std::tuple{uint8_t(0), uint8_t(0), uint8_t(255)}));
    // The herald takes the object's x but the launching fighter's depth of 64.0.
    EXPECT_EQ((std::tuple{X(herald), Z(herald)}), (std::tuple{Fixed16(500) + c.dx, Fixed16(64)}));
    EXPECT_EQ(O(f).actor.gaugeA, 90);
    EXPECT_EQ(O(f).small.boxLists, 255);
    EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{stage02_fighter::kSlotAfterLaunch}));
    EXPECT_EQ(B(2), 1);
  }
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{331, 281}));  // then held back by their guards
  // Without a fighter in slot 0 the launch still happens.
  PlaceInSlot(0, 0);
  Command(2, 17);
  EXPECT_EQ(Run(2, 2), 18);
  // No memory for the object: tried again next frame, nothing changed.
  heap().FailAll(true);
  // The object is allocated before anything else is touched, so a failed launch keeps command 17
  // and leaves the gauge at 3.
  Command(2, 17);
  Gauge(SlotFighter(g(), 2), 3, 90);
  EXPECT_EQ(Run(2, 2), 17);
  heap().FailAll(false);
  EXPECT_EQ(O(SlotFighter(g(), 2)).actor.gaugeA, 3);
}

TEST_F(Type02Test, TheHeldGaugeNeedsTwoIdleFramesOnceItDrops) {
  Tick();
  TakeMessages();
  HearSoundEffects();
  const GuestAddr f = Put(2);
  Gauge(f, 90, 90);
  O(f).actor.gaugeC = 1;
  O(f).actor.gaugeCMax = 40;
  Command(2, 18, 1);
  slot_calls_.clear();
  EXPECT_EQ(Run(2, 2), 18);
  EXPECT_TRUE(slot_calls_.empty());  // a full gauge: not even the action is asked
  O(f).actor.gaugeA = 80;
  AnswerConst(Fighter::kSlotActionNumber, 112);
  AnswerConst(Fighter::kSlotMotionGate, 1);
  AnswerConst(Fighter::kSlotNewFrameB, 0x100);  // the low byte is 0
  EXPECT_EQ(Run(2, 2), 18);
  // The 45 is half of the maximum 90, not half of the 80 the gauge held. Gauge C is filled in the
  // same call.
  EXPECT_EQ((std::tuple{O(f).actor.gaugeA, O(f).actor.gaugeC}), (std::tuple{45, 40}));
  AnswerConst(Fighter::kSlotNewFrameB, 1);
  EXPECT_EQ(Run(2, 2), 18);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{282}));
  // A parameter of 1 takes two idle calls: the first lowers it to 0 and plays sound 347, the
  // second ends the command.
  AnswerConst(Fighter::kSlotActionNumber, 16);
  EXPECT_EQ(Run(2, 2), 18);
  EXPECT_EQ(B(2), 0);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{282, 347}));
  EXPECT_EQ(Run(2, 2), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{9}));
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{11}));
}

TEST_F(Type02Test, TheHeraldsScalePhases) {
  const GuestAddr f = Put(0);
  // Counts the calls up to and including the one that returns the end value; the limit of 100
  // stops a scale that never arrives.
  auto frames = [&](int32_t command, int32_t end) {
    Command(0, command);
    int n = 1;
    while (Run(0, 0) != end && n < 100) ++n;
    return n;
  };
  O(f).body.scaleFactorY = 84;
  EXPECT_EQ(frames(19, 20), 1);
  EXPECT_EQ(int32_t(O(f).body.scaleFactorY), 64);
  O(f).body.scaleFactorY = 256;
  // The height shrinks by 20 a call and is held at 64: nine calls bring 256 to 76, and the tenth
  // would give 56. From 84 a single step lands on 64 exactly.
  EXPECT_EQ(frames(19, 20), 10);
  O(f).body.scaleFactorX = 17;
  O(f).body.scaleFactorY = 64;
  EXPECT_EQ(frames(20, 21), 1);
  EXPECT_EQ((std::tuple{int32_t(O(f).body.scaleFactorX), int32_t(O(f).body.scaleFactorY)}),
            (std::tuple{1, 96}));
  O(f).actor.command = 4;
  // From 96, steps of 32 would give 64, 32 and 0 in three calls; the last value is held at 1, so
  // the scale never becomes 0.
  EXPECT_EQ(frames(21, 1), 3);
  EXPECT_EQ(int32_t(O(f).body.scaleFactorY), 1);
  EXPECT_EQ((std::tuple{O(f).actor.bytes249[0], O(f).actor.command}),
            (std::tuple{uint8_t(1), uint8_t(0)}));
  Command(0, 26);
  EXPECT_EQ(Run(0, 0), 1);
  EXPECT_EQ((std::tuple{X(f), Y(f), Z(f), int32_t(O(f).body.scaleFactorX),
                        int32_t(O(f).body.scaleFactorY), O(f).actor.bytes249[0]}),
            (std::tuple{Fixed16(1120), Fixed16(-128), Fixed16(384), 256, 256, uint8_t(0)}));
}

TEST_F(Type02Test, TheTurnsTowardTheCentre) {
  struct Case {
    int32_t command;
    uint32_t role;
    int32_t x;
    int32_t a;  // after the call
    int32_t b;
    uint8_t facing;
  };
  // Facing 7 is a marker for no turn. Command 22 accepts up to 96.0 from 1120.0, and one raw unit
  // more asks for a walk back. Command 24 sends a fighter left of the centre to 992.0 and one at
  // the centre to 1248.0, but from beyond 128.0 it walks back first.
  const Case cases[] = {
      {22, 1, Fixed16(1120) + Fixed16(96), 1, Fixed16(1120), 7},
      {22, 1, Fixed16(1120) - Fixed16(96) - 1, 2, Fixed16(1120), 7},
      {22, 2, Fixed16(1120), 23, Fixed16(1120), 7},
      {24, 255, Fixed16(1120) - Fixed16(128), 25, Fixed16(992), 0},
      {24, 255, Fixed16(1120), 25, Fixed16(1248), 1},
      {24, 255, Fixed16(1120) + Fixed16(128) + 1, 2, Fixed16(1120), 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " " << c.x);
    const GuestAddr f = Put(7);
    At(f, c.x, Fixed16(5));
    O(f).body.facing = 7;
    slot_calls_.clear();
    Command(7, c.command);
    EXPECT_EQ(Run(7, c.role), c.a);
    EXPECT_EQ(B(7), c.b);
    EXPECT_EQ(O(f).body.facing, c.facing);
    if (c.a == 25) {
      EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove)[0],
                (SlotCall{Fighter::kSlotDepthMove, f, uint32_t(c.b), uint32_t(Fixed16(5)), 0}));
      EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{29}));
      EXPECT_EQ(Run(7, c.role), 2);  // once idle: the turn toward 1120.0
      EXPECT_EQ(B(7), Fixed16(1120));
      EXPECT_EQ(Run(7, c.role), 1);
    }
  }
  const GuestAddr f = Put(7);
  Command(7, 23);
  AnswerConst(Fighter::kSlotActionNumber, 2);
  EXPECT_EQ(Run(7, 2), 23);
  AnswerConst(Fighter::kSlotActionNumber, 16);
  EXPECT_EQ(Run(7, 2), 1);
  EXPECT_EQ(O(f).actor.command, 1);
  Command(7, 31);
  // Command 31 must empty this gauge, and the second call shows that 34 is a resting value.
  Gauge(f, 50, 90);
  EXPECT_EQ(Run(7, 255), 34);
  EXPECT_EQ(Run(7, 255), 34);
  EXPECT_EQ((std::tuple{O(f).actor.gaugeA, O(f).small.boxLists}), (std::tuple{0, 255}));
}

TEST_F(Type02Test, TheHeraldsDescentLandingAndRise) {
  ObjectRegistry::Init(g(), 2);
  HearSoundEffects();
  const GuestAddr f = Put(0);
  const GuestAddr foe = Put(7);
  // Started with B 0: no rise is set up; at -80.0 it lands at once.
  At(f, Fixed16(1120), Fixed16(384));
  O(f).body.position[1] = Fixed16(-80);
  O(f).body.velocity[1] = 3;
  Command(0, 27, 0);
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(0, 0), 28);
  EXPECT_EQ(int32_t(O(f).body.velocity[1]), 0);  // the motion cleared
  EXPECT_EQ(B(0), 160);
  EXPECT_EQ(MadeSince(before).size(), 1u);
  Command(0, 27, 1);
  // Up is negative, so -81.0 is still above the landing height of -80.0. The parameter 1 asks for
  // the set-up, which sets a speed of 0.5, restores the sprite page from spawnValue and clears the
  // parameter so that it runs once.
  O(f).body.position[1] = Fixed16(-81);
  O(f).body.spawnValue = 6;
  EXPECT_EQ(Run(0, 0), 27);
  EXPECT_EQ((std::tuple{int32_t(O(f).body.velocity[1]), int32_t(O(f).body.spritePage), B(0)}),
            (std::tuple{0x8000, 6, 0}));
  // Command 28: 2 frames, then action 12 until it reports done, then 16.
  Command(0, 28, 2);
  slot_calls_.clear();
  EXPECT_EQ(Run(0, 0), 28);
  EXPECT_EQ(Run(0, 0), 28);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(Run(0, 0), 28);
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{Fighter::kSlotStartAction, Fighter::kSlotStepHook}));
  AnswerConst(Fighter::kSlotActionNumber, 12);
  EXPECT_EQ(Run(0, 0), 28);
  // The low byte of the answer is 1, which counts as done; the bits above it play no part.
  AnswerConst(Fighter::kSlotActionDone, 0x201);
  EXPECT_EQ(Run(0, 0), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{12, 16}));
  // Command 29 with the foe to the right keeps the facing; then 31 idle frames and pose 101.
  AnswerConst(Fighter::kSlotActionNumber, 16);
  // The walk goes to the herald's own x of 500.0 on the foe's depth of 96.0, so it changes lines
  // without closing in.
  At(f, Fixed16(500), Fixed16(10));
  At(foe, Fixed16(900), Fixed16(96));
  O(f).body.facing = 0;
  slot_calls_.clear();
  Command(0, 29);
  EXPECT_EQ(Run(0, 0), 30);
  EXPECT_EQ(
      CallsOf(Fighter::kSlotDepthMove)[0],
      (SlotCall{Fighter::kSlotDepthMove, f, uint32_t(Fixed16(500)), uint32_t(Fixed16(96)), 64}));
  EXPECT_EQ(O(f).body.facing, 0);
  EXPECT_EQ((std::tuple{int32_t(O(f).body.acceleration[1]), O(f).small.boxLists, B(0)}),
            (std::tuple{0x2800, uint8_t(224), 31}));
  EXPECT_EQ(PlayedIds().back(), 338);
  // Thirty idle calls bring the count of 31 down to 1, and the next one strikes the pose and ends
  // the command.
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Run(0, 0), 30);
  EXPECT_EQ(Run(0, 0), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).back().r4, 101u);
  // The foe is now to the left, so the same command has to turn the herald to facing 1.
  At(foe, Fixed16(100), Fixed16(96));
  Command(0, 29);
  Run(0, 0);
  EXPECT_EQ(O(f).body.facing, 1);
  Command(0, 32);
  EXPECT_EQ(Run(0, 0), 1);
  EXPECT_EQ(ActionsStarted().back(), 88u);
  // Without the foe command 29 waits.
  PlaceInSlot(7, 0);
  Command(0, 29);
  EXPECT_EQ(Run(0, 0), 29);
}

}  // namespace
}  // namespace qf::test
