// Stage type 62: the class and its phases (the end of phase 0 on action 114 and the files, the
// entry of event 2), the slot command interpreter, and both event scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/sound/sound_globals.h"
#include "core/system/award_queue.h"
#include "core/system/user_signin.h"
#include "fighters/kind10/fighter_kind10.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_62.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/types_51_65/award_probe.h"
#include "world/collision/box_owner.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {
namespace {

// The window centre used throughout, 496.0; the expected places below are offsets from it.
constexpr int32_t kCentre = Fixed16(496);
constexpr float kStep = 1.0f / 128;

// Sets up a type 62 stage on top of the shared event fixture. Tests enter at four levels: Tick for
// stage frames, Events for the event method alone, Run and Again for one slot's command, and
// StepOnly for a single step of an event script. StepOnly tests plant the slots' answers in the
// task's results themselves, which lets them hold or release a script step without playing the
// commands behind it.
class Type62Test : public EventStageTest {
 protected:
  // Hands the base fixture the stage's and both tasks' fake vtables and the fighter kinds 10 and
  // 55, which events 1 and 2 spawn. What follows adds the window centre, the image constants and
  // the fighter calls that only these tests need.
  Type62Test()
      : EventStageTest(StageType62::kVTable,
                       {{Stage::kSlotDeletingDestructor, StageType62::DeletingDestructorAddress},
                        {GamePlayScene::kSlotGetStageType, StageType62::GetStageTypeAddress},
                        {GamePlayScene::kSlotEarlyUpdate, StageType62::AdvanceEventsAddress},
                        {Stage::kSlotSetSlotValue, StageType62::RunSlotCommandsAddress}},
                       {{StageType62Task1::kVTable,
                         TaskSlots(StageType62Task1::RunAddress, kFinishedTestAt<7>)},
                        {StageType62Task2::kVTable,
                         TaskSlots(StageType62Task2::RunAddress, kFinishedTestAt<11>)}},
                       {10, 55}) {
    Window().targetCentre = kCentre;
    // High and low differ, so a factor of 0.25 shows that the start of the ramp was written and
    // 1.0 shows its end.
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.25f);
    image().F32(addr::kFloat82014150, kStep);
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
    // The fighter slots the commands call that the fixture does not watch: counted, slot 11
    // answering action_done_.
    for (uint32_t slot : {Fighter::kSlotActionDone, Fighter::kSlotStepHook, kSlotAbsorb}) {
      // Each watched slot gets a fake address of its own, and the lambda captures the slot number
      // by value, so calls are counted separately.
      const GuestAddr fake = NextFakeAddress();
      Fake(fake, [this, slot](Guest t) {
        ++own_calls_[slot];
        t.ctx.r3.u64 = slot == Fighter::kSlotActionDone ? action_done_ : 0;
      });
      // The vtable holds 4-byte entries, so slot 179 lies 716 bytes in.
      g().set_u32(vtable_ + 4 * slot, fake);
    }
  }
  static constexpr uint32_t kSlotAbsorb = 179;

  // Writes the slot's command and parameter, then interprets it once. The answer is the resulting
  // command word, or -1 when the slot is empty.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = kScriptRole) {
    Command(slot, a, b);
    return Again(slot, role);
  }
  // Continues with the words as the last call left them, which is how a command lasting several
  // frames is stepped.
  int32_t Again(uint32_t slot, uint32_t role = kScriptRole) {
    return StageType62::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  // Puts a task of the given type in the given step and sets the wait counter, so a test can begin
  // in the middle of a script. The counter is set after the task is in place.
  template <typename Task>
  void Enter(int16_t state, int32_t n = 0) {
    WithTask<Task>(state);
    Block().tickCountdown = n;
  }
  float Factor(GuestAddr f) { return F(f).vector1776.a; }
  // The event method alone, as the stage update calls it.
  void Events() { rex::CallVirtual<void>(g(), stage_, GamePlayScene::kSlotEarlyUpdate); }
  GuestAddr Held(GuestAddr handle) { return HandleGet(g(), handle); }

  bool moving_ = false;
  uint32_t action_done_ = 0;
  std::map<uint32_t, int> own_calls_;
};

// --- The class and its phases --------------------------------------------------------------------

TEST_F(Type62Test, TheClassItsGettersAndItsTasksFinishedTests) {
  EXPECT_EQ((std::tuple{StageType62::GetStageType(g()), StageType62::GetTable1(g()),
                        StageType62::GetTable2(g())}),
            (std::tuple{62u, 0x8292291Cu, 0x82340F40u}));
  EXPECT_EQ((std::tuple{kFinishedTestAt<7>, kFinishedTestAt<11>}),
            (std::tuple{0x825C0C00u, 0x82581168u}));
  // A value other than 300 beforehand proves that creating the stage is what writes it.
  View().depthMax = 7;
  ExpectCreatedOverUsedBlock(g(), 62, kStageSize, StageType62::kVTable,
                             StageType62::DeletingDestructorAddress,
                             [&](GuestAddr) { EXPECT_EQ(View().depthMax, 300); });
  Enter<StageType62Task1>(0);
  // Event 1's task finishes in step 7 and event 2's in step 11, each through its own vtable.
  ExpectFinishedIn(Task(), {{StageType62Task1::kVTable, 7}, {StageType62Task2::kVTable, 11}});
}

TEST_F(Type62Test, TheTasksAreBuiltOverJunkAndEvent1SnapsItsWindow) {
  // Each entry gives the block size, the constructor and the wait counter expected afterwards:
  // event 1 leaves 0, event 2 sets 112.
  ExpectTasksBuiltOverJunk(
      {{76, StageType62Task1::Construct, 0}, {80, StageType62Task2::Construct, 112}});
  // Event 1's view takes its depth from this value, so it must be set before the task is
  // constructed; it comes back below as depthZ.
  View().depthMax = 300;
  const GuestAddr t = Alloc(76);
  StageType62Task1::Construct(g(), t, stage_);
  EXPECT_EQ((std::tuple{int32_t(Window().currentCentre), int32_t(Window().currentHalfWidth),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight),
                        int32_t(View().heightY), int32_t(View().depthZ)}),
            (std::tuple{Fixed16(496), Fixed16(320), 0, 0x70000000, Fixed16(-160), Fixed16(300)}));
}

TEST_F(Type62Test, TheFirstTickMakesEvent1AndRunsNoEndTest) {
  const GuestAddr f = Put(7);
  // Action 114 is the state that ends phase 0. Planting it before the first tick shows that the
  // tick which makes the event does not also test for its end.
  actions_[f] = 114;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), Phase()}),
            (std::tuple{StageType62Task1::kVTable, 1, int16_t(0)}));
  EXPECT_TRUE(ActionsStarted().empty());
}

TEST_F(Type62Test, Phase0EndsOnAction114WithTheFilesReadyAndEvent2StartsInTheSameCall) {
  // The award queued on entry to event 2 is read back at the end of this test, and the queue needs
  // a signed-in user for that.
  SignInForAwards(g(), image());
  InPhase(0);
  const GuestAddr f = Put(7);
  // Any other action, or an empty slot 7, holds the phase and touches nothing.
  for (int32_t action : {16, 101, 113}) {
    actions_[f] = action;
    Events();
    EXPECT_EQ(Phase(), 0) << action;
  }
  // Takes the fighter out of slot 7 for one call; the same fighter then goes back, so its state
  // carries on.
  PlaceInSlot(7, 0);
  Events();
  EXPECT_EQ(Phase(), 0);
  PlaceInSlot(7, f);
  EXPECT_TRUE(ActionsStarted().empty());
  // Action 114 without the files: the fighter is left in it, and the phase waits.
  actions_[f] = 114;
  // A marker value: it must survive the frames in which the files are not ready, and it turns to 1
  // on the handover.
  O(f).actor.command = 9;
  // Makes the preload files report as not ready until the flag is cleared.
  preload_waits_ = true;
  for (int i = 0; i < 3; ++i) Events();
  EXPECT_EQ((std::tuple{Phase(), int(O(f).actor.command), ActionsStarted().size()}),
            (std::tuple{int16_t(0), 9, size_t(0)}));
  // The first ready frame that still finds 114 moves on, event 2 made in the same call.
  preload_waits_ = false;
  Events();
  // The handover starts action 101, so the fighter leaves 114 in the same call that advances the
  // phase.
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{101});
  EXPECT_EQ(O(f).actor.command, 1);
  EXPECT_EQ(Phase(), 1);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), N()}),
            (std::tuple{StageType62Task2::kVTable, 2, 112}));
  EXPECT_EQ(PendingAwards(g()), std::vector<uint32_t>{3});
}

TEST_F(Type62Test, Event2IsTriedAgainWithoutMemoryAndPhase2FollowsItsEnd) {
  InPhase(1);
  S().stepLatch.first = 1;
  // Two attempts without memory leave the phase at 1, no task and event number 0, so the event can
  // still be made later.
  heap().FailAll(true);
  Events();
  Events();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}),
            (std::tuple{int16_t(1), 0u, 0}));
  // With memory back, the next call makes the task and only now sets the event number.
  Events();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 2);
  GoTo(StageType62Task2::kFinished);
  // The end takes two ticks: the first removes the finished task, the second moves the phase to 2.
  Tick();
  EXPECT_EQ(Task(), 0u);
  Tick();
  EXPECT_EQ(Phase(), 2);
  Ticks(2);
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(2), 0u}));
}

// --- The slot command interpreter ----------------------------------------------------------------

TEST_F(Type62Test, EmptySlotsAndWordsOutsideTheTable) {
  Command(4, 5, 3);
  EXPECT_EQ(Again(4), -1);
  Put(4);
  // The table runs from 2 to 22, so 23 and 24 lie just above it. The parameter 3 must stay as well
  // as the command.
  for (int32_t a : {0, 1, 23, 24, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Again(4), a);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{a, 3}));
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type62Test, Command6PlacesBySlotAndTheRole3CompanionFollowsOnlyWhenThere) {
  struct Case {
    uint32_t slot;
    int32_t x, z, after;
  };
  for (const Case& c :
       {Case{0, kCentre - Fixed16(512), 0, 8}, Case{1, kCentre - Fixed16(448), 0, 8},
        Case{2, kCentre - Fixed16(448), Fixed16(96), 8}, Case{7, kCentre + Fixed16(96), 0, 1},
        Case{4, Fixed16(3), Fixed16(4), 1}, Case{8, Fixed16(3), Fixed16(4), 1}}) {
    const GuestAddr f = At(c.slot, Fixed16(3), Fixed16(4));
    EXPECT_EQ(Run(c.slot, 6), c.after) << c.slot;
    EXPECT_EQ((std::tuple{X(f), Z(f)}), (std::tuple{c.x, c.z})) << c.slot;
  }
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{0});  // slot 7's action 0 alone
  // Role 3: slot 6's fighter takes the place; without one only the commanded fighter moves.
  At(2, 0);
  // Role 3 with slot 6 still empty: the command must finish normally without a companion.
  Command(2, 6);
  EXPECT_EQ(Again(2, 3), 8);
  // Starts away from the target, so that the move to slot 2's place, 48.0 and 96.0 deep, is
  // visible.
  const GuestAddr six = At(6, Fixed16(1), Fixed16(2));
  Command(2, 6);
  Again(2, 3);
  EXPECT_EQ((std::tuple{X(six), Z(six)}), (std::tuple{kCentre - Fixed16(448), Fixed16(96)}));
}

TEST_F(Type62Test, TheOneShotCommandsAndTheWalks) {
  const GuestAddr f = At(0, 0);
  EXPECT_EQ(Run(0, 4, 0, 0), 1);  // role 0 stands idle, the others in action 1
  At(1, 0);
  EXPECT_EQ(Run(1, 4, 0, 1), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{16, 1}));
  // Command 8: action 2 at 1.25 once, then it stays.
  actions_[f] = 16;
  EXPECT_EQ(Run(0, 8), 8);
  // The fake fighter does not change its own action, so the test reports action 2 by hand. The
  // next call then sets the speed to 0x14000, which is 1.25, and starts nothing new.
  actions_[f] = 2;
  EXPECT_EQ(Again(0), 8);
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), 0x14000);
  EXPECT_EQ(ActionsStarted().size(), 3u);
  // Command 7: the walk to the line-up point, then command 2 with B the centre.
  moving_ = true;
  EXPECT_EQ(Run(0, 7), 7);
  moving_ = false;
  EXPECT_EQ(Again(0), 2);
  EXPECT_EQ(B(0), kCentre);
  const auto walk = CallsOf(stage_fighter::kSlotMoveTo);
  ASSERT_EQ(walk.size(), 2u);
  // Slot 0's line-up point is 160.0 to the left of the centre, 496 - 160 = 336.
  EXPECT_EQ((std::tuple{int32_t(walk[0].r4), int32_t(walk[0].r5)}),
            (std::tuple{kCentre - Fixed16(160), 0}));
  // Slot 6 and 8 have no point: no walk, the command finishes where the fighter stands.
  At(8, Fixed16(5));
  EXPECT_EQ(Run(8, 7), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).size(), 2u);
  // Command 2 turns once idle; 22 leaves the slot idle.
  actions_[f] = 16;
  EXPECT_EQ(Run(0, 2, Fixed16(9)), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).back().r4, uint32_t(Fixed16(9)));
  EXPECT_EQ(Run(0, 22), 1);
}

TEST_F(Type62Test, Commands13And14PushTheLinesByRoleOnlyToAnIdleWindow) {
  Put(1, 0);  // a player
  Put(2);
  Put(7);
  EXPECT_EQ(Run(1, 13, 0, 1), 1);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{2});
  // Fills the window with message 99; finding only 99 afterwards shows that slot 2's line was
  // dropped and not kept for later.
  Busy();
  EXPECT_EQ(Run(2, 13, 0, 2), 1);  // the line is lost
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{99});
  // Slot 7 with the script role finishes the command too. Its silence is covered by the empty
  // queue checked after the next command.
  EXPECT_EQ(Run(7, 13), 1);
  EXPECT_EQ(Run(0, 13, 0, 0), -1);
  // Command 14: slot 2 without a player (bit 7 of its byte) says nothing; with one, k + 9.
  EXPECT_EQ(Run(2, 14, 0, 2), 1);
  EXPECT_TRUE(TakeMessages().empty());
  // Makes slot 2 a player's, which clears bit 7 of its byte; the line is then 2 + 9 = 11.
  State().slotEntries[2] = 0;
  EXPECT_EQ(Run(2, 14, 0, 2), 1);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{11});
}

TEST_F(Type62Test, Command10MakesAttackObjectsOnEveryEighthFrameThenSound616AndCommand11) {
  HearSoundEffects();
  const GuestAddr f = At(7, Fixed16(600), Fixed16(50));
  // Set so that the made objects can be matched to the fighter: they must carry the same 7.
  O(f).actor.slotCopy = 7;
  const auto before = Objects();
  Command(7, 10, 192);
  for (uint32_t frame = 0; frame < 192; ++frame) {
    // The frame numbers run from 3 to 194 here and contain the multiples 8, 16, up to 192, which
    // makes the 24 objects expected below. The offset shows that the stage's frame number sets the
    // rhythm, not the command's own counter.
    State().stageFrames = frame + 3;  // the multiples of 8 fall on frames 5, 13, ...
    ASSERT_EQ(Again(7), 10) << frame;
  }
  const auto made = MadeSince(before);
  EXPECT_EQ(made.size(), 24u);
  for (GuestAddr o : made) {
    const GameObject& a = O(o);
    EXPECT_EQ((std::tuple{int(a.actor.team), int(a.actor.slotCopy)}), (std::tuple{0, 7}));
    // Objects land from the fighter's x up to, but not including, 192.0 to the right of it.
    EXPECT_GE(int32_t(a.body.position[0]), Fixed16(600));
    EXPECT_LT(int32_t(a.body.position[0]), Fixed16(600 + 192));
  }
  EXPECT_TRUE(Sounds().empty());
  // B has reached 0, so the 193rd call plays the sound and passes on to command 11 with B = 64.
  EXPECT_EQ(Again(7), 11);
  EXPECT_EQ((std::tuple{B(7), Sounds()}), (std::tuple{64, std::vector<int32_t>{616}}));
}

TEST_F(Type62Test, Commands11And12RunTheEffectsAndTheRampOfTheColourFactor) {
  // The effects across the fighter are count + 1 bolts: a kind record and a place in the play
  // area let them be made.
  const GuestAddr f = At(7, Fixed16(500));
  NewKindRecord(f);
  // Becomes the sprite page when the ramp ends, which the last check reads back.
  O(f).body.spawnValue = 5;
  Command(7, 11, 2);
  EXPECT_EQ(Again(7), 11);
  // The change to command 12 writes the low factor 0.25 and B = 255, which is where the ramp below
  // starts.
  EXPECT_EQ(Again(7), 12);
  EXPECT_EQ((std::tuple{B(7), int(O(f).body.facing), Factor(f)}), (std::tuple{255, 1, 0.25f}));
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{1});
  std::vector<float> factors;
  std::vector<int32_t> effect_counts;  // the count argument each run implies
  int runs = 0;
  while (A(7) == 12 && runs < 300) {
    const auto before = Objects();
    Again(7);
    // The bolts are counted as objects made during this one call. As a count of n makes n + 1
    // bolts, one is taken off, and a frame without bolts is recorded as -1.
    effect_counts.push_back(int32_t(MadeOf(before, EffectC49::kVTable).size()) - 1);
    factors.push_back(Factor(f));
    ++runs;
  }
  EXPECT_EQ(runs, 255);
  // The count is 2 for B 192..255, 1 for 128..191, 0 for 64..127 and -1 below.
  ASSERT_EQ(effect_counts.size(), 255u);
  // Entry i belongs to B = 255 - i, so the pairs of indices sit on both sides of each change: 63
  // is B 192 and 64 is B 191, 127 is B 128 and 128 is B 127, 191 is B 64 and 192 is B 63.
  EXPECT_EQ(
      (std::tuple{effect_counts[0], effect_counts[63], effect_counts[64], effect_counts[127],
                  effect_counts[128], effect_counts[191], effect_counts[192], effect_counts[254]}),
      (std::tuple{2, 2, 1, 1, 0, 0, -1, -1}));
  // Untouched down to B 128, first written at 127 with one rounding, 1.0 at the end.
  EXPECT_EQ(factors[127], 0.25f);
  // 1 - 127/128 = 1/128, so the factor drops from 0.25 before it climbs to 1.0.
  EXPECT_EQ(factors[128], 1.0f - 127 * kStep);
  EXPECT_EQ(factors.back(), 1.0f);
  EXPECT_EQ((std::tuple{A(7), int(O(f).body.spritePage)}), (std::tuple{1, 5}));
}

TEST_F(Type62Test, Command9HoldsForwardOnceTheCommandByteIsHandedBack) {
  const GuestAddr f = At(1, 0);
  actions_[f] = 1;
  // The first call takes the fighter over: its command byte becomes 2 and B becomes 1 to remember
  // that the wait has begun.
  EXPECT_EQ(Run(1, 9), 9);
  EXPECT_EQ((std::tuple{int(O(f).actor.command), B(1)}), (std::tuple{2, 1}));
  // A change of action alone is not enough: as long as the command byte is still 2, no input is
  // written.
  actions_[f] = 3;
  Again(1);
  EXPECT_EQ(g().u32(Fighter::InputWordAddress(g(), f)), 0u);
  // Stands for the fighter handing its command byte back; the next call clears B and writes the
  // input 0x1000.
  O(f).actor.command = 1;
  Again(1);
  EXPECT_EQ((std::tuple{B(1), g().u32(Fighter::InputWordAddress(g(), f))}),
            (std::tuple{0, 0x1000u}));
}

TEST_F(Type62Test, Commands16And17GrowTheFighterInAndWaitForItsReaction) {
  HearSoundEffects();
  // Starts away from the centre and at some depth, so the placing at the centre with z = 0 is
  // visible.
  const GuestAddr f = At(8, Fixed16(900), Fixed16(40));
  O(f).body.drawLayer = 10;
  // A recognisable value that must be copied to word184.
  O(f).body.familyWord = 0x1234;
  Command(8, 16, 0);
  int runs = 0;
  // The growth takes 64 calls and ends with the scale at 256. The bound of 100 keeps a command
  // that never ends from hanging the test.
  while (A(8) == 16 && runs < 100) {
    Again(8);
    ++runs;
  }
  EXPECT_EQ(runs, 64);
  EXPECT_EQ((std::tuple{A(8), int32_t(O(f).body.scaleFactorX), X(f), Z(f), int(O(f).small.boxLists),
                        O(f).actor.word184 == 0x1234u}),
            (std::tuple{17, 256, kCentre, 0, 255, true}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{619});
  EXPECT_NE(Held(rex::AddrOf(f, &Fighter::handle384)), 0u);
  EXPECT_EQ(Again(8), 17);
  // Command 17 holds until the reaction code is 6; it then finishes and leaves gaugeA at 1.
  O(f).actor.reactionCode = 6;
  EXPECT_EQ(Again(8), 1);
  EXPECT_EQ(O(f).actor.gaugeA, 1);
}

TEST_F(Type62Test, TheGrowthsEffectTakesEveryFieldOfItsRecord) {
  // The record: +36 the centre, +40 and +44 0, +48 384, +108 0xFFFF, +116 the fighter's layer - 4,
  // +124 0, the rest as constructed. The effect keeps each field its class reads: the offsets as
  // its place (no owner), +48 as its scale, +108 as its timer, +116 as its layer, +80 as its
  // parameter, and with +124 at 0 it plays no sound of its own.
  HearSoundEffects();
  const GuestAddr f = At(8, Fixed16(900), Fixed16(40));
  O(f).body.drawLayer = 10;
  // One call is enough, as the effect is made on the command's first frame.
  Run(8, 16, 0);
  const GuestAddr e = Held(rex::AddrOf(f, &Fighter::handle384));
  ASSERT_NE(e, 0u);
  const EffectC13& c = g().ref<EffectC13>(e);
  const BodyRecord& b = c.effect.object.body;
  EXPECT_EQ((std::tuple{g().u32(e), b.position[0].get(), b.position[1].get(), b.position[2].get(),
                        b.velocity[0].get(), b.velocity[1].get(), b.velocity[2].get()}),
            (std::tuple{EffectC13::kVTable, kCentre, 0, 0, 0, 0, 0}));
  // The timer's 0xFFFF reads as -1 in a signed 16-bit field, and the layer is 10 - 4 = 6.
  EXPECT_EQ(
      (std::tuple{b.scale.get(), b.actionTimer.get(), b.drawLayer.get(), c.effect.parameter.get(),
                  HandleGet(g(), rex::AddrOf(e, &EffectC13::owner))}),
      (std::tuple{384, int16_t(-1), int16_t(6), 0u, 0u}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{619});
}

TEST_F(Type62Test, Commands18And19RunAtTheSlot8FighterAndTouchAt96Exactly) {
  HearSoundEffects();
  const GuestAddr giant = At(8, Fixed16(500));
  struct Case {
    uint32_t slot;
    int32_t command, far, near;
    int32_t sound;
  };
  // Slot 7 comes from the right and slot 0 from the left of the fighter at 500.0. At a distance of
  // 97.0 both still run; at 96.0 they touch.
  for (const Case& c : {Case{7, 18, Fixed16(500 + 97), Fixed16(500 + 96), 1057},
                        Case{0, 19, Fixed16(500 - 97), Fixed16(500 - 96), 391}}) {
    const GuestAddr f = At(c.slot, c.far);
    // B counts down first; no run meanwhile.
    EXPECT_EQ(Run(c.slot, c.command, 2), c.command);
    EXPECT_EQ(Again(c.slot), c.command);
    EXPECT_EQ(B(c.slot), 0);
    // The two calls above used up B = 2, so the third call is the first to run, with action 23 at
    // speed 0x40000, which is 4.0.
    EXPECT_EQ(Again(c.slot), c.command);
    EXPECT_EQ((std::tuple{ActionsStarted().back(), int32_t(O(f).body.velocity[0])}),
              (std::tuple{23u, 0x40000}));
    // Moves the fighter to the exact limit by hand, since the fakes do not apply the speed.
    O(f).body.position[0] = c.near;
    EXPECT_EQ(Again(c.slot), 20);
    EXPECT_EQ((std::tuple{int(O(f).small.boxLists), g().u32(Fighter::InputWord2Address(g(), f)),
                          Sounds().back()}),
              (std::tuple{104, 0x200u, c.sound}));
  }
  // Without the slot-8 fighter the run waits and the command stays.
  PlaceInSlot(8, 0);
  (void)giant;
  // B = 0 here, so the countdown cannot be what keeps the run from starting.
  const GuestAddr f = At(7, Fixed16(10));
  const size_t started = ActionsStarted().size();
  EXPECT_EQ(Run(7, 18, 0), 18);
  EXPECT_EQ(ActionsStarted().size(), started);
  EXPECT_EQ(X(f), Fixed16(10));
}

TEST_F(Type62Test, Command20MakesTheClashObjectForSlot7AndCommand21Holds) {
  const GuestAddr f = At(7, 0);
  O(f).actor.slotCopy = 7;
  O(f).actor.team = 2;
  // With no action flag set yet, command 20 waits.
  EXPECT_EQ(Run(7, 20), 20);
  // This flag releases command 20. The call then makes the object, puts it in the fighter's
  // attached-attack handle and hands on to 21.
  O(f).actor.actionFlags = 4;
  const auto before = Objects();
  EXPECT_EQ(Again(7), 21);
  EXPECT_EQ(O(f).actor.command, 3);
  const auto made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ((std::tuple{int(O(made[0]).actor.slotCopy), int(O(made[0]).actor.team)}),
            (std::tuple{7, 2}));
  EXPECT_EQ(Held(OwnerHandle(f, ActorRecord::kAttachedAttack)), made[0]);
  EXPECT_EQ(Again(7), 21);
  // Command 21 keeps its word and sets the freeze timer to 100 while it holds.
  EXPECT_EQ(O(f).actor.freezeTimer, 100);
  // Slot 0 makes no object.
  const GuestAddr zero = At(0, 0);
  O(zero).actor.actionFlags = 4;
  const auto before0 = Objects();
  EXPECT_EQ(Run(0, 20), 21);
  EXPECT_TRUE(MadeSince(before0).empty());
}

TEST_F(Type62Test, Command15AbsorbsOnceThenWalksWhenIdle) {
  const GuestAddr f = At(7, 0);
  // Any action but the idle one: the command stays, and over two calls the absorb slot is called
  // once.
  actions_[f] = 30;
  EXPECT_EQ(Run(7, 15, 0), 15);
  EXPECT_EQ(Again(7), 15);
  EXPECT_EQ(own_calls_[kSlotAbsorb], 1);
  // Idle at last, so the command turns into 7, the walk to the line-up point.
  actions_[f] = 16;
  EXPECT_EQ(Again(7), 7);
}

// --- Event 1 -------------------------------------------------------------------------------------

TEST_F(Type62Test, Event1StepsFromTheSpawnToTrack17) {
  HearSoundEffects();
  HearMusicLevels(kStep);
  // The kind's own team, planted: the spawn record keeps none of its own.
  g().ref<KindSpawnDefaults>(kKindSpawnDefaults + sizeof(KindSpawnDefaults) * 10).team = 5;
  Enter<StageType62Task1>(0);
  StepOnly<StageType62Task1>();
  ASSERT_EQ(Spawns().size(), 1u);
  const Spawn s = Spawns()[0];
  EXPECT_EQ((std::tuple{s.kind, s.slot, s.x, s.z, int(s.level), s.value}),
            (std::tuple{10u, 7u, Fixed16(496), 0, 80, int16_t(1)}));
  // Controller kind 14 with parameter 0, the value on both spawn words, the kind's team.
  ASSERT_NE(s.controller, 0u);
  EXPECT_EQ(
      (std::tuple{g().u32(s.controller), g().ref<FighterController>(s.controller).parameter.get(),
                  O(s.fighter).body.spritePage.get(), s.team}),
      (std::tuple{ControllerKind14::kVTable, int16_t(0), int16_t(1), uint8_t(5)}));
  EXPECT_EQ(As({7, 2, 1, 0}), (std::vector<int32_t>{6, 6, 6, 6}));
  // Step 1: the half-width follows d between 128.0 and 320.0.
  GoTo(1);
  Window().targetHalfWidth = Fixed16(320);
  // The distance d is 400.0, beyond the upper limit, so the target half-width stays at 320.0.
  const GuestAddr zero = At(0, kCentre - Fixed16(400));
  StepOnly<StageType62Task1>();
  EXPECT_EQ(int32_t(Window().targetHalfWidth), Fixed16(320));
  // Inside the limits the half-width is d itself, 200.0, and the step goes on.
  O(zero).body.position[0] = kCentre - Fixed16(200);
  StepOnly<StageType62Task1>();
  EXPECT_EQ((std::tuple{int32_t(Window().targetHalfWidth), Requested()}),
            (std::tuple{Fixed16(200), int16_t(1)}));
  // At exactly 128.0 the step ends: the target half-width is set to 0 and slots 2, 1 and 0 get
  // command 4.
  O(zero).body.position[0] = kCentre - Fixed16(128);
  StepOnly<StageType62Task1>();
  EXPECT_EQ((std::tuple{int32_t(Window().targetHalfWidth), Requested(), As({2, 1, 0})}),
            (std::tuple{0, int16_t(2), std::vector<int32_t>{4, 4, 4}}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{1});
  // Step 2, then step 3's fade, slot 7's idle and the 32 frames of its second counter.
  GoTo(2);
  StepOnly<StageType62Task1>();
  EXPECT_EQ((std::tuple{As({2, 1, 7}), B(7), N(), int32_t(Block().commandCounter)}),
            (std::tuple{std::vector<int32_t>{9, 9, 10}, 192, 112, 32}));
  GoTo(3);
  // Slot 7 still reports command 10, so the fade can run out but the second counter may not start.
  TaskAs<StageType62Task1>().results[StageType62Task1::kSlot7] = 10;
  music_levels_.clear();
  const int fade = StepsIn<StageType62Task1>(3, 200);
  EXPECT_EQ(fade, 200);
  // The wait counter was set to 112, so the levels cover the counts 111 down to 0 and then stop,
  // although the step goes on.
  EXPECT_EQ(music_levels_, MusicLevels(111, 0, kStep));
  // Slot 7 now reports 1, and the untouched second counter takes its full 32 frames.
  TaskAs<StageType62Task1>().results[StageType62Task1::kSlot7] = 1;
  EXPECT_EQ(StepsIn<StageType62Task1>(3), 32);
  EXPECT_EQ((std::tuple{Track(), As({2, 1}), N()}),
            (std::tuple{17, std::vector<int32_t>{1, 1}, 64}));
}

TEST_F(Type62Test, Event1Step3RequestsTrack17On143rdFrameAtTheEarliest) {
  HearMusicLevels(kStep);
  Enter<StageType62Task1>(3, 112);
  Block().commandCounter = 32;
  TaskAs<StageType62Task1>().results[StageType62Task1::kSlot7] = 1;
  // The two waits overlap by one frame: the 112th frame ends the fade and already counts as the
  // first of the 32, so 111 + 32 = 143.
  EXPECT_EQ(StepsIn<StageType62Task1>(3), 143);
}

TEST_F(Type62Test, Event1Step6CountsOnlyIdleFramesThenHandsTheFighterOver) {
  Enter<StageType62Task1>(6, 32);
  // The new scroll range is centred on this value: 700 - 400 = 300 and 700 + 400 = 1100.
  View().centreX = Fixed16(700);
  // Without slot 7's fighter the step waits.
  StepOnly<StageType62Task1>();
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(6), 32}));
  const GuestAddr f = At(7, 0);
  // An occupied slot is not enough; while the fighter is busy in action 3 the counter stays at 32.
  actions_[f] = 3;
  for (int i = 0; i < 5; ++i) StepOnly<StageType62Task1>();
  EXPECT_EQ(N(), 32);
  actions_[f] = 16;
  // Set by hand because the test enters at step 6; the handover must bring it back to 0.
  State().stageEvent = 1;
  EXPECT_EQ(StepsIn<StageType62Task1>(6), 32);
  EXPECT_EQ((std::tuple{int(State().stageEvent), int(O(f).actor.secondRange), Displays(),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{0, 1, size_t(1), Fixed16(300), Fixed16(1100)}));
}

// --- Event 2 -------------------------------------------------------------------------------------

TEST_F(Type62Test, Event2LinesUpRespawnsAndBringsInTheGiant) {
  Put(1, 0);  // the player's fighter; every principal is there and idle: nobody to respawn
  for (uint32_t slot : {2u, 3u, 4u, 5u}) Put(slot);
  Enter<StageType62Task2>(0, 112);
  StepOnly<StageType62Task2>();
  EXPECT_EQ(As({5, 4, 3, 2, 1, 0}), (std::vector<int32_t>(6, 7)));
  // The second step gives slot 7 command 15 with B = 0 and replaces the wait counter with 64 for
  // step 2.
  StepOnly<StageType62Task2>();
  EXPECT_EQ((std::tuple{A(7), B(7), N(), Requested()}), (std::tuple{15, 0, 64, int16_t(2)}));
  // Step 2 counts only frames with slot 7 idle (its command 1).
  auto& t = TaskAs<StageType62Task2>();
  // Any answer other than 1 from slot 7 freezes the counter at 64.
  t.results[StageType62Task2::kSlot7] = 15;
  for (int i = 0; i < 3; ++i) StepOnly<StageType62Task2>();
  EXPECT_EQ(N(), 64);
  t.results[StageType62Task2::kSlot7] = 1;
  EXPECT_EQ(StepsIn<StageType62Task2>(2), 64);
  EXPECT_EQ(As({7, 5, 4, 3, 2, 1}), (std::vector<int32_t>(6, 3)));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{7});
  // The giant is made one step after the line, 256.0 beyond 1000.0, and gets command 16 at once.
  StepOnly<StageType62Task2>();
  ASSERT_EQ(Spawns().size(), 1u);
  const Spawn s = Spawns()[0];
  EXPECT_EQ((std::tuple{s.kind, s.slot, s.x, s.z, int(s.level)}),
            (std::tuple{55u, 8u, Fixed16(1000 + 256), 0, 50}));
  EXPECT_EQ((std::tuple{A(8), B(8), N()}), (std::tuple{16, 0, 64}));
}

TEST_F(Type62Test, Event2Step4CountsWhileSlot8GrowsAndAfterAnEarlyEndOfItsWait) {
  Enter<StageType62Task2>(4, 64);
  auto& t = TaskAs<StageType62Task2>();
  t.results[StageType62Task2::kSlot8] = 16;
  for (int i = 0; i < 3; ++i) StepOnly<StageType62Task2>();
  EXPECT_EQ(N(), 64);
  // Counting starts when slot 8 passes from 16 to 17; ten frames take the counter from 64 to 54.
  t.results[StageType62Task2::kSlot8] = 17;
  for (int i = 0; i < 10; ++i) StepOnly<StageType62Task2>();
  t.results[StageType62Task2::kSlot8] = 1;  // its reaction came early
  // The answer 1 must not stop or restart the count: the remaining 54 frames run to the end.
  EXPECT_EQ(StepsIn<StageType62Task2>(4), 54);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{8, 9}));
  // Step 5, the window idle again: slot 7 turns away (command 5) with sound 543.
  HearSoundEffects();
  StepOnly<StageType62Task2>();
  EXPECT_EQ((std::tuple{A(7), Sounds(), Requested()}),
            (std::tuple{5, std::vector<int32_t>{543}, int16_t(6)}));
}

TEST_F(Type62Test, Event2SendsSlots0And7RunningAndClosesWithTheFade) {
  HearMusicLevels(kStep);
  image().F32(addr::kStageFadeLevelPerPass, 1.0f / 256);
  State().difficulty = 1;
  // Gives kind 10 its own number as its progress code, at two bytes per kind, for the Marked check
  // at the end.
  image().U16(kKindProgressCodes + 2 * 10, 10);
  Enter<StageType62Task2>(7);
  StepOnly<StageType62Task2>();
  // Slot 7 waits 32 frames in command 18 and slot 0 waits 128 in command 19, so slot 7 starts to
  // run 96 frames earlier.
  EXPECT_EQ((std::tuple{As({5, 4, 3, 2, 1}), A(0), B(0), A(7), B(7), N()}),
            (std::tuple{std::vector<int32_t>(5, 5), 19, 128, 18, 32, 128}));
  // Step 8 counts frames with slot 0 holding (21); then the closing byte and the clash object
  // of slot 7 is finished.
  auto& t = TaskAs<StageType62Task2>();
  // Slot 0 is still striking in command 20, so the counter keeps its 128.
  t.results[0] = 20;
  StepOnly<StageType62Task2>();
  EXPECT_EQ(N(), 128);
  t.results[0] = 21;
  const GuestAddr f = At(7, 0);
  const GuestAddr held = At(12, 0);
  HandleRelease(g(), OwnerHandle(f, ActorRecord::kAttachedAttack), held);
  EXPECT_EQ(StepsIn<StageType62Task2>(8), 128);
  EXPECT_EQ((std::tuple{int(S().exitFadeAlternate), int(O(held).finished)}), (std::tuple{1, 1}));
  // Step 9 goes on at once with slot 8 empty.
  StepOnly<StageType62Task2>();
  EXPECT_EQ((std::tuple{Requested(), N(), int(S().stageFader.idle)}),
            (std::tuple{int16_t(10), 180, 0}));
  music_levels_.clear();
  EXPECT_EQ(StepsIn<StageType62Task2>(10), 180);
  // The closing fade takes its levels from the counter, 180 down to 1, in steps of 1/256, so it
  // starts at 180/256 = 0.703125.
  EXPECT_EQ(music_levels_, MusicLevels(180, 1, 1.0f / 256));
  EXPECT_EQ((std::tuple{As({5, 4, 3, 2, 1}), int(State().scriptByte945), Marked(10)}),
            (std::tuple{std::vector<int32_t>(5, 22), -2, true}));
}

TEST_F(Type62Test, Event2Step9WaitsForTheGiantsFrame) {
  Enter<StageType62Task2>(9);
  const GuestAddr giant = Put(8);
  uint32_t shown = 0;
  // The lambda holds shown by reference, so changing the variable changes the answer of the next
  // call.
  AnswerWith(Fighter::kSlotShownFrame, [&](GuestAddr) { return shown; });
  // With a fighter in slot 8 that answers 0, step 9 requests itself again; a non-zero answer lets
  // it go on.
  StepOnly<StageType62Task2>();
  EXPECT_EQ(Requested(), 9);
  shown = 1;
  StepOnly<StageType62Task2>();
  EXPECT_EQ(Requested(), 10);
  (void)giant;
}

}  // namespace
}  // namespace qf::test
