// Stage type 50's slot command interpreter: the rest values, and commands 2 to 27 with their
// places, walks, messages, countdowns, the attack object of 17 and the fighters sent off.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/records/play_work.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/types_34_50/stage_type_50_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/fighters/fighter.h"

namespace qf::test {
namespace {

// Calls stage type 50's slot command interpreter once at a time and checks each answer. Command
// sets a slot's A, the command, and B, its argument; Run makes one call, and for a filled slot the
// answer is the command that stands next, so 1 or 4 shows a hand-over and the same number shows a
// wait. The fighters' virtual slots are fakes that log their arguments and return chosen answers.
// Starting an action is only logged, so a test sets actions_ itself to bring a command to its next
// step.
constexpr int32_t kCentre = Fixed16(1000);

// Adds three more logged fighter slots to the fixture and fixes the target centre, from which the
// expected places below are worked out.
class Type50CommandsTest : public Type50Test {
 protected:
  Type50CommandsTest() {
    Window().targetCentre = kCentre;
    for (uint32_t slot :
         {Fighter::kSlotActionDone, Fighter::kSlotEndStanding, Fighter::kSlotStepHook}) {
      Watch(slot);
    }
  }
  // Fighter slot `slot` recorded and answered as the fixture's watched ones.
  void Watch(uint32_t slot) {
    // Each watched slot gets its own fake address, because the lambda captures the slot number and
    // that is all that tells one logged call from another.
    const GuestAddr fake = NextFakeAddress();
    Fake(fake, [this, slot](Guest t) {
      // r3 carries the object on entry and the result on return, so the fighter is read out before
      // the answer overwrites it.
      const GuestAddr f = t.ctx.r3.u32;
      slot_calls_.push_back({slot, f, t.ctx.r4.u32, t.ctx.r5.u32, t.ctx.r6.u32});
      // The answer is looked up at call time, so a test can change it between two Runs; a slot
      // with no entry answers 0.
      const auto it = answers_.find(slot);
      t.ctx.r3.u64 = it != answers_.end() ? it->second(f) : 0;
    });
    // Table entries are 4 bytes wide, so slot 11 is replaced at byte 44. The table is shared by
    // the fixture's fighters, and Put can come before or after.
    g().set_u32(vtable_ + 4 * slot, fake);
  }
  // r4 and r5 are logged unsigned; the casts give back signed coordinates, which may be negative.
  std::tuple<int32_t, int32_t> Walk(const SlotCall& c) { return {int32_t(c.r4), int32_t(c.r5)}; }
  void Clear() { slot_calls_.clear(); }
};

TEST_F(Type50CommandsTest, EmptySlotsAnswerMinus1AndRestValuesAnswerThemselves) {
  // The answer for an empty slot is -1, but A and B keep 5 and 3, so the command is still there
  // for a fighter that arrives later.
  Command(4, 5, 3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  for (int32_t a : {0, 1, 28, 29, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{a, 3}));
  }
  // A rest value must not call any watched slot of the fighter.
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type50CommandsTest, Command2WaitsBTicksThenCrouchesAndStandsOnceSlot11SaysSo) {
  const GuestAddr f = Put(4);
  // Action 30 is neither idle nor the crouch, so the command has to start action 4 itself once the
  // wait is over.
  actions_[f] = 30;
  Command(4, 2, 3);
  for (int call = 0; call < 3; ++call) EXPECT_EQ(Run(4), 2);
  EXPECT_EQ((std::tuple{B(4), SlotOrder().size()}), (std::tuple{0, size_t(0)}));
  // The fourth call acts: crouch (action 4) with slot 253.
  EXPECT_EQ(Run(4), 2);
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{Fighter::kSlotStartAction, Fighter::kSlotStepHook}));
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{4});
  actions_[f] = 4;
  Clear();
  EXPECT_EQ(Run(4), 2);  // slot 11 answers 0
  EXPECT_TRUE(ActionsStarted().empty());
  // 0x100 is not zero as a word, but its low byte is, so the crouch must go on; the 1 below ends
  // it.
  AnswerConst(Fighter::kSlotActionDone, 0x100);  // only its low byte counts
  EXPECT_EQ(Run(4), 2);
  AnswerConst(Fighter::kSlotActionDone, 1);
  EXPECT_EQ(Run(4), 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{1});
}

TEST_F(Type50CommandsTest, Commands3To7CallTheirSlotsAndFinish) {
  const GuestAddr f = Put(4);
  Command(4, 3);
  EXPECT_EQ(Run(4), 1);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{Fighter::kSlotEndStanding});
  // 4: the turn toward B once idle.
  Clear();
  actions_[f] = 30;
  Command(4, 4, Fixed16(640));
  EXPECT_EQ(Run(4), 4);
  actions_[f] = stage_fighter::kIdleAction;
  EXPECT_EQ(Run(4), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX)[0].r4, uint32_t(Fixed16(640)));
  // 5 and 6 act only from action 1, and are consumed either way.
  for (int32_t action : {30, 1}) {
    Clear();
    actions_[f] = action;
    // 9 is a marker: when the fighter is in action 30 the field must still hold it, which shows
    // that the consumed command did nothing.
    O(f).actor.command = 9;
    Command(4, 5, Fixed16(320));
    EXPECT_EQ((std::tuple{Run(4), A(4)}), (std::tuple{1, 1}));
    EXPECT_EQ(ActionsStarted(), action == 1 ? std::vector<uint32_t>{1} : std::vector<uint32_t>{});
    EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).size(), action == 1 ? 1u : 0u);
    EXPECT_EQ(O(f).actor.command, action == 1 ? 1 : 9);
    Command(4, 6);
    EXPECT_EQ(Run(4), 1);
    EXPECT_EQ(O(f).actor.command, action == 1 ? 2 : 9);
  }
  Clear();
  Command(4, 7);
  EXPECT_EQ(Run(4), 1);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 4u);
}

// Expected places are offsets from the centre at 1000.0: slot 0 under command 8 stands at 904.0,
// and slot 10 under command 9 at 1256.0 with depth 96.0.
TEST_F(Type50CommandsTest, Commands8And9PlaceBySlotAroundTheTargetCentre) {
  const struct {
    int32_t command;
    uint32_t slot;
    int32_t x, z;
    uint8_t facing;
    std::vector<uint32_t> actions;
    uint8_t lists;
  } cases[] = {
      {8, 0, kCentre - Fixed16(96), 0, 0, {23}, 7},
      {8, 1, kCentre, 0, 0, {23}, 7},
      {8, 2, kCentre, Fixed16(96), 0, {23}, 7},
      {8, 5, Fixed16(3), Fixed16(4), 0, {23}, 7},  // no place of its own
      {9, 7, kCentre + Fixed16(64), 0, 1, {1}, 7},
      {9, 8, kCentre + Fixed16(112), 0, 1, {1}, 7},
      {9, 9, kCentre + Fixed16(64), 0, 1, {1}, 7},
      {9, 10, kCentre + Fixed16(256), Fixed16(96), 1, {}, 255},
      {9, 11, kCentre + Fixed16(304), Fixed16(96), 2, {}, 255},  // facing kept
      {9, 12, kCentre + Fixed16(304), Fixed16(96), 2, {}, 255},
      {9, 3, Fixed16(3), Fixed16(4), 2, {}, 7},  // no place of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    Clear();
    const GuestAddr f = At(c.slot, Fixed16(3), Fixed16(4));
    // Facing 2, speed 9.0 and box lists 7 are values that no placing writes, so a field that was
    // left alone can be told from one that was set.
    O(f).body.facing = 2;
    O(f).body.velocity[0] = Fixed16(9);
    O(f).small.boxLists = 7;
    const size_t displays = Displays();
    Command(c.slot, c.command);
    EXPECT_EQ(Run(c.slot), 1);
    EXPECT_EQ((std::tuple{X(f), Z(f), O(f).body.facing, O(f).small.boxLists}),
              (std::tuple{c.x, c.z, c.command == 8 ? uint8_t(0) : c.facing, c.lists}));
    EXPECT_EQ(ActionsStarted(), c.actions);
    // Slots 10 to 12 under command 9 are the rows with box lists 255, and they alone add one
    // display and start no action.
    EXPECT_EQ(Displays() - displays, c.lists == 255 ? 1u : 0u);
    if (c.command == 8) {
      EXPECT_EQ((std::tuple{O(f).body.velocity[0].get(), O(f).actor.command}),
                (std::tuple{0x50000, uint8_t(0)}));
    }
    PlaceInSlot(c.slot, 0);
  }
  // 8 on a fighter already in action 23 only finishes.
  const GuestAddr f = At(0, Fixed16(3));
  // With action 23 already running the fighter must not be moved again: x stays 3.0 and no second
  // start is logged.
  actions_[f] = 23;
  Clear();
  Command(0, 8);
  EXPECT_EQ(Run(0), 1);
  EXPECT_EQ((std::tuple{X(f), ActionsStarted().size()}), (std::tuple{Fixed16(3), size_t(0)}));
}

TEST_F(Type50CommandsTest, Commands10To12WalkEachSlotToItsPoint) {
  View().edgeLeft = Fixed16(150);
  // a and b are the command and B left behind. Command 10 hands over to 4, the turn, with the
  // centre as its point or, for slots 10 to 12, the left edge; command 12 ends in 1.
  const struct {
    int32_t command;
    uint32_t slot;
    bool walks;
    int32_t x, z;
    int32_t a, b;
  } cases[] = {
      {10, 0, true, kCentre - Fixed16(128), 0, 4, kCentre},
      {10, 1, true, kCentre - Fixed16(64), 0, 4, kCentre},
      {10, 2, true, kCentre - Fixed16(64), Fixed16(96), 4, kCentre},
      {10, 9, true, kCentre + Fixed16(112), 0, 4, kCentre},
      {10, 10, true, kCentre + Fixed16(16), 0, 4, Fixed16(150)},
      {10, 11, true, kCentre - Fixed16(32), Fixed16(96), 4, Fixed16(150)},
      {10, 12, true, kCentre + Fixed16(16), Fixed16(192), 4, Fixed16(150)},
      {10, 5, false, 0, 0, 4, kCentre},
      {12, 11, true, kCentre + Fixed16(128), 0, 1, Fixed16(150)},
      {12, 12, true, kCentre + Fixed16(96), Fixed16(96), 1, Fixed16(150)},
      {12, 2, false, 0, 0, 1, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    Clear();
    Put(c.slot);
    // B starts at 7 so that slot 2 under command 12, which has no walk, shows that its B is kept.
    Command(c.slot, c.command, 7);
    EXPECT_EQ(Run(c.slot), c.a);
    EXPECT_EQ((std::tuple{A(c.slot), B(c.slot)}), (std::tuple{c.a, c.b}));
    const std::vector<SlotCall> walks = CallsOf(Fighter::kSlotDepthMove);
    ASSERT_EQ(walks.size(), c.walks ? 1u : 0u);
    if (c.walks) {
      EXPECT_EQ(Walk(walks[0]), (std::tuple{c.x, c.z}));
      EXPECT_EQ((std::tuple{walks[0].r6}), (std::tuple{0u}));
    }
    PlaceInSlot(c.slot, 0);
  }
}

TEST_F(Type50CommandsTest, Command11MovesUntilItStandsThereAndASlotWithoutTargetAimsAtItself) {
  const struct {
    uint32_t slot;
    int32_t x, z;
  } cases[] = {
      {0, kCentre - Fixed16(128), 0},
      {1, kCentre - Fixed16(64), 0},
      {2, kCentre - Fixed16(64), Fixed16(96)},
      {9, kCentre + Fixed16(64), 0},
      {5, Fixed16(3), Fixed16(4)},  // its own place
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    Clear();
    At(c.slot, Fixed16(3), Fixed16(4));
    // While the move answers 1 the command repeats; at 0 it has arrived and hands the centre to
    // command 4. The move is called again on each Run, hence two logged calls.
    AnswerConst(stage_fighter::kSlotMoveTo, 1);
    Command(c.slot, 11, 7);
    EXPECT_EQ(Run(c.slot), 11);
    AnswerConst(stage_fighter::kSlotMoveTo, 0);
    EXPECT_EQ(Run(c.slot), 4);
    EXPECT_EQ(B(c.slot), kCentre);
    const std::vector<SlotCall> moves = CallsOf(stage_fighter::kSlotMoveTo);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(Walk(moves[1]), (std::tuple{c.x, c.z}));
    PlaceInSlot(c.slot, 0);
  }
}

TEST_F(Type50CommandsTest, Commands13And22PushByRoleAndABusyWindowDropsThem) {
  // Roles 1 to 5 add one message of their own between or after the fixed ones: role 5 gives 6
  // under command 13 and 13 + 5 = 18 under command 22. Roles 0 and 255 add none.
  const struct {
    int32_t command;
    uint32_t role;
    std::vector<uint32_t> ids;
  } cases[] = {
      {13, 0, {1, 7}}, {13, 1, {1, 2, 7}}, {13, 5, {1, 6, 7}}, {13, 255, {1, 7}},
      {22, 0, {13}},   {22, 255, {13}},    {22, 1, {13, 14}},  {22, 5, {13, 18}},
  };
  Put(3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command * 1000 + int(c.role));
    Command(3, c.command);
    EXPECT_EQ(Run(3, c.role), 1);
    EXPECT_EQ(TakeMessages(), c.ids);
  }
  Busy();
  TakeMessages();
  Busy();
  Command(3, 13);
  // The command is consumed although its messages are dropped: the answer is 1 and only 99, which
  // is none of its own, is left.
  EXPECT_EQ((std::tuple{Run(3, 1), A(3)}), (std::tuple{1, 1}));
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{99});
}

TEST_F(Type50CommandsTest, Commands14And15WalkOnAndHandTheWalkLess8To27) {
  const GuestAddr f = At(4, Fixed16(200), Fixed16(50));
  // The walk's answer is its length in ticks: 40 - 8 = 32 goes into B for command 27, which counts
  // it down before sending the fighter off. The goal is 200.0 + 384.0 = 584.0 at the same depth.
  AnswerConst(Fighter::kSlotDepthMove, 40);
  Command(4, 14);
  EXPECT_EQ(Run(4), 27);
  EXPECT_EQ(B(4), 32);
  ASSERT_EQ(CallsOf(Fighter::kSlotDepthMove).size(), 1u);
  EXPECT_EQ(Walk(CallsOf(Fighter::kSlotDepthMove)[0]), (std::tuple{Fixed16(584), Fixed16(50)}));
  // 15 counts B down first; at 0 it turns the fighter about.
  Clear();
  // Values that the turn must change: speed 3.0 becomes -3.0, facing 0 becomes 1, the draw layer
  // becomes 8 and the fighter's command 0.
  O(f).body.facing = 0;
  O(f).body.velocity[0] = Fixed16(3);
  O(f).body.drawLayer = -2;
  O(f).actor.command = 5;
  Command(4, 15, 2);
  EXPECT_EQ(Run(4), 15);
  EXPECT_TRUE(ActionsStarted().empty());
  EXPECT_EQ(Run(4), 27);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{16});
  EXPECT_EQ((std::tuple{O(f).body.velocity[0].get(), O(f).body.facing, O(f).body.drawLayer.get(),
                        O(f).actor.command, B(4)}),
            (std::tuple{Fixed16(-3), uint8_t(1), int16_t(8), uint8_t(0), 32}));
  // B is lowered before it is tested, so 1 acts on the first call, while 2 above needed a second
  // one.
  Command(4, 15, 1);
  EXPECT_EQ(Run(4), 27);
  EXPECT_EQ(O(f).body.facing, 0);  // flipped back
}

TEST_F(Type50CommandsTest, Commands16And23WaitBTicksThenWalkIn) {
  for (int32_t command : {16, 23}) {
    SCOPED_TRACE(command);
    Clear();
    const GuestAddr f = Put(4);
    // Facing 5 is a value neither command writes; 16 must replace it with 0 and 23 with 1, both at
    // speed 4.0.
    O(f).body.facing = 5;
    Command(4, command, 2);
    EXPECT_EQ(Run(4), command);
    EXPECT_EQ(Run(4), command);
    EXPECT_TRUE(ActionsStarted().empty());
    EXPECT_EQ(Run(4), command);  // B 0: the walk in
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{23});
    EXPECT_EQ((std::tuple{O(f).body.facing, O(f).body.velocity[0].get()}),
              (std::tuple{uint8_t(command == 16 ? 0 : 1), 0x40000}));
    // Once the fighter reports action 23 the command only holds: it keeps answering itself and
    // must not start the walk again.
    actions_[f] = 23;
    EXPECT_EQ(Run(4), command);  // never finishes by itself
    EXPECT_EQ(ActionsStarted().size(), 1u);
    PlaceInSlot(4, 0);
  }
}

// Here B counts up from 0 rather than down. Call 1 sees B 0 and strikes slot 7, call 159 leaves B
// at 159, and call 160 acts on slot 10.
TEST_F(Type50CommandsTest, Command17StrikesSlot7OnItsFirstCallAndActsOnSlot10After160) {
  View().edgeRight = Fixed16(900);
  const GuestAddr f = Put(9);
  // 21 is a marker that must turn up in the attack object, showing that it takes its slotCopy from
  // slot 9's fighter, while its place and scale come from slot 7's.
  O(f).actor.slotCopy = 21;
  const GuestAddr held = At(7, Fixed16(700), Fixed16(40));
  O(held).body.scale = 0x180;
  O(held).actor.gaugeA = 50;
  const GuestAddr other = Put(10);
  O(other).actor.gaugeA = 60;
  const std::vector<GuestAddr> before = Objects();
  Command(9, 17, 0);
  EXPECT_EQ(Run(9), 17);
  const std::vector<GuestAddr> made = MadeOf(before, AttackObject08::kVTable);
  ASSERT_EQ(made.size(), 1u);
  const GameObject& a = O(made[0]);
  // The attack stands where the struck fighter does, except that its depth is one raw unit less,
  // 1/65536.
  EXPECT_EQ((std::tuple{a.body.position[0].get(), a.body.position[1].get(),
                        a.body.position[2].get(), a.body.scale.get()}),
            (std::tuple{Fixed16(700), 0, Fixed16(40) - 1, 0x180}));
  EXPECT_EQ((std::tuple{a.actor.team, a.small.boxLists, a.actor.slotCopy}),
            (std::tuple{uint8_t(0), uint8_t(255), uint8_t(21)}));
  EXPECT_EQ((std::tuple{O(held).small.boxLists, O(held).actor.gaugeA.get()}),
            (std::tuple{uint8_t(255), int16_t(0)}));
  for (int call = 2; call < 160; ++call) EXPECT_EQ(Run(9), 17);
  EXPECT_EQ(MadeOf(before, AttackObject08::kVTable).size(), 1u);  // only at B 0
  EXPECT_EQ((std::tuple{B(9), O(other).actor.gaugeA.get()}), (std::tuple{159, int16_t(60)}));
  // The 160th call: slot 10's gauge, the turn and pose 104; still idle, so the command stays.
  EXPECT_EQ(Run(9), 17);
  EXPECT_EQ((std::tuple{O(other).actor.gaugeA.get(), O(f).body.facing, O(f).small.boxLists}),
            (std::tuple{int16_t(0), uint8_t(1), uint8_t(104)}));
  ASSERT_FALSE(CallsOf(stage_fighter::kSlotPose).empty());
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).back().r4, 104u);
  // The last step waits for the fighter to leave idle; only then is the right edge handed to
  // command 4.
  actions_[f] = 30;
  EXPECT_EQ(Run(9), 4);
  EXPECT_EQ(B(9), Fixed16(900));
}

TEST_F(Type50CommandsTest, Command17PassesOverEmptySlots7And10) {
  const GuestAddr f = Put(9);
  actions_[f] = 30;
  const std::vector<GuestAddr> before = Objects();
  Command(9, 17, 0);
  EXPECT_EQ(Run(9), 17);
  EXPECT_TRUE(MadeSince(before).empty());
  // Starting at B 159 makes this the call that acts on slot 10, without the 159 before it. The
  // fighter is already busy, so the command passes to 4 at once.
  Command(9, 17, 159);
  EXPECT_EQ(Run(9), 4);
}

TEST_F(Type50CommandsTest, Command18WalksInSlowlyForBTicksThenHandsTheLeftEdgeTo4) {
  View().edgeLeft = Fixed16(120);
  const GuestAddr f = Put(8);
  Command(8, 18, 2);
  EXPECT_EQ(Run(8), 18);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{23});
  EXPECT_EQ((std::tuple{O(f).body.velocity[0].get(), O(f).body.facing}),
            (std::tuple{0x10000, uint8_t(0)}));
  // B 2 covers two calls: the first starts the walk at speed 1.0, the second ends it with action
  // 16 and the turn toward 120.0.
  actions_[f] = 23;
  EXPECT_EQ(Run(8), 4);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{23, 16}));
  EXPECT_EQ(B(8), Fixed16(120));
}

TEST_F(Type50CommandsTest, Command19ApproachesSlot9AndWaitsWithoutIt) {
  const GuestAddr f = At(8, Fixed16(600));
  Command(8, 19);
  EXPECT_EQ(Run(8), 19);  // slot 9 empty: pending
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{2});
  EXPECT_EQ((std::tuple{O(f).body.facing, O(f).body.velocity[0].get()}),
            (std::tuple{uint8_t(1), 0xC000}));
  actions_[f] = 2;
  // The reach is 48.0 inclusive: one raw unit beyond it on the left keeps command 19 going, while
  // exactly 48.0 on the right ends it with B at the centre.
  At(9, Fixed16(600) - Fixed16(48) - 1);
  EXPECT_EQ(Run(8), 19);
  O(SlotFighter(g(), 9)).body.position[0] = Fixed16(600) + Fixed16(48);
  EXPECT_EQ(Run(8), 5);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{2, 1}));
  EXPECT_EQ(B(8), kCentre);
}

TEST_F(Type50CommandsTest, Commands20And27SendTheFighterOffAndPark) {
  View().edgeRight = Fixed16(900);
  const GuestAddr f = At(7, Fixed16(995));
  Command(7, 20, 2);
  EXPECT_EQ(Run(7), 20);
  EXPECT_TRUE(ActionsStarted().empty());
  EXPECT_EQ(Run(7), 20);  // B reached 0: the walk out; still short of 996.0
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{2});
  // The way out ends 96.0 beyond the right edge, 900.0 + 96.0 = 996.0. Until then the fighter must
  // not be marked finished; afterwards the slot rests at 28.
  O(f).body.position[0] = Fixed16(996);
  EXPECT_EQ(Run(7), 28);
  EXPECT_EQ((std::tuple{O(f).finished, A(7)}), (std::tuple{uint8_t(1), 28}));
  EXPECT_EQ(Run(7), 28);  // parked
  const GuestAddr h = Put(8);
  // Command 27 starts no walk of its own: the second call brings B from 2 to 0, marks the fighter
  // finished and parks the slot.
  Command(8, 27, 2);
  EXPECT_EQ(Run(8), 27);
  EXPECT_EQ(O(h).finished, 0);
  EXPECT_EQ(Run(8), 28);
  EXPECT_EQ(O(h).finished, 1);
}

TEST_F(Type50CommandsTest, Commands21And24To26) {
  const GuestAddr f = At(9, Fixed16(50));
  O(f).actor.command = 0;
  Command(9, 21, 0);
  EXPECT_EQ(Run(9), 21);
  EXPECT_EQ(Run(9), 21);
  ASSERT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);  // once, at B 0
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose)[0].r4, 500u);
  // Command 21 ends when the fighter's own command is no longer 0; until then it answers 21
  // without posing again.
  O(f).actor.command = 1;
  EXPECT_EQ(Run(9), 1);
  Command(9, 24);
  EXPECT_EQ(Run(9), 1);
  // 25 holds the fighter at the view's left edge.
  View().edgeLeft = Fixed16(60);
  Command(9, 25);
  EXPECT_EQ(Run(9), 25);
  EXPECT_EQ((std::tuple{X(f), O(f).small.boxLists, g().u32(f + 1168)}),
            (std::tuple{Fixed16(60), uint8_t(255), 0x1000u}));
  // The hold works from one side only: 50.0 was raised to the edge at 60.0, but 61.0 is already
  // inside and stays. The command does not end by itself in either case.
  O(f).body.position[0] = Fixed16(61);
  EXPECT_EQ(Run(9), 25);
  EXPECT_EQ(X(f), Fixed16(61));
  // 26: the attack's input words; finished once the fighter is busy.
  Command(9, 26);
  // The word at 1168 held 0x1000 from command 25 and now reads 4, so command 26 replaces it and
  // does not add its bit to it.
  EXPECT_EQ(Run(9), 26);
  EXPECT_EQ((std::tuple{g().u32(f + 1168), g().u32(f + 1172)}), (std::tuple{4u, 0x200u}));
  actions_[f] = 30;
  EXPECT_EQ(Run(9), 1);
}

}  // namespace
}  // namespace qf::test
