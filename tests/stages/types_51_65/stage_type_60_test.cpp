// Stage type 60: the class and its one phase (the cue, the heap that fails), the slot command
// interpreter (places, marks, lines, the kind-44 fighters' moves, the slot-9 fighter's actions,
// the slot-7 fighter's run off with its sprays), and the show's script.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_60.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighters/transform_record.h"

namespace qf::test {
namespace {

// Runs stage type 60's code against faked guest memory and fighters, and checks what it leaves in
// the slots, the window, the sounds and the call logs. Most tests put a fighter in a slot, write a
// command word A and an argument B, and run the interpreter one frame at a time. Its answer is the
// slot's next command, and the script's steps use those answers to decide when to go on. The
// script tests start the task at a chosen step and count frames until the next step is requested.
// Logs build up within a test, so they are cleared before a case that counts them.
constexpr int32_t kCentre = Fixed16(1024);

// Builds the stage with its own table slots and one task table, and names the four fighter kinds
// that step 0 of the script spawns. The fakes read the members below when they are called, so a
// test can change an answer between two frames.
class Type60Test : public EventStageTest {
 protected:
  Type60Test()
      : EventStageTest(StageType60::kVTable,
                       {{Stage::kSlotDeletingDestructor, StageType60::DeletingDestructorAddress},
                        {GamePlayScene::kSlotGetStageType, StageType60::GetStageTypeAddress},
                        {GamePlayScene::kSlotEarlyUpdate, StageType60::AdvanceEventsAddress},
                        {Stage::kSlotSetSlotValue, StageType60::RunSlotCommandsAddress}},
                       {{StageType60Task1::kVTable,
                         TaskSlots(StageType60Task1::RunAddress, kFinishedTestAt<12>)}},
                       {9, 12, 10, 44}) {
    // Places, marks and walks are reckoned from this centre, so it must be set before a command
    // runs. For example, slot 0's place at 640.0 is the centre less 384.0, and slot 9's at 1408.0
    // is the centre plus 384.0.
    Window().targetCentre = kCentre;
    // An answer of 1 means the fighter is still on its way, which keeps command 5 in its slot; 0
    // lets the command finish.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
    // The record is copied out of guest memory at the call, so a test can still compare its fields
    // after later frames have run.
    Fake(SpawnEffectB06FromEmitterAddress, [this](Guest t) {
      sprays_.push_back(t.ref<TransformRecord>(t.ctx.r3.u32));
      t.ctx.r3.u64 = 0;
    });
    const GuestAddr done = NextFakeAddress(), hook = NextFakeAddress();
    Fake(done, [this](Guest t) { t.ctx.r3.u64 = done_; });
    Fake(hook, [this](Guest t) {
      ++hooks_;
      t.ctx.r3.u64 = 0;
    });
    // Guest table entries are four bytes wide, hence the factor 4. These two entries must be
    // filled before command 7 runs, since it calls the hook when the bow starts and asks the other
    // whether the action may end.
    g().set_u32(vtable_ + 4 * Fighter::kSlotActionDone, done);
    g().set_u32(vtable_ + 4 * Fighter::kSlotStepHook, hook);
  }
  // Writes both words and then runs one frame. Using it again in the middle of a command would
  // reset the count held in B, so later frames go through Again.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = kScriptRole) {
    Command(slot, a, b);
    return Again(slot, role);
  }
  // Runs one more frame on whatever the last frame left in A and B, which is how a command's wait
  // or its change into another command is followed. The role matters only to tests that pass one,
  // such as those of the spoken lines.
  int32_t Again(uint32_t slot, uint32_t role = kScriptRole) {
    return StageType60::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  StageType60Task1& Task1() { return TaskAs<StageType60Task1>(); }
  uint32_t Input(GuestAddr f) { return g().u32(Fighter::InputWordAddress(g(), f)); }
  // The address of the cue field inside the stage's own scene. The entry cue is expected to be
  // played with this address, not merely with the right number.
  GuestAddr ActiveCue() {
    return rex::AddrOf(stage_, &Stage::scene) + uint32_t(offsetof(GamePlayScene, trackCues));
  }

  std::vector<TransformRecord> sprays_;
  bool moving_ = false;
  // Held at 0 so that an action keeps running until a test sets it to 1.
  uint32_t done_ = 0;
  int hooks_ = 0;
};

// --- The class and its phase ---------------------------------------------------------------------

TEST_F(Type60Test, TheClassItsGettersAndItsTask) {
  EXPECT_EQ(
      (std::vector<uint32_t>{
          StageType60::GetStageType(g()), StageType60::GetTable1(g()), StageType60::GetTable2(g()),
          StageType60::GetTable3(g()), StageType60::GetTable4(g()), StageType60::GetTable5(g()),
          StageType60::GetTable6(g()), StageType60::GetTable7(g()), StageType60::GetTable8(g())}),
      (std::vector<uint32_t>{60, 0x8233DC48, 0x8233DC50, 0x8233DC60, 0x8233DC78, 0x829230FC,
                             0x82923108, 0x82340250, 0x8233DFA0}));
  ExpectCreatedOverUsedBlock(g(), 60, kStageSize, StageType60::kVTable,
                             StageType60::DeletingDestructorAddress);
  ExpectTasksBuiltOverJunk({{100, StageType60Task1::Construct, 0}});
  WithTask<StageType60Task1>(0);
  ExpectFinishedIn(Task(), {{StageType60Task1::kVTable, 12}});
}

TEST_F(Type60Test, TheTaskSnapsTheWindowToTheCentreAndNamesStageType65) {
  // The window and view start with values unlike the expected ones, so each write shows. The
  // target half width of 50.0 must not reach the current one, which becomes 0, while heightY keeps
  // its 9.0. No step is run here: building the task does all of it.
  Window().targetCentre = Fixed16(3);
  Window().targetHalfWidth = Fixed16(50);
  View().scrollLeft = Fixed16(7);
  View().heightY = Fixed16(9);
  State().nextStageType = 0;
  WithTask<StageType60Task1>(0);
  EXPECT_EQ(
      (std::tuple{int32_t(Window().currentCentre), int32_t(Window().currentHalfWidth),
                  int32_t(View().centreX), int32_t(View().scrollLeft), int32_t(View().scrollRight),
                  int32_t(View().heightY), int(State().nextStageType)}),
      (std::tuple{kCentre, 0, kCentre, 0, 0x70000000, Fixed16(9), 65}));
}

TEST_F(Type60Test, Phase0PlaysCue1054OnEntryAndMovesOnOnceTheTaskIsGone) {
  HearSoundEffects();
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType60Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(Played(), (std::vector<PlayedEffect>{{1054, ActiveCue()}}));
  // Three more frames with the task alive must not play the cue again, since it belongs to the
  // task's entry and not to the phase's frame.
  Ticks(3);
  EXPECT_EQ(Played().size(), 1u);
  DropTask();
  Tick();
  EXPECT_EQ(Phase(), 1);
  // The class has a single phase row, so phase 1 has nothing to spawn: the task word stays 0 and
  // the count of cues stays at one.
  Ticks(3);
  EXPECT_EQ((std::tuple{Phase(), Task(), Played().size()}), (std::tuple{int16_t(1), 0u, 1u}));
}

TEST_F(Type60Test, WithoutMemoryTheShowIsTriedAgainAndItsCuePlaysOnceWithTheTask) {
  HearSoundEffects();
  State().stageEvent = 0;
  // Two failed frames are run, not one, to show that a failure leaves phase 0 and event 0 as they
  // were and can repeat. A cue played on a failed try would show up in the sound list.
  heap().FailAll(true);
  Tick();
  Tick();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}),
            (std::tuple{int16_t(0), 0u, 0}));
  EXPECT_TRUE(Sounds().empty());
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 1);
  Tick();
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{1054}));
}

// --- The slot command interpreter ----------------------------------------------------------------

TEST_F(Type60Test, EmptySlotsAndWordsOutsideTheTable) {
  // An empty slot answers -1 and keeps both words, so a command written before its fighter exists
  // is still there once the fighter arrives.
  Command(4, 5, 3);
  EXPECT_EQ(Again(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  // The interpreter's table covers 2 to 15. The values on either side of it, 1 and 16, and a
  // negative one come back unchanged with B untouched, which is why 1 can serve as the idle word
  // and 16 as an end state.
  for (int32_t a : {0, 1, 16, 17, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Again(4), a);
    EXPECT_EQ(B(4), 3);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type60Test, Command4PlacesEachSlotAroundTheCentre) {
  const struct {
    uint32_t slot;
    int32_t x, z;
    uint8_t facing;
    std::vector<uint32_t> started;
  } cases[] = {
      {0, Fixed16(640), Fixed16(96), 0, {}},   {1, Fixed16(640), 0, 0, {}},
      {2, Fixed16(640), Fixed16(96), 0, {}},   {7, Fixed16(1056), 0, 1, {1}},
      {8, Fixed16(1120), Fixed16(96), 1, {1}}, {9, Fixed16(1408), Fixed16(96), 1, {}},
      {10, Fixed16(1216), Fixed16(96), 1, {}}, {11, Fixed16(384), 0, 0, {}},
      {12, Fixed16(384), Fixed16(96), 0, {}},  {13, Fixed16(384), Fixed16(192), 0, {}},
      {3, Fixed16(5), Fixed16(6), 0, {}},      {14, Fixed16(5), Fixed16(6), 0, {}},
  };
  // Slots 3 and 14 have no place, so they keep the 5.0 and 6.0 they were put at, yet the command
  // is still used up. The placed slots face the centre: facing 0 to its left, 1 to its right.
  // Slots 7 and 8 also start action 1, directly and not through the request call.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(6));
    O(f).actor.gaugeA = 40;
    O(f).small.boxLists = 7;
    slot_calls_.clear();
    EXPECT_EQ(Run(c.slot, 4), 1);
    EXPECT_EQ((std::tuple{X(f), Z(f), O(f).body.facing}), (std::tuple{c.x, c.z, c.facing}));
    EXPECT_EQ(ActionsStarted(), c.started);
    EXPECT_TRUE(CallsOf(Fighter::kSlotRequestAction).empty());
    // Slot 10 alone loses its gauge and changes team, and its box lists become 255. Slot 9 gets
    // box lists 104 and nothing else, so the starting values 7 and 40 must survive in the other
    // slots.
    const bool slot10 = c.slot == 10;
    EXPECT_EQ((std::tuple{int(O(f).small.boxLists), int(O(f).actor.gaugeA), int(O(f).actor.team),
                          int(O(f).actor.teamB)}),
              (std::tuple{c.slot == 9 ? 104
                          : slot10    ? 255
                                      : 7,
                          slot10 ? 0 : 40, slot10 ? 24 : 0, slot10 ? 24 : 0}));
  }
}

TEST_F(Type60Test, Command5WalksToTheMarksAndSlot9GoesOnWith6) {
  const struct {
    uint32_t slot;
    int32_t x, z, next;
  } cases[] = {{0, Fixed16(864), 0, 2},
               {1, Fixed16(928), 0, 2},
               {2, Fixed16(928), Fixed16(96), 2},
               {9, Fixed16(1056), Fixed16(96), 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    Put(c.slot);
    slot_calls_.clear();
    // The first frame is still moving and stays on 5; the second has arrived and moves on. The
    // move is asked for on both frames, hence two calls. On arrival B takes the window's target
    // centre, which the following command 2 or 6 uses as its argument.
    moving_ = true;
    EXPECT_EQ(Run(c.slot, 5), 5);
    moving_ = false;
    EXPECT_EQ(Again(c.slot), c.next);
    EXPECT_EQ(B(c.slot), kCentre);
    const auto calls = CallsOf(stage_fighter::kSlotMoveTo);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ((std::tuple{calls[1].r4, calls[1].r5}), (std::tuple{uint32_t(c.x), uint32_t(c.z)}));
  }
  // A slot without a mark is not moved, and the command finishes.
  const GuestAddr f = At(8, Fixed16(33));
  slot_calls_.clear();
  EXPECT_EQ(Run(8, 5), 1);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  EXPECT_EQ(X(f), Fixed16(33));
  EXPECT_EQ(logs().Count("has no mark"), 1u);
}

TEST_F(Type60Test, Commands6And7TurnThenBowOnThe32ndFrameAndStandAgain) {
  const GuestAddr f = Put(9);
  HearSoundEffects();
  // While the fighter is in action 3 the turn cannot finish and the command stays 6. Once the
  // action is gone it becomes 7, and B is reloaded from the x to face to a count of 32.
  actions_[f] = 3;
  EXPECT_EQ(Run(9, 6, Fixed16(700)), 6);
  actions_.erase(f);
  EXPECT_EQ(Again(9), 7);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4, uint32_t(Fixed16(700)));
  EXPECT_EQ(B(9), 32);
  int frames = 0;
  // B counts 32 down to 0, so the bow starts on the 32nd frame. The limit of 100 only keeps a
  // broken count from looping for ever.
  while (ActionsStarted().empty() && frames < 100) {
    EXPECT_EQ(Again(9), 7);
    ++frames;
  }
  EXPECT_EQ(frames, 32);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{4});
  EXPECT_EQ(hooks_, 1);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{1053});
  // In action 4 nothing counts; it ends once the fighter lets it.
  actions_[f] = 4;
  // B has to stand still during the bow, or the wait could run out and start it a second time.
  // Only the fighter's own answer ends it, and action 1 then puts the fighter back on its feet.
  const int32_t b = B(9);
  EXPECT_EQ(Again(9), 7);
  EXPECT_EQ(B(9), b);
  done_ = 1;
  EXPECT_EQ(Again(9), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{4, 1}));
}

TEST_F(Type60Test, Commands8And13SpeakForTheFirstRoleOnlyAndNothingWhenBusy) {
  Put(1);
  Put(2);
  for (const auto& [command, first, second] :
       {std::tuple{8, std::vector<uint32_t>{7, 9, 13}, std::vector<uint32_t>{7, 13}},
        std::tuple{13, std::vector<uint32_t>{1, 3}, std::vector<uint32_t>{1}}}) {
    SCOPED_TRACE(command);
    // Both slots hold the same command but run under different roles. Role 2 speaks first and
    // fills the window; role 4 then finds it busy. Both commands end as 1 all the same, so lost
    // lines are not tried again later.
    Command(1, command);
    Command(2, command);
    EXPECT_EQ(Again(1, 2), 1);
    EXPECT_EQ(Again(2, 4), 1);  // the window is busy: its lines are lost
    EXPECT_EQ((std::tuple{A(1), A(2)}), (std::tuple{1, 1}));
    // Taking the messages also frees the window, so this must come before the next run, where role
    // 255 gets the shorter list without the middle line.
    EXPECT_EQ(TakeMessages(), first);
    EXPECT_EQ(Run(1, command, 0, 255), 1);
    EXPECT_EQ(TakeMessages(), second);
  }
}

TEST_F(Type60Test, Command9WaitsItsFramesThenSendsTheKind44Fighters) {
  const struct {
    uint32_t slot;
    int32_t wait, x, z;
  } cases[] = {{10, 0, Fixed16(1184), Fixed16(96)},
               {11, 80, Fixed16(896), 0},
               {12, 32, Fixed16(992), Fixed16(96)},
               {13, 0, Fixed16(928), Fixed16(192)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    Put(c.slot);
    slot_calls_.clear();
    Command(c.slot, 9, c.wait);
    // Counting starts at 1 because the frame that sends the fighter is counted too. With a wait of
    // 80 there are 80 frames that answer 9, and the 81st makes the single move and answers 2. With
    // a wait of 0 the first frame does it.
    int frames = 1;
    while (Again(c.slot) == 9 && frames < 200) ++frames;
    EXPECT_EQ(frames, c.wait + 1);
    EXPECT_EQ((std::tuple{A(c.slot), B(c.slot)}), (std::tuple{2, kCentre}));
    const auto calls = CallsOf(Fighter::kSlotDepthMove);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ((std::tuple{calls[0].r4, calls[0].r5, calls[0].r6}),
              (std::tuple{uint32_t(c.x), uint32_t(c.z), 48u}));
  }
  // Any other slot only takes the centre.
  Put(3);
  slot_calls_.clear();
  EXPECT_EQ(Run(3, 9), 2);
  EXPECT_TRUE(CallsOf(Fighter::kSlotDepthMove).empty());
  EXPECT_EQ(B(3), kCentre);
}

TEST_F(Type60Test, Command10HoldsRightOnlyWhileIdleAndEndsOnIts48thFrame) {
  const GuestAddr f = Put(7);
  O(f).actor.command = 5;
  actions_[f] = 1;
  EXPECT_EQ(Run(7, 10, 0), 10);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ(Input(f), 0u);  // the fixture's fighter still reports action 1
  actions_[f] = 3;
  EXPECT_EQ(Again(7), 10);
  EXPECT_EQ(Input(f), 0u);
  actions_.erase(f);
  // Two frames have already run. The loop adds those that still answer 10, up to 47, and the frame
  // that ends it is the 48th. B is left at 32, which is the wait command 11 then counts down.
  int frames = 2;
  while (Again(7) == 10 && frames < 100) ++frames;
  EXPECT_EQ(frames + 1, 48);
  EXPECT_EQ(Input(f), 9u);
  EXPECT_EQ((std::tuple{A(7), B(7), int(O(f).actor.command)}), (std::tuple{11, 32, 0}));
}

TEST_F(Type60Test, Command11RunsOffWithASprayOnOddFramesAndRetiresPastTheEdge) {
  // The edge is set by hand so the retiring point can be worked out: 1000.0 plus 192.0 is 1192.0.
  // At 1191.0 the command is still running.
  View().edgeRight = Fixed16(1000);
  const GuestAddr f = At(7, Fixed16(900), Fixed16(20));
  O(f).body.position[1] = Fixed16(-10);
  O(f).body.scale = 0x100;
  O(f).body.drawLayer = 30;
  O(f).body.facing = 1;
  HearSoundEffects();
  Command(7, 11, 32);
  int frames = 0;
  // The fighter starts out facing 1 and is turned to 0 on the frame the run begins, with a speed
  // of 4.0. The interpreter only sets the speed and does not move the fighter, so x is still 900.0
  // when the sprays are checked.
  while (ActionsStarted().empty() && frames < 100) {
    Again(7);
    ++frames;
  }
  EXPECT_EQ(frames, 32);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{220});
  EXPECT_EQ((std::tuple{int(O(f).body.facing), int32_t(O(f).body.velocity[0])}),
            (std::tuple{0, 0x40000}));
  EXPECT_EQ(Sounds(), std::vector<int32_t>{271});
  EXPECT_TRUE(sprays_.empty());  // B is 0 on the start frame
  actions_[f] = 220;
  // In action 220 B counts up from 0, and a spray is made when it is odd: four frames give B 1 to
  // 4 and so two sprays. The height is -10.0 less 52.0, which is -62.0, and the layer is one below
  // the fighter's 30.
  for (int k = 0; k < 4; ++k) Again(7);
  ASSERT_EQ(sprays_.size(), 2u);  // B 1 and 3
  const TransformRecord& e = sprays_[0];
  // Facing right now (0): d = -1, the spray 8.0 behind and 52.0 up for an extent of 1.0 (8.8).
  EXPECT_EQ((std::tuple{int32_t(e.position[0]), int32_t(e.position[1]), int32_t(e.position[2]),
                        int32_t(e.velocity[0]), int32_t(e.velocity[1]), int32_t(e.extent),
                        int(e.drawLayer), int(e.facing)}),
            (std::tuple{Fixed16(908), Fixed16(-62), Fixed16(20), 0x10000, 0x10000, 0x100, 29, 0}));
  // 192.0 past the view's right edge: retired and no command.
  O(f).body.position[0] = Fixed16(1191);
  EXPECT_EQ(Again(7), 11);
  O(f).body.position[0] = Fixed16(1192);
  // The fighter is marked finished and the word becomes 16, which lies outside the command table,
  // so further frames do nothing even though the slot is still filled.
  EXPECT_EQ(Again(7), 16);
  EXPECT_EQ(O(f).finished, 1);
  EXPECT_EQ(Again(7), 16);
}

TEST_F(Type60Test, Command12PosesFromIts128thFrameUntilTheFighterActs) {
  View().edgeRight = Fixed16(1000);
  const GuestAddr f = Put(9);
  Command(9, 12, 0);
  // The first 127 frames only count. The pose is then asked for on every frame from the 128th,
  // including the one that sees the fighter act, which makes three calls here. B ends as the
  // view's right edge, the x for the command 2 that follows.
  for (int k = 1; k < 128; ++k) EXPECT_EQ(Again(9), 12);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotPose).empty());
  EXPECT_EQ(Again(9), 12);
  EXPECT_EQ(Again(9), 12);
  actions_[f] = 50;
  EXPECT_EQ(Again(9), 2);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 3u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 104u);
  EXPECT_EQ(B(9), Fixed16(1000));
}

TEST_F(Type60Test, Commands3And14And15) {
  HearSoundEffects();
  const GuestAddr f9 = Put(9);
  actions_[f9] = 16;
  EXPECT_EQ(Run(9, 3), 1);  // not in action 1: used up, nothing started
  EXPECT_TRUE(ActionsStarted().empty());
  actions_[f9] = 1;
  EXPECT_EQ(Run(9, 3), 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{3});
  EXPECT_EQ((std::tuple{int(O(f9).actor.command), Sounds()}),
            (std::tuple{2, std::vector<int32_t>{570}}));
  // 14: action 23 after B frames, again whenever the fighter has left it.
  const GuestAddr f0 = At(0, Fixed16(300));
  slot_calls_.clear();
  // With B at 2 the first two frames only wait and the third starts the action. Once the fighter
  // reports action 23 it is left alone, or the action would restart on every frame.
  Command(0, 14, 2);
  Again(0);
  Again(0);
  EXPECT_TRUE(ActionsStarted().empty());
  EXPECT_EQ(Again(0), 14);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{23});
  EXPECT_EQ(int32_t(O(f0).body.velocity[0]), 0x40000);
  actions_[f0] = 23;
  EXPECT_EQ(Again(0), 14);
  EXPECT_EQ(ActionsStarted().size(), 1u);
  // 15: turned toward slot 0's fighter while in action 1, then action 1 once it has left it.
  slot_calls_.clear();
  EXPECT_EQ(Run(9, 15), 15);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4, uint32_t(Fixed16(300)));
  // Slot 0 is emptied to show that its fighter is needed only while slot 9 is still turning. Once
  // slot 9 has left action 1, the command ends without looking for anyone to face.
  PlaceInSlot(0, 0);
  actions_[f9] = 3;
  slot_calls_.clear();
  EXPECT_EQ(Again(9), 1);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{1});
}

// --- The script ---------------------------------------------------------------------------------

TEST_F(Type60Test, Step0SpawnsTheCastAndTheNextRunPlacesIt) {
  // Slots 0 to 2 are filled by hand because step 0 spawns only slots 7 to 13. It still gives all
  // ten of them command 4, while slot 3 keeps its 0.
  Put(0);
  Put(1);
  Put(2);
  WithTask<StageType60Task1>(0);
  Step();
  std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t, uint8_t>> cast;
  for (const Spawn& s : Spawns()) cast.push_back({s.kind, s.slot, s.x, s.z, s.level});
  EXPECT_EQ(cast, (std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t, uint8_t>>{
                      {9, 7, Fixed16(1024), 0, 55},
                      {12, 8, Fixed16(1024), 0, 55},
                      {10, 9, Fixed16(1024), Fixed16(96), 55},
                      {44, 10, 0, 0, 55},
                      {44, 11, 0, Fixed16(96), 55},
                      {44, 12, 0, Fixed16(96), 55},
                      {44, 13, 0, Fixed16(96), 55}}));
  EXPECT_EQ(As({0, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13}),
            (std::vector<int32_t>{4, 4, 4, 0, 4, 4, 4, 4, 4, 4, 4}));
  EXPECT_EQ(Requested(), 1);
  // With the fader busy the commands run but the script holds at step 1. So the places are taken
  // before the walk in command 5 is handed out, which happens only when the fader is idle again.
  S().stageFader.idle = 0;
  Step();  // the places taken; step 1 waits for the fade
  EXPECT_EQ(As({0, 1, 2, 7, 13}), (std::vector<int32_t>{1, 1, 1, 1, 1}));
  EXPECT_EQ(X(SlotFighter(g(), 9)), Fixed16(1408));
  EXPECT_EQ(Requested(), 1);
  S().stageFader.idle = 1;
  Step();
  EXPECT_EQ(As({0, 1, 2}), (std::vector<int32_t>{5, 5, 5}));
  EXPECT_EQ(Requested(), 2);
}

TEST_F(Type60Test, Step2SpeaksUnlessTheStageMarkSaysNot) {
  for (const bool marked : {false, true}) {
    SCOPED_TRACE(marked);
    // 0x7F sets every bit below 0x80, so the two cases show that the lower bits do not silence the
    // lines. Without lines the script waits 64 frames instead of 8.
    State().words[4] = marked ? 0x80u : 0x7Fu;
    WithTask<StageType60Task1>(2);
    // The words are cleared because the first pass leaves 8 in them, which would hide a wrong
    // write in the marked pass.
    Command(1, 0);
    Command(2, 0);
    Step();
    EXPECT_EQ(Requested(), 3);
    EXPECT_EQ(As({1, 2}), marked ? (std::vector<int32_t>{0, 0}) : (std::vector<int32_t>{8, 8}));
    EXPECT_EQ(N(), marked ? 64 : 8);
    // Step 3 counts only while the window is idle.
    Busy();
    Ticks(100);
    EXPECT_EQ(Requested(), 3);
    TakeMessages();
    EXPECT_EQ(StepsIn<StageType60Task1>(3), marked ? 64 : 8);
  }
}

TEST_F(Type60Test, TheCentreShiftsTo736ThenBackTo1024AndLaterTo960) {
  WithTask<StageType60Task1>(3);
  // A countdown of 1 lets a single frame finish step 3. The window then aims at 736.0, 288.0 left
  // of before, slots 1 and 2 turn to that same x, and slot 14's B holds the 1024.0 that step 4
  // goes back to.
  Block().tickCountdown = 1;
  Step();
  EXPECT_EQ(Requested(), 4);
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), B(14), B(1), B(2)}),
            (std::tuple{Fixed16(736), kCentre, Fixed16(736), Fixed16(736)}));
  EXPECT_EQ(As({1, 2, 11, 12, 13}), (std::vector<int32_t>{2, 2, 9, 9, 9}));
  EXPECT_EQ(Bs({11, 12, 13}), (std::vector<int32_t>{0, 80, 32}));
  EXPECT_EQ(StepsIn<StageType60Task1>(4), 160);
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), B(1), B(2), A(9), B(9), N()}),
            (std::tuple{kCentre, kCentre, kCentre, 12, 0, 32}));
  GoTo(9);
  Block().tickCountdown = 1;
  Step();
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(960));
  EXPECT_EQ(N(), 160);
}

TEST_F(Type60Test, TheMiddleStepsWaitOnSlots9And7) {
  WithTask<StageType60Task1>(5);
  Block().tickCountdown = 32;
  // The result words are written by hand in place of the interpreter's answers, so each wait can
  // be held or released alone. While slot 9 answers 12 the countdown stays at 32, and it starts to
  // fall only on an answer of 1.
  Task1().results[StageType60Task1::kSlot9] = 12;
  StepOnly<StageType60Task1>();
  EXPECT_EQ(N(), 32);  // no count before slot 9 answers 1
  Task1().results[StageType60Task1::kSlot9] = 1;
  EXPECT_EQ(StepsIn<StageType60Task1>(5), 32);
  EXPECT_EQ(A(7), 10);
  // Step 6 goes on only once slot 7 is empty (its interpreter answers -1).
  Task1().results[StageType60Task1::kSlot7] = 16;
  // Forty frames are more than the step's countdown of 32, so any counting while slot 7 still
  // answers 16 would have moved the script on to step 7.
  for (int k = 0; k < 40; ++k) StepOnly<StageType60Task1>();
  EXPECT_EQ(Requested(), 6);
  Task1().results[StageType60Task1::kSlot7] = -1;
  EXPECT_EQ(StepsIn<StageType60Task1>(6), 32);
  EXPECT_EQ((std::tuple{A(9), N()}), (std::tuple{5, 64}));
  Task1().results[StageType60Task1::kSlot9] = 1;
  EXPECT_EQ(StepsIn<StageType60Task1>(7), 64);
  EXPECT_EQ(As({1, 2}), (std::vector<int32_t>{13, 13}));
  Busy();
  StepOnly<StageType60Task1>();
  EXPECT_EQ(Requested(), 8);
  TakeMessages();
  StepOnly<StageType60Task1>();
  // The run off is staggered through B: slot 1 leaves at once, slot 2 after 4 frames and slot 0
  // after 16. Slot 9 gets 15 and turns after slot 0 in the same step.
  EXPECT_EQ(
      (std::tuple{As({0, 1, 2, 9}), Bs({0, 1, 2}), N()}),
      (std::tuple{std::vector<int32_t>{14, 14, 14, 15}, std::vector<int32_t>{16, 0, 4}, 128}));
  EXPECT_EQ(StepsIn<StageType60Task1>(9), 128);
  EXPECT_EQ(StepsIn<StageType60Task1>(10), 160);
  EXPECT_EQ((std::tuple{A(9), N()}), (std::tuple{3, 32}));
}

TEST_F(Type60Test, TheLastStepCountsRestingFramesOfSlot9AndWrites0xFF) {
  View().edgeLeft = Fixed16(123);
  State().scriptByte945 = 0;
  WithTask<StageType60Task1>(11);
  Block().tickCountdown = 32;
  // Without the slot-9 fighter the step waits (logged once) and writes nothing.
  for (int k = 0; k < 40; ++k) StepOnly<StageType60Task1>();
  EXPECT_EQ((std::tuple{Requested(), N(), int(State().scriptByte945)}),
            (std::tuple{int16_t(11), 32, 0}));
  EXPECT_EQ(logs().Count("which is not there"), 1u);
  const GuestAddr f = Put(9);
  actions_[f] = 3;
  for (int k = 0; k < 10; ++k) StepOnly<StageType60Task1>();
  EXPECT_EQ(N(), 32);
  actions_.erase(f);
  // Only frames in which slot 9 rests are counted, so the ten spent in action 3 took nothing off
  // the 32. The byte 0xFF reads as -1 because the field is signed, and slot 9 is left turning to
  // the view's left edge at 123.0.
  EXPECT_EQ(StepsIn<StageType60Task1>(11), 32);
  EXPECT_EQ((std::tuple{A(9), B(9), int(State().scriptByte945)}),
            (std::tuple{2, Fixed16(123), -1}));
  EXPECT_EQ(Requested(), StageType60Task1::kFinished);
}

}  // namespace
}  // namespace qf::test
