// Stage type 25's slot commands: the words it leaves alone, action 3 played once, the burst and
// the run, the lines by role, the exit walks and the places without a row.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/records/play_work.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/types_21_33/stage_type_25_fixture.h"

namespace qf::test {
namespace {

// Checks stage type 25's slot commands one call at a time. A test puts a fighter in a slot, plants
// the slot's command word and its B with Command, then calls Run, which answers with the word the
// slot goes on with, or -1 for an empty slot. The effects are read back from the fighter, from B,
// and from the recorded calls, messages and sounds. Recorded calls and sounds pile up within a
// test, so a check on one command either clears them first or looks at the last entry.
class Type25CommandTest : public Type25Test {
 protected:
  Type25CommandTest() {
    // Centre and right edge are both 1000.0, so the places below read as offsets from it: the exit
    // target 1384.0 is 384.0 beyond. Changing either value moves the expected numbers.
    Window().targetCentre = Fixed16(1000);
    View().edgeRight = Fixed16(1000);
  }
};

TEST_F(Type25CommandTest, EmptySlotsAndWordsOutsideTheTableAreLeftAlone) {
  Command(4, 6, 3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{6, 3}));
  Put(4);
  // 1 and 20 are also the words that finished commands end in, so a slot that is done stays done
  // on later calls.
  for (int32_t a : {0, 1, 20, 21, -1}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{a, 3}));
  }
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Type25CommandTest, Action3IsStartedOnceAndEndsInAction16WhenItHasRunOut) {
  const GuestAddr f = Put(2);
  // Slots 11 and 253 of the fighters' table: the action's end as the test says, the hook counted.
  bool done = false;
  int hooks = 0;
  const GuestAddr done_at = NextFakeAddress(), hook_at = NextFakeAddress();
  // The fake reads `done` by reference at each call, so flipping the flag later changes the answer
  // without installing it again.
  Fake(done_at, [&](Guest t) { t.ctx.r3.u64 = done ? 1 : 0; });
  Fake(hook_at, [&](Guest t) {
    ++hooks;
    t.ctx.r3.u64 = 0;
  });
  g().set_u32(vtable_ + 4 * Fighter::kSlotActionDone, done_at);
  g().set_u32(vtable_ + 4 * Fighter::kSlotStepHook, hook_at);
  Command(2, 3);
  EXPECT_EQ(Run(2), 3);
  // Shows the fighter as being in action 3, so the second call must find it under way and not
  // start it again.
  actions_[f] = 3;
  EXPECT_EQ(Run(2), 3);
  done = true;
  EXPECT_EQ(Run(2), 1);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{3, 16}));
  EXPECT_EQ(hooks, 1);
}

TEST_F(Type25CommandTest, TheBurstWithoutBRunsOff32TicksLaterAndLeavesPastTheBound) {
  const GuestAddr f = At(10, Fixed16(900), Fixed16(192));
  Command(10, 7, 0);
  EXPECT_EQ(Run(10), 9);
  // The first call already starts action 3 and turns the word from 7 to 9, with B set to 32 for
  // the wait that follows.
  EXPECT_EQ((std::tuple{B(10), ActionsStarted(), int(O(f).actor.command)}),
            (std::tuple{32, std::vector<uint32_t>{3}, 2}));
  int waits = 0;
  // The bound of 100 ends the loop if the run never starts, so the count below fails instead of
  // the test hanging.
  while (ActionsStarted().size() == 1 && waits < 100) {
    EXPECT_EQ(Run(10), 9);
    ++waits;
  }
  EXPECT_EQ(waits, 33);  // 32 ticks of waiting, the run on the 33rd
  // 0x20000 is 2.0 in 16.16 fixed point, a positive x velocity that carries the fighter towards
  // the right edge.
  EXPECT_EQ(
      (std::tuple{ActionsStarted().back(), int32_t(O(f).body.velocity[0]), int(O(f).body.facing)}),
      (std::tuple{65u, 0x20000, 0}));
  // 1128.0 is 128.0 beyond the right edge.
  O(f).body.position[0] = Fixed16(1128);
  EXPECT_EQ(Run(10), 20);
  EXPECT_EQ(O(f).finished, 1);
  // With B: counted down, then the burst and the rush (8) once idle.
  At(8, 0);
  Command(8, 7, 2);
  // A B of 2 takes two calls: the first still answers 7, the second 8. The third starts action 88
  // and ends in 1.
  EXPECT_EQ(Run(8), 7);
  EXPECT_EQ(Run(8), 8);
  EXPECT_EQ(Run(8), 1);
  EXPECT_EQ(ActionsStarted().back(), 88u);
}

TEST_F(Type25CommandTest, TheLinesOfRolesAreLostWhileTheWindowIsBusy) {
  for (uint32_t slot = 1; slot <= 5; ++slot) Put(slot);
  Busy();
  TakeMessages();
  // Busy puts message 99 in the queue and TakeMessages empties it, so 99 alone in the result means
  // role 3's lines were dropped. The command ends in 1 all the same, and the lines are not kept
  // for later.
  Busy();
  Command(3, 12);
  EXPECT_EQ(Run(3, 3), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{99}));
  Command(3, 12);
  EXPECT_EQ(Run(3, 3), 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{4, 7, 10}));
  // Role 1 speaks unless role 2 sits in slot 1; role 2 whatever the window.
  Busy();
  TakeMessages();
  Command(1, 12);
  Command(2, 12);
  Busy();
  Run(1, 1);
  Run(2, 2);
  // 99 comes from Busy. Role 1's four lines and role 2's four follow in the order of the runs.
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{99, 2, 8, 10, 11, 3, 9, 10, 12}));
  // Entry 1 belongs to role 2, so this seats role 2 in slot 1 and silences role 1.
  S().principalSlots[1] = 1;
  Command(1, 12);
  Run(1, 1);
  EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(Type25CommandTest, PartingLinesStopAtTheSlotsNoPlayerBit) {
  Put(2, -1);  // bit 7 set: no player
  Command(2, 14);
  // The command goes on to 17 whether or not a line is spoken, so a missing player cannot hold up
  // the exit.
  EXPECT_EQ(Run(2, 2), 17);
  EXPECT_TRUE(TakeMessages().empty());
  Put(2, 0);
  Command(2, 14);
  EXPECT_EQ(Run(2, 2), 17);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{15}));
  // Role 1's line only when role 2's slot (2) has no player.
  Put(1, 0);
  Command(1, 14);
  Run(1, 1);
  // Slot 2 still has the entry 0 put there above, which counts as a player, so role 1 stays silent
  // until that entry becomes -1.
  EXPECT_TRUE(TakeMessages().empty());
  State().slotEntries[2] = -1;
  Command(1, 14);
  Run(1, 1);
  EXPECT_EQ(TakeMessages(), (std::vector<uint32_t>{14}));
}

TEST_F(Type25CommandTest, AnExitWalkOf8TicksOrLessEndsCommand19AtOnce) {
  HearSoundEffects();
  const GuestAddr f = At(11, Fixed16(900), Fixed16(96));
  // B becomes the walk's answer less 8: a walk of 8 gives 0 and a walk of 3 gives -5, which is not
  // clamped.
  for (auto [walk, next, sound] : {std::tuple{8u, 19, 990}, std::tuple{3u, 18, 996}}) {
    AnswerConst(Fighter::kSlotDepthMove, walk);
    Command(11, next == 19 ? 15 : 17, 1);
    EXPECT_EQ(Run(11), next == 19 ? 15 : 17);  // the delay first
    EXPECT_EQ(Run(11), next);
    EXPECT_EQ((std::tuple{B(11), int(O(f).actor.areaExempt), Sounds().back()}),
              (std::tuple{int32_t(walk) - 8, 1, sound}));
    const auto w = CallsOf(Fighter::kSlotDepthMove).back();
    EXPECT_EQ((std::tuple{w.r4, w.r5}),
              (std::tuple{uint32_t(Fixed16(1384)), uint32_t(Fixed16(96))}));
  }
  Command(11, 19, 0);
  EXPECT_EQ(Run(11), 20);
  EXPECT_EQ(O(f).finished, 1);
  Command(11, 18, 1);
  // Planted non-zero so that the clearing shows. Command 18 ends in 1, where 19 ends in 20.
  O(f).actor.command = 5;
  EXPECT_EQ(Run(11), 1);
  EXPECT_EQ(O(f).actor.command, 0);
}

// Every row of the five place tables, C = 1000.0, each fighter at (5.0, z0) with z0 = 40.0 (the
// rows that keep the fighter's own z take it).
TEST_F(Type25CommandTest, EveryRowOfThePlaceTables) {
  // With the step's answer fixed at 0, command 10 goes on to 2 within the single Run each row
  // gets.
  AnswerConst(stage_fighter::kSlotMoveTo, 0);
  // 40.0 is none of the depths in the tables (0, 96.0, 192.0), so a walk aimed at z0 shows that
  // the row kept the fighter's own depth.
  const int32_t C = Fixed16(1000), z0 = Fixed16(40);
  // Command 5 places at once; slots 8 to 10 also start action 64 facing right.
  for (auto [slot, x, z] :
       std::vector<std::tuple<uint32_t, int32_t, int32_t>>{{0, C - Fixed16(384), 0},
                                                           {1, C - Fixed16(384), 0},
                                                           {2, C - Fixed16(384), Fixed16(96)},
                                                           {8, C + Fixed16(128), 0},
                                                           {9, C + Fixed16(32), Fixed16(96)},
                                                           {10, C + Fixed16(96), Fixed16(192)}}) {
    const GuestAddr f = At(slot, Fixed16(5), z0);
    // Without this the actions of the slots before would still be counted in the exact lists
    // below.
    slot_calls_.clear();
    Command(slot, 5);
    EXPECT_EQ(Run(slot), 1) << slot;
    EXPECT_EQ((std::tuple{X(f), Z(f)}), (std::tuple{x, z})) << "command 5, slot " << slot;
    const bool acts = slot >= 8;
    EXPECT_EQ(ActionsStarted(), acts ? std::vector<uint32_t>{64} : std::vector<uint32_t>{}) << slot;
    if (acts) {
      EXPECT_EQ(O(f).body.facing, 1) << slot;
    }
  }
  // Commands 6, 11 and 13 start a walk (slot 116), command 10 steps (slot 117); each goes on
  // to 2 with its B.
  struct Row {
    int32_t command;
    uint32_t slot;
    int32_t x, z, b;
  };
  // B afterwards depends on the command: 6 and 10 store the centre, 11 stores the centre less
  // 64.0, which is 936.0, and 13 leaves the planted 77 as it was.
  const Row walks[] = {{6, 0, C - Fixed16(128), 0, C},
                       {6, 1, C - Fixed16(64), 0, C},
                       {6, 2, C - Fixed16(64), Fixed16(96), C},
                       {10, 0, C - Fixed16(160), 0, C},
                       {10, 1, C - Fixed16(96), 0, C},
                       {10, 2, C - Fixed16(96), Fixed16(96), C},
                       {11, 7, C + Fixed16(32), 0, C - Fixed16(64)},
                       {11, 8, C + Fixed16(64), z0, C - Fixed16(64)},
                       {11, 9, C + Fixed16(64), z0, C - Fixed16(64)},
                       {11, 10, C + Fixed16(128), z0, C - Fixed16(64)},
                       {11, 11, C + Fixed16(128), z0, C - Fixed16(64)},
                       {11, 12, C + Fixed16(128), z0, C - Fixed16(64)},
                       {13, 0, C + Fixed16(48), 0, 77},
                       {13, 1, C, 0, 77},
                       {13, 2, C, Fixed16(96), 77},
                       {13, 10, C - Fixed16(80), z0, 77},
                       {13, 11, C - Fixed16(16), z0, 77},
                       {13, 12, C - Fixed16(48), z0, 77}};
  for (const Row& r : walks) {
    SCOPED_TRACE(testing::Message() << "command " << r.command << ", slot " << r.slot);
    const GuestAddr f = At(r.slot, Fixed16(5), z0);
    slot_calls_.clear();
    Command(r.slot, r.command, 77);
    EXPECT_EQ(Run(r.slot), 2);
    EXPECT_EQ(B(r.slot), r.b);
    const auto to = CallsOf(r.command == 10 ? stage_fighter::kSlotMoveTo : Fighter::kSlotDepthMove);
    // Stops the test unless there was exactly one call, since the next lines read element 0.
    ASSERT_EQ(to.size(), 1u);
    EXPECT_EQ((std::tuple{to[0].fighter, int32_t(to[0].r4), int32_t(to[0].r5)}),
              (std::tuple{f, r.x, r.z}));
  }
}

TEST_F(Type25CommandTest, PlacesWithoutARowStillFinish) {
  AnswerConst(stage_fighter::kSlotMoveTo, 0);
  struct Case {
    uint32_t slot;
    int32_t a, next;
  };
  const GuestAddr f = At(4, Fixed16(5), Fixed16(6));
  // Slot 4 is in none of the place tables, yet each command answers the same next word as for a
  // listed slot. Command 10 comes last because the B checked after the loop is its result.
  for (const Case& c :
       std::vector<Case>{{4, 5, 1}, {4, 6, 2}, {4, 11, 2}, {4, 13, 2}, {4, 10, 2}}) {
    Command(c.slot, c.a, 77);
    EXPECT_EQ(Run(c.slot), c.next) << c.a;
  }
  EXPECT_EQ((std::tuple{X(f), Z(f)}), (std::tuple{Fixed16(5), Fixed16(6)}));
  EXPECT_EQ(B(4), Fixed16(1000));  // command 10 ends with B = the centre
  EXPECT_TRUE(CallsOf(Fighter::kSlotDepthMove).empty());
  // Without a row, command 10 still makes its step, aimed at the fighter's own position, while 6,
  // 11 and 13 start no walk.
  const auto step = CallsOf(stage_fighter::kSlotMoveTo).at(0);
  EXPECT_EQ((std::tuple{step.r4, step.r5}),
            (std::tuple{uint32_t(Fixed16(5)), uint32_t(Fixed16(6))}));
  // Listed places: command 5 for slot 9 (action 64 facing right), command 11 for slot 8.
  const GuestAddr e = At(9, 0);
  Command(9, 5);
  EXPECT_EQ(Run(9), 1);
  EXPECT_EQ((std::tuple{X(e), Z(e), ActionsStarted().back(), int(O(e).body.facing)}),
            (std::tuple{Fixed16(1032), Fixed16(96), 64u, 1}));
  // Slot 8's row keeps the fighter's depth, so the walk goes to 1064.0 (1000.0 + 64.0) at 192.0.
  At(8, 0, Fixed16(192));
  Command(8, 11);
  EXPECT_EQ(Run(8), 2);
  EXPECT_EQ(B(8), Fixed16(936));
  const auto walk = CallsOf(Fighter::kSlotDepthMove).back();
  EXPECT_EQ((std::tuple{walk.r4, walk.r5}),
            (std::tuple{uint32_t(Fixed16(1064)), uint32_t(Fixed16(192))}));
}

}  // namespace
}  // namespace qf::test
