// Stage type 12: the class, its spawner and controller makers, the two controller steps, the slot
// commands with the effect sequence and the attack object, and the three event scripts.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "core/sound/sound_globals.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/types_07_13/stage_type_12.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "tests/world/support/whole_records.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// Builds a guest stage of type 12 with its tables bound to the stage's own routines, and lets a
// test enter it at the depth it needs. Tick and Advance drive the spawner, Run and Again interpret
// one slot's command, and WithTask with Step runs one state of an event script. The layers meet in
// shared guest memory: the command and parameter words, the countdown, the slot fighters and the
// game state. A test plants those words, runs one pass and reads them back. Fighter constructors
// and a few fighter methods are replaced by fakes that record what was asked of them.
class Type12Test : public StageTypeTest {
 protected:
  Type12Test() {
    // The finished test differs by event: tasks 1 and 2 bring their own routine, while task 3 uses
    // the shared test bound to state 8, the state its script asks for once the banner has rested.
    MakeStage(StageType12::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType12::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType12::AdvanceEventsAddress},
               {GamePlayScene::kSlotCreateController, StageType12::CreateStageControllerAddress},
               {Stage::kSlotSetSlotValue, StageType12::InterpretSlotCommandsAddress}},
              {{StageType12Task1::kVTable,
                {{StageTask::kSlotRun, StageType12Task1::RunAddress},
                 {StageTask::kSlotIsFinished, StageType12Task1::IsFinishedAddress}}},
               {StageType12Task2::kVTable,
                {{StageTask::kSlotRun, StageType12Task2::RunAddress},
                 {StageTask::kSlotIsFinished, StageType12Task2::IsFinishedAddress}}},
               {StageType12Task3::kVTable,
                {{StageTask::kSlotRun, StageType12Task3::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<8>}}}},
              sizeof(StageType12));
    // Principal k stands in slot k + 1, so role 0 is looked for in slot 1 and role 4 in slot 5.
    // Slot 0 stays outside the principals.
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // a player: with nobody busy the busy check answers 0
    // Empties the message window, so that the ids a test reads later come from its own commands
    // and the scripts find the window at rest.
    TakeMessages();
    ObjectRegistry::Init(g(), 2);
    AttachedDisplaySystemInit(g());
    // The fake writes just the vtable into the block whose address arrives in r3, then notes kind
    // and address. A script that spawns another kind needs that kind added here, or the spawn will
    // be absent from spawned_.
    for (uint32_t kind : {1u, 14u, 15u, 19u, 23u, 26u, 49u}) {
      Fake(kFighterKindClasses[kind].constructor, [this, kind](Guest t) {
        t.set_u32(t.ctx.r3.u32, vtable_);
        spawned_.push_back({kind, t.ctx.r3.u32});
      });
    }
    // A fighter without an entry in actions_ reports the idle action. A test makes one busy by
    // adding an entry and releases it by clearing the map.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    // An answer of 1 means still walking and 0 means arrived. With moving_ false a move therefore
    // ends on the pass that asks for it, although the fighter's position does not change.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
  }
  // The image's controller tables with the think in slot 1 and `step` in slot 10 (bound again).
  void PlantControllerTables(GuestAddr step) {
    // Both tables receive the same step, so a test may pair either kind with either step. The
    // choice stays in force until the next call of this helper.
    for (GuestAddr table :
         {StageType12ControllerKind49::kVTable, StageType12ControllerKind50::kVTable}) {
      image().U32(table + 4 * FighterController::kSlotThink, StageType12Controller::ThinkAddress);
      image().U32(table + 4 * StageController::kSlotStep, step);
    }
    BindClasses();
  }
  // Pairs with AttachedDisplaySystemInit in the constructor. It runs before the base fixture is
  // torn down, while g() can still be used.
  ~Type12Test() override { AttachedDisplaySystemShutdown(g()); }

  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0) {
    const GuestAddr f = Put(slot);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  // Writes both words of the slot and interprets them for one pass. The result is the command that
  // follows, for example 1 when finished or the same number while it waits, and -1 for an empty
  // slot.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = kScriptRole) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
    return Again(slot, role);
  }
  // Runs the slot without rewriting its words, so a command that waits or has passed into another
  // one goes on from what the last pass left. Commands that take several passes must be continued
  // with this and not with Run.
  int32_t Again(uint32_t slot, uint32_t role = kScriptRole) {
    return StageType12::InterpretSlotCommands(g(), stage_, int32_t(slot), role);
  }
  // Goes through the stage's virtual slot instead of calling the maker directly, which also tests
  // that the slot is bound to it.
  GuestAddr Make(uint32_t kind) {
    return rex::CallVirtual<GuestAddr>(g(), stage_, GamePlayScene::kSlotCreateController, kind);
  }
  void Gauge(GuestAddr f, int16_t current, int16_t max) {
    O(f).actor.gaugeA = current;
    O(f).actor.gaugeAMax = max;
  }
  // A stage controller of kind `kind` steering `f`, its think and step (slot 10) planted.
  GuestAddr ControllerOf(GuestAddr f, uint32_t kind, GuestAddr step) {
    PlantControllerTables(step);
    const GuestAddr c = Make(kind);
    // Given an address, HandleRelease points the handle at it. The link is made both ways, from
    // the controller's handle at offset 28 to the fighter and from the fighter's controlLink back.
    HandleRelease(g(), c + 28, f);
    HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), c);
    return c;
  }
  FighterController& C(GuestAddr c) { return g().ref<FighterController>(c); }
  uint32_t Input(GuestAddr f) { return g().u32(Fighter::InputWordAddress(g(), f)); }
  uint32_t Input2(GuestAddr f) { return g().u32(Fighter::InputWord2Address(g(), f)); }
  // The kinds are packed 32 to a word: kind 26 is bit 26 of word 0, and kind 49 would be bit 17 of
  // word 1.
  bool Marked(uint32_t kind) {
    return (uint32_t(ProgressDataView(g()).kindBits[kind >> 5]) >> (kind & 31)) & 1;
  }
  std::vector<uint32_t> KindsSpawned() {
    std::vector<uint32_t> out;
    for (const auto& s : spawned_) out.push_back(s.kind);
    return out;
  }
  // The fighters spawned, in order: each its kind, in its slot, at its x and z.
  using Placed = std::tuple<uint32_t, uint32_t, int32_t, int32_t>;
  // Order matters: entry i is compared with the i-th constructor call. The size is asserted first
  // because the loop indexes spawned_ by the wanted list. That assertion leaves just this helper,
  // so the calling test carries on after it.
  void ExpectSpawned(const std::vector<Placed>& want) {
    ASSERT_EQ(spawned_.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      const auto [kind, slot, x, z] = want[i];
      const GuestAddr f = spawned_[i].fighter;
      EXPECT_EQ((std::tuple{spawned_[i].kind, SlotFighter(g(), slot) == f,
                            int32_t(O(f).body.position[0]), int32_t(O(f).body.position[2])}),
                (std::tuple{kind, true, x, z}))
          << i;
    }
  }

  struct Spawn {
    uint32_t kind;
    GuestAddr fighter;
  };
  // Grows with each faked constructor call. A test that spawns in several rounds has to clear it
  // between them.
  std::vector<Spawn> spawned_;
  std::map<GuestAddr, int32_t> actions_;
  bool moving_ = false;
};

// --- The class, the spawner and the controller makers --------------------------------------------

TEST_F(Type12Test, TheClassAndItsGetters) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType12));
  ASSERT_EQ(StageType12::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType12::kVTable);
  EXPECT_EQ(StageType12::DeletingDestructor(g(), stage, 1), stage);
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType12)), stage);  // the block was freed
  EXPECT_EQ(StageType12::GetTypeId(g()), 12u);
  EXPECT_EQ(StageType12::GetConstantTable1(g()), 0x8232F458u);
  EXPECT_EQ(StageType12::GetDataRecord2(g()), 0x82921F10u);
  EXPECT_EQ(StageType12::GetConstantTable6(g()), 0x8232F5D8u);
}

// The countdown falls only when both conditions are met, so each is tried alone: 5 stays 5 while
// the task exists, stays 5 with a fighter in slot 7, and becomes 4 once both are gone. With 4 left
// the phase is still 0.
TEST_F(Type12Test, Event1ThenDelayOnlyWithNoTaskAndSlot7Empty) {
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType12Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  Block().tickCountdown = 5;
  Advance();  // the task runs: nothing counts
  EXPECT_EQ(int32_t(Block().tickCountdown), 5);
  DropTask();
  const GuestAddr f = Put(7);
  Advance();  // slot 7 occupied: nothing counts
  EXPECT_EQ(int32_t(Block().tickCountdown), 5);
  PlaceInSlot(7, 0);
  (void)f;
  Advance();
  EXPECT_EQ(int32_t(Block().tickCountdown), 4);
  EXPECT_EQ(Phase(), 0);
}

TEST_F(Type12Test, TheDelayAdvancesFromOneAndFromZeroAndEvent2StartsInTheSamePass) {
  // The countdown is lowered before it is tested, and a result of zero or less ends the delay.
  // Starting from 1 gives 0 and starting from 0 gives -1, so both advance in a single pass.
  for (int32_t delay : {1, 0}) {
    InPhase(0);
    DropTask();
    Block().tickCountdown = delay;
    Advance();
    EXPECT_EQ(Phase(), 1) << delay;
    ASSERT_NE(Task(), 0u);
    EXPECT_EQ(uint32_t(T().vtable), StageType12Task2::kVTable);
    EXPECT_EQ(State().stageEvent, 2);
  }
  // Event 2's task clears the block; without memory for it the lowered word stays to be seen.
  heap().FailAll(true);
  for (int32_t delay : {1, 0}) {
    InPhase(0);
    DropTask();
    Block().tickCountdown = delay;
    Advance();
    EXPECT_EQ(Phase(), 1) << delay;
    // Expects 0 and -1: the lowered word is stored as it is, with no floor at zero.
    EXPECT_EQ(int32_t(Block().tickCountdown), delay - 1);
  }
  heap().FailAll(false);
}

TEST_F(Type12Test, Phase1WaitsForAnEighthOfTheSlot12GaugeOnceTheWaveIsGone) {
  struct Case {
    int16_t current, max;
    bool advances;
  };
  // The limit is the maximum divided by 8 in whole numbers. For 100 it is 12, so 12 advances and
  // 13 does not. For 7 it is 0, so 0 and the negative gauge advance and 1 does not.
  for (const Case& c : {Case{12, 100, true}, Case{13, 100, false}, Case{0, 7, true},
                        Case{1, 7, false}, Case{-3, 7, true}}) {
    InPhase(1);
    DropTask();
    Gauge(Put(12), c.current, c.max);
    Advance();
    EXPECT_EQ(Phase(), c.advances ? 2 : 1) << c.current << "/" << c.max;
  }
  // Each of slots 13 to 22 holds the phase on its own; slot 23 does not.
  Gauge(Put(12), 0, 100);
  // Slot 12's gauge was just set to 0 of 100, so the gauge test is already met and the slot under
  // test is the one thing that can hold the phase.
  for (uint32_t slot = 13; slot <= 23; ++slot) {
    SCOPED_TRACE(slot);
    InPhase(1);
    DropTask();
    Put(slot);
    Advance();
    EXPECT_EQ(Phase(), slot <= 22 ? 1 : 2);
    PlaceInSlot(slot, 0);
  }
  InPhase(1);
  DropTask();
  PlaceInSlot(12, 0);
  Advance();
  EXPECT_EQ(Phase(), 1);  // no slot-12 fighter: the gauge test does not hold
}

TEST_F(Type12Test, Phase2EndsWhenItsTaskIsGoneAndStatesFromThreeIdle) {
  InPhase(1);
  S().stepLatch.pending = 2;  // phase 2 entered at the next commit
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType12Task3::kVTable);
  EXPECT_EQ(State().stageEvent, 3);
  DropTask();
  Advance();
  EXPECT_EQ(Phase(), 3);
  // No spawner belongs to these phases. The event number is zeroed before each pass, so that a
  // stray write would show, and the phase has to come out as it went in, negative values included.
  for (int16_t phase : {int16_t(3), int16_t(4), int16_t(101), int16_t(-1)}) {
    InPhase(phase);
    State().stageEvent = 0;
    Advance();
    EXPECT_EQ(Phase(), phase);
    EXPECT_EQ(Task(), 0u);
    EXPECT_EQ(State().stageEvent, 0);
  }
}

TEST_F(Type12Test, WithoutMemoryEvents2And3AreTriedAgainWithNoEventNumber) {
  // Event 2: no number and no task while it fails; the task made on the next tick.
  heap().FailAll(true);
  InPhase(0);
  DropTask();
  Block().tickCountdown = 1;
  // The first failing pass moves to phase 1 and cannot make the task; the second tries again
  // there. The phase cannot run on to 2 meanwhile, because with slot 12 empty the gauge test does
  // not hold.
  Advance();
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}), (std::tuple{1, 0u, 0}));
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{Phase(), int(State().stageEvent)}), (std::tuple{1, 2}));
  DropTask();

  // Event 3 likewise.
  State().stageEvent = 0;
  heap().FailAll(true);
  // A failed allocation leaves no task, just as a finished event does, yet the two must be told
  // apart. Here phase 2 has to stay and try again, whereas after a task that really ran it goes on
  // to 3.
  InPhase(1);
  S().stepLatch.pending = 2;
  Advance();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}), (std::tuple{2, 0u, 0}));
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType12Task3::kVTable);
  EXPECT_EQ(State().stageEvent, 3);
}

TEST_F(Type12Test, OnlyKinds49And50MakeTheStagesControllers) {
  // 0x0131 has 49 in its low byte, so it shows that the whole word is compared. Whether anything
  // was allocated is read from the heap: a block of 84 bytes is taken and freed, and if Make took
  // none, the next request of that size gets the same address.
  for (uint32_t kind : {48u, 51u, 0x0131u}) {
    const GuestAddr before = crt::OperatorNew(g(), 84);
    crt::OperatorDelete(g(), before);
    EXPECT_EQ(Make(kind), 0u) << kind;
    EXPECT_EQ(crt::OperatorNew(g(), 84), before) << kind;  // nothing was allocated
    crt::OperatorDelete(g(), before);
  }
  for (const auto& [kind, table] : {std::pair{49u, StageType12ControllerKind49::kVTable},
                                    std::pair{50u, StageType12ControllerKind50::kVTable}}) {
    const GuestAddr c = Make(kind);
    ASSERT_NE(c, 0u) << kind;
    EXPECT_EQ(g().u32(c), table);
    EXPECT_EQ(uint32_t(g().ref<StageController>(c).stage), stage_);
  }
  heap().FailAll(true);
  EXPECT_EQ(Make(50), 0u);
  heap().FailAll(false);
}

TEST_F(Type12Test, Kind50sConstructorLeavesTheBytesPastItsClass) {
  const GuestAddr block = Alloc(96);
  // The class takes 84 bytes with the stage pointer in its last word, at offset 80. The 12 bytes
  // behind it carry a pattern that a constructor writing too far would destroy.
  for (uint32_t k = 84; k < 96; ++k) g().set_u8(block + k, 0xA5);
  ASSERT_EQ(StageType12ControllerKind50::Construct(g(), block, stage_), block);
  EXPECT_EQ(g().u32(block), StageType12ControllerKind50::kVTable);
  EXPECT_EQ(g().u32(block + 80), stage_);
  for (uint32_t k = 84; k < 96; ++k) EXPECT_EQ(g().u8(block + k), 0xA5) << k;
}

// --- The controllers -----------------------------------------------------------------------------

TEST_F(Type12Test, TheGaugeFloorHoldsASixteenth) {
  struct Case {
    int16_t current, want;
  };
  const GuestAddr f = At(12, Fixed16(100));
  // The floor is the maximum divided by 16 in whole numbers, 100 / 16 = 6. Gauges of 3 and -20 are
  // raised to 6, while 6 and 7 stay. Each case takes a new controller, so the parameter is seen
  // going from 0 to 1.
  for (const Case& c : {Case{3, 6}, Case{6, 6}, Case{7, 7}, Case{-20, 6}}) {
    const GuestAddr ctl = ControllerOf(f, 50, StageType12Controller::StepGaugeFloorAddress);
    Gauge(f, c.current, 100);
    EXPECT_EQ(StageType12Controller::StepGaugeFloor(g(), ctl), 1u);
    EXPECT_EQ(int16_t(O(f).actor.gaugeA), c.want) << c.current;
    EXPECT_EQ(int16_t(C(ctl).parameter), 1);
  }
}

TEST_F(Type12Test, TheRetreatAnswersAction114OnceAndThenRests) {
  const GuestAddr f = At(8, Fixed16(100));
  const GuestAddr c = ControllerOf(f, 49, StageType12Controller::StepRetreatAddress);
  StageType12Controller::StepRetreat(g(), c);
  EXPECT_TRUE(ActionsStarted().empty());
  // The first pass saw the idle action and started nothing. Action 114 is the trigger, and the
  // team and box lists get values other than the expected ones so that their reset can be seen.
  actions_[f] = 114;
  O(f).actor.team = 3;
  O(f).small.boxLists = 7;
  EXPECT_EQ(StageType12Controller::StepRetreat(g(), c), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{101});
  EXPECT_EQ(
      (std::tuple{O(f).actor.command, O(f).small.boxLists, O(f).actor.team, O(f).actor.teamB}),
      (std::tuple{uint8_t(1), uint8_t(0), uint8_t(255), uint8_t(255)}));
  EXPECT_EQ(int16_t(C(c).parameter), 2);
  StageType12Controller::StepRetreat(g(), c);
  EXPECT_EQ(ActionsStarted().size(), 1u);  // state 2 does nothing more
}

TEST_F(Type12Test, TheRetargetTimerFallsToZeroThenANewTargetComes) {
  const GuestAddr f = At(8, Fixed16(100));
  const GuestAddr c = ControllerOf(f, 49, StageType12Controller::StepRetreatAddress);
  ScriptDraws({0});
  StageType12Controller::StepRetreat(g(), c);
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 256);
  // The pass that brings the timer to zero does not choose a target yet, which is why the number
  // of draws is still 1 after it. The next pass finds zero and draws.
  C(c).viewTargetTimer = 1;
  StageType12Controller::StepRetreat(g(), c);
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 0);
  EXPECT_EQ(DrawsMade(), 1u);
  StageType12Controller::StepRetreat(g(), c);
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 1278);  // the draws have run out: 1022 + 256
}

TEST_F(Type12Test, TheThinkRunsThePlantedStepIdlesDuringEventsAndDropsAtThreeOrGone) {
  for (GuestAddr step :
       {StageType12Controller::StepRetreatAddress, StageType12Controller::StepGaugeFloorAddress}) {
    const GuestAddr f = At(12, Fixed16(100));
    // The sixteenth of 160 is 10, so the gauge tells which step the think called: it rises from 0
    // to 10 under the floor step and stays 0 under the retreat step.
    Gauge(f, 0, 160);
    const GuestAddr c = ControllerOf(f, 50, step);
    Event(2);
    rex::CallVirtual<void>(g(), c, FighterController::kSlotThink);
    EXPECT_EQ(int16_t(C(c).parameter), 0);  // no step while an event runs
    EXPECT_EQ(C(c).dropped, 0);
    Event(0);
    rex::CallVirtual<void>(g(), c, FighterController::kSlotThink);
    EXPECT_EQ(int16_t(C(c).parameter), 1);
    EXPECT_EQ(int16_t(O(f).actor.gaugeA),
              step == StageType12Controller::StepGaugeFloorAddress ? 10 : 0);
    // The parameter doubles as the controller's state, and 3 is its end. The think marks the
    // controller as dropped when it finds that value.
    C(c).parameter = 3;
    rex::CallVirtual<void>(g(), c, FighterController::kSlotThink);
    EXPECT_EQ(C(c).dropped, 1);
  }
  // This controller was given no fighter. The think drops it even though an event is running, so
  // the test for a missing fighter is not held back by the event. Both steps called directly must
  // also cope with it, answering 1 and leaving the state at 0.
  const GuestAddr lone = Make(49);
  Event(1);
  rex::CallVirtual<void>(g(), lone, FighterController::kSlotThink);
  EXPECT_EQ(C(lone).dropped, 1);
  EXPECT_EQ(StageType12Controller::StepRetreat(g(), lone), 1u);
  EXPECT_EQ(StageType12Controller::StepGaugeFloor(g(), lone), 1u);
  EXPECT_EQ(int16_t(C(lone).parameter), 0);
}

// --- The slot commands ---------------------------------------------------------------------------

TEST_F(Type12Test, RestWordsAndEmptySlotsDoNothing) {
  EXPECT_EQ(Run(3, 4, 9), -1);
  EXPECT_EQ((std::tuple{A(3), B(3)}), (std::tuple{4, 9}));
  Put(3);
  // These values come back unchanged and call nothing on the fighter. Among them are 1, which
  // finished commands leave behind, and 20, in which command 13 ends.
  for (int32_t a : {0, 1, 20, 21, -5}) {
    EXPECT_EQ(Run(3, a, 9), a);
    EXPECT_EQ(B(3), 9);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type12Test, CommandsThreeAndFourteenWaitForIdle) {
  const GuestAddr f = At(4, Fixed16(10));
  actions_[f] = 5;
  EXPECT_EQ(Run(4, 3, Fixed16(300)), 3);
  // Slot 5 is still empty, so the answer is -1. The same command is given again once a fighter
  // stands there.
  EXPECT_EQ(Run(5, 14, 1), -1);
  const GuestAddr h = At(5, 0);
  actions_[h] = 5;
  EXPECT_EQ(Run(5, 14, 1), 14);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  actions_.clear();
  EXPECT_EQ(Again(4), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].r4, uint32_t(Fixed16(300)));
  EXPECT_EQ(Again(5), 1);
  EXPECT_EQ((std::tuple{Input(h), Input2(h)}), (std::tuple{4u, 0x100u}));
  // Clearing the first input word lets the next run show that it depends on B: B = 1 put 4 there,
  // B = 0 leaves it at 0. The expected second word is 0x100 for both.
  g().set_u32(Fighter::InputWordAddress(g(), h), 0);
  EXPECT_EQ(Run(5, 14, 0), 1);
  EXPECT_EQ((std::tuple{Input(h), Input2(h)}), (std::tuple{0u, 0x100u}));
}

TEST_F(Type12Test, CommandFourPosesAndPlaysTheKindsSound) {
  HearSoundEffects();
  struct Case {
    uint8_t kind;
    int32_t b;
    std::vector<int32_t> sounds;
    size_t walks;
  };
  // Kinds 1 and 5 have a sound of their own, kinds 6 and 9 have none. The walk depends on B alone,
  // so only the case with 3.0 walks, while pose 4 is expected for each kind.
  for (const Case& c : {Case{1, 0, {697}, 0}, Case{5, Fixed16(3), {353}, 1}, Case{6, 0, {}, 0},
                        Case{9, 0, {}, 0}}) {
    const GuestAddr f = At(4, 0);
    O(f).body.kind = c.kind;
    slot_calls_.clear();
    // PlayedIds keeps growing over the cases, so the count is noted first and just the ids added
    // after it are compared.
    const size_t before = PlayedIds().size();
    EXPECT_EQ(Run(4, 4, c.b), 1);
    EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), c.walks);
    ASSERT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
    EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 4u);
    const std::vector<int32_t> all = PlayedIds();
    EXPECT_EQ(std::vector<int32_t>(all.begin() + long(before), all.end()), c.sounds) << int(c.kind);
  }
}

TEST_F(Type12Test, CommandsFiveAndSixPlaceAndWalk) {
  View().centreX = Fixed16(2000);
  const GuestAddr f = At(3, 0);
  const GuestAddr companion = At(6, Fixed16(5));
  // Command 5 places the fighter 512.0 left of the view's centre, 2000 - 512 = 1488. Under role 3
  // the fighter in slot 6 is put at the same x.
  EXPECT_EQ(Run(3, 5, 0, 3), 1);
  EXPECT_EQ(int32_t(O(f).body.position[0]), Fixed16(1488));
  EXPECT_EQ(int32_t(O(companion).body.position[0]), Fixed16(1488));
  // Moved back to 5.0 so that the run under role 2 can show that it leaves slot 6 where it is.
  O(companion).body.position[0] = Fixed16(5);
  Run(3, 5, 0, 2);
  EXPECT_EQ(int32_t(O(companion).body.position[0]), Fixed16(5));
  // The posts are measured from the view's centre at 2000.0: slot 0 walks to 2000 - 160 = 1840 at
  // depth 0, slot 2 to 2000 - 80 = 1920 at depth 96.
  for (const auto& [slot, x, z] :
       {std::tuple{0u, Fixed16(1840), 0}, std::tuple{2u, Fixed16(1920), Fixed16(96)}}) {
    At(slot, 0);
    slot_calls_.clear();
    EXPECT_EQ(Run(slot, 6), 1);
    ASSERT_EQ(CallsOf(Fighter::kSlotDepthMove).size(), 1u);
    const SlotCall call = CallsOf(Fighter::kSlotDepthMove)[0];
    EXPECT_EQ((std::tuple{call.r4, call.r5, call.r6}), (std::tuple{uint32_t(x), uint32_t(z), 0u}));
  }
  // Slot 5 has no post for command 6. It finishes at once without a move, so a script waiting for
  // it does not hang.
  At(5, 0);
  slot_calls_.clear();
  EXPECT_EQ(Run(5, 6), 1);
  EXPECT_TRUE(CallsOf(Fighter::kSlotDepthMove).empty());
}

TEST_F(Type12Test, CommandEightAttachesOnceAndNineHandsItsTeamOn) {
  const GuestAddr f = At(9, Fixed16(100));
  O(f).body.scale = Fixed16(1);
  const std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(Run(9, 8), 1);
  EXPECT_EQ(B(9), 25);
  const std::vector<GuestAddr> effects = MadeSince(before);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(f, &Fighter::handle384)), effects[0]);
  // B is both result and guard. The first run set it to 25, and a B that is already set keeps a
  // second effect from being attached.
  EXPECT_EQ(Run(9, 8, 25), 1);
  EXPECT_EQ(MadeSince(before).size(), 1u);  // B set: nothing more
  // These two bytes are planted so that the copies on the new object can be recognised. handle384
  // serves both objects in turn: the old effect is marked finished and the attack object takes its
  // place.
  O(f).actor.slotCopy = 9;
  O(f).actor.team = 2;
  const int32_t result = Run(9, 9, 77);
  EXPECT_EQ(result, 4);
  EXPECT_EQ(B(9), 0);
  EXPECT_EQ(O(effects[0]).finished, 1);  // the attached effect ends
  const GuestAddr made = HandleGet(g(), rex::AddrOf(f, &Fighter::handle384));
  ASSERT_NE(made, 0u);
  ASSERT_NE(made, effects[0]);
  EXPECT_EQ((std::tuple{O(made).actor.slotCopy, O(made).actor.team}),
            (std::tuple{uint8_t(9), uint8_t(2)}));
  // Without an attack object (no memory) the copies are skipped.
  heap().FailAll(true);
  // The attached object is let go even when no new one can be made. The handle ends at 0 and the
  // command still passes on to 4.
  EXPECT_EQ(Run(9, 9), 4);
  heap().FailAll(false);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(f, &Fighter::handle384)), 0u);
}

TEST_F(Type12Test, CommandsElevenAndTwelveGoToTheirPostsAroundSlot12) {
  const GuestAddr f = At(15, 0);
  EXPECT_EQ(Run(15, 11), 11);  // no slot-12 fighter: pending
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  const GuestAddr held = At(12, Fixed16(1000), Fixed16(96));
  moving_ = true;
  EXPECT_EQ(Again(15), 11);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotMoveTo).size(), 1u);
  EXPECT_EQ((std::tuple{CallsOf(stage_fighter::kSlotMoveTo)[0].r4,
                        CallsOf(stage_fighter::kSlotMoveTo)[0].r5}),
            (std::tuple{uint32_t(Fixed16(1048)), 0u}));
  moving_ = false;
  // The slot-12 fighter moves between the two passes, so the 1010.0 expected in B shows that its x
  // is read on arrival and not kept from the start of the walk. The result 3 then makes the
  // fighter walk to that x.
  O(held).body.position[0] = Fixed16(1010);
  EXPECT_EQ(Again(15), 3);
  EXPECT_EQ(B(15), Fixed16(1010));
  const GuestAddr stray = At(21, Fixed16(7));
  slot_calls_.clear();
  EXPECT_EQ(Run(21, 11), 1);  // no post: in place, finished
  EXPECT_EQ(int32_t(O(stray).body.position[0]), Fixed16(7));
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  (void)f;

  At(2, 0);
  // The post lies 96.0 left of the slot-12 fighter, 1010 - 96 = 914, and its depth depends on that
  // fighter's: 96 gives 0 and 0 gives 96. Further down a depth of 192 also gives 0.
  for (const auto& [heldZ, wantZ] : {std::pair{Fixed16(96), 0}, std::pair{0, Fixed16(96)}}) {
    O(held).body.position[2] = heldZ;
    slot_calls_.clear();
    EXPECT_EQ(Run(2, 12), 3);
    const SlotCall call = CallsOf(stage_fighter::kSlotMoveTo).at(0);
    EXPECT_EQ((std::tuple{call.r4, call.r5}),
              (std::tuple{uint32_t(Fixed16(1010 - 96)), uint32_t(wantZ)}));
    EXPECT_EQ(B(2), Fixed16(1010));
  }
  const GuestAddr busy = At(4, 0);
  actions_[busy] = 3;
  EXPECT_EQ(Run(4, 12), 12);
  EXPECT_EQ(B(4), 0);
  actions_.clear();
  O(held).body.position[2] = Fixed16(192);
  slot_calls_.clear();
  EXPECT_EQ(Again(4), 3);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).at(0).r5, 0u);
}

TEST_F(Type12Test, CommandThirteenRunsItsSequenceWithBothScaleWordsSteadyInTheMiddle) {
  HearSoundEffects();
  const GuestAddr f = At(12, Fixed16(500));
  O(f).body.drawLayer = 10;
  O(f).body.facing = 1;
  Block().commands[12] = 13;
  std::vector<int32_t> steps;
  int32_t result = 0;
  int calls = 0;
  // The limit of 400 keeps a sequence that never reaches 20 from hanging the test; the count below
  // would then fail. The frame counter follows the loop because the effect's layer alternates with
  // it, 10 + 2 on even frames and 10 - 2 on odd ones.
  for (; calls < 400 && result != 20; ++calls) {
    const std::vector<GuestAddr> before = Objects();
    State().stageFrames = uint32_t(calls);
    result = Again(12);
    steps.push_back(B(12));
    const std::vector<GuestAddr> made = MadeOf(before, EffectC19::kVTable);
    ASSERT_EQ(made.size(), 1u) << calls;
    const BodyRecord& e = O(made[0]).body;
    EXPECT_EQ(e.drawLayer, calls % 2 ? 8 : 12);
    ExpectGrowingEffect(g(), made[0], f, 384, 1.0f);
    const int32_t b = B(12);
    // Both words grow with B up to 128 and rest there until B = 384. After that they part: the
    // last B of 1103 gives 768 - 1103 = -335 across and 2 * 1103 - 640 = 1566 upwards.
    const int32_t sx = b <= 128 ? b : b <= 384 ? 128 : 768 - b;
    const int32_t sy = b <= 128 ? b : b <= 384 ? 128 : 2 * b - 640;
    EXPECT_EQ((std::tuple{int32_t(e.scaleFactorX), int32_t(e.scaleFactorY)}), (std::tuple{sx, sy}));
  }
  // Index 31 is the 32nd pass. B reaches 128 there, 384 after 160 passes and 1103 on the 194th,
  // where the command answers 20 and the fighter is marked finished.
  EXPECT_EQ(steps[31], 128);
  EXPECT_EQ(steps[159], 384);
  EXPECT_EQ(calls, 194);
  EXPECT_EQ(steps.back(), 1103);
  EXPECT_EQ(O(f).finished, 1);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{486, 487}));
  EXPECT_EQ(Again(12), 20);
}

TEST_F(Type12Test, CommandsTenFifteenAndSixteen) {
  HearSoundEffects();
  const GuestAddr f = At(12, Fixed16(2000));
  O(f).body.facing = 1;
  EXPECT_EQ(Run(12, 10), 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{65});
  EXPECT_EQ((std::tuple{O(f).actor.command, O(f).body.facing}),
            (std::tuple{uint8_t(1), uint8_t(0)}));
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{999});
  moving_ = true;
  slot_calls_.clear();
  EXPECT_EQ(Run(12, 15, Fixed16(1000)), 15);  // 1000.0 to the left: x - 640.0
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).at(0).r4, uint32_t(Fixed16(1360)));
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(2000));
  // One move covers 640.0 at most. From 2000 the target 1000 was too far, giving 1360; from 1600
  // just 600 remain, so the move now aims at the target itself.
  O(f).body.position[0] = Fixed16(1600);
  slot_calls_.clear();
  EXPECT_EQ(Again(12), 15);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).at(0).r4, uint32_t(Fixed16(1000)));
  moving_ = false;
  EXPECT_EQ(Again(12), 16);
  View().edgeLeft = Fixed16(700);
  slot_calls_.clear();
  // A B of 0 asks for a target beyond the view's left edge, 700 - 192 = 508, which is stored in B.
  // From 1600 that is 1092 away, so the move is again cut to 640 and aims at 960.
  EXPECT_EQ(Run(12, 15, 0), 16);  // B from PlayWork: 700.0 - 192.0
  EXPECT_EQ(B(12), Fixed16(508));
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).at(0).r4, uint32_t(Fixed16(1600) - Fixed16(640)));
  actions_[f] = 2;
  EXPECT_EQ(Again(12), 16);
  actions_.clear();
  EXPECT_EQ(Again(12), 3);
  // Command 16 waited for the idle action and then hands over to the walk. Its B of 1584.0 lies
  // 16.0 left of the fighter's x of 1600.0.
  EXPECT_EQ(B(12), Fixed16(1584));
}

TEST_F(Type12Test, CommandsSeventeenToNineteenPushTheirListsByRole) {
  struct Case {
    int32_t command;
    uint32_t role;
    int8_t player;
    std::vector<uint32_t> ids;
  };
  for (const Case& c :
       {Case{17, 1, -1, {6, 8, 9}}, Case{17, 255, -1, {8}}, Case{17, 4, -1, {20, 8}},
        Case{18, 3, 0, {13, 22, 15}}, Case{18, 1, 0, {13, 15}}, Case{18, 2, -1, {}},
        Case{19, 1, -1, {}}, Case{19, 5, -1, {27, 17, 30}}}) {
    Put(4, c.player);
    EXPECT_EQ(Run(4, c.command, 0, c.role), 1);
    EXPECT_EQ(TakeMessages(), c.ids) << c.command << " " << c.role;
  }
  MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 99);
  for (int32_t command : {17, 18, 19}) {
    EXPECT_EQ(Run(4, command, 0, 2), 1);  // busy: used up without text
  }
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{99});
}

// --- Event 1's volley ----------------------------------------------------------------------------

class Type12VolleyTest : public Type12Test {
 protected:
  // Each thrower stands at an x of its own, so a launch is recognised by where it starts: 100 is
  // slot 16, 200 is slot 17 and 300 is slot 18. The script begins in state 2 with six launches to
  // go and its timer already at 0.
  Type12VolleyTest() {
    for (const auto& [slot, x] : {std::pair{16u, Fixed16(100)}, std::pair{17u, Fixed16(200)},
                                  std::pair{18u, Fixed16(300)}}) {
      At(slot, x);
    }
    for (uint32_t slot : {7u, 8u, 13u, 14u, 15u}) At(slot, Fixed16(1000));
    WithTask<StageType12Task1>(2);
    Block().commandCounter = 6;
    Block().tickCountdown = 0;
  }
  // The launches so far: the x each object started from.
  std::vector<int32_t> Launches() {
    std::vector<int32_t> xs;
    for (GuestAddr o : MadeSince(before_)) xs.push_back(O(o).body.position[0]);
    return xs;
  }
  // A member's initialiser runs after the base class constructor and before this class's own body.
  // The registry is therefore already set up when the list of objects is taken.
  std::vector<GuestAddr> before_ = Objects();
};

TEST_F(Type12VolleyTest, SixLaunchesInOrderTheFirstOnTheFirstIdlePass) {
  Step();
  ASSERT_EQ(Launches(), std::vector<int32_t>{Fixed16(200)});
  EXPECT_EQ(int32_t(Block().commandCounter), 5);
  int passes = 0;
  // The pass that finds the timer at 0 is the one that launches, so a timer of n costs n + 1 idle
  // passes. The same rule gives the 5 + 17 + 17 + 25 = 64 passes for the last four launches.
  while (Launches().size() == 1 && passes < 100) {
    Step();
    ++passes;
  }
  EXPECT_EQ(passes, 17);                   // timer 16: the 17th idle pass
  EXPECT_EQ(RunsIn(2), 5 + 17 + 17 + 25);  // after timers 4, 16, 16 and 24
  EXPECT_EQ(Launches(), (std::vector<int32_t>{Fixed16(200), Fixed16(300), Fixed16(100),
                                              Fixed16(300), Fixed16(200), Fixed16(100)}));
  EXPECT_EQ(Requested(), 3);
  EXPECT_EQ((std::tuple{A(0), A(1), A(2), A(8)}), (std::tuple{3, 3, 3, 7}));
}

TEST_F(Type12VolleyTest, SpeedsTruncateTowardZeroAndTheObjectsTakeTheirMarks) {
  const GuestAddr source = SlotFighter(g(), 17);
  // The distance to the target at 0 is -0x00C00010, and the flight is divided by 96. That gives
  // -131072.17 in raw units, which truncates to -0x00020000; rounding down would give one unit
  // more to the left.
  O(source).body.position[0] = 0x00C00010;
  O(SlotFighter(g(), 7)).body.position[0] = 0;
  Step();
  const std::vector<GuestAddr> made = MadeSince(before_);
  ASSERT_EQ(made.size(), 1u);
  const GameObject& o = O(made[0]);
  EXPECT_EQ(int32_t(o.body.velocity[0]), -0x00020000);
  EXPECT_EQ(int32_t(o.body.velocity[1]), Fixed16(-6));
  EXPECT_EQ(int32_t(o.body.velocity[2]), Fixed16(-0.5));  // (0 - 48.0) / 96
  EXPECT_EQ((std::tuple{o.actor.slotCopy, o.actor.team}), (std::tuple{uint8_t(31), uint8_t(16)}));
}

TEST_F(Type12VolleyTest, ABusyPrincipalHoldsTheTimerAndAGoneTargetIsPassedOverButCounted) {
  Block().commandCounter = 1;
  // With a busy check of -1 the timer must not move: it stays at 0 instead of falling to -1, and
  // the launch is kept for later.
  State().slotEntries[1] = -1;  // nobody to ask: the busy check answers -1
  Step();
  EXPECT_TRUE(Launches().empty());
  EXPECT_EQ(int32_t(Block().tickCountdown), 0);
  State().slotEntries[1] = 0;
  PlaceInSlot(14, 0);  // slot 14, aimed at twice, is gone at the last launch
  Step();
  EXPECT_TRUE(Launches().empty());
  // The launch at the empty slot makes no object but is still counted. Otherwise the counter would
  // stay at 1 and the script could not leave state 2.
  EXPECT_EQ(int32_t(Block().commandCounter), 0);
  EXPECT_EQ(Requested(), 3);
}

// --- Event 1's script ----------------------------------------------------------------------------

TEST_F(Type12Test, Event1PlacesItsCastInOrderAtItsPoints) {
  WithTask<StageType12Task1>(0);  // the view snapped to 2816.0
  EXPECT_EQ(int32_t(View().centreX), Fixed16(2816));
  // The centre is changed after the snap to show that the cast is placed around the view as it is
  // in this step. Slot 8 comes at 1000 + 48, slot 7 at 1000 + 176, and slots 9 and 10 at 1000 -
  // 64.
  View().centreX = Fixed16(1000);
  Step();
  const std::vector<Placed> want{{19, 8, Fixed16(1048), 0},
                                 {26, 7, Fixed16(1176), Fixed16(96)},
                                 {15, 9, Fixed16(936), Fixed16(-32)},
                                 {15, 10, Fixed16(936), Fixed16(80)},
                                 {49, 11, Fixed16(888), Fixed16(144)},
                                 {23, 13, Fixed16(1000), Fixed16(32)},
                                 {23, 14, Fixed16(1048), Fixed16(96)},
                                 {23, 15, Fixed16(1000), Fixed16(160)}};
  ExpectSpawned(want);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1, 101, 101, 101}));
  EXPECT_EQ(O(spawned_[2].fighter).small.boxLists, 16);
  EXPECT_EQ(O(spawned_[5].fighter).small.boxLists, 255);
  EXPECT_EQ((std::tuple{A(0), A(1), A(2), int32_t(Block().tickCountdown)}),
            (std::tuple{5, 5, 5, 64}));
  EXPECT_EQ(Requested(), 1);
}

TEST_F(Type12Test, Event1sSecondWaveWaitsForEachOfSlots13To15ButNotForTheThrowers) {
  for (uint32_t slot : {16u, 17u, 18u}) Put(slot);  // the throwers stay on
  for (uint32_t slot = 13; slot <= 15; ++slot) {
    SCOPED_TRACE(slot);
    // A new task for each slot starts state 3 afresh, and two passes show that the wait lasts. The
    // slot is emptied at the end so that the next round tests its own slot alone.
    WithTask<StageType12Task1>(3);
    Put(slot);
    Step();
    Step();
    EXPECT_EQ(Requested(), 3);
    EXPECT_TRUE(spawned_.empty());
    PlaceInSlot(slot, 0);
  }
  WithTask<StageType12Task1>(3);
  // The wave is placed from this centre: slots 19 and 12 at 1000 - 576 = 424, slot 20 at 1000 -
  // 544 = 456. The window then aims 128.0 to the right of the fighter in slot 12.
  View().centreX = Fixed16(1000);
  Step();
  EXPECT_EQ(Requested(), 4);
  const std::vector<Placed> want{{49, 19, Fixed16(424), 0},
                                 {49, 20, Fixed16(456), Fixed16(96)},
                                 {14, 12, Fixed16(424), Fixed16(96)}};
  ExpectSpawned(want);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(424 + 128));  // the slot-12 fighter's x
}

TEST_F(Type12Test, Event1FramesTheLeaderAndTheFirstFighterInState9) {
  // The leader stands at 256.0 and the first fighter at 128.0. Half their distance, 64.0 or
  // 0x00400000, becomes the window's target half width.
  const GuestAddr leader = At(7, 0x01000000);
  At(0, 0x00800000);
  WithTask<StageType12Task1>(9);
  Block().tickCountdown = 1;
  StageType12Task1::Step(g(), Task());  // the step alone: the run eases the window after it
  EXPECT_EQ(Requested(), 10);
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(Window().currentHalfWidth),
                        int32_t(Window().targetHalfWidth)}),
            (std::tuple{0x00900000, Fixed16(112), 0x00400000}));
  EXPECT_EQ((std::tuple{A(8), A(7), B(7), int32_t(Block().tickCountdown)}),
            (std::tuple{7, 14, 1, 64}));
  // With the leader at 0 the difference turns round, (0 - 128) / 2 = -64. The sign is kept; no
  // absolute value is taken.
  O(leader).body.position[0] = 0;
  WithTask<StageType12Task1>(9);
  Block().tickCountdown = 1;
  StageType12Task1::Step(g(), Task());
  EXPECT_EQ(int32_t(Window().targetHalfWidth), -0x00400000);
}

// --- Events 2 and 3 ------------------------------------------------------------------------------

TEST_F(Type12Test, Event2OpensTheRangeAndSendsTheSlot12FighterWithSound607) {
  HearSoundEffects();
  At(12, Fixed16(900));
  WithTask<StageType12Task2>(0);
  // State 0 saves this centre in slot 21's parameter word, from which state 4 takes it back at the
  // end of the fight. Slot 12 gets command 15 with B = 0, so its target comes from the view's
  // edge.
  Window().targetCentre = Fixed16(700);
  Step();
  EXPECT_EQ(
      (std::tuple{Requested(), A(12), B(12), B(21), int32_t(View().scrollRight), PlayedIds()}),
      (std::tuple{int16_t(1), 15, 0, Fixed16(700), 0x70000000, std::vector<int32_t>{607}}));
}

TEST_F(Type12Test, Event2CountsThePlayersGaugesForItsReinforcements) {
  struct Case {
    int16_t one, two;
    bool second;
    int32_t n;
  };
  // Each player adds by the share of the gauge left: more than half brings 3, exactly half brings
  // 1 and exactly a quarter brings 0. Two players above half add up, 3 + 3 = 6.
  for (const Case& c : {Case{60, 0, false, 3}, Case{50, 0, false, 1}, Case{25, 0, false, 0},
                        Case{60, 51, true, 6}}) {
    // Fighters left from the last case would occupy the slots, and the script passes over occupied
    // ones.
    for (uint32_t s = 13; s <= 18; ++s) PlaceInSlot(s, 0);
    spawned_.clear();
    Gauge(Put(1, 0), c.one, 100);
    if (c.second) Gauge(Put(2, 0), c.two, 100);
    State().slotEntries[2] = c.second ? 0 : -1;
    At(12, Fixed16(900));
    WithTask<StageType12Task2>(1);
    // Result word 6 belongs to slot 12. With it and the command word both at 1, the slot's command
    // counts as finished.
    TaskAs<StageType12Task2>().results[6] = 1;
    Block().commands[12] = 1;
    Step();
    // With no reinforcements due the script goes straight to state 4 without waiting for a wave:
    // it pushes message 10, sends slot 12 walking and centres the window on it.
    if (c.n == 0) {
      EXPECT_EQ(Requested(), 4);
      EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{10});
      EXPECT_EQ(A(12), 3);
      EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(900));
      continue;
    }
    EXPECT_EQ(Requested(), 2) << c.one;
    std::vector<uint32_t> want;
    for (int32_t k = 0; k < c.n; ++k) want.push_back(k % 2 ? 15 : 49);
    EXPECT_EQ(KindsSpawned(), want) << c.one;
    EXPECT_EQ(A(12), 10);
  }
}

TEST_F(Type12Test, Event2SkipsAnOccupiedSlotButCountsIt) {
  Gauge(Put(1, 0), 60, 100);
  At(12, Fixed16(900));
  const GuestAddr kept = Put(14);
  WithTask<StageType12Task2>(1);
  TaskAs<StageType12Task2>().results[6] = 1;
  Block().commands[12] = 1;
  Step();
  // Three are due, for slots 13 to 15. The occupied slot 14 uses up one of them, but the kinds
  // alternate over the fighters really made: slot 15 gets kind 15, where an undisturbed run would
  // give it 49.
  EXPECT_EQ(KindsSpawned(), (std::vector<uint32_t>{49, 15}));
  EXPECT_EQ(spawned_[0].fighter, SlotFighter(g(), 13));
  EXPECT_EQ(spawned_[1].fighter, SlotFighter(g(), 15));
  EXPECT_EQ(SlotFighter(g(), 14), kept);
  EXPECT_EQ(SlotFighter(g(), 16), 0u);
}

TEST_F(Type12Test, Event2TestsTheWindowOnlyAfterTheFade) {
  image().F32(kStageMusicLevelPerPass, 1.0f / 128);
  WithTask<StageType12Task2>(4);
  Block().tickCountdown = 2;
  MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 99);
  Step();
  Step();
  EXPECT_EQ(int32_t(Block().tickCountdown), 0);
  EXPECT_EQ(Requested(), 4);  // the window is still busy
  Step();
  EXPECT_EQ(Requested(), 4);
  // Stands in for the centre that state 0 saved. It is planted while the window is still busy, and
  // the window's target takes it in the step that leaves state 4.
  Block().parameters[21] = Fixed16(444);
  TakeMessages();
  Step();
  EXPECT_EQ(Requested(), 5);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(444));
}

TEST_F(Type12Test, EachEventStartsItsOwnMusicTrack) {
  struct Case {
    const char* event;
    std::function<void()> with;
    int16_t next;
    int32_t track;
  };
  // Events 1 and 2 once the window rests and the music has faded out, event 3 at once.
  const Case cases[] = {{"event 1", [this] { WithTask<StageType12Task1>(5); }, 6, 10},
                        {"event 2", [this] { WithTask<StageType12Task2>(4); }, 5, 5},
                        {"event 3", [this] { WithTask<StageType12Task3>(1); }, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Set to -1 so that the track read afterwards must have been started by this case and not left
    // over from the one before.
    g().set_u32(kCurrentMusicTrack, uint32_t(-1));
    Block().tickCountdown = 0;
    c.with();
    Step();
    EXPECT_EQ(Requested(), c.next);
    EXPECT_EQ(g().s32(kCurrentMusicTrack), c.track);
    TakeMessages();
  }
}

TEST_F(Type12Test, Event3BringsRoleZeroBackOnlyWhenItsSlotIsEmpty) {
  HearSoundEffects();
  View().edgeLeft = Fixed16(3000);
  // The occupied case must come first, because the list of played sounds is not emptied between
  // the rounds and the second one adds 1005 to it.
  for (bool empty : {false, true}) {
    spawned_.clear();
    PlaceInSlot(1, 0);
    if (!empty) Put(1, 0);
    WithTask<StageType12Task3>(2);
    Step();
    EXPECT_EQ(Requested(), 3);
    EXPECT_EQ((std::tuple{A(12), B(12)}), (std::tuple{3, Fixed16(3000)}));
    if (empty) {
      ASSERT_EQ(KindsSpawned(), std::vector<uint32_t>{1});
      EXPECT_EQ(SlotFighter(g(), 1), spawned_[0].fighter);
      // The returning fighter enters 128.0 left of the view's edge, 3000 - 128 = 2872.
      EXPECT_EQ(int32_t(O(spawned_[0].fighter).body.position[0]), Fixed16(2872));
      EXPECT_EQ(PlayedIds(), std::vector<int32_t>{1005});
    } else {
      EXPECT_TRUE(spawned_.empty());
      EXPECT_TRUE(PlayedIds().empty());
    }
  }
}

TEST_F(Type12Test, Event3EndsAfter32PassesOfTheRestingBanner) {
  State().difficulty = 1;
  // Each kind's entry is a 16-bit code, two bytes apart. Giving both kinds their own number as
  // code lets Marked look for them under the kind itself.
  for (uint32_t kind : {14u, 26u}) image().U16(kKindProgressCodes + 2 * kind, uint16_t(kind));
  WithTask<StageType12Task3>(7);
  Block().tickCountdown = 32;
  S().banner.state.current = 3;
  Step();
  EXPECT_EQ(int32_t(Block().tickCountdown), 32);  // the banner still shows
  S().banner.state.current = kBannerIdle;
  EXPECT_EQ(RunsIn(7), 32);
  EXPECT_EQ(Requested(), 8);
  EXPECT_EQ(State().scriptByte945, -1);
  EXPECT_TRUE(Marked(26));
  EXPECT_TRUE(Marked(14));
  // State 8 has just been requested. One more pass makes it the current state, which the finished
  // test looks at.
  Step();
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), Task(), StageTask::kSlotIsFinished), 1u);
}

TEST_F(Type12Test, Event3WaitsForSlot12ToEmptyAfterTheSequence) {
  const GuestAddr held = At(12, Fixed16(10));
  WithTask<StageType12Task3>(5);
  // The command word alone says finished, yet the script stays in state 5 as long as the fighter
  // is there. Moving on needs the slot itself to be empty.
  Block().commands[12] = 1;
  Step();
  EXPECT_EQ(Requested(), 5);
  PlaceInSlot(12, 0);
  (void)held;
  Step();
  EXPECT_EQ(Requested(), 6);
  EXPECT_EQ((std::tuple{A(1), A(2)}), (std::tuple{19, 19}));
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type12Rows, EveryRowWhole) {
  // Slot 0 and the five principals, then each event's own slots (role 255) into result word 6
  // on, or run with their answers dropped (-1).
  const auto cast = WithPrincipals({{-1, 7, 255, 6}, {-1, 8, 255, 7}});
  // Slots 13 to 18 take up to six reinforcements, and 19 and 20 hold the two kind 49 fighters of
  // event 1's second wave. Their commands must still be run during event 2, but the script waits
  // for slot 12's answer alone.
  const auto gauge = WithPrincipals({{-1, 12, 255, 6},
                                     {-1, 13, 255, -1},
                                     {-1, 14, 255, -1},
                                     {-1, 15, 255, -1},
                                     {-1, 16, 255, -1},
                                     {-1, 17, 255, -1},
                                     {-1, 18, 255, -1},
                                     {-1, 19, 255, -1},
                                     {-1, 20, 255, -1}});
  const auto closing = WithPrincipals({{-1, 12, 255, 6}, {-1, 8, 255, 7}});
  // clang-format off
  // Event 1 builds its task itself (the view snapped, PlayWork's x range), so its row names no
  // constructor; event 3's fades the music over 112 passes.
  const EventTaskRow<StageType12Task1> task1[] = {
      {.construct = 0, .run = 0x825899E8, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = cast, .step = StageType12Task1::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType12Task2> task2[] = {
      {.construct = 0x82586CB8, .run = 0x82589B40, .table = 0x8232F368, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = gauge, .step = StageType12Task2::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType12Task3> task3[] = {
      {.construct = 0x82586D20, .run = 0x82589D00, .table = 0x8232F374, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 112, .watched = closing, .step = StageType12Task3::Step, .upkeep = nullptr}};
  // In guest address order; event 3's script alone ends the stage (its outcome byte), so its task
  // is asked for again when it could not be made.
  const SpawnerRow spawners[] = {
      {.event = 3, .size = 80, .construct = StageType12Task3::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x82586E28},
      {.event = 1, .size = 80, .construct = StageType12Task1::Construct, .wait = StageType12::DelayRunning,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x82586F30},
      {.event = 2, .size = 76, .construct = StageType12Task2::Construct, .wait = StageType12::HoldsAboveEighth,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x82587010},
  };
  // The phase is the event number less one. A phase missing from this list makes no task.
  const EventPhaseRow phases[] = {
      {0, StageType12::SpawnEventTask1}, {1, StageType12::SpawnEventTask2}, {2, StageType12::SpawnEventTask3}};
  const StageTypeRow stage[] = {
      {.construct = 0x82586B48, .deletingDestructor = 0x82586DC8, .advanceEvents = 0x82589E58, .dispatch = 0, .table = 0x8232F2E0,
       .depthMax = -1, .phases = phases}};
  // Both controllers' think: dropped in state 3, resting while an event runs; kind 50's constructor.
  const StageControllerRow think[] = {
      {.construct = 0, .think = 0x82589790, .retreatStep = 0, .table = 0, .base = nullptr, .end = 3, .restsInEvents = true,
       .retreat = {0, 0, 0}}};
  const StageControllerRow kind50[] = {
      {.construct = 0x82586EE0, .think = 0, .retreatStep = 0, .table = 0x8232F380, .base = ControllerKind08::Construct, .end = 0,
       .restsInEvents = true, .retreat = {0, 0, 0}}};
  // Four of these answers, the type number 12 and the tables at 0x8232F458, 0x82921F10 and
  // 0x8232F5D8, are also expected by the test of the class and its getters, so a change has to be
  // made in both places.
  const DataGetterRow getters[] = {
      {0x82586B88, GetterAnswer::kConstant, 12},        {0x82586B90, GetterAnswer::kAddress, 0x8232F458},
      {0x82586BA0, GetterAnswer::kAddress, 0x8232F460}, {0x82586BB0, GetterAnswer::kAddress, 0x8232F470},
      {0x82586BC0, GetterAnswer::kAddress, 0x8232F488}, {0x82586BD0, GetterAnswer::kAddress, 0x82921F04},
      {0x82586BE0, GetterAnswer::kAddress, 0x82921F10}, {0x82586BF0, GetterAnswer::kAddress, 0x8232F4A0},
      {0x82586C00, GetterAnswer::kAddress, 0x8232F5D8}};
  // clang-format on
  ExpectStageRowsWhole(StageType12Task1::kRow, task1);
  ExpectStageRowsWhole(StageType12Task2::kRow, task2);
  ExpectStageRowsWhole(StageType12Task3::kRow, task3);
  ExpectStageRowsWhole(StageType12::kSpawners, spawners);
  ExpectStageRowsWhole(StageType12::kRow, stage);
  ExpectStageRowsWhole(StageType12Controller::kRow, think);
  ExpectStageRowsWhole(StageType12ControllerKind50::kRow, kind50);
  ExpectStageRowsWhole(kStageType12Getters, getters);
}

}  // namespace
}  // namespace qf::test
