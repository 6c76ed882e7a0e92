// The kind-1 action updates: the drop and its landing, the two attacks at their frames, the arc,
// the fall, the contact wait, the dive with its bounce and rebound, and the countdown's follow-ups.
#include <gtest/gtest.h>

#include "fighters/kind01/fighter_kind01.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind01;
// Calls the kind-1 update functions directly, one call standing for one tick, and checks the
// return value, the body and the slot calls the fixture recorded. A return of 1 means the action
// goes on, 0 that it ended or gave way to another. Each test sets the body and the fixture's
// switches (frame_, new_frame_, finished_, may_land_) before a call; these keep their values
// between calls, so later steps must put them back and clear slot_calls_. U is 1.0 in 16.16 fixed
// point, and y grows downward: a fall has positive speed and the floor lies at the larger y.
constexpr int32_t U = Fixed16(1);

class Kind01UpdateTest : public KindFighterTest {
 protected:
  // The landing dust is faked to return 0, so a landing makes no dust objects while CallCount can
  // still tell that it was asked for.
  Kind01UpdateTest() { FakeReturning(SpawnEffectB01TrioAddress, 0); }
  // A kind-1 fighter standing on a floor at 100.0, facing `facing`.
  GuestAddr Kind01(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(FighterKind01));
    K::Construct(g(), f);
    // The fixture's table goes in after Construct, so that nothing construction stores in that
    // word stays; the slot calls the tests check are recorded through this table.
    g().set_u32(f, vtable_);
    // The floor height the updates compare y with. It equals the y given to Place, so a fighter
    // starts on the floor until a test lifts it with a smaller y.
    Body(f).familyWord = uint32_t(100 * U);
    Body(f).facing = facing;
    // 256 is size 1.0. The strike test uses 512 and sees its reach of 64.0 double to 128.0.
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Place(f, 200 * U, 100 * U, 10 * U);
    return f;
  }
};

TEST_F(Kind01UpdateTest, TheDropFallsWithoutAnimationThenLandsAndEndsInTheLandingFrame) {
  HearSoundEffects();
  GuestAddr f = Kind01();
  Body(f).position[1] = 90 * U;
  Body(f).velocity[0] = 2 * U;
  Body(f).velocity[1] = 4 * U;
  Body(f).acceleration[1] = U;
  // The acceleration is added before the move: the speed goes from 4.0 to 5.0 and y from 90.0 to
  // 95.0. Moving first would give 94.0.
  EXPECT_EQ(K::UpdateDropAndLand(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], 202 * U);
  EXPECT_EQ(Body(f).position[1], 95 * U);
  EXPECT_TRUE(SlotOrder().empty());  // no animation step in the air
  // The landing frame: clamped to the floor, the dust, then the end asked at once.
  finished_ = true;
  // The speed is now 6.0, so y would reach 101.0 and is clamped to 100.0. With finished_ already
  // set, the same tick lands, steps the animation and ends the action.
  EXPECT_EQ(K::UpdateDropAndLand(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], 100 * U);
  // r4 is the first argument after the object itself, which the PowerPC calling convention passes
  // in r3.
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact).at(0).r4, 16u);
  ASSERT_EQ(CallCount(SpawnEffectB01TrioAddress), 1u);
  ASSERT_FALSE(Played().empty());
  EXPECT_EQ(Played().back().id, 28);
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kind_slot::kLandWithImpact, kind_slot::kStepAnimation,
                                   kind_slot::kEndAction, kind_slot::kNotFrozen}));
  EXPECT_EQ(F(f).object.actor.byte233, 7);
  // Down and still animating: only the step.
  slot_calls_.clear();
  finished_ = false;
  EXPECT_EQ(K::UpdateDropAndLand(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kStepAnimation});
}

TEST_F(Kind01UpdateTest, TheStrikeAtFrame3MakesAnAttackObject22InFront) {
  ObjectRegistry::Init(g(), 2);
  HearSoundEffects();
  for (uint8_t facing : {0, 1}) {
    // The cast matters because a uint8_t would be printed as a character.
    SCOPED_TRACE(int(facing));
    GuestAddr f = Kind01(facing);
    Body(f).scale = 512;
    Body(f).velocity[0] = 3 * U;
    // Taken after the fighter is made and again for each facing, so neither the fighter nor the
    // earlier attack objects count as new.
    const std::vector<GuestAddr> before = Objects();
    frame_ = 3;
    // A frame can last several ticks. The strike must wait for the first of them, or it would make
    // another attack object on every tick of frame 3.
    new_frame_ = false;  // not the frame's first tick
    EXPECT_EQ(K::UpdateAttack22AtFrame3(g(), f), 1u);
    EXPECT_TRUE(MadeSince(before).empty());
    new_frame_ = true;
    EXPECT_EQ(K::UpdateAttack22AtFrame3(g(), f), 1u);
    // The attack object, made by its creator from the emit block, in front of the fighter.
    const std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(made.size(), 1u);
    // The facing becomes a sign: 0 gives -1 and x = 328.0, 1 gives +1 and x = 72.0.
    EXPECT_EQ(g().ref<GameObject>(made[0]).body.position[0], 200 * U - (2 * facing - 1) * 128 * U);
    const TransformRecord& e = F(f).spawnParams;
    int32_t dir = 2 * facing - 1;
    EXPECT_EQ(e.position[0], 200 * U - dir * 128 * U);  // 64.0 per unit of size ahead
    EXPECT_EQ(e.position[1], 100 * U - 112 * U);
    EXPECT_EQ(e.position[2], 10 * U);
    EXPECT_EQ(e.velocity[0], 3 * U);
    EXPECT_EQ(e.param64, 960);
    EXPECT_EQ(e.displayParam, 4u);
    EXPECT_EQ(e.spriteParam, 4u);
    EXPECT_EQ(Played().back().id, 906);
    finished_ = true;
    EXPECT_EQ(K::UpdateAttack22AtFrame3(g(), f), 0u);
    EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
    finished_ = false;
    // Together with finished_ put back, this gives the second facing a fresh start; otherwise its
    // first call would end the action instead of returning 1.
    slot_calls_.clear();
  }
}

TEST_F(Kind01UpdateTest, TheBurstAtFrame18ScalesTheShotAndTurnsEveryBurstUpward) {
  ObjectRegistry::Init(g(), 2);
  HearSoundEffects();
  // Two bursts falling, one rising, one not made.
  std::vector<int32_t> speeds = {3 * U, -2 * U, 5 * U};
  std::vector<GuestAddr> blocks;
  // Allocated ahead of the fake, so the bursts are still available when the heap is made to fail
  // further down.
  for (int i = 0; i < 4; ++i) blocks.push_back(Alloc(sizeof(GameObject)));
  std::vector<GuestAddr> bursts;
  Fake(SpawnEffectB06FromEmitterAddress, [&](Guest g) {
    size_t i = bursts.size() % 4;
    // The fourth burst has no speed listed and comes back as 0, a failed creation, which the
    // update has to pass over without writing a speed to it.
    GuestAddr b = i < speeds.size() ? blocks[bursts.size()] : 0;
    if (b) g.ref<GameObject>(b).body.velocity[1] = speeds[i];
    bursts.push_back(b);
    g.ctx.r3.u64 = b;
  });
  GuestAddr f = Kind01(1);
  Body(f).drawLayer = 18;
  const std::vector<GuestAddr> before = Objects();
  frame_ = 18;
  new_frame_ = true;
  EXPECT_EQ(K::UpdateBurstAtFrame18(g(), f), 1u);
  const std::vector<GuestAddr> shots = MadeSince(before);
  ASSERT_EQ(shots.size(), 1u);
  const BodyRecord& shot = g().ref<GameObject>(shots[0]).body;
  EXPECT_EQ(shot.scale, 192);                     // 3 x 256 / 4
  EXPECT_EQ(shot.position[0], 200 * U - 88 * U);  // 88.0 ahead, facing left
  ASSERT_EQ(bursts.size(), 4u);
  // The upward speed is minus the absolute value: 3.0 turns to -3.0, while -2.0 is already upward
  // and stays.
  EXPECT_EQ(g().ref<GameObject>(bursts[0]).body.velocity[1], -3 * U);
  EXPECT_EQ(g().ref<GameObject>(bursts[1]).body.velocity[1], -2 * U);
  EXPECT_EQ(g().ref<GameObject>(bursts[2]).body.velocity[1], -5 * U);
  const TransformRecord& e = F(f).spawnParams;
  EXPECT_EQ(e.extent, 512);
  EXPECT_EQ(e.position[0], 112 * U);
  EXPECT_EQ(e.velocity[0], U);
  EXPECT_EQ(e.velocity[1], U);
  EXPECT_EQ(e.drawLayer, 18);
  EXPECT_EQ(e.facing, 1);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 1u);
  ASSERT_FALSE(Played().empty());
  EXPECT_EQ(Played().back().id, 23);
  // With no attack object made the sound and the bursts come all the same.
  g().ref<ObjectRegistryBlock>(kObjectRegistryBlock).soundCooldowns[23] = 0;
  // Makes the shot's allocation fail. The cooldown of sound 23 was cleared just before, so that
  // the first call's sound cannot hold back the second.
  heap().FailAll(true);
  size_t played = Played().size();
  // The fake picks its block by the size of this list. Left at 4 entries, the next call would read
  // blocks[4], past the end.
  bursts.clear();
  EXPECT_EQ(K::UpdateBurstAtFrame18(g(), f), 1u);
  heap().FailAll(false);
  EXPECT_EQ(MadeSince(before).size(), 1u);
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{23});
  EXPECT_EQ(bursts.size(), 4u);
}

TEST_F(Kind01UpdateTest, TheArcBrakesOnlyWhileRisingAndLandsThroughTheLandingTest) {
  struct Case {
    int32_t vx, vy;
    int32_t vxAfter, ayAfter, xAfter;
  };
  // In the first case 4.0 less 0.25 is 3.75, so x becomes 203.75. In the second the speed is
  // already below 0 and is set to 0 rather than braked further. 0x3000 is 0.1875, the downward
  // acceleration set once vy is positive.
  const Case cases[] = {
      {4 * U, -2 * U, 4 * U - U / 4, 0, 200 * U + 4 * U - U / 4},  // rising: braked, moved
      {-3 * U, -2 * U, 0, 0, 200 * U},                             // rising backwards: stopped
      {4 * U, 2 * U, 4 * U, 0x3000, 200 * U},                      // falling: no x move
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vx);
    GuestAddr f = Kind01();
    Body(f).position[1] = 50 * U;
    Body(f).velocity[0] = c.vx;
    Body(f).velocity[1] = c.vy;
    Body(f).acceleration[0] = -U / 4;
    frame_ = 2;
    EXPECT_EQ(K::UpdateArcToLanding(g(), f), 1u);
    EXPECT_EQ(Body(f).velocity[0], c.vxAfter);
    EXPECT_EQ(Body(f).acceleration[1], c.ayAfter);
    EXPECT_EQ(Body(f).position[0], c.xAfter);
  }
  // Frame 1 holds still; at the floor the landing test decides.
  GuestAddr f = Kind01();
  Body(f).position[1] = 99 * U;
  Body(f).velocity[1] = 2 * U;
  frame_ = 1;
  EXPECT_EQ(K::UpdateArcToLanding(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 99 * U);
  frame_ = 2;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateArcToLanding(g(), f), 1u);
  // One tick at 2.0 is enough to pass the floor from 99.0, yet nothing lands while the landing
  // test refuses; may_land_ is the fixture's answer to it.
  EXPECT_EQ(CountOf(kind_slot::kLand), 0u);
  may_land_ = true;
  EXPECT_EQ(K::UpdateArcToLanding(g(), f), 1u);
  EXPECT_EQ(CountOf(kind_slot::kLand), 1u);
  EXPECT_EQ(CountOf(kind_slot::kAfterLand), 1u);
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  // Down: the sequence's end ends the action.
  finished_ = true;
  EXPECT_EQ(K::UpdateArcToLanding(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind01UpdateTest, TheFallHoldsInFrame8AndIsKnockedBackOnContact) {
  GuestAddr f = Kind01();
  Body(f).position[1] = 90 * U;
  Body(f).velocity[0] = 2 * U;
  Body(f).velocity[1] = 8 * U;
  F(f).object.actor.actionFlags = 0x04;
  frame_ = 8;
  // The contact bit 0x04 is already set, but frame 8 neither moves the fighter nor acts on the
  // contact.
  EXPECT_EQ(K::UpdateFallUntilGround(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 90 * U);
  EXPECT_EQ(Body(f).velocity[0], 2 * U);
  EXPECT_EQ(CountOf(kind_slot::kLandWithImpact), 0u);
  frame_ = 9;
  EXPECT_EQ(K::UpdateFallUntilGround(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], 202 * U);  // moved before the knock-back
  EXPECT_EQ(Body(f).velocity[0], -U);
  EXPECT_EQ(Body(f).position[1], 98 * U);
  EXPECT_EQ(CountOf(kind_slot::kLandWithImpact), 0u);
  // y was 98.0, short of the floor; another 8.0 takes it to 106.0, so this tick lands.
  EXPECT_EQ(K::UpdateFallUntilGround(g(), f), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact).at(0).r4, 8u);
  EXPECT_EQ(CountOf(kind_slot::kLand), 1u);
  finished_ = true;
  EXPECT_EQ(K::UpdateFallUntilGround(g(), f), 0u);
}

TEST_F(Kind01UpdateTest, AContactTurnsTheWaitIntoAction219) {
  GuestAddr f = Kind01();
  Body(f).velocity[0] = U;
  Body(f).velocity[1] = U;
  EXPECT_EQ(K::UpdateUntilContact(g(), f), 1u);
  F(f).object.actor.actionFlags = 0x02;  // another contact bit waits on
  EXPECT_EQ(K::UpdateUntilContact(g(), f), 1u);
  F(f).object.actor.actionFlags = 0x01;
  // Bit 0x01 is the one this wait answers to. It returns 0 because action 219 has replaced the
  // wait, with no end of the sequence needed.
  EXPECT_EQ(K::UpdateUntilContact(g(), f), 0u);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 219u);
  EXPECT_EQ(F(f).object.actor.command, 2);
  EXPECT_EQ(Body(f).velocity[0], 0);
  EXPECT_EQ(Body(f).velocity[1], 0);
  EXPECT_EQ(F(f).object.actor.actionFlags, 0);  // the per-action reset
}

TEST_F(Kind01UpdateTest, TheDiveReboundsByItsStartDepthOrBouncesOffOnContact) {
  struct Case {
    int32_t depth;
    bool option;
    int32_t vy;
  };
  // The rebound speed is the depth over 20: -100.0 gives -5.0. It is at least 2.0 upward, so -20.0
  // gives -2.0 and not -1.0, and under the rule option at most 6.0, so -200.0 gives -6.0 instead
  // of -10.0.
  const Case cases[] = {
      {-100 * U, false, -5 * U}, {-20 * U, false, -2 * U}, {-200 * U, false, -10 * U},
      {-200 * U, true, -6 * U},  {-100 * U, true, -5 * U},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth / U);
    RuleOption(c.option);
    slot_calls_.clear();
    GuestAddr f = Kind01();
    // A nonzero value here makes the end of the sequence start the rebound; the plain dive below
    // leaves it at 0 and ends through kEndAction.
    Body(f).acceleration[0] = 1;
    Body(f).acceleration[1] = c.depth;
    finished_ = true;
    frame_ = 5;
    EXPECT_EQ(K::UpdateDiveAndRebound(g(), f), 0u);
    EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 223u);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).velocity[0], 4 * U);
    // The field that held the depth now holds the rebound's gravity, so the depth has to be read
    // before this is written.
    EXPECT_EQ(Body(f).acceleration[1], U / 4);
    EXPECT_EQ(F(f).object.actor.command, 21);
  }
  // The last case leaves the option on and finished_ set, which would end the plain dive on its
  // first tick.
  RuleOption(false);
  finished_ = false;
  // The plain dive: moves on frame 1, then while the landing test passes; lands at the floor.
  GuestAddr f = Kind01();
  Body(f).position[1] = 95 * U;
  Body(f).velocity[0] = 6 * U;
  Body(f).velocity[1] = 6 * U;
  frame_ = 1;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateDiveAndRebound(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], 206 * U);
  // 95.0 + 6.0 stays at 101.0: unlike the drop, this update does not clamp y itself when it calls
  // kLand.
  EXPECT_EQ(Body(f).position[1], 101 * U);
  EXPECT_EQ(CountOf(kind_slot::kCheckLanding), 0u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kLand,
                                                kind_slot::kAfterLand}));
  frame_ = 2;
  EXPECT_EQ(K::UpdateDiveAndRebound(g(), f), 1u);
  EXPECT_EQ(Body(f).position[0], 206 * U);  // the landing test held it
  finished_ = true;
  EXPECT_EQ(K::UpdateDiveAndRebound(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
  // A contact with variant 0 bounces off.
  finished_ = false;
  slot_calls_.clear();
  F(f).object.actor.actionFlags = 0x04;
  F(f).object.actor.jumpAllowance = 2;
  frame_ = 1;
  EXPECT_EQ(K::UpdateDiveAndRebound(g(), f), 0u);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 221u);
  EXPECT_EQ(F(f).object.actor.command, 5);
  EXPECT_EQ(F(f).object.actor.jumpAllowance, 0);
  // 0x28000 is 2.5, replacing the dive's 6.0.
  EXPECT_EQ(Body(f).velocity[0], 0x28000);
  EXPECT_EQ(Body(f).velocity[1], -4 * U);
  EXPECT_EQ(Body(f).acceleration[1], U / 4);
}

TEST_F(Kind01UpdateTest, TheCountdownEndsThenChainsTheFollowUpOfItsStep) {
  struct Case {
    int16_t step;
    bool open;
    int32_t followUp;  // -1: none
  };
  // The follow-up slot is 282 plus the step and its gate 7 plus the step, for steps 0 to 4. Step 2
  // has its gate closed; 5 and -1 lie just outside the range.
  const Case cases[] = {
      {0, true, 282}, {4, true, 286}, {2, false, -1}, {5, true, -1}, {-1, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    slot_calls_.clear();
    GuestAddr f = Kind01();
    Body(f).acceleration[2] = 2;
    Body(f).actionTimer = c.step;
    open_gates_.clear();
    if (c.open) {
      // Gates 0 to 15 include 6 and 12, which steps -1 and 5 would ask for, so those two cases are
      // stopped by the range and not by a closed gate.
      for (uint32_t gate = 0; gate < 16; ++gate) open_gates_.insert(gate);
    }
    // The count starts at 2, so the first call just counts down and the second ends the action.
    EXPECT_EQ(K::UpdateCountdownFollowUp(g(), f), 1u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(K::UpdateCountdownFollowUp(g(), f), 0u);
    std::vector<uint32_t> order = {kind_slot::kEndAction};
    if (c.followUp >= 0) order.push_back(uint32_t(c.followUp));
    // The end must come before the follow-up. The gate question is not part of SlotOrder, so it is
    // checked separately through CallsOf.
    EXPECT_EQ(SlotOrder(), order);
    if (c.step >= 0 && c.step <= 4) {
      EXPECT_EQ(CallsOf(kind_slot::kCheckActionGate).at(0).r4, uint32_t(7 + c.step));
    } else {
      EXPECT_EQ(CountOf(kind_slot::kCheckActionGate), 0u);
    }
  }
}

}  // namespace
}  // namespace qf::test
