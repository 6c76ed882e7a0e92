// Stage type 61: the wave phase, phase 1's wait on slot 8, phase 2's hold, the slot command
// interpreter (the slot-8 fighter's appearance, the formation, the lines, the leave to the right),
// and both event scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_61.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// The factor step that the constructor plants in the image. Its power-of-two size keeps the fade
// values exact: B = 127 gives 1 - 127/128 = 1/128.
constexpr float kStep = 1.0f / 128;

class Type61Test : public StageTypeTest {
 protected:
  // Order matters here: MakeStage comes first because the later lines write through the stage,
  // game state and image that the tests share. The registry and the display system are started
  // before a test can spawn a fighter.
  Type61Test() {
    MakeStage(StageType61::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType61::DeletingDestructorAddress},
               {GamePlayScene::kSlotGetStageType, StageType61::GetStageTypeAddress},
               {GamePlayScene::kSlotEarlyUpdate, StageType61::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType61::RunSlotCommandsAddress}},
              {{StageType61Task1::kVTable,
                {{StageTask::kSlotRun, StageType61Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<5>}}},
               {StageType61Task2::kVTable,
                {{StageTask::kSlotRun, StageType61Task2::RunAddress},
                 {StageTask::kSlotIsFinished, StageType61Task2::IsFinishedAddress}}}},
              sizeof(StageType61));
    // WaveAt writes the wave index through this pointer, so the script task must exist before a
    // phase test runs.
    S().scriptTask = Alloc(sizeof(StageScriptTask));
    // Gives the five principals slots 1 to 5, which leaves slot 0 outside the list.
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // a player: with nobody busy the busy check answers 0
    // The two coordinate constants differ so that a test can tell which one reached a fighter's
    // factor: 0.25 after command 4, 1.0 at the end of the fade.
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.25f);
    image().F32(addr::kFloat82014150, kStep);
    ObjectRegistry::Init(g(), 8);
    AttachedDisplaySystemInit(g());
    // Replaces the constructor of the stage's fighter kind. The fake only plants the fake vtable
    // and records the address, so spawned_ lists fighters in the order they were built.
    Fake(kFighterKindClasses[StageType61::kKind].constructor, [this](Guest t) {
      t.set_u32(t.ctx.r3.u32, vtable_);
      spawned_.push_back(t.ctx.r3.u32);
    });
    // A fighter without an entry in actions_ counts as idle, so erasing its entry is how a test
    // makes it idle again.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    // A non-zero answer means the walk is still going on; commands that walk stay in place until
    // moving_ is false.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
    // Drains the message queue, so later expectations see only what the test itself caused.
    TakeMessages();
  }
  // Pairs with the AttachedDisplaySystemInit call in the constructor.
  ~Type61Test() override { AttachedDisplaySystemShutdown(g()); }

  void WaveAt(int32_t wave) { g().ref<StageScriptTask>(S().scriptTask).recordIndex = wave; }
  // Sets only x and z; the height stays as Put left it.
  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0) {
    const GuestAddr f = Put(slot);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  // Writes both command words, then interprets the slot once. The answer is the command word after
  // the call, or -1 for an empty slot.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = 255) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
    return Again(slot, role);
  }
  // Interprets the slot again without touching its words, so a command that lasts several frames
  // continues from its own A and B.
  int32_t Again(uint32_t slot, uint32_t role = 255) {
    return StageType61::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  float Factor(GuestAddr f) { return g().ref<Fighter>(f).vector1776.a; }
  // One bit per kind, 32 to a word: kind 46 is bit 14 of word 1, and kind 31 is the top bit of
  // word 0.
  bool Marked(uint32_t kind) {
    return (uint32_t(ProgressDataView(g()).kindBits[kind >> 5]) >> (kind & 31)) & 1;
  }
  uint32_t Layer2() { return S().scene.layerGraphics[1].base.layer; }

  std::vector<GuestAddr> spawned_;
  std::map<GuestAddr, int32_t> actions_;
  bool moving_ = false;
};

TEST_F(Type61Test, GettersAnswerTheTypeAndTheWaveCountWord) {
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), stage_, GamePlayScene::kSlotGetStageType), 61u);
  image().U32(0x82340414, 7);
  EXPECT_EQ(StageType61::GetTable2(g()), 7u);
  EXPECT_EQ(StageType61::GetTable1(g()), 0x829236C0u);
  EXPECT_EQ(StageType61::GetTable9(g()), 0x8292369Cu);
}

// --- The phases ----------------------------------------------------------------------------------

TEST_F(Type61Test, TheWavePhaseClearsTheLayerWordFirstAndNeedsFourWavesAndNoEnemies) {
  // A non-zero start value makes the clearing visible.
  S().scene.layerGraphics[1].base.layer = 3;
  WaveAt(4);  // the end already met: the entry frame still only clears and waits
  Tick();
  EXPECT_EQ(Layer2(), 0u);
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(Task(), 0u);
  // Three waves are one short, so the phase holds even with no enemy present.
  WaveAt(3);
  Ticks(3);
  EXPECT_EQ(Phase(), 0);
  WaveAt(4);
  // With enough waves done, a single fighter in slot 31 is enough to hold the phase.
  Put(31);
  Ticks(2);
  EXPECT_EQ(Phase(), 0);
  PlaceInSlot(31, 0);
  // Only the event method runs here, so the checks below see the task and the event number as that
  // one call left them.
  rex::CallVirtual<void>(g(), stage_, GamePlayScene::kSlotEarlyUpdate);
  EXPECT_EQ(Phase(), 1);
  ASSERT_NE(Task(), 0u);  // event 1 made in the same call
  EXPECT_EQ(g().u32(Task()), StageType61Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
}

TEST_F(Type61Test, Phase1CountsToNinetySixOnceSlot8IsEmptyAndPhase2StaysForGood) {
  InPhase(1);
  Block().tickCountdown = 0;
  Put(8);
  // Far more than 96 frames, so a count that ran while slot 8 was occupied would have ended the
  // phase.
  Ticks(200);
  EXPECT_EQ(Block().tickCountdown, 0);  // slot 8 lived: no count
  EXPECT_EQ(Phase(), 1);
  PlaceInSlot(8, 0);
  // The count goes up from 0. After 95 frames it reads 95 and the phase still holds; the next call
  // is the 96th and moves on.
  Ticks(95);
  EXPECT_EQ(Block().tickCountdown, 95);
  EXPECT_EQ(Phase(), 1);
  rex::CallVirtual<void>(g(), stage_, GamePlayScene::kSlotEarlyUpdate);
  EXPECT_EQ(Phase(), 2);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType61Task2::kVTable);
  EXPECT_EQ(State().stageEvent, 2);
  // Event 2 rests in step 2 and its test asks for 3: the task stays and the phase with it.
  GoTo(StageType61Task2::kRest);
  Ticks(20);
  EXPECT_NE(Task(), 0u);
  EXPECT_EQ(Phase(), 2);
  // The finished test is asked directly, without a tick, so the task is still there to be asked.
  GoTo(StageType61Task2::kFinished);
  EXPECT_EQ(StageType61Task2::IsFinished(g(), Task()), 1u);
}

TEST_F(Type61Test, WithoutMemoryEachEventIsTriedAgainWithNoEventNumber) {
  ExpectEventTriedAgain(1, 1, StageType61Task1::kVTable, true);
  ExpectEventTriedAgain(2, 2, StageType61Task2::kVTable, true);
}

// --- The slot command interpreter ----------------------------------------------------------------

TEST_F(Type61Test, EmptySlotsAnswerMinusOneAndWordsOutsideTheTableStand) {
  EXPECT_EQ(Run(3, 2), -1);
  // The answer -1 is not written back: the command word of an empty slot keeps its 2.
  EXPECT_EQ(A(3), 2);
  Put(3);
  // The table covers 2 to 10, so these values probe just below it, just above it and a negative
  // word.
  for (int32_t a : {0, 1, 11, 12, -2}) {
    EXPECT_EQ(Run(3, a), a);
    EXPECT_EQ(A(3), a);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type61Test, Command4PlacesOnlySlot8) {
  Window().targetCentre = Fixed16(700);
  // The fighter starts off the target in both axes, so any placing would show.
  const GuestAddr other = At(3, Fixed16(5), Fixed16(5));
  EXPECT_EQ(Run(3, 4), 1);
  EXPECT_EQ(O(other).body.position[0], Fixed16(5));
  EXPECT_TRUE(ActionsStarted().empty());
  const GuestAddr f = At(8, Fixed16(5), Fixed16(5));
  EXPECT_EQ(Run(8, 4), 1);
  // The place is 64.0 to the right of the window's target centre: 700 + 64 = 764.
  EXPECT_EQ(O(f).body.position[0], Fixed16(764));
  EXPECT_EQ(O(f).body.position[2], 0);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{0});
  EXPECT_EQ(Factor(f), 0.25f);
}

TEST_F(Type61Test, Command5WalksToTheFormationThenHandsTheCentreOver) {
  Window().targetCentre = Fixed16(700);
  const struct {
    // Targets relative to the centre at 700.0: slot 0 stands 128.0 to the left (572), slots 1 and
    // 2 stand 64.0 to the left (636), with slot 2 also 96.0 deep.
    uint32_t slot;
    int32_t x, z;
  } points[] = {{0, Fixed16(572), 0}, {1, Fixed16(636), 0}, {2, Fixed16(636), Fixed16(96)}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.slot);
    const GuestAddr f = Put(p.slot);
    // The call record is emptied for each slot, so the count of two below belongs to this slot
    // alone.
    slot_calls_.clear();
    moving_ = true;
    EXPECT_EQ(Run(p.slot, 5), 5);
    moving_ = false;
    // On arrival the interpreter moves to command 2 and leaves the centre in B as that command's
    // parameter.
    EXPECT_EQ(Again(p.slot), 2);
    EXPECT_EQ(B(p.slot), Fixed16(700));
    const auto calls = CallsOf(stage_fighter::kSlotMoveTo);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].r4, uint32_t(p.x));
    EXPECT_EQ(calls[1].r5, uint32_t(p.z));
    // Command 2 passes the centre to slot 115 once the fighter stands idle.
    actions_[f] = 3;
    EXPECT_EQ(Again(p.slot), 2);
    actions_.erase(f);
    slot_calls_.clear();
    EXPECT_EQ(Again(p.slot), 1);
    ASSERT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
    EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].r4, uint32_t(Fixed16(700)));
  }
  // A slot without a point does not move and finishes.
  const GuestAddr f = At(4, Fixed16(33));
  slot_calls_.clear();
  EXPECT_EQ(Run(4, 5), 1);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  EXPECT_EQ(O(f).body.position[0], Fixed16(33));
}

TEST_F(Type61Test, TheAppearanceLasts193FramesAndHoldsTheEffectInTheFightersHandle) {
  View().edgeLeft = 0;
  View().edgeRight = Fixed16(640);
  // The fighter stands inside the view edges set above, and its x and z must turn up again in the
  // effect's position.
  const GuestAddr f = At(8, Fixed16(300), Fixed16(40));
  O(f).body.familyWord = uint32_t(Fixed16(-16));
  EXPECT_EQ(Run(8, 6, 192), 6);
  int frames = 1;
  // B counts from 192 down to 0 inclusive, which makes 193 calls. The bound of 400 only stops a
  // command that never ends.
  while (A(8) == 6 && frames < 400) {
    Again(8);
    ++frames;
  }
  EXPECT_EQ(frames, 193);
  EXPECT_EQ(A(8), 7);
  const GuestAddr e = HandleGet(g(), rex::AddrOf(f, &Fighter::handle384));
  ASSERT_NE(e, 0u);
  EXPECT_EQ(O(e).body.position[0], Fixed16(300));
  EXPECT_EQ(O(e).body.position[2], Fixed16(40));
  // 7 waits while the effect lives.
  EXPECT_EQ(Again(8), 7);
  // Empties the handle, which command 7 takes as the end of the effect.
  HandleRelease(g(), rex::AddrOf(f, &Fighter::handle384), 0);
  slot_calls_.clear();
  EXPECT_EQ(Again(8), 8);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{1});
  EXPECT_EQ(O(f).body.facing, 1);
  EXPECT_EQ(B(8), 127);
}

TEST_F(Type61Test, WithoutTheEffectObjectCommand7GoesOnAtOnce) {
  const GuestAddr f = Put(8);
  // Allocation fails while command 6 runs, so no effect can be made. B = 0 makes this its last
  // frame, and the command still passes on to 7.
  heap().FailAll(true);
  EXPECT_EQ(Run(8, 6, 0), 7);
  heap().FailAll(false);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(f, &Fighter::handle384)), 0u);
  EXPECT_EQ(Again(8), 8);
}

TEST_F(Type61Test, TheFadeInRaisesTheFactorFusedAndEndsOnTheFullFactor) {
  const GuestAddr f = Put(8);
  // Two different values show when the page is taken from spawnValue: it stays 4 during the fade
  // and becomes 9 on the last frame.
  O(f).body.spritePage = 4;
  O(f).body.spawnValue = 9;
  EXPECT_EQ(Run(8, 8, 127), 8);
  EXPECT_EQ(Factor(f), float(std::fma(-127.0, double(kStep), 1.0)));
  EXPECT_EQ(B(8), 126);
  // Skips ahead to B = 2: that call still answers 8 and leaves B = 1 for the closing frame.
  Block().parameters[8] = 2;
  EXPECT_EQ(Again(8), 8);
  EXPECT_EQ(O(f).body.spritePage, 4);
  EXPECT_EQ(Again(8), 1);  // B = 1: the last frame
  EXPECT_EQ(Factor(f), 1.0f);
  EXPECT_EQ(O(f).body.spritePage, 9);
  EXPECT_EQ(B(8), 0);
}

TEST_F(Type61Test, Command9SpeaksOnlyForTheFirstIdleSlotAndIsUsedUpEitherWay) {
  Put(1);
  Put(2);
  Block().commands[1] = 9;
  Block().commands[2] = 9;
  // Both slots hold command 9 and idle fighters. Both calls answer 1, yet the queue holds one
  // group of numbers for the pair.
  EXPECT_EQ(Again(1, 2), 1);
  EXPECT_EQ(Again(2, 3), 1);
  EXPECT_EQ(A(2), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 3, 7}));
  // With slot 0 now filled, it becomes the first idle slot and is the one to speak.
  Put(0);
  EXPECT_EQ(Run(0, 9, 0, 0), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 7}));
}

TEST_F(Type61Test, Command10FollowsSlot1WithinRangeThenLeavesInAction23ForGood) {
  // The rule is the distance from slot 0 to slot 1: 200 - 100 = 100.0 is under the limit of 128.0,
  // so slot 0 walks after slot 1.
  const GuestAddr lead = At(0, Fixed16(100)), p = At(1, Fixed16(200));
  EXPECT_EQ(Run(0, 10, 0, 0), 10);  // 100.0 ahead: keeps to slot 1's fighter
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4, uint32_t(Fixed16(200)));
  EXPECT_TRUE(ActionsStarted().empty());
  O(p).body.position[0] = Fixed16(40);  // behind: still follows
  EXPECT_EQ(Again(0, 0), 10);
  EXPECT_TRUE(ActionsStarted().empty());
  // 228 - 100 = 128.0, so the limit itself already counts as out of range.
  O(p).body.position[0] = Fixed16(228);  // 128.0 ahead: off it goes
  EXPECT_EQ(Again(0, 0), 10);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{23});
  // 0x40000 is 4.0 in 16.16 fixed point.
  EXPECT_EQ(O(lead).body.velocity[0], 0x40000);
  EXPECT_EQ(O(lead).body.facing, 0);
  // With action 23 already running, the command must not start it again; the list of started
  // actions stays at one entry.
  actions_[lead] = 23;
  EXPECT_EQ(Again(0, 0), 10);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{23});
  // Without slot 1's fighter, slot 0 goes at once; other roles never look.
  PlaceInSlot(1, 0);
  actions_.erase(lead);
  // Cleared so that the single 23 below can only come from the next call.
  slot_calls_.clear();
  EXPECT_EQ(Again(0, 0), 10);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{23});
}

// --- The scripts ---------------------------------------------------------------------------------

TEST_F(Type61Test, Event1BringsSlot8OnAndHandsItOver) {
  View().edgeRight = Fixed16(640);
  Window().targetCentre = Fixed16(700);
  WithTask<StageType61Task1>(0);
  State().stageEvent = 1;
  Step();
  ASSERT_EQ(spawned_.size(), 1u);
  const GuestAddr f = spawned_[0];
  EXPECT_EQ(SlotFighter(g(), 8), f);
  // The fighter enters 256.0 beyond the right view edge: 640 + 256 = 896.
  EXPECT_EQ(O(f).body.position[0], Fixed16(896));
  EXPECT_EQ(Requested(), 1);
  EXPECT_EQ(A(8), 4);
  // These three slots are empty, so their command words stay at 5 as the script wrote them.
  for (uint32_t s : {0u, 1u, 2u}) EXPECT_EQ(A(s), 5) << s;
  Step();  // slot 8 placed (4 -> 1); step 1 starts the appearance
  EXPECT_EQ(A(8), 6);
  EXPECT_EQ(B(8), 192);
  EXPECT_EQ(Block().tickCountdown, 64);
  EXPECT_EQ(Requested(), 2);
  // Step 2 waits for slot 8's chain to report 1, then 64 frames.
  Block().commands[8] = 8;
  Block().parameters[8] = 1;
  Step();  // the fade's last frame: slot 8 answers 1
  EXPECT_EQ(A(8), 1);
  // The step above already took one of the 64 frames, because the answer 1 and the first count
  // fall in the same step.
  EXPECT_EQ(RunsIn(2), 63);
  EXPECT_EQ(A(1), 9);
  EXPECT_EQ(A(2), 9);
  // Slot 1 needs a fighter before its command 9 can put a line in the queue.
  Put(1);
  Step();  // slot 1's line queued; the window is busy until it is taken
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 2, 7}));
  EXPECT_EQ(A(8), 1);
  Step();
  EXPECT_EQ(A(8), 3);
  EXPECT_EQ(Block().tickCountdown, 48);
  // While slot 8 is not idle, 60 ticks pass without ending step 4; the full 48 frames are then
  // counted from the moment it is idle.
  actions_[f] = 3;
  Ticks(60);
  EXPECT_EQ(Requested(), 4);
  actions_.erase(f);
  EXPECT_EQ(RunsIn(4), 48);
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(Block().tickCountdown, 0);
  EXPECT_EQ(O(f).actor.areaFlags, 0);
  EXPECT_EQ(O(f).actor.secondRange, 1);
}

TEST_F(Type61Test, Event1WithoutTheSlot8FighterStillEnds) {
  WithTask<StageType61Task1>(4);
  // One frame is left on the counter, so this step shows that an empty slot 8 does not hold the
  // ending back.
  Block().tickCountdown = 1;
  Step();
  EXPECT_EQ(Requested(), StageType61Task1::kFinished);
  EXPECT_EQ(State().stageEvent, 0);
}

TEST_F(Type61Test, Event2SendsThePartyOffAndMarksFourKinds) {
  for (uint32_t kind : {46u, 26u, 51u, 31u}) {
    // The code table has two bytes per kind. Each of the four kinds gets its own number as its
    // code, so Marked can look up the bit by kind.
    image().U16(kKindProgressCodes + 2 * kind, uint16_t(kind));
  }
  State().difficulty = 1;
  WithTask<StageType61Task2>(0);
  Window().targetCentre = Fixed16(700);
  Step();
  // The centre's target moves 256.0 to the right, 700 + 256 = 956, at a speed of 0x20000, which is
  // 2.0 per step in 16.16.
  EXPECT_EQ(Window().targetCentre, Fixed16(956));
  EXPECT_EQ(Window().centreSpeed, 0x20000);
  EXPECT_EQ(View().scrollRight, 0x70000000);
  for (uint32_t s : {0u, 1u, 2u}) EXPECT_EQ(A(s), 10) << s;
  EXPECT_EQ(RunsIn(1), 192);
  for (uint32_t kind : {46u, 26u, 51u, 31u}) EXPECT_TRUE(Marked(kind)) << kind;
  EXPECT_EQ(State().scriptByte945, -1);
  // More ticks change nothing: the request stays at the resting step.
  Ticks(5);
  EXPECT_EQ(Requested(), StageType61Task2::kRest);
}

}  // namespace
}  // namespace qf::test
