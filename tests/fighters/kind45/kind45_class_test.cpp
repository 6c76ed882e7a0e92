// The kind-45 class: the steered step (the speed's limits tested before each change, the ground
// line, the end in the air or on the ground) and the five starts.
#include <gtest/gtest.h>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind45/fighter_kind45.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind45;

// The tests steer each step through the fixture's own frame_, action_ and finished_ and read its
// virtual calls back from slot_calls_. Both carry over within a test, so a second phase clears the
// recorded calls before it checks their order.
class Kind45Test : public KindFighterTest {
 protected:
  // Ground line at y 200 and the fighter at y 150, so it starts 50 units up; y grows downward, and
  // a y above 200 counts as past the ground.
  GuestAddr Kind45() {
    GuestAddr f = NewKind(sizeof(FighterKind45));
    Body(f).familyWord = Fixed16(200);
    Place(f, Fixed16(100), Fixed16(150), 0);
    return f;
  }
};

TEST_F(Kind45Test, SteeringTestsTheSpeedBeforeEachChange) {
  struct Case {
    uint32_t input;
    int32_t vy, after;
  };
  // Each change is 0x8000, half a unit. The limit is tested on the speed before the change, so a
  // speed can end up to half a unit past it: -4.0 becomes -4.5. With both inputs held, the raise
  // works on the already lowered value: 1.0 goes to 0.5 and back to 1.0.
  const Case cases[] = {
      {0x01, -0x40000, -0x48000},                            // exactly -4.0 is still lowered
      {0x01, -0x40001, -0x40001}, {0x02, 0x40000, 0x40000},  // exactly 4.0 is not raised
      {0x02, 0x3FFFF, 0x47FFF},   {0x03, 0x10000, 0x10000},  // lowered, then raised
      {0x03, -0x40001, -0x38001},                            // not lowered, raised
  };
  frame_ = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.input << " " << c.vy);
    GuestAddr f = Kind45();
    F(f).input.pad.held = c.input;
    Body(f).velocity[1] = c.vy;
    EXPECT_EQ(K::SteeredMoveStep(g(), f), 1u);
    EXPECT_EQ(Body(f).velocity[1], c.after);
    // The position moves by the changed speed, so steering comes before the move within one step.
    EXPECT_EQ(Body(f).position[1], Fixed16(150) + c.after);
  }
}

TEST_F(Kind45Test, TheStepMovesOnlyInFrameFiveAndKeepsYOffTheGround) {
  GuestAddr f = Kind45();
  Body(f).facing = 1;
  Body(f).velocity[0] = Fixed16(2);
  F(f).object.actor.actionFlags = 0x04;
  frame_ = 5;
  K::SteeredMoveStep(g(), f);
  // Facing 1 mirrors the x speed: 100 - 2 = 98.
  EXPECT_EQ(Body(f).position[0], Fixed16(98));
  ASSERT_EQ(CallsOf(kind_slot::kLandWithImpact).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 6u);
  // Another frame: no move, but a y past the ground comes back onto it, and slot 11 is asked.
  frame_ = 4;
  slot_calls_.clear();
  Body(f).position[1] = Fixed16(230);
  finished_ = true;
  // The y is put back to 200 before the finish is chosen, so 230 ends as a ground finish. Flag
  // 0x04 is still set, and the exact slot list shows that kLandWithImpact isn't called in frame 4.
  K::SteeredMoveStep(g(), f);
  EXPECT_EQ(Body(f).position[0], Fixed16(98));
  EXPECT_EQ(Body(f).position[1], Fixed16(200));
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kFinishAction}));
  // Ending in the air: slot 63.
  slot_calls_.clear();
  Body(f).position[1] = Fixed16(120);
  K::SteeredMoveStep(g(), f);
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kFinishActionAirborne}));
}

TEST_F(Kind45Test, TheRushAndTheJumpsRunTheirRows) {
  HearSoundEffects();
  struct Case {
    GuestAddr address;
    int32_t action;
    bool after;
    uint8_t command;
    int32_t vx, vy, ax, ay;
    int32_t sound;
  };
  // Speeds and accelerations are 16.16: the first jump leaves at 4.0 across and 5.0 up and is
  // pulled down by 0.25 per update, the second at 8.0 and 8.0 with 0.21875. A sound of -1 means
  // that the start must stay silent.
  const Case cases[] = {
      {0x8254EBA8, 161, true, 25, 0x60000, 0, -0x4000, 0, -1},
      {0x8254EF30, 216, false, 36, 0x40000, -0x50000, -0x4000, 0x4000, 1162},
      {0x8254EFE0, 216, false, 36, 0x80000, -0x80000, -0x4000, 0x3800, 1162},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // The two jumps share sound 1162, and each must be heard in its own pass, so the cooldowns are
    // quieted before each row.
    QuietCooldowns();
    GuestAddr f = Kind45();
    SetMidAction(f);
    slot_calls_.clear();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(true, c.action, c.after);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    if (c.action == 161) {
      EXPECT_EQ(Body(f).actionTimer, 14);
    }
    // The list of played sounds grows across the rows, so the count is compared with its size
    // before the start; the assertion also keeps back() from reading an earlier row's sound.
    ASSERT_EQ(Played().size(), played + (c.sound >= 0 ? 1 : 0));
    if (c.sound >= 0) {
      EXPECT_EQ(Played().back().id, c.sound);
    }
  }
}

TEST_F(Kind45Test, TheSlowingKeepsAQuarterAndDoesNothingWhile178Runs) {
  GuestAddr f = Kind45();
  Body(f).velocity[0] = -7;
  Body(f).velocity[1] = 0x40003;
  Body(f).acceleration[0] = 9;
  F(f).object.actor.command = 3;
  action_ = 178;
  // While 178 runs the start answers 0 before it touches speed, command or slots, so calling it
  // again can't quarter the speed a second time.
  EXPECT_EQ(K::StartAction178(g(), f), 0u);
  EXPECT_EQ(Body(f).velocity[0], -7);
  EXPECT_EQ(F(f).object.actor.command, 3);
  EXPECT_TRUE(SlotOrder().empty());
  action_ = 160;
  EXPECT_EQ(K::StartAction178(g(), f), 1u);
  ExpectStartSlots(false, 178, false);
  // -7 / 4 gives -1 by division, where an arithmetic shift would give -2.
  EXPECT_EQ(Body(f).velocity[0], -1);  // truncated toward zero
  EXPECT_EQ(Body(f).velocity[1], 0x10000);
  EXPECT_EQ(Body(f).acceleration[0], 9);  // not cleared
  EXPECT_EQ(Body(f).acceleration[1], 0x400);
  EXPECT_EQ(F(f).object.actor.command, 5);
}

TEST_F(Kind45Test, TheReturnLeavesAnEffectAndStands192RightOfTheCentre) {
  ObjectRegistry::Init(g(), 2);  // the effect registers there
  g().ref<PlayWork>(GetPlayWork(g())).centreX = Fixed16(640);
  GuestAddr f = Kind45();
  SetMidAction(f);
  F(f).object.actor.pushVelocityX = 5;
  auto before = Objects();
  EXPECT_EQ(K::StartAction219(g(), f), 1u);
  ExpectStartSlots(false, 219, false);
  // The x comes from the play area's centre, 640 + 192, and not from the fighter's own 100.
  EXPECT_EQ(Body(f).position[0], Fixed16(832));
  EXPECT_EQ(F(f).object.actor.command, 2);
  EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
  EXPECT_EQ(Body(f).velocity[0], 0);
  EXPECT_EQ(MadeSince(before).size(), 1u);
}

}  // namespace
}  // namespace qf::test
