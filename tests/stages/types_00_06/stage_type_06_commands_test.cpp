// Stage type 6: the slot commands of its four events, and its controllers of kinds 49 and 50.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/numeric.h"
#include "stages/types_00_06/stage_type_06.h"
#include "stages/types_00_06/stage_type_06_controllers.h"
#include "tests/stages/support/stage_type_fixture.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// Drives the slot commands of stage type 6, and its two controllers, against fighters whose
// virtual calls are recorded instead of run. A test puts a fighter in a slot, writes a command A
// and its parameter B into the stage's block, calls RunSlotCommand once per simulated step, and
// checks the command that comes back, B, the fighter's body and the recorded calls. The controller
// tests reuse this setup but go through the controller's think slot. Recorded calls, canned
// answers and played sounds pile up within a test, so loops clear the calls or compare only the
// newest entries. Expected positions follow from the view edges set here, 100.0 and 1000.0.
class Type06Test : public StageTypeTest {
 protected:
  Type06Test() {
    MakeStage(StageType06::kVTable,
              {{GamePlayScene::kSlotCreateController, StageType06::CreateStageControllerAddress},
               {Stage::kSlotSetSlotValue, StageType06::RunSlotCommandAddress}});
    for (int32_t k = 0; k < 5; ++k) S().principalSlots[k] = k + 1;
    View().edgeLeft = Fixed16(100);
    View().edgeRight = Fixed16(1000);
    // These slots are hooked on top of the ones the base fixture already records. Until a test
    // sets an answer they return 0, so the motion gate reads 0 and no action counts as done.
    for (uint32_t slot : {Fighter::kSlotMotionGate, Fighter::kSlotActionDone,
                          Fighter::kSlotLeftFloor, Fighter::kSlotStepHook}) {
      Watch(slot);
    }
  }
  // Points one vtable entry, 4 bytes per slot, at a new fake that logs the call with its three
  // arguments. The answer is looked up when the call happens, not when the hook is installed, so a
  // test can change it between two runs.
  void Watch(uint32_t slot) {
    const GuestAddr fake = NextFakeAddress();
    Fake(fake, [this, slot](Guest g) {
      // The fighter has to be read from r3 first, because the same register carries the return
      // value written below.
      const GuestAddr f = g.ctx.r3.u32;
      slot_calls_.push_back({slot, f, g.ctx.r4.u32, g.ctx.r5.u32, g.ctx.r6.u32});
      auto it = answers_.find(slot);
      g.ctx.r3.u64 = it != answers_.end() ? it->second(f) : 0;
    });
    g().set_u32(vtable_ + 4 * slot, fake);
  }
  // Runs one step of the slot's command and returns the command now in force, or -1 for an empty
  // slot. The default role 255 gets none of the role-specific messages.
  int32_t Run(uint32_t slot, uint32_t role = 255) {
    return StageType06::RunSlotCommand(g(), stage_, int32_t(slot), role);
  }
  // Writes both words, so leaving out b resets B to 0 and drops what an earlier command left
  // there.
  void Command(uint32_t slot, int32_t a, int32_t b = 0) {
    Block().commands[slot] = a;
    Block().parameters[slot] = b;
  }
  // Coordinates are raw 16.16 values, so callers wrap whole units in Fixed16. The height,
  // position[1], is not set here.
  GuestAddr At(uint32_t slot, int32_t x, int32_t z = 0) {
    const GuestAddr f = Put(slot);
    O(f).body.position[0] = x;
    O(f).body.position[2] = z;
    return f;
  }
  int32_t X(GuestAddr f) { return O(f).body.position[0]; }
  void Action(uint32_t action) { AnswerConst(Fighter::kSlotActionNumber, action); }
  // Expects exactly one warp since the calls were last cleared. With none it returns an empty
  // record, so the caller's comparison fails instead of indexing an empty vector.
  SlotCall Warped(GuestAddr f) {
    const auto calls = CallsOf(Fighter::kSlotDepthMove);
    EXPECT_EQ(calls.size(), 1u);
    return calls.empty() ? SlotCall{} : calls[0];
  }
  // Leaves message 99 in the stage's window, which makes it occupied. The same id then shows up
  // first when the messages are taken.
  void Busy() { MessageWindow::PushMessage(g(), rex::AddrOf(stage_, &Stage::messageWindow), 99); }
};

// --- The frame ----------------------------------------------------------------------------------

TEST_F(Type06Test, EmptySlotsAndRestValuesDoNothing) {
  Command(4, 5, 3);
  // Slot 4 has no fighter yet: the answer is -1, and A and B keep their values so that the command
  // is still there when a fighter arrives.
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  // With a fighter present these values return themselves, leave B at 3 and make no recorded call.
  // The negative one shows that -2 is treated as a rest value too.
  for (int32_t a : {0, 1, 30, 40, 51, -2}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ(B(4), 3);
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type06Test, AWalkForASlotWithoutAPointLeavesTheFighterAndEnds) {
  // Slots 7 and 8 are filled so that an absent partner cannot be the reason the walks end; what
  // slot 5 lacks is a point of its own.
  At(7, Fixed16(500));
  At(8, Fixed16(600));
  const GuestAddr f = At(5, Fixed16(5));
  for (int32_t a : {13, 33, 34}) {
    Command(5, a, Fixed16(300));
    EXPECT_EQ(Run(5), 1) << a;
  }
  EXPECT_EQ((std::tuple{X(f), B(5)}), (std::tuple{Fixed16(5), Fixed16(300)}));
  EXPECT_TRUE(CallsOf(stage_fighter::kSlotMoveTo).empty());
  // Three commands hit the missing point but the message is logged once, so a command reissued in
  // play does not flood the log.
  EXPECT_EQ(logs().Count("has no point for"), 1u);
}

TEST_F(Type06Test, CommandsOnAnotherSlotsAbsentFighterStayPending) {
  struct Case {
    int32_t a;
    // The slot whose fighter the command depends on, and which is left empty for the case.
    uint32_t slot, needs;
  };
  const Case cases[] = {{13, 0, 8}, {16, 1, 8}, {17, 7, 8}, {18, 7, 8}, {23, 10, 9}, {28, 9, 10},
                        {33, 0, 7}, {34, 1, 7}, {37, 8, 7}, {42, 8, 9}, {47, 1, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    // Empties the four slots, then fills those that are neither the needed one nor the commanded
    // one. Only one dependency is therefore missing, and leftovers from the previous case cannot
    // satisfy it.
    for (uint32_t s : {7u, 8u, 9u, 10u}) PlaceInSlot(s, 0);
    for (uint32_t s : {7u, 8u, 9u, 10u}) {
      if (s != c.needs && s != c.slot) At(s, Fixed16(400));
    }
    const GuestAddr f = At(c.slot, Fixed16(5));
    slot_calls_.clear();
    Command(c.slot, c.a, 6);
    // Pending means the same command comes back with B still 6 and the fighter unmoved, so the
    // command can go ahead once the other fighter appears.
    EXPECT_EQ(Run(c.slot), c.a);
    EXPECT_EQ((std::tuple{X(f), B(c.slot)}), (std::tuple{Fixed16(5), 6}));
    EXPECT_TRUE(SlotOrder().empty());
  }
}

// --- Events 1 and 3 -----------------------------------------------------------------------------

TEST_F(Type06Test, ThePlacementAtTheLeftEdgeAfterItsDelay) {
  for (uint32_t slot : {1u, 2u}) {
    const GuestAddr f = At(slot, Fixed16(700));
    Command(slot, 4, 8);
    // With B at 8, seven runs only count down and the eighth both places the fighter and moves on
    // to command 5.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Run(slot), 4);
    EXPECT_EQ(X(f), Fixed16(700));
    EXPECT_EQ(Run(slot), 5);
    // Slot 1 lands on the left edge itself, 100.0. Slot 2 lands 64.0 outside it, at 36.0.
    EXPECT_EQ(X(f), slot == 2 ? Fixed16(36) : Fixed16(100));
    EXPECT_EQ(B(slot), 96);
  }
}

TEST_F(Type06Test, TheWalkRightOfRole0WaitsItsDelayWhileTheViewFollows) {
  const GuestAddr f = At(0, Fixed16(300));
  Command(0, 5, 3);
  for (int i = 0; i < 3; ++i) {
    // Cleared before the run so that a held direction can only come from this step.
    F(f).input.pad.held = 0;
    EXPECT_EQ(Run(0, 0), 5);
    // The view is aimed 128.0 ahead of the fighter during the delay: 300.0 + 128.0 = 428.0.
    EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(428));
    EXPECT_EQ(F(f).input.pad.held, 0u);
  }
  // B = 3 gave three waiting calls; the fourth presses the pad bit 0x08 and the walk begins.
  EXPECT_EQ(Run(0, 0), 5);
  EXPECT_EQ(F(f).input.pad.held, 0x08u);
  // Any other role walks at once and leaves B alone; from action 22 it sets off at 1.5.
  const GuestAddr g2 = At(2, Fixed16(300));
  // Reset so that a change would show: the view follows role 0, and role 2 must leave the target
  // at 0.
  Window().targetCentre = 0;
  Action(22);
  Command(2, 5, 3);
  EXPECT_EQ(Run(2, 2), 5);
  EXPECT_EQ((std::tuple{B(2), int32_t(Window().targetCentre)}), (std::tuple{3, 0}));
  EXPECT_EQ(F(g2).input.pad.held, 0x08u);
  // 0x18000 is 1.5 in 16.16. The walk is also started as action 2, because action 22 is not
  // already a walk.
  EXPECT_EQ(int32_t(O(g2).body.velocity[0]), 0x18000);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{2}));
}

TEST_F(Type06Test, TheWaitForTheShake) {
  const GuestAddr f = At(3, Fixed16(500), Fixed16(96));
  Command(3, 9);
  EXPECT_EQ(Run(3), 1) << "off line 0: done while the counter is still";
  EXPECT_TRUE(SlotOrder().empty());
  O(f).body.position[2] = 0;
  Command(3, 9);
  EXPECT_EQ(Run(3), 9);
  g().ref<CountdownRecord>(GetPlayCounters(g())).displacement = 3;
  EXPECT_EQ(Run(3), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).at(0).r4, 4u);
  // The view aims 48.0 to the left of the fighter: 500.0 - 48.0 = 452.0.
  EXPECT_EQ(int32_t(Window().targetCentre), Fixed16(452));
}

TEST_F(Type06Test, TheDropInAndTheLanding) {
  HearSoundEffects();
  const GuestAddr f = At(3, Fixed16(500));
  const GuestAddr rec = NewKindRecord(f);
  Kind(rec).plain.jumpSpeedAlong = 0x12345;
  Command(3, 10);
  EXPECT_EQ(Run(3), 11);
  // 0xFE000000 is -512.0. Heights grow downwards, so the fighter starts far above the floor.
  EXPECT_EQ(int32_t(O(f).body.position[1]), int32_t(0xFE000000));
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), 0x12345);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{Fighter::kSlotLeftFloor}));
  // Without a kind record the speed is 0.
  O(f).actor.descriptor = 0;
  Command(3, 10);
  EXPECT_EQ(Run(3), 11);
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), 0);
  // familyWord serves as the floor height here. At -21.0 the fighter is still one unit above the
  // floor and keeps falling; at exactly -20.0 it has landed, since the comparison includes
  // equality.
  O(f).body.familyWord = uint32_t(Fixed16(-20));
  O(f).body.position[1] = Fixed16(-21);
  EXPECT_EQ(Run(3), 11);
  EXPECT_TRUE(PlayedIds().empty());
  O(f).body.position[1] = Fixed16(-20);
  EXPECT_EQ(Run(3), 1);
  // The landing starts the shake through the countdown in the play counters. That is the same
  // record whose displacement command 9 waits on.
  EXPECT_EQ(g().ref<CountdownRecord>(GetPlayCounters(g())).countdown, 64);
}

TEST_F(Type06Test, TheCountdownsAndTheWarpOut) {
  HearSoundEffects();
  const GuestAddr f = At(7, Fixed16(500), Fixed16(96));
  // B = 1 is used up in a single call, which finishes the fighter and moves to rest value 51.
  Command(7, 31, 1);
  EXPECT_EQ(Run(7), 51);
  EXPECT_EQ(O(f).finished, 1);
  O(f).finished = 0;
  // B = 0 does not count as expired: the command stays at 31 and the fighter remains, instead of
  // the counter passing below zero.
  Command(7, 31, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Run(7), 31);
  EXPECT_EQ(O(f).finished, 0);
  // 50: B is the warp's length less 8, at least 1.
  for (auto [walk, b] : {std::pair{30u, 22}, {4u, 1}}) {
    slot_calls_.clear();
    QuietCooldowns();
    AnswerConst(Fighter::kSlotDepthMove, walk);
    Command(7, 50);
    EXPECT_EQ(Run(7), 31);
    EXPECT_EQ(B(7), b);
    // The target is 256.0 beyond the right edge, 1000.0 + 256.0 = 1256.0, at the fighter's own
    // depth.
    EXPECT_EQ(Warped(f), (SlotCall{Fighter::kSlotDepthMove, f, uint32_t(Fixed16(1256)),
                                   uint32_t(Fixed16(96)), 0}));
  }
  EXPECT_EQ(Run(7), 51);
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{445, 543, 445, 543}));
}

TEST_F(Type06Test, TheWalksLeftOfBAndBesideSlot7EndFacingSlot7) {
  const GuestAddr seven = At(7, Fixed16(800), Fixed16(192));
  struct Case {
    int32_t a;
    uint32_t slot;
    int32_t x, z;
  };
  // Command 33 measures from B = 500.0: less 160.0, 96.0 and 64.0 for slots 0, 1 and 2. Command 34
  // measures from slot 7 at 800.0: 160.0 to the left, 96.0 to the right and 96.0 to the left, at
  // slot 7's depth of 192.0.
  const Case cases[] = {{33, 0, Fixed16(340), 0},
                        {33, 1, Fixed16(404), 0},
                        {33, 2, Fixed16(436), Fixed16(96)},
                        {34, 0, Fixed16(640), Fixed16(192)},
                        {34, 1, Fixed16(896), Fixed16(192)},
                        {34, 2, Fixed16(704), Fixed16(192)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "/" << c.slot);
    slot_calls_.clear();
    const GuestAddr f = At(c.slot, 0);
    // An answer of 1 means still walking, so the command must repeat. An answer of 0 means
    // arrived, and only then does it become 2.
    AnswerConst(stage_fighter::kSlotMoveTo, 1);
    Command(c.slot, c.a, Fixed16(500));
    EXPECT_EQ(Run(c.slot), c.a);
    AnswerConst(stage_fighter::kSlotMoveTo, 0);
    EXPECT_EQ(Run(c.slot), 2);
    EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).back(),
              (SlotCall{stage_fighter::kSlotMoveTo, f, uint32_t(c.x), uint32_t(c.z)}));
    // On arrival B changes meaning, from the reference point of the walk to the x of slot 7 that
    // command 2 takes over.
    EXPECT_EQ(B(c.slot), X(seven));
  }
}

TEST_F(Type06Test, StandingAndAction3) {
  const GuestAddr f = At(8, 0);
  Command(8, 7);
  EXPECT_EQ(Run(8, 255), 1);
  // Slot 8 with role 255 goes through action 1 into 16, while slot 3 with role 2 below stops at
  // action 1. Both finish in one call.
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1, 16}));
  EXPECT_EQ(O(f).actor.command, 1);
  slot_calls_.clear();
  At(3, 0);
  Command(3, 7);
  EXPECT_EQ(Run(3, 2), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1}));
  // Action 3 is started only if it is not already running, so a fighter reported in action 3
  // starts nothing while one in 16 starts it once.
  for (auto [action, starts] : {std::pair{3u, 0u}, {16u, 1u}}) {
    slot_calls_.clear();
    Action(action);
    Command(8, 6);
    EXPECT_EQ(Run(8), 1);
    EXPECT_EQ(ActionsStarted().size(), starts);
  }
  EXPECT_EQ(O(f).actor.command, 2);
}

TEST_F(Type06Test, TheLeaveToTheLeftEndsInOneWithTheFighterFinished) {
  // The exit bound is 64.0 left of the edge, 100.0 - 64.0 = 36.0, and reaching it exactly is
  // enough. The pose is still set on that final run, hence two pose calls for two runs.
  const GuestAddr f = At(9, Fixed16(37));
  Command(9, 12);
  EXPECT_EQ(Run(9), 12);
  O(f).body.position[0] = Fixed16(36);
  EXPECT_EQ(Run(9), 1);
  EXPECT_EQ(O(f).finished, 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 2u);
}

// --- Events 2 and 4 -----------------------------------------------------------------------------

TEST_F(Type06Test, TheMessagesByRole) {
  struct Case {
    int32_t a;
    uint32_t role;
    bool busy;
    std::vector<uint32_t> ids;
  };
  // The role adds one message among the common ones; role 0 and role 255 add none. With the window
  // occupied, role 3 still sends its messages for command 14, while role 1, and role 5 for command
  // 49, send nothing.
  const Case cases[] = {
      {14, 3, false, {3, 7, 11, 14}}, {14, 3, true, {99, 3, 7, 11, 14}},
      {14, 1, false, {1, 6, 9, 14}},  {14, 1, true, {99}},
      {14, 5, false, {5, 8, 13, 14}}, {14, 0, false, {14}},
      {48, 0, false, {27, 33}},       {48, 255, false, {27, 33}},
      {48, 2, false, {27, 29, 33}},   {49, 255, false, {34, 40}},
      {49, 5, false, {34, 39, 40}},   {49, 5, true, {99}},
  };
  At(4, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "/" << c.role);
    // Drains what the previous case left, so that the ids compared below belong to this case
    // alone.
    TakeMessages();
    if (c.busy) Busy();
    Command(4, c.a);
    // The command completes with 1 even when the occupied window kept its messages out; they are
    // not retried later.
    EXPECT_EQ(Run(4, c.role), 1);
    EXPECT_EQ(TakeMessages(), c.ids);
  }
}

TEST_F(Type06Test, TheFormationBesideSlot8IsAtMost640Away) {
  const GuestAddr eight = At(8, Fixed16(1200));
  // Slot 0's point is 96.0 left of slot 8, at 1104.0. From 296.0 that is 808.0 away, so the target
  // is cut to 296.0 + 640.0 = 936.0. From 2000.0 it is 896.0 away and becomes 1360.0. From 1000.0
  // it is within reach and used as it is.
  for (auto [own, x] : {std::pair{Fixed16(296), Fixed16(936)},
                        {Fixed16(2000), Fixed16(1360)},
                        {Fixed16(1000), Fixed16(1104)}}) {
    slot_calls_.clear();
    const GuestAddr f = At(0, own);
    Command(0, 13);
    EXPECT_EQ(Run(0), 2);
    EXPECT_EQ(CallsOf(stage_fighter::kSlotMoveTo).at(0).r4, uint32_t(x));
    EXPECT_EQ(B(0), X(eight));
    (void)f;
  }
  // The other two points.
  for (auto [slot, x, z] :
       {std::tuple{1u, Fixed16(1072), Fixed16(96)}, {2u, Fixed16(1136), Fixed16(192)}}) {
    slot_calls_.clear();
    At(slot, Fixed16(1000));
    Command(slot, 13);
    EXPECT_EQ(Run(slot), 2);
    const SlotCall call = CallsOf(stage_fighter::kSlotMoveTo).at(0);
    EXPECT_EQ((std::tuple{int32_t(call.r4), int32_t(call.r5)}), (std::tuple{x, z}));
  }
}

TEST_F(Type06Test, TheApproachWalksOn15CallsOnceNearAndThenStands) {
  const GuestAddr eight = At(8, Fixed16(1200));
  const GuestAddr f = At(1, Fixed16(1000));
  Action(1);
  Command(1, 16, 0);
  // At 200.0 from slot 8 the fighter is not near: B is refilled to 15 and it walks at 0x14000,
  // which is 1.25.
  EXPECT_EQ(Run(1), 16);
  EXPECT_EQ(B(1), 15);
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), 0x14000);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{2}));
  O(f).body.position[0] = Fixed16(1008);  // 192.0 behind: near
  Action(2);
  // Once near, the 15 calls spend B down to 0 while the walk goes on. The call after that starts
  // the standing action and turns to slot 8.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Run(1), 16);
  EXPECT_EQ(B(1), 0);
  slot_calls_.clear();
  EXPECT_EQ(Run(1), 16);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1}));
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4, uint32_t(X(eight)));
  // Standing in action 17, slots but 0 raise +249.
  Action(17);
  EXPECT_EQ(Run(1), 16);
  EXPECT_EQ(O(f).actor.bytes249[0], 1);
}

TEST_F(Type06Test, TheWarpsBesideTheEventsFighters) {
  HearSoundEffects();
  At(7, Fixed16(700), Fixed16(192));
  At(8, Fixed16(800));
  At(9, Fixed16(900));
  struct Case {
    int32_t a;
    uint32_t slot;
    int32_t x, z, word;
    int32_t result, b;
    std::vector<int32_t> sounds;
  };
  // The x values are offsets from the anchor. Command 17 is slot 8 plus 16.0, and 18 is slot 8
  // less 40.0. Command 23 is slot 9 less 96.0, 8.0 and 32.0 for slots 10, 11 and 12. Command 37 is
  // slot 7 plus 16.0, at slot 7's depth. Command 45 is the right edge plus 256.0, and 47 is slot 8
  // less 256.0 or 128.0. Where b is 6 the command must leave the parameter alone.
  const Case cases[] = {
      {17, 3, Fixed16(816), 0, 40, 25, 6, {445, 543}},
      {18, 3, Fixed16(760), Fixed16(48), 64, 1, 6, {}},
      {23, 10, Fixed16(804), Fixed16(48), 48, 24, Fixed16(900), {445, 925}},
      {23, 11, Fixed16(892), Fixed16(48), 64, 25, 6, {}},
      {23, 12, Fixed16(868), Fixed16(48), 72, 25, 6, {}},
      {37, 3, Fixed16(716), Fixed16(192), 0, 38, 8, {991, 543}},
      {45, 3, Fixed16(1256), Fixed16(48), 0, 46, 6, {445, 545}},
      {47, 0, Fixed16(544), 0, 0, 2, Fixed16(800), {}},
      {47, 2, Fixed16(672), Fixed16(96), 0, 2, Fixed16(800), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "/" << c.slot);
    const size_t heard = Played().size();
    slot_calls_.clear();
    QuietCooldowns();
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(48));
    // The value 9 serves as a marker: only command 37 puts the fighter on layer 0, and the other
    // cases must leave it.
    O(f).body.drawLayer = 9;
    Command(c.slot, c.a, 6);
    EXPECT_EQ(Run(c.slot), c.result);
    EXPECT_EQ(A(c.slot), c.result);
    EXPECT_EQ(Warped(f), (SlotCall{Fighter::kSlotDepthMove, f, uint32_t(c.x), uint32_t(c.z),
                                   uint32_t(c.word)}));
    EXPECT_EQ(B(c.slot), c.b);
    const std::vector<int32_t> heard_now = PlayedIds();
    // The list of played ids covers the whole test, so the part before this case is skipped.
    EXPECT_EQ(std::vector<int32_t>(heard_now.begin() + long(heard), heard_now.end()), c.sounds);
    EXPECT_EQ(O(f).body.drawLayer, c.a == 37 ? 0 : 9);
  }
  // 23 for a slot outside 10 .. 12, and 47 for one outside 0 .. 2: no warp.
  for (auto [a, slot, result] : {std::tuple{23, 13u, 24}, {47, 5u, 2}}) {
    slot_calls_.clear();
    At(slot, 0);
    Command(slot, a);
    // A slot without a place of its own still moves on to the next command, so the event cannot
    // hang on it.
    EXPECT_EQ(Run(slot), result);
    EXPECT_TRUE(CallsOf(Fighter::kSlotDepthMove).empty());
  }
}

TEST_F(Type06Test, TheRideEndsWithItsMount) {
  const GuestAddr mount = At(9, Fixed16(640));
  O(mount).body.position[1] = Fixed16(-4);
  const GuestAddr f = At(8, 0);
  Command(8, 42);
  EXPECT_EQ(Run(8), 43);
  // The rider takes the mount's x and sits 16.0 above it: -4.0 - 16.0 = -20.0. Its layer is set to
  // 2 in the same step.
  EXPECT_EQ((std::tuple{X(f), int32_t(O(f).body.position[1]), int16_t(O(f).body.drawLayer)}),
            (std::tuple{Fixed16(640), Fixed16(-20), int16_t(2)}));
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{100}));
  Command(8, 44);
  // Moving the mount between two runs shows that the position is copied again on a later run of
  // command 44, not just once at mounting.
  O(mount).body.position[0] = Fixed16(700);
  EXPECT_EQ(Run(8), 44);
  EXPECT_EQ(X(f), Fixed16(700));
  // Losing the mount ends command 44 and finishes the rider. Command 42, by contrast, stays
  // pending while slot 9 is empty.
  PlaceInSlot(9, 0);
  EXPECT_EQ(Run(8), 51);
  EXPECT_EQ(O(f).finished, 1);
}

TEST_F(Type06Test, TheStandingWaitOfCommand38CountsOnlyWhileIdle) {
  const GuestAddr f = At(7, 0);
  Action(3);
  // B = 1 would expire on this call if it counted, but action 3 is not an idle action, so B stays
  // at 1 until action 16 is reported.
  Command(7, 38, 1);
  EXPECT_EQ(Run(7), 38);
  EXPECT_EQ(B(7), 1);
  Action(16);
  EXPECT_EQ(Run(7), 39);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(CallsOf(Fighter::kSlotStepHook).size(), 1u);
  // 39 waits for the action's end, then 107 and the fall; 40 does nothing.
  EXPECT_EQ(Run(7), 39);
  AnswerConst(Fighter::kSlotActionDone, 1);
  // Facing is set to 1 beforehand so that the turn to 0 at the action's end is visible.
  O(f).body.facing = 1;
  EXPECT_EQ(Run(7), 40);
  EXPECT_EQ(O(f).body.facing, 0);
  EXPECT_EQ(CallsOf(Fighter::kSlotFallStarted).at(0).r4, 2u);
  EXPECT_EQ(Run(7), 40);
}

TEST_F(Type06Test, TheExitsToTheRight) {
  // The bounds lie 80.0 and 192.0 past the right edge of 1000.0. The fighter starts one raw step,
  // 1/65536, short of the bound and must stay; exactly on the bound it leaves.
  for (auto [a, bound] : {std::pair{20, Fixed16(1080)}, {21, Fixed16(1080)}, {46, Fixed16(1192)}}) {
    SCOPED_TRACE(a);
    const GuestAddr f = At(9, bound - 1);
    Action(22);
    Command(9, a);
    EXPECT_EQ(Run(9), a);
    O(f).body.position[0] = bound;
    EXPECT_EQ(Run(9), 51);
    EXPECT_EQ(O(f).finished, 1);
    if (a != 46) {
      EXPECT_EQ(O(f).small.boxLists, 255);
    }
  }
}

TEST_F(Type06Test, TheDelayedDashAndTheCountdownToAction53) {
  HearSoundEffects();
  const GuestAddr f = At(3, 0);
  Action(5);
  Command(3, 26, 2);
  EXPECT_EQ(Run(3), 26);
  // While action 5 is reported the two delay calls keep the fighter facing the right edge and
  // raise the byte at +249. The dash, action 64 at 1.5, starts on the third call, with action 16
  // reported.
  EXPECT_EQ(Run(3), 26);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4, uint32_t(Fixed16(1000)));
  EXPECT_EQ(O(f).actor.bytes249[0], 1);
  Action(16);
  EXPECT_EQ(Run(3), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{64}));
  EXPECT_EQ(int32_t(O(f).body.velocity[0]), 0x18000);
  // 29: B frames facing the view's centre, then action 53 once, then the fall from frame 2.
  slot_calls_.clear();
  View().centreX = Fixed16(321);
  Command(3, 29, 1);
  EXPECT_EQ(Run(3), 29);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4, uint32_t(Fixed16(321)));
  EXPECT_EQ(Run(3), 29);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{1, 53}));
  // Two calls of command 29 give this one sound, and the dash before it played none.
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{826}));
  Action(53);
  // The motion gate's answer acts as the frame number here; frame 2 of action 53 triggers the fall
  // while the command itself stays at 29.
  AnswerConst(Fighter::kSlotMotionGate, 2);
  EXPECT_EQ(Run(3), 29);
  EXPECT_EQ(CallsOf(Fighter::kSlotFallStarted).size(), 1u);
}

// --- The controllers -----------------------------------------------------------------------------

class Type06ControllerTest : public Type06Test {
 protected:
  static constexpr GuestAddr kKind34Constructor = 0x8256CDA0;

  Type06ControllerTest() {
    Mode(0);
    Watch(Fighter::kSlotJumpOver);
    // The kind-34 fighter is not built: a stand-in at its address.
    Fake(kKind34Constructor, [this](Guest g) {
      const GuestAddr f = g.ctx.r3.u32;
      // Returning 0 imitates a construction that failed, which lets a test follow the hand-over
      // without a new fighter.
      if (!kind34_built_) {
        g.ctx.r3.u64 = 0;
        return;
      }
      Fighter::Construct(g, f);
      // Written after Construct so that the recording table is the one left in the object; the new
      // fighter's virtual calls are then logged like those of the others.
      g.set_u32(f, vtable_);
      g.ctx.r3.u64 = f;
    });
    // The classes' image tables: their own slots, and the base slots the watch step calls,
    // recorded.
    image().U32(StageType06Controller49::kVTable + 4 * FighterController::kSlotThink,
                StageType06Controller49::UpdateAddress);
    image().U32(StageType06Controller49::kVTable + 4 * StageController::kSlotStep,
                StageType06Controller49::RunStateAddress);
    image().U32(StageType06Controller50::kVTable + 4 * FighterController::kSlotThink,
                StageType06Controller50::UpdateAddress);
    image().U32(StageType06Controller50::kVTable + 4 * StageController::kSlotStep,
                StageType06Controller50::RunStateAddress);
    for (GuestAddr table : {StageType06Controller49::kVTable, StageType06Controller50::kVTable}) {
      for (uint32_t slot : {2u, 3u, 5u, 6u}) {
        const GuestAddr fake = NextFakeAddress();
        Fake(fake, [this, slot](Guest g) {
          // Logged apart from the fighter calls, because r3 holds a controller here and slot
          // numbers of the two tables would otherwise be mixed up.
          controller_calls_.push_back({slot, g.ctx.r3.u32, 0});
          g.ctx.r3.u64 = 0;
        });
        image().U32(table + 4 * slot, fake);
      }
    }
  }
  // Puts a fighter in slot 7 and lets the factory make a controller of the given kind for it. f_
  // and c_ are overwritten, so a second call in the same test leaves the first pair behind. The
  // gauge decides whether the first Think already leaves the watch state.
  GuestAddr Controlled(uint32_t kind, int16_t gauge = 100, int16_t max = 100) {
    f_ = At(7, Fixed16(500));
    O(f_).actor.gaugeA = gauge;
    O(f_).actor.gaugeAMax = max;
    c_ = ControllerFactory(g(), f_, kind);
    return c_;
  }
  FighterController& C() { return g().ref<FighterController>(c_); }
  // Goes through the vtable rather than calling the update directly, so the test also covers the
  // table entry.
  void Think() { rex::CallVirtual<void>(g(), c_, FighterController::kSlotThink); }
  std::vector<uint32_t> BaseSlots() {
    std::vector<uint32_t> out;
    for (const auto& c : controller_calls_) out.push_back(c.slot);
    return out;
  }
  GuestAddr f_ = 0, c_ = 0;
  bool kind34_built_ = true;
};

TEST_F(Type06ControllerTest, TheMakerAnswersKinds49And50Only) {
  // The stage's maker answers 0 for a kind that is not its own.
  EXPECT_EQ(StageType06::CreateStageController(g(), stage_, 48), 0u);
  ASSERT_NE(Controlled(49), 0u);
  EXPECT_EQ(g().u32(c_), StageType06Controller49::kVTable);
  EXPECT_EQ(g().ref<StageType06Controller49>(c_).stage, stage_);
  ASSERT_NE(Controlled(50), 0u);
  EXPECT_EQ(g().u32(c_), StageType06Controller50::kVTable);
  EXPECT_EQ(g().ref<StageType06Controller50>(c_).stage, stage_);
}

TEST_F(Type06ControllerTest, WithoutMemoryNoControllerIsMade) {
  heap().FailAll(true);
  // A failed allocation must come back as address 0, with nothing constructed on it.
  EXPECT_EQ(StageType06::CreateStageController(g(), stage_, 50), 0u);
  heap().FailAll(false);
}

// parameter holds the controller's state: 1 is the watch and 2 what follows once the gauge is down
// to a quarter.
TEST_F(Type06ControllerTest, TheWatchPicksATargetFreezesDuringEventsAndWaitsForAQuarter) {
  for (uint32_t kind : {49u, 50u}) {
    SCOPED_TRACE(kind);
    controller_calls_.clear();
    Controlled(kind, 26, 100);
    At(1, Fixed16(600));  // an opponent in view
    // A differing team makes slot 1 an opponent and so a candidate for the target.
    O(SlotFighter(g(), 1)).actor.teamB = 1;
    // During an event the state still becomes 1 but the timer stays at 0, so no target is picked
    // until the event number returns to 0.
    Event(2);
    Think();
    EXPECT_EQ(C().parameter, 1);
    EXPECT_EQ(int32_t(C().viewTargetTimer), 0);
    Event(0);
    Think();
    const int32_t timer = C().viewTargetTimer;
    // The interval is chosen within a range, so only its limits are checked; the next Think must
    // then take exactly 1 off.
    EXPECT_GE(timer, 256);
    EXPECT_LE(timer, 1278);
    Think();
    EXPECT_EQ(int32_t(C().viewTargetTimer), timer - 1);
    EXPECT_EQ(C().parameter, 1) << "26 of 100";
    // The target's slot while one is held, then the nearest opponent's (kind 50: 6, then 5).
    const bool held = HandleGet(g(), rex::AddrOf(c_, &FighterController::target)) != 0;
    std::vector<uint32_t> expected;
    if (held) expected.push_back(kind == 49 ? 3u : 2u);
    expected.push_back(6);
    if (kind == 50) expected.push_back(5);
    const std::vector<uint32_t> slots = BaseSlots();
    // Earlier Think calls logged base slots as well, so only the tail, as long as the expected
    // list, is compared.
    EXPECT_EQ(std::vector<uint32_t>(slots.end() - long(expected.size()), slots.end()), expected);
    O(f_).actor.gaugeA = 25;
    Think();
    EXPECT_EQ(C().parameter, 2) << "25 of 100";
  }
  // A maximum of 102: the quarter is 25.
  Controlled(50, 26, 102);
  Think();
  EXPECT_EQ(C().parameter, 1);
  O(f_).actor.gaugeA = 25;
  Think();
  EXPECT_EQ(C().parameter, 2);
  EXPECT_EQ(O(f_).actor.gaugeA, 25);
  EXPECT_EQ(int32_t(C().viewTargetTimer), 512);
}

TEST_F(Type06ControllerTest, Kind49JumpsAwayBouncesAndHandsOverOnTheThirdBounce) {
  HearSoundEffects();
  Controlled(49, 25, 100);
  O(f_).body.position[2] = Fixed16(96);
  O(f_).body.facing = 1;
  O(f_).body.scale = 256;
  // At 25 of 100 a single Think passes the watch and jumps: action 27 with 0xFFF80000, which is
  // -8.0, upwards.
  Think();
  EXPECT_EQ(C().parameter, 2);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{27}));
  EXPECT_EQ(int32_t(O(f_).body.velocity[1]), int32_t(0xFFF80000));
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{340, 482}));
  // The bounces: 3.0 down becomes 7.0 up, 9.0 down stays 9.0 up, the third hands over.
  struct Bounce {
    int32_t down, up;
    std::vector<int32_t> sounds;
  };
  const Bounce bounces[] = {{Fixed16(3), Fixed16(-7), {478, 483}},
                            {Fixed16(9), Fixed16(-9), {479, 484}},
                            {Fixed16(1), Fixed16(-1), {480, 485}}};
  // Kept 1.0 below the floor for the whole loop, so a downward speed is all that is needed to make
  // a Think count as a bounce.
  O(f_).body.position[1] = Fixed16(1);
  for (const Bounce& b : bounces) {
    const size_t heard = Played().size();
    O(f_).body.velocity[1] = b.down;
    Think();
    // The rebound is the fall speed reversed, but at least 7.0: 3.0 gives -7.0 and 9.0 gives -9.0.
    // The third bounce keeps its 1.0 because it hands over instead of jumping on.
    EXPECT_EQ(int32_t(O(f_).body.velocity[1]), b.up);
    const std::vector<int32_t> heard_now = PlayedIds();
    EXPECT_EQ(std::vector<int32_t>(heard_now.begin() + long(heard), heard_now.end()), b.sounds);
  }
  EXPECT_EQ(int32_t(O(f_).body.scale), 250);
  EXPECT_EQ(O(f_).finished, 1);
  EXPECT_EQ(C().parameter, 3);
  EXPECT_EQ(int32_t(C().viewTargetTimer), 768);
  // Slot 7 must now hold a different fighter, standing where the old one was and facing the same
  // way.
  const GuestAddr next = SlotFighter(g(), 7);
  ASSERT_NE(next, f_);
  EXPECT_EQ(
      (std::tuple{X(next), int32_t(O(next).body.position[1]), int32_t(O(next).body.position[2])}),
      (std::tuple{Fixed16(500), Fixed16(1), Fixed16(96)}));
  EXPECT_EQ((std::tuple{O(next).actor.gaugeFloorOn, O(next).small.boxLists, O(next).body.facing}),
            (std::tuple{uint8_t(1), uint8_t(255), uint8_t(1)}));
  const GuestAddr nc = HandleGet(g(), rex::AddrOf(next, &GameObject::controlLink));
  ASSERT_NE(nc, 0u);
  EXPECT_EQ(g().u32(nc), StageType06Controller49::kVTable);
  // The new fighter's controller starts straight in state 3, the entrance, with its own timer of
  // 256, while the old controller is left with 768.
  EXPECT_EQ(g().ref<FighterController>(nc).parameter, 3);
  EXPECT_EQ(int32_t(g().ref<FighterController>(nc).viewTargetTimer), 256);
}

TEST_F(Type06ControllerTest, AFailedHandOverStillEndsTheOldFighter) {
  kind34_built_ = false;
  Controlled(49);
  C().parameter = 2;
  // Two bounces are already counted, so the next one is the third and triggers the hand-over at
  // once.
  g().ref<StageType06Controller49>(c_).bounces = 2;
  O(f_).body.position[1] = Fixed16(1);
  O(f_).body.velocity[1] = Fixed16(1);
  Think();
  EXPECT_EQ(O(f_).finished, 1);
  EXPECT_EQ(C().parameter, 3);
  // With no replacement built the slot keeps the old fighter, which is nevertheless finished, so
  // the sequence cannot repeat itself.
  EXPECT_EQ(SlotFighter(g(), 7), f_);
}

TEST_F(Type06ControllerTest, Kind49sEntranceThenItFollowsSlot8) {
  Controlled(49, 1, 160);
  C().parameter = 3;
  C().viewTargetTimer = 2;
  O(f_).body.position[2] = 0;
  Think();
  // A 16th of 160 is 10, so a gauge of 1 is raised to 10.
  EXPECT_EQ(O(f_).actor.gaugeA, 10) << "floored at a 16th";
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{27}));
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).at(0).r4, uint32_t(0x7000000));
  // 0x600000 is 96.0. Starting from depth 0 and spread over 40 steps it gives 2.4 per step.
  EXPECT_EQ(int32_t(O(f_).body.velocity[2]), 0x600000 / 40);
  EXPECT_EQ(int32_t(O(f_).body.acceleration[2]), 0x600000);
  EXPECT_EQ(O(f_).actor.command, 18);
  EXPECT_EQ(C().parameter, 3);
  // The timer was set to 2 and loses 1 per Think, so the second call ends the entrance and state 4
  // begins.
  Think();
  EXPECT_EQ(C().parameter, 4);
  // On top of slot 8's fighter the floor is its top (half its kind's height up).
  const GuestAddr eight = At(8, Fixed16(500) + 0x7FFF);
  Kind(NewKindRecord(eight)).height = Fixed16(40);
  O(f_).body.position[1] = Fixed16(-30);
  slot_calls_.clear();
  Think();
  // Half of the height 40.0 above the ground is -20.0, and the fighter at -30.0 is still above
  // that top. With slot 8 moved to 8.0 away the floor goes back to 0.
  EXPECT_EQ(int32_t(O(f_).body.familyWord), Fixed16(-20));
  EXPECT_EQ(CallsOf(Fighter::kSlotJumpOver).size(), 1u);
  EXPECT_EQ(int32_t(O(f_).body.velocity[0]), 0x1C000);
  O(eight).body.position[0] = Fixed16(508);
  O(f_).body.position[1] = Fixed16(-10);
  Think();
  EXPECT_EQ(int32_t(O(f_).body.familyWord), 0);
  // Slot 8 gone: the fighter is finished.
  PlaceInSlot(8, 0);
  Think();
  EXPECT_EQ(O(f_).finished, 1);
}

TEST_F(Type06ControllerTest, Kind50SeeingAction114EndsInOneCall) {
  const GuestAddr partner = At(12, 0);
  O(partner).actor.carriedCounter = 50;
  Controlled(50, 25, 100);
  // The contact partner is one entry of the handle array inside the actor record, so its guest
  // address is the record's offset plus the entry's index times the handle size.
  HandleRelease(g(),
                rex::AddrOf(f_, &GameObject::actor) + offsetof(ActorRecord, handles) +
                    sizeof(Handle) * ActorRecord::kContactPartner,
                partner);
  Think();
  ASSERT_EQ(C().parameter, 2);
  Action(114);
  slot_calls_.clear();
  // One Think does the whole ending: the gauge goes to 0, action 101 starts, the partner's counter
  // drops by 20 from 50 to 30, and the timer is cleared.
  Think();
  EXPECT_EQ(C().parameter, 3);
  EXPECT_EQ(O(f_).actor.gaugeA, 0);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{101}));
  EXPECT_EQ(O(partner).actor.carriedCounter, 30);
  EXPECT_EQ(int32_t(C().viewTargetTimer), 0);
  // The end state set from outside drops the controller.
  C().parameter = 4;
  Think();
  EXPECT_EQ(C().dropped, 1);
}

TEST_F(Type06ControllerTest, Kind50sLastStandTimesOutInAction5) {
  Controlled(50, 25, 100);
  Think();
  // Written after the first Think, because entering state 2 sets the timer itself. With 2 left,
  // the first call below starts action 5 and stays in the state, and the second one ends it.
  C().viewTargetTimer = 2;
  Action(16);
  Think();
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{5}));
  EXPECT_EQ(C().parameter, 2);
  Action(5);
  O(f_).body.facing = 1;
  Think();
  EXPECT_EQ(C().parameter, 3);
  EXPECT_EQ(O(f_).body.facing, 0);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{5, 9}));
  EXPECT_EQ(O(f_).small.boxLists, 0);
  // A lost fighter drops it.
  PlaceInSlot(7, 0);
  // Emptying the slot is followed by clearing the controller's own handle, so that the controller
  // no longer reaches the fighter by either way and drops itself on the next Think.
  HandleRelease(g(), rex::AddrOf(c_, &FighterController::fighter), 0);
  Think();
  EXPECT_EQ(C().dropped, 1);
}

}  // namespace
}  // namespace qf::test
