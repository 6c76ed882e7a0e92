// The slot command interpreter of stage types 43 and 45: the rest values and empty slots, the run
// in and the walks, the burst with its attack object, the growing effect, the walk off with its
// countdown to the mark, and the role messages.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/types_34_50/dissolve_command_fixture.h"
#include "tests/stages/types_34_50/stage_type_43_46_fixture.h"
#include "world/attacks/attack_object.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter.h"

namespace qf::test {
namespace {

// Checks how the slot commands of stage types 43 and 45 are carried out frame by frame. Command
// sets a slot's pair A and B, and Run carries out one frame and returns an answer. For a filled
// slot that answer becomes the next A, so a command goes on by answering itself, hands over by
// answering another number and ends on a rest value such as 1 or 20. Started actions and fighter
// calls are recorded, and tests set a fighter's current action through actions_ to release a
// command that waits for it.
constexpr int32_t kIdle = stage_fighter::kIdleAction;

class Type43CommandsTest : public DissolveCommandTest<Type43Test> {
 protected:
  // googletest builds a new fixture for each test, so every test here starts with a newly
  // initialised registry.
  Type43CommandsTest() { ObjectRegistry::Init(g(), 2); }
};

// An empty slot answers -1 but keeps its A and B (5 and 3 here), so the -1 is not stored as a
// command.
TEST_F(Type43CommandsTest, EmptySlotsAnswerMinus1AndValuesOutsideTheCommandsAnswerThemselves) {
  Command(4, 5, 3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  for (int32_t a : {0, 1, 3, 4, 20, 21, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{a, 3}));
  }
  EXPECT_TRUE(SlotOrder().empty());
}

// Action 23 is the run itself: a fighter already in it keeps its position and no action is
// started. Otherwise slots 0 to 2 are put at their own places, while slot 9 has none and stays at
// 5.0, 5.0. Both kinds then face 0 and run at 0x50000, which is 5.0.
TEST_F(Type43CommandsTest, Command6LeavesARunningFighterAloneAndRunsTheOthersInByTheirPlace) {
  const GuestAddr f = At(0, Fixed16(5), Fixed16(5));
  actions_[f] = 23;
  Command(0, 6);
  EXPECT_EQ(Run(0), 1);
  EXPECT_EQ((std::tuple{X(f), Z(f)}), (std::tuple{Fixed16(5), Fixed16(5)}));
  EXPECT_TRUE(ActionsStarted().empty());
  const struct {
    uint32_t slot;
    int32_t x, z;
  } cases[] = {{0, kSceneCentre - Fixed16(96), 0},
               {1, kSceneCentre, 0},
               {2, kSceneCentre, Fixed16(96)},
               {9, Fixed16(5), Fixed16(5)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const GuestAddr h = At(c.slot, Fixed16(5), Fixed16(5));
    O(h).body.facing = 1;
    Command(c.slot, 6);
    EXPECT_EQ(Run(c.slot), 1);
    EXPECT_EQ((std::tuple{X(h), Z(h), O(h).body.facing, O(h).body.velocity[0].get()}),
              (std::tuple{c.x, c.z, uint8_t(0), 0x50000}));
    EXPECT_EQ(ActionsStarted().back(), 23u);
  }
}

// Command 7 answers 2, so the wait that follows is command 2's, and B carries the x to turn
// toward. Slot 8 shows that the handover happens even without a walk.
TEST_F(Type43CommandsTest, Commands7And2WalkSlots0To2InAndTurnTowardTheCentreOnceIdle) {
  const struct {
    uint32_t slot;
    int32_t x, z;
  } cases[] = {{0, kSceneCentre - Fixed16(128), 0},
               {1, kSceneCentre - Fixed16(64), 0},
               {2, kSceneCentre - Fixed16(64), Fixed16(96)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const GuestAddr f = Put(c.slot);
    Command(c.slot, 7);
    EXPECT_EQ(Run(c.slot), 2);
    const auto walk = CallsOf(Fighter::kSlotDepthMove).back();
    EXPECT_EQ((std::tuple{walk.fighter, int32_t(walk.r4), int32_t(walk.r5), walk.r6}),
              (std::tuple{f, c.x, c.z, 0u}));
    EXPECT_EQ(B(c.slot), kSceneCentre);
  }
  Put(8);
  Command(8, 7);
  EXPECT_EQ(Run(8), 2);  // no walk for other slots
  EXPECT_EQ(CallsOf(Fighter::kSlotDepthMove).size(), 3u);
  const GuestAddr f = Put(1);
  // Any action other than idle holds command 2; 30 stands for one here. Once idle, the fighter is
  // sent toward B, 700.0, and the command ends with 1.
  actions_[f] = 30;
  Command(1, 2, Fixed16(700));
  EXPECT_EQ(Run(1), 2);
  actions_[f] = kIdle;
  EXPECT_EQ(Run(1), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotWalkToX).back().r4, uint32_t(Fixed16(700)));
}

TEST_F(Type43CommandsTest, Command10CountsBThenMakesItsAttackObjectAndHandsOverTo11) {
  const GuestAddr f = At(7, Fixed16(500), Fixed16(96));  // within the play area: the effects show
  Kind(NewKindRecord(f)).width = Fixed16(32);
  O(f).actor.slotCopy = 7;
  O(f).body.scale = 0x180;
  Command(7, 10, 2);
  // With B at 2, two frames answer 10, each starting action 96 and making two effects, and B
  // reaches 0. The attack object comes in the third frame, the one that finds B already at 0.
  for (int i = 0; i < 2; ++i) {
    const auto before = Objects();
    EXPECT_EQ(Run(7), 10);
    EXPECT_EQ(MadeOf(before, EffectC49::kVTable).size(), 2u);  // selector 1, count 1
  }
  EXPECT_EQ(B(7), 0);
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{96, 96}));
  EXPECT_EQ(O(f).actor.command, 1);
  // The snapshot has to be taken before the frame, as MadeOf finds new objects by comparing with
  // it.
  const auto before = Objects();
  EXPECT_EQ(Run(7), 11);
  const auto others = MadeOf(before, EffectC49::kVTable, true);
  ASSERT_EQ(others.size(), 1u);
  const GameObject& o = O(others[0]);
  // The depth is the fighter's 96.0 less one raw unit, 1/65536, and not less 1.0.
  EXPECT_EQ((std::tuple{o.actor.team, o.actor.slotCopy, o.body.position[0].get(),
                        o.body.position[2].get()}),
            (std::tuple{uint8_t(32), uint8_t(7), Fixed16(500), Fixed16(96) - 1}));
  // The rest of what the object takes from its record: y 0, the fighter's scale, 64 frames, the
  // direction 0 (+64), the image's 0.0 (+68) and sprite page 2 (+80).
  const AttackObject08& d = g().ref<AttackObject08>(others[0]);
  EXPECT_EQ((std::tuple{o.body.position[1].get(), o.body.scale.get(), o.body.actionTimer.get(),
                        AttackBody::Of(o.body).angle().get(), d.display.phase.get(),
                        d.attack.spritePage.get()}),
            (std::tuple{0, 0x180, int16_t(64), int16_t(0), kClear, 2u}));
  EXPECT_EQ((std::tuple{O(f).small.boxLists, O(f).actor.gaugeA.get()}),
            (std::tuple{uint8_t(255), int16_t(0)}));
  // Then 11 waits for action 114.
  EXPECT_EQ(Run(7), 11);
  // Until this action is seen command 11 answers itself; then it starts action 101 and ends with
  // 1.
  actions_[f] = 114;
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ(ActionsStarted().back(), 101u);
}

TEST_F(Type43CommandsTest, Command16GrowsItsEffectByLevelsOfEightAndMarksTheFighterAt512) {
  // A fatal failure inside a helper returns from the helper alone, so without this wrapper the
  // test would go on to read results that may be empty.
  ASSERT_NO_FATAL_FAILURE(RunDissolve(8, 16));
  const GuestAddr f = dissolve_.fighter;
  const std::vector<size_t>& bolts = dissolve_.bolts;
  const std::vector<int32_t>& bs = dissolve_.bs;
  EXPECT_EQ((std::tuple{A(8), O(f).finished}), (std::tuple{20, uint8_t(1)}));
  EXPECT_GE(bs.back(), 512);
  // The value before the last is still under 512, so the command ends in the first frame that
  // reaches 512 and not later.
  EXPECT_LT(bs[bs.size() - 2], 512);
  // Level B / 8 before the step (k + 1 effects), at most 3; 0 once B has passed 224.
  for (int i : {0, 7}) EXPECT_EQ(bolts[size_t(i)], 1u) << i;
  for (int i : {8, 15}) EXPECT_EQ(bolts[size_t(i)], 2u) << i;
  for (int i : {16, 23}) EXPECT_EQ(bolts[size_t(i)], 3u) << i;
  for (int i : {24, 100, 223}) EXPECT_EQ(bolts[size_t(i)], 4u) << i;
  EXPECT_EQ(bolts[224], 1u);
  // Past 224 B grows by 1 + (B - 224) / 8 a frame.
  for (size_t i = 225; i + 1 < bs.size(); ++i) {
    // Worked through: a previous B of 231 gives b 232, and 232 + (8 >> 3) is 233, the first step
    // of more than 1. The loop leaves out the last value, which is checked above against 512
    // alone.
    const int32_t b = bs[i - 1] + 1;
    EXPECT_EQ(bs[i], b + ((b - 224) >> 3)) << i;
  }
}

TEST_F(Type43CommandsTest, Commands13And14HandOverTo19WhichMarksTheFighterWhenBRunsOut) {
  // 13: the walk's count 8 gives B 0, so 19 ends in its first frame (B -1).
  const GuestAddr f = Put(7);
  AnswerConst(Fighter::kSlotDepthMove, 8);
  Command(7, 13);
  EXPECT_EQ(Run(7), 19);
  const auto walk = CallsOf(Fighter::kSlotDepthMove).back();
  EXPECT_EQ((std::tuple{int32_t(walk.r4), int32_t(walk.r5)}),
            (std::tuple{kSceneCentre + Fixed16(512), Fixed16(96)}));
  EXPECT_EQ(B(7), 0);
  // Command 19 lowers B before testing it, so a B of 0 goes to -1 and still ends in this frame
  // instead of counting on below zero.
  EXPECT_EQ(Run(7), 20);
  EXPECT_EQ((std::tuple{B(7), O(f).finished}), (std::tuple{-1, uint8_t(1)}));
  // 19 with B 1 ends at once; with B 3 after three frames.
  for (int32_t b : {1, 3}) {
    const GuestAddr h = Put(2);
    Command(2, 19, b);
    // Starts at 1 because the call that ends the loop is a frame too: B 3 answers 19 twice and 20
    // on the third call.
    int frames = 1;
    while (Run(2) == 19) ++frames;
    EXPECT_EQ((std::tuple{frames, A(2), O(h).finished}), (std::tuple{b, 20, uint8_t(1)}));
  }
  // 14: the run right at 4.0 until 128.0 past the right edge, then 19 with B 4.
  const GuestAddr r = At(1, Fixed16(1127));
  Command(1, 14);
  EXPECT_EQ(Run(1), 14);
  EXPECT_EQ((std::tuple{ActionsStarted().back(), O(r).body.velocity[0].get()}),
            (std::tuple{23u, 0x40000}));
  // At 1127.0 the run went on; 1128.0 exactly is already far enough to hand over.
  O(r).body.position[0] = Fixed16(1128);
  EXPECT_EQ(Run(1), 19);
  EXPECT_EQ(B(1), 4);
}

// Run's second argument is the fighter's role. Roles 1 and 2 run in the same frame leave just role
// 1's message; after the queue is drained, role 2 sends its own.
TEST_F(Type43CommandsTest, Commands17And18PushTheRoleMessageOnlyForTheFirstRoleOfAFrame) {
  const struct {
    int32_t command;
    uint32_t first, second;
  } cases[] = {{17, 6, 7}, {18, 12, 13}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Put(1);
    Put(2);
    Command(1, c.command);
    Command(2, c.command);
    EXPECT_EQ(Run(1, 1), 1);
    EXPECT_EQ(Run(2, 2), 1);
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{c.first});
    // The command is set again before each run, since the answer 1 has replaced it in the slot.
    Command(2, c.command);
    EXPECT_EQ(Run(2, 2), 1);
    EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{c.second});
    Command(2, c.command);
    EXPECT_EQ(Run(2, 255), 1);  // no message for another role
    EXPECT_TRUE(TakeMessages().empty());
  }
}

// These commands share one fighter in slot 7, so their order matters: command 9 starts from the
// place, facing and action that command 8 left.
TEST_F(Type43CommandsTest, Commands5_8_9_12And15) {
  const GuestAddr f = At(7, Fixed16(5), Fixed16(5));
  Command(7, 8);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ((std::tuple{X(f), Z(f), O(f).body.facing, ActionsStarted().back()}),
            (std::tuple{kSceneCentre + Fixed16(64), Fixed16(96), uint8_t(1), 1u}));
  const GuestAddr e = At(8, Fixed16(5), Fixed16(5));
  Command(8, 8);
  EXPECT_EQ(Run(8), 1);
  EXPECT_EQ((std::tuple{X(e), Z(e), O(e).body.facing}),
            (std::tuple{kSceneCentre + Fixed16(96), 0, uint8_t(1)}));
  O(f).body.velocity[0] = 0x20000;
  Command(7, 9);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ((std::tuple{O(f).body.facing, O(f).body.velocity[0].get(), ActionsStarted().back()}),
            (std::tuple{uint8_t(0), -0x20000, 29u}));
  // The walk goes 64.0 back from the centre + 64.0 where command 8 put the fighter, so it ends at
  // the centre.
  EXPECT_EQ(int32_t(CallsOf(Fighter::kSlotDepthMove).back().r4),
            kSceneCentre + Fixed16(64) - Fixed16(64));
  O(f).body.spawnValue = 7;
  Command(7, 12);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ(O(f).body.spritePage, 7);
  // B marks whether the pose was already asked for: 0 calls it with 500 and sets B to 1. The next
  // frame finds the actor's command at 1 and ends without a second call.
  Command(7, 15, 0);
  EXPECT_EQ(Run(7), 15);
  EXPECT_EQ((std::tuple{CallsOf(stage_fighter::kSlotPose).back().r4, B(7)}), (std::tuple{500u, 1}));
  O(f).actor.command = 1;
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).size(), 1u);
  actions_[f] = 1;
  Command(7, 5);
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ((std::tuple{ActionsStarted().back(), O(f).actor.command}),
            (std::tuple{3u, uint8_t(2)}));
}

}  // namespace
}  // namespace qf::test
