// Stage type 1: the slot commands, event 1 from its opening to its end with scripted arrivals, the
// exit phase, the first principal fighter's upkeep and the stage's kind-49 controller.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "fighters/kind01/controller_kind02.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/finished_tests.h"
#include "stages/types_00_06/stage_type_01.h"
#include "stages/types_00_06/stage_type_01_controllers.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

constexpr int32_t kT = Fixed16(1024);  // the scroll target the tests set

class Type01Test : public StageTypeTest {
 protected:
  Type01Test() {
    MakeStage(StageType01::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType01::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType01::AdvanceEventsAddress},
               {GamePlayScene::kSlotCreateController, StageType01::CreateStageControllerAddress},
               {Stage::kSlotSetSlotValue, StageType01::RunSlotCommandAddress}},
              {{StageType01Task1::kVTable,
                {{StageTask::kSlotRun, StageType01Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<8>}}}});
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    Window().targetCentre = kT;
    // No players chose a character (their bytes are the slots' player bytes too).
    for (auto& e : State().slotEntries) e = -1;
  }
  int32_t Run(uint32_t slot, uint32_t role) {
    return StageType01::RunSlotCommand(g(), stage_, int32_t(slot), role);
  }
  void Command(uint32_t slot, int32_t a, int32_t b = 0) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
  }
  int32_t X(GuestAddr f) { return O(f).body.position[0]; }
  int32_t Z(GuestAddr f) { return O(f).body.position[2]; }
};

TEST_F(Type01Test, EmptySlotsAndRestStatesDoNothing) {
  EXPECT_EQ(Run(3, 1), -1);
  GuestAddr f = Put(3);
  for (int32_t a : {0, 1, 10, -5}) {
    Command(3, a);
    EXPECT_EQ(Run(3, 1), a);
  }
  EXPECT_TRUE(SlotOrder().empty());
  (void)f;
}

TEST_F(Type01Test, WalkAndPoseWaitForAnIdleFighter) {
  GuestAddr f = Put(3);
  for (auto [command, slot, arg] : {std::tuple{2, stage_fighter::kSlotWalkToX, 0x123456},
                                    std::tuple{3, stage_fighter::kSlotPose, 4}}) {
    SCOPED_TRACE(command);
    slot_calls_.clear();
    AnswerConst(Fighter::kSlotActionNumber, 3);
    Command(3, command, 0x123456);
    EXPECT_EQ(Run(3, 1), command);
    EXPECT_TRUE(SlotOrder().empty());
    AnswerConst(Fighter::kSlotActionNumber, 16);
    EXPECT_EQ(Run(3, 1), 1);
    EXPECT_EQ(A(3), 1);
    EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{slot}));
    EXPECT_EQ(CallsOf(slot)[0].r4, uint32_t(arg));
    EXPECT_EQ(CallsOf(slot)[0].fighter, f);
  }
}

TEST_F(Type01Test, PlacingPutsTheFighterRelativeToTheTargetAndHandsOverToTheWalk) {
  struct Case {
    const char* what;
    uint32_t slot;
    int8_t player;
    uint32_t role;
    int32_t x, z;  // where it stands after the place
  };
  constexpr int32_t kFrom = 0x777, kFromZ = 0x999;
  const Case cases[] = {
      {"slot 3", 3, -1, 4, kT + Fixed16(112), Fixed16(96)},
      {"slot 2", 2, -1, 2, kT - Fixed16(112), Fixed16(96)},
      {"slot 10", 10, -1, 255, kT - Fixed16(80), Fixed16(192)},
      {"slot 11", 11, -1, 255, kT - Fixed16(128), Fixed16(96)},
      {"slot 6 keeps its place", 6, -1, 0, kFrom, kFromZ},
      {"slot 7 keeps its place", 7, -1, 0, kFrom, kFromZ},
      {"a player's slot 9: 512.0 left", 9, 0, 255, kT - Fixed16(512), 0},
      {"a player's slot 7: 512.0 left", 7, 1, 0, kT - Fixed16(512), kFromZ},
      {"role 1: 512.0 left", 4, -1, 1, kT - Fixed16(512), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuestAddr f = Put(c.slot, c.player);
    O(f).body.position[0] = kFrom;
    O(f).body.position[2] = kFromZ;
    O(f).actor.areaFlags = 9;
    Command(c.slot, 4);
    EXPECT_EQ(Run(c.slot, c.role), 2);
    EXPECT_EQ(X(f), c.x);
    EXPECT_EQ(Z(f), c.z);
    EXPECT_EQ(O(f).actor.areaFlags, 0);
    EXPECT_EQ(A(c.slot), 2);
    EXPECT_EQ(B(c.slot), kT);
  }
}

TEST_F(Type01Test, Role3TakesSlot6WithIt) {
  GuestAddr f = Put(3), companion = Put(6);
  O(f).body.position[1] = 0x1234;
  Command(3, 4);
  Run(3, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(int32_t(O(companion).body.position[k]), int32_t(O(f).body.position[k]));
  }
  // Without a fighter in slot 6 the place is made all the same.
  PlaceInSlot(6, 0);
  Command(3, 4);
  EXPECT_EQ(Run(3, 3), 2);
}

TEST_F(Type01Test, EntranceWithOnlyCharacterOneLaunchesAtOnceWithTheKindsSound) {
  HearSoundEffects();
  State().slotEntries[1] = 1;  // player 1 chose character 1, player 2 is absent: N = 1
  struct Case {
    uint8_t kind;
    bool kindRecord;
    std::vector<PlayedEffect> played;
  };
  const Case cases[] = {
      {1, true, {{697, 0}}},
      {5, true, {{353, 0}}},
      {7, false, {{946, 0}}},
      {6, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    GuestAddr f = Put(3);
    O(f).body.kind = c.kind;
    if (c.kindRecord) Kind(NewKindRecord(f)).plain.gravity = 0x2800;
    slot_calls_.clear();
    size_t before = Played().size();
    Command(3, 5);
    EXPECT_EQ(Run(3, 1), 6);
    EXPECT_EQ(A(3), 6);
    EXPECT_EQ(B(3), 0);
    EXPECT_EQ(int32_t(Block().commandCounter), 1);
    EXPECT_EQ(X(f), Fixed16(1024));
    EXPECT_EQ(int32_t(O(f).body.position[1]), Fixed16(-336));
    EXPECT_EQ(Z(f), Fixed16(192));
    // A fighter without a kind record falls without gravity.
    EXPECT_EQ(int32_t(O(f).body.acceleration[1]), c.kindRecord ? 0x2800 : 0);
    EXPECT_EQ(int32_t(O(f).body.acceleration[2]), Fixed16(192));
    EXPECT_EQ(O(f).actor.command, 18);
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{Fighter::kSlotRequestAction, Fighter::kSlotFallStarted}));
    EXPECT_EQ(CallsOf(Fighter::kSlotRequestAction)[0].r4, 27u);
    EXPECT_EQ(std::vector<PlayedEffect>(Played().begin() + long(before), Played().end()), c.played);
  }
}

TEST_F(Type01Test, EntranceOfAPairWaitsForTheTaskCounter) {
  State().slotEntries[1] = 0;  // player 1 plays slot 1 with character 0
  State().slotEntries[2] = 3;  // player 2 plays slot 2 with character 3: N = 3
  const GuestAddr task = Alloc(sizeof(StageType01Task1));
  S().eventTask = task;
  GuestAddr waiting = Put(1, 0), leading = Put(2, 3), unplayed = Put(4);
  // Bit 2 of the option word off: slot 1 waits, slot 2 leads.
  g().ref<StageTask>(task).runs = 47;
  Command(1, 5);
  EXPECT_EQ(Run(1, 2), 5);
  EXPECT_EQ(B(1), 0);
  Command(2, 5);
  EXPECT_EQ(Run(2, 3), 6);
  EXPECT_EQ(O(leading).body.facing, 1);
  EXPECT_EQ(B(2), 1);
  // The unplayed role-1 fighter waits 96 ticks.
  Command(4, 5);
  EXPECT_EQ(Run(4, 1), 5);
  g().ref<StageTask>(task).runs = 48;
  EXPECT_EQ(Run(1, 2), 6);
  EXPECT_EQ(B(1), 1);
  EXPECT_EQ(O(waiting).body.facing, 0);
  EXPECT_EQ(Run(4, 1), 5);
  g().ref<StageTask>(task).runs = 96;
  EXPECT_EQ(Run(4, 1), 6);
  EXPECT_EQ(B(4), 0);
  EXPECT_EQ(int32_t(Block().commandCounter), 3);
  // With the bit on, slot 2 waits and slot 1 leads.
  State().words[4] = 4;
  g().ref<StageTask>(task).runs = 0;
  Command(1, 5);
  EXPECT_EQ(Run(1, 2), 6);
  Command(2, 5);
  EXPECT_EQ(Run(2, 3), 5);
  // A fighter of no role and no player is done at once.
  Command(4, 5);
  EXPECT_EQ(Run(4, 255), 1);
  (void)unplayed;
}

TEST_F(Type01Test, EndOfEntranceAndDelayedStart) {
  Put(8);
  Command(8, 6, 1);
  EXPECT_EQ(Run(8, 255), 3);
  EXPECT_EQ(A(8), 3);
  Command(8, 6, 0);
  EXPECT_EQ(Run(8, 255), 1);
  Command(8, 7, 2);
  EXPECT_EQ(Run(8, 255), 7);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(Run(8, 255), 1);
  EXPECT_EQ(B(8), 0);
  EXPECT_EQ(CallsOf(Fighter::kSlotRequestAction).at(0).r4, 88u);
  // A delay of 0 is already past: the count goes below 0 and never fires.
  slot_calls_.clear();
  Command(8, 7, 0);
  EXPECT_EQ(Run(8, 255), 7);
  EXPECT_EQ(Run(8, 255), 7);
  EXPECT_EQ(B(8), -2);
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type01Test, LeavingByRoleAndRemovalAtTheBound) {
  HearSoundEffects();
  View().edgeRight = Fixed16(600);
  GuestAddr player = Put(1, 0);
  Command(1, 8);
  EXPECT_EQ(Run(1, 1), 1);
  EXPECT_EQ(O(player).actor.areaExempt, 0);
  for (uint32_t role : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(role);
    GuestAddr f = Put(3);
    O(f).body.facing = 1;
    O(f).body.position[2] = Fixed16(96);
    slot_calls_.clear();
    Command(3, 8);
    EXPECT_EQ(Run(3, role), 9);
    EXPECT_EQ(A(3), 9);
    EXPECT_EQ(O(f).body.facing, 0);
    EXPECT_EQ(O(f).actor.areaExempt, 1);
    if (role == 3 || role == 5) {
      EXPECT_EQ(CallsOf(Fighter::kSlotRequestAction).at(0).r4, 23u);
      EXPECT_EQ(int32_t(O(f).body.velocity[0]), role == 3 ? Fixed16(5) : Fixed16(4));
    } else {
      const auto walk = CallsOf(Fighter::kSlotDepthMove);
      ASSERT_EQ(walk.size(), 1u);
      EXPECT_EQ(walk[0].r4, uint32_t(Fixed16(792)));
      EXPECT_EQ(walk[0].r5, uint32_t(Fixed16(96)));
    }
    if (role == 4) {
      EXPECT_EQ(int32_t(O(f).body.acceleration[0]), Fixed16(1));
      EXPECT_EQ(Played().back().id, 988);
    }
  }
  GuestAddr f = Put(3);
  Command(3, 9);
  O(f).body.position[0] = Fixed16(728) - 1;
  EXPECT_EQ(Run(3, 255), 9);
  EXPECT_EQ(O(f).finished, 0);
  O(f).body.position[0] = Fixed16(728);  // exactly at the bound: removed
  EXPECT_EQ(Run(3, 255), 10);
  EXPECT_EQ(O(f).finished, 1);
  EXPECT_EQ(Run(3, 255), 10);
}

// --- Event 1 -------------------------------------------------------------------------------------

class Type01EventTest : public Type01Test {
 protected:
  Type01EventTest() {
    for (uint32_t slot = 1; slot <= 5; ++slot) party_.push_back(Put(slot));
    State().slotEntries[1] = 0;  // player 1 plays slot 1 (character 0)
    View().centreX = Fixed16(300);
    View().scrollLeft = Fixed16(40);
  }
  Stage& St() { return S(); }
  GuestAddr Task() { return S().eventTask; }
  int16_t Step() { return g().ref<StageTask>(Task()).step.current; }
  int16_t Pending() { return g().ref<StageTask>(Task()).step.pending; }
  // The party's commands settle: every principal back at rest.
  void PartySettles() {
    for (uint32_t slot = 1; slot <= 5; ++slot) Command(slot, 1);
  }
  std::vector<GuestAddr> party_;
};

TEST_F(Type01EventTest, TheFirstTickMakesTheTaskAndRunsItsOpening) {
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(Step(), 0);  // the opening ran; the next state is requested
  EXPECT_EQ(int32_t(Window().targetCentre), kT);
  EXPECT_EQ(int32_t(Window().currentCentre), kT);
  EXPECT_EQ(int32_t(View().centreX), kT);
  for (uint32_t slot = 1; slot <= 5; ++slot) EXPECT_EQ(A(slot), 4) << slot;
}

TEST_F(Type01EventTest, NoMemoryForTheTaskTriesAgainNextTickWithNoEventNumber) {
  heap().FailAll(true);
  Tick();
  Tick();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}),
            (std::tuple{int16_t(0), 0u, 0}));
  EXPECT_NE(State().scriptByte947, 0xFF);
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
}

TEST_F(Type01EventTest, TheEventFromItsOpeningToItsEnd) {
  S().stageFader.idle = 0;
  Tick();  // state 0; its placing commands run on the next tick
  Tick();  // state 1 waits for the fade
  EXPECT_EQ(Step(), 1);
  for (uint32_t slot = 1; slot <= 5; ++slot) EXPECT_EQ(A(slot), 2) << slot;  // placed, walking
  S().stageFader.idle = 1;
  g().ref<StageTask>(Task()).runs = 50;
  Tick();
  EXPECT_EQ(Step(), 1);
  Tick();  // state 1 acted at the previous tick's step: the entrance and the counter restarted
  EXPECT_EQ(Step(), 2);
  // State 2 waits while any principal is not at rest (the entrance runs).
  Ticks(3);
  EXPECT_EQ(Step(), 2);
  PartySettles();
  Tick();  // state 2 acts (the state a step requests is entered at the next tick's step)
  EXPECT_EQ(Pending(), 3);
  for (uint32_t slot : {8u, 9u, 10u, 11u}) EXPECT_EQ(A(slot), 4) << slot;
  for (uint32_t slot = 1; slot <= 5; ++slot) {
    EXPECT_EQ(A(slot), 2) << slot;
    EXPECT_EQ(B(slot), Fixed16(40)) << slot;
  }
  EXPECT_EQ(int32_t(Window().targetCentre), kT - Fixed16(512));
  // State 3: the scroll of 512.0 arrives after 64 eases of 8.0, the first in the run of state 2.
  Ticks(63);
  EXPECT_EQ(Pending(), 3);
  Tick();
  EXPECT_EQ(Pending(), 4);
  EXPECT_EQ((std::vector<int32_t>{B(8), B(9), B(10), B(11)}),
            (std::vector<int32_t>{1, 56, 48, 52}));
  for (uint32_t slot : {8u, 9u, 10u, 11u}) EXPECT_EQ(A(slot), 7) << slot;
  // State 4 acts in the 104th run after the run of state 3.
  Ticks(103);
  EXPECT_EQ(Pending(), 4);
  EXPECT_EQ(int32_t(Window().targetCentre), kT - Fixed16(512));
  Tick();
  EXPECT_EQ(Pending(), 5);
  EXPECT_EQ(int32_t(Window().targetCentre), kT);
  Ticks(63);
  EXPECT_TRUE(TakeMessages().empty());
  Tick();
  EXPECT_EQ(Pending(), 6);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  Tick();
  EXPECT_EQ(Pending(), 7);
  EXPECT_EQ(A(1), 1);  // principal 0 gets no command
  for (uint32_t slot = 2; slot <= 5; ++slot) EXPECT_EQ(A(slot), 8) << slot;
  // State 7: principal 0 is played, so it gets no controller; the event ends and the task goes
  // in the same tick.
  EXPECT_EQ(State().stageEvent, 1);
  Tick();
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(View().depthMax, 300);
  EXPECT_TRUE(CallsOf(Fighter::kSlotBeforeThink).empty());
  EXPECT_EQ(Phase(), 0);
  // The enemy group (kinds 49 and 15 in slots 8 .. 11) holds the phase until it is gone.
  for (uint32_t slot : {8u, 9u, 10u, 11u}) EXPECT_NE(HandleGet(g(), GameStateSlotHandle(slot)), 0u);
  Tick();
  EXPECT_EQ(Phase(), 0);
  for (uint32_t slot : {8u, 9u, 10u, 11u}) HandleRelease(g(), GameStateSlotHandle(slot), 0);
  Tick();  // the task gone and slots 8 .. 31 empty: phase 1
  EXPECT_EQ(Phase(), 1);
  EXPECT_EQ(State().scriptByte947, 0xFF);
}

TEST_F(Type01EventTest,
       TheEndHandsAnUnplayedFirstPrincipalToTheStageControllerAndSkipsAMissingOne) {
  State().slotEntries[1] = -1;
  State().slotEntries[2] = 0;  // someone plays, so the busy query answers 0
  // A controller already drives the first principal (so the upkeep only fills its gauge).
  HandleRelease(g(), rex::AddrOf(party_[0], &GameObject::controlLink), NewController(party_[0], 0));
  Tick();
  g().ref<StageTask>(Task()).step.pending = 7;
  Tick();
  EXPECT_EQ(Task(), 0u);
  const GuestAddr c = HandleGet(g(), rex::AddrOf(party_[0], &GameObject::controlLink));
  ASSERT_NE(c, 0u);
  EXPECT_EQ(uint32_t(g().ref<FighterController>(c).base.vtable), StageType01Controller49::kVTable);
  EXPECT_EQ(uint32_t(g().ref<StageType01Controller49>(c).stage), stage_);
  EXPECT_EQ(O(party_[0]).actor.areaExempt, 1);
  // No fighter in principal slot 0: no controller, the event still ends. (Emptied once the
  // event's first step, which brings the principals back, has run.)
  S().stepLatch.pending = 0;
  S().stepLatch.first = 1;
  Tick();
  ASSERT_NE(Task(), 0u);
  PlaceInSlot(1, 0);
  g().ref<StageTask>(Task()).step.pending = 7;
  slot_calls_.clear();
  Tick();
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_TRUE(CallsOf(Fighter::kSlotBeforeThink).empty());
}

// --- Phase 1 and the upkeep --------------------------------------------------------------------

TEST_F(Type01Test, ThePhaseOfTheExitWaitsForTheScriptTheEnemiesAndAFighterFarRight) {
  const GuestAddr script = Alloc(sizeof(StageScriptTask));
  S().scriptTask = script;
  S().stepLatch.pending = 1;
  State().difficulty = 1;
  GuestAddr right = Put(2);
  O(right).body.position[0] = Fixed16(2560) - 1;
  image().U16(kKindProgressCodes + 2 * 49, 3);  // kind 49's bit: bit 3 of the first word
  auto marked = [&] { return (uint32_t(ProgressDataView(g()).kindBits[0]) >> 3) & 1; };
  g().ref<StageScriptTask>(script).recordIndex = 2;
  Tick();
  EXPECT_EQ(Phase(), 1);
  EXPECT_EQ(marked(), 0);
  g().ref<StageScriptTask>(script).recordIndex = 3;
  GuestAddr enemy = Put(8);
  Tick();
  EXPECT_EQ(marked(), 0);
  PlaceInSlot(8, 0);
  Tick();
  EXPECT_EQ(marked(), 1);
  EXPECT_EQ(Phase(), 1);
  O(right).body.position[0] = Fixed16(2560);
  Tick();
  EXPECT_EQ(State().scriptByte945, -1);
  Tick();
  EXPECT_EQ(Phase(), 2);
  (void)enemy;
}

TEST_F(Type01Test, UpkeepOfTheFirstPrincipal) {
  GuestAddr f = Put(1);
  auto& a = O(f).actor;
  a.gaugeAMax = 90;
  a.gaugeBMax = 80;
  a.gaugeCMax = 70;
  O(f).body.spawnValue = 12;
  // Driven by a controller: gauge A only.
  GuestAddr c = NewController(f, 0);
  HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), c);
  S().stepLatch.pending = 2;
  Tick();
  EXPECT_EQ(int16_t(a.gaugeA), 90);
  EXPECT_EQ(int16_t(a.gaugeB), 0);
  EXPECT_TRUE(SlotOrder().empty());
  // Unplayed without a controller: reset and handed to controller kind 2.
  HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), 0);
  a.gaugeA = 0;
  a.secondRange = 1;
  Tick();
  EXPECT_EQ(int16_t(a.gaugeA), 90);
  EXPECT_EQ(int16_t(a.gaugeB), 80);
  EXPECT_EQ(int16_t(a.gaugeC), 70);
  EXPECT_EQ(int16_t(O(f).body.spritePage), 12);
  EXPECT_EQ(a.secondRange, 0);
  EXPECT_EQ(a.areaExempt, 1);
  EXPECT_EQ(O(f).small.boxLists, 255);
  EXPECT_EQ(a.playerIndex, 255);
  EXPECT_EQ(a.command, 9);
  EXPECT_EQ(CallsOf(Fighter::kSlotRequestAction).at(0).r4, 105u);
  EXPECT_EQ(CallsOf(Fighter::kSlotBeforeThink).size(), 1u);  // ControllerFactory ran
  // A player's fighter is left alone.
  slot_calls_.clear();
  State().slotEntries[1] = 0;
  a.gaugeB = 0;
  Tick();
  EXPECT_EQ(int16_t(a.gaugeB), 0);
  EXPECT_TRUE(SlotOrder().empty());
}

// --- The stage's controller ----------------------------------------------------------------------

TEST_F(Type01Test, OnlyKind49MakesAControllerAndItsBaseMustBeBuilt) {
  for (uint32_t kind : {48u, 50u, 2u}) {
    EXPECT_EQ(StageType01::CreateStageController(g(), stage_, kind), 0u);
  }
  heap().FailAll(true);
  EXPECT_EQ(StageType01::CreateStageController(g(), stage_, 49), 0u);
  heap().FailAll(false);
  EXPECT_EQ(StageType01::CreateStageController(g(), stage_, 48), 0u);
  // The base built, then the stage word and the class's table over the base's.
  const GuestAddr c = StageType01::CreateStageController(g(), stage_, 49);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(uint32_t(g().ref<StageType01Controller49>(c).stage), stage_);
  EXPECT_EQ(uint32_t(g().ref<FighterController>(c).base.vtable), StageType01Controller49::kVTable);
}

TEST_F(Type01Test, TheControllerThinksAsItsBaseThenWalksRightShortOfTheRangesEnd) {
  GuestAddr f = Put(1);
  const GuestAddr c = NewController(f, 0);
  View().scrollRight = Fixed16(1000);
  struct Case {
    int32_t x;
    uint32_t inputBefore, inputAfter;
  };
  const Case cases[] = {
      {Fixed16(850) - 1, 0, Fighter::kInputRight},
      {Fixed16(850), 0, 0},  // at the bound: no walk
      {0, Fighter::kInputLeft, Fighter::kInputLeft},
  };
  for (const Case& k : cases) {
    O(f).body.position[0] = k.x;
    F(f).input.pad.held = k.inputBefore;
    // The base's think answers 1.
    EXPECT_EQ(StageType01Controller49::Update(g(), c), 1u);
    EXPECT_EQ(uint32_t(F(f).input.pad.held), k.inputAfter);
  }
  // The controller's fighter gone: the base's think only.
  PlaceInSlot(1, 0);
  HandleRelease(g(), rex::AddrOf(c, &FighterController::fighter), 0);
  EXPECT_EQ(StageType01Controller49::Update(g(), c), 1u);
}

}  // namespace
}  // namespace qf::test
