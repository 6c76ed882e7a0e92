// Stage type 46's slot command interpreter: the rest values and empty slots, the places of command
// 6 with role 3's companion, the effect burst, the messages, and slot 7's sequence: set high, the
// held effect, the drop with its cue, the fade in while hovering, the hover and the fall.
#include <gtest/gtest.h>

#include <cstddef>
#include <tuple>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/stages/types_34_50/stage_type_43_46_fixture.h"
#include "world/effects/layered_draws.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

// Each test fills a slot with a fighter, plants a command and its count with Command, and calls
// Run once for each frame. What Run answers is also the slot's next command, so chains such as 11,
// 12, 13, 14 are followed through the answer or through A, with B as the count that times them.
// Effects are judged by comparing the objects before and after a run, while actions, sounds and
// messages come from the fixture's records. Those records grow over a whole test, so the checks
// take the last entry, a difference or a freshly emptied list.
class Type46CommandsTest : public Type46Test {
 protected:
  Type46CommandsTest() { ObjectRegistry::Init(g(), 2); }
  // A fighter in the play area with a kind record (the effects across it show).
  GuestAddr Shown(uint32_t slot) {
    const GuestAddr f = At(slot, Fixed16(500));
    Kind(NewKindRecord(f)).width = Fixed16(32);
    return f;
  }
  // Counts the objects with EffectC49's table that are not in the snapshot. The snapshot has to be
  // taken again before each Run, or effects of earlier frames are counted twice.
  size_t Bolts(const std::vector<GuestAddr>& before) {
    return MadeOf(before, EffectC49::kVTable).size();
  }
  // Goes through the handle rather than a stored address, so a released effect is no longer found;
  // 0 means that nothing is held.
  GuestAddr Held(GuestAddr f) { return HandleGet(g(), rex::AddrOf(f, &Fighter::handle384)); }
  // The guest address of the cue field inside the stage's embedded scene. Command 14 is entered
  // with a cue played on this field and command 16 stops the cue found there, so both tests must
  // name the same address.
  GuestAddr ActiveCue() {
    return rex::AddrOf(stage_, &Stage::scene) + uint32_t(offsetof(GamePlayScene, trackCues));
  }
};

TEST_F(Type46CommandsTest, EmptySlotsAnswerMinus1AndValuesOutside2To18AnswerThemselves) {
  // 5 is a command that acts when a fighter is present, so A and B staying at 5 and 3 shows that
  // an empty slot is passed over before its command is looked at.
  Command(4, 5, 3);
  EXPECT_EQ(Run(4), -1);
  EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{5, 3}));
  Put(4);
  for (int32_t a : {0, 1, 19, 20, -3}) {
    Command(4, a, 3);
    EXPECT_EQ(Run(4), a);
    EXPECT_EQ((std::tuple{A(4), B(4)}), (std::tuple{a, 3}));
  }
  EXPECT_TRUE(SlotOrder().empty());
  // 18 is the highest value that acts. One Run carries out one command, so 18 first becomes 5 and
  // a second Run is needed before 5 sets the pose and ends in 1.
  Command(4, 18);
  EXPECT_EQ(Run(4), 5);
  EXPECT_EQ(Run(4), 1);  // 5: the pose 4
  EXPECT_EQ(CallsOf(stage_fighter::kSlotPose).back().r4, 4u);
}

TEST_F(Type46CommandsTest, Command6PlacesSlots0To2AndOnlySlots1And2StartAnAction) {
  const struct {
    uint32_t slot;
    int32_t x, z;
    size_t started;
  } cases[] = {{0, kSceneCentre - Fixed16(112), 0, 0},
               {1, kSceneCentre - Fixed16(48), 0, 1},
               {2, kSceneCentre - Fixed16(48), Fixed16(96), 1},
               {7, Fixed16(5), Fixed16(5), 0}};
  // With the centre at 1000.0, slot 0 goes to x 888.0 and slots 1 and 2 to 952.0. Slot 7 has no
  // place here and keeps its 5.0, 5.0, yet still answers 1. The start of 5.0 matters for slots 0
  // and 1: their z of 0 must have been written.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    const size_t before = ActionsStarted().size();
    const GuestAddr f = At(c.slot, Fixed16(5), Fixed16(5));
    Command(c.slot, 6);
    EXPECT_EQ(Run(c.slot, 1), 1);
    EXPECT_EQ((std::tuple{X(f), Z(f), ActionsStarted().size() - before}),
              (std::tuple{c.x, c.z, c.started}));
  }
  // Role 3 takes slot 6's fighter to the same spot; with slot 6 empty it is passed over.
  Put(2);
  Command(2, 6);
  EXPECT_EQ(Run(2, 3), 1);
  const GuestAddr m = At(6, Fixed16(5), Fixed16(5));
  Command(2, 6);
  EXPECT_EQ(Run(2, 3), 1);
  EXPECT_EQ((std::tuple{X(m), Z(m)}), (std::tuple{kSceneCentre - Fixed16(48), Fixed16(96)}));
  // Command 9 copies the stance, for the companion too.
  O(m).body.spawnValue = 4;
  Command(2, 9);
  EXPECT_EQ(Run(2, 3), 1);
  EXPECT_EQ(O(m).body.spritePage, 4);
}

TEST_F(Type46CommandsTest, Command7MakesEffectsByBandsOfBAndEndsOnThe320thFrame) {
  Shown(1);
  Command(1, 7, 320);
  std::vector<size_t> bolts;
  // The bound of 400 ends the loop if the command never does; the size check after it then fails.
  while (A(1) == 7 && bolts.size() < 400) {
    const auto before = Objects();
    Run(1);
    bolts.push_back(Bolts(before));
  }
  ASSERT_EQ(bolts.size(), 320u);
  EXPECT_EQ(B(1), 0);
  // Frame i runs with B = 320 - i: 4 effects from 96 up, 3 for 64 to 95, 2 for 32 to 63, 1 below.
  for (size_t i = 0; i < bolts.size(); ++i) {
    // The band is chosen by B as it stands before the run. Frame 224 runs with 96 and makes 4,
    // frame 225 runs with 95 and makes 3, and the last frame, 319, runs with 1 and makes 1.
    const int32_t b = 320 - int32_t(i);
    const size_t want = b >= 96 ? 4 : b >= 64 ? 3 : b >= 32 ? 2 : 1;
    EXPECT_EQ(bolts[i], want) << b;
  }
}

TEST_F(Type46CommandsTest, Command8PushesMessage3AndTheRoleMessageOnlyWhenTheWindowIsIdle) {
  Put(1);
  Command(1, 8);
  // While the window is busy the command still ends in 1, but its messages are dropped, not kept
  // for later: 99 is the only one found.
  Busy();
  EXPECT_EQ(Run(1, 2), 1);
  EXPECT_EQ(TakeMessages(), std::vector<uint32_t>{99});
  // Role 2 adds message 9 and role 5 adds 12, while 255 adds nothing to message 3. Taking the
  // messages in each round also leaves the window idle for the next one.
  for (const auto& [role, ids] :
       {std::pair{2u, std::vector<uint32_t>{3, 9}}, std::pair{5u, std::vector<uint32_t>{3, 12}},
        std::pair{255u, std::vector<uint32_t>{3}}}) {
    Command(1, 8);
    EXPECT_EQ(Run(1, role), 1);
    EXPECT_EQ(TakeMessages(), ids) << role;
  }
}

TEST_F(Type46CommandsTest, Slot7RisesHoldsItsEffectForCommand12sFramesThenDropsWithCue577) {
  const GuestAddr f = Shown(7);
  // Planted as 8.0 because the held effect must appear at this height and not at the fighter's
  // own, which is -96.0 by then.
  O(f).body.familyWord = uint32_t(Fixed16(8));
  Command(7, 11);
  EXPECT_EQ(Run(7), 12);
  EXPECT_EQ((std::tuple{X(f), O(f).body.position[1].get(), Z(f), ActionsStarted().back(), B(7)}),
            (std::tuple{kSceneCentre + Fixed16(64), Fixed16(-96), 0, 0u, 192}));
  // Command 11 has moved the fighter to x 1064.0. Back at 500.0 it stands where Shown put it, and
  // the held effect must later take this x.
  O(f).body.position[0] = Fixed16(500);
  int frames = 0;
  while (A(7) == 12 && frames < 400) {
    const auto before = Objects();
    Run(7);
    EXPECT_EQ(Bolts(before), 4u);
    ++frames;
  }
  // One frame more than the count of 192, because the run that finds B at 0 still makes its four
  // effects before the command gives way to 13.
  EXPECT_EQ(frames, 193);
  const GuestAddr e = Held(f);
  ASSERT_NE(e, 0u);
  EXPECT_EQ(O(e).base.vtable, EffectC18::kVTable);
  EXPECT_EQ((std::tuple{O(e).body.position[0].get(), O(e).body.position[1].get()}),
            (std::tuple{Fixed16(500), Fixed16(8)}));
  // 13 waits while the held effect lives.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Run(7), 13);
  HandleRelease(g(), rex::AddrOf(f, &Fighter::handle384), 0);  // the effect gone
  EXPECT_EQ(Run(7), 14);
  // The drop starts with a speed of -0.25 and a pull of 1/256 a frame in 16.16 fixed point, which
  // the hover of 14 and 15 carries on. The 127 left in B is the length of command 14's fade.
  EXPECT_EQ((std::tuple{ActionsStarted().back(), CallsOf(Fighter::kSlotFallStarted).back().r4,
                        O(f).body.velocity[1].get(), O(f).body.acceleration[1].get(),
                        O(f).body.facing, B(7)}),
            (std::tuple{100u, 1u, -0x4000, 0x100, uint8_t(1), 127}));
  ASSERT_FALSE(Played().empty());
  EXPECT_EQ(Played().back(), (PlayedEffect{577, ActiveCue()}));
}

TEST_F(Type46CommandsTest, Command14FadesInWithOneRoundingCopiesTheStanceAtB1AndHovers) {
  const GuestAddr f = Put(7);
  O(f).body.spawnValue = 3;
  // Gives the still fighter a pull. Without it the hover would leave the height at 0 and the last
  // check could not tell whether it ran.
  O(f).body.acceleration[1] = 0x100;
  Command(7, 14, 127);
  std::vector<float> seen, want;
  bool telling = false;
  while (A(7) == 14 && seen.size() < 200) {
    const int32_t b = B(7);
    // Read before the run, the page is already 3 when B is 1, so the copy is made in the run that
    // takes B from 2 to 1.
    EXPECT_EQ(O(f).body.spritePage, b <= 1 ? 3 : 0) << b;
    Run(7);
    if (A(7) == 14) {
      seen.push_back(Alpha(f));
      // The fade uses B from before the run: 127 gives 1 - 127 x 0.0123, about -0.56, and 2 gives
      // about 0.975. The run with B at 1 sets the full value and moves on to 15, which is why 126
      // values are kept and not 127.
      want.push_back(OneRounding(b));
      // The floats are compared exactly, but that proves the way of rounding only if some count
      // gives different results for one rounding and two.
      telling = telling || OneRounding(b) != TwoRoundings(b);
    }
  }
  EXPECT_TRUE(telling);
  EXPECT_EQ(seen, want);
  EXPECT_EQ(seen.size(), 126u);
  EXPECT_EQ((std::tuple{A(7), B(7), Alpha(f), O(f).body.spritePage.get()}),
            (std::tuple{15, 0, kFull, int16_t(3)}));
  // 127 frames of hover ran beside the fade.
  EXPECT_NE(O(f).body.position[1], 0);
}

TEST_F(Type46CommandsTest, Command15BobsTheFighterTurningItsPullAtAQuarterAndItsEffectsFollowB) {
  const GuestAddr f = Shown(7);
  // One step short of a quarter. The run adds 0x100 first, moves the fighter by the new 0x4000,
  // and then turns the pull round, so the next run is back at 0x3F00.
  O(f).body.velocity[1] = 0x3F00;
  O(f).body.acceleration[1] = 0x100;
  Command(7, 15, 1);
  auto before = Objects();
  EXPECT_EQ(Run(7), 15);
  EXPECT_EQ((std::tuple{O(f).body.velocity[1].get(), O(f).body.position[1].get(),
                        O(f).body.acceleration[1].get(), Bolts(before)}),
            (std::tuple{0x4000, 0x4000, -0x100, size_t(2)}));
  before = Objects();
  Run(7);
  EXPECT_EQ((std::tuple{O(f).body.velocity[1].get(), O(f).body.acceleration[1].get()}),
            (std::tuple{0x3F00, -0x100}));
  // Over a long run the speed stays within a quarter and a step.
  for (int i = 0; i < 300; ++i) {
    Run(7);
    const int32_t v = O(f).body.velocity[1];
    EXPECT_LE(v, 0x4000);
    EXPECT_GE(v, -0x4000);
  }
  const struct {
    int32_t b;
    uint32_t frames;
    size_t bolts;
  } cases[] = {{5, 0, 2}, {0, 0, 1}, {-1, 0x08, 1}, {-1, 0x10, 1}, {-1, 0x07, 0}, {-1, 0x20, 0}};
  // A count above 0 makes two effects and 0 makes one. Below 0 the stage's frame count decides:
  // 0x08 and 0x10 give one, 0x07 and 0x20 none, which fits a test of bits 3 and 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b << " " << c.frames);
    Command(7, 15, c.b);
    State().stageFrames = c.frames;
    before = Objects();
    Run(7);
    EXPECT_EQ(Bolts(before), c.bolts);
  }
}

TEST_F(Type46CommandsTest, Command16FallsWithTheKindsGravityAndStopsTheCue) {
  StandInCue(ActiveCue());
  const GuestAddr f = Put(7);
  Command(7, 16);
  // Planted so that the 0 read afterwards must have been written by the command.
  O(f).body.acceleration[1] = 77;
  EXPECT_EQ(Run(7), 1);  // no kind record: its gravity reads 0
  EXPECT_EQ((std::tuple{O(f).actor.command, O(f).body.acceleration[1].get(), cue_stops_}),
            (std::tuple{uint8_t(9), 0, 1}));
}

TEST_F(Type46CommandsTest, Command17HoldsAnEffectAtTwiceTheScaleAndSetsBFromTheSlot) {
  const GuestAddr f = Put(2);
  O(f).body.scale = 0x120;
  Command(2, 17);
  EXPECT_EQ(Run(2), 1);
  const GuestAddr e = Held(f);
  ASSERT_NE(e, 0u);
  // Twice 0x120 is 0x240.
  EXPECT_EQ((std::tuple{O(e).body.scale.get(), B(2)}), (std::tuple{0x240, 18}));
}

TEST_F(Type46CommandsTest, Command4StartsAction4AndEndsOnceItsStepReportsDone) {
  const GuestAddr f = Put(7);
  uint32_t done = 0;
  const GuestAddr answer = NextFakeAddress();  // slot 11, which the fixture does not watch
  // The answer captures done by reference, so changing the variable changes what the fighter
  // reports in later runs without planting the function again.
  Fake(answer, [&done](Guest t) { t.ctx.r3.u64 = done; });
  g().set_u32(vtable_ + 4 * Fighter::kSlotActionDone, answer);
  Command(7, 4);
  EXPECT_EQ(Run(7), 4);
  EXPECT_EQ(ActionsStarted().back(), 4u);
  // Starting an action is only recorded, so the test makes 4 the fighter's current action itself.
  // From here the command waits on the done answer instead of starting the action.
  actions_[f] = 4;
  EXPECT_EQ(Run(7), 4);
  done = 1;
  EXPECT_EQ(Run(7), 1);
  EXPECT_EQ((std::tuple{ActionsStarted().back(), O(f).actor.command}),
            (std::tuple{1u, uint8_t(1)}));
}

}  // namespace
}  // namespace qf::test
