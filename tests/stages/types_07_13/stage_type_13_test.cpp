// Stage type 13: the class and its controller maker, the three phases, both event scripts with
// their branches and fades, the slot commands, and the retreat of the stage's own controller.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound_globals.h"
#include "fighters/kind29/fighter_kind29.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "stages/types_07_13/stage_type_13.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/fighters/fighter_factory.h"
#include "world/motion/motion_steps.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// Drives the stage object in guest memory through its virtual slots and checks the phases, event
// scripts, fighter commands and spawned controller that follow. The fixture fakes four fighter
// constructors and answers the fighters' action and walk queries from its own fields, so a test
// decides when a fighter is idle or still walking. Phase tests call Advance, script tests place a
// task in a chosen state and step it, and command tests load A and B for a slot and read the
// command that comes back. A and B live in the task's block, so a task has to exist before a
// command is loaded, and constructing one clears what was set there.
class Type13Test : public StageTypeTest {
 protected:
  Type13Test() {
    MakeStage(StageType13::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType13::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType13::AdvanceEventsAddress},
               {GamePlayScene::kSlotCreateController, StageType13::CreateStageControllerAddress},
               {Stage::kSlotSetSlotValue, StageType13::InterpretSlotCommandsAddress}},
              {{StageType13Task1::kVTable,
                {{StageTask::kSlotRun, StageType13Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<8>}}},
               {StageType13Task2::kVTable,
                {{StageTask::kSlotRun, StageType13Task2::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<11>}}}},
              sizeof(StageType13));
    // Principal k sits in slot k + 1, so the principals 0 to 4 occupy slots 1 to 5 and slot 0
    // stays free for the fighter that is not one of them.
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    // Only entry 1 names a player, player 0. The tests that need a player fighter therefore put
    // one in slot 1, and those that leave it empty see the no-player case.
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;
    // Starts from an empty message window. Several script states wait for an idle window, and the
    // tests compare the list of pushed messages exactly.
    TakeMessages();
    ObjectRegistry::Init(g(), 2);
    AttachedDisplaySystemInit(g());
    for (uint32_t kind : {15u, 27u, 28u, 29u}) {
      // The fake constructor writes only the vtable word, which lets later virtual calls reach the
      // answers set below. It leaves r3 alone, and since r3 is both first argument and return
      // value, the caller gets the object's address back as from a real constructor.
      Fake(kFighterKindClasses[kind].constructor, [this, kind](Guest t) {
        t.set_u32(t.ctx.r3.u32, vtable_);
        spawned_.push_back({kind, t.ctx.r3.u32});
      });
    }
    // A fighter without an entry in actions_ counts as idle, so a test names only the fighters
    // that should hold up a command.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    // An answer of 1 means the fighter is still walking and the command stays pending; 0 means it
    // has arrived and the command moves on.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
  }
  // A derived destructor runs before its base's, so the display system is shut down while the
  // guest memory owned by the base fixture still exists.
  ~Type13Test() override { AttachedDisplaySystemShutdown(g()); }

  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0) {
    const GuestAddr f = Put(slot);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  // Loads A and B for the slot and runs one pass. The result is the command the slot goes on with,
  // or -1 for a slot without a fighter.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = kScriptRole) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
    return Again(slot, role);
  }
  // Runs another pass on whatever A and B the previous one left in the block. Use this instead of
  // Run to follow a countdown or a change of command, because Run would reset both.
  int32_t Again(uint32_t slot, uint32_t role = kScriptRole) {
    return StageType13::InterpretSlotCommands(g(), stage_, int32_t(slot), role);
  }
  GuestAddr Make(uint32_t kind) {
    return rex::CallVirtual<GuestAddr>(g(), stage_, GamePlayScene::kSlotCreateController, kind);
  }
  void Gauge(GuestAddr f, int16_t current, int16_t max) {
    O(f).actor.gaugeA = current;
    O(f).actor.gaugeAMax = max;
  }
  // The slot must already hold a fighter. The field is unsigned, so -1 is stored as 0xFFFF, and
  // the code under test has to read it back as signed for the negative branches to be taken.
  void Carried(uint32_t slot, int16_t value) {
    O(SlotFighter(g(), slot)).actor.carriedCounter = uint16_t(value);
  }
  FighterController& C(GuestAddr c) { return g().ref<FighterController>(c); }
  uint32_t Input(GuestAddr f) { return g().u32(Fighter::InputWordAddress(g(), f)); }
  StageType13Task2& T2() { return TaskAs<StageType13Task2>(); }

  struct Spawn {
    uint32_t kind;
    GuestAddr fighter;
  };
  // Kept in construction order, which lets the event 1 test compare the order of the spawns as
  // well as their places.
  std::vector<Spawn> spawned_;
  std::map<GuestAddr, int32_t> actions_;
  bool moving_ = false;
};

// --- The class and its controller maker ----------------------------------------------------------

TEST_F(Type13Test, TheClassGettersAndTheStateTwelveTest) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType13));
  ASSERT_EQ(StageType13::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), StageType13::kVTable);
  EXPECT_EQ(StageType13::DeletingDestructor(g(), stage, 1), stage);
  // Getting the same address again shows that flag 1 made the destructor free the block, not
  // merely tear the object down.
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType13)), stage);
  EXPECT_EQ(StageType13::GetConstantTable1(g()), 0x8232F700u);
  EXPECT_EQ(StageType13::GetDataRecord3(g()), 0x82921F8Cu);
  EXPECT_EQ(StageType13::GetConstantTable6(g()), 0x8232FF40u);
  WithTask<StageType13Task2>(12);
  EXPECT_EQ(StageType13TaskStateIs12(g(), Task()), 1u);
  GoTo(11);
  EXPECT_EQ(StageType13TaskStateIs12(g(), Task()), 0u);
}

TEST_F(Type13Test, TheControllerNeedsTheWholeHalfword49) {
  const GuestAddr c = Make(49);
  ASSERT_NE(c, 0u);
  EXPECT_EQ(g().u32(c), StageType13ControllerKind49::kVTable);
  EXPECT_EQ(uint32_t(g().ref<StageController>(c).stage), stage_);
  // 0x0131 has the low byte 0x31, which is 49. A comparison of the low byte alone would accept it,
  // so the 0 here proves that the upper byte counts too.
  EXPECT_EQ(Make(0x0131), 0u);
  // With the heap failing, the maker has to answer 0 and must not construct at address 0.
  heap().FailAll(true);
  EXPECT_EQ(Make(49), 0u);
  heap().FailAll(false);
}

// --- The phases ----------------------------------------------------------------------------------

TEST_F(Type13Test, PhaseZeroOpensTheRangeFirstThenWaitsForTheScrollAndAClearField) {
  // The centre is already far past the scroll point, so if the first pass tested anything beyond
  // opening the range, the phase would change here.
  View().centreX = Fixed16(5000);
  Advance();
  EXPECT_EQ(int32_t(View().scrollRight), Fixed16(3072));
  EXPECT_EQ(Phase(), 0);  // nothing else is tested on the first pass
  // One raw fixed-point unit short of 1024.0, which pins the comparison: the phase holds just
  // below the point and may go on exactly at it.
  View().centreX = Fixed16(1024) - 1;
  Advance();
  EXPECT_EQ(Phase(), 0);
  View().centreX = Fixed16(1024);
  // Each of slots 8 to 31 holds the phase on its own; slot 7 does not.
  ExpectEachSlotAloneHoldsThePhase(8, 31);
  Put(7);
  Advance();
  EXPECT_EQ(Phase(), 1);
  EXPECT_EQ(uint32_t(T().vtable), StageType13Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(uint32_t(State().words[4]) & 8u, 8u);
}

TEST_F(Type13Test, PhaseOneWaitsForAnEighthOfTheSlot8Gauge) {
  struct Case {
    int16_t current, max;
    bool goes;
    int16_t after;
  };
  // The eighth is an integer division that truncates toward zero. 800 / 8 = 100, so 100 goes on
  // and 101 waits. -12 / 8 gives -1, so -1 goes on and 0 waits; rounding down would give -2 and
  // hold the -1 case back.
  for (const Case& k : {Case{100, 800, true, 100}, Case{101, 800, false, 101},
                        Case{-1, -12, true, -1}, Case{0, -12, false, 0}}) {
    InPhase(1);
    const GuestAddr f = Put(8);
    Gauge(f, k.current, k.max);
    Advance();
    EXPECT_EQ(Phase() == 2, k.goes) << k.current << "/" << k.max;
    // The phase only reads the gauge. Unlike the retreat of the controller, it must not raise or
    // clamp the value.
    EXPECT_EQ(int16_t(O(f).actor.gaugeA), k.after);
    DropTask();
  }
  InPhase(1);
  PlaceInSlot(8, 0);
  Advance();
  EXPECT_EQ(Phase(), 1);  // an empty slot 8 waits
}

// Event 2's script alone ends the stage: without memory for its task it is tried again on the
// next tick, with no event number meanwhile.
TEST_F(Type13Test, WithoutMemoryEvent2IsTriedAgain) {
  InPhase(1);
  Gauge(Put(8), 1, 800);
  // The heap fails for just this one pass. The phase has already become 2 when the task cannot be
  // allocated, so the retry has to come from phase 2 itself and not from phase 1's test.
  heap().FailAll(true);
  Advance();  // phase 1's test holds: phase 2 entered, its task fails
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}), (std::tuple{2, 0u, 0}));
  Advance();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType13Task2::kVTable);
  EXPECT_EQ(State().stageEvent, 2);
}

TEST_F(Type13Test, StatesAboveTwoRunNothing) {
  // Both sides of the valid range are covered: 3 lies past the last phase, and -1 would index
  // before the first one if the phase were used unchecked. The call still answers 1 in both cases.
  for (int16_t phase : {int16_t(3), int16_t(-1)}) {
    InPhase(phase);
    EXPECT_EQ(StageType13::AdvanceEvents(g(), stage_), 1u);
    EXPECT_EQ(Task(), 0u);
    EXPECT_EQ(Phase(), phase);
  }
}

// --- Event 1 -------------------------------------------------------------------------------------

TEST_F(Type13Test, EventOneSpawnsInOrderAtItsPoints) {
  WithTask<StageType13Task1>(0);
  Window().targetCentre = Fixed16(2000);  // the task's construction cleared the block
  Step();
  // The columns are kind, slot, x and z. The x values lie 512.0 either side of the centre at
  // 2000.0: 2512.0 on the right and, for slot 11 alone, 1488.0 on the left. Slots 9 to 12 come
  // before 8 and 7, and the order is part of what is compared.
  const std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t>> want{
      {29, 9, Fixed16(2512), 0},
      {29, 10, Fixed16(2512), Fixed16(192)},
      {29, 11, Fixed16(1488), Fixed16(96)},
      {29, 12, Fixed16(2512), Fixed16(192)},
      {28, 8, Fixed16(2512), 0},
      {27, 7, Fixed16(2512), Fixed16(96)}};
  ASSERT_EQ(spawned_.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    const auto [kind, slot, x, z] = want[i];
    EXPECT_EQ(spawned_[i].kind, kind) << i;
    EXPECT_EQ(SlotFighter(g(), slot), spawned_[i].fighter) << i;
    EXPECT_EQ(int32_t(O(spawned_[i].fighter).body.position[0]), x) << i;
    EXPECT_EQ(int32_t(O(spawned_[i].fighter).body.position[2]), z) << i;
  }
  EXPECT_EQ(A(0), 4);
  // Command 8 counts B down before it acts, so slot 8 starts its move only after its B of 80 has
  // run out.
  EXPECT_EQ(A(8), 8);
  EXPECT_EQ(B(8), 80);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{1});
  EXPECT_EQ(Requested(), 1);
}

TEST_F(Type13Test, EventOneStateOneNeedsAnIdleWindowAndSlot8Done) {
  WithTask<StageType13Task1>(1);
  Block().commands[8] = 1;
  // A foreign message keeps the window busy, which has to hold the script in state 1 even though
  // slot 8 is already done.
  MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 99);
  Step();
  EXPECT_EQ(Requested(), 1);
  TakeMessages();
  // Now the window is idle but slot 8 still has command 8 pending, so the other condition is shown
  // to hold the state on its own.
  Block().commands[8] = 8;
  Step();
  EXPECT_EQ(Requested(), 1);
  Block().commands[8] = 1;
  Step();
  EXPECT_EQ(Requested(), 2);
  EXPECT_EQ(A(7), 8);
  EXPECT_EQ(B(7), 16);
}

// Event 1's state 5 pans the window 128.0 right at 2.0 a pass, state 6 (once it is there) 128.0
// back; event 2's state 6 pans 128.0 right when its countdown ends.
TEST_F(Type13Test, TheEventsPanTheWindowBy128) {
  WithTask<StageType13Task1>(5);
  Window().targetCentre = Fixed16(1000);
  Window().currentCentre = Fixed16(1000);
  Step();
  EXPECT_EQ(Requested(), 6);
  EXPECT_EQ(Window().targetCentre, Fixed16(1128));
  EXPECT_EQ(Window().centreSpeed, Fixed16(2));
  // The next state also needs the window free of messages. The scroll does not run in this test,
  // so the current centre is then set by hand to 1128.0, where the pan would have ended.
  TakeMessages();
  Window().currentCentre = Fixed16(1128);
  Step();
  EXPECT_EQ(Requested(), 7);
  EXPECT_EQ(Window().targetCentre, Fixed16(1000));

  WithTask<StageType13Task2>(6);
  Window().targetCentre = Fixed16(1000);
  // With a countdown of 1 the first pass in state 6 is also the last one, and the pan and the
  // change to state 7 happen in that pass.
  Block().tickCountdown = 1;
  EXPECT_EQ(RunsIn(6), 1);
  EXPECT_EQ(Requested(), 7);
  EXPECT_EQ(Window().targetCentre, Fixed16(1128));
}

// --- Event 2 -------------------------------------------------------------------------------------

TEST_F(Type13Test, EventTwoCrossFadesFor112PassesAndReadsTheCountersTwice) {
  HearSoundEffects();
  // A step of 1/128 is a power of two, so its products with small whole numbers are exact in a
  // float and the recorded levels can be compared for equality.
  HearMusicLevels(1.0f / 128);
  At(1, 0);
  State().slotEntries[1] = 0;  // the player: with nobody busy the busy check answers 0
  // The counter is negative while the task goes through state 2, and is changed later to show that
  // state 5 takes its own reading and does not reuse this one.
  Carried(1, -1);
  WithTask<StageType13Task2>(2);
  Step();
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{7, 8}));
  ASSERT_FALSE(spawned_.empty());
  EXPECT_EQ(spawned_.back().kind, 29u);
  EXPECT_EQ(SlotFighter(g(), 13), spawned_.back().fighter);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{1060});  // the cue on the active track
  EXPECT_EQ(RunsIn(3), 112);
  EXPECT_EQ(music_levels_, MusicLevels(112, 1, 1.0f / 128));
  EXPECT_EQ(A(13), 11);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{1060, 1021}));  // 1021 as slot 13 is sent
  Carried(1, 0);                                               // the branch reads S again
  // A sum of 0 is not negative, so the script takes the branch through state 6. The -1 set below
  // sends the same state to 8 instead, with message 11.
  GoTo(5);
  Step();
  EXPECT_EQ(Requested(), 6);
  EXPECT_EQ(A(14), 12);
  Carried(1, -1);
  GoTo(5);
  Step();
  EXPECT_EQ(Requested(), 8);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{11});
  EXPECT_EQ(uint32_t(State().words[4]) & 16u, 16u);
}

TEST_F(Type13Test, EventTwoStartsMusicTrack5OnceSlot13IsDone) {
  At(13, Fixed16(900));
  // No track is current at first, so a value of 5 can only come from the script, and -1 after the
  // first step proves that nothing started early.
  g().set_u32(kCurrentMusicTrack, uint32_t(-1));
  WithTask<StageType13Task2>(4);
  Block().commands[13] = 8;
  Step();
  EXPECT_EQ(Requested(), 4);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), -1);
  Block().commands[13] = 1;
  Step();
  EXPECT_EQ(Requested(), 5);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 5);
  EXPECT_EQ(T2().cueFading, 1);
}

TEST_F(Type13Test, EventTwoWithoutACountdownSkipsTheFade) {
  WithTask<StageType13Task2>(3);
  // The countdown is already below zero, so state 3 must test for zero or less. A test for exactly
  // zero would let it run on instead of leaving after this one pass.
  Block().tickCountdown = -2;
  Step();
  EXPECT_EQ(Requested(), 4);
  EXPECT_EQ(A(13), 11);
}

TEST_F(Type13Test, EventTwoBranchesWaitThirtyTwoPassesAndMeetAtTen) {
  // Each branch waits in its own state: 6 goes on to 7 and gives slot 7 command 14, while 9 goes
  // on to 10 and gives slot 14 command 12.
  for (int16_t from : {int16_t(6), int16_t(9)}) {
    WithTask<StageType13Task2>(from);
    Block().tickCountdown = 32;
    EXPECT_EQ(RunsIn(from), 32) << from;
    EXPECT_EQ(Requested(), from == 6 ? 7 : 10);
    EXPECT_EQ(A(from == 6 ? 7 : 14), from == 6 ? 14 : 12);
  }
  At(0, 0);
  State().difficulty = 1;
  WithTask<StageType13Task2>(10);
  Block().commands[0] = 1;
  Step();
  EXPECT_EQ(Requested(), 11);
  EXPECT_EQ(State().scriptByte945, -1);
}

TEST_F(Type13Test, TheCueFadeRunsItsLast60PassesAndStopsAtZero) {
  constexpr float kFade = 1.0f / 64;
  // The fade reads its step from the image, so the value is planted there. 1/64 is exact in a
  // float, which the equality test on the levels relies on.
  image().F32(kFadeOutColourStep, kFade);
  StoreSoundMode(g(), kSoundModeReady);
  const GuestAddr slot = rex::AddrOf(stage_, &Stage::scene) +
                         uint32_t(offsetof(GamePlayScene, trackCues));  // track 0 is active
  StandInCue(slot);
  WithTask<StageType13Task2>(11);
  T2().cueFading = 1;
  T2().cueFadeLeft = 180;
  int runs = 0;
  // The bound of 500 keeps a fade that never ends from hanging the test; it then fails on the
  // count of 180 below. Only 60 levels are recorded over those 180 passes, so the earlier passes
  // leave the volume untouched.
  while (T2().cueFading && runs < 500) {
    Step();
    ++runs;
  }
  EXPECT_EQ(runs, 180);
  EXPECT_EQ(uint16_t(T2().cueFadeLeft), 0);
  EXPECT_EQ(cue_stops_, 1);
  EXPECT_EQ(g().ref<CueSlot>(slot).cue, 0u);
  // The levels 60 .. 1 times the step; the last pass's level finds the cue already stopped.
  std::vector<float> want;
  for (int n = 60; n >= 1; --n) want.push_back(float(n) * kFade);
  EXPECT_EQ(cue_levels_, want);
}

// --- The slot commands ---------------------------------------------------------------------------

TEST_F(Type13Test, CommandTwoTurnsOnlyToANonZeroB) {
  At(0, Fixed16(100));
  EXPECT_EQ(Run(0, 2, 0), 1);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  EXPECT_EQ(Run(0, 2, Fixed16(50)), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  // These values of A are no work for the interpreter: they come back unchanged, which is how a
  // slot stays finished or unused from pass to pass.
  for (int32_t a : {0, 1, 19, -1}) EXPECT_EQ(Run(0, a), a);
  // Slot 20 holds no fighter in this test, and that answers -1 whatever command is loaded.
  EXPECT_EQ(Run(20, 2), -1);
}

TEST_F(Type13Test, CommandsWithoutAPlaceForTheSlotLeaveTheFighterAndFinish) {
  for (int32_t a : {4, 5, 14}) {
    // Command 14 waits as long as slot 16 is empty. With a fighter there, the result 1 really
    // comes from slot 5 having no place in the table.
    At(16, Fixed16(500));
    const GuestAddr f = At(5, Fixed16(123), Fixed16(7));
    slot_calls_.clear();
    EXPECT_EQ(Run(5, a, 0), 1) << a;
    EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty()) << a;
    EXPECT_EQ(int32_t(O(f).body.position[0]), Fixed16(123));
  }
}

TEST_F(Type13Test, CommandFiveWaitsForIdleOnlyWhileBIsZeroAndKeepsWithin640) {
  Window().targetCentre = Fixed16(2000);
  const GuestAddr f = At(8, Fixed16(1000));
  // Any action but the idle one will do here. With B = 0 the command must stay pending and send no
  // walk.
  actions_[f] = 20;
  EXPECT_EQ(Run(8, 5, 0), 5);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  moving_ = true;
  EXPECT_EQ(Run(8, 5, 1), 5);  // B = 1: straight to the walk
  ASSERT_EQ(CallsOf(stage_fighter::kSlotMoveTo).size(), 1u);
  // The place of slot 8 is 48.0 right of the centre, at 2048.0. The fighter stands at 1000.0 and
  // may be sent at most 640.0 away, so the target becomes 1640.0 for the script role.
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo)[0].r4, uint32_t(Fixed16(1640)));  // 1000 + 640
  slot_calls_.clear();
  Again(8, 1);  // a principal role: no limit
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo)[0].r4, uint32_t(Fixed16(2048)));
  moving_ = false;
  EXPECT_EQ(Again(8), 2);
  // On arrival the slot goes on with command 2, and B becomes the centre's x, so the fighter next
  // turns toward the middle of the window.
  EXPECT_EQ(B(8), Fixed16(2000));
}

TEST_F(Type13Test, CommandEightActsWhenBReachesZeroAndSlots9And10GoOnWithNine) {
  Window().targetCentre = Fixed16(1000);
  for (uint32_t slot : {7u, 9u, 10u}) {
    At(slot, 0);
    // With B = 2 the first pass only counts down to 1. The second reaches 0 and sends the move,
    // which is why exactly one move per slot is recorded below.
    EXPECT_EQ(Run(slot, 8, 2), 8);
    EXPECT_EQ(Again(slot), slot == 7 ? 2 : 9) << slot;
    EXPECT_EQ(B(slot), Fixed16(1000));
  }
  const auto moves = CallsOf(Fighter::kSlotDepthMove);
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0].r4, uint32_t(Fixed16(1208)));
  EXPECT_EQ(moves[1].r4, uint32_t(Fixed16(1160)));
}

// Every row of the walk targets of commands 4, 5 and 14 and of the moves of commands 8 and 9,
// around the centre c = 1000.0 or the slot-16 fighter at 2000.0.
TEST_F(Type13Test, EveryRowOfTheTargetTables) {
  Window().targetCentre = Fixed16(1000);
  View().edgeRight = Fixed16(3000);
  const int32_t c = Fixed16(1000), x16 = Fixed16(2000);
  At(16, x16);
  struct Row {
    int32_t command;
    uint32_t slot;
    int32_t x, z;
  };
  // Commands 4, 5 (B = 1: straight to the walk, a principal role: no 640.0 limit) and 14.
  const Row walks[] = {{4, 0, c, 0},
                       {4, 1, c + Fixed16(48), Fixed16(96)},
                       {4, 2, c - Fixed16(48), Fixed16(96)},
                       {5, 0, c - Fixed16(160), 0},
                       {5, 1, c - Fixed16(96), 0},
                       {5, 2, c + Fixed16(96), 0},
                       {5, 8, c + Fixed16(48), Fixed16(192)},
                       {5, 9, c - Fixed16(96), Fixed16(192)},
                       {5, 10, c + Fixed16(96), Fixed16(192)},
                       {5, 11, c - Fixed16(144), Fixed16(96)},
                       {5, 12, c + Fixed16(144), Fixed16(96)},
                       {14, 7, x16 + Fixed16(96), Fixed16(96)},
                       {14, 8, x16 - Fixed16(96), Fixed16(96)},
                       {14, 9, x16 + Fixed16(80), 0},
                       {14, 10, x16 - Fixed16(80), 0},
                       {14, 11, x16 - Fixed16(144), Fixed16(96)},
                       {14, 12, x16 + Fixed16(80), Fixed16(192)},
                       {14, 13, x16 - Fixed16(80), Fixed16(192)}};
  for (const Row& r : walks) {
    SCOPED_TRACE(testing::Message() << "command " << r.command << ", slot " << r.slot);
    // The starting point 5.0, 6.0 matches no target in the table, so a walk sent to the fighter's
    // own position would show up as a wrong row.
    const GuestAddr f = At(r.slot, Fixed16(5), Fixed16(6));
    slot_calls_.clear();
    EXPECT_EQ(Run(r.slot, r.command, r.command == 5 ? 1 : 0, 1), 2);
    const auto to = CallsOf(stage_fighter::kSlotMoveTo);
    ASSERT_EQ(to.size(), 1u);
    EXPECT_EQ((std::tuple{to[0].fighter, int32_t(to[0].r4), int32_t(to[0].r5)}),
              (std::tuple{f, r.x, r.z}));
  }
  // Commands 8 (B = 1: it acts at once; the slots without a row of their own go on with 9) and
  // 9 (slots 9 and 10 move; the others only turn).
  struct Move {
    int32_t command;
    uint32_t slot;
    bool moves;
    // The command the slot goes on with: 2 turns the fighter toward the centre in B, 9 starts a
    // second move first.
    int32_t x, z, next;
  };
  const Move moves[] = {{8, 7, true, c + Fixed16(208), Fixed16(96), 2},
                        {8, 8, true, c + Fixed16(160), 0, 2},
                        {8, 11, true, c - Fixed16(192), Fixed16(96), 2},
                        {8, 12, true, c + Fixed16(160), Fixed16(192), 2},
                        {8, 9, true, c + Fixed16(160), Fixed16(96), 9},
                        {8, 10, true, c + Fixed16(160), Fixed16(96), 9},
                        {8, 13, true, c + Fixed16(160), Fixed16(96), 9},
                        {9, 9, true, c - Fixed16(160), 0, 2},
                        {9, 10, true, c - Fixed16(160), Fixed16(192), 2},
                        {9, 7, false, 0, 0, 2}};
  for (const Move& m : moves) {
    SCOPED_TRACE(testing::Message() << "command " << m.command << ", slot " << m.slot);
    const GuestAddr f = At(m.slot, Fixed16(5), Fixed16(6));
    O(f).actor.command = 1;
    slot_calls_.clear();
    EXPECT_EQ(Run(m.slot, m.command, 1, 1), m.next);
    // B holds the centre in the rows that go on with 9 as well, so command 9 starts with it in
    // place of a used-up countdown.
    EXPECT_EQ(B(m.slot), c);
    const auto to = CallsOf(Fighter::kSlotDepthMove);
    ASSERT_EQ(to.size(), m.moves ? 1u : 0u);
    if (m.moves) {
      EXPECT_EQ((std::tuple{to[0].fighter, int32_t(to[0].r4), int32_t(to[0].r5), to[0].r6}),
                (std::tuple{f, m.x, m.z, 0u}));
    }
  }
}

TEST_F(Type13Test, CommandTwelveGoesLeftOnANegativeSum) {
  At(14, 0);
  At(1, 0);
  At(2, 0);
  // 3 + -4 = -1 is negative, so command 12 goes on with 13. With -3 in slot 2 the sum is 0, which
  // counts as not negative and finishes with 1.
  Carried(1, 3);
  Carried(2, -4);
  EXPECT_EQ(Run(14, 12, 1), 13);
  Carried(2, -3);
  EXPECT_EQ(Run(14, 12, 1), 1);
  // B = 2 needs one more pass to run out, so the sum is not acted on yet and 12 stays pending.
  EXPECT_EQ(Run(14, 12, 2), 12);
}

TEST_F(Type13Test, CommandSixteenPushesTheRoleMessageThenFive) {
  At(3, 0);
  struct Case {
    uint32_t role;
    std::vector<uint32_t> ids;
  };
  // Role 1 pushes 3 and role 5 pushes 14 before the common 5. Roles 0 and 255 have no line of
  // their own and push 5 alone.
  for (const Case& k : {Case{1, {3, 5}}, Case{5, {14, 5}}, Case{0, {5}}, Case{255, {5}}}) {
    EXPECT_EQ(Run(3, 16, 0, k.role), 1);
    EXPECT_EQ(TakeMessages(), k.ids) << k.role;
  }
  // With a message pending, the command pushes nothing but still finishes, so the lines are
  // dropped rather than queued for later.
  MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 99);
  EXPECT_EQ(Run(3, 16, 0, 1), 1);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{99});
}

TEST_F(Type13Test, CommandsSevenTenAndFourteenWaitForTheirOtherFighters) {
  const GuestAddr f = At(9, Fixed16(500));
  EXPECT_EQ(Run(9, 14, 0), 14);  // no slot-16 fighter
  EXPECT_EQ(Run(9, 10, 0), 10);  // no slot-0 fighter
  EXPECT_EQ(Input(f), 0u);
  // Slot 1 is empty here, so the only player entry has no fighter behind it and command 7 has
  // nobody to wait for or act on.
  EXPECT_EQ(Run(9, 7, 0, 0), 7);  // no player fighter
  EXPECT_TRUE(ActionsStarted().empty());
}

TEST_F(Type13Test, CommandsSeventeenAndEighteen) {
  View().centreX = Fixed16(1000);
  const GuestAddr f = At(7, Fixed16(700));
  // Commands 17 and 18 form a loop: 17 counts B down and starts a move, 18 waits for it and then
  // either finishes or returns to 17 while the fighter is still too far right.
  EXPECT_EQ(Run(7, 17, 1), 17);
  EXPECT_EQ(Again(7), 18);
  EXPECT_EQ(O(f).actor.areaExempt, 1);
  O(f).actor.command = 2;
  EXPECT_EQ(Again(7), 18);
  O(f).actor.command = 1;
  EXPECT_EQ(Again(7), 17);  // 700 is right of 1000 - 384
  // 1000 - 384 = 616, so this is exactly the limit, and reaching it is enough. Command 18 is
  // loaded again by hand because the pass before went back to 17.
  O(f).body.position[0] = Fixed16(616);
  Block().commands[7] = 18;
  EXPECT_EQ(Again(7), 1);
}

// --- The retreat ---------------------------------------------------------------------------------

TEST_F(Type13Test, TheRetreatRunsItsFiveStatesAndHoldsTheGauge) {
  const GuestAddr f = At(9, Fixed16(700));
  const GuestAddr c = Make(49);
  // By its use here the call points the controller's handle at offset 28 to the fighter; with 0,
  // further down, it empties the handle.
  HandleRelease(g(), c + 28, f);
  // An eighth of 800 is 100. At 101 the first step only arms the retreat by moving to state 1;
  // lowering the gauge to 100 is what starts it.
  Gauge(f, 101, 800);
  auto step = [&] { return StageType13ControllerKind49::StepRetreat(g(), c); };
  EXPECT_EQ(step(), 1u);
  EXPECT_EQ(int16_t(C(c).parameter), 1);
  O(f).actor.gaugeA = 100;
  step();
  EXPECT_EQ(int16_t(C(c).parameter), 2);
  EXPECT_EQ(O(f).actor.team, 255);
  // The fighter is busy, so state 2 has to wait. The gauge drops to 20 meanwhile and is put back
  // to 100, so damage taken during the retreat cannot bring it below the eighth.
  actions_[f] = 30;
  O(f).actor.gaugeA = 20;
  step();
  EXPECT_EQ(int16_t(O(f).actor.gaugeA), 100);  // held at the eighth
  EXPECT_EQ(int16_t(C(c).parameter), 2);
  actions_[f] = stage_fighter::kIdleAction;
  step();  // 2 -> 3 -> 4 in one call
  const auto moves = CallsOf(Fighter::kSlotDepthMove);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].r5, uint32_t(Fixed16(240)));
  EXPECT_EQ(moves[0].r6, 64u);
  EXPECT_EQ(int16_t(C(c).parameter), 4);
  ASSERT_EQ(ActionsStarted().size(), 1u);
  // The action is one of 64 to 66, so only the range is tested and not a fixed number.
  EXPECT_GE(ActionsStarted()[0], 64u);
  EXPECT_LE(ActionsStarted()[0], 66u);
  step();
  EXPECT_EQ(int16_t(C(c).parameter), 4);
  // State 4 waits for this event. Without it the step before changed nothing; with it the
  // controller starts action 16 and returns to state 0, ready to run again.
  Event(2);
  step();
  EXPECT_EQ(int16_t(C(c).parameter), 0);
  EXPECT_EQ(ActionsStarted().back(), 16u);
  PlaceInSlot(9, 0);
  HandleRelease(g(), c + 28, 0);
  // State 1 would normally look at the gauge, so staying there shows that the missing fighter is
  // noticed before any field of it is read.
  C(c).parameter = 1;
  EXPECT_EQ(step(), 1u);  // without its fighter: nothing
  EXPECT_EQ(int16_t(C(c).parameter), 1);
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type13Rows, EveryRowWhole) {
  // Slot 0, the five principals, then slots 7 to 12 (role 255) into result words 6 to 11.
  const WatchedSlot watched[] = {{-1, 0, 0, 0},    {0, 0, 1, 1},      {1, 0, 2, 2},
                                 {2, 0, 3, 3},     {3, 0, 4, 4},      {4, 0, 5, 5},
                                 {-1, 7, 255, 6},  {-1, 8, 255, 7},   {-1, 9, 255, 8},
                                 {-1, 10, 255, 9}, {-1, 11, 255, 10}, {-1, 12, 255, 11}};
  // clang-format off
  const EventTaskRow<StageType13Task1> task1[] = {
      {.construct = 0, .run = 0x8258C2D8, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr, .countdown = 0,
       .watched = watched, .step = StageType13Task1::Step, .upkeep = nullptr},
  };
  // Event 2 first, then event 1 once slot 8 holds above an eighth of its gauge.
  const SpawnerRow spawners[] = {
      {.event = 2, .size = 116, .construct = StageType13Task2::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8258A220},
      {.event = 1, .size = 96, .construct = StageType13Task1::Construct, .wait = StageType13::HoldsAboveEighth,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = -1, .address = 0x8258A2D8},
  };
  const StageTypeRow stage[] = {
      {.construct = 0x82589F30, .deletingDestructor = 0x8258A0F0, .advanceEvents = 0, .dispatch = 0, .table = 0x8232F5F0,
       .depthMax = -1, .phases = {}},
  };
  // clang-format on
  ExpectStageRowsWhole(StageType13Task1::kRow, task1);
  // The rows are compared as a whole and in order, so a change to a field, or a swap of the two
  // events, has to be made in the expected tables as well.
  ExpectStageRowsWhole(StageType13::kSpawners, spawners);
  ExpectStageRowsWhole(StageType13::kRow, stage);
}

}  // namespace
}  // namespace qf::test
