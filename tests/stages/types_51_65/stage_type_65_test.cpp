// Stage type 65: the class and its rain words, the phases (the start of the rain, the wait on slot
// 7 and the files, the closing event's award), the rain's course in the event method, the slot
// command interpreter, and both event scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_65.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "tests/world/support/whole_records.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/transform_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// A power of two, so adding and subtracting it stays exact in a float and the music levels can be
// compared for equality.
constexpr float kStep = 1.0f / 128;

// Builds a type 65 stage whose overridden entries, and those of its two event tasks, run at their
// own addresses, while fighter constructors, the effect spawner and the fighter methods are
// replaced by recorders or scripted answers. Tests set slots, commands and view words, run frames
// or single steps, then read back what was recorded in spawned_, effects_ and the fixture's call
// lists.
class Type65Test : public StageTypeTest {
 protected:
  Type65Test() : StageTypeTest({Fighter::kSlotActionDone, Fighter::kSlotStepHook}) {
    MakeStage(StageType65::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType65::DeletingDestructorAddress},
               {GamePlayScene::kSlotGetStageType, StageType65::GetStageTypeAddress},
               {GamePlayScene::kSlotEarlyUpdate, StageType65::AdvanceEventsAddress},
               {Stage::kSlotSetSlotValue, StageType65::RunSlotCommandsAddress}},
              {{StageType65Task1::kVTable,
                {{StageTask::kSlotRun, StageType65Task1::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<5>}}},
               {StageType65Task2::kVTable,
                {{StageTask::kSlotRun, StageType65Task2::RunAddress},
                 {StageTask::kSlotIsFinished, kFinishedTestAt<6>}}}},
              sizeof(StageType65));
    // The rain divides by this word and traps on 0, so it needs a real period before a test turns
    // the counter on.
    T65().rainInterval = kFallingEffectFirstPeriod;
    // The principals take slots 1 to 5, which leaves slot 0 apart from them.
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // a player: with nobody busy the busy check answers 0
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(addr::kFloat82014150, kStep);
    ObjectRegistry::Init(g(), 2);
    AttachedDisplaySystemInit(g());
    for (uint32_t kind : {StageType65::kHeldKind, StageType65::kSecondKind}) {
      Fake(kFighterKindClasses[kind].constructor, [this, kind](Guest t) {
        t.set_u32(t.ctx.r3.u32, vtable_);
        spawned_.push_back({kind, t.ctx.r3.u32});
      });
    }
    Fake(SpawnEffectB03FromEmitterAddress, [this](Guest t) {
      // Stored by value, so each entry keeps the record as it stood at the call, whatever becomes
      // of the guest memory afterwards.
      effects_.push_back(t.ref<TransformRecord>(t.ctx.r3.u32));
      t.ctx.r3.u64 = 0;
    });
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      // A fighter without an entry in actions_ counts as idle, so a test lists just the busy ones
      // and erases the entry to free them.
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    // 1 means the walk is still under way and holds the command; 0 means the fighter has arrived.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
    // Empties the queue, so the first list a test takes holds its own messages alone.
    TakeMessages();
  }
  ~Type65Test() override { AttachedDisplaySystemShutdown(g()); }

  StageType65& T65() { return g().ref<StageType65>(stage_); }
  // Puts a fighter in the slot at a raw 16.16 position; pass Fixed16 values for whole units.
  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0) {
    const GuestAddr f = Put(slot);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  // Writes the slot's command and parameter and runs the interpreter once. The answer is the
  // command word that follows, equal to the one given while the command is still waiting, or -1
  // for an empty slot.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = 255) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
    return Again(slot, role);
  }
  // Runs the interpreter on whatever word the slot already holds, so a command can be followed
  // over several frames without being issued afresh.
  int32_t Again(uint32_t slot, uint32_t role = 255) {
    return StageType65::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  int32_t Track() { return g().s32(kCurrentMusicTrack); }
  bool Marked(uint32_t kind) {
    // Kinds are packed 32 to a word: kind 56 is word 56 >> 5 = 1, bit 56 & 31 = 24.
    return (uint32_t(ProgressDataView(g()).kindBits[kind >> 5]) >> (kind & 31)) & 1;
  }

  struct Spawn {
    uint32_t kind;
    GuestAddr fighter;
  };
  std::vector<Spawn> spawned_;
  std::vector<TransformRecord> effects_;
  std::map<GuestAddr, int32_t> actions_;
  bool moving_ = false;
};

TEST_F(Type65Test, ConstructionOnJunkLeavesTheRainOff) {
  const GuestAddr block = Alloc(sizeof(StageType65));
  // Filled with junk so that a rain word the constructor left unwritten would show up as
  // 0xA5A5A5A5 instead of passing as a lucky zero.
  std::memset(g().host(block), 0xA5, sizeof(StageType65));
  StageType65::Construct(g(), block);
  EXPECT_EQ(g().u32(block), StageType65::kVTable);
  EXPECT_EQ(g().ref<StageType65>(block).rainCounter, 0);
  EXPECT_EQ(g().ref<StageType65>(block).rainInterval, 47);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), stage_, GamePlayScene::kSlotGetStageType), 65u);
}

// --- The phases and the rain ---------------------------------------------------------------------

TEST_F(Type65Test, Phase0SwapsTheLayerWordsThenStartsTheRainAndWaitsForSlot7AndTheFiles) {
  // Two different values, so the exchange is visible in both words.
  S().scene.layerGraphics[0].base.layer = 0;
  S().scene.layerGraphics[1].base.layer = 3;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType65Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(S().scene.layerGraphics[0].base.layer, 3u);
  EXPECT_EQ(S().scene.layerGraphics[1].base.layer, 0u);
  EXPECT_EQ(Window().currentCentre, Fixed16(768));
  EXPECT_EQ(T65().rainCounter, 0);  // no rain while the task runs
  DropTask();
  // A fighter in slot 7 holds phase 0 after its task has gone, which lets the rain be watched
  // before the phase moves on.
  Put(7);
  Tick();
  EXPECT_EQ(T65().rainCounter, 2);  // started at 1, advanced by the same frame's rain
  EXPECT_EQ(Phase(), 0);
  T65().rainCounter = 40;  // a running rain is not restarted
  Tick();
  EXPECT_EQ(T65().rainCounter, 41);
  PlaceInSlot(7, 0);
  Tick();  // the files are ready at once in the fixture: phase 1 and its task
  EXPECT_EQ(Phase(), 1);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(g().u32(Task()), StageType65Task2::kVTable);
  EXPECT_EQ(State().stageEvent, 2);
  EXPECT_EQ(Block().tickCountdown, 111);  // 112, and the task's first run has faded once
  // With the closing task gone, two frames are enough to reach the idle phase 2.
  DropTask();
  Ticks(2);
  EXPECT_EQ(Phase(), 2);
  const int32_t n = T65().rainCounter;
  Ticks(3);
  EXPECT_EQ(T65().rainCounter, n + 3);  // the rain goes on in the idle phase
}

// A drop falls when the count is a multiple of the interval, and each drop shortens the interval
// by one down to 7. From 47: 47 = 1 x 47, 92 = 2 x 46, 135 = 3 x 45, 176 = 4 x 44, 215 = 5 x 43,
// 252 = 6 x 42.
TEST_F(Type65Test, TheRainFallsAtTheCountsTheIntervalGivesAndNeverStopsAt0) {
  InPhase(2);
  EXPECT_TRUE(effects_.empty());
  Ticks(10);
  EXPECT_EQ(T65().rainCounter, 0);  // off: nothing falls, nothing counts
  EXPECT_TRUE(effects_.empty());
  View().edgeLeft = Fixed16(300);
  T65().rainCounter = 1;
  std::vector<int32_t> at;
  for (int i = 0; i < 800; ++i) {
    // Read before the frame runs, because the frame tests the count first and advances it
    // afterwards.
    const int32_t n = T65().rainCounter;
    const size_t before = effects_.size();
    Tick();
    if (effects_.size() != before) at.push_back(n);
  }
  ASSERT_GE(at.size(), 8u);
  EXPECT_EQ(std::vector<int32_t>(at.begin(), at.begin() + 6),
            (std::vector<int32_t>{47, 92, 135, 176, 215, 252}));
  // The drop at 712 = 89 x 8 takes the interval from 8 to 7. The next ones come at 714 = 102 x 7
  // and 721 = 103 x 7, so the interval has stopped shrinking.
  const auto last = std::find(at.begin(), at.end(), 712);
  ASSERT_NE(last, at.end());
  EXPECT_EQ(*(last + 1), 714);
  EXPECT_EQ(*(last + 2), 721);
  EXPECT_EQ(T65().rainInterval, 7);
  // Each drop lies in a field 448.0 wide from the view's left edge and 288.0 deep from z 0, both
  // upper bounds excluded.
  for (const TransformRecord& e : effects_) {
    EXPECT_GE(int32_t(e.position[0]), Fixed16(300));
    EXPECT_LT(int32_t(e.position[0]), Fixed16(300 + 448));
    EXPECT_GE(int32_t(e.position[2]), 0);
    EXPECT_LT(int32_t(e.position[2]), Fixed16(288));
  }
  // From -1 the next count would be 0, which means no rain, so the counter steps over it to 1.
  T65().rainCounter = -1;
  Tick();
  EXPECT_EQ(T65().rainCounter, 1);
}

TEST_F(Type65Test, TheRainsEffectRecordIsWholeAtTheLowestAndTheHighestDraws) {
  // Each draw answers 0, or n - 1 of RandomBelow(n): x from the left edge across 448.0, z across
  // 288.0, then the facing.
  struct Case {
    uint32_t draw;
    int32_t x, z;
    uint8_t facing;
  };
  for (const Case& c : {Case{0, Fixed16(300), 0, 0},
                        Case{0xFFFFFFFFu, Fixed16(300 + 448) - 1, Fixed16(288) - 1, 1}}) {
    SCOPED_TRACE(c.draw);
    effects_.clear();
    InPhase(2);
    View().edgeLeft = Fixed16(300);
    // Count and interval are equal, so a drop is due on the very next frame.
    T65().rainCounter = 47;
    T65().rainInterval = 47;
    ScriptDraws({c.draw, c.draw, c.draw});
    Tick();
    ASSERT_EQ(effects_.size(), 1u);
    // Starts from a freshly constructed record with the same 1.0 and 0.0 the fixture puts at
    // kCoordHigh and kCoordLow. Comparing it whole also catches a write to a field that is not set
    // below.
    TransformRecord want = ConstructedTransformRecord(1.0f, 0.0f);
    want.position[0] = c.x;
    want.position[2] = c.z;
    want.extent = 512;
    want.displayParam = 1;
    want.spriteParam = 1;
    want.facing = c.facing;
    ExpectWholeTransformRecord(effects_[0], want);
    EXPECT_EQ(T65().rainInterval, 46);
  }
}

TEST_F(Type65Test, AnIntervalOf0TrapsAndTheCounterStillAdvances) {
  InPhase(2);
  T65().rainCounter = 5;
  T65().rainInterval = 0;
  // Taken as a baseline, so that only a trap raised by this frame is counted.
  const size_t traps = logs().Count("trap");
  Tick();
  EXPECT_EQ(logs().Count("trap"), traps + 1);
  EXPECT_TRUE(effects_.empty());
  EXPECT_EQ(T65().rainCounter, 6);
}

TEST_F(Type65Test, WithoutMemoryTheClosingEventIsTriedAgainAndTheAwardWaitsForIt) {
  InPhase(1);
  // Sets the first-frame latch again, since the spawner acts on entry to the phase.
  S().stepLatch.first = 1;
  State().stageEvent = 0;
  heap().FailAll(true);
  // While the allocation fails, neither the phase nor the event number moves on, so each frame
  // tries the same entry again.
  Ticks(3);
  EXPECT_EQ(Task(), 0u);
  EXPECT_EQ(Phase(), 1);
  EXPECT_EQ(State().stageEvent, 0);
  heap().FailAll(false);
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(State().stageEvent, 2);
}

// --- The slot command interpreter ----------------------------------------------------------------

TEST_F(Type65Test, EmptySlotsAnswerMinusOneAndWordsOutsideTheTableStand) {
  EXPECT_EQ(Run(3, 2), -1);
  Put(3);
  // Values on both sides of the table's range 2 to 12: 1 lies just below it and 13 just above.
  // They come back unchanged and no fighter method is called.
  for (int32_t a : {0, 1, 13, 14, -2}) {
    EXPECT_EQ(Run(3, a), a);
    EXPECT_EQ(A(3), a);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type65Test, Command3TurnsAndStandsOnceInAction1) {
  const GuestAddr f = Put(2);
  // In action 3 the command waits and issues no walk. Once the fighter is in action 1 it passes
  // the parameter on as the x to walk to, starts action 1 and finishes.
  actions_[f] = 3;
  EXPECT_EQ(Run(2, 3, Fixed16(500)), 3);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  actions_[f] = 1;
  EXPECT_EQ(Again(2), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4, uint32_t(Fixed16(500)));
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{1});
}

TEST_F(Type65Test, Command5RestartsAction4UntilTheFighterReleasesIt) {
  const GuestAddr f = Put(3);
  // The done answer is 1 from the start, to show that it does not release the command while the
  // fighter is outside action 4.
  AnswerConst(Fighter::kSlotActionDone, 1);
  EXPECT_EQ(Run(3, 5), 5);  // not in action 4: restarted, released only on a later frame
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{4});
  EXPECT_EQ(CallsOf(Fighter::kSlotStepHook).size(), 1u);
  actions_[f] = 4;
  AnswerConst(Fighter::kSlotActionDone, 0);
  EXPECT_EQ(Again(3), 5);
  AnswerConst(Fighter::kSlotActionDone, 1);
  EXPECT_EQ(Again(3), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{4, 1}));
}

TEST_F(Type65Test, Command6PlacesThePartyAndSlot7AndRole3MovesTheCompanion) {
  // The points are relative to the target centre: 1280 = 768 + 512 for slots 0 to 2 and 672 = 768
  // - 96 for slot 7.
  Window().targetCentre = Fixed16(768);
  const struct {
    uint32_t slot;
    int32_t x, z;
  } cases[] = {{0, Fixed16(1280), 0},           {1, Fixed16(1280), 0},
               {2, Fixed16(1280), Fixed16(96)}, {7, Fixed16(672), 0},
               {3, Fixed16(5), Fixed16(5)},     {4, Fixed16(5), Fixed16(5)},
               {5, Fixed16(5), Fixed16(5)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // Starts at 5, 5, a place no point uses, so a coordinate the command leaves alone can be told
    // from one it writes.
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(5));
    slot_calls_.clear();
    EXPECT_EQ(Run(c.slot, 6), 1);
    EXPECT_EQ(O(f).body.position[0], c.x);
    EXPECT_EQ(O(f).body.position[2], c.z);
    EXPECT_EQ(ActionsStarted(), c.slot == 7 ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
  }
  // Role 3 also sends slot 6's fighter off to the right (x only); without it nothing more moves.
  const GuestAddr six = At(6, Fixed16(5), Fixed16(5));
  const GuestAddr f = At(3, Fixed16(5), Fixed16(5));
  EXPECT_EQ(Run(3, 6, 0, 3), 1);
  EXPECT_EQ(O(six).body.position[0], Fixed16(1280));
  EXPECT_EQ(O(six).body.position[2], Fixed16(5));
  EXPECT_EQ(O(f).body.position[0], Fixed16(5));
  // With slot 6 empty there is no companion to move, and the command still finishes.
  PlaceInSlot(6, 0);
  EXPECT_EQ(Run(3, 6, 0, 3), 1);
}

TEST_F(Type65Test, Command7HandsPointsNearTheCentreToSlots0To2AndAlwaysGoesOnTo2) {
  // Slot 0 is sent to 768 + 128 = 896, slots 1 and 2 to 768 + 64 = 832, and slot 2 also to depth
  // 96. Slots without a point get no call, yet they too go on to command 2 with the centre as
  // parameter.
  Window().targetCentre = Fixed16(768);
  const struct {
    uint32_t slot;
    bool call;
    int32_t x, z;
  } cases[] = {{0, true, Fixed16(896), 0},
               {1, true, Fixed16(832), 0},
               {2, true, Fixed16(832), Fixed16(96)},
               {3, false, 0, 0},
               {7, false, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    Put(c.slot);
    slot_calls_.clear();
    EXPECT_EQ(Run(c.slot, 7), 2);
    EXPECT_EQ(B(c.slot), Fixed16(768));
    const auto calls = CallsOf(Fighter::kSlotDepthMove);
    ASSERT_EQ(calls.size(), c.call ? 1u : 0u);
    if (c.call) {
      EXPECT_EQ(calls[0].r4, uint32_t(c.x));
      EXPECT_EQ(calls[0].r5, uint32_t(c.z));
      EXPECT_EQ(calls[0].r6, 0u);
    }
  }
}

TEST_F(Type65Test, Command8WalksTheSixSlotsToTheFormation) {
  Window().targetCentre = Fixed16(1000);
  // Offsets from the centre 1000 by slot: -128, -64, -32, +32, -112, +112. The walk call answers 0
  // here, so each command goes on to 2 in its first run.
  const int32_t xs[] = {872, 936, 968, 1032, 888, 1112};
  for (uint32_t slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE(slot);
    Put(slot);
    slot_calls_.clear();
    EXPECT_EQ(Run(slot, 8), 2);
    const auto calls = CallsOf(stage_fighter::kSlotMoveTo);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].r4, uint32_t(Fixed16(xs[slot])));
    EXPECT_EQ(calls[0].r5, uint32_t(slot < 2 ? 0 : Fixed16(96)));
    EXPECT_EQ(B(slot), Fixed16(1000));
  }
  // Slot 8 has no point: no walk, and the command finishes.
  Put(8);
  slot_calls_.clear();
  EXPECT_EQ(Run(8, 8), 1);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
}

TEST_F(Type65Test, Commands9And10SpeakForTheFirstIdleSlotAndNeedAPlayerFor10) {
  Put(1, 0);
  Put(2, 0);
  // Both slots hold the command before either is run, so the first call already sees the second
  // speaker waiting.
  Block().commands[1] = 9;
  Block().commands[2] = 9;
  EXPECT_EQ(Again(1, 2), 1);
  EXPECT_EQ(Again(2, 3), 1);
  EXPECT_EQ(A(2), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 3}));
  Block().commands[1] = 10;
  Block().commands[2] = 10;
  EXPECT_EQ(Again(1, 2), 1);
  EXPECT_EQ(Again(2, 3), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{7, 9, 13}));
  State().slotEntries[1] = -1;  // no player: used up silently
  EXPECT_EQ(Run(1, 10, 0, 2), 1);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Type65Test, Command11WalksToTheCentreAndCommand12LeavesThe13ThatStands) {
  Window().targetCentre = Fixed16(500);
  const GuestAddr f = Put(8);
  moving_ = true;
  EXPECT_EQ(Run(8, 11), 11);
  moving_ = false;
  EXPECT_EQ(Again(8), 1);
  // The walk's goal is 64.0 to the right of the target centre: 500 + 64 = 564.
  EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).at(0).r4, uint32_t(Fixed16(564)));
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{1});
  slot_calls_.clear();
  // Command 12 starts action 114 once and leaves 13, a word the interpreter does not serve. The
  // next run therefore changes nothing and the action is not started again.
  EXPECT_EQ(Run(8, 12), 13);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{114});
  EXPECT_EQ(O(f).actor.command, 17);
  EXPECT_EQ(Again(8), 13);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{114});
}

// --- The scripts ---------------------------------------------------------------------------------

TEST_F(Type65Test, Event1SpawnsSlot7WaitsForTheFaderAndHandsItOver) {
  InPhase(0);  // past the phase's first frame: the ticks run this task
  WithTask<StageType65Task1>(0);
  State().stageEvent = 1;
  Step();
  ASSERT_EQ(spawned_.size(), 1u);
  EXPECT_EQ(spawned_[0].kind, 56u);
  const GuestAddr f = spawned_[0].fighter;
  EXPECT_EQ(SlotFighter(g(), 7), f);
  for (uint32_t s : {7u, 2u, 1u, 0u}) EXPECT_EQ(A(s), 6) << s;
  // A busy fader holds step 1 for as long as it lasts; the first run with it idle moves on and
  // loads the 64-frame wait.
  S().stageFader.idle = 0;
  Ticks(5);
  EXPECT_EQ(Requested(), 1);
  S().stageFader.idle = 1;
  Step();
  EXPECT_EQ(Requested(), 2);
  EXPECT_EQ(Block().tickCountdown, 64);
  const GuestAddr busy = Put(3);
  actions_[busy] = 2;
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(Block().tickCountdown, 64);  // no count while slot 3 is busy
  actions_.erase(busy);
  EXPECT_EQ(RunsIn(2), 64);
  EXPECT_EQ(A(1), 9);
  // The command for slot 1 was written while the slot was empty; it needs a fighter there before
  // its lines can be queued.
  Put(1, 0);
  Step();  // slot 1's lines queued: step 3 waits until they are taken
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(Requested(), 3);
  Step();
  EXPECT_EQ(Requested(), 4);
  for (uint32_t s : {7u, 2u, 1u, 0u}) EXPECT_EQ(A(s), 4) << s;
  // The closing step sets the scroll range to 512.0 on each side of the view's centre: 1000 - 512
  // = 488 and 1000 + 512 = 1512.
  View().centreX = Fixed16(1000);
  EXPECT_EQ(RunsIn(4), 32);
  EXPECT_EQ(State().stageEvent, 0);
  EXPECT_EQ(O(f).actor.secondRange, 1);
  EXPECT_EQ(View().scrollLeft, Fixed16(488));
  EXPECT_EQ(View().scrollRight, Fixed16(1512));
  EXPECT_EQ(Block().commandCounter, 1);
}

TEST_F(Type65Test, Event1WithoutTheSlot7FighterStillEnds) {
  WithTask<StageType65Task1>(4);
  // One frame from the end of the last step with slot 7 empty, so the hand-over finds no fighter
  // and the task must finish regardless.
  Block().tickCountdown = 1;
  Step();
  EXPECT_EQ(Requested(), StageType65Task1::kFinished);
}

TEST_F(Type65Test, Event2FadesTheMusicThenStartsTrack12) {
  HearMusicLevels(kStep);
  image().F32(addr::kFloat82014150, kStep);
  WithTask<StageType65Task2>(0);
  EXPECT_EQ(Block().tickCountdown, 112);
  // Calling the step directly keeps the phases and the rain out of the count. The wait is 112, so
  // 111 calls leave the task in step 0 and the next one ends the fade.
  for (int i = 0; i < 111; ++i) StageType65Task2::Step(g(), Task());
  EXPECT_EQ(Requested(), 0);
  StageType65Task2::Step(g(), Task());  // the level 0, and nobody busy: track 12 at once
  EXPECT_EQ(music_levels_, MusicLevels(111, 0, kStep));
  EXPECT_EQ(Track(), 12);
  for (uint32_t s = 0; s < 6; ++s) EXPECT_EQ(A(s), 8) << s;
  EXPECT_EQ(Block().tickCountdown, 32);
  EXPECT_EQ(Requested(), 1);
}

TEST_F(Type65Test, Event2BringsSlot8InAndHoldsThePrincipals) {
  // The newcomer is placed 128.0 beyond the view's right edge: 640 + 128 = 768.
  View().edgeRight = Fixed16(640);
  WithTask<StageType65Task2>(2);
  StageType65Task2::Step(g(), Task());
  ASSERT_EQ(spawned_.size(), 1u);
  EXPECT_EQ(spawned_[0].kind, 12u);
  EXPECT_EQ(O(spawned_[0].fighter).body.position[0], Fixed16(768));
  EXPECT_EQ(A(8), 11);
  for (uint32_t s = 1; s < 6; ++s) EXPECT_EQ(A(s), 5) << s;
  EXPECT_EQ(Block().tickCountdown, 64);
  EXPECT_EQ(Requested(), 3);
}

// The carried counters of slots 1 and 2 are added as signed values. A sum of 0 or more picks
// messages 14 and 15, a negative one 16 and 17; 5 + -5 = 0 still takes the first pair.
TEST_F(Type65Test, Event2ChoosesTheClosingPairBySignOfTheChoiceSum) {
  const struct {
    int16_t one, two;
    bool second;
    std::vector<uint32_t> messages;
  } cases[] = {{0, 0, true, {14, 15}},
               {-1, 0, true, {16, 17}},
               {5, -5, true, {14, 15}},
               {-3, 0, false, {16, 17}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.one);
    const GuestAddr a = Put(1, 0);
    O(a).actor.carriedCounter = uint16_t(c.one);
    // Clears the fighter left by the case before, so that when second is false the sum comes from
    // slot 1 alone.
    PlaceInSlot(2, 0);
    if (c.second) O(Put(2, 0)).actor.carriedCounter = uint16_t(c.two);
    WithTask<StageType65Task2>(4);
    StageType65Task2::Step(g(), Task());
    EXPECT_EQ(TakeMessages(), c.messages);
    EXPECT_EQ(Block().tickCountdown, 180);
  }
}

TEST_F(Type65Test, Event2FadesOnTheFirstIdleFrameOfStep5ThenMarksKind56) {
  // Gives kind 56 its own number as progress code, a halfword per kind, so the mark can be looked
  // up under 56.
  image().U16(kKindProgressCodes + 2 * 56, 56);
  State().difficulty = 1;
  WithTask<StageType65Task2>(5);
  Block().tickCountdown = 180;
  Put(1, 0);
  S().messageWindow.state.current = int16_t(kMessageIdle + 1);  // busy
  // While the message window is busy the countdown stands at 180 and the fade does not start.
  for (int i = 0; i < 5; ++i) StageType65Task2::Step(g(), Task());
  EXPECT_EQ(Block().tickCountdown, 180);
  EXPECT_EQ(S().stageFader.idle, 1);
  TakeMessages();
  StageType65Task2::Step(g(), Task());
  EXPECT_EQ(S().stageFader.idle, 0);  // the fade runs
  // Starts at 1 because the call that began the fade already took one frame off the countdown. The
  // limit of 300 ends the loop if the step never moves on.
  int runs = 1;
  while (Requested() == 5 && runs < 300) {
    StageType65Task2::Step(g(), Task());
    ++runs;
  }
  EXPECT_EQ(runs, 180);
  EXPECT_TRUE(Marked(56));
  EXPECT_EQ(State().scriptByte945, -1);
  EXPECT_EQ(Requested(), StageType65Task2::kFinished);
}

}  // namespace
}  // namespace qf::test
