// Stage type 10: the class and its controller maker, the two phases, both event scripts with
// event 1's fades and branches, the slot commands, and the stage's own kind-49 controller.
#include <gtest/gtest.h>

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
#include "stages/types_07_13/stage_type_10.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// 1/128 is a power of two, so a float holds products such as 112 * kStep = 0.875 exactly and the
// tests can compare levels for plain equality.
constexpr float kStep = 1.0f / 128;

class Type10Test : public StageTypeTest {
 protected:
  Type10Test() {
    // The controller's table is filled in here because MakeStage below receives just the tables of
    // the stage and its two tasks. Without these two entries a virtual think or step on a kind-49
    // controller would have no routine to reach.
    image().U32(StageType10ControllerKind49::kVTable + 4 * FighterController::kSlotThink,
                StageType10ControllerKind49::ThinkAddress);
    image().U32(StageType10ControllerKind49::kVTable + 4 * StageController::kSlotStep,
                StageType10ControllerKind49::StepAddress);
    MakeStage(StageType10::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType10::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType10::AdvanceEventsAddress},
               {GamePlayScene::kSlotCreateController, StageType10::CreateStageControllerAddress},
               {Stage::kSlotSetSlotValue, StageType10::InterpretSlotCommandsAddress}},
              {{StageType10Task8::kVTable,
                {{StageTask::kSlotRun, StageType10Task8::RunAddress},
                 {StageTask::kSlotIsFinished, StageType10Task8::IsFinishedAddress}}},
               {StageType10Task1::kVTable,
                {{StageTask::kSlotRun, StageType10Task1::RunAddress},
                 {StageTask::kSlotIsFinished, StageType10Task1::IsFinishedAddress}}}},
              sizeof(StageType10));
    // Gives the five principal slots the distinct values 1 to 5.
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    // Entries start at -1 and entry 1 is then set to 0, so the order of these two lines matters:
    // swapped, the loop would wipe out the one player.
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // a player: with nobody busy the busy check answers 0
    // Drains what the set-up may have queued, so that the first TakeMessages in a test returns
    // that test's own messages.
    TakeMessages();
    ObjectRegistry::Init(g(), 2);
    AttachedDisplaySystemInit(g());
    for (uint32_t kind : {15u, 19u}) {
      // The fake constructor writes the fixture's table into the new block and notes kind and
      // address in order of construction. r3 carries the object in and is left untouched, so the
      // caller gets the same address back.
      Fake(kFighterKindClasses[kind].constructor, [this, kind](Guest t) {
        t.set_u32(t.ctx.r3.u32, vtable_);
        spawned_.push_back({kind, t.ctx.r3.u32});
      });
    }
    // A fighter with no entry in actions_ counts as idle, so a test has to name an action just for
    // the fighters it wants busy.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    // While moving_ is true a walk reports that it is still under way, which keeps a walking
    // command from completing.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
  }
  ~Type10Test() override { AttachedDisplaySystemShutdown(g()); }

  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0) {
    const GuestAddr f = Put(slot);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  // Writes the command and its parameter into the block and interprets them once. The answer is
  // the command that follows: the same number while work goes on or when the number is not
  // handled, 1 when it is done, -1 for an empty slot.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
    return StageType10::InterpretSlotCommands(g(), stage_, int32_t(slot), kScriptRole);
  }
  // Goes through the stage's table instead of calling the maker directly, so the table entry is
  // exercised as well.
  GuestAddr Make(uint32_t kind) {
    return rex::CallVirtual<GuestAddr>(g(), stage_, GamePlayScene::kSlotCreateController, kind);
  }
  // A stage controller of `f` (linked as its controller).
  GuestAddr ControllerOf(GuestAddr f) {
    const GuestAddr c = Make(49);
    // The link has to be made in both directions: the controller's handle at offset 28 names the
    // fighter, and the fighter's controlLink names the controller. The controller's step needs the
    // first, event 1 finds the controller's state through the fighter.
    HandleRelease(g(), c + 28, f);
    HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), c);
    return c;
  }
  FighterController& C(GuestAddr c) { return g().ref<FighterController>(c); }
  uint32_t Input(GuestAddr f) { return g().u32(Fighter::InputWordAddress(g(), f)); }
  bool Marked(uint32_t kind) {
    // One bit per kind in 32-bit words: kind 19 is word 19 >> 5 = 0, bit 19 & 31 = 19.
    return (uint32_t(ProgressDataView(g()).kindBits[kind >> 5]) >> (kind & 31)) & 1;
  }

  struct Spawn {
    uint32_t kind;
    GuestAddr fighter;
  };
  // Kept in order of construction, which lets a test check the spawning order by index.
  std::vector<Spawn> spawned_;
  std::map<GuestAddr, int32_t> actions_;
  bool moving_ = false;
};

// --- The class ----------------------------------------------------------------------------------

TEST_F(Type10Test, TheClassAndItsGetters) {
  // Works on a block of its own, not the fixture's stage, because the block is destroyed and freed
  // here.
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType10));
  ASSERT_EQ(StageType10::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType10::kVTable);
  // The flag 1 asks the deleting destructor to free the memory too; the next allocation of the
  // same size then lands on the same address.
  EXPECT_EQ(StageType10::DeletingDestructor(g(), stage, 1), stage);
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType10)), stage);  // the block was freed
  EXPECT_EQ(StageType10::GetTypeId(g()), 10u);
  // Plants a value at the address to show that this getter reads the word stored there, whereas
  // GetConstantTable6 answers with an address itself.
  image().U32(0x8232E184, 0x12345678);
  EXPECT_EQ(StageType10::GetConstantWord(g()), 0x12345678u);
  EXPECT_EQ(StageType10::GetConstantTable6(g()), 0x8232F130u);
}

TEST_F(Type10Test, OnlyTheWholeHalfword49MakesTheStagesController) {
  const GuestAddr c = Make(49);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(g().u32(c), StageType10ControllerKind49::kVTable);
  EXPECT_EQ(uint32_t(g().ref<StageController>(c).stage), stage_);
  EXPECT_EQ(int16_t(C(c).parameter), 0);
  // 0x0131 has the low byte 0x31, which is 49, so a comparison of the low byte alone would wrongly
  // accept it.
  for (uint32_t kind : {0x0131u, 50u, 8u}) EXPECT_EQ(Make(kind), 0u) << kind;
  // With no memory to be had the maker must answer 0 instead of constructing into a null block.
  heap().FailAll(true);
  EXPECT_EQ(Make(49), 0u);
  heap().FailAll(false);
}

// --- The phases -------------------------------------------------------------------------------

TEST_F(Type10Test, Event8SpawnsPlacesAndEndsAfterSixteenPasses) {
  // The first tick just makes the task; spawning waits for the second, so spawned_ is checked
  // after that one.
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType10Task8::kVTable);
  EXPECT_EQ(State().stageEvent, 8);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(512));
  Tick();  // the spawns, then the placing
  ASSERT_EQ(spawned_.size(), 4u);
  // Each row is kind, slot, x and z, in the order in which the fighters are expected to be built.
  const std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t>> want{
      {19, 7, Fixed16(896), 0},
      {15, 8, Fixed16(864), 0},
      {15, 9, Fixed16(864), 0},
      {15, 10, Fixed16(864), Fixed16(96)}};
  for (size_t i = 0; i < want.size(); ++i) {
    const auto [kind, slot, x, z] = want[i];
    EXPECT_EQ(spawned_[i].kind, kind);
    EXPECT_EQ(SlotFighter(g(), slot), spawned_[i].fighter);
    EXPECT_EQ(int32_t(O(spawned_[i].fighter).body.position[0]), x);
    EXPECT_EQ(int32_t(O(spawned_[i].fighter).body.position[2]), z);
  }
  EXPECT_EQ(O(spawned_[0].fighter).actor.areaExempt, 1);
  // Command 3 places slots 0 to 2 relative to the window's target centre, which is why that centre
  // has to be set first. With 512.0 slot 0 belongs at 512 - 160 = 352.0 and slots 1 and 2 at 512 -
  // 96 = 416.0.
  for (uint32_t slot : {0u, 1u, 2u}) EXPECT_EQ(A(slot), 3) << slot;
  int passes = 0;
  // The limit of 100 turns a task that does not end into a failed count instead of a hang. The two
  // ticks above are not part of the 16.
  while (Task() && passes < 100) {
    Tick();
    ++passes;
  }
  EXPECT_EQ(passes, 16);
  EXPECT_EQ(State().stageEvent, 0);
}

TEST_F(Type10Test, Event8sEntryClearsBothLayerWordsAndPlaysTheOpeningCueOnItsTick) {
  HearSoundEffects();
  be<uint32_t>& layer2 = S().scene.layerGraphics[1].base.layer;
  be<uint32_t>& layer3 = S().scene.layer3Graphic.strip.base.material.address.u;
  // Pins the second layer graphic's layer word to byte 86008 of the stage, so a change in the size
  // or order of the enclosing types stops the build.
  static_assert(offsetof(Stage, scene) + offsetof(GamePlayScene, layerGraphics) +
                    sizeof(GraphicsObjectFixedRect) + offsetof(GraphicsObject, layer) ==
                86008);
  // Both words start non-zero; otherwise the zeros expected below would prove nothing.
  layer2 = 3;
  layer3 = 7;
  Tick();  // the task is made
  ASSERT_NE(Task(), 0u);
  const GamePlayScene& scene = S().scene;
  // Address of the cue slot in use: the start of trackCues plus activeTrack whole slots.
  const GuestAddr active =
      rex::AddrOf(stage_, &GamePlayScene::trackCues) + sizeof(CueSlot) * scene.activeTrack;
  std::vector<int32_t> cues;
  for (const PlayedEffect& p : Played()) {
    // Sounds started on other holders are ignored; the test is about the active track alone.
    if (p.holder == active) cues.push_back(p.id);
  }
  EXPECT_EQ((std::tuple{uint32_t(layer2), uint32_t(layer3), cues}),
            (std::tuple{0u, 0u, std::vector<int32_t>{664}}));  // sound 664 on the active holder
}

TEST_F(Type10Test, Phase0HoldsForSlots8To12Only) {
  InPhase(0);
  ExpectEachSlotAloneHoldsThePhase(8, 12);
  // Slots 7 and 13 lie just outside the range at either end. With both filled the phase still
  // moves on, which fixes the bounds at 8 and 12.
  Put(7);  // event 8's kind-19 fighter
  Put(13);
  Advance();  // phase 1 entered, its event made in the same pass
  EXPECT_EQ(Phase(), 1);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(uint32_t(T().vtable), StageType10Task1::kVTable);
}

TEST_F(Type10Test, Phase1WaitsForTheDefaultTaskTheScrollAndThePlayersDepth) {
  InPhase(1);
  // A hand-made script task lets the test set the record index directly instead of running the
  // script up to it.
  const GuestAddr script = Alloc(sizeof(StageScriptTask));
  S().scriptTask = script;
  g().ref<StageScriptTask>(script).recordIndex = 1;
  View().centreX = Fixed16(4096);
  At(0, 0, StageType10::kFrontDepth);
  const GuestAddr p1 = At(1, 0, 0);
  Advance();
  EXPECT_EQ(State().scriptByte945, 0);  // record 1 still waits
  g().ref<StageScriptTask>(script).recordIndex = 2;
  // One raw unit short of 4096.0 still holds the stage back, while exactly 4096.0 lets it go, so
  // the bound is inclusive.
  View().centreX = Fixed16(4096) - 1;
  Advance();
  EXPECT_EQ(State().scriptByte945, 0);
  View().centreX = Fixed16(4096);
  Advance();
  // The script byte is set as soon as record and scroll are satisfied. The depth check comes after
  // it, so the byte is already -1 while the phase stays at 1.
  EXPECT_EQ(State().scriptByte945, -1);
  EXPECT_EQ(State().nextStageType, 12);  // slot 1 is not yet at 192.0
  EXPECT_EQ(Phase(), 1);
  // With slot 1 also at the front depth the next stage type changes from 12 to 11 and a step is
  // left pending.
  O(p1).body.position[2] = StageType10::kFrontDepth;  // slot 2 is empty and does not hold
  Advance();
  EXPECT_EQ(State().nextStageType, 11);
  EXPECT_EQ(S().stepLatch.pending, 2);
}

// --- Event 1 ------------------------------------------------------------------------------------

TEST_F(Type10Test, Event1FadesDownFrom112To1ThenWalksUpToTheSlot7Fighter) {
  HearSoundEffects();
  HearMusicLevels(kStep);
  // The fighter in slot 7 stands at x 2000.0, which the window must take as its target once the
  // fade is over.
  const GuestAddr g7 = At(7, Fixed16(2000), Fixed16(96));
  WithTask<StageType10Task1>(0);
  // The task's making starts sound 997 in its own cue slot.
  EXPECT_EQ(Played(),
            (std::vector<PlayedEffect>{{997, rex::AddrOf(Task(), &StageType10Task1::cue)}}));
  EXPECT_EQ(int32_t(Block().tickCountdown), 112);
  // Each pass sets the level from the countdown before lowering it: the first gives 112/128 =
  // 0.875, the 112th gives 1/128, and then the countdown is 0.
  EXPECT_EQ(RunsIn(0), 112);
  EXPECT_EQ(music_levels_, MusicLevels(112, 1, kStep));
  EXPECT_EQ(int32_t(Block().tickCountdown), 0);
  for (uint32_t slot : {0u, 1u, 2u}) EXPECT_EQ(A(slot), 4) << slot;
  EXPECT_EQ(int32_t(Window().targetCentre), int32_t(O(g7).body.position[0]));
  EXPECT_EQ(int32_t(View().scrollRight), 0x70000000);
}

TEST_F(Type10Test, Event1WithoutACountdownOnlyWaitsForIdleFighters) {
  HearMusicLevels(kStep);
  At(7, Fixed16(2000));
  WithTask<StageType10Task1>(0);
  Block().tickCountdown = 0;
  Step();
  EXPECT_TRUE(music_levels_.empty());
  EXPECT_EQ(Requested(), 1);
}

TEST_F(Type10Test, Event1BranchesOnTheControllersState) {
  const GuestAddr g7 = At(7, Fixed16(2000));
  // State 3 means the controller is done and leads to state 2. State 1 stands for one still
  // active: the event takes it over, sets it to 2 and goes to state 4.
  for (int16_t state : {int16_t(3), int16_t(1)}) {
    const GuestAddr c = ControllerOf(g7);
    C(c).parameter = state;
    // An arbitrary non-zero value, so that the reset to 0 in the second round can be seen.
    C(c).viewTargetTimer = 77;
    WithTask<StageType10Task1>(1);
    Step();
    if (state == 3) {
      EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 3}));
      EXPECT_EQ(Requested(), 2);
      EXPECT_EQ(A(7), 0);
    } else {
      EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 2}));
      EXPECT_EQ(Requested(), 4);
      // Command 2 with parameter 2000.0, the x at which the fighter already stands.
      EXPECT_EQ(A(7), 2);
      EXPECT_EQ(B(7), Fixed16(2000));
      EXPECT_EQ(int16_t(C(c).parameter), 2);
      EXPECT_EQ(int32_t(C(c).viewTargetTimer), 0);
    }
  }
}

TEST_F(Type10Test, Event1WithoutTheSlot7FighterWaitsAndWithoutAControllerOnlyTurnsIt) {
  WithTask<StageType10Task1>(1);
  // With slot 7 empty the event stays in state 1 and sends nothing, so the same task can go on
  // once a fighter appears.
  Step();
  EXPECT_EQ(Requested(), 1);
  EXPECT_TRUE(TakeMessages().empty());
  At(7, Fixed16(700));
  Step();
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Requested(), 4);
  EXPECT_EQ(A(7), 2);
}

TEST_F(Type10Test, Event1FadesUpFor113PassesAndEnds) {
  HearMusicLevels(kStep);
  WithTask<StageType10Task1>(4);
  const GuestAddr cue = rex::AddrOf(Task(), &StageType10Task1::cue);
  StandInCue(cue);
  // The upward fade counts from 0. Levels are sent for 0 to 112, which makes 113, and one further
  // pass finds the count past the end and leaves the state: 114 in all.
  Block().tickCountdown = 0;
  EXPECT_EQ(RunsIn(4), 114);
  EXPECT_EQ(music_levels_, MusicLevels(0, 112, kStep));
  // The task's own cue rises against the music (1.0 - K x W) and is stopped at the end.
  ASSERT_EQ(cue_levels_.size(), 113u);
  EXPECT_EQ(cue_levels_.front(), 1.0f);
  // With a step of 1/128 the cue ends at 1 - 0.875 = 0.125, while the music has gone from 0 to
  // 0.875.
  EXPECT_EQ(cue_levels_.back(), 1.0f - 112 * kStep);
  EXPECT_EQ(cue_stops_, 1);
  EXPECT_EQ(g().ref<CueSlot>(cue).cue, 0u);
  EXPECT_EQ(Requested(), 5);
  EXPECT_EQ(int32_t(Block().tickCountdown), 256);
  EXPECT_EQ(State().scriptByte947, 0xFF);
  // Reaching state 5 does not finish the task by itself; one more step has to run first.
  EXPECT_EQ(StageType10Task1::IsFinished(g(), Task()), 0u);
  Step();
  EXPECT_EQ(StageType10Task1::IsFinished(g(), Task()), 1u);
}

TEST_F(Type10Test, Event1SendsTheSlot7FighterOffAndWaitsForItToLeave) {
  const GuestAddr g7 = At(7, Fixed16(700));
  WithTask<StageType10Task1>(2);
  Step();
  EXPECT_EQ(A(7), 5);
  EXPECT_EQ(Requested(), 3);
  GoTo(3);
  // 113 is past the last fade level of 112, so the occupied slot 7 is what keeps the event in
  // state 3.
  Block().tickCountdown = 113;
  Step();
  EXPECT_EQ(Requested(), 3);  // slot 7 still holds a fighter
  PlaceInSlot(7, 0);
  (void)g7;
  Step();
  EXPECT_EQ(Requested(), 5);
  // The countdown is left as it was on this way into state 5, unlike the way from state 4, which
  // sets it to 256.
  EXPECT_EQ(int32_t(Block().tickCountdown), 113);
}

TEST_F(Type10Test, Event1BringsMusicTrack8BackAsItTurnsOrSendsOffTheSlot7Fighter) {
  At(7, Fixed16(700));
  struct Case {
    int16_t state, next;
  };
  // State 1 turns the fighter (it has no controller to be done), state 2 sends it off.
  for (const Case& c : {Case{1, 4}, Case{2, 3}}) {
    SCOPED_TRACE(c.state);
    // Track -1 before each round makes sure that the 8 read afterwards was set by this round's
    // step.
    g().set_u32(kCurrentMusicTrack, uint32_t(-1));
    WithTask<StageType10Task1>(c.state);
    Step();
    EXPECT_EQ(Requested(), c.next);
    EXPECT_EQ(g().s32(kCurrentMusicTrack), 8);
    TakeMessages();
  }
}

// --- The slot commands ----------------------------------------------------------------------

TEST_F(Type10Test, CommandsOutsideTwoToFiveAndEmptySlotsDoNothing) {
  At(0, Fixed16(100));
  // Numbers on both sides of the range come back unchanged, though the slot does hold a fighter.
  for (int32_t a : {0, 1, 6, -3}) EXPECT_EQ(Run(0, a), a) << a;
  // Command 3 would be valid, but slot 5 is empty, and that answers -1.
  EXPECT_EQ(Run(5, 3), -1);
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type10Test, CommandThreePlacesSlotsZeroToTwoAndFinishesForOthers) {
  Window().targetCentre = Fixed16(1000);
  // Measured from the centre at 1000.0: slot 0 stands 160 to the left, slots 1 and 2 stand 96 to
  // the left, and slot 2 is 96 deep. Slot 3 has no place, so it keeps x 5.0 and z 7.0 yet still
  // reports 1.
  const std::vector<std::tuple<uint32_t, int32_t, int32_t>> want{{0, Fixed16(840), 0},
                                                                 {1, Fixed16(904), 0},
                                                                 {2, Fixed16(904), Fixed16(96)},
                                                                 {3, Fixed16(5), Fixed16(7)}};
  for (const auto& [slot, x, z] : want) {
    const GuestAddr f = At(slot, Fixed16(5), Fixed16(7));
    EXPECT_EQ(Run(slot, 3), 1);
    EXPECT_EQ(int32_t(O(f).body.position[0]), x) << slot;
    EXPECT_EQ(int32_t(O(f).body.position[2]), z) << slot;
  }
}

TEST_F(Type10Test, CommandFourWalksBesideTheSlot7FighterThenTurns) {
  const GuestAddr g7 = At(7, Fixed16(2000), Fixed16(96));
  const GuestAddr f0 = At(0, 0);
  moving_ = true;
  EXPECT_EQ(Run(0, 4), 4);
  const auto walks = CallsOf(stage_fighter::kSlotMoveTo);
  ASSERT_EQ(walks.size(), 1u);
  // Slot 0 aims 32 to the left of the slot-7 fighter: 2000 - 32 = 1968.
  EXPECT_EQ(walks[0].r4, uint32_t(Fixed16(1968)));
  EXPECT_EQ(walks[0].r5, uint32_t(Fixed16(192)));  // 96.0 beside it becomes 192.0
  moving_ = false;
  // Called directly because Run would write command and parameter afresh. With the walk over, the
  // command becomes 2 and its parameter the x of the slot-7 fighter, so the next pass turns
  // towards it.
  EXPECT_EQ(StageType10::InterpretSlotCommands(g(), stage_, 0, 0), 2);
  EXPECT_EQ(B(0), Fixed16(2000));
  O(g7).body.position[2] = Fixed16(48);
  At(1, 0);
  // Clears the recorded calls so that index 0 below is slot 1's walk and not slot 0's.
  slot_calls_.clear();
  Run(1, 4);
  // Slot 1 aims 64 to the right, 2000 + 64 = 2064, and at depth 48.0 it takes over the fighter's
  // depth unchanged.
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo)[0].r4, uint32_t(Fixed16(2064)));
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo)[0].r5, uint32_t(Fixed16(48)));
  // A slot without a place stays where it is; an absent slot-7 fighter keeps the command.
  const GuestAddr f3 = At(3, Fixed16(11));
  EXPECT_EQ(Run(3, 4), 1);
  EXPECT_EQ(int32_t(O(f3).body.position[0]), Fixed16(11));
  PlaceInSlot(7, 0);
  slot_calls_.clear();
  EXPECT_EQ(Run(0, 4), 4);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  (void)f0;
}

TEST_F(Type10Test, CommandsTwoAndFive) {
  const GuestAddr f = At(7, Fixed16(100));
  // Any action other than idle makes command 2 wait and answer 2 again; the walk is issued once
  // the fighter is idle.
  actions_[f] = 20;
  EXPECT_EQ(Run(7, 2, Fixed16(300)), 2);
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(Run(7, 2, Fixed16(300)), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].r4, uint32_t(Fixed16(300)));
  // Preset to a non-zero value so that the reset by command 5 shows.
  O(f).actor.actionStarted = 9;
  EXPECT_EQ(Run(7, 5), 1);
  // Action 114 is the one a controller in state 1 reacts to, while a controller in state 2 lets it
  // pass.
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{114});
  EXPECT_EQ(O(f).actor.command, 17);
  EXPECT_EQ(O(f).actor.actionStarted, 0);
}

// --- The controller ---------------------------------------------------------------------------

TEST_F(Type10Test, TheControllerChoosesATargetAtOnceThenAfter256To1278Steps) {
  const GuestAddr f = At(7, Fixed16(1000));
  const GuestAddr c = ControllerOf(f);
  // The timer is the draw plus 256, so a draw of 0 gives the shortest wait, 256 steps.
  ScriptDraws({0});
  StageType10ControllerKind49::Step(g(), c);
  EXPECT_EQ(int16_t(C(c).parameter), 1);
  EXPECT_EQ(DrawsMade(), 1u);
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 256);
  StageType10ControllerKind49::Step(g(), c);
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 255);
  // Forces the timer to run out now instead of stepping through the remaining 255.
  C(c).viewTargetTimer = 0;
  StageType10ControllerKind49::Step(g(), c);  // the draws have run out: 1022 + 256
  EXPECT_EQ(int32_t(C(c).viewTargetTimer), 1278);
}

TEST_F(Type10Test, StateOneKeepsTheFighterRightOf256) {
  // One raw unit left of 256.0 is enough to be set back to the bound and to have input 8 pressed.
  const GuestAddr f = At(7, Fixed16(256) - 1);
  const GuestAddr c = ControllerOf(f);
  StageType10ControllerKind49::Step(g(), c);
  EXPECT_EQ(int32_t(O(f).body.position[0]), Fixed16(256));
  EXPECT_EQ(Input(f), 8u);
  // Input has to be cleared by hand, or the 8 from the first step would hide that a fighter
  // exactly on the bound gets no correction.
  g().set_u32(Fighter::InputWordAddress(g(), f), 0);
  StageType10ControllerKind49::Step(g(), c);
  EXPECT_EQ(int32_t(O(f).body.position[0]), Fixed16(256));
  EXPECT_EQ(Input(f), 0u);
}

TEST_F(Type10Test, OnlyStateOneAnswersAction114) {
  const GuestAddr f = At(7, Fixed16(1000));
  actions_[f] = 114;
  const GuestAddr c = ControllerOf(f);
  // The same action 114 is tried in state 2 first, to show that the state and not the action alone
  // decides.
  C(c).parameter = 2;
  StageType10ControllerKind49::Step(g(), c);
  EXPECT_TRUE(ActionsStarted().empty());
  EXPECT_EQ(int16_t(C(c).parameter), 2);
  C(c).parameter = 1;
  // Team starts at 3 so that the change to 255 is visible.
  O(f).actor.team = 3;
  StageType10ControllerKind49::Step(g(), c);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{101});
  EXPECT_EQ(O(f).actor.command, 1);
  EXPECT_EQ(O(f).actor.team, 255);
  EXPECT_EQ(O(f).actor.teamB, 255);
  // State 3 is what event 1 reads as a controller that is done.
  EXPECT_EQ(int16_t(C(c).parameter), 3);
}

TEST_F(Type10Test, StateTwoNeverPressesLeftAndEndsBothWaysInOneCall) {
  const GuestAddr f = At(7, Fixed16(1000));
  const GuestAddr c = ControllerOf(f);
  C(c).parameter = 2;
  g().set_u32(Fighter::InputWordAddress(g(), f), 0x0C);
  StageType10ControllerKind49::Step(g(), c);
  EXPECT_EQ(Input(f), 0x08u);
  // With bit 0x04 alone the result is still 0x08, so the step sets that bit itself and does not
  // merely keep one already pressed.
  g().set_u32(Fighter::InputWordAddress(g(), f), 0x04);
  StageType10ControllerKind49::Step(g(), c);
  EXPECT_EQ(Input(f), 0x08u);
  EXPECT_EQ(int16_t(C(c).parameter), 2);
  State().difficulty = 1;
  // Maps kind 19 to progress code 19 in the image's table of 16-bit entries, at byte offset 2 * 19
  // = 38. The mark checked below is looked up under that number.
  image().U16(kKindProgressCodes + 2 * 19, 19);
  // The negative gauge and the far-right position are both in place before the same step, so the
  // results of both endings must come out of one call.
  O(f).actor.gaugeA = -1;
  O(f).body.position[0] = StageType10ControllerKind49::kFarRight;
  StageType10ControllerKind49::Step(g(), c);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{4});
  EXPECT_EQ(O(f).finished, 1);
  EXPECT_TRUE(Marked(19));
  EXPECT_EQ(int16_t(C(c).parameter), 3);
}

TEST_F(Type10Test, TheThinkDropsAtStateFourOrWithoutItsFighterAndIdlesDuringEvents) {
  const GuestAddr f = At(7, Fixed16(1000));
  const GuestAddr c = ControllerOf(f);
  // Event 8 counts as running, so the think must leave the new controller in state 0; after
  // Event(0) the same call takes it to state 1.
  Event(8);
  rex::CallVirtual<void>(g(), c, FighterController::kSlotThink);
  EXPECT_EQ(int16_t(C(c).parameter), 0);  // no step while an event runs
  Event(0);
  rex::CallVirtual<void>(g(), c, FighterController::kSlotThink);
  EXPECT_EQ(int16_t(C(c).parameter), 1);
  EXPECT_EQ(C(c).dropped, 0);
  C(c).parameter = 4;
  rex::CallVirtual<void>(g(), c, FighterController::kSlotThink);
  EXPECT_EQ(C(c).dropped, 1);
  // Made without ControllerOf, so it has no fighter. The think drops it, and a direct step answers
  // 1 without touching the state.
  const GuestAddr lone = Make(49);
  rex::CallVirtual<void>(g(), lone, FighterController::kSlotThink);
  EXPECT_EQ(C(lone).dropped, 1);
  EXPECT_EQ(StageType10ControllerKind49::Step(g(), lone), 1u);
  EXPECT_EQ(int16_t(C(lone).parameter), 0);
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type10Rows, EveryRowWhole) {
  // clang-format off
  // Both events build their tasks themselves (event 8 the view at 512.0; event 1 its cue, the fade
  // and sound 997), so their rows name no constructor; event 1 also keeps slot 7's answer (role
  // 255) in result word 6.
  const auto slot7 = WithPrincipals({{-1, 7, 255, 6}});
  const auto none = WithPrincipals({});
  const EventTaskRow<StageType10Task8> task8[] = {
      {.construct = 0, .run = 0x82584468, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = none, .step = StageType10Task8::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType10Task1> task1[] = {
      {.construct = 0, .run = 0x82584E80, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = slot7, .step = StageType10Task1::Step, .upkeep = nullptr}};
  // Phase 0 runs event 8, phase 1 event 1; both spawners are routines of their own.
  const EventPhaseRow phases[] = {{0, StageType10::SpawnEventTask8}, {1, StageType10::SpawnEventTask1}};
  const StageTypeRow stage[] = {
      {.construct = 0x82583B48, .deletingDestructor = 0x82583D98, .advanceEvents = 0x82584FC0, .dispatch = 0, .table = 0x8232E030,
       .depthMax = -1, .phases = phases}};
  // The controller's think: dropped in state 4, resting while an event runs.
  const StageControllerRow think[] = {
      {.construct = 0, .think = 0x82584A90, .retreatStep = 0, .table = 0, .base = nullptr, .end = 4, .restsInEvents = true,
       .retreat = {0, 0, 0}}};
  // Three kinds of getter: kConstant answers the number itself, kAddress answers the address, and
  // kWordAt answers the word stored at the address.
  const DataGetterRow getters[] = {
      {0x82583B88, GetterAnswer::kConstant, 10},        {0x82583B90, GetterAnswer::kAddress, 0x82921DDC},
      {0x82583BA0, GetterAnswer::kWordAt, 0x8232E184},  {0x82583BB0, GetterAnswer::kAddress, 0x8232E294},
      {0x82583BC0, GetterAnswer::kAddress, 0x8232E29C}, {0x82583BD0, GetterAnswer::kAddress, 0x8232E2AC},
      {0x82583BE0, GetterAnswer::kAddress, 0x8232E2C4}, {0x82583BF0, GetterAnswer::kAddress, 0x82921DFC},
      {0x82583C00, GetterAnswer::kAddress, 0x82921E08}, {0x82583C10, GetterAnswer::kAddress, 0x8232E2D8},
      {0x82583C20, GetterAnswer::kAddress, 0x8232F130}};
  // clang-format on
  ExpectStageRowsWhole(StageType10Task8::kRow, task8);
  // The expected rows are written out in full above, so a change to one field of a row in the
  // stage's own tables has to be repeated here.
  ExpectStageRowsWhole(StageType10Task1::kRow, task1);
  ExpectStageRowsWhole(StageType10::kRow, stage);
  ExpectStageRowsWhole(StageType10ControllerKind49::kRow, think);
  ExpectStageRowsWhole(kStageType10Getters, getters);
}

}  // namespace
}  // namespace qf::test
