// Stage type 58: its class's type answer, the two phases (the hold on slot 7, a heap that fails),
// the slot command interpreter, and both event scripts.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "core/sound/sound_globals.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_58.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// 780.0 in 16.16 fixed point, which is 780 * 65536 = 0x030C0000. The view row of event 1 snaps the
// window to this centre, so the positions below are offsets from it.
constexpr int32_t kCentre = Fixed16(780);
// A power of two, so this value is held in a float without rounding and the expected music levels
// can be compared for equality.
constexpr float kStep = 1.0f / 128;

// Builds a type 58 stage whose virtual tables lead to the real phase, command and task routines,
// while the fighter's own routines are faked. A test steers those fakes through actions_ and
// moving_ and reads the results from the stage's blocks, the log of slot calls and spawned_.
class Type58Test : public StageTypeTest {
 protected:
  Type58Test() : StageTypeTest({Fighter::kSlotActionDone, Fighter::kSlotStepHook}) {
    // The finished tests compare with 7 and 5, one past the last step of each script: event 1 runs
    // steps 0 to 6 and event 2 steps 0 to 4.
    MakeStage(StageType58::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType58::DeletingDestructorAddress},
               {GamePlayScene::kSlotGetStageType, GetPrimitiveCount58Address},
               {GamePlayScene::kSlotEarlyUpdate, StageType58::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType58::RunSlotCommandsAddress}},
              {{StageType58Task1::kVTable,
                {{StageTask::kSlotRun, StageType58Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<7>}}},
               {StageType58Task2::kVTable,
                {{StageTask::kSlotRun, StageType58Task2::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<5>}}}},
              sizeof(StageType58));
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // a player: with nobody busy the busy check answers 0
    // The two image constants differ from each other and from zero, so a test can tell which one
    // was read; event 1's spawn test expects the low one, 0.25.
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.25f);
    ObjectRegistry::Init(g(), 2);
    AttachedDisplaySystemInit(g());
    // Stands in for the constructor of kind 52. It gives the new object, whose address arrives in
    // r3, the fixture's virtual table so that later virtual calls reach the fakes, and records the
    // address.
    Fake(kFighterKindClasses[52].constructor, [this](Guest t) {
      t.set_u32(t.ctx.r3.u32, vtable_);
      spawned_.push_back(t.ctx.r3.u32);
    });
    // A fighter without an entry in actions_ counts as idle. Starting an action does not change
    // this answer, so a test that needs a fighter to be in an action must enter it itself.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
  }
  // Pairs with the AttachedDisplaySystemInit call in the constructor.
  ~Type58Test() override { AttachedDisplaySystemShutdown(g()); }

  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0) {
    const GuestAddr f = Put(slot);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  // Writes a fresh command and parameter, then runs the interpreter once. Use Again for the
  // following frames: it leaves the stored words alone, so a command that continues or was
  // replaced by its successor carries on from there.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = 255) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
    return Again(slot, role);
  }
  int32_t Again(uint32_t slot, uint32_t role = 255) {
    return StageType58::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }

  std::vector<GuestAddr> spawned_;
  std::map<GuestAddr, int32_t> actions_;
  bool moving_ = false;
};

TEST_F(Type58Test, TheStageAnswersType58ThroughTheImagesConstantRoutine) {
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), stage_, GamePlayScene::kSlotGetStageType), 58u);
}

// --- The phases ----------------------------------------------------------------------------------

TEST_F(Type58Test, Phase0HoldsWhileSlot7LivesAndEvent2StartsInTheSameCallOnceItIsEmpty) {
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType58Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(Window().currentCentre, kCentre);
  EXPECT_EQ(Window().currentHalfWidth, Fixed16(320));
  // Asking for the finished step by hand skips the script, so this test covers the phases alone.
  T().step.pending = StageType58Task1::kFinished;
  Tick();
  EXPECT_EQ(Task(), 0u);
  Put(7);
  Ticks(3);
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(Task(), 0u);
  PlaceInSlot(7, 0);
  // A single direct call instead of a Tick shows that leaving phase 0 and creating the task of
  // event 2 happen in the same call.
  rex::CallVirtual<void>(g(), stage_, GamePlayScene::kSlotEarlyUpdate);
  EXPECT_EQ(Phase(), 1);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType58Task2::kVTable);
  EXPECT_EQ(State().stageEvent, 2);
  EXPECT_EQ(Block().tickCountdown, 112);
  T().step.pending = StageType58Task2::kFinished;
  Tick();
  EXPECT_EQ(Task(), 0u);
  // The previous Tick removed the finished task; it takes this further one to move the phase on to
  // 2, past the last row, where nothing more is created.
  Tick();
  EXPECT_EQ(Phase(), 2);
  Ticks(2);
  EXPECT_EQ(Task(), 0u);
}

TEST_F(Type58Test, WithoutMemoryEachEventIsTriedAgainWithNoEventNumber) {
  ExpectEventTriedAgain(0, 1, StageType58Task1::kVTable, true);
  ExpectEventTriedAgain(1, 2, StageType58Task2::kVTable, true);
}

// --- The slot command interpreter ----------------------------------------------------------------

TEST_F(Type58Test, IdleAndFinalWordsAnswerAsTheyStand) {
  // Slot 3 is still empty here, and command 2 then answers -1. The order matters, as the next line
  // fills the slot.
  EXPECT_EQ(Run(3, 2), -1);
  Put(3);
  // Command 8 lies inside the interpreter's range of 2 to 13, yet it is left standing like the
  // words outside it.
  for (int32_t a : {0, 1, 8, 14, 15, -2}) {
    EXPECT_EQ(Run(3, a), a);
    EXPECT_EQ(A(3), a);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type58Test, Command6PlacesThePartyToWalkInAndStandsTheOpponent) {
  Window().targetCentre = kCentre;
  // With the centre at 780, slot 0 goes to 268 and slots 1 and 2 to 332, all continuing with
  // command 12, while slot 7 goes to 876 and ends on 1. Slot 8 has no place of its own, so it must
  // keep the 5.0 it was given in both coordinates.
  const struct {
    uint32_t slot;
    int32_t x, z, after;
  } cases[] = {{0, kCentre - Fixed16(512), 0, 12},
               {1, kCentre - Fixed16(448), 0, 12},
               {2, kCentre - Fixed16(448), Fixed16(96), 12},
               {7, kCentre + Fixed16(96), 0, 1},
               {8, Fixed16(5), Fixed16(5), 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(5));
    slot_calls_.clear();
    EXPECT_EQ(Run(c.slot, 6), c.after);
    EXPECT_EQ(O(f).body.position[0], c.x);
    EXPECT_EQ(O(f).body.position[2], c.z);
    EXPECT_EQ(ActionsStarted(), c.slot == 7 ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
  }
  EXPECT_EQ(O(SlotFighter(g(), 7)).body.facing, 1);
  // On the next frame command 12 starts the walk right at 1.25, once.
  const GuestAddr f = SlotFighter(g(), 1);
  slot_calls_.clear();
  // Command 6 left 12 in the slot, so no new command is written. The speed 0x14000 is 1.25 *
  // 65536.
  EXPECT_EQ(Again(1), 12);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{2});
  EXPECT_EQ(O(f).body.velocity[0], 0x14000);
  // Once the fighter reports action 2, the command must not start it again; the log still holds a
  // single 2.
  actions_[f] = 2;
  EXPECT_EQ(Again(1), 12);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{2});
}

TEST_F(Type58Test, Command7GoesOnUntilArrivalAndOnlySlotsWithAMarkWalk) {
  Window().targetCentre = kCentre;
  At(2, 0);
  // The move routine answering 1 means still on the way, so command 7 stays. The answer 0 ends it
  // with 2. Both runs call the routine, with the target 780 - 64 = 716 and depth 96.
  moving_ = true;
  EXPECT_EQ(Run(2, 7), 7);
  moving_ = false;
  EXPECT_EQ(Again(2), 2);
  EXPECT_EQ(B(2), kCentre);
  const auto calls = CallsOf(stage_fighter::kSlotMoveTo);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].r4, uint32_t(kCentre - Fixed16(64)));
  EXPECT_EQ(calls[0].r5, uint32_t(Fixed16(96)));
  for (uint32_t slot : {3u, 5u, 8u}) {
    const GuestAddr f = At(slot, Fixed16(33));
    slot_calls_.clear();
    EXPECT_EQ(Run(slot, 7), 1) << slot;
    EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
    EXPECT_EQ(O(f).body.position[0], Fixed16(33));
  }
}

TEST_F(Type58Test, Command9BurstsFor256FramesAndCommand13SendsTheFighterOff) {
  const GuestAddr f = Put(7);
  EXPECT_EQ(Run(7, 9, 256), 9);
  // Starts at 1 because Run above was already the first frame. The limit of 300 keeps a command
  // that never ends from hanging the test.
  int frames = 1;
  while (A(7) == 9 && frames < 300) {
    Again(7);
    ++frames;
  }
  EXPECT_EQ(frames, 256);
  EXPECT_EQ(A(7), 1);
  EXPECT_EQ(Run(7, 13), 14);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{114});
  EXPECT_EQ(O(f).actor.command, 17);
  // 14 is a final word, so this run starts nothing and the log keeps its single 114.
  EXPECT_EQ(Again(7), 14);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{114});
}

TEST_F(Type58Test, Command4KeepsTheCountersAndCommands10And11Finish) {
  const GuestAddr f = Put(3), six = Put(6);
  AnswerConst(Fighter::kSlotActionDone, 0);
  EXPECT_EQ(Run(3, 4), 4);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{4});
  // Command 4 ends only when the fighter is in action 4 and that action reports done, so both
  // answers are set before the second run.
  actions_[f] = 4;
  AnswerConst(Fighter::kSlotActionDone, 1);
  EXPECT_EQ(Again(3), 1);
  // Different starting values, 1 and 44, make the copy from spawnValue to spritePage visible.
  for (GuestAddr x : {f, six}) {
    O(x).body.spritePage = 1;
    O(x).body.spawnValue = 44;
  }
  EXPECT_EQ(Run(3, 10, 0, 3), 1);
  EXPECT_EQ(O(f).body.spritePage, 44);
  EXPECT_EQ(O(six).body.spritePage, 44);  // role 3: slot 6 too
  EXPECT_EQ(Run(3, 11), 1);
}

// --- Event 1 -------------------------------------------------------------------------------------

TEST_F(Type58Test, Event1SpawnsTheOpponentOnceTheFaderHasRun) {
  // While the fader is not idle, step 0 must hold; three ticks create no fighter.
  S().stageFader.idle = 0;
  Ticks(3);
  EXPECT_TRUE(spawned_.empty());
  S().stageFader.idle = 1;
  Tick();
  ASSERT_EQ(spawned_.size(), 1u);
  const GuestAddr f = SlotFighter(g(), 7);
  ASSERT_EQ(f, spawned_[0]);
  EXPECT_EQ(O(f).body.position[0], 0);
  EXPECT_EQ(F(f).vector1776.a, 0.25f);
  for (uint32_t slot : {0u, 1u, 2u}) EXPECT_EQ(A(slot), 6) << slot;
  EXPECT_EQ(A(7), 0);
  EXPECT_EQ(Requested(), 1);
}

TEST_F(Type58Test, Event1Step1ClosesTheWindowThenStep3RampsAndStep5FadesTheMusic) {
  HearMusicLevels(kStep);
  // One third has no exact float form, so the ramp values depend on where rounding happens. A
  // round factor would hide a change in that order.
  const float k = 1.0f / 3.0f;
  image().F32(addr::kFloat82014150, k);
  WithTask<StageType58Task1>(1);
  // At 380 the leader is too far away and the half-width stays at 320. At 652 the window closes to
  // 0 and slot 7 gets command 6 with 256.
  const GuestAddr lead = At(0, kCentre - Fixed16(400));
  Step();
  EXPECT_EQ(Window().targetHalfWidth, Fixed16(320));
  g().ref<GameObject>(lead).body.position[0] = kCentre - Fixed16(128);
  Step();
  EXPECT_EQ(Window().targetHalfWidth, 0);
  EXPECT_EQ(A(7), 6);
  EXPECT_EQ(B(7), 256);
  // Step 3: the factor from 127 down to 1 in one rounding each, then full.
  const GuestAddr f = Put(7);
  GoTo(3);
  Block().tickCountdown = 128;
  std::vector<float> seen;
  while (Requested() == 3) {
    StageType58Task1::Step(g(), Task());
    seen.push_back(F(f).vector1776.a);
  }
  // Untouched while the counter reads 128; the run that reaches 0 ends on full.
  std::vector<float> want = {0.0f};
  // Together with the untouched first value and the final 1.0 these 126 values make 128 runs. The
  // product is formed in double and rounded to float once, as in n = 2: 1 - 2/3, about 0.333.
  for (int n = 127; n >= 2; --n) want.push_back(float(1.0 - double(n) * double(k)));
  want.push_back(1.0f);
  EXPECT_EQ(seen, want);
  EXPECT_EQ(A(7), 10);
  // Step 5: nothing while the window is busy, then 112 frames of fade to c3 x 0.
  GoTo(5);
  Block().tickCountdown = 112;
  MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 1);
  StageType58Task1::Step(g(), Task());
  EXPECT_TRUE(music_levels_.empty());
  // Emptying the message window is what lets step 5 begin its fade.
  TakeMessages();
  int runs = 0;
  while (Requested() == 5 && runs < 200) {
    StageType58Task1::Step(g(), Task());
    ++runs;
  }
  EXPECT_EQ(runs, 112);
  // The counter drops before the level is set, so 112 runs give the levels for 111 down to 0.
  EXPECT_EQ(music_levels_, MusicLevels(111, 0, kStep));
  EXPECT_EQ(A(7), 3);
  EXPECT_EQ(Block().tickCountdown, 32);
}

TEST_F(Type58Test, Event1Step6CountsOnlyIdleFramesThenHandsTheOpponentOver) {
  WithTask<StageType58Task1>(6);
  Block().tickCountdown = 32;
  State().stageEvent = 1;
  View().centreX = Fixed16(1000);
  const GuestAddr f = Put(7);
  // Any action other than idle stops the count: ten runs leave the 32 as it was.
  actions_[f] = 3;
  for (int i = 0; i < 10; ++i) StageType58Task1::Step(g(), Task());
  EXPECT_EQ(Block().tickCountdown, 32);
  actions_[f] = stage_fighter::kIdleAction;
  int runs = 0;
  while (Requested() == 6 && runs < 100) {
    StageType58Task1::Step(g(), Task());
    ++runs;
  }
  EXPECT_EQ(runs, 32);
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(O(f).actor.secondRange, 1);
  // The limits are the view's centre less and plus 320: 1000 - 320 = 680 and 1000 + 320 = 1320.
  EXPECT_EQ(View().scrollLeft, Fixed16(680));
  EXPECT_EQ(View().scrollRight, Fixed16(1320));
}

// --- Event 2 -------------------------------------------------------------------------------------

TEST_F(Type58Test, Event2FadesFor112FramesBeforeItAsksWhoIsBusy) {
  HearMusicLevels(kStep);
  WithTask<StageType58Task2>(0);
  Block().tickCountdown = 112;
  const GuestAddr busy = Put(3);
  actions_[busy] = 2;
  // 150 runs go well past the 112 of the fade, so the step is then held by the busy slot 3 alone,
  // and no further levels are set.
  for (int i = 0; i < 150; ++i) StageType58Task2::Step(g(), Task());
  EXPECT_EQ(music_levels_, MusicLevels(111, 0, kStep));
  EXPECT_EQ(Requested(), 0);  // slot 3 is busy
  EXPECT_EQ(g().s32(kCurrentMusicTrack), -1);
  actions_[busy] = stage_fighter::kIdleAction;
  StageType58Task2::Step(g(), Task());
  EXPECT_EQ(Requested(), 1);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 4) << "the closing's track once nobody is busy";
  // 32767.0, the largest whole number in 16.16, in place of a real right limit.
  EXPECT_EQ(View().scrollRight, 0x7FFF0000);
  for (uint32_t slot : {0u, 1u, 2u}) EXPECT_EQ(A(slot), 7) << slot;
  EXPECT_EQ(Block().tickCountdown, 96);
}

TEST_F(Type58Test, Event2Step1CountsOnlyAtTheCentreAndTheLastStepsRecordTheOutcome) {
  TakeMessages();
  WithTask<StageType58Task2>(1);
  Block().tickCountdown = 96;
  Window().targetCentre = kCentre;
  // One unit short of the target is enough to hold the counter at 96.
  Window().currentCentre = kCentre - Fixed16(1);
  for (int i = 0; i < 10; ++i) StageType58Task2::Step(g(), Task());
  EXPECT_EQ(Block().tickCountdown, 96);
  Window().currentCentre = kCentre;
  int runs = 0;
  while (Requested() == 1 && runs < 200) {
    StageType58Task2::Step(g(), Task());
    ++runs;
  }
  EXPECT_EQ(runs, 96);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{2});
  runs = 0;
  while (Requested() == 2 && runs < 200) {
    StageType58Task2::Step(g(), Task());
    ++runs;
  }
  // Step 1 ends by leaving a wait of 64 frames for step 2.
  EXPECT_EQ(runs, 64);
  EXPECT_EQ(S().exitFadeAlternate, 1);
  // The fader already done: step 3 passes at once, step 4 writes the outcome on the next run.
  image().U16(kKindProgressCodes + 2 * 52, 0);
  State().difficulty = 1;
  ProgressDataView(g()).kindBits[0] = 0;
  StageType58Task2::Step(g(), Task());
  EXPECT_EQ(Requested(), 4);
  // Still 0 after step 3, which shows that the outcome is written by step 4 and not earlier.
  EXPECT_EQ(State().scriptByte945, 0);
  StageType58Task2::Step(g(), Task());
  EXPECT_EQ(Requested(), StageType58Task2::kFinished);
  EXPECT_EQ(State().nextStageType, 63);
  EXPECT_EQ(uint32_t(ProgressDataView(g()).kindBits[0]), 1u);
  EXPECT_EQ(State().scriptByte945, -2);
  EXPECT_EQ(A(1), 11);
  EXPECT_EQ(A(2), 11);
}

}  // namespace
}  // namespace qf::test
