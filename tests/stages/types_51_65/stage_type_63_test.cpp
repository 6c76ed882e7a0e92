// Stage type 63: the class, its three phases (the pinned gauge and the files, the colour blend
// once slot 7 is empty, the closing event's award), the scene colour set, the slot command
// interpreter, and the three event scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <tuple>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/records/game_state.h"
#include "core/records/settings.h"
#include "core/system/award_queue.h"
#include "core/system/user_signin.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "stages/types_51_65/stage_type_63.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/stages/support/listed_stage_types.h"
#include "tests/stages/types_51_65/award_probe.h"
#include "world/effects_c/lightning_bolts.h"

namespace qf::test {
namespace {

// The centre, in 16.16 fixed point, that the fixture plants as the window's target. Command 8's
// walk toward the centre and event 1's opening view are both compared with it.
constexpr int32_t kCentre = Fixed16(1280);
constexpr float kStep = 1.0f / 256;   // the fade step (0x82014150)
constexpr float kStep2 = 1.0f / 128;  // event 2's second music step (0x82328978)
constexpr float kFull = 0.75f;        // the full colour factor (0x82340F94)
// Planted as 0.25 rather than 0, so a factor equal to kHidden shows that the code read the image
// cell. A literal zero written in its place would fail the comparisons.
constexpr float kHidden = 0.25f;      // the image's 0.0 (0x82000B48)

// The colour set as listed: field, target, start in mode 1, start in the other modes.
struct ListedColour {
  // Byte offset of the float inside the SceneWork block.
  uint32_t offset;
  // Addresses of image floats, not values. The tests read each one through g().f32, so the cells
  // must be planted before a comparison means anything.
  GuestAddr target, mode1, other;
};
// Two cells are shared. Offsets 8 and 80 both aim at 0x82340fa8, and offset 48's target is also
// the mode-1 start, so in mode 1 that colour does not move. From offset 64 on, the start is the
// same cell in every mode.
constexpr ListedColour kListed[] = {
    {0, 0x82340fa0, 0x82340f94, 0x829237a4},   {4, 0x82340fa4, 0x82340f94, 0x829237a8},
    {8, 0x82340fa8, 0x82340f94, 0x829237ac},   {16, 0x82340fac, 0x82340f94, 0x829237b0},
    {20, 0x82340fb0, 0x82340f94, 0x829237b4},  {24, 0x82340fb4, 0x82340f94, 0x829237b8},
    {32, 0x82340fb8, 0x82340f94, 0x829237bc},  {36, 0x82340fbc, 0x82340f94, 0x829237c0},
    {40, 0x82340fc0, 0x82340f94, 0x829237c4},  {48, 0x82340f94, 0x82340f94, 0x82923798},
    {52, 0x82340f98, 0x82340f94, 0x8292379c},  {56, 0x82340f9c, 0x82340f94, 0x829237a0},
    {64, 0x82340fc4, 0x82000b48, 0x82000b48},  {68, 0x82340fc8, 0x82000b48, 0x82000b48},
    {72, 0x82340fcc, 0x82000b48, 0x82000b48},  {80, 0x82340fa8, 0x82000b48, 0x82000b48},
    {84, 0x82340fd4, 0x82000b48, 0x82000b48},  {88, 0x82340fd8, 0x82000b48, 0x82000b48},
    {96, 0x82340fdc, 0x82000b48, 0x82000b48},  {100, 0x82340fe0, 0x82000b48, 0x82000b48},
    {104, 0x82340fe4, 0x82000b48, 0x82000b48},
};
// The fourth word of each 16-byte group. No row of kListed names these offsets, so they must keep
// the zero the tests put there.
constexpr uint32_t kUntouched[] = {12, 28, 44, 60, 76, 92};

// Fixture that binds the stage's virtual table, its three task tables and the slot interpreter to
// the event stage harness. Fighter answers come from the fields at the bottom, which a test
// changes between steps to make a command wait or finish.
class Type63Test : public EventStageTest {
 protected:
  // The number given to kFinishedTestAt is the step at which a task counts as finished: 7 for
  // event 1, 6 for events 2 and 3. It has to agree with the thresholds checked by
  // ExpectFinishedIn.
  Type63Test()
      : EventStageTest(StageType63::kVTable,
                       {{Stage::kSlotDeletingDestructor, StageType63::DeletingDestructorAddress},
                        {GamePlayScene::kSlotGetStageType, StageType63::GetStageTypeAddress},
                        {GamePlayScene::kSlotEarlyUpdate, StageType63::AdvanceEventsAddress},
                        {Stage::kSlotSetSlotValue, StageType63::RunSlotCommandsAddress}},
                       {{StageType63Task1::kVTable,
                         TaskSlots(StageType63Task1::RunAddress, kFinishedTestAt<7>)},
                        {StageType63Task2::kVTable,
                         TaskSlots(StageType63Task2::RunAddress, kFinishedTestAt<6>)},
                        {StageType63Task3::kVTable,
                         TaskSlots(StageType63Task3::RunAddress, kFinishedTestAt<6>)}},
                       {51}) {
    Window().targetCentre = kCentre;
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, kHidden);
    image().F32(addr::kFloat82014150, kStep);
    image().F32(0x82340F94, kFull);
    // The lambda reads moving_ at each call, so a test can flip the field between two steps
    // without installing a new answer.
    AnswerWith(stage_fighter::kSlotMoveTo, [this](GuestAddr) { return moving_ ? 1u : 0u; });
    const GuestAddr done = NextFakeAddress(), hook = NextFakeAddress();
    // Also read at call time: done_ stays 0 until a test sets it, and until then a command that
    // waits for its action keeps waiting.
    Fake(done, [this](Guest t) { t.ctx.r3.u64 = done_; });
    Fake(hook, [](Guest t) { t.ctx.r3.u64 = 0; });
    // Table entries are four bytes wide, hence the slot index times 4. The two fakes must exist at
    // their addresses before a fighter's table sends a call there.
    g().set_u32(vtable_ + 4 * Fighter::kSlotActionDone, done);
    g().set_u32(vtable_ + 4 * Fighter::kSlotStepHook, hook);
  }
  // Writes the command and its B value, then runs one interpreter pass. Use it to begin a command.
  // Calling it again would overwrite whatever the slot had chained into.
  int32_t Run(uint32_t slot, int32_t a, int32_t b = 0, uint32_t role = kScriptRole) {
    Command(slot, a, b);
    return Again(slot, role);
  }
  // Runs one more pass with the slot's command and B left as they are. The answer is the command
  // the slot goes on with: the same number while it is still busy, another when it chains, 1 when
  // it is done.
  int32_t Again(uint32_t slot, uint32_t role = kScriptRole) {
    return StageType63::RunSlotCommands(g(), stage_, int32_t(slot), role);
  }
  float Factor(GuestAddr f) { return F(f).vector1776.a; }
  // Goes through the stage's table and advances the events once, so a test can check what a single
  // call achieves.
  void Events() { rex::CallVirtual<void>(g(), stage_, GamePlayScene::kSlotEarlyUpdate); }
  // Puts a fighter in slot 7 with the given gauge and maximum. Phase 0 derives its floor from the
  // maximum, so both have to be set before the next tick.
  GameObject& Opponent(int16_t gauge, int16_t max) {
    GameObject& o = O(Put(7));
    o.actor.gaugeA = gauge;
    o.actor.gaugeAMax = max;
    return o;
  }
  uint32_t FadeScript() { return S().scene.layerFadeScripts[2]; }
  // The colour set's image floats: each target names its own address, the starts of the other
  // modes 100 + their index, the mode-1 start kFull and the image's 0.0 kHidden.
  static float Encoded(GuestAddr at) { return float((at - 0x82340F90) / 4); }
  // Gives the cells distinct values so that a mixed-up row shows. Offset 0, for example, gets
  // target (0x82340fa0 - 0x82340f90) / 4 = 4 and start 100 + (0x829237a4 - 0x82923798) / 4 = 103.
  void PlantColours() {
    for (const ListedColour& c : kListed) {
      // 0x82340F94 is skipped because it already holds kFull from the constructor, and it serves
      // as the mode-1 start as well as a target.
      if (c.target != 0x82340F94) image().F32(c.target, Encoded(c.target));
      // 0x82000b48 is skipped for the same reason: it must go on holding kHidden, which other
      // fades read too.
      if (c.other != 0x82000b48) image().F32(c.other, float(100 + (c.other - 0x82923798) / 4));
    }
  }
  // Only mode 1 has starts of its own. Modes 0 and 2 share the other column.
  float Start(const ListedColour& c, uint8_t mode) {
    return g().f32(mode == 1 ? c.mode1 : c.other);
  }
  float Work(uint32_t offset) { return g().f32(GetSceneWork(g()) + offset); }

  // What the fake move-to call answers: true means the fighter has not reached its mark yet.
  bool moving_ = false;
  // What the fake action-done call answers. Nonzero lets command 4 finish.
  uint32_t done_ = 0;
};

// --- The class and its phases --------------------------------------------------------------------

TEST_F(Type63Test, TheClassOverJunkItsGettersAndItsTasks) {
  EXPECT_EQ((std::vector<uint32_t>{StageType63::GetStageType(g()), StageType63::GetTable1(g()),
                                   StageType63::GetTable2(g()), StageType63::GetTable3(g())}),
            (std::vector<uint32_t>{63, 0x82923700, 0x8292370C, 0x823410F0}));
  ExpectCreatedOverUsedBlock(g(), 63, 203968, StageType63::kVTable,
                             StageType63::DeletingDestructorAddress, [&](GuestAddr stage) {
                               // The block is built over used memory, so zeros in its last eight
                               // bytes, 203960 to 203967, can only come from the clearing done
                               // during creation.
                               for (uint32_t at = 203960; at < 203968; ++at) {
                                 EXPECT_EQ(g().u8(stage + at), 0u) << at;
                               }
                             });
  // The fighters must be seated before the tasks are built, because it is the construction of
  // event 1's task that hides them.
  const GuestAddr f6 = Put(6), f1 = Put(1);
  ExpectTasksBuiltOverJunk({{76, StageType63Task1::Construct, 16},
                            {76, StageType63Task2::Construct, 128},
                            {72, StageType63Task3::Construct, 112}});
  EXPECT_EQ((std::tuple{Factor(f6), Factor(f1)}), (std::tuple{kHidden, kHidden}));
  WithTask<StageType63Task1>(0);
  ExpectFinishedIn(Task(), {{StageType63Task1::kVTable, 7},
                            {StageType63Task2::kVTable, 6},
                            {StageType63Task3::kVTable, 6}});
}

TEST_F(Type63Test, Event1sTaskSetsItsView) {
  // Has to be set before the task is built: the constructor takes the view's depth from it, and
  // 120 comes back as Fixed16(120).
  View().depthMax = 120;
  WithTask<StageType63Task1>(0);
  EXPECT_EQ((std::tuple{int32_t(Window().currentCentre), int32_t(Window().currentHalfWidth),
                        int32_t(View().scrollLeft), int32_t(View().scrollRight),
                        int32_t(View().heightY), int32_t(View().depthZ)}),
            (std::tuple{kCentre, Fixed16(320), Fixed16(512), Fixed16(2048), Fixed16(-160),
                        Fixed16(120)}));
}

TEST_F(Type63Test, Phase0ClearsTheLayerWordThenPinsTheOpponentsGaugeUntilTheFilesAreIn) {
  // A nonzero layer word, so that the clearing on entry can be seen.
  S().scene.layerGraphics[1].base.layer = 3;
  Tick();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent),
                        uint32_t(S().scene.layerGraphics[1].base.layer)}),
            (std::tuple{StageType63Task1::kVTable, 1, 0u}));
  // With the task gone the phase reaches its own wait, which is what the rest of the test
  // exercises.
  DropTask();
  // Without the opponent the phase waits (logged once).
  Ticks(3);
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(logs().Count("no fighter in slot 7 to wear down"), 1u);
  // The floors: 7 / 8 is 0, -9 / 8 is -1 (toward zero).
  for (const auto& [max, above, floor] : {std::tuple{int16_t(7), int16_t(1), int16_t(0)},
                                          std::tuple{int16_t(-9), int16_t(0), int16_t(-1)}}) {
    SCOPED_TRACE(max);
    GameObject& o = Opponent(above, max);
    // Holding the files back separates the two conditions: however far the gauge has fallen, the
    // phase may not advance yet.
    preload_waits_ = true;
    Ticks(2);
    EXPECT_EQ((std::tuple{Phase(), int(o.actor.gaugeA)}), (std::tuple{int16_t(0), int(above)}));
    // Four below the floor must be lifted back to it: for a maximum of 7, -4 becomes 0; for -9, -5
    // becomes -1. An arithmetic shift would give -2 for the second floor, so the division has to
    // truncate.
    o.actor.gaugeA = int16_t(floor - 4);
    Tick();
    EXPECT_EQ(o.actor.gaugeA, floor);  // pinned while the files are missing
    // Lowered a second time to show that the pin is applied on every tick spent waiting, not just
    // once.
    o.actor.gaugeA = int16_t(floor - 2);
    Tick();
    EXPECT_EQ((std::tuple{Phase(), int(o.actor.gaugeA)}), (std::tuple{int16_t(0), int(floor)}));
  }
  // The last opponent is still on its floor, so the files were the only thing missing. One tick
  // both advances the phase and builds event 2's task.
  preload_waits_ = false;
  Tick();
  EXPECT_EQ(Phase(), 1);
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent)}),
            (std::tuple{StageType63Task2::kVTable, 2}));
}

// Runs the blend in every display mode. The colour is start + (target - start) * t, with t the
// lowered counter times the blend step, so the colours travel from target back to start as the
// counter runs out.
TEST_F(Type63Test, Phase1BlendsOnlyOnceSlot7IsEmptyAndItsLastFrameWritesTheStarts) {
  PlantColours();
  image().F32(StageType63::kBlendStep, 1.0f / 128);
  for (const uint8_t mode : {uint8_t(2), uint8_t(1), uint8_t(0)}) {
    SCOPED_TRACE(int(mode));
    SettingsView(g()).displayMode = mode;
    // The previous round ended with event 3's task in place. It must go before phase 1 can be
    // entered again.
    DropTask();
    InPhase(1);
    // A marker value: as long as it reads 5, the blend has not installed its own fade script.
    S().scene.layerFadeScripts[2] = 5;
    std::memset(g().host(GetSceneWork(g())), 0, 108);
    const GuestAddr f = Put(7);
    // One more than 64, because the blend lowers the counter before using it. While slot 7 is
    // occupied, four ticks must leave it at 65.
    Block().tickCountdown = 65;
    Ticks(4);
    EXPECT_EQ((std::tuple{N(), FadeScript(), Work(0)}), (std::tuple{65, 5u, 0.0f}));
    // The slot is emptied before the fighter is freed, so the stage never sees a pointer to
    // released memory.
    PlaceInSlot(7, 0);
    crt::OperatorDelete(g(), f);
    Tick();  // W = 64: t = 0.5
    EXPECT_EQ((std::tuple{N(), FadeScript(), Phase()}), (std::tuple{64, 0x8292369Cu, int16_t(1)}));
    for (const ListedColour& c : kListed) {
      // With t = 64 / 128 each colour lies halfway. Offset 0 gives (103 + 4) / 2 = 53.5 in modes 0
      // and 2, and (0.75 + 4) / 2 = 2.375 in mode 1.
      EXPECT_EQ(Work(c.offset), (Start(c, mode) + g().f32(c.target)) / 2) << c.offset;
    }
    if (mode == 1) {
      EXPECT_EQ(Work(48), kFull);
    }
    // Jumps to the last frame: 1 is lowered to 0, so t is 0 and no rounding can separate the
    // result from the start values.
    Block().tickCountdown = 1;
    Tick();  // W = 0: t = 0, the starts exactly, and phase 2 at once
    for (const ListedColour& c : kListed) EXPECT_EQ(Work(c.offset), Start(c, mode)) << c.offset;
    for (uint32_t at : kUntouched) EXPECT_EQ(Work(at), 0.0f) << at;
    EXPECT_EQ(Phase(), 2);
    EXPECT_NE(Task(), 0u);
  }
}

TEST_F(Type63Test, ABlendFromACounterAt0IsOneFrameAtT0) {
  PlantColours();
  image().F32(StageType63::kBlendStep, 1.0f / 128);
  InPhase(1);
  // A counter already at 0 must not wrap or stall. The blend writes the starts once and the phase
  // moves on in the same call.
  Block().tickCountdown = 0;
  Events();
  EXPECT_EQ(Work(0), Start(kListed[0], 0));
  EXPECT_EQ(Phase(), 2);
  ASSERT_NE(Task(), 0u);  // event 3, made in the same call
  EXPECT_EQ(g().u32(Task()), StageType63Task3::kVTable);
}

TEST_F(Type63Test, Phase2QueuesAward6WithItsTaskAndIsTriedAgainWithoutMemory) {
  // The award queue needs a signed-in user, otherwise the check for award 6 below would have
  // nothing to find.
  SignInForAwards(g(), image());
  InPhase(2);
  S().stepLatch.first = 1;
  State().stageEvent = 0;
  // Two attempts without memory must leave no task, no event number and no award. The award is
  // queued only once the task exists, so a retry cannot queue it twice.
  heap().FailAll(true);
  Events();
  Events();
  heap().FailAll(false);
  EXPECT_EQ((std::tuple{Task(), int(State().stageEvent), PendingAwards(g()).size()}),
            (std::tuple{0u, 0, size_t(0)}));
  Events();
  ASSERT_NE(Task(), 0u);
  EXPECT_EQ((std::tuple{g().u32(Task()), int(State().stageEvent), PendingAwards(g())}),
            (std::tuple{StageType63Task3::kVTable, 3, std::vector<uint32_t>{6}}));
  Events();
  EXPECT_EQ(PendingAwards(g()), std::vector<uint32_t>{6});  // the entry frame only
  // Event 3 is the last one. Once its task is gone the phase becomes 3, which has no spawner, and
  // further ticks change nothing.
  DropTask();
  Events();
  EXPECT_EQ(Phase(), 3);
  Ticks(3);
  EXPECT_EQ((std::tuple{Phase(), Task()}), (std::tuple{int16_t(3), 0u}));
}

// --- The slot command interpreter ----------------------------------------------------------------

TEST_F(Type63Test, EmptySlotsAndRestValues) {
  ExpectEmptySlotsAndRestValues([this](uint32_t slot) { return Again(slot); });
}

TEST_F(Type63Test, Command5PlacesTheFightersAndSlot7ChainsIntoItsBurst) {
  const struct {
    uint32_t slot;
    int32_t x, z, answer;
    std::vector<uint32_t> started;
    uint8_t facing;
  } cases[] = {{0, Fixed16(1168), 0, 1, {}, 0},
               {1, Fixed16(1232), 0, 1, {1}, 0},
               {2, Fixed16(1232), Fixed16(96), 1, {1}, 0},
               {7, Fixed16(1376), 0, 6, {1}, 1},
               {3, Fixed16(5), Fixed16(6), 1, {}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // Each fighter starts at (5, 6), away from every mark. Slot 3 has no mark and must still be
    // there afterwards.
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(6));
    slot_calls_.clear();
    EXPECT_EQ(Run(c.slot, 5, 40), c.answer);
    EXPECT_EQ((std::tuple{X(f), Z(f), O(f).body.facing}), (std::tuple{c.x, c.z, c.facing}));
    EXPECT_EQ(ActionsStarted(), c.started);
  }
  // Slot 7's burst runs on with the B it had.
  EXPECT_EQ(Again(7), 6);
  // B was given as 40. The placing pass only switched the slot to command 6, so a single burst
  // pass leaves 39.
  EXPECT_EQ(B(7), 39);
  // Role 3 moves the slot-6 companion along; without one only the fighter moves.
  const GuestAddr six = At(6, Fixed16(1), Fixed16(2));
  EXPECT_EQ(Run(2, 5, 0, 3), 1);
  EXPECT_EQ((std::tuple{X(six), Z(six)}), (std::tuple{Fixed16(1232), Fixed16(96)}));
  PlaceInSlot(6, 0);
  const GuestAddr two = SlotFighter(g(), 2);
  // Moved off its mark again, so that returning to 1232 proves the command still places the
  // fighter when no companion is there.
  O(two).body.position[0] = Fixed16(5);
  EXPECT_EQ(Run(2, 5, 0, 3), 1);
  EXPECT_EQ((std::tuple{X(two), X(six)}), (std::tuple{Fixed16(1232), Fixed16(1232)}));
}

TEST_F(Type63Test, Command6BurstsByItsCountdown) {
  const GuestAddr f = At(2, Fixed16(500));
  View().edgeLeft = Fixed16(100);
  View().edgeRight = Fixed16(1000);
  NewKindRecord(f);
  // Each case gives the countdown, the effects expected and the answer. At 128 and 127 the burst
  // makes its group, at 31 it does not, and from 1 the countdown reaches 0 and the command ends.
  for (const auto& [b, count, answer] :
       {std::tuple{128, 3, 6}, std::tuple{127, 3, 6}, std::tuple{31, 0, 6}, std::tuple{1, 0, 1}}) {
    SCOPED_TRACE(b);
    const auto before = Objects();
    EXPECT_EQ(Run(2, 6, b), answer);
    // One EffectC49 object appears in every case and is subtracted, so a count of 3 means four new
    // objects and a count of 0 means one.
    EXPECT_EQ(int32_t(MadeOf(before, EffectC49::kVTable).size()) - 1, count);
    EXPECT_EQ(B(2), b - 1);
  }
}

TEST_F(Type63Test, Commands4And7TheOpponentsAction4AndTheStanceCopy) {
  const GuestAddr f = Put(7);
  EXPECT_EQ(Run(7, 4), 4);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{4});
  // The fighter now reports action 4. The command must keep waiting without starting the action
  // again, until the action-done call answers nonzero.
  actions_[f] = 4;
  EXPECT_EQ(Again(7), 4);
  done_ = 1;
  EXPECT_EQ(Again(7), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{4, 1}));
  // 7: +48 takes +50, for the role-3 companion too.
  const GuestAddr six = Put(6);
  // Different values for the two fighters, so the check shows that each copies its own spawn value
  // and not the other's.
  O(f).body.spawnValue = 9;
  O(six).body.spawnValue = 4;
  EXPECT_EQ(Run(7, 7, 0, 3), 1);
  EXPECT_EQ((std::tuple{int(O(f).body.spritePage), int(O(six).body.spritePage)}),
            (std::tuple{9, 4}));
}

TEST_F(Type63Test, Command8WalksToTheMarksAndTurnsTowardTheCentre) {
  const struct {
    uint32_t slot;
    int32_t x, z;
  } cases[] = {{0, Fixed16(1136), 0},
               {1, Fixed16(1200), 0},
               {2, Fixed16(1200), Fixed16(96)},
               {7, Fixed16(1376), 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = Put(c.slot);
    slot_calls_.clear();
    // While the fighter is still moving, the answer stays 8. On arrival the slot chains into
    // command 2, which turns the fighter.
    moving_ = true;
    EXPECT_EQ(Run(c.slot, 8), 8);
    moving_ = false;
    EXPECT_EQ(Again(c.slot), 2);
    const auto calls = CallsOf(stage_fighter::kSlotMoveTo);
    // The move is requested on every pass, not only on the first, so two passes give two calls
    // with the same mark.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ((std::tuple{calls[1].r4, calls[1].r5}), (std::tuple{uint32_t(c.x), uint32_t(c.z)}));
    // Command 2 holds for as long as the fighter is in action 3. Once that action is gone it
    // finishes with 1.
    actions_[f] = 3;
    EXPECT_EQ(Again(c.slot), 2);
    actions_.erase(f);
    EXPECT_EQ(Again(c.slot), 1);
    EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4, uint32_t(kCentre));
  }
  // A slot without a mark makes no call, stays and finishes.
  const GuestAddr f = At(4, Fixed16(33));
  slot_calls_.clear();
  EXPECT_EQ(Run(4, 8), 1);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  EXPECT_EQ(X(f), Fixed16(33));
}

TEST_F(Type63Test, Command9SpeaksByRole) {
  Put(1);
  for (const auto& [role, ids] :
       {std::tuple{4u, std::vector<uint32_t>{1, 5, 7}}, std::tuple{0u, std::vector<uint32_t>{1, 7}},
        std::tuple{255u, std::vector<uint32_t>{1, 7}}}) {
    SCOPED_TRACE(role);
    EXPECT_EQ(Run(1, 9, 0, role), 1);
    EXPECT_EQ(TakeMessages(), ids);
  }
  // With a message already pending, the command adds none of its own but still finishes. Only the
  // pending 99 is found afterwards.
  Busy();
  EXPECT_EQ(Run(1, 9, 0, 4), 1);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{99});
}

TEST_F(Type63Test, Command10StartsSequence500OnceThenSwitchesTheColoursInEveryMode) {
  PlantColours();
  for (const uint8_t mode : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
    SCOPED_TRACE(int(mode));
    SettingsView(g()).displayMode = mode;
    std::memset(g().host(GetSceneWork(g())), 0, 108);
    const GuestAddr f = Put(7);
    // The actor's command value is what this command waits on: 0 keeps it at 10, and 1 lets it
    // switch the colours.
    O(f).actor.command = 0;
    slot_calls_.clear();
    EXPECT_EQ(Run(7, 10, 0), 10);
    EXPECT_EQ(Again(7), 10);
    ASSERT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
    EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 500u);
    // B serves as the started mark. It stops the second pass from posing sequence 500 again.
    EXPECT_EQ(B(7), 1);
    EXPECT_EQ(Work(0), 0.0f);
    O(f).actor.command = 1;
    EXPECT_EQ(Again(7), 1);
    EXPECT_EQ(FadeScript(), 0x8292381Cu);
    // The switch writes the targets directly, without a blend, so the display mode makes no
    // difference here.
    for (const ListedColour& c : kListed) EXPECT_EQ(Work(c.offset), g().f32(c.target)) << c.offset;
    EXPECT_EQ(Work(80), Work(8));
    for (uint32_t at : kUntouched) EXPECT_EQ(Work(at), 0.0f) << at;
  }
}

TEST_F(Type63Test, Command11WalksOffAndWritesNothingForAFighterAlreadyInAction23) {
  // Only 100.0 separates the two, which is too close for slot 0 to leave. At 228, a gap of 128.0,
  // it starts action 23 with velocity 0x40000, or 4.0.
  const GuestAddr lead = At(0, Fixed16(100)), p = At(1, Fixed16(200));
  EXPECT_EQ(Run(0, 11, 0, 0), 11);  // 100.0 ahead: keeps to slot 1's fighter
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4, uint32_t(Fixed16(200)));
  EXPECT_TRUE(ActionsStarted().empty());
  O(p).body.position[0] = Fixed16(228);
  EXPECT_EQ(Again(0, 0), 11);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{23});
  EXPECT_EQ((std::tuple{int32_t(O(lead).body.velocity[0]), int(O(lead).body.facing)}),
            (std::tuple{0x40000, 0}));
  // Facing 1 and velocity 5 differ from what the command writes on starting action 23, so their
  // survival shows that the whole start is skipped.
  actions_[p] = 23;
  O(p).body.facing = 1;
  O(p).body.velocity[0] = 5;
  slot_calls_.clear();
  EXPECT_EQ(Run(1, 11, 0, 1), 11);
  EXPECT_TRUE(ActionsStarted().empty());
  EXPECT_EQ((std::tuple{int32_t(O(p).body.velocity[0]), int(O(p).body.facing)}),
            (std::tuple{5, 1}));
  // Role 0 without slot 1's fighter goes at once.
  PlaceInSlot(1, 0);
  actions_.erase(lead);
  slot_calls_.clear();
  EXPECT_EQ(Again(0, 0), 11);
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotWalkToX).empty());
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{23});
}

// --- The scripts ---------------------------------------------------------------------------------

TEST_F(Type63Test, Event1FadesThePartyInWhileTheViewCloses) {
  const GuestAddr f0 = Put(0), f2 = Put(2);  // slots 1 and 6 empty: skipped
  WithTask<StageType63Task1>(0);
  // Until the stage fader is idle, step 0 must not count: after 20 ticks the counter is still 16.
  S().stageFader.idle = 0;
  Ticks(20);
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(0), 16}));
  S().stageFader.idle = 1;
  EXPECT_EQ(StepsIn<StageType63Task1>(0), 16);
  EXPECT_EQ((std::tuple{As({0, 1, 2}), N()}), (std::tuple{std::vector<int32_t>{5, 5, 5}, 16}));
  EXPECT_EQ(StepsIn<StageType63Task1>(1), 16);
  EXPECT_EQ((std::tuple{As({0, 1, 2}), Bs({0, 1, 2}), N()}),
            (std::tuple{std::vector<int32_t>{6, 6, 6}, std::vector<int32_t>{320, 320, 320}, 320}));
  // Entry k is taken at counter 320 - k. The fade covers the last 127 frames as kFull - counter *
  // kStep: at counter 127 that is 0.75 - 127 / 256 = 0.25390625, and at 2 it is 0.7421875.
  std::vector<float> fades;
  for (int k = 0; k < 320 && Requested() == 2; ++k) {
    StepOnly<StageType63Task1>();
    fades.push_back(Factor(f0));
  }
  EXPECT_EQ(Requested(), 3);
  EXPECT_EQ(fades.size(), 320u);
  EXPECT_EQ(fades[192], kHidden);  // counter 128: not yet
  EXPECT_EQ(fades[193], float(std::fma(-127.0, double(kStep), double(kFull))));
  EXPECT_EQ(fades[318], float(std::fma(-2.0, double(kStep), double(kFull))));
  EXPECT_EQ(fades[319], kFull);  // the last frame's value (counter 1) and then the step's exit
  EXPECT_EQ(Factor(f2), kFull);
  EXPECT_EQ((std::tuple{int32_t(Window().targetHalfWidth), As({0, 1, 2}), N()}),
            (std::tuple{0, std::vector<int32_t>{7, 7, 7}, 64}));
}

TEST_F(Type63Test, Event1SpawnsTheOpponentWithItsFloorAndHandsItOver) {
  View().edgeRight = Fixed16(1000);
  WithTask<StageType63Task1>(3);
  // Puts the step on its last frame, so one call performs the spawn and the move to step 4.
  Block().tickCountdown = 1;
  StepOnly<StageType63Task1>();
  ASSERT_EQ(Spawns().size(), 1u);
  const Spawn s = Spawns()[0];
  EXPECT_EQ((std::tuple{s.kind, s.slot, s.x, s.z, s.level}),
            (std::tuple{51u, 7u, Fixed16(1256), 0, uint8_t(80)}));
  GameObject& o = O(s.fighter);
  EXPECT_EQ((std::tuple{int(o.actor.gaugeFloorOn), Factor(s.fighter), As({1, 2, 7}), B(7), N()}),
            (std::tuple{1, kHidden, std::vector<int32_t>{3, 3, 5}, 320, 320}));
  // The same eighth of the maximum that phase 0 later pins the gauge to.
  EXPECT_EQ(o.actor.gaugeFloor, int16_t(o.actor.gaugeAMax / 8));
  // Step 4 fades it in over the last 127 frames; then lines and the stance copy.
  EXPECT_EQ(StepsIn<StageType63Task1>(4), 320);
  EXPECT_EQ((std::tuple{Factor(s.fighter), As({1, 2, 7})}),
            (std::tuple{kFull, std::vector<int32_t>{9, 9, 7}}));
  // A pending message holds step 5. Taking it lets the next step hand slot 7 command 3.
  Busy();
  StepOnly<StageType63Task1>();
  EXPECT_EQ(Requested(), 5);
  TakeMessages();
  StepOnly<StageType63Task1>();
  EXPECT_EQ((std::tuple{A(7), N()}), (std::tuple{3, 32}));
  // The last countdown does not start while the opponent is in action 3, so ten steps leave it at
  // 32.
  actions_[s.fighter] = 3;
  for (int k = 0; k < 10; ++k) StepOnly<StageType63Task1>();
  EXPECT_EQ(N(), 32);
  actions_.erase(s.fighter);
  const size_t displays = Displays();
  State().stageEvent = 1;
  EXPECT_EQ(StepsIn<StageType63Task1>(6), 32);
  EXPECT_EQ(Requested(), StageType63Task1::kFinished);
  EXPECT_EQ((std::tuple{int(State().stageEvent), Displays(), int(o.actor.areaFlags),
                        int(o.actor.secondRange)}),
            (std::tuple{0, displays + 1, 0, 1}));
}

TEST_F(Type63Test, Event1WithoutItsOpponentWritesNothingAndWaits) {
  // Makes the fighter's constructor return null, so the spawn fails. The script still moves to
  // step 4 and writes slot 7's command, but nothing is seated.
  Fake(kFighterKindClasses[51].constructor, [](Guest t) { t.ctx.r3.u64 = 0; });  // no fighter
  WithTask<StageType63Task1>(3);
  Block().tickCountdown = 1;
  StepOnly<StageType63Task1>();
  EXPECT_EQ((std::tuple{Requested(), A(7), SlotFighter(g(), 7)}), (std::tuple{int16_t(4), 5, 0u}));
  WithTask<StageType63Task1>(6);
  Block().tickCountdown = 1;
  State().stageEvent = 1;
  // The hand-over needs the fighter, so the step neither finishes nor clears the stage event, and
  // it logs the wait once for all five tries.
  for (int k = 0; k < 5; ++k) StepOnly<StageType63Task1>();
  EXPECT_EQ((std::tuple{Requested(), int(State().stageEvent)}), (std::tuple{int16_t(6), 1}));
  EXPECT_EQ(logs().Count("event 1's hand-over waits"), 1u);
}

TEST_F(Type63Test, Event2FadesTheMusicStartsTrack22AndLeaves160ForTheBlend) {
  HearMusicLevels(kStep2);
  image().F32(addr::kFloat82014150, kStep);
  const GuestAddr f = Put(7);
  // Action 3 keeps step 0 open after its 128 fade frames, so the waiting frames can be checked
  // apart from the fade.
  actions_[f] = 3;
  WithTask<StageType63Task2>(0);
  EXPECT_EQ(N(), 128);
  for (int k = 0; k < 128; ++k) StepOnly<StageType63Task2>();
  EXPECT_EQ(music_levels_, MusicLevels(127, 0, kStep));
  EXPECT_EQ(Track(), 22);  // asked on the last fade frame, and again on every waiting frame
  for (int k = 0; k < 5; ++k) StepOnly<StageType63Task2>();
  EXPECT_EQ((std::tuple{Requested(), Track()}), (std::tuple{int16_t(0), 22}));
  actions_.erase(f);
  StepOnly<StageType63Task2>();
  EXPECT_EQ((std::tuple{As({0, 1, 2, 7}), int32_t(Window().targetHalfWidth), N()}),
            (std::tuple{std::vector<int32_t>{8, 8, 8, 8}, 0, 32}));
  // Step 1 on to 3 (never 2): action 4 and message 10.
  TaskAs<StageType63Task2>().results[StageType63Task2::kSlot7] = 1;
  EXPECT_EQ(StepsIn<StageType63Task2>(1), 32);
  EXPECT_EQ(Requested(), 3);
  EXPECT_EQ(A(7), 4);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{10});
  // B is set to 9 beforehand, so the 0 found after the step must have been written by it.
  Command(7, 4, 9);
  StepOnly<StageType63Task2>();
  EXPECT_EQ((std::tuple{A(7), B(7), N()}), (std::tuple{10, 0, 112}));
  music_levels_.clear();
  EXPECT_EQ(StepsIn<StageType63Task2>(4), 112);
  EXPECT_EQ(music_levels_, MusicLevels(111, 0, kStep2));
  EXPECT_EQ((std::tuple{Track(), A(7), N()}), (std::tuple{11, 3, 48}));
  const size_t displays = Displays();
  // The 160 left in the counter is not used by this task. It is where phase 1's blend starts
  // counting once slot 7 is empty.
  EXPECT_EQ(StepsIn<StageType63Task2>(5), 48);
  EXPECT_EQ((std::tuple{Requested(), N(), Displays(), int(State().stageEvent)}),
            (std::tuple{int16_t(6), 160, displays + 1, 0}));
}

TEST_F(Type63Test, Event2sLastStepWaitsForItsOpponent) {
  WithTask<StageType63Task2>(5);
  // Slot 7 is empty here, so the step may not complete: the counter stays at 1 through all four
  // calls and the wait is logged once.
  Block().tickCountdown = 1;
  for (int k = 0; k < 4; ++k) StepOnly<StageType63Task2>();
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(5), 1}));
  EXPECT_EQ(logs().Count("event 2's last step waits"), 1u);
}

TEST_F(Type63Test, Event3FadesWithCue1056MarksTheKindsAndCloses) {
  HearMusicLevels(kStep2);
  HearSoundEffects();
  image().F32(addr::kFloat82014150, kStep);
  // Each kind's two-byte progress code is set to the kind number itself, so the marks for 51 and
  // 47 cannot be confused at the end.
  for (uint32_t kind : {51u, 47u}) image().U16(kKindProgressCodes + 2 * kind, uint16_t(kind));
  State().difficulty = 1;
  WithTask<StageType63Task3>(0);
  for (int k = 0; k < 112; ++k) {
    StepOnly<StageType63Task3>();
    // The cue plays on the 56th of the 112 frames, with the counter halfway at 56, and must not
    // repeat.
    EXPECT_EQ(Sounds().size(), k >= 55 ? 1u : 0u) << k;
  }
  EXPECT_EQ(Sounds(), std::vector<int32_t>{1056});
  EXPECT_EQ(music_levels_, MusicLevels(111, 0, kStep));
  EXPECT_EQ(Requested(), 1);
  EXPECT_EQ(
      (std::tuple{int32_t(View().scrollLeft), int32_t(View().scrollRight), As({0, 1, 2}), N()}),
      (std::tuple{0, 0x70000000, std::vector<int32_t>{8, 8, 8}, 8}));
  EXPECT_EQ(StepsIn<StageType63Task3>(1), 8);
  EXPECT_EQ((std::tuple{As({1, 2}), N()}), (std::tuple{std::vector<int32_t>{4, 4}, 96}));
  EXPECT_EQ(StepsIn<StageType63Task3>(2), 96);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{8});
  Busy();
  // A hundred frames with a message pending leave the counter at 64. Only after the message is
  // taken do the 64 frames run.
  for (int k = 0; k < 100; ++k) StepOnly<StageType63Task3>();
  EXPECT_EQ((std::tuple{Requested(), N()}), (std::tuple{int16_t(3), 64}));  // counts only idle
  TakeMessages();
  EXPECT_EQ(StepsIn<StageType63Task3>(3), 64);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{9});
  // Planted just before the step that shifts it. The result is 1280 + 256 = 1536, approached at
  // 0x20000, or 2.0 per frame.
  Window().targetCentre = kCentre;
  StepOnly<StageType63Task3>();
  EXPECT_EQ((std::tuple{As({0, 1, 2}), int32_t(Window().targetCentre),
                        int32_t(Window().centreSpeed), N()}),
            (std::tuple{std::vector<int32_t>{11, 11, 11}, kCentre + Fixed16(256), 0x20000, 192}));
  // Cleared first, so that the -1 found after the last step is known to be written by it.
  State().scriptByte945 = 0;
  EXPECT_EQ(StepsIn<StageType63Task3>(5), 192);
  EXPECT_TRUE(Marked(51));
  EXPECT_TRUE(Marked(47));
  EXPECT_EQ((std::tuple{int(State().scriptByte945), int(S().exitFadeCue), Requested(),
                        int(State().stageEvent)}),
            (std::tuple{-1, 1, int16_t(6), int(State().stageEvent)}));
}

}  // namespace
}  // namespace qf::test
