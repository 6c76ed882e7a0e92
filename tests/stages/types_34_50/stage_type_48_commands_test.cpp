// Stage type 48's slot command interpreter: the rest values and empty slots, the places of
// command 6, the walk right, the countdowns with their sounds, and the effects of 11 to 13.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "core/sound/sound_globals.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/types_34_50/event_method_fixture.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter.h"

namespace qf::test {
namespace {

// Calls the interpreter once a frame and reads the next command from its answer, or from A, with B
// as the countdown. The tests follow three chains: 6 into the walk of 7 for slots 0 to 2, 8
// through 14 to 15, and 11 through 12 and 13 to 15. The fighters' actions and moves are recorded
// instead of played out, so a test that needs a fighter in a certain action sets it in actions_.
// Sounds and started actions pile up over a test, so repeated rounds compare against the number
// seen before.
constexpr int32_t kIdle = stage_fighter::kIdleAction;

class Type48CommandsTest : public Type48Test {
 protected:
  Type48CommandsTest() { ObjectRegistry::Init(g(), 2); }
  // Reads the input word straight from the fighter's block. Command 7 puts 8 in this word, command
  // 10 puts 0x200 in the one after it.
  uint32_t Input(GuestAddr f) { return g().u32(f + 1168); }
  uint32_t Input2(GuestAddr f) { return g().u32(f + 1172); }
};

TEST_F(Type48CommandsTest, EmptySlotsAnswerMinus1AndValuesOutside2To14AnswerThemselves) {
  Command(4, 5, 3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  // 15 is the first value above the range. Commands 13 and 14 end in it, so a slot that has
  // finished simply rests there.
  for (int32_t a : {0, 1, 15, 16, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{a, 3}));
  }
  EXPECT_TRUE(SlotOrder().empty());
  Command(4, 5);
  EXPECT_EQ(Run(4), 1);
}

TEST_F(Type48CommandsTest, Command6PlacesEachSlotByItsRow) {
  const struct {
    uint32_t slot;
    int32_t x, z;
    int32_t next;
    uint8_t facing;
    bool action1;
  } cases[] = {{0, kEventCentre - Fixed16(192), 0, 7, 0, false},
               {1, kEventCentre - Fixed16(192), 0, 7, 0, false},
               {2, kEventCentre - Fixed16(192), Fixed16(96), 7, 0, false},
               {7, kEventCentre + Fixed16(96), 0, 1, 1, true},
               {9, Fixed16(1264), 0, 1, 1, false},
               {10, Fixed16(1184), Fixed16(96), 1, 1, false},
               {11, Fixed16(1216), Fixed16(192), 1, 1, false},
               {3, Fixed16(5), Fixed16(5), 1, 0, false},
               {8, Fixed16(5), Fixed16(5), 1, 0, false}};
  // Slots 0 to 2 and 7 are placed relative to the event's centre, 9 to 11 at fixed spots. Slots 3
  // and 8 have no row: they keep 5.0, 5.0 but still end in 1. Slots 0 to 2 go on to 7, the walk.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const size_t started = ActionsStarted().size();
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(5));
    Command(c.slot, 6);
    EXPECT_EQ(Run(c.slot), c.next);
    EXPECT_EQ((std::tuple{X(f), Z(f), O(f).body.facing, A(c.slot)}),
              (std::tuple{c.x, c.z, c.facing, c.next}));
    EXPECT_EQ(ActionsStarted().size(), started + (c.action1 ? 1 : 0));
  }
  // Across all the rounds a single action was started, slot 7's action 1.
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{1});
}

TEST_F(Type48CommandsTest, Command7WalksRightEveryFrameUnlessInAction22) {
  const GuestAddr f = Put(1);
  Command(1, 7);
  EXPECT_EQ(Run(1), 7);
  // 0x18000 is a speed of 1.5 to the right in 16.16 fixed point.
  EXPECT_EQ((std::tuple{Input(f), O(f).body.velocity[0].get()}), (std::tuple{8u, 0x18000}));
  EXPECT_EQ(SlotOrder().back(), kOther);  // slot 59
  actions_[f] = 22;
  // A telling value: in action 22 the speed must stay at 7, while the input word, cleared below,
  // must be written again.
  O(f).body.velocity[0] = 7;
  g().set_u32(f + 1168, 0);
  EXPECT_EQ(Run(1), 7);
  EXPECT_EQ((std::tuple{Input(f), O(f).body.velocity[0].get()}), (std::tuple{8u, 7}));
}

TEST_F(Type48CommandsTest, Command8WaitsBThenWalksOffWithSoundsBySlot) {
  AnswerConst(Fighter::kSlotDepthMove, 40);
  const struct {
    uint32_t slot;
    std::vector<int32_t> sounds;
  } cases[] = {{9, {1046}}, {10, {1049, 1046}}, {11, {1049, 1046}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    // The rounds share sound 1046. Without clearing the cooldowns, the one left by an earlier
    // round could keep it silent in the next.
    std::memset(g().host(kSoundCooldownTable), 0, kSoundEffectIds);
    const size_t heard = Sounds().size();
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(64));
    // A count of 2 takes two runs: the first is silent and stays in 8, the second starts the walk,
    // plays the sounds and moves to 14.
    Command(c.slot, 8, 2);
    EXPECT_EQ(Run(c.slot), 8);
    EXPECT_EQ(Sounds().size(), heard);
    EXPECT_EQ(Run(c.slot), 14);
    EXPECT_EQ(B(c.slot), 32);
    // The walk aims 384.0 right of the centre and keeps the fighter's own depth of 64.0.
    const auto walk = CallsOf(Fighter::kSlotDepthMove).back();
    EXPECT_EQ((std::tuple{walk.fighter, walk.r4, walk.r5, walk.r6}),
              (std::tuple{f, uint32_t(kEventCentre + Fixed16(384)), uint32_t(Fixed16(64)), 0u}));
    const std::vector<int32_t> sounds = Sounds();
    EXPECT_EQ(std::vector<int32_t>(sounds.begin() + long(heard), sounds.end()), c.sounds);
  }
  // 14: B frames, then marked and 15.
  const GuestAddr f = SlotFighter(g(), 9);
  Command(9, 14, 2);
  EXPECT_EQ(Run(9), 14);
  EXPECT_EQ(Run(9), 15);
  EXPECT_EQ(O(f).finished, 1);
}

TEST_F(Type48CommandsTest, Commands9And10) {
  const GuestAddr f = Put(8);
  Command(8, 9, 2);
  // The first run only counts; the pose comes with the second, as the count runs out.
  EXPECT_EQ(Run(8), 9);
  EXPECT_EQ(Run(8), 1);
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).back().r4, 105u);
  Command(8, 10);
  EXPECT_EQ(Run(8), 1);
  EXPECT_EQ(Input2(f), 0x200u);
}

TEST_F(Type48CommandsTest, Command4StartsAction4ThenEndsOnceTheActionReportsDone) {
  const GuestAddr f = Put(8);
  uint32_t done = 0;
  const GuestAddr answer = NextFakeAddress();  // slot 11, which the fixture does not watch
  // Reads done at the time of the call, so each assignment below changes the next answer.
  Fake(answer, [&done](Guest t) { t.ctx.r3.u64 = done; });
  g().set_u32(vtable_ + 4 * Fighter::kSlotActionDone, answer);
  Command(8, 4);
  EXPECT_EQ(Run(8), 4);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{4});
  actions_[f] = 4;
  EXPECT_EQ(Run(8), 4);
  // The low byte of 0x100 is 0, so a test of the whole register would wrongly end the command
  // here.
  done = 0x100;  // the low byte counts
  EXPECT_EQ(Run(8), 4);
  done = 1;
  EXPECT_EQ(Run(8), 1);
  EXPECT_EQ((std::tuple{ActionsStarted().back(), O(f).actor.command}),
            (std::tuple{1u, uint8_t(1)}));
}

TEST_F(Type48CommandsTest, Commands11To13RunEffectsAndStrikeOnlyWhenIdleWithBSet) {
  const GuestAddr f = At(7, Fixed16(500), Fixed16(20));
  Kind(NewKindRecord(f)).width = Fixed16(32);
  // An odd height makes the halving visible: the strike belongs at -10.0 - 20.5 = -30.5, one draw
  // layer above the fighter's 4.
  Kind(O(f).actor.descriptor).height = Fixed16(41);
  O(f).body.position[1] = Fixed16(-10);
  O(f).body.drawLayer = 4;
  // 11 with B 3: three frames of effects, B left 0.
  Command(7, 11, 3);
  int frames = 0;
  while (A(7) == 11 && frames < 10) {
    const auto before = Objects();
    Run(7);
    EXPECT_EQ(MadeOf(before, EffectC49::kVTable).size(), 3u);
    ++frames;
  }
  EXPECT_EQ((std::tuple{frames, A(7), B(7)}), (std::tuple{3, 12, 0}));
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).back().r4, 1u);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{221});
  // 12 waits while B is 0 (effects go on), and while the fighter is not idle.
  EXPECT_EQ(Run(7), 12);
  // B is set now, so the fighter's action 30 is all that holds the command back.
  Command(7, 12, 1);
  actions_[f] = 30;
  EXPECT_EQ(Run(7), 12);
  actions_[f] = kIdle;
  // Taken after the waiting runs, so that their effects are not counted with the strike.
  const auto before = Objects();
  EXPECT_EQ(Run(7), 13);
  const auto strike = MadeOf(before, EffectC49::kVTable, true);
  ASSERT_EQ(strike.size(), 1u);
  EXPECT_EQ((std::tuple{O(strike[0]).body.position[1].get(), O(strike[0]).body.drawLayer.get()}),
            (std::tuple{Fixed16(-10) - Fixed16(41) / 2, int16_t(5)}));
  EXPECT_EQ((std::tuple{B(7), Sounds().back()}), (std::tuple{16, 588}));
  // The strike left 16 in B: 15 runs stay in 13, and the sixteenth marks the fighter finished,
  // plays 431 and moves to 15.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(Run(7), 13);
  EXPECT_EQ(Run(7), 15);
  EXPECT_EQ((std::tuple{O(f).finished, Sounds().back()}), (std::tuple{uint8_t(1), 431}));
}

}  // namespace
}  // namespace qf::test
