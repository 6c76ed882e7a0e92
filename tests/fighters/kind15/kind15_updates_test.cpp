// The kind-15 action updates: the moves along the facing on their steps, the dust trio once per
// step entry, the slide's deceleration to 0, and the exit slots after the tick's own work.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fighters/kind15/fighter_kind15.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind15;
// One whole unit in 16.16 fixed point, 0x10000; the raw 0x4000 and 0x2000 further down are
// therefore 0.25 and 0.125.
constexpr int32_t U = Fixed16(1);

class Kind15UpdateTest : public KindFighterTest {
 protected:
  Kind15UpdateTest() {
    // The fake keeps the five argument registers r3 to r7 of each call in order, so index 1 is r4
    // and index 4 is r7.
    Fake(SpawnEffectB01TrioAddress, [this](Guest g) {
      trios_.push_back({g.ctx.r3.u32, g.ctx.r4.u32, g.ctx.r5.u32, g.ctx.r6.u32, g.ctx.r7.u32});
    });
  }
  GuestAddr Kind15(uint8_t facing = 0, int32_t speed = 2 * U) {
    GuestAddr f = NewKind(sizeof(FighterKind15));
    K::Construct(g(), f);
    // Must follow Construct, which stores the class's own table; with the fixture's table in
    // place, virtual calls land in its recorded slots.
    g().set_u32(f, vtable_);
    Body(f).facing = facing;
    Body(f).scale = 320;
    Body(f).drawLayer = 40;
    Body(f).velocity[0] = speed;
    // Position, scale and layer all differ, so a swapped spawn argument shows up in the recorded
    // trio.
    Place(f, 100 * U, 50 * U, 7 * U);
    return f;
  }
  std::vector<std::vector<uint32_t>> trios_;
};

TEST_F(Kind15UpdateTest, EachUpdateMovesOnItsStepsAlongTheFacing) {
  using Update = uint32_t (*)(Guest, GuestAddr);
  struct Case {
    const char* name;
    Update update;
    std::vector<int32_t> moving;  // of steps 0 .. 9
  };
  const Case cases[] = {
      {"advance", &K::UpdateAdvanceSteps4To7, {4, 5, 6, 7}},
      {"step 1", &K::UpdateMoveStep1, {1}},
      {"steps 1 and 2", &K::UpdateMoveSteps1To2, {1, 2}},
  };
  for (const Case& c : cases) {
    for (uint8_t facing : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (facing ? " left" : " right"));
      GuestAddr f = Kind15(facing);
      int32_t x = 100 * U;
      // frame_ is the step the update sees. One tick per step lets x accumulate: the advance ends
      // at 108.0 facing right and 92.0 facing left.
      for (frame_ = 0; frame_ < 10; ++frame_) {
        EXPECT_EQ(c.update(g(), f), 1u);
        bool moves = std::find(c.moving.begin(), c.moving.end(), frame_) != c.moving.end();
        // The stored speed stays positive for both facings; the update applies the sign.
        if (moves) x += facing ? -2 * U : 2 * U;
        EXPECT_EQ(Body(f).position[0], x) << frame_;
      }
    }
  }
  // A speed of 0 stays put.
  GuestAddr f = Kind15(0, 0);
  // Step 1 is a moving step, so only the zero speed can keep the fighter in place.
  frame_ = 1;
  K::UpdateMoveStep1(g(), f);
  EXPECT_EQ(Body(f).position[0], 100 * U);
}

TEST_F(Kind15UpdateTest, TheDustComesOncePerStepEntryWithItsSound) {
  struct Case {
    const char* name;
    uint32_t (*update)(Guest, GuestAddr);
    std::vector<int32_t> steps;
    std::vector<int32_t> sounds;
  };
  HearSoundEffects();
  const Case cases[] = {
      {"advance", &K::UpdateAdvanceSteps4To7, {8}, {395}},
      {"step 1", &K::UpdateMoveStep1, {1}, {}},
      {"steps 1 and 2", &K::UpdateMoveSteps1To2, {}, {}},
      {"slide", &K::UpdateDeceleratingSlide, {0, 5}, {395}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trios_.clear();
    g().ref<int8_t>(kSoundCooldownTable + 395) = 0;  // heard afresh in each case
    // Sounds from earlier cases stay in the log; this index limits the check to the current one.
    size_t heard = Played().size();
    GuestAddr f = Kind15();
    for (frame_ = 0; frame_ < 10; ++frame_) {
      // Two ticks of every step, the first one its entry.
      new_frame_ = true;
      c.update(g(), f);
      // With the entry flag down the same step must add nothing, otherwise the trio count would
      // double.
      new_frame_ = false;
      c.update(g(), f);
    }
    EXPECT_EQ(trios_.size(), c.steps.size());
    for (const auto& t : trios_) {
      // At the fighter's y and z, with its size and the layer + 1.
      EXPECT_EQ(t[1], uint32_t(50 * U));
      EXPECT_EQ(t[2], uint32_t(7 * U));
      EXPECT_EQ(t[3], 320u);
      EXPECT_EQ(t[4], 41u);
    }
    std::vector<int32_t> ids = PlayedIds(heard);
    EXPECT_EQ(ids, c.sounds);
  }
}

TEST_F(Kind15UpdateTest, TheSlideBrakesFromStep4To0AndAShortSpeedOvershootsOnce) {
  GuestAddr f = Kind15(0, 4 * U);
  Body(f).acceleration[0] = Fixed16(-0.25);
  // Steps 0 .. 3: +232 cleared, full speed.
  F(f).object.actor.actionStarted = 1;
  // Step 3 is the last one before braking, so the tick moves the full 4.0 despite the
  // acceleration.
  frame_ = 3;
  K::UpdateDeceleratingSlide(g(), f);
  EXPECT_EQ(F(f).object.actor.actionStarted, 0);
  EXPECT_EQ(Body(f).velocity[0], 4 * U);
  EXPECT_EQ(Body(f).position[0], 104 * U);
  // From step 4 on: 0.25 less each tick, 0 after sixteen ticks, and 0 from then on.
  frame_ = 4;
  // 4.0 is 0x40000: the first tick leaves 0x3C000 and the sixteenth exactly 0.
  for (int i = 1; i <= 16; ++i) {
    K::UpdateDeceleratingSlide(g(), f);
    EXPECT_EQ(F(f).object.actor.actionStarted, 1);
    EXPECT_EQ(Body(f).velocity[0], 4 * U - i * 0x4000);
  }
  K::UpdateDeceleratingSlide(g(), f);
  EXPECT_EQ(Body(f).velocity[0], 0);
  // 0.125 left with a step of 0.25: -0.125 once (the fighter moves back), then 0.
  GuestAddr s = Kind15(0, 0x2000);
  // The step is still 4, so braking applies at once: 0x2000 - 0x4000 = -0x2000. The position
  // changes by that new value, which shows that the speed is updated before the move.
  Body(s).acceleration[0] = Fixed16(-0.25);
  K::UpdateDeceleratingSlide(g(), s);
  EXPECT_EQ(Body(s).velocity[0], -0x2000);
  EXPECT_EQ(Body(s).position[0], 100 * U - 0x2000);
  // A negative speed is set to 0 before the move, so the position stays where the overshoot left
  // it.
  K::UpdateDeceleratingSlide(g(), s);
  EXPECT_EQ(Body(s).velocity[0], 0);
  EXPECT_EQ(Body(s).position[0], 100 * U - 0x2000);
}

// An update answers 0 on the tick its animation finishes and 1 while it runs on.
TEST_F(Kind15UpdateTest, TheEndTickStillMovesAndSpawnsBeforeItsExit) {
  struct Case {
    uint32_t (*update)(Guest, GuestAddr);
    int32_t step;
    uint32_t exit;
  };
  const Case cases[] = {
      {&K::UpdateAdvanceSteps4To7, 8, kind_slot::kEndAction},
      {&K::UpdateMoveStep1, 1, kind_slot::kEndActionB},
      {&K::UpdateMoveSteps1To2, 2, kind_slot::kEndAction},
      {&K::UpdateDeceleratingSlide, 5, kind_slot::kEndActionB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    trios_.clear();
    slot_calls_.clear();
    GuestAddr f = Kind15();
    frame_ = c.step;
    // Both flags are raised together, making this tick a step entry and the end of the animation
    // at once.
    new_frame_ = true;
    finished_ = true;
    EXPECT_EQ(c.update(g(), f), 0u);
    EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, c.exit}));
    // Step 8 lies outside the advance's moving steps 4 to 7, so that case only spawns; the others
    // move by their speed of 2.0.
    bool moved = c.step != 8;
    EXPECT_EQ(Body(f).position[0], moved ? 102 * U : 100 * U);
    // Step 2 belongs to the two-step move, the one update here that spawns no dust.
    EXPECT_EQ(trios_.size(), c.step == 2 ? 0u : 1u);
  }
}

}  // namespace
}  // namespace qf::test
