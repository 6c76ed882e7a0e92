// Stage type 54: its phases' end tests and spawners (the gauge pin, the files, the award of event
// 3, a heap that fails), event 3's music and cue, the slot command interpreter, and the three
// event scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "core/sound/sound_globals.h"
#include "core/system/award_queue.h"
#include "core/system/user_signin.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_54.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "tests/stages/types_51_65/award_probe.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// Checks a stage that moves through three scripted events, each with a task of its own, and the
// interpreter that carries out the scripts' slot commands. The phase functions decide when an
// event may begin, make its task and latch the next phase; the task then works through its steps,
// leaving commands in the shared block and changing window, music and cue levels. Tests enter at
// any of these levels: whole ticks, one phase function, one script step or one slot command.
// Counters, watched results and fighters have to be in place before the call, because the code
// under test reads them at once.
constexpr int32_t kCentre = Fixed16(780);
constexpr float kStep = 1.0f / 128;

// Adds to the common stage setup the switches this stage's waits depend on: whether a file is
// still to come, whether a fighter is still moving, and which action each fighter reports.
class Type54Test : public StageTypeTest {
 protected:
  Type54Test()
      : StageTypeTest(
            {Fighter::kSlotActionDone, Fighter::kSlotStepHook, Fighter::kSlotMotionGate}) {
    // Each event's task has its own table, and their finished tests answer at different steps: 7
    // for event 1, 5 for event 2 and 12 for event 3.
    MakeStage(StageType54::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType54::DeletingDestructorAddress},
               {GamePlayScene::kSlotGetStageType, StageType54::GetStageTypeAddress},
               {GamePlayScene::kSlotEarlyUpdate, StageType54::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType54::RunSlotCommandsAddress}},
              {{StageType54Task1::kVTable,
                {{StageTask::kSlotRun, StageType54Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<7>}}},
               {StageType54Task2::kVTable,
                {{StageTask::kSlotRun, StageType54Task2::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<5>}}},
               {StageType54Task3::kVTable,
                {{StageTask::kSlotRun, StageType54Task3::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<12>}}}},
              sizeof(StageType54));
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    // All entries are cleared first and slot 1 is set afterwards; in the other order the loop
    // would wipe the player again.
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // a player: with nobody busy the busy check answers 0
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.25f);
    // The tests count made objects by comparing the registry before and after a call, so it must
    // exist before the first of them.
    ObjectRegistry::Init(g(), 2);
    AttachedDisplaySystemInit(g());
    for (uint32_t kind : {51u, 52u}) {
      // The kind is captured by value, so each constructor keeps its own number after the loop has
      // ended and a test can tell the two kinds apart.
      Fake(kFighterKindClasses[kind].constructor, [this, kind](Guest t) {
        t.set_u32(t.ctx.r3.u32, vtable_);
        spawned_.push_back({kind, t.ctx.r3.u32});
      });
    }
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    // 1 means still on the way; a test ends the walk by clearing moving_.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
    // The stage's file list: one kind whose file has not arrived while `files_wait_`.
    const GuestAddr kinds = Alloc(4);
    // Kinds are 16-bit entries, and the list holds this single one.
    g().set_u16(kinds, 14);
    file_list_ = Alloc(sizeof(StageFileList));
    g().ref<StageFileList>(file_list_).preloadKinds = kinds;
    g().ref<StageFileList>(file_list_).preloadCount = 1;
    const GuestAddr list = NextFakeAddress();
    Fake(list, [this](Guest t) {
      ++list_asks_;
      // A null list leaves nothing to wait for, so it reads as ready; the count tells a readiness
      // test from an adoption.
      t.ctx.r3.u64 = files_wait_ ? file_list_ : 0;
    });
    // The file list slot is not among those passed to MakeStage, so its entry is written by hand,
    // at four bytes a slot.
    g().set_u32(StageType54::kVTable + 4 * Stage::kSlotGetFileList, list);
  }
  // Undoes the display system's setup from the constructor, so that the next test starts with its
  // own.
  ~Type54Test() override { AttachedDisplaySystemShutdown(g()); }

  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0) {
    const GuestAddr f = Put(slot);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  // Writes the command and its parameter anew, so it starts a command; use Again to carry on with
  // what the last call left in the block.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = 255) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
    return Again(slot, role);
  }
  // Leaves the block alone, which is how a command that lasts several frames, or one that hands
  // over to another, is followed.
  int32_t Again(uint32_t slot, uint32_t role = 255) {
    return StageType54::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  float Factor(GuestAddr f) { return F(f).vector1776.a; }
  // Puts a fighter in slot 7 on each call. The eighth that phase 0 tests against comes from max,
  // so both values must be set before the phase function runs.
  GameObject& Opponent(int16_t gauge, int16_t max) {
    GameObject& o = O(Put(7));
    o.actor.gaugeA = gauge;
    o.actor.gaugeAMax = max;
    return o;
  }
  // The address of the scene's cue record inside the stage, by which a played sound is matched to
  // its holder.
  GuestAddr ActiveCue() {
    return rex::AddrOf(stage_, &Stage::scene) + uint32_t(offsetof(GamePlayScene, trackCues));
  }

  struct Spawned {
    uint32_t kind;
    GuestAddr fighter;
  };
  std::vector<Spawned> spawned_;
  std::map<GuestAddr, int32_t> actions_;
  bool moving_ = false;
  bool files_wait_ = false;
  // Counts calls since a test last zeroed it, so it must be cleared before each frame that is to
  // be judged alone.
  int list_asks_ = 0;
  GuestAddr file_list_ = 0;
};

// --- The phases ----------------------------------------------------------------------------------

TEST_F(Type54Test, Phase0WaitsUntilTheOpponentsGaugeIsAtAnEighthThenPinsIt) {
  // The limit is max / 8 cut toward zero. For 100 it is 12, so 13 waits, 12 passes and 5 is raised
  // to 12. For -9 it is -1, where a shift would give -2, and -5 is raised to -1.
  const struct {
    int16_t max, gauge;
    bool passes;
    int16_t after;
  } cases[] = {{100, 13, false, 13}, {100, 12, true, 12}, {100, 5, true, 12}, {-9, -5, true, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gauge);
    InPhase(0);
    GameObject& o = Opponent(c.gauge, c.max);
    // The function answers 1 while the phase must wait and 0 once it may go on, and only then is
    // the next phase latched.
    EXPECT_EQ(StageType54::SpawnEventTask1(g(), stage_), c.passes ? 0u : 1u);
    EXPECT_EQ(o.actor.gaugeA, c.after);
    EXPECT_EQ(S().stepLatch.pending, c.passes ? 1 : 0);
  }
  // Without the opponent the phase waits and pins nothing.
  InPhase(0);
  // An address of 0 empties the slot.
  PlaceInSlot(7, 0);
  EXPECT_EQ(StageType54::SpawnEventTask1(g(), stage_), 1u);
  EXPECT_EQ(S().stepLatch.pending, 0);
}

TEST_F(Type54Test, FilesNotReadyKeepThePinEachFrameAndAreAdoptedOnTheAdvancingFrameOnly) {
  InPhase(0);
  GameObject& o = Opponent(12, 100);
  // The gauge already stands at the limit, so the files are the one thing that holds the phase.
  files_wait_ = true;
  for (int i = 0; i < 3; ++i) {
    o.actor.gaugeA = 3;  // the fight pushes it lower: raised back each frame
    list_asks_ = 0;
    EXPECT_EQ(StageType54::SpawnEventTask1(g(), stage_), 1u);
    EXPECT_EQ(o.actor.gaugeA, 12);
    EXPECT_EQ(list_asks_, 2);  // the readiness test's two asks, no adoption
  }
  // With no list the readiness test ends after a single ask, so the total is again two, this time
  // made up of one test and one adoption.
  files_wait_ = false;
  list_asks_ = 0;
  EXPECT_EQ(StageType54::SpawnEventTask1(g(), stage_), 0u);
  EXPECT_EQ(list_asks_, 2);  // ready (one ask), then adopted (one ask)
}

TEST_F(Type54Test, Phase1HoldsWhileSlot7LivesThenEvent3ComesWithTheAwardAndPhase3AfterIt) {
  // The pending list and the signed-in user must exist before the phase that queues the award is
  // entered.
  SignInForAwards(g(), image());
  Put(7);
  InPhase(1);
  Ticks(3);
  EXPECT_EQ(Phase(), 1);
  EXPECT_EQ(Task(), 0u);
  PlaceInSlot(7, 0);
  // A single tick sees slot 7 empty, moves to phase 2, makes event 3's task and runs it once.
  Tick();
  EXPECT_EQ(Phase(), 2);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType54Task3::kVTable);
  EXPECT_EQ(State().stageEvent, 3);
  // The probe reads kind x 100 + id, so 7 is kind 0 with id 7.
  EXPECT_EQ(PendingAwards(g()), std::vector<uint32_t>{7});
  EXPECT_EQ(TaskAs<StageType54Task3>().musicFadeCounter, 127);  // 128, one run already
  EXPECT_EQ(TaskAs<StageType54Task3>().cueFadeCounter, 0);
  Ticks(2);
  EXPECT_EQ(PendingAwards(g()), std::vector<uint32_t>{7});  // the entry frame only
  T().step.pending = StageType54Task3::kFinished;
  Tick();  // step 12: finished and freed
  EXPECT_EQ(Task(), 0u);
  // The phase is left one tick after the task is freed, as the stage has to find it gone first.
  Tick();
  EXPECT_EQ(Phase(), 3);
  EXPECT_EQ(State().stageEvent, 3);  // event 3 leaves its number
  // The phase table ends at phase 2, so nothing is made in phase 3.
  Ticks(2);
  EXPECT_EQ(Phase(), 3);
  EXPECT_EQ(Task(), 0u);
}

TEST_F(Type54Test, Event3WithoutMemoryIsTriedAgainAndItsAwardWaitsForTheTask) {
  SignInForAwards(g(), image());
  InPhase(2);
  // Marks the phase as just entered, which is when the award is due; the mark has to outlast the
  // failed attempts or the award would be lost.
  S().stepLatch.changed = 1;
  heap().FailAll(true);
  // 1 asks for another try, although this phase has no wait test of its own.
  EXPECT_EQ(StageType54::SpawnEventTask3(g(), stage_), 1u);
  Tick();
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(Phase(), 2);
  EXPECT_EQ(State().stageEvent, 0);
  // Queuing before the task was made would add the award again on each retry.
  EXPECT_TRUE(PendingAwards(g()).empty());
  heap().FailAll(false);
  Tick();
  EXPECT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 3);
  EXPECT_EQ(PendingAwards(g()), std::vector<uint32_t>{7});
}

TEST_F(Type54Test, Event3sRunFadesTheMusicAndStartsCue1059OnIts64thRunOnly) {
  HearMusicLevels(kStep);
  HearSoundEffects();
  image().F32(addr::kFloat82014150, kStep);
  WithTask<StageType54Task3>(0);
  TaskAs<StageType54Task3>().task.step.pending = 99;  // a step that does nothing
  // The music counter starts at 128, so run 64 leaves it at 64 and run 128 leaves it at 0; the two
  // runs after that must add no further level.
  for (int run = 1; run <= 130; ++run) {
    Step();
    const bool cue = !Played().empty();
    ASSERT_EQ(cue, run >= 64) << run;
  }
  // The loop shows only that something has been played from run 64 on; a list with one entry shows
  // that it was started once.
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{1059});
  EXPECT_EQ(Played()[0].holder, ActiveCue());
  EXPECT_EQ(music_levels_, MusicLevels(127, 0, kStep));
  // Step 7's clear before the 64th run: no cue.
  WithTask<StageType54Task3>(0);
  TaskAs<StageType54Task3>().task.step.pending = 99;
  for (int run = 0; run < 10; ++run) Step();
  // Ten runs have brought the counter to 118. Once it is set to 0 it can no longer pass 64, so the
  // list of sounds keeps its one entry from above.
  TaskAs<StageType54Task3>().musicFadeCounter = 0;
  for (int run = 0; run < 100; ++run) Step();
  EXPECT_EQ(Played().size(), 1u);
}

// --- The slot command interpreter ----------------------------------------------------------------

TEST_F(Type54Test, EmptySlotsAndWordsOutsideTheTableAnswerAsTheyStand) {
  EXPECT_EQ(Run(3, 2), -1);
  Put(3);
  // Commands run from 2 to 14, so 15 is the first word past the table. Command 13 relies on this,
  // as it leaves 15 behind when it ends.
  for (int32_t a : {0, 1, 15, 16, -5}) {
    EXPECT_EQ(Run(3, a), a);
    EXPECT_EQ(A(3), a);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type54Test, Commands3And5And12FinishAtOnce) {
  const GuestAddr f = Put(0);
  Put(2);
  actions_[f] = 5;
  EXPECT_EQ(Run(0, 3), 1);  // not in action 1: nothing started
  EXPECT_EQ(Run(0, 5, 0, 0), 1);
  EXPECT_EQ(Run(2, 5, 0, 2), 1);
  EXPECT_EQ(Run(2, 12), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{16, 1}));  // by role
}

TEST_F(Type54Test, Command6PlacesBySlotAroundTheCentre) {
  Window().targetCentre = kCentre;
  const struct {
    uint32_t slot;
    int32_t x, z, after;
    bool stands;
  } cases[] = {
      {0, kCentre - Fixed16(512), 0, 8, false},           {1, kCentre - Fixed16(448), 0, 8, false},
      {2, kCentre - Fixed16(448), Fixed16(96), 8, false}, {7, kCentre + Fixed16(96), 0, 1, true},
      {8, kCentre + Fixed16(112), Fixed16(96), 1, true},  {4, Fixed16(5), Fixed16(5), 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(5));
    // Forgets the calls of the case before, so that ActionsStarted shows this slot's alone.
    slot_calls_.clear();
    // From a centre of 780.0, slots 0, 1 and 2 go to 268.0, 332.0 and 332.0 and carry on with
    // command 8; slots 7 and 8 go to 876.0 and 892.0, stand and finish. Slot 4 has no place and
    // finishes where it is.
    EXPECT_EQ(Run(c.slot, 6), c.after);
    EXPECT_EQ(O(f).body.position[0], c.x);
    EXPECT_EQ(O(f).body.position[2], c.z);
    EXPECT_EQ(ActionsStarted(), c.stands ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
    EXPECT_EQ(O(f).body.facing, c.stands ? 1 : 0);
  }
  // Role 3 moves slot 6's fighter along; with slot 6 empty only the fighter itself moves.
  const GuestAddr lone = At(1, 0);
  EXPECT_EQ(Run(1, 6, 0, 3), 8);
  const GuestAddr six = At(6, 0, 0);
  // The same call as before, now with a fighter in slot 6, which must end at the same 332.0.
  EXPECT_EQ(Run(1, 6, 0, 3), 8);
  EXPECT_EQ(O(six).body.position[0], kCentre - Fixed16(448));
  EXPECT_EQ(O(lone).body.position[0], kCentre - Fixed16(448));
}

TEST_F(Type54Test, Command7WalksToTheMarkAndHandsTheCentreToCommand2) {
  Window().targetCentre = kCentre;
  At(3, 0);
  moving_ = true;
  EXPECT_EQ(Run(3, 7), 7);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotMoveTo).size(), 1u);
  // Slot 3's mark is 64.0 left of the centre, at 716.0, with a depth of 192.0.
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo)[0].r4, uint32_t(kCentre - Fixed16(64)));
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo)[0].r5, uint32_t(Fixed16(192)));
  moving_ = false;
  // On arrival the command does not finish but turns itself into command 2, with the centre as its
  // parameter, so the fighter still faces the middle before the slot reads 1.
  EXPECT_EQ(Again(3), 2);
  EXPECT_EQ(B(3), kCentre);
  EXPECT_EQ(Again(3), 1);  // idle: the turn toward B
  ASSERT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].r4, uint32_t(kCentre));
  // Slots without a mark stay where they are and finish.
  for (uint32_t slot : {6u, 8u, 9u}) {
    const GuestAddr f = At(slot, Fixed16(33));
    slot_calls_.clear();
    EXPECT_EQ(Run(slot, 7), 1) << slot;
    EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
    EXPECT_EQ(O(f).body.position[0], Fixed16(33));
  }
}

TEST_F(Type54Test, Commands4And8And9And14) {
  const GuestAddr f = Put(7);
  // Not done yet, so the command must start action 4 once and then wait.
  AnswerConst(Fighter::kSlotActionDone, 0);
  EXPECT_EQ(Run(7, 4), 4);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{4});
  EXPECT_EQ(CallsOf(Fighter::kSlotStepHook).size(), 1u);
  actions_[f] = 4;
  EXPECT_EQ(Again(7), 4);
  // 0x100 is nonzero as a word but 0 in its low byte, so it still counts as not done.
  AnswerConst(Fighter::kSlotActionDone, 0x100);  // only the low byte counts
  EXPECT_EQ(Again(7), 4);
  AnswerConst(Fighter::kSlotActionDone, 1);
  EXPECT_EQ(Again(7), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{4, 1}));
  // 8: the walk right at 1.25, started once.
  actions_[f] = 1;
  EXPECT_EQ(Run(7, 8), 8);
  EXPECT_EQ(O(f).body.velocity[0], 0x14000);
  actions_[f] = 2;
  // The fighter now reports action 2, so the walk is not started a second time.
  EXPECT_EQ(Again(7), 8);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{4, 1, 2}));
  // 9: the pose once, finished once the command byte reads 1.
  EXPECT_EQ(Run(7, 9, 0), 9);
  // The action number stays the same here, so the single pose call shows that the command
  // remembers its own start.
  EXPECT_EQ(Again(7), 9);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 500u);
  O(f).actor.command = 1;
  EXPECT_EQ(Again(7), 1);
  // 14: toward slot 0's fighter while there is one.
  EXPECT_EQ(Run(7, 14), 14);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  At(0, Fixed16(444));
  EXPECT_EQ(Again(7), 14);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].r4, uint32_t(Fixed16(444)));
}

TEST_F(Type54Test, Command10EndsOnThe256thFrameFrom256) {
  Put(8);
  EXPECT_EQ(Run(8, 10, 256), 10);
  // The call above was the first frame, so the count starts at 1.
  int frames = 1;
  while (A(8) == 10 && frames < 300) {
    Again(8);
    ++frames;
  }
  EXPECT_EQ(frames, 256);
  EXPECT_EQ(A(8), 1);
}

TEST_F(Type54Test, Command13WalksToTheCentreThenDissolvesOver256Frames) {
  const float c5 = 1.0f / 3.0f;
  image().F32(addr::kPortionScale, c5);
  image().F32(addr::kCoordHigh, 1.0f);
  HearSoundEffects();
  Window().targetCentre = kCentre;
  const GuestAddr f = At(0, kCentre);
  // Gives the fighter a kind record with a height, which the effects take into account; the next
  // test leaves it out.
  Kind(NewKindRecord(f)).height = Fixed16(40);
  // The mark is 796.0 and the fighter stands at 780.0, so it walks right at 0xC000, which is 0.75
  // a frame.
  EXPECT_EQ(Run(0, 13, 0, 0), 13);  // left of centre + 16.0: the walk
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{2});
  EXPECT_EQ(O(f).body.velocity[0], 0xC000);
  // Exactly on the mark counts as arrived: action 88 starts and the walk is over.
  O(f).body.position[0] = kCentre + Fixed16(16);
  EXPECT_EQ(Again(0, 0), 13);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{2, 88}));
  actions_[f] = 88;
  // The gate has to reach 16; at 15 the command holds and no dissolve frame is counted.
  AnswerConst(Fighter::kSlotMotionGate, 15);
  EXPECT_EQ(Again(0, 0), 13);  // not yet shown
  EXPECT_TRUE(CallsOf(Fighter::kSlotFallStarted).empty());
  AnswerConst(Fighter::kSlotMotionGate, 16);
  std::vector<size_t> effect_frames;
  bool differs = false;
  // Each call counts the parameter up by one, so frame 0 gives b = 1 and frame 255 gives b = 256.
  for (int32_t frame = 0; frame < 256; ++frame) {
    const auto before = Objects();
    const float was = Factor(f);
    const int32_t a = Again(0, 0);
    if (!MadeSince(before).empty()) effect_frames.push_back(size_t(frame));
    const int32_t b = frame + 1;
    if (b < 256) {
      ASSERT_EQ(a, 13) << frame;
      // The product of an 8-bit b and a 24-bit float is exact in double, so the cast is the only
      // rounding; the variant below rounds twice and differs for some b.
      const float fused = float(1.0 - double(b) * double(c5));
      differs |= fused != 1.0f - float(b) * c5;
      ASSERT_EQ(Factor(f), fused) << b;
      ASSERT_EQ(O(f).finished, 0);
    } else {
      EXPECT_EQ(a, 15);
      // The last frame marks the fighter finished without writing the factor, so the value for b =
      // 255 stays.
      EXPECT_EQ(Factor(f), was);
      EXPECT_EQ(O(f).finished, 1);
    }
  }
  EXPECT_TRUE(differs);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{622});
  // One effect in eight frames, beginning with the first: 256 / 8 = 32.
  EXPECT_EQ(effect_frames.size(), 32u);
  EXPECT_EQ(effect_frames[0], 0u);
  EXPECT_EQ(effect_frames[1], 8u);
  EXPECT_EQ(effect_frames[2], 16u);
  EXPECT_EQ(CallsOf(Fighter::kSlotFallStarted).size(), 256u);
  EXPECT_EQ(CallsOf(Fighter::kSlotFallStarted)[0].r4, 16u);
  EXPECT_EQ(Again(0, 0), 15);  // 15 is outside the table
}

TEST_F(Type54Test, Command13WithoutADescriptorRisesFromTheFeet) {
  Window().targetCentre = kCentre;
  const GuestAddr f = At(0, kCentre + Fixed16(20));
  O(f).body.position[1] = Fixed16(7);
  // The fighter already reports action 88 and the gate reads 16, so the first call goes straight
  // to the first dissolve frame and its effect.
  actions_[f] = 88;
  AnswerConst(Fighter::kSlotMotionGate, 16);
  const auto before = Objects();
  EXPECT_EQ(Run(0, 13, 0, 0), 13);
  const auto made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  const BodyRecord& e = O(made[0]).body;
  EXPECT_EQ(e.position[1], Fixed16(7));  // h = 0: y - 0 + RandomBelow(-1) = y
  // The effect appears up to 24.0 to either side of the fighter at 800.0: from 776.0 up to but not
  // including 824.0.
  EXPECT_GE(e.position[0], kCentre + Fixed16(20) - Fixed16(24));
  EXPECT_LT(e.position[0], kCentre + Fixed16(20) + Fixed16(24));
  // 0xFFFFE000 is -0x2000, which is -0.125 in 16.16 fixed point.
  EXPECT_EQ(e.acceleration[1], int32_t(0xFFFFE000));
}

// --- Event 1 -------------------------------------------------------------------------------------

TEST_F(Type54Test, Event1WaitsForTheFaderThenBringsTheOpponentOnThe16thRun) {
  View().depthMax = 300;
  S().stageFader.idle = 0;
  // The task is made in the first tick, but its wait stays at 16 for as long as the fader is busy.
  Ticks(4);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType54Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(Window().currentCentre, kCentre);
  EXPECT_EQ(View().scrollRight, 0x70000000);
  EXPECT_EQ(View().heightY, Fixed16(-160));
  EXPECT_EQ(View().depthZ, Fixed16(300));
  EXPECT_EQ(Block().tickCountdown, 16);
  S().stageFader.idle = 1;
  // These take the wait from 16 to 1; the tick after them reaches 0 and brings the fighter.
  Ticks(15);
  EXPECT_TRUE(spawned_.empty());
  Tick();
  ASSERT_EQ(spawned_.size(), 1u);
  EXPECT_EQ(spawned_[0].kind, 52u);
  const GuestAddr f = SlotFighter(g(), 7);
  ASSERT_EQ(f, spawned_[0].fighter);
  EXPECT_EQ(O(f).body.position[0], kCentre);
  EXPECT_EQ(Factor(f), 0.25f);
  EXPECT_EQ(O(f).actor.gaugeFloorOn, 1);
  // The same eighth of the maximum that phase 0 waits for, so the gauge can still come down to the
  // value that ends the phase.
  EXPECT_EQ(O(f).actor.gaugeFloor, int16_t(O(f).actor.gaugeAMax / 8));
  EXPECT_EQ(Requested(), 1);
  for (uint32_t slot : {0u, 1u, 2u, 7u}) EXPECT_EQ(A(slot), 6) << slot;
}

TEST_F(Type54Test, Event1Step1ClosesTheWindowAsSlot0sFighterNears) {
  HearSoundEffects();
  WithTask<StageType54Task1>(1);
  // Set after the task is in place, so that the three distances below are measured against a known
  // 320.0.
  Window().targetHalfWidth = Fixed16(320);
  Step();  // slot 0 empty: the step waits
  EXPECT_EQ(Requested(), 1);
  const GuestAddr f = At(0, kCentre - Fixed16(400));
  Step();
  EXPECT_EQ(Window().targetHalfWidth, Fixed16(320));
  O(f).body.position[0] = kCentre - Fixed16(200);
  // 200.0 lies inside the 320.0 window, so the half-width shrinks to the distance while the step
  // goes on; at 100.0 the window shuts and the step ends.
  Step();
  EXPECT_EQ(Window().targetHalfWidth, Fixed16(200));
  EXPECT_EQ(Requested(), 1);
  O(f).body.position[0] = kCentre - Fixed16(100);
  Step();
  EXPECT_EQ(Window().targetHalfWidth, 0);
  EXPECT_EQ(Requested(), 2);
  EXPECT_EQ(B(7), 256);
  EXPECT_EQ(Block().tickCountdown, 64);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{576});
}

TEST_F(Type54Test, Event1Step3RampsTheOpponentFusedFrom127To1ThenFull) {
  const float k = 1.0f / 3.0f;
  image().F32(addr::kFloat82014150, k);
  WithTask<StageType54Task1>(3);
  // The calls find 130 down to 1. Those that find 130, 129 and 128 leave the factor alone, which
  // is why the expected list opens with three times 9.0.
  Block().tickCountdown = 130;
  const GuestAddr f = Put(7);
  F(f).vector1776.a = 9.0f;
  std::vector<float> seen;
  while (Requested() == 3) {
    StageType54Task1::Step(g(), Task());
    seen.push_back(Factor(f));
  }
  std::vector<float> want = {9.0f, 9.0f, 9.0f};
  for (int n = 127; n >= 1; --n) want.push_back(float(1.0 - double(n) * double(k)));
  // The last call finds 1 and writes the full 1.0 instead of 1 - K, so no remainder of the ramp is
  // left on the fighter.
  want.back() = 1.0f;
  EXPECT_EQ(seen, want);
  EXPECT_EQ(A(7), 11);
  EXPECT_EQ(Block().tickCountdown, 128);
}

TEST_F(Type54Test, Event1Step5FadesTheMusicFrom111To0OnceTheWindowIsIdle) {
  HearMusicLevels(kStep);
  WithTask<StageType54Task1>(5);
  Block().tickCountdown = 112;
  // With a message showing, the step must not count, or the fade would begin under the text.
  MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 1);
  Step();
  EXPECT_EQ(Block().tickCountdown, 112);
  TakeMessages();
  // Each run counts first and then sets the level, so 112 runs give the levels for 111 down to 0.
  EXPECT_EQ(RunsIn(5), 112);
  EXPECT_EQ(music_levels_, MusicLevels(111, 0, kStep));
  EXPECT_EQ(A(7), 3);
}

TEST_F(Type54Test, Event1Step6HandsTheOpponentOverOnceIdle) {
  WithTask<StageType54Task1>(6);
  Block().tickCountdown = 16;
  State().stageEvent = 1;
  // The new play range is 320.0 to either side of this centre: 680.0 to 1320.0.
  View().centreX = Fixed16(1000);
  const GuestAddr f = Put(7);
  O(f).actor.areaFlags = 3;
  actions_[f] = 1;
  // The fighter reports action 1, so these five runs leave the wait untouched.
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(Block().tickCountdown, 16);  // counts only while idle
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(RunsIn(6), 16);
  EXPECT_EQ(Requested(), StageType54Task1::kFinished);
  // Clearing the event number, the area flags and the play range together gives the stage back to
  // the fight.
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(O(f).actor.areaFlags, 0);
  EXPECT_EQ(O(f).actor.secondRange, 1);
  EXPECT_EQ(View().scrollLeft, Fixed16(680));
  EXPECT_EQ(View().scrollRight, Fixed16(1320));
}

// --- Event 2 -------------------------------------------------------------------------------------

TEST_F(Type54Test, Event2CrossFadesAgainstCue1058ThenFadesTheCueFrom90AndStopsItAt0) {
  HearMusicLevels(kStep);
  HearSoundEffects();
  image().F32(addr::kStageCueLevelPerPass, 1.0f / 64);
  // Entering step 0 already starts the cue and loads the counter, so both are checked before a run
  // is made.
  WithTask<StageType54Task2>(0);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{1058});
  EXPECT_EQ(Block().tickCountdown, 112);
  // Must follow the start of the cue, since the level calls are heard only on a cue that is in
  // place.
  StandInCue(ActiveCue());
  Put(7);
  EXPECT_EQ(RunsIn(0), 112);
  EXPECT_EQ(music_levels_, MusicLevels(111, 0, kStep));
  std::vector<float> cue;
  // The cue rises as the music falls: 1 - 111/128 = 0.1328125 on the first run and 1.0 on the
  // last. Steps of 1/128 are exact in a float, so plain equality is enough.
  for (int n = 111; n >= 0; --n) cue.push_back(1.0f - float(n) * kStep);
  EXPECT_EQ(cue_levels_, cue);
  for (uint32_t slot : {0u, 1u, 2u, 7u}) EXPECT_EQ(A(slot), 7) << slot;
  // Step 3: the cue's level from 90 down to 1, stopped at 0.
  cue_levels_.clear();
  GoTo(3);
  // The 218 calls count down to 0: 127 of them leave the level alone, 90 set it from 90/64 =
  // 1.40625 down to 1/64, and the last one stops the cue.
  Block().tickCountdown = 218;
  TaskAs<StageType54Task2>().results[StageType54Task2::kSlot7] = 0;
  // Calls the step directly, because a full run would refresh the watched results and overwrite
  // the 0 set above.
  for (int i = 0; i < 218; ++i) StageType54Task2::Step(g(), Task());
  std::vector<float> fade;
  for (int n = 90; n >= 1; --n) fade.push_back(float(n) / 64);
  EXPECT_EQ(cue_levels_, fade);
  EXPECT_EQ(cue_stops_, 1);
  EXPECT_EQ(Requested(), 3);  // slot 7 has not finished
}

TEST_F(Type54Test, Event2Step3GoesOnAtOnceAndKeepsTheCueLevelWhenSlot7FinishesEarly) {
  WithTask<StageType54Task2>(3);
  StandInCue(ActiveCue());
  // Well above 90, so the fade has not begun when slot 7 reports that it has finished.
  Block().tickCountdown = 200;
  cue_levels_.clear();
  const GuestAddr f = Put(7);
  TaskAs<StageType54Task2>().results[StageType54Task2::kSlot7] = 1;
  // One call is enough: the step does not wait for its counter, and so no level or stop is sent to
  // the cue.
  StageType54Task2::Step(g(), Task());
  EXPECT_EQ(Requested(), 4);
  EXPECT_TRUE(cue_levels_.empty());
  EXPECT_EQ(cue_stops_, 0);
  EXPECT_EQ(A(7), 3);
  EXPECT_EQ(Block().tickCountdown, 48);
  // Step 4 ends the event once the opponent is idle for 48 runs; the cue is not touched.
  State().stageEvent = 2;
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(RunsIn(4), 48);
  EXPECT_EQ(Requested(), StageType54Task2::kFinished);
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_TRUE(cue_levels_.empty());
}

TEST_F(Type54Test, EventsTwoAndThreeStartTheirOwnMusicTracks) {
  // Each case holds its own way into the step that changes the track, since the two events wait
  // for different things.
  struct Case {
    const char* event;
    std::function<void()> step;
    int16_t next;
    int32_t track;
  };
  // Event 2 once the slot-7 fighter has done its step and the fader rests; event 3 once the
  // window is idle.
  const Case cases[] = {{"event 2",
                         [this] {
                           WithTask<StageType54Task2>(3);
                           Block().tickCountdown = 0;
                           Put(7);
                           TaskAs<StageType54Task2>().results[StageType54Task2::kSlot7] = 1;
                           StageType54Task2::Step(g(), Task());
                         },
                         4, 11},
                        {"event 3",
                         [this] {
                           WithTask<StageType54Task3>(7);
                           // Empties the window, as step 7 waits for it to be idle.
                           TakeMessages();
                           StageType54Task3::Step(g(), Task());
                         },
                         8, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    // Clears the track before each case, so the number read afterwards can only come from the
    // step.
    g().set_u32(kCurrentMusicTrack, uint32_t(-1));
    c.step();
    EXPECT_EQ(Requested(), c.next);
    EXPECT_EQ(g().s32(kCurrentMusicTrack), c.track);
  }
}

// --- Event 3 -------------------------------------------------------------------------------------

TEST_F(Type54Test, Event3ChoosesItsMessagesByTheChoiceSumOfSlots1And2) {
  const struct {
    std::vector<int16_t> values;  // slots 1 and 2 (none: empty)
    // The sum's sign decides: -5 + 3 = -2 is below zero and gives messages 5 and 6, while 5 + 6 =
    // 11 and the empty slots' 0 give 3 and 4.
    uint32_t first, second;
  } cases[] = {{{-5, 3}, 5, 6}, {{5, 6}, 3, 4}, {{}, 3, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values.size());
    PlaceInSlot(1, 0);
    PlaceInSlot(2, 0);
    for (size_t k = 0; k < c.values.size(); ++k) {
      const GuestAddr f = Put(uint32_t(k + 1), k == 0 ? 0 : -1);  // slot 1 stays a player's
      // The field is unsigned, so -5 is stored as 65531; the sum comes out negative only if the
      // script reads it back as signed.
      O(f).actor.carriedCounter = uint16_t(c.values[k]);
    }
    TakeMessages();
    WithTask<StageType54Task3>(6);
    Block().tickCountdown = 1;
    Step();
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{c.first});
    GoTo(8);
    At(8, Fixed16(900));
    // Set by hand after GoTo and followed by a direct call of the step, so that no run refreshes
    // it in between.
    TaskAs<StageType54Task3>().results[0] = -1;  // slot 0 has gone
    Block().tickCountdown = 1;
    StageType54Task3::Step(g(), Task());
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{c.second});
    for (uint32_t slot = 1; slot <= 5; ++slot) {
      EXPECT_EQ(A(slot), 2) << slot;
      // The parameter is the x of slot 8's fighter, so command 2 turns all five toward it.
      EXPECT_EQ(B(slot), Fixed16(900)) << slot;
    }
  }
}

TEST_F(Type54Test, Event3Step8FadesCue1059WhileSlot0LivesAndWaitsForSlot8) {
  image().F32(addr::kStageFadeLevelPerPass, 1.0f / 256);
  WithTask<StageType54Task3>(8);
  StandInCue(ActiveCue());
  cue_levels_.clear();
  auto& t = TaskAs<StageType54Task3>();
  t.cueFadeCounter = 180;
  // Keeps event 3's music fade out of the way, so what is heard comes from the cue's counter.
  t.musicFadeCounter = 0;
  t.results[0] = 0;  // slot 0 still there
  Block().tickCountdown = 64;
  // 180 calls use up the counter: levels from 179/256 to 1/256, then one stop. The 20 calls left
  // over show that a counter at 0 sends nothing more.
  for (int i = 0; i < 200; ++i) StageType54Task3::Step(g(), Task());
  std::vector<float> fade;
  for (int n = 179; n >= 1; --n) fade.push_back(float(n) / 256);
  EXPECT_EQ(cue_levels_, fade);
  EXPECT_EQ(cue_stops_, 1);
  EXPECT_EQ(Block().tickCountdown, 64);
  // Slot 0 gone, but no kind-51 fighter: the step waits, counting nothing.
  t.results[0] = -1;
  // More calls than the 64 in the counter, so a step that counted without slot 8's fighter would
  // have moved on.
  for (int i = 0; i < 70; ++i) StageType54Task3::Step(g(), Task());
  EXPECT_EQ(Requested(), 8);
  EXPECT_EQ(Block().tickCountdown, 64);
  At(8, Fixed16(5));
  // Both conditions now hold, and the whole wait of 64 is still to be served.
  EXPECT_EQ(RunsIn(8), 64);
  EXPECT_EQ(cue_stops_, 1);  // the counter at 0: no further cue call
}

TEST_F(Type54Test, Event3SpawnsKind51RespawnsAndEndsWithTheFadeMarksAndResult) {
  HearSoundEffects();
  View().edgeRight = Fixed16(2000);
  TakeMessages();
  WithTask<StageType54Task3>(2);
  Block().tickCountdown = 1;
  Step();
  ASSERT_EQ(spawned_.size(), 1u);
  EXPECT_EQ(spawned_[0].kind, 51u);
  EXPECT_EQ(SlotFighter(g(), 8), spawned_[0].fighter);
  // 512.0 beyond the right edge of the view at 2000.0, so the fighter starts out of sight.
  EXPECT_EQ(O(spawned_[0].fighter).body.position[0], Fixed16(2512));
  EXPECT_EQ(Factor(spawned_[0].fighter), 0.25f);
  EXPECT_EQ(Requested(), 3);
  // The closing steps: the picture fades for 180 frames, then the marks and the result.
  image().U16(kKindProgressCodes + 2 * 52, 0);
  image().U16(kKindProgressCodes + 2 * 53, 1);
  State().difficulty = 1;
  // Starts with no marks set, so the 3 read at the end comes from the closing steps alone: codes 0
  // and 1 set bits 0 and 1.
  ProgressDataView(g()).kindBits[0] = 0;
  GoTo(9);
  Step();
  EXPECT_EQ(S().exitFadeAlternate, 1);
  EXPECT_EQ(Block().tickCountdown, 180);
  EXPECT_EQ(S().stageFader.idle, 0);  // fading
  EXPECT_EQ(RunsIn(10), 180);
  S().stageFader.idle = 0;
  // Step 11 waits while the fader is busy, and the result byte must stay 0 until the fade is over.
  for (int i = 0; i < 3; ++i) StageType54Task3::Step(g(), Task());
  EXPECT_EQ(Requested(), 11);
  EXPECT_EQ(State().scriptByte945, 0);
  S().stageFader.idle = 1;
  // The call that finds the fader idle writes the marks, the result and the closing commands
  // together and asks for the finished step.
  StageType54Task3::Step(g(), Task());
  EXPECT_EQ(Requested(), StageType54Task3::kFinished);
  EXPECT_EQ(uint32_t(ProgressDataView(g()).kindBits[0]), 3u);
  EXPECT_EQ(State().scriptByte945, -2);
  EXPECT_EQ(A(1), 12);
  EXPECT_EQ(A(2), 12);
}

}  // namespace
}  // namespace qf::test
