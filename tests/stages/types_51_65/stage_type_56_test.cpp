// Stage type 56: the class and its three phases (the gauge quarter that ends phase 0, slot 7's
// departure that ends phase 1, the closing event that is never finished), the slot command
// interpreter's commands, and the three event scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/sound/sound_globals.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_51_65/stage_type_56.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/types_51_65/award_probe.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

// Written as a 16.16 value, 1000 << 16. The fixture makes it the window's target centre, so the
// expected positions of the slot commands below read as offsets from it.
constexpr int32_t kCentre = Fixed16(1000);

// The fixture gives the shared event stage this type's table entries and its three task tables,
// then adds fakes for the fighter calls the slot commands make. A test places fighters and command
// words, drives one layer (the interpreter, a phase function, a task step or a whole tick) and
// reads back what changed.
class Type56Test : public EventStageTest {
 protected:
  Type56Test()
      : EventStageTest(
            StageType56::kVTable,
            {{Stage::kSlotDeletingDestructor, StageType56::DeletingDestructorAddress},
             {GamePlayScene::kSlotGetStageType, StageType56::GetStageTypeAddress},
             {GamePlayScene::kSlotEarlyUpdate, StageType56::AdvanceEventsAddress},
             {Stage::kSlotSetSlotValue, StageType56::RunSlotCommandsAddress}},
            {{StageType56Task1::kVTable,
              TaskSlots(StageType56Task1::RunAddress, StageType56Task1::IsFinishedAddress)},
             {StageType56Task2::kVTable,
              TaskSlots(StageType56Task2::RunAddress, StageType56Task2::IsFinishedAddress)},
             {StageType56Task3::kVTable,
              TaskSlots(StageType56Task3::RunAddress, StageType56Task3::IsFinishedAddress)}},
            {StageType56::kHeldKind, StageType56::kSecondKind}) {
    Window().targetCentre = kCentre;
    // The lambda reads moving_ at call time, so a test turns a walk from "still going" (1) to
    // "arrived" (0) between two calls by flipping the member.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
    // The fighter slots the commands call that the fixture does not watch: counted, and slot 11
    // answering action_done_.
    for (uint32_t slot :
         {Fighter::kSlotActionDone, Fighter::kSlotEndStanding, Fighter::kSlotStepHook}) {
      const GuestAddr fake = NextFakeAddress();
      // The slot number is captured by value because the loop variable is gone by the time the
      // guest code calls the fake.
      Fake(fake, [this, slot](Guest t) {
        ++own_calls_[slot];
        t.ctx.r3.u64 = slot == Fighter::kSlotActionDone ? action_done_ : 0;
      });
      // Guest table entries are four bytes wide, so entry n sits at vtable_ + 4 * n.
      g().set_u32(vtable_ + 4 * slot, fake);
    }
  }
  void Events() { rex::CallVirtual<void>(g(), stage_, GamePlayScene::kSlotEarlyUpdate); }
  // Writes the slot's A and B words and then runs them once. The result is the command the slot
  // goes on to: the same number while it is still working, 1 when it is finished, or the next
  // command of a chain.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0) {
    Command(slot, a, b);
    return Again(slot);
  }
  // Runs whatever A and B hold now. The interpreter stores the next command itself, so repeated
  // calls follow a chain: after command 14 hands over to 15, the next Again runs 15 without a
  // Command in between.
  int32_t Again(uint32_t slot) {
    return StageType56::RunSlotCommands(g(), stage_, int32_t(slot), kScriptRole);
  }
  // Sets gauge A and its maximum together, since the phase 0 wait and the closing of event 2 both
  // derive one from the other.
  void Gauge(GuestAddr f, int16_t current, int16_t max) {
    O(f).actor.gaugeA = current;
    O(f).actor.gaugeAMax = max;
  }
  // A bare task of `Task` in `state`, as the stage holds it.
  template <typename Task>
  void Enter(int16_t state, int32_t n = 0) {
    // The countdown is written after the task is in place, so a test can start a step in the
    // middle of its wait instead of running the earlier steps.
    WithTask<Task>(state);
    Block().tickCountdown = n;
  }
  const StageBanner& Banner() { return S().banner; }
  // Clears the pending state as well as the current one, so that no banner change is left over to
  // follow the idle state.
  void BannerIdle() {
    S().banner.state.current = StageBanner::kIdle;
    S().banner.state.pending = StageBanner::kIdle;
  }
  // The bolts made since `before`.
  std::vector<GuestAddr> Bolts(const std::vector<GuestAddr>& before) {
    // Picks the bolts out of all new objects by their table address, so other effects made in the
    // same call do not disturb the count.
    return MadeOf(before, EffectC49::kVTable);
  }
  bool moving_ = false;
  // Kept as a whole register value rather than a bool so that a test can set bits above the low
  // byte; 0x100 has to read as "not done".
  uint32_t action_done_ = 0;
  // Counts calls by table slot. A slot that was never called reads as 0, because operator[]
  // creates the entry.
  std::map<uint32_t, int> own_calls_;
};

// --- The class, its phases and its finished tests ---------------------------------------------

TEST_F(Type56Test, TheClassItsGettersAndItsTasksFinishedTests) {
  // A second stage is built here, apart from the fixture's stage_, so that destroying it leaves
  // the fixture's own stage usable for the finished tests below.
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType56));
  ASSERT_EQ(StageType56::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType56::kVTable);
  EXPECT_EQ(View().depthMax, 100);
  EXPECT_EQ((std::tuple{StageType56::GetStageType(g()), StageType56::GetTable1(g()),
                        StageType56::GetTable2(g()), StageType56::GetTable3(g())}),
            (std::tuple{56u, 0x8233B568u, 0x82922CE8u, 0x8233F96Cu}));
  EXPECT_EQ(StageType56::DeletingDestructor(g(), stage, 1), stage);
  EXPECT_EQ((std::tuple{StageType56Task1::IsFinishedAddress, StageType56Task2::IsFinishedAddress,
                        StageType56Task3::IsFinishedAddress}),
            (std::tuple{0x825C0BD0u, 0x825C0BE8u, 0x825C0C00u}));
  Enter<StageType56Task1>(0);
  // Each finished state is the number the event's last step would ask for: event 1's step 3
  // requests 4 and event 2's step 17 requests 18. Event 3 rests in step 6, so its 7 is not reached
  // by running it.
  ExpectFinishedIn(Task(), {{StageType56Task1::kVTable, 4},
                            {StageType56Task2::kVTable, 18},
                            {StageType56Task3::kVTable, 7}});
}

TEST_F(Type56Test, TheTasksAreBuiltInJunkAndWriteNothingPastThemselves) {
  struct Case {
    GuestAddr (*construct)(Guest, GuestAddr, GuestAddr);
    uint32_t size;
    GuestAddr table;
  };
  // Any value other than the expected 0x70000000 will do: the check further down then proves that
  // the constructor of event 1 wrote the limit.
  View().scrollRight = 5;
  for (const Case& c : {Case{StageType56Task1::Construct, 76, StageType56Task1::kVTable},
                        Case{StageType56Task2::Construct, 80, StageType56Task2::kVTable},
                        Case{StageType56Task3::Construct, 76, StageType56Task3::kVTable}}) {
    // Leaves a command in slot 5 before every build, so the zeros read back afterwards show that
    // each constructor clears the slot words left by the event before.
    Command(5, 9, 9);
    // Eight bytes more than the task needs, all filled with 0xA5. The word just past the task must
    // still hold the fill, which catches a constructor that writes beyond its size.
    const GuestAddr t = Alloc(c.size + 8);
    std::memset(g().host(t), 0xA5, c.size + 8);
    EXPECT_EQ(c.construct(g(), t, stage_), t);
    EXPECT_EQ((std::tuple{g().u32(t), A(5), B(5)}), (std::tuple{c.table, 0, 0}));
    // Six words, at offsets 48 to 68, have to be cleared by the constructor itself; a word it
    // skipped would still read 0xA5A5A5A5.
    for (uint32_t off = 48; off < 72; off += 4) EXPECT_EQ(g().u32(t + off), 0u) << off;
    EXPECT_EQ(g().u32(t + c.size), 0xA5A5A5A5u);
  }
  // Event 1 snaps the window on 1024.0; event 3's music countdown starts at 128.
  const GuestAddr t1 = Alloc(76);
  // In 16.16 the right limit 0x70000000 is 28672.0. Half-width and left limit are both 0, so the
  // centre and the right limit are what tell this view from a cleared one.
  StageType56Task1::Construct(g(), t1, stage_);
  EXPECT_EQ((std::tuple{int32_t(Window().currentCentre), int32_t(Window().currentHalfWidth),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(1024), 0, 0, 0x70000000}));
  const GuestAddr t3 = Alloc(76);
  StageType56Task3::Construct(g(), t3, stage_);
  // The countdown that the track test for event 3 runs out: 128 runs of the task from here to the
  // request for the closing track.
  EXPECT_EQ(g().ref<StageType56Task3>(t3).musicCountdown, 128);
}

// The threshold is max / 4 with the division rounding toward zero. For 101 it is 25, so 26 waits,
// 25 passes, and 3 passes but is lifted back to 25. For -101 it is -25, so -20 waits and -25
// passes; an arithmetic shift would give -26 and turn that last case into a wait.
TEST_F(Type56Test, Phase0EndsOnceGaugeAIsDownToAQuarterAndHoldsItThere) {
  struct Case {
    int16_t max, current;
    bool passes;
    int16_t after;
  };
  for (const Case& c : {Case{101, 26, false, 26}, Case{101, 25, true, 25}, Case{101, 3, true, 25},
                        Case{-101, -20, false, -20}, Case{-101, -25, true, -25}}) {
    InPhase(0);
    DropTask();
    const GuestAddr f = At(7, kCentre);
    Gauge(f, c.current, c.max);
    preload_waits_ = false;
    // The phase function answers 1 while its phase goes on and 0 once it is over. On the 0 it has
    // also asked the step latch for phase 1.
    EXPECT_EQ(StageType56::SpawnEventTask1(g(), stage_), c.passes ? 0u : 1u) << c.max << c.current;
    EXPECT_EQ(O(f).actor.gaugeA, c.after) << c.max << c.current;
    EXPECT_EQ(S().stepLatch.pending, c.passes ? 1 : 0);
  }
  // Files not ready: the phase waits with the gauge held.
  InPhase(0);
  // The hold does not depend on the files: gauge A goes from 3 up to 25 although the preload still
  // waits. Were the files checked first, the fighter could be worn down below a quarter while they
  // load.
  const GuestAddr f = At(7, kCentre);
  Gauge(f, 3, 101);
  preload_waits_ = true;
  EXPECT_EQ(StageType56::SpawnEventTask1(g(), stage_), 1u);
  EXPECT_EQ(O(f).actor.gaugeA, 25);
  EXPECT_EQ(S().stepLatch.pending, 0);
}

// An empty slot 7 must not be taken for a fighter whose gauge is 0, which would pass the quarter
// test at once. Repeating the call shows that the waiting itself does not move the phase on.
TEST_F(Type56Test, Phase0WithSlot7EmptyWaitsAndHoldsNothing) {
  InPhase(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(StageType56::SpawnEventTask1(g(), stage_), 1u);
  EXPECT_EQ(Phase(), 0);
}

TEST_F(Type56Test, TheQuarterAndReadyFilesMakeEvent2InTheSameTick) {
  InPhase(0);
  const GuestAddr f = At(7, kCentre);
  // 10 is below the quarter of 101, which is 25, so the wait of phase 0 is met on the first look.
  Gauge(f, 10, 101);
  // One full tick has to end phase 0 and also enter phase 1, whose entry makes the task and writes
  // event number 2. A change that put off the entry to the next tick would leave no event 2 task
  // here.
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType56Task2::kVTable);
  EXPECT_EQ((std::tuple{Phase(), int(State().stageEvent)}), (std::tuple{1, 2}));
}

// Two conditions end phase 1, and the test meets them one at a time: first an empty slot with the
// event still running, then a finished event with the slot filled, and last both together.
TEST_F(Type56Test, Phase1EndsOnlyAfterEvent2AndOnceSlot7IsEmpty) {
  InPhase(1);
  Enter<StageType56Task2>(3);
  Tick();
  EXPECT_EQ(Phase(), 1);  // slot 7 empty, but event 2 still runs
  // Moves the task to its finished state, so the next tick removes it. The fighter is placed
  // before that tick; otherwise both conditions would hold at once and the phase would end too
  // early for this check.
  GoTo(StageType56Task2::kFinished);
  const GuestAddr f = At(7, kCentre);
  Tick();
  EXPECT_EQ(Task(), 0u);
  Ticks(3);
  EXPECT_EQ(Phase(), 1);
  // Emptying the slot is the only thing that changes here, so the phase change on the next tick is
  // owed to it alone.
  PlaceInSlot(7, 0);
  (void)f;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType56Task3::kVTable);
  EXPECT_EQ((std::tuple{Phase(), int(State().stageEvent)}), (std::tuple{2, 3}));
  // Event 3 rests at step 6 and is never finished: the stage stays in phase 2.
  GoTo(6);
  Ticks(5);
  EXPECT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{Phase(), int(State().stageEvent)}), (std::tuple{2, 3}));
}

TEST_F(Type56Test, WithoutMemoryAnEventIsEnteredAgainWithNoEventNumber) {
  InPhase(1);
  // The task is made when the phase is entered, so the latch is marked as just changed before the
  // phase function is called directly.
  S().stepLatch.changed = 1;
  // Every allocation fails while this is on. The phase must then keep going, leave the event
  // number at 0 and raise the latch's first flag, which is what lets the second call make the
  // task.
  heap().FailAll(true);
  EXPECT_EQ(StageType56::SpawnEventTask2(g(), stage_), 1u);
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent), int(S().stepLatch.first)}),
            (std::tuple{0u, 0, 1}));  // the phase is entered again on the next tick
  EXPECT_EQ(StageType56::SpawnEventTask2(g(), stage_), 1u);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 2);
}

TEST_F(Type56Test, WithoutMemoryEvent3IsTriedAgainAndItsAwardWaitsForItsTask) {
  SignInForAwards(g(), image());
  // Phase 2 is set up by hand as if just entered, with the event number at 0, so that a failed
  // attempt that still wrote 3 would be seen.
  InPhase(2);
  S().stepLatch.first = 1;
  State().stageEvent = 0;
  heap().FailAll(true);
  // Two failing passes, because one would not show whether the retry itself fails in the same
  // clean way or queues an award of its own.
  Events();
  Events();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent), PendingAwards(g()).size()}),
            (std::tuple{2, 0u, 0, size_t(0)}));
  // With memory back, one pass makes the task, writes event number 3 and queues award 4. Queuing
  // before the task exists would add the award again for every failed attempt.
  Events();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), PendingAwards(g())}),
            (std::tuple{StageType56Task3::kVTable, 3, std::vector<uint32_t>{4}}));
  Events();
  EXPECT_EQ(PendingAwards(g()), std::vector<uint32_t>{4});  // the entry frame only
}

// --- The slot commands --------------------------------------------------------------------------

TEST_F(Type56Test, EmptySlotsAndWordsOutsideTwoTo24DoNothing) {
  // With nobody in the slot the answer is -1 and both words stay as written, so a command waits
  // for a fighter to arrive instead of being lost.
  Command(4, 5, 3);
  EXPECT_EQ(Again(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  // 0 and 1 lie just below the range and 25 and 30 above it; -3 checks that a negative word is not
  // taken for a table index. The 25 matters in play too: command 21 ends on it, so a dropped
  // fighter gets no further commands.
  for (int32_t a : {0, 1, 25, 30, -3}) {
    EXPECT_EQ(Run(4, a, 3), a);
    EXPECT_EQ(B(4), 3);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type56Test, TheSingleStepCommands) {
  const GuestAddr f = At(0, kCentre);
  EXPECT_EQ(Run(0, 3), 1);
  EXPECT_EQ(Run(0, 4), 1);
  EXPECT_EQ(O(f).actor.command, 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1, 16}));
  // 5: the command ends at once; action 3 only from action 1.
  slot_calls_.clear();
  // actions_ has no entry for the fighter yet, which counts as idle, so command 5 finishes without
  // starting anything. Once the fighter is in action 1 the same command starts action 3.
  EXPECT_EQ(Run(0, 5), 1);
  EXPECT_TRUE(ActionsStarted().empty());
  actions_[f] = 1;
  EXPECT_EQ(Run(0, 5), 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{3});
  EXPECT_EQ(O(f).actor.command, 2);
  // 24: the choice value from B's low half.
  for (const auto& [b, v] :
       {std::pair{int32_t(0xFFFFF000), int16_t(-4096)}, std::pair{0x1000, int16_t(4096)}}) {
    // The value is the low 16 bits of B read as signed: 0xFFFFF000 gives 0xF000, which is -4096,
    // and 0x1000 gives 4096. Event 2's step 3 sends exactly these two, and event 3 later adds up
    // what was stored.
    EXPECT_EQ(Run(0, 24, b), 1);
    EXPECT_EQ(int16_t(uint16_t(O(f).actor.carriedCounter)), v);
  }
}

TEST_F(Type56Test, Command6PlacesByTheSlotAndSlot7WaitsThenStepsIn) {
  struct Case {
    uint32_t slot;
    int32_t x, z, a, b;
  };
  // The places are relative to the window's target centre: slot 0 goes to 1000 - 352 = 648 and
  // slot 7 to 1000 + 352 = 1352. Slot 4 has no place of its own and keeps 5 and 6, yet it still
  // goes on to command 8.
  for (const Case& c :
       {Case{0, kCentre - Fixed16(352), 0, 8, 0}, Case{1, kCentre - Fixed16(288), 0, 8, 0},
        Case{2, kCentre - Fixed16(288), Fixed16(96), 8, 0},
        Case{7, kCentre + Fixed16(352), 0, 9, 48}, Case{4, Fixed16(5), Fixed16(6), 8, 0}}) {
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(6));
    EXPECT_EQ(Run(c.slot, 6), c.a) << c.slot;
    EXPECT_EQ((std::tuple{X(f), Z(f), B(c.slot)}), (std::tuple{c.x, c.z, c.b})) << c.slot;
  }
  // 9 entered with B 1: B runs out and fighter slot 116 is called in the same call.
  slot_calls_.clear();
  // Command 6 leaves B at 48 for slot 7, and command 9 takes one off per call. The move starts on
  // the call that brings B to 0, so the fighter steps in on the 48th call of command 9, toward
  // 1000 + 96 = 1096.
  EXPECT_EQ(Run(7, 9, 1), 1);
  ASSERT_EQ(CallsOf(Fighter::kSlotDepthMove).size(), 1u);
  const SlotCall c = CallsOf(Fighter::kSlotDepthMove)[0];
  EXPECT_EQ((std::tuple{c.r4, c.r5, c.r6}), (std::tuple{uint32_t(kCentre + Fixed16(96)), 0u, 64u}));
  EXPECT_EQ(B(7), 0);
  EXPECT_EQ(Run(7, 9, 3), 9);
  EXPECT_EQ(B(7), 2);
}

TEST_F(Type56Test, Commands7And13WalkToTheirTargetsAndChain) {
  struct Case {
    int32_t command;
    uint32_t slot;
    int32_t x, z, next;
  };
  // A target is the window centre plus an offset for the slot; slot 0 under command 7 walks to
  // 1000 - 144 = 856. On arrival both commands put the centre into B for the one that follows, 2
  // after command 7 and 14 after command 13.
  for (const Case& c :
       {Case{7, 0, kCentre - Fixed16(144), 0, 2}, Case{7, 1, kCentre - Fixed16(80), 0, 2},
        Case{7, 2, kCentre - Fixed16(80), Fixed16(96), 2}, Case{7, 7, kCentre + Fixed16(64), 0, 2},
        Case{13, 0, kCentre - Fixed16(128), 0, 14}, Case{13, 1, kCentre - Fixed16(32), 0, 14},
        Case{13, 2, kCentre + Fixed16(32), 0, 14},
        Case{13, 3, kCentre - Fixed16(96), Fixed16(96), 14},
        Case{13, 4, kCentre + Fixed16(128), Fixed16(96), 14},
        Case{13, 5, kCentre + Fixed16(96), Fixed16(192), 14}}) {
    At(c.slot, 0);
    slot_calls_.clear();
    // While the mover answers 1 the command number must stay the same, and the target is passed
    // again on every call. Only the answer 0 lets the chain go on.
    moving_ = true;
    EXPECT_EQ(Run(c.slot, c.command), c.command) << c.slot;
    ASSERT_EQ(CallsOf(stage_fighter::kSlotMoveTo).size(), 1u);
    const SlotCall m = CallsOf(stage_fighter::kSlotMoveTo)[0];
    EXPECT_EQ((std::tuple{int32_t(m.r4), int32_t(m.r5)}), (std::tuple{c.x, c.z}))
        << c.command << " " << c.slot;
    moving_ = false;
    EXPECT_EQ(Again(c.slot), c.next);
    EXPECT_EQ(B(c.slot), kCentre);
  }
  // Slots without a target do not walk and finish.
  for (const auto& [command, slot] : {std::pair{7, 3u}, std::pair{13, 6u}}) {
    At(slot, Fixed16(5));
    slot_calls_.clear();
    EXPECT_EQ(Run(slot, command, 77), 1);
    EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
    EXPECT_EQ(B(slot), 77);
  }
}

TEST_F(Type56Test, Commands14And15CloseTheFormation) {
  const GuestAddr f = At(3, 0);
  // Command 14 does nothing while the fighter is in an action; erasing the entry makes it idle
  // again, and only then does the walk to the x in B begin.
  actions_[f] = 2;
  EXPECT_EQ(Run(3, 14, Fixed16(800)), 14);
  actions_.erase(f);
  EXPECT_EQ(Again(3), 15);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4, uint32_t(Fixed16(800)));
  slot_calls_.clear();
  EXPECT_EQ(Again(3), 15);  // idle: action 4 and slot 253
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{4});
  EXPECT_EQ(own_calls_[Fighter::kSlotStepHook], 1);
  // From action 4 on, command 15 asks the fighter whether the action is done. When it is, the
  // command starts action 1 and finishes.
  actions_[f] = 4;
  action_done_ = 0x100;  // the low byte is 0
  EXPECT_EQ(Again(3), 15);
  action_done_ = 1;
  EXPECT_EQ(Again(3), 1);
  EXPECT_EQ(ActionsStarted().back(), 1u);
}

TEST_F(Type56Test, Commands8And11WalkAndBackAwayStartingTheirActionOnce) {
  const GuestAddr f = At(1, 0);
  // Starts out facing the other way, so the 0 expected below proves that command 8 turns the
  // fighter.
  O(f).body.facing = 1;
  EXPECT_EQ(Run(1, 8), 8);
  EXPECT_EQ(g().u32(Fighter::InputWordAddress(g(), f)), 8u);
  EXPECT_EQ((std::tuple{int32_t(O(f).body.velocity[0]), O(f).body.facing}),
            (std::tuple{0x18000, uint8_t(0)}));
  // The test puts the fighter into action 22 itself. The command then sees its action already
  // running and does not start it again, which would restart it on every call. Command 8 moves at
  // 0x18000, 1.5 a frame; command 11 backs away at 0xFFFF0000, -1.0.
  actions_[f] = 22;
  EXPECT_EQ(Again(1), 8);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{22});
  EXPECT_EQ(Run(1, 11), 11);
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), int32_t(0xFFFF0000));
  actions_[f] = 63;
  EXPECT_EQ(Again(1), 11);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{22, 63}));
}

TEST_F(Type56Test, Commands10And17FromTheirActions) {
  const GuestAddr f = At(7, 0);
  O(f).actor.gaugeFloorOn = 1;
  // Command 10 also lifts the gauge floor that event 1 put on the fighter when it was spawned.
  EXPECT_EQ(Run(7, 10), 1);
  EXPECT_EQ((std::tuple{O(f).actor.command, O(f).body.facing, O(f).actor.gaugeFloorOn}),
            (std::tuple{uint8_t(1), uint8_t(1), uint8_t(0)}));
  EXPECT_EQ(Run(7, 17), 17);  // not in action 114
  // Command 17 waits for action 114. Reaching it empties gauge A from 40 to 0, fills gauge C from
  // 3 to its maximum 90 and starts action 101, all in one call.
  actions_[f] = 114;
  Gauge(f, 40, 100);
  O(f).actor.gaugeC = 3;
  O(f).actor.gaugeCMax = 90;
  EXPECT_EQ(Again(7), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{7, 101}));
  EXPECT_EQ((std::tuple{int(O(f).actor.gaugeA), int(O(f).actor.gaugeC)}), (std::tuple{0, 90}));
}

TEST_F(Type56Test, Command12RunsPastSlot8AndWaitsWithoutIt) {
  const GuestAddr f = At(7, Fixed16(500));
  EXPECT_EQ(Run(7, 12), 12);  // no slot-8 fighter: it runs on
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), 0x30000);
  actions_[f] = 23;
  At(8, Fixed16(460));
  // Slot 8 stands at 460 and the run ends 48 beyond it, at 508. One unit short, 1/65536, it still
  // runs; exactly at 508 it stops. The x of slot 8, 460, goes into B for command 2 and not the
  // fighter's own place.
  O(f).body.position[0] = Fixed16(508) - 1;
  EXPECT_EQ(Again(7), 12);
  O(f).body.position[0] = Fixed16(508);
  EXPECT_EQ(Again(7), 2);
  EXPECT_EQ(B(7), Fixed16(460));
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{23, 16}));
}

TEST_F(Type56Test, Command16MakesTheAttackObjectAtSlot7) {
  const GuestAddr held = At(7, Fixed16(300), Fixed16(96));
  O(held).body.scale = Fixed16(2);
  Gauge(held, 50, 100);
  const GuestAddr f = At(8, Fixed16(400));
  // Set on the attacker so that the object made can be told to carry the attacker's number and not
  // that of slot 7, at whose place it appears.
  O(f).actor.slotCopy = 8;
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(8, 16), 2);
  EXPECT_EQ(B(8), kCentre);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{53});
  EXPECT_EQ(O(f).actor.command, 2);
  EXPECT_EQ((std::tuple{int(O(held).actor.gaugeA), O(held).small.boxLists}),
            (std::tuple{0, uint8_t(255)}));
  const std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  const GameObject& o = O(made[0]);
  // The object takes the place of slot 7, with z one unit (1/65536) less than the fighter's 96.
  EXPECT_EQ((std::tuple{int32_t(o.body.position[0]), int32_t(o.body.position[2])}),
            (std::tuple{Fixed16(300), Fixed16(96) - 1}));
  EXPECT_EQ((std::tuple{o.actor.team, o.small.boxLists, o.actor.slotCopy}),
            (std::tuple{uint8_t(0), uint8_t(255), uint8_t(8)}));
  // Without memory, and without the slot-7 fighter: no object, the command still goes on to 2.
  heap().FailAll(true);
  // A failed allocation must not hold the command at 16, or the attacker would repeat it on every
  // following frame.
  EXPECT_EQ(Run(8, 16), 2);
  heap().FailAll(false);
  PlaceInSlot(7, 0);
  const std::vector<GuestAddr> again = Objects();
  EXPECT_EQ(Run(8, 16, 5), 2);
  EXPECT_EQ(B(8), kCentre);
  EXPECT_TRUE(MadeSince(again).empty());
}

TEST_F(Type56Test, Command18GathersUpToThreeEffectsAsBCountsTo192) {
  const GuestAddr f = At(7, Fixed16(500));
  Kind(NewKindRecord(f)).width = Fixed16(32);
  std::vector<size_t> bolts;
  Command(7, 18, 0);
  // Call i brings B to i + 1 until B stops at 192, and the bolts grow by one at each multiple of
  // 64. So bolts[62] belongs to B = 63 and bolts[63] to B = 64. The last eight calls run past the
  // limit and must change nothing.
  for (int i = 0; i < 200; ++i) {
    const std::vector<GuestAddr> before = Objects();
    EXPECT_EQ(Again(7), 18);
    bolts.push_back(Bolts(before).size());  // count + 1 bolts for count
  }
  EXPECT_EQ(bolts[62], 1u);
  EXPECT_EQ(bolts[63], 2u);   // B = 64
  EXPECT_EQ(bolts[127], 3u);  // B = 128
  EXPECT_EQ(bolts[191], 4u);  // B = 192
  EXPECT_EQ(bolts[199], 4u);
  EXPECT_EQ(B(7), 192);
}

TEST_F(Type56Test, Commands19And20StartTheDischargeAndDrawBoltsToSlot8) {
  HearSoundEffects();
  const GuestAddr f = At(7, Fixed16(500));
  O(f).body.position[1] = Fixed16(-10);
  O(f).body.position[2] = Fixed16(20);
  Kind(NewKindRecord(f)).height = Fixed16(100);
  EXPECT_EQ(Run(7, 19), 20);
  EXPECT_EQ(O(f).actor.command, 2);
  const GuestAddr other = At(8, Fixed16(700), Fixed16(40));
  O(other).body.position[1] = Fixed16(-30);
  // Gives slot 8 a finished command first, so that the 21 read after the call has to come from
  // slot 7's command 20.
  Command(8, 1);
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Again(7), 20);  // idle: action 67, slot 8's lift, sound 552, the two bolts
  EXPECT_EQ((std::tuple{A(8), B(7), Played().size()}), (std::tuple{21, 1, size_t(1)}));
  EXPECT_EQ(Played()[0].id, 552);
  const std::vector<GuestAddr> bolts = Bolts(before);
  ASSERT_EQ(bolts.size(), 2u);
  for (GuestAddr b : bolts) {
    // The bolt keeps its two ends in the body's velocity and acceleration fields. It starts at
    // slot 7's place, with y at -10 - 100 / 2 = -60, and ends at slot 8's place as it stands.
    const BodyRecord& e = O(b).body;
    EXPECT_EQ(
        (std::tuple{int32_t(e.velocity[0]), int32_t(e.velocity[1]), int32_t(e.velocity[2])}),
        (std::tuple{Fixed16(500), Fixed16(-60), Fixed16(20)}));  // y lifted by half the height
    EXPECT_EQ((std::tuple{int32_t(e.acceleration[0]), int32_t(e.acceleration[1]),
                          int32_t(e.acceleration[2])}),
              (std::tuple{Fixed16(700), Fixed16(-30), Fixed16(40)}));
    EXPECT_EQ(O(b).actor.byte242, 6);
  }
  // In action 67 the bolts go on; without a kind record from the fighter's own height.
  actions_[f] = 67;
  // With no kind record there is no height to halve, so the bolt has to start at the fighter's own
  // y, -10, instead of reading through a null record.
  O(f).actor.descriptor = 0;
  const std::vector<GuestAddr> before2 = Objects();
  EXPECT_EQ(Again(7), 20);
  EXPECT_EQ(Played().size(), 1u);  // the sound came with the start only
  ASSERT_EQ(Bolts(before2).size(), 2u);
  EXPECT_EQ(int32_t(O(Bolts(before2)[0]).body.velocity[1]), Fixed16(-10));
  // Without the slot-8 fighter nothing is drawn; B still counts.
  PlaceInSlot(8, 0);
  const std::vector<GuestAddr> before3 = Objects();
  EXPECT_EQ(Again(7), 20);
  EXPECT_EQ(B(7), 3);
  EXPECT_TRUE(Bolts(before3).empty());
  // In an action that is neither idle nor 67 the command only waits: B keeps its 3, and nothing is
  // started again.
  actions_[f] = 5;
  EXPECT_EQ(Again(7), 20);
  EXPECT_EQ(B(7), 3);
}

TEST_F(Type56Test, Command21HoldsTheLiftEffectThenDropsWithTheRateRecordsGravity) {
  const GuestAddr f = At(8, Fixed16(600), Fixed16(40));
  O(f).body.position[1] = Fixed16(-8);
  const std::vector<GuestAddr> before = Objects();
  // B comes in as 9 and must be set to 0, because a B other than 0 is the signal to drop. Without
  // that the fighter would fall on its first frame in action 100. The speed 0xFFFF8000 is -0.5, a
  // slow rise.
  EXPECT_EQ(Run(8, 21, 9), 21);
  const std::vector<GuestAddr> made = MadeOf(before, EffectC13::kVTable);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(f, &Fighter::handle384)), made[0]);
  EXPECT_EQ((std::tuple{B(8), int32_t(O(f).body.velocity[1]), O(f).actor.command}),
            (std::tuple{0, int32_t(0xFFFF8000), uint8_t(0)}));
  actions_[f] = 100;
  EXPECT_EQ(Again(8), 21);  // B 0: it hangs
  // B is raised from outside while the fighter hangs. That ends the hold: the effect is given 16
  // more frames, gauge A goes to -1 and the command moves on to 25.
  Command(8, 21, 1);
  Kind(NewKindRecord(f)).plain.gravity = -10;
  O(f).actor.actionStarted = 1;
  EXPECT_EQ(Again(8), 25);
  EXPECT_EQ(O(made[0]).body.actionTimer, 16);
  EXPECT_EQ((std::tuple{O(f).actor.command, O(f).actor.actionStarted,
                        int32_t(O(f).body.acceleration[1]), int(O(f).actor.gaugeA)}),
            (std::tuple{uint8_t(9), uint8_t(0), -3, -1}));
  // Without a kind record the acceleration is 0.
  O(f).actor.descriptor = 0;
  EXPECT_EQ(Run(8, 21, 1), 25);
  EXPECT_EQ(int32_t(O(f).body.acceleration[1]), 0);
}

TEST_F(Type56Test, Commands22And23) {
  const GuestAddr f = At(7, Fixed16(600));
  // Command 22 stays at 22 in both cases; B decides only whether the fighter's call is made.
  EXPECT_EQ(Run(7, 22, 0), 22);
  EXPECT_EQ(own_calls_[Fighter::kSlotEndStanding], 0);
  EXPECT_EQ(Run(7, 22, 1), 22);
  EXPECT_EQ(own_calls_[Fighter::kSlotEndStanding], 1);
  O(f).actor.command = 2;
  // The pose is asked for on the first call and not on the second, so there is one call in total.
  // After that the command waits until the fighter's own command byte reads 1.
  EXPECT_EQ(Run(7, 23, 0), 23);
  EXPECT_EQ(Again(7), 23);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 500u);
  O(f).actor.command = 1;
  EXPECT_EQ(Again(7), 1);
  // Finished on the first call when the command byte already reads 1.
  EXPECT_EQ(Run(7, 23, 0), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 2u);
}

// --- Event 1 ------------------------------------------------------------------------------------

TEST_F(Type56Test, Event1SpawnsKind14WithItsFloorAndWalksEveryoneIn) {
  // The maximum is set inside the spawn call, so the floor checked below must be worked out after
  // the fighter is set up: 10 / 4 gives 2.
  AnswerWith(Fighter::kSlotSpawned, [this](GuestAddr f) {
    O(f).actor.gaugeAMax = 10;
    return 0u;
  });
  Tick();  // the task is made and runs step 0 in the same tick
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
  ASSERT_EQ(Spawns().size(), 1u);
  const Spawn s = Spawns()[0];
  EXPECT_EQ((std::tuple{s.kind, s.slot, s.x, s.z, s.level}),
            (std::tuple{14u, 7u, Fixed16(1024), 0, uint8_t(80)}));
  EXPECT_EQ((std::tuple{O(s.fighter).actor.gaugeFloorOn, int(O(s.fighter).actor.gaugeFloor)}),
            (std::tuple{uint8_t(1), 2}));
  EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{6, 6, 6, 6}));
  EXPECT_EQ(Requested(), 1);
  EXPECT_EQ(N(), 144);
  // The count of 144 is used up by 144 runs of step 1, and only then do message 1 and the commands
  // for the three player slots come.
  EXPECT_EQ(RunsIn(1), 144);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{1});
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{4, 4, 4}));
  EXPECT_EQ(Requested(), 3);
}

TEST_F(Type56Test, Event1Step3CountsOnlyWhileTheWindowIsIdleThenReleasesSlot7) {
  const GuestAddr f = At(7, Fixed16(1024));
  Enter<StageType56Task1>(3, 32);
  View().centreX = Fixed16(2000);
  State().stageEvent = 1;
  // While the window is busy the count stays at 32. Taking the messages makes the window idle, and
  // from there it takes exactly 32 steps.
  Busy();
  for (int i = 0; i < 5; ++i) StepOnly<StageType56Task1>();
  EXPECT_EQ(N(), 32);
  TakeMessages();
  EXPECT_EQ(StepsIn<StageType56Task1>(3), 32);
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(Displays(), 1u);
  EXPECT_EQ((std::tuple{O(f).actor.areaFlags, O(f).actor.secondRange}),
            (std::tuple{uint8_t(0), uint8_t(1)}));
  // The scroll limits are put 512 to either side of the view's centre: 2000 - 512 = 1488 and 2000
  // + 512 = 2512.
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(1488), Fixed16(2512)}));
  EXPECT_EQ(Requested(), 4);
}

// --- Event 2 ------------------------------------------------------------------------------------

TEST_F(Type56Test, Event2Step0WaitsForSlot7sIdleFighterThenFrames) {
  // The step is tried with an empty slot, then with a fighter in action 3, then with an idle one.
  // Only the last may frame the fight, since the frame is taken from where slot 7 stands: 800 -
  // 112 = 688.
  Enter<StageType56Task2>(0);
  StepOnly<StageType56Task2>();
  EXPECT_EQ(Requested(), 0);  // no slot-7 fighter
  const GuestAddr f = At(7, Fixed16(800));
  actions_[f] = 3;
  StepOnly<StageType56Task2>();
  EXPECT_EQ(Requested(), 0);
  actions_.erase(f);
  // Not 0, so that the 0 expected after the step shows that the half-width is written.
  Window().targetHalfWidth = Fixed16(50);
  StepOnly<StageType56Task2>();
  EXPECT_EQ(Requested(), 1);
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().targetHalfWidth),
                        int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(800 - 112), 0, 0x7FFF0000}));
  EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{7, 7, 7, 10}));
}

TEST_F(Type56Test, Event2Step3WritesTheChoiceByByte944AndLeavesOnItsSecondFrame) {
  struct Case {
    uint8_t byte944;
    int32_t b;
    bool writes;
    int32_t sound68;
  };
  HearSoundEffects();
  // The stored byte settles two things. 1 sends 4096 and 4 sends -4096, while 2 and 3 send
  // nothing. The sound 68 frames before the end goes by odd or even: 606 for 1 and 3, 607 for 2
  // and 4.
  for (const Case& c : {Case{1, 0x1000, true, 606}, Case{4, int32_t(0xFFFFF000), true, 607},
                        Case{2, 0, false, 607}, Case{3, 0, false, 606}}) {
    QuietCooldowns();
    State().nextStageType = c.byte944;
    const GuestAddr f1 = At(1, 0), f2 = At(2, 0);
    // 7 is neither of the two choice values, so it shows that the choices 2 and 3 leave the
    // fighters' earlier value alone.
    O(f1).actor.carriedCounter = 7;
    O(f2).actor.carriedCounter = 7;
    Enter<StageType56Task2>(3, 1);
    S().banner.state.current = 2;
    Step();
    EXPECT_EQ(Requested(), 3);  // the banner still shows
    BannerIdle();
    Step();
    // The step stays one frame longer after writing command 24. If it wrote commands 8 and 11 in
    // the same frame, they would replace the 24 before the interpreter had read it and the choice
    // would be lost.
    EXPECT_EQ(Requested(), 3) << int(c.byte944);
    if (c.writes) {
      EXPECT_EQ(As({1, 2}), (std::vector<int32_t>{24, 24}));
      EXPECT_EQ(Bs({1, 2}), (std::vector<int32_t>{c.b, c.b}));
    }
    Step();  // the interpreter carries the choice out, then the step moves on
    EXPECT_EQ(Requested(), 4);
    const int16_t v = c.writes ? int16_t(c.b) : int16_t(7);
    EXPECT_EQ(int16_t(uint16_t(O(f1).actor.carriedCounter)), v) << int(c.byte944);
    EXPECT_EQ(int16_t(uint16_t(O(f2).actor.carriedCounter)), v);
    EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{8, 8, 8, 11}));
    EXPECT_EQ((std::tuple{N(), int32_t(Window().centreSpeed)}), (std::tuple{192, 0x14000}));
    // Step 4's sounds: 68 frames before its end the one of byte +944's parity.
    GoTo(4);
    // Jumps to the frame in question instead of running step 4 down from its start at 192.
    Block().tickCountdown = 68;
    const size_t heard = Played().size();
    StepOnly<StageType56Task2>();
    ASSERT_EQ(Played().size(), heard + 1);
    EXPECT_EQ(Played().back().id, c.sound68) << int(c.byte944);
  }
}

TEST_F(Type56Test, Event2Step4CheersByTheKindOfSlot1OrElseSlot2) {
  struct Case {
    int kind1, kind2;  // -1: no fighter
    std::vector<int32_t> sounds;
  };
  HearSoundEffects();
  // Slot 1 decides whenever it holds a fighter, even one whose kind has no sound: kind 6 there
  // stays silent although slot 2 is filled. Slot 2 is asked only when slot 1 is empty.
  for (const Case& c : {Case{1, 2, {149}}, Case{-1, 3, {613}}, Case{6, 4, {}}, Case{-1, -1, {}},
                        Case{5, -1, {123}}, Case{7, 1, {590}}}) {
    // Empties both slots first, so that a case with -1 does not find the fighter of the case
    // before.
    for (uint32_t slot : {1u, 2u}) PlaceInSlot(slot, 0);
    if (c.kind1 >= 0) O(At(1, 0)).body.kind = uint8_t(c.kind1);
    if (c.kind2 >= 0) O(At(2, 0)).body.kind = uint8_t(c.kind2);
    Enter<StageType56Task2>(4, 184);
    EXPECT_EQ(SoundsHeardIn([&] { StepOnly<StageType56Task2>(); }), c.sounds)
        << c.kind1 << " " << c.kind2;
  }
  Enter<StageType56Task2>(4, 1);
  StepOnly<StageType56Task2>();
  EXPECT_EQ(Requested(), 5);
  EXPECT_EQ(As({0, 1, 2, 7}), (std::vector<int32_t>{4, 4, 4, 4}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{3});
}

TEST_F(Type56Test, Event2StepsPlayTheirSoundsAsTheyPass) {
  struct Case {
    int16_t state;
    int32_t n;  // the wait counter on entry
    std::vector<int32_t> sounds;
  };
  HearSoundEffects();
  // The pair at 128 and 127 shows that the sound belongs to one exact count; a test for "128 or
  // less" would play it again on every later frame.
  for (const Case& c : {Case{4, 128, {595}}, Case{4, 127, {}}, Case{7, 0, {609}},
                        Case{10, 1, {610, 611}}, Case{12, 1, {603}}}) {
    Enter<StageType56Task2>(c.state, c.n);
    // Slot 7's result and the window centre are the other things these steps wait for. Both are
    // met beforehand, so only the count on entry decides what is heard.
    TaskAs<StageType56Task2>().results[StageType56Task2::kSlot7] = 1;  // slot 7 done
    Window().currentCentre = Window().targetCentre.get();              // the centre reached
    EXPECT_EQ(SoundsHeardIn([&] { StepOnly<StageType56Task2>(); }), c.sounds)
        << c.state << " " << c.n;
  }
}

TEST_F(Type56Test, Event2Step5SpawnsKind10AheadOfTheViewsRightEdge) {
  Enter<StageType56Task2>(5);
  StepOnly<StageType56Task2>();
  ASSERT_EQ(Spawns().size(), 1u);
  const Spawn s = Spawns()[0];
  EXPECT_EQ((std::tuple{s.kind, s.slot, s.x, s.z, s.level}),
            (std::tuple{10u, 8u, Fixed16(1128), 0, uint8_t(1)}));
  EXPECT_EQ(O(s.fighter).body.facing, 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{1});
  // The x of the new fighter, 1128, is also handed to slot 7 as B of command 2, so the one already
  // there reacts to where the other appears.
  EXPECT_EQ((std::tuple{A(7), B(7), N(), int(Requested())}), (std::tuple{2, Fixed16(1128), 48, 6}));
}

TEST_F(Type56Test, Event2Step9FreezesWhileMessage4ShowsAndFadesTheMusic) {
  // A power of two is exact in a float, so the levels can be compared for equality without a
  // tolerance.
  constexpr float kStep = 1.0f / 128;
  HearMusicLevels(kStep);
  HearSoundEffects();
  Enter<StageType56Task2>(9, 3);
  S().messageWindow.currentId = 4;
  // The window stays busy through both halves, so the message number alone makes the difference: 4
  // stops count and music, 5 lets them run.
  Busy();
  for (int i = 0; i < 4; ++i) StepOnly<StageType56Task2>();
  EXPECT_EQ(N(), 3);
  EXPECT_TRUE(music_levels_.empty());
  S().messageWindow.currentId = 5;
  for (int i = 0; i < 5; ++i) StepOnly<StageType56Task2>();
  EXPECT_EQ(N(), -2);                   // on below 0 while the window is busy
  ASSERT_EQ(music_levels_.size(), 5u);  // the level itself stops at 0
  // The count goes from 3 to 2 before the level is set, so the first three levels are 2/128, 1/128
  // and 0. The two runs below 0 must not write a negative level.
  EXPECT_EQ(std::vector<float>(music_levels_.begin(), music_levels_.begin() + 3),
            MusicLevels(2, 0, kStep));
  EXPECT_EQ(Requested(), 9);
  TakeMessages();
  // With the window idle and the count already used up, one step is enough to move on and give
  // both fighters their next commands, 16 for slot 8 and 17 for slot 7.
  StepOnly<StageType56Task2>();
  EXPECT_EQ(Requested(), 10);
  EXPECT_EQ((std::tuple{A(8), B(8), A(7), N()}), (std::tuple{16, 0, 17, 96}));
  std::vector<int32_t> ids = PlayedIds();
  EXPECT_EQ(ids, (std::vector<int32_t>{560, 197}));
}

TEST_F(Type56Test, Event2Step10StartsMusicTrack19OnceSlot7IsDoneAndItsCountRunsOut) {
  // Starts with no track, so that a request made too early would show as a change from -1.
  g().set_u32(kCurrentMusicTrack, uint32_t(-1));
  Enter<StageType56Task2>(10, 2);
  // The three runs take the conditions apart: on the first slot 7 is not done, on the second the
  // count still holds the step, and on the third both are met.
  TaskAs<StageType56Task2>().results[StageType56Task2::kSlot7] = 0;
  StepOnly<StageType56Task2>();
  EXPECT_EQ(g().s32(kCurrentMusicTrack), -1) << "slot 7 not done";
  TaskAs<StageType56Task2>().results[StageType56Task2::kSlot7] = 1;
  StepOnly<StageType56Task2>();
  EXPECT_EQ(g().s32(kCurrentMusicTrack), -1) << "the count not yet out";
  StepOnly<StageType56Task2>();
  EXPECT_EQ(Requested(), 11);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 19);
}

TEST_F(Type56Test, Event2Step16StopsTheTrackCueOnlyIfStillWaiting28FramesAfterTheFade) {
  constexpr float kStep = 1.0f / 128;
  HearMusicLevels(kStep);
  // The guest address of the track cues inside the stage: the scene's place in the stage plus the
  // cues' place in the scene.
  const GuestAddr cue =
      rex::AddrOf(stage_, &Stage::scene) + uint32_t(offsetof(GamePlayScene, trackCues));
  StandInCue(cue);  // track 0 is active
  // Slot 7 done before the fade ends: the step still waits for the fade, and the cue plays on.
  Enter<StageType56Task2>(16, 3);
  Window().targetCentre = kCentre;
  TaskAs<StageType56Task2>().results[StageType56Task2::kSlot7] = 1;
  StepOnly<StageType56Task2>();
  StepOnly<StageType56Task2>();
  EXPECT_EQ(Requested(), 16);
  // Leaving the step asks for track 11 and moves the window 96 to the left, from 1000 to 904. The
  // cue must not have been stopped on this path.
  StepOnly<StageType56Task2>();  // the fade ends and the waits hold on the same frame
  EXPECT_EQ(Requested(), 17);
  EXPECT_EQ(music_levels_, MusicLevels(2, 0, kStep));
  EXPECT_EQ(Track(), 11);
  EXPECT_EQ(int32_t(Window().targetCentre), kCentre - Fixed16(96));
  EXPECT_EQ(cue_stops_, 0);
  // Still waiting for slot 7: the counter runs on below 0 and the cue stops once, at -28.
  Enter<StageType56Task2>(16, 0);
  // 40 runs take the count from 0 to -40, well past -28. The single stop shows that the step looks
  // for that one value and does not stop the cue on every frame below it.
  for (int i = 0; i < 40; ++i) StepOnly<StageType56Task2>();
  EXPECT_EQ(N(), -40);
  EXPECT_EQ(cue_stops_, 1);
  EXPECT_EQ(Requested(), 16);
  // Slot 7 done but the stage's fader still running: it waits too.
  TaskAs<StageType56Task2>().results[StageType56Task2::kSlot7] = 1;
  // The fader is busy while idle is 0. Slot 7's result alone must not end the step, or the event
  // would go on in the middle of a fade.
  S().stageFader.idle = 0;
  StepOnly<StageType56Task2>();
  EXPECT_EQ(Requested(), 16);
  S().stageFader.idle = 1;
  StepOnly<StageType56Task2>();
  EXPECT_EQ(Requested(), 17);
}

TEST_F(Type56Test, Event2Step17EndsTheEventAndRefillsSlot7) {
  const GuestAddr f = At(7, Fixed16(600));
  // Below zero, so the 120 read at the end can only come from the refill to the maximum.
  Gauge(f, -1, 120);
  O(f).actor.areaFlags = 3;
  View().centreX = Fixed16(1000);
  Enter<StageType56Task2>(17);
  State().stageEvent = 2;
  // Away from the target on purpose: the event may end only when the window has arrived. Ending it
  // clears the event number and sets the scroll limits to 1000 - 512 = 488 and 1000 + 512 = 1512.
  Window().currentCentre = Fixed16(5);
  StepOnly<StageType56Task2>();
  EXPECT_EQ(Requested(), 17);
  Window().currentCentre = Window().targetCentre;
  StepOnly<StageType56Task2>();
  EXPECT_EQ(Requested(), 18);
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(O(f).actor.gaugeA), O(f).actor.areaFlags}),
            (std::tuple{0, 120, uint8_t(0)}));
  EXPECT_EQ(Displays(), 1u);
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(488), Fixed16(1512)}));
}

// --- Event 3 ------------------------------------------------------------------------------------

TEST_F(Type56Test, Event3ChoosesTheClosingMessagesByTheSignOfTheChoiceSum) {
  struct Case {
    int choice1, choice2;  // -1 .. : a value; kNone: no fighter
    std::vector<uint32_t> messages;
  };
  // Lies outside the 16-bit range of a choice value, so it cannot be mistaken for one.
  constexpr int kNone = 99999;
  // Empty slots count as 0, and only a sum below 0 picks messages 13 to 16; 4096 - 4096 = 0 gives
  // 9 to 12. The last case needs a sum wider than 16 bits: -32768 twice is -65536, which would
  // wrap to 0 and choose the wrong messages.
  for (const Case& c : {Case{4096, -4096, {9, 10, 11, 12}}, Case{kNone, -4096, {13, 14, 15, 16}},
                        Case{-1, kNone, {13, 14, 15, 16}}, Case{kNone, kNone, {9, 10, 11, 12}},
                        Case{-32768, -32768, {13, 14, 15, 16}}}) {
    for (uint32_t slot : {1u, 2u}) PlaceInSlot(slot, 0);
    if (c.choice1 != kNone) O(At(1, 0)).actor.carriedCounter = uint16_t(c.choice1);
    if (c.choice2 != kNone) O(At(2, 0)).actor.carriedCounter = uint16_t(c.choice2);
    Enter<StageType56Task3>(4);
    StepOnly<StageType56Task3>();
    EXPECT_EQ(TakeMessages(), c.messages) << c.choice1 << " " << c.choice2;
    EXPECT_EQ(N(), 180);
  }
}

TEST_F(Type56Test, Event3FadesOnTheFirstIdleFrameOfStep5ThenMarksTheKinds) {
  constexpr float kStep = 1.0f / 256;
  HearMusicLevels(kStep);
  image().F32(addr::kStageFadeLevelPerPass, kStep);
  State().difficulty = 1;
  // Each of the three kinds gets its own number as its code, two bytes per entry, so that a mark
  // set for the wrong kind would be noticed.
  for (uint32_t kind : {19u, 14u, 48u}) image().U16(kKindProgressCodes + 2 * kind, uint16_t(kind));
  Enter<StageType56Task3>(5, 180);
  Busy();
  StepOnly<StageType56Task3>();
  // While the window is busy neither the count nor the fade may start, so the fader still reads
  // idle.
  EXPECT_EQ(N(), 180);
  EXPECT_EQ(S().stageFader.idle, 1);
  TakeMessages();
  EXPECT_EQ(StepsIn<StageType56Task3>(5), 180);
  EXPECT_EQ(S().stageFader.idle, 0);  // the fade runs
  // The levels begin at 180/256, so here the level is set before the count goes down. In steps 9
  // and 16 of event 2 it is the other way round: a count of 3 gives 2/128 first.
  EXPECT_EQ(music_levels_, MusicLevels(180, 1, kStep));
  for (uint32_t kind : {19u, 14u, 48u}) EXPECT_TRUE(Marked(kind)) << kind;
  EXPECT_EQ(State().scriptByte945, -1);
  EXPECT_EQ(Requested(), 6);
  // Step 6 asks for no other step, which is what keeps the task from finishing and the stage in
  // its last phase.
  StepOnly<StageType56Task3>();
  EXPECT_EQ(Requested(), 6);
}

TEST_F(Type56Test, Event3RequestsTrack12OnItsRun128WhileStillInStep0) {
  constexpr float kStep = 1.0f / 512;
  HearMusicLevels(kStep);
  image().F32(addr::kFloat82014150, kStep);
  State().slotEntries[1] = -1;  // nobody: the busy check answers -1 and step 0 waits
  Enter<StageType56Task3>(0);
  // The music runs in the task's upkeep, apart from its steps, so it counts on while step 0 waits.
  // The 127 runs give the levels 127/512 down to 1/512, and the next one requests the track.
  for (int i = 0; i < 127; ++i) Step();
  EXPECT_EQ(music_levels_, MusicLevels(127, 1, kStep));
  EXPECT_EQ(Track(), -1);
  Step();
  EXPECT_EQ(Track(), 12);
  EXPECT_EQ(TaskAs<StageType56Task3>().musicCountdown, 0);
  // Once the countdown is at 0 the upkeep must leave the music alone; otherwise it would keep
  // turning down the track it has just asked for.
  const size_t levels = music_levels_.size();
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(music_levels_.size(), levels);
  EXPECT_EQ(Requested(), 0);
}

TEST_F(Type56Test, Event3GathersTheFormationAndWaitsForPrincipalSlots4And3) {
  // A left edge other than 0, so the 0 expected for the scroll limit shows that the limit is
  // opened fully and not set to the view's edge.
  View().edgeLeft = Fixed16(600);
  Enter<StageType56Task3>(0);
  StepOnly<StageType56Task3>();
  EXPECT_EQ(As({0, 1, 2, 3, 4, 5}), (std::vector<int32_t>{13, 13, 13, 13, 13, 13}));
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{0, 0x7FFF0000}));
  GoTo(2);
  StepOnly<StageType56Task3>();
  EXPECT_EQ(Requested(), 2);
  // The result words run one ahead of the principals, because slot 0 has word 0: word 5 belongs to
  // principal slot 4 and word 4, used below, to slot 3. Step 2 waits for the first and step 3 for
  // the second before each shows its message.
  TaskAs<StageType56Task3>().results[5] = 1;
  StepOnly<StageType56Task3>();
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{7});
  EXPECT_EQ(Requested(), 3);
  GoTo(3);
  StepOnly<StageType56Task3>();
  EXPECT_EQ(Requested(), 3);
  TaskAs<StageType56Task3>().results[4] = 1;
  StepOnly<StageType56Task3>();
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{8});
}

}  // namespace
}  // namespace qf::test
