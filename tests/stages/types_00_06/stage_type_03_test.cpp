// Stage type 3: the class and its getters, the event phases with their branch, hold, music fades
// and timed fight, the making of the seven tasks, and the event scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/records/progress_data.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound_globals.h"
#include "platform/audio/xact3.h"
#include "rex/ppc/numeric.h"
#include "stages/types_00_06/stage_type_03.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/attacks/attack_classes.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

constexpr float kLevelStep = 1.0f / 128;  // the image's music level per pass, as planted
// The timed fight's music rises by this much a tick, from 0 to 100/256.
constexpr float kFadeInStep = 1.0f / 256;

// Notes what the script causes outside itself, the fighters made and the music levels set, and
// lets a test hold back what the script waits for: a fighter's action, or the arrival of the
// files.
class Type03StageTest : public StageTypeTest {
 protected:
  // messagesQueued is read while the fighter is being constructed, so it shows whether the script
  // queued its messages before or after the spawn.
  struct Spawn {
    uint32_t kind;
    GuestAddr fighter;
    size_t messagesQueued;
    bool operator==(const Spawn&) const = default;
  };

  Type03StageTest() {
    // Plants the real functions of the stage and its seven tasks in their tables. Event 1 brings a
    // finished test of its own; events 2 to 7 use a shared one that takes a number as its template
    // argument.
    MakeStage(
        StageType03::kVTable,
        {{Stage::kSlotDeletingDestructor, StageType03::DeletingDestructorAddress},
         {Stage::kSlotRunSteps, StageType03::AdvanceEventsAddress},
         {GamePlayScene::kSlotCreateController, StageType03::CreateStageControllerAddress},
         {Stage::kSlotSetSlotValue, StageType03::RunSlotCommandAddress}},
        {{StageType03Task1::kVTable,
          TaskSlots(StageType03Task1::RunAddress, StageType03Task1::IsFinishedAddress)},
         {StageType03Task2::kVTable, TaskSlots(StageType03Task2::RunAddress, kFinishedTestAt<8>)},
         {StageType03Task3::kVTable, TaskSlots(StageType03Task3::RunAddress, kFinishedTestAt<7>)},
         {StageType03Task4::kVTable, TaskSlots(StageType03Task4::RunAddress, kFinishedTestAt<6>)},
         {StageType03Task5::kVTable, TaskSlots(StageType03Task5::RunAddress, kFinishedTestAt<5>)},
         {StageType03Task6::kVTable, TaskSlots(StageType03Task6::RunAddress, kFinishedTestAt<5>)},
         {StageType03Task7::kVTable, TaskSlots(StageType03Task7::RunAddress, kFinishedTestAt<8>)}},
        sizeof(StageType03));
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    for (auto& e : State().slotEntries) e = -1;
    State().slotEntries[1] = 0;  // a player: with nobody busy the busy check answers 0
    // Empties the queue, since the spawns below record how many messages are waiting.
    TakeMessages();
    ObjectRegistry::Init(g(), 2);
    AttachedDisplaySystemInit(g());
    // Kinds 20, 23 and 30 mark the progress bits of their own numbers.
    State().difficulty = 1;
    for (uint16_t kind : {20, 23, 30}) image().U16(kKindProgressCodes + 2 * kind, kind);
    View().edgeRight = Fixed16(1000);
    // The spawned kinds' fighters are bare blocks of the fixture's table, noted in order.
    for (uint32_t kind : {10u, 14u, 15u, 20u, 23u, 30u}) {
      // Replaces the kind's constructor. Writing the fixture's table into the new block makes
      // later virtual calls on the fighter land in the fixture's answers.
      Fake(kFighterKindClasses[kind].constructor, [this, kind](Guest t) {
        t.set_u32(t.ctx.r3.u32, vtable_);
        const MessageWindow& w = S().messageWindow;
        // The queue's bounds are guest addresses of 32-bit numbers, so their distance is divided
        // by 4 to get a count.
        spawned_.push_back(
            {kind, t.ctx.r3.u32, size_t(w.messageIds.last - w.messageIds.first) / 4});
      });
    }
    // A fighter is idle unless actions_ names another action for it, so a test makes one busy by
    // adding an entry and idle again by clearing the map.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr f) {
      const auto it = actions_.find(f);
      return uint32_t(it == actions_.end() ? stage_fighter::kIdleAction : it->second);
    });
    // The stage's file list: one kind whose file has not arrived while `preloadWaits_`.
    const GuestAddr kinds = Alloc(4);
    // Kind 14 is the one entry of the list, and it is the kind whose file counts as missing.
    g().set_u16(kinds, 14);
    file_list_ = Alloc(sizeof(StageFileList));
    g().ref<StageFileList>(file_list_).preloadKinds = kinds;
    g().ref<StageFileList>(file_list_).preloadCount = 1;
    const GuestAddr list = NextFakeAddress();
    // Read at the time of the call, so flipping preload_waits_ between two ticks is enough to let
    // the files arrive. Without a list, 0, there is nothing to wait for.
    Fake(list, [this](Guest t) { t.ctx.r3.u64 = preload_waits_ ? file_list_ : 0; });
    g().set_u32(StageType03::kVTable + 4 * Stage::kSlotGetFileList, list);
  }
  ~Type03StageTest() override { AttachedDisplaySystemShutdown(g()); }

  static std::vector<PlantedSlot> TaskSlots(GuestAddr run, GuestAddr finished) {
    return {{StageTask::kSlotRun, run}, {StageTask::kSlotIsFinished, finished}};
  }

  // The music heard at a stand-in cue: every level applied, in order (the pass constants planted).
  void HearMusic() {
    // Builds the chain that a level passes through: the sound mode, the active slot number, the
    // slot, its cue and the cue's function table. The constants 1.0 and 0.0 and the two steps are
    // read from the image, so they must be planted as well.
    StoreSoundMode(g(), kSoundModeReady);
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(kStageMusicLevelPerPass, kLevelStep);
    image().F32(addr::kSpanFullFactor, kFadeInStep);
    const GuestAddr slot = Alloc(sizeof(CueSlot));
    const GuestAddr cue = Alloc(16), table = Alloc(4 * (xact3::kCueSetVariable + 1));
    const GuestAddr set = NextFakeAddress();
    Fake(set, [this, slot](Guest t) {
      // The level is taken from the slot at the moment the cue is told, so order and repeats are
      // kept.
      levels_.push_back(t.ref<CueSlot>(slot).level);
      t.ctx.r3.u64 = 0;
    });
    g().set_u32(table + 4 * xact3::kCueSetVariable, set);
    // The first word of the cue is the address of its function table, as in a COM object.
    g().set_u32(cue, table);
    g().ref<CueSlot>(slot).cue = cue;
    g().ref<CueSlot>(slot).variableIndex = 0;
    g().set_u32(kActiveMusicSlot, 0);
    g().set_u32(kMusicCueSlots, slot);
    // Starts with no track, so a track number found later was set by the script.
    g().set_u32(kCurrentMusicTrack, uint32_t(-1));
  }
  int32_t Track() { return g().s32(kCurrentMusicTrack); }
  // Both ends are included, and the direction follows from them: Levels(112, 1, 1/128) gives 112
  // values from 0.875 down to 1/128.
  static std::vector<float> Levels(int from, int to, float step) {
    std::vector<float> out;
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1) {
      out.push_back(float(n) * step);
    }
    return out;
  }

  StageType03& T3() { return g().ref<StageType03>(stage_); }
  int32_t X(GuestAddr f) { return O(f).body.position[0]; }
  void SetX(GuestAddr f, int32_t x) { O(f).body.position[0] = x; }
  std::vector<uint32_t> Kinds() {
    std::vector<uint32_t> out;
    for (const Spawn& s : spawned_) out.push_back(s.kind);
    return out;
  }
  // Looks at the first 32-bit word alone, which is enough for kinds 20, 23 and 30.
  bool Marked(uint32_t kind) { return (uint32_t(ProgressDataView(g()).kindBits[0]) >> kind) & 1; }

  std::vector<Spawn> spawned_;
  std::map<GuestAddr, int32_t> actions_;
  std::vector<float> levels_;
  GuestAddr file_list_ = 0;
  bool preload_waits_ = false;
};

// --- The class ----------------------------------------------------------------------------------

TEST_F(Type03StageTest, TheConstructorEmptiesSixHandlesOverJunkAndTheDestructorReleasesThem) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(StageType03));
  // Fills the block with junk, so a handle or count that the constructor missed would not read as
  // 0 by luck.
  std::memset(g().host(stage), 0xA5, sizeof(StageType03));
  ASSERT_EQ(StageType03::Construct(g(), stage), stage);
  StageType03& s = g().ref<StageType03>(stage);
  EXPECT_EQ(g().u32(stage), StageType03::kVTable);
  for (const Handle& h : s.effects) {
    EXPECT_EQ((std::tuple{uint32_t(h.vtable), uint32_t(h.holder)}),
              (std::tuple{Handle::kVTable, 0u}));
  }
  EXPECT_EQ(int32_t(s.effectCount), 0);
  // Two effects held: the destructor lets go of both holders.
  const GuestAddr a = Alloc(16), b = Alloc(16);
  // Given an object, this call makes the handle hold it. The first and the last of the six are
  // used, to show that the destructor goes through the whole set.
  HandleRelease(g(), rex::AddrOf(stage, &StageType03::effects), a);
  HandleRelease(g(), rex::AddrOf(stage, &StageType03::effects) + 5 * sizeof(Handle), b);
  ASSERT_NE(uint32_t(s.effects[5].holder), 0u);
  StageType03::Destruct(g(), stage);
  for (const Handle& h : s.effects) EXPECT_EQ(uint32_t(h.holder), 0u);
  StageType03::Construct(g(), stage);
  // Flag 1 also frees the block, which shows in the next line: an allocation of the same size gets
  // the same address back.
  EXPECT_EQ(StageType03::DeletingDestructor(g(), stage, 1), stage);
  EXPECT_EQ(crt::OperatorNew(g(), sizeof(StageType03)), stage);  // the block was freed
  EXPECT_EQ(StageType03::GetTable1(g()), 3u);
  EXPECT_EQ(StageType03::GetTable2(g()), 4u);
  EXPECT_EQ(StageType03::GetTable3(g()), 0x82328EC8u);
  EXPECT_EQ(StageType03::GetTable7(g()), 0x82921984u);
  EXPECT_EQ(StageType03::GetTable10(g()), 0x82329900u);
}

// --- The event phases ----------------------------------------------------------------------------

TEST_F(Type03StageTest, TheOpeningMakesEvent1WithItsCueAndWaitsForTheSlotsAndTheFiles) {
  HearSoundEffects();
  // The first tick makes event 1, plays its cue, 339, and sets the event number together with the
  // task.
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType03Task1::kVTable);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{339});
  DropTask();
  // A fighter in the last slot, 31, is enough to hold phase 0. The two causes for waiting are
  // lifted one at a time, so each is seen to hold the phase by itself.
  const GuestAddr foe = Put(31);
  preload_waits_ = true;
  Advance();
  EXPECT_EQ(Phase(), 0);
  PlaceInSlot(31, 0);
  Advance();
  EXPECT_EQ(Phase(), 0);  // the files are not in yet
  EXPECT_NE(foe, 0u);
  preload_waits_ = false;
  // A phase change does not cost a tick: phase 1 is entered and its task made in the same call.
  Advance();
  EXPECT_EQ(Phase(), 1);  // and event 2 made in the same tick
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ(uint32_t(T().vtable), StageType03Task2::kVTable);
  EXPECT_EQ(State().stageEvent, 2);
}

// With nobody left the stage goes to phase 3 wherever the view is. With three left it goes to
// phase 2, but only once the view's right bound has reached the limit less 64.0. One or two left
// keep it in phase 1, even with the view past that point.
TEST_F(Type03StageTest, AfterEvent2TheStageBranchesByTheFightersLeftAndTheView) {
  struct Case {
    uint32_t left;
    int32_t edge;  // the view's right bound against the right limit - 64.0
    int16_t phase;
    GuestAddr table;
  };
  View().scrollRight = Fixed16(2000);
  for (const Case& c :
       {Case{0, Fixed16(-500), 3, StageType03Task4::kVTable}, Case{1, 0, 1, 0},
        Case{2, Fixed16(100), 1, 0}, Case{3, -1, 1, 0}, Case{3, 0, 2, StageType03Task3::kVTable}}) {
    SCOPED_TRACE(testing::Message() << c.left << " " << c.edge);
    for (uint32_t slot = 8; slot < 32; ++slot) PlaceInSlot(slot, 0);
    // Takes slots 10, 17 and 24, spread over the range from 8 to 31 that was just emptied.
    for (uint32_t k = 0; k < c.left; ++k) Put(10 + 7 * k);
    // The limit is 2000.0, so the turning point is 1936.0: one raw unit short of it stays, exactly
    // on it goes on.
    View().edgeRight = Fixed16(2000) - Fixed16(64) + c.edge;
    InPhase(StageType03::kSecondStretch);
    DropTask();
    Advance();
    EXPECT_EQ(Phase(), c.phase);
    EXPECT_EQ(Task() ? uint32_t(T().vtable) : 0u, c.table);
  }
}

// Phases 1 and 7 each try to make their task while the heap fails. Two ticks leave the phase, the
// missing task and the event number 0 unchanged; the third, with memory back, makes the task and
// writes its number. A number written too early would claim an event that has no task.
TEST_F(Type03StageTest, AFailedTaskIsTriedAgainWithTheLastEventNumberLeftAsItWas) {
  for (auto [phase, event] :
       {std::pair{StageType03::kSecondStretch, 2}, std::pair{StageType03::kClosing, 7}}) {
    SCOPED_TRACE(event);
    DropTask();
    heap().FailAll(true);
    InPhase(phase);
    S().stepLatch.first = 1;  // entered
    State().stageEvent = 0;
    Advance();
    Advance();
    EXPECT_EQ((std::tuple{Phase(), Task(), int(State().stageEvent)}), (std::tuple{phase, 0u, 0}));
    heap().FailAll(false);
    Advance();
    ASSERT_NE(Task(), 0u);
    EXPECT_EQ((std::tuple{Phase(), int(State().stageEvent)}), (std::tuple{phase, event}));
  }
  EXPECT_EQ(uint32_t(T().vtable), StageType03Task7::kVTable);
}

TEST_F(Type03StageTest, AfterEvent4TheFightersAreHeldNearTheCentreWhileTheMusicFades) {
  HearMusic();
  InPhase(StageType03::kArrival);
  Window().targetCentre = Fixed16(1000);
  Block().tickCountdown = 112;
  // Slots 3 and 11 are held within 256.0 of the centre at 1000.0, so 1300.0 becomes 1256.0 and
  // 700.0 becomes 744.0. Slot 12 is not held and stays at 1300.0.
  const GuestAddr right = Put(3), left = Put(11), far = Put(12), chief = Put(7);
  SetX(right, Fixed16(1300));
  SetX(left, Fixed16(700));
  SetX(far, Fixed16(1300));
  Advance();
  EXPECT_EQ((std::tuple{X(right), X(left), X(far)}),
            (std::tuple{Fixed16(1256), Fixed16(744), Fixed16(1300)}));
  EXPECT_TRUE(levels_.empty());  // slot 7 still there
  EXPECT_NE(chief, 0u);
  // The fade waits for slot 7 to empty, while the holding of the others goes on before that.
  PlaceInSlot(7, 0);
  int ticks = 0;
  while (Phase() == StageType03::kArrival && ticks < 500) {
    Advance();
    ++ticks;
  }
  EXPECT_EQ(ticks, 112);
  // The level is set before the countdown is lowered: the first is 112/128 and the last 1/128, 112
  // ticks in all. The final 0.0 belongs to phase 4, entered in the tick in which the countdown ran
  // out.
  std::vector<float> expected = Levels(112, 1, kLevelStep);
  expected.push_back(0.0f);  // the timed fight's start level in the same tick
  EXPECT_EQ(levels_, expected);
  EXPECT_EQ(Phase(), StageType03::kTimedFight);
}

TEST_F(Type03StageTest, TheTimedFightSetsUpOnEntryAndEndsAfter1800TicksOrOnceItsSlotsAreEmpty) {
  HearMusic();
  const GuestAddr effect = Alloc(sizeof(GameObject));
  // Puts a plain object into the third effect handle, where command 24 would have left one.
  // Entering the fight gives it an action timer of 60.
  HandleRelease(g(), rex::AddrOf(stage_, &StageType03::effects) + 2 * sizeof(Handle), effect);
  const GuestAddr guard = Put(12), enemy = Put(9), foe = Put(15);
  // A value other than 0, so that its clearing on entry can be seen. A controller of kind 49 sets
  // this byte to 1 while it watches.
  O(enemy).actor.bytes249[0] = 7;
  InPhase(StageType03::kArrival);
  // With slot 7 empty and nothing left to count, phase 3 has no reason to wait.
  Block().tickCountdown = 0;
  Advance();  // phase 3 passes at once; phase 4 is entered in the same tick
  ASSERT_EQ(Phase(), StageType03::kTimedFight);
  EXPECT_TRUE(Marked(30));
  EXPECT_EQ(int16_t(O(effect).body.actionTimer), 60);
  EXPECT_EQ((std::tuple{O(guard).actor.team, O(guard).actor.teamB}), (std::tuple{16, 16}));
  EXPECT_EQ(O(enemy).actor.bytes249[0], 0);
  EXPECT_EQ(Track(), 3);
  // The fight's length in ticks. It is set on entry and shares the countdown word that phase 3
  // used for its fade.
  EXPECT_EQ(int32_t(Block().tickCountdown), 1800);
  EXPECT_EQ(levels_, std::vector<float>{0.0f});
  levels_.clear();
  int ticks = 0;
  while (Phase() == StageType03::kTimedFight && ticks < 3000) {
    Advance();
    ++ticks;
  }
  EXPECT_EQ(ticks, 1800);
  // The music stops rising at 100/256 after 101 ticks and is then left alone, although the fight
  // runs on to 1800.
  EXPECT_EQ(levels_, Levels(0, 100, kFadeInStep));  // the fade-in over 101 ticks
  EXPECT_EQ(Phase(), StageType03::kFightOver);
  EXPECT_EQ(State().stageEvent, 6);
  // With slots 8 to 15 empty the fight ends on the next tick.
  DropTask();
  InPhase(StageType03::kTimedFight);
  S().stepLatch.first = 1;
  Advance();
  EXPECT_NE(foe, 0u);
  // These are the fighters still standing in slots 8 to 15. Once they are gone the fight does not
  // wait for its countdown.
  for (uint32_t slot : {9u, 12u, 15u}) PlaceInSlot(slot, 0);
  Advance();
  EXPECT_EQ(Phase(), StageType03::kFightOver);
}

TEST_F(Type03StageTest, Phase8AndAboveDoNothing) {
  // The phases run from 0 to 7. A number past the end or below 0 matches none of them, so nothing
  // is made and the number stays.
  for (int16_t phase : {int16_t(8), int16_t(9), int16_t(-1)}) {
    InPhase(phase);
    Advance();
    EXPECT_EQ(Phase(), phase);
    EXPECT_EQ(Task(), 0u);
  }
}

// --- Event 1 ------------------------------------------------------------------------------------

TEST_F(Type03StageTest, TheOpeningSetsUpAndCounts64TicksOfTheFinishedFade) {
  WithTask<StageType03Task1>(0);
  Step();
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), int32_t(View().scrollLeft),
                        int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(640), 0, Fixed16(4096)}));
  // Command 4 is the set-up that puts a fighter in place by its role.
  for (uint32_t slot = 0; slot <= 5; ++slot) EXPECT_EQ(A(slot), 4) << slot;
  // While the fader is busy the countdown holds at 64, so the 64 ticks run from the end of the
  // fade and not from the start of the state.
  S().stageFader.idle = 0;
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(int32_t(Block().tickCountdown), 64);
  S().stageFader.idle = 1;
  EXPECT_EQ(RunsIn(1), 64);
  // Command 9 holds 0x08, so the fighter in slot 1 starts walking right.
  EXPECT_EQ(A(1), 9);
  // Set to 48; the run's timer has already taken one tick off.
  EXPECT_EQ((std::tuple{int32_t(T().timer.count), int32_t(T().timer.total)}), (std::tuple{47, 48}));
}

TEST_F(Type03StageTest, TheOpeningWaitsOnSlot0AndPassesOverAbsentFightersItOnlyReads) {
  WithTask<StageType03Task1>(3);
  // A finished command in the block is not enough. An empty slot does not count as finished, so
  // states 3 and 5 stay where they are.
  Block().commands[0] = 1;
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(Requested(), 3);  // slot 0 empty: the wait does not hold
  WithTask<StageType03Task1>(5);
  Step();
  EXPECT_EQ(Requested(), 5);
  // State 7 with slot 9 empty moves on and leaves the centre.
  WithTask<StageType03Task1>(7);
  // An odd value that would be lost if the state wrote the centre. State 7 takes it from the
  // fighter in slot 9 and leaves it alone when there is none.
  Window().targetCentre = Fixed16(123);
  Step();
  EXPECT_EQ(Requested(), 8);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(123));
}

TEST_F(Type03StageTest, TheOpeningWaitsForTheFilesThenQueuesThreeMessagesBeforeItsSpawns) {
  WithTask<StageType03Task1>(6);
  // State 6 does nothing while the files are out, since the fighters it makes need them.
  preload_waits_ = true;
  Step();
  EXPECT_EQ(Requested(), 6);
  EXPECT_TRUE(spawned_.empty());
  preload_waits_ = false;
  Step();
  EXPECT_EQ(Requested(), 7);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{3, 4, 5}));
  // One fighter of kind 14 for slot 7 and three of kind 15 for slots 9 to 11, made in this order.
  // Each found three messages queued, so the messages come first.
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{14, 15, 15, 15}));
  for (const Spawn& s : spawned_) EXPECT_EQ(s.messagesQueued, 3u);
  EXPECT_EQ(SlotFighter(g(), 7), spawned_[0].fighter);
  EXPECT_EQ(SlotFighter(g(), 11), spawned_[3].fighter);
  // The newcomers get command 4, which for these slots measures from the view edge.
  for (uint32_t slot : {7u, 9u, 10u, 11u}) EXPECT_EQ(A(slot), 4) << slot;
}

TEST_F(Type03StageTest, TheOpeningFadesTheMusicOver112TicksAndEndsWithTheFightsLimits) {
  HearMusic();
  WithTask<StageType03Task1>(11);
  Step();
  // Command 32 with parameter 1 is the last frame of a walk out: the next run of the slot command
  // gives 33 and marks the fighter finished. The music countdown is set in the same step.
  EXPECT_EQ((std::tuple{A(7), B(7), int32_t(Block().tickCountdown)}), (std::tuple{32, 1, 112}));
  EXPECT_EQ(RunsIn(12), 112);
  EXPECT_EQ(levels_, Levels(112, 1, kLevelStep));
  Step();
  EXPECT_EQ(Track(), 3);
  // Set so that the clearing of the event number by the last step can be seen.
  Event(1);
  Step();
  EXPECT_EQ(Requested(), StageType03Task1::kFinished);
  EXPECT_EQ((std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(384), Fixed16(1536)}));
  EXPECT_EQ(State().stageEvent, 0);
  // A countdown already run out goes straight to the busy test.
  WithTask<StageType03Task1>(12);
  // The countdown is tested for 0 or less, not for 0 exactly, so a value below 0 cannot hold the
  // state.
  Block().tickCountdown = -3;
  Step();
  EXPECT_EQ(Requested(), 13);
}

// --- Events 2 and 3 -----------------------------------------------------------------------------

TEST_F(Type03StageTest, Event2HalvesItsNewCentreTowardZero) {
  // A negative edge makes the sum below negative, where cutting toward zero and rounding down give
  // different results.
  View().edgeRight = Fixed16(-1000);
  WithTask<StageType03Task2>(0);  // (its construction clears the slot command block)
  // One raw unit makes the sum odd, so the halving leaves a remainder to drop.
  Window().targetCentre = 1;
  Step();
  ASSERT_EQ(Kinds(), std::vector<uint32_t>{14});
  const GuestAddr herald = spawned_[0].fighter;
  // The herald stands 256.0 past the view edge: -1000 + 256 = -744.
  ASSERT_EQ(X(herald), Fixed16(-744));
  EXPECT_EQ(O(herald).body.facing, 1);
  // (-744.0 + 1 raw + 128.0) / 2: -20185087, not the floor -20185088.
  EXPECT_EQ(int32_t(Window().targetCentre), -20185087);
  // The limit moves to 896.0 past the view edge, which opens the way for the next stretch.
  EXPECT_EQ(int32_t(View().scrollRight), Fixed16(-1000) + Fixed16(896));
  for (uint32_t slot : {0u, 1u, 2u}) {
    // Command 8 measures its points from the parameter, so the three walk to places around the old
    // centre, raw 1, and not the new one.
    EXPECT_EQ((std::tuple{A(slot), B(slot)}), (std::tuple{8, 1})) << slot;
  }
  // The old centre is kept in the parameter of slot 19.
  EXPECT_EQ(B(19), 1);
}

TEST_F(Type03StageTest, Event2WatchesWhichMessageIsShown) {
  WithTask<StageType03Task2>(2);
  // Message 8 on the screen holds state 2. The script goes by the number shown, not by a timer.
  S().messageWindow.currentId = 8;
  Step();
  EXPECT_EQ(Requested(), 2);
  S().messageWindow.currentId = 5;  // any other id lets it on
  Step();
  // Command 14 with parameter 1 starts its action in one call, and command 16 starts action 69 for
  // slot 7.
  EXPECT_EQ((std::tuple{Requested(), A(16), B(16), A(7)}), (std::tuple{int16_t(3), 14, 1, 16}));
  S().messageWindow.currentId = 9;
  Step();
  S().messageWindow.currentId = 10;
  Step();
  EXPECT_EQ(Requested(), 3);  // slot 16 empty: its idle test does not hold
  // A bare fighter is idle by default, which is what state 3 was still waiting for.
  Put(16);
  Step();
  // Slots 17 and 18 get different parameters, 8 and 64, for staggered starts, with 128 ticks for
  // the state that follows.
  EXPECT_EQ((std::tuple{Requested(), B(17), B(18), int32_t(Block().tickCountdown)}),
            (std::tuple{int16_t(4), 8, 64, 128}));
}

TEST_F(Type03StageTest, Event3PlacesPastTheOldLimitRestoresTheCentreAndEmptySlotsLetItOn) {
  View().scrollRight = Fixed16(2000);
  WithTask<StageType03Task3>(0);
  Window().targetCentre = Fixed16(1500);
  Step();
  EXPECT_EQ(Kinds(), (std::vector<uint32_t>{14, 10, 15, 15, 15}));
  // Everything is measured from the old limit of 2000.0: the centre goes to + 512.0, the new limit
  // to + 768.0, and the fighters to + 480.0, + 640.0 and + 416.0.
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(2512));
  EXPECT_EQ(int32_t(View().scrollRight), Fixed16(2768));
  EXPECT_EQ(X(spawned_[0].fighter), Fixed16(2480));
  EXPECT_EQ(X(spawned_[1].fighter), Fixed16(2640));
  EXPECT_EQ(X(spawned_[4].fighter), Fixed16(2416));
  // The centre from before the event is kept in slot 19's parameter, from which a later state puts
  // it back.
  EXPECT_EQ(B(19), Fixed16(1500));
  // The kind-10 fighter is gone (its slot's answer -1): state 3 passes at once.
  PlaceInSlot(8, 0);
  GoTo(3);
  Step();
  EXPECT_EQ(Requested(), 4);
  TakeMessages();
  Step();
  // The old centre is back, and slots 12 to 14 get command 2, which waits until the fighter is
  // idle before it turns.
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(1500));
  for (uint32_t slot : {12u, 13u, 14u}) EXPECT_EQ(A(slot), 2) << slot;
  // State 6 waits for slot 7 to empty; with the herald gone the event ends and clears its number.
  PlaceInSlot(7, 0);
  Event(3);
  GoTo(6);
  Step();
  EXPECT_EQ(Requested(), StageType03Task3::kFinished);
  EXPECT_EQ(State().stageEvent, 0);
}

// --- Events 4 and 6 -----------------------------------------------------------------------------

TEST_F(Type03StageTest, Event4SpawnsAfter112LevelsOnceIdleAndRaisesALowCentreAfterPlacing) {
  HearMusic();
  const GuestAddr busy = Put(2);
  // One fighter in action 5 holds back the spawns but not the music, which fades on its own.
  actions_[busy] = 5;
  WithTask<StageType03Task4>(0);
  Window().targetCentre = Fixed16(300);
  // The constructor itself sets this countdown, which is why event 4 has one of its own.
  EXPECT_EQ(int32_t(Block().tickCountdown), 112);
  // More steps than levels: after 112 of them nothing further is sent to the cue while the state
  // goes on waiting.
  for (int i = 0; i < 120; ++i) Step();
  EXPECT_EQ(levels_, Levels(112, 1, kLevelStep));
  EXPECT_TRUE(spawned_.empty());
  actions_.clear();
  Step();
  EXPECT_EQ(Requested(), 1);
  ASSERT_EQ(Kinds(), (std::vector<uint32_t>{30, 15, 15, 15, 23, 23}));
  // The fighters are placed from the centre as it was, 300.0: 300 + 512 = 812, 300 - 336 = -36 and
  // 300 + 336 = 636. Raising the centre to 384.0 first would give 896, 48 and 720.
  EXPECT_EQ(X(spawned_[0].fighter), Fixed16(812));
  EXPECT_EQ(X(spawned_[4].fighter), Fixed16(-36));
  EXPECT_EQ(X(spawned_[5].fighter), Fixed16(636));
  EXPECT_EQ(O(spawned_[5].fighter).body.facing, 1);
  EXPECT_EQ((std::tuple{O(spawned_[4].fighter).actor.team, O(spawned_[4].fighter).actor.teamB}),
            (std::tuple{255, 255}));
  // The low centre is raised to 384.0 and also stored for slot 19. The limits lie 384.0 to either
  // side of it, at 0 and 768.0.
  EXPECT_EQ((std::tuple{int32_t(Window().targetCentre), B(19), int32_t(View().scrollLeft),
                        int32_t(View().scrollRight)}),
            (std::tuple{Fixed16(384), Fixed16(384), 0, Fixed16(768)}));
  EXPECT_EQ(Track(), 2);
}

TEST_F(Type03StageTest, Event4EndsWithSoundsOnFrames36And96AndEightIdleFrames) {
  HearSoundEffects();
  const GuestAddr chief = Put(7);
  WithTask<StageType03Task4>(5);
  Block().tickCountdown = 8;
  Event(4);
  // The frames are counted from the start of state 5, and the first sound falls on the 36th.
  for (int i = 0; i < 35; ++i) Step();
  EXPECT_TRUE(PlayedIds().empty());
  Step();
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{428});
  // The second sound comes on frame 96 although the fighter is busy, so the sounds keep their own
  // count. The countdown of 8 needs an idle fighter and has not begun by then.
  actions_[chief] = 3;  // the slot-7 fighter busy: no frame counted
  for (int i = 0; i < 70; ++i) Step();
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{428, 427}));
  EXPECT_EQ(int32_t(Block().tickCountdown), 8);
  actions_.clear();
  EXPECT_EQ(RunsIn(5), 8);
  EXPECT_EQ(Requested(), StageType03Task4::kFinished);
  // The countdown is left at 112 for the next phase, which uses it to fade the music out.
  EXPECT_EQ(
      (std::tuple{State().stageEvent, O(chief).actor.secondRange, int32_t(Block().tickCountdown)}),
      (std::tuple{uint8_t(0), uint8_t(1), 112}));
}

TEST_F(Type03StageTest, Event6WaitsSixteenFramesOrNinetySixOnceAFarewellIsMade) {
  struct Case {
    std::vector<uint32_t> slots;
    int32_t countdown;
    bool kind23;
  };
  // An empty set waits 16 frames; a fighter left in slot 11 or 12 gets an attack object and a
  // gauge of -1, and the wait becomes 96. Kind 23 is marked unless slot 12 is still held.
  for (const Case& c : {Case{{}, 16, true}, Case{{11}, 96, true}, Case{{12}, 96, false}}) {
    SCOPED_TRACE(c.slots.size());
    for (uint32_t slot = 9; slot <= 13; ++slot) PlaceInSlot(slot, 0);
    // The mark lasts from row to row, so it is cleared for the next one.
    ProgressDataView(g()).kindBits[0] = 0;
    std::vector<GuestAddr> left;
    for (uint32_t slot : c.slots) left.push_back(Put(slot));
    const std::vector<GuestAddr> before = Objects();
    WithTask<StageType03Task6>(0);
    Step();
    EXPECT_EQ(Requested(), 1);
    EXPECT_EQ(int32_t(Block().tickCountdown), c.countdown);
    EXPECT_EQ(Marked(23), c.kind23);
    EXPECT_EQ(MadeOf(before, AttackObject08::kVTable).size(), c.slots.size());
    for (GuestAddr f : left) EXPECT_EQ(int16_t(O(f).actor.gaugeA), -1);
    spawned_.clear();
    // State 1 runs for the whole countdown before the newcomer, kind 10, is made.
    EXPECT_EQ(RunsIn(1), c.countdown);
    EXPECT_EQ(Kinds(), std::vector<uint32_t>{10});
  }
}

TEST_F(Type03StageTest, Event6SendsTheNewcomerOffWithSounds445Then543OnceTheWindowIsIdle) {
  HearSoundEffects();
  WithTask<StageType03Task6>(3);
  // One waiting message is enough to hold state 3, with no sound played.
  MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 99);
  Step();
  EXPECT_EQ((std::tuple{PlayedIds().size(), Requested()}), (std::tuple{size_t(0), int16_t(3)}));
  TakeMessages();
  Step();
  // Command 18 walks the fighter in slot 8 out to the right. Both sounds come in the same step,
  // 445 first.
  EXPECT_EQ((std::tuple{A(8), PlayedIds(), Requested()}),
            (std::tuple{18, std::vector<int32_t>{445, 543}, int16_t(4)}));
}

// --- Events 5 and 7 -----------------------------------------------------------------------------

TEST_F(Type03StageTest, Event5Counts64TicksOnlyOnceSlot7IsEmpty) {
  const GuestAddr herald = Put(7);
  WithTask<StageType03Task5>(3);
  Block().tickCountdown = 64;
  // This is where the centre from before the event is kept; the state puts it back when its 64
  // ticks are over.
  Block().parameters[19] = Fixed16(777);
  // The countdown holds at 64 while slot 7 is taken, so the ticks run from the herald's leaving.
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(int32_t(Block().tickCountdown), 64);
  EXPECT_NE(herald, 0u);
  PlaceInSlot(7, 0);
  EXPECT_EQ(RunsIn(3), 64);
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(777));
}

TEST_F(Type03StageTest, Event7sSecondStepStartsMusicTrack4) {
  // Set to no track, so that 4 can come only from this step.
  g().set_u32(kCurrentMusicTrack, uint32_t(-1));
  WithTask<StageType03Task7>(1);
  Step();
  EXPECT_EQ(Requested(), 2);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 4);
}

TEST_F(Type03StageTest, Event7NeedsPrincipal0sWalkFinishedAndBranchesOnTheNextStageType) {
  WithTask<StageType03Task7>(2);
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(Requested(), 2);  // principal 0 empty: its answer -1
  // Principal 0 stands in slot 1. With the fighter there and its command at the rest value 1, the
  // walk counts as finished.
  Put(1);
  Block().commands[1] = 1;  // its walk answered 1
  Step();
  EXPECT_EQ(Requested(), 3);
  struct Case {
    uint8_t next;
    std::vector<uint32_t> messages;
    int32_t a1;
  };
  // Next types 4, 7 and 10 queue messages 27, 28 and 29, and 3 and 0x80 none. Type 7 also gives
  // slots 1 and 2 command 31; the others leave both at 0.
  for (const Case& c : {Case{4, {27}, 0}, Case{7, {28}, 31}, Case{10, {29}, 0}, Case{3, {}, 0},
                        Case{0x80, {}, 0}}) {
    SCOPED_TRACE(int(c.next));
    WithTask<StageType03Task7>(5);
    Block().commands[2] = 0;
    Block().commands[1] = 0;
    State().nextStageType = c.next;
    // The choice waits for the banner to go idle, so no message is queued while it is showing.
    S().banner.state.current = 3;
    Step();
    EXPECT_EQ(Requested(), 5);  // the banner is still showing
    S().banner.state.current = StageBanner::kIdle;
    Step();
    EXPECT_EQ(Requested(), 6);
    EXPECT_EQ(TakeMessages(), c.messages);
    EXPECT_EQ((std::tuple{A(1), A(2)}), (std::tuple{c.a1, c.a1}));
  }
}

TEST_F(Type03StageTest, Event7Counts160TicksThenMarksKind20AndWritesTheResult) {
  WithTask<StageType03Task7>(6);
  Event(7);
  Step();
  // Command 23 keeps slot 0 waiting until the slot-1 fighter is more than 128.0 ahead, while 9
  // sends the others off at once. So slot 0 is the last to leave.
  EXPECT_EQ(A(0), 23);
  for (uint32_t slot = 1; slot <= 5; ++slot) EXPECT_EQ(A(slot), 9) << slot;
  EXPECT_EQ(RunsIn(7), 160);
  EXPECT_EQ(Requested(), StageType03Task7::kFinished);
  EXPECT_TRUE(Marked(20));
  // The result byte is written by the last step, after the 160 ticks, together with the mark for
  // kind 20.
  EXPECT_EQ(uint8_t(State().scriptByte945), 0xFF);
  EXPECT_EQ(State().stageEvent, 7);  // left standing
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type03Rows, EveryRowWhole) {
  // The script's slots (role 255) into result word 6 on, or dropped (-1).
  const auto w1 =
      WithPrincipals({{-1, 7, 255, -1}, {-1, 9, 255, -1}, {-1, 10, 255, -1}, {-1, 11, 255, -1}});
  // Slot 7 goes to word 6, the first one after those of the principals; the other three are
  // watched without keeping their answer.
  const auto w2 =
      WithPrincipals({{-1, 7, 255, 6}, {-1, 16, 255, -1}, {-1, 17, 255, -1}, {-1, 18, 255, -1}});
  const auto w3 = WithPrincipals(
      {{-1, 7, 255, 6}, {-1, 8, 255, 7}, {-1, 12, 255, -1}, {-1, 13, 255, -1}, {-1, 14, 255, -1}});
  // All six fighters that event 4 makes keep their answer, in words 6 to 11.
  const auto w4 = WithPrincipals({{-1, 7, 255, 6},
                                  {-1, 9, 255, 7},
                                  {-1, 10, 255, 8},
                                  {-1, 11, 255, 9},
                                  {-1, 12, 255, 10},
                                  {-1, 13, 255, 11}});
  const auto w5 = WithPrincipals({{-1, 7, 255, 6}});
  const auto w6 = WithPrincipals({{-1, 8, 255, 6}});
  // Event 7 makes no fighters, so it watches the principals alone.
  const auto w7 = WithPrincipals({});
  // clang-format off
  const EventTaskRow<StageType03Task1> task1[] = {
      {.construct = 0x82575078, .run = 0x825797C0, .table = 0x82328D84, .reset = 1, .capture = false, .clear = true, .view = nullptr,
       .countdown = 0, .watched = w1, .step = StageType03Task1::Step, .upkeep = nullptr}};
  // The rows for events 2 to 6 set capture, those for 1 and 7 do not; these five are the events
  // that move the centre or find it changed.
  const EventTaskRow<StageType03Task2> task2[] = {
      {.construct = 0x825750D8, .run = 0x82579930, .table = 0x82328D90, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = w2, .step = StageType03Task2::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType03Task3> task3[] = {
      {.construct = 0x82575140, .run = 0x825789A8, .table = 0x82328D9C, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = w3, .step = StageType03Task3::Step, .upkeep = nullptr}};
  // Event 4 has a constructor of its own (the countdown and its frame word), so its row builds none.
  const EventTaskRow<StageType03Task4> task4[] = {
      {.construct = 0, .run = 0x82579AA0, .table = 0, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = w4, .step = StageType03Task4::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType03Task5> task5[] = {
      {.construct = 0x82575228, .run = 0x825790E8, .table = 0x82328DB4, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = w5, .step = StageType03Task5::Step, .upkeep = nullptr}};
  const EventTaskRow<StageType03Task6> task6[] = {
      {.construct = 0x82575290, .run = 0x82579C48, .table = 0x82328DC0, .reset = 1, .capture = true, .clear = true, .view = nullptr,
       .countdown = 0, .watched = w6, .step = StageType03Task6::Step, .upkeep = nullptr}};
  // The one row with reset 0, which fits event 7 leaving its number standing at the end.
  const EventTaskRow<StageType03Task7> task7[] = {
      {.construct = 0x825752F8, .run = 0x825795B0, .table = 0x82328DCC, .reset = 0, .capture = false, .clear = true, .view = nullptr,
       .countdown = 0, .watched = w7, .step = StageType03Task7::Step, .upkeep = nullptr}};
  // Event 7 writes the stage result, so a task that could not be made is asked for again.
  const SpawnerRow spawners[] = {
      {.event = 1, .size = 88, .construct = StageType03Task1::Construct, .wait = WaitForNoEnemiesThenFiles,
       .everyCall = nullptr, .enter = StageType03::PlayOpeningCue, .next = nullptr, .nextPhase = 1, .address = 0x82575468},
      {.event = 2, .size = 76, .construct = StageType03Task2::Construct, .wait = StageType03::SecondStretchWait,
       .everyCall = nullptr, .enter = nullptr, .next = StageType03::AfterSecondStretch, .nextPhase = -1, .address = 0x82575560},
      {.event = 3, .size = 80, .construct = StageType03Task3::Construct, .wait = WaitForNoEnemies,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = 5, .address = 0x82575650},
      {.event = 5, .size = 76, .construct = StageType03Task5::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = 7, .address = 0x82575718},
      {.event = 6, .size = 76, .construct = StageType03Task6::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = 7, .address = 0x825757D0},
      {.event = 7, .size = 72, .construct = StageType03Task7::Construct, .wait = nullptr,
       .everyCall = nullptr, .enter = nullptr, .next = nullptr, .nextPhase = 8, .address = 0x82575888},
  };
  // Phase 4 has a function of its own, as the timed fight makes no task. Event 4 is made by phase
  // 3's own function too, so it has no row among the spawners above; event 2 has nextPhase -1
  // because AfterSecondStretch picks the branch.
  const EventPhaseRow phases[] = {{0, StageType03::SpawnEventTask1}, {1, StageType03::SpawnEventTask2},
                                  {2, StageType03::SpawnEventTask3}, {3, StageType03::SpawnEventTask4},
                                  {4, StageType03::RunPhase4},       {5, StageType03::SpawnEventTask5},
                                  {6, StageType03::SpawnEventTask6}, {7, StageType03::SpawnEventTask7}};
  // The deleting destructor is a row of its own.
  const StageTypeRow stage[] = {
      {.construct = 0, .deletingDestructor = 0, .advanceEvents = 0x8257A058, .dispatch = 0x825796E0, .table = 0x82328E00,
       .depthMax = -1, .phases = phases}};
  const DeletingDestructorOf destructor[] = {{0x825766B8, &StageType03::Destruct}};
  // The first two getters answer the plain numbers 3 and 4; the other eight answer addresses in
  // the image.
  const DataGetterRow getters[] = {
      {0x825753D8, GetterAnswer::kConstant, 3},          {0x825753E0, GetterAnswer::kConstant, 4},
      {0x825753E8, GetterAnswer::kAddress, 0x82328EC8},  {0x825753F8, GetterAnswer::kAddress, 0x82328ED0},
      {0x82575408, GetterAnswer::kAddress, 0x82328EE0},  {0x82575418, GetterAnswer::kAddress, 0x82328EF8},
      {0x82575428, GetterAnswer::kAddress, 0x82921984},  {0x82575438, GetterAnswer::kAddress, 0x82921990},
      {0x82575448, GetterAnswer::kAddress, 0x82328F10},  {0x82575458, GetterAnswer::kAddress, 0x82329900}};
  // clang-format on
  ExpectStageRowsWhole(StageType03Task1::kRow, task1);
  ExpectStageRowsWhole(StageType03Task2::kRow, task2);
  ExpectStageRowsWhole(StageType03Task3::kRow, task3);
  ExpectStageRowsWhole(StageType03Task4::kRow, task4);
  ExpectStageRowsWhole(StageType03Task5::kRow, task5);
  ExpectStageRowsWhole(StageType03Task6::kRow, task6);
  ExpectStageRowsWhole(StageType03Task7::kRow, task7);
  ExpectStageRowsWhole(StageType03::kSpawners, spawners);
  ExpectStageRowsWhole(StageType03::kRow, stage);
  ExpectStageRowsWhole(StageType03::kDestructor, destructor);
  ExpectStageRowsWhole(kStageType03Getters, getters);
}

}  // namespace
}  // namespace qf::test
