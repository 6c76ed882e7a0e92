// The per-frame routine and the action routines of kinds 9 and 56: the repeat of slot 256, the
// launcher ring of kind 56, the rising particles, the exit burst, shot and launcher, the jumps'
// landings, the fan, slide, steam and pillar, the dashes and hover, the flashes and sparks.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/kind09/fighter_kind09.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind09;

// One whole unit in 16.16 fixed point, 0x10000; a raw 0x4000 below is therefore 0.25.
constexpr int32_t U = Fixed16(1);

// Each test sets the animation state through the fixture's action_, frame_, new_frame_ and
// finished_, runs one routine for a tick or more, and then reads the fighter's fields, the logged
// slot calls, the sounds or the objects made. Nothing moves the step counter along by itself, so
// tests that depend on it call NextTick.
class Kind09FrameTest : public KindFighterTest {
 protected:
  Kind09FrameTest() { ObjectRegistry::Init(g(), 2); }
  GuestAddr Kind09(uint8_t facing = 0, uint8_t kind = 9) {
    GuestAddr f = NewKind(sizeof(FighterKind09));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = kind;
    // Init, which would set the scale to 256, is not run here, so the scales are written by hand.
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).facing = facing;
    // This is the floor height the landing tests work with, 200 units. Y grows downwards, so a
    // fighter in the air has a smaller y; Place puts this one exactly on the floor.
    Body(f).familyWord = uint32_t(200 * U);
    Place(f, 500 * U, 200 * U, 10 * U);
    return f;
  }
  template <class Run>
  std::vector<GuestAddr> Made(Run run) {
    // The list is copied before the run because new objects are recognised by comparing against
    // it. Objects left over from earlier cases are therefore not counted.
    const std::vector<GuestAddr> before = Objects();
    run();
    return MadeSince(before);
  }
  const BodyRecord& ObjectBody(GuestAddr o) { return g().ref<GameObject>(o).body; }
  void NextTick(GuestAddr f) { F(f).stepCounter.count = F(f).stepCounter.count + 1; }
};

TEST_F(Kind09FrameTest, RunFrameRepeatsSlot256UntilItsLowByteIsSet) {
  GuestAddr f = Kind09();
  // Only the low byte counts: 0 repeats, 0x100 is nonzero as a word but has a zero low byte and
  // repeats too, and 0x201 ends it. That makes three calls; a fourth would read past the list.
  std::vector<uint32_t> answers = {0, 0x100, 0x201};
  size_t next = 0;
  AnswerWith(kind_slot::kDispatchCommand, [&](GuestAddr) { return answers[next++]; });
  action_ = 0;
  K::RunFrame(g(), f);
  EXPECT_EQ(CountOf(kind_slot::kDispatchCommand), 3u);
}

TEST_F(Kind09FrameTest, TheLaunchMakesOneEffectForKind9AndAddsTheRingForKind56) {
  // An answer with its low byte set ends the repeat of the dispatch after one call, so RunFrame
  // goes straight on to the part under test.
  AnswerConst(kind_slot::kDispatchCommand, 1);
  action_ = 3;
  frame_ = 3;
  new_frame_ = true;
  Place(0, 0, 0, 0);
  std::vector<size_t> made;
  for (uint8_t kind : {9, 56}) {
    GuestAddr f = Kind09(0, kind);
    F(f).object.actor.gaugeA = -1;  // no particle
    std::vector<GuestAddr> objects = Made([&] { K::RunFrame(g(), f); });
    ASSERT_FALSE(objects.empty());
    // The first object made is the same launch effect for both kinds, leaving at -2 in x and -1 in
    // y, which is upwards. The ring of kind 56 comes after it.
    EXPECT_EQ(ObjectBody(objects[0]).velocity[0], -2 * U);
    EXPECT_EQ(ObjectBody(objects[0]).velocity[1], -U);
    made.push_back(objects.size());
  }
  EXPECT_EQ(made[0], 1u);
  EXPECT_GT(made[1], 1u);
  // Not on the frame's first tick: nothing.
  new_frame_ = false;
  GuestAddr f = Kind09(0, 56);
  F(f).object.actor.gaugeA = -1;
  EXPECT_TRUE(Made([&] { K::RunFrame(g(), f); }).empty());
}

TEST_F(Kind09FrameTest, TheRisingParticleNeedsTheFloorNearTheActionAndTheGauge) {
  AnswerConst(kind_slot::kDispatchCommand, 1);
  std::vector<SlotCall> spawns;
  Fake(SpawnEffectB19AtAddress, [&](Guest g) {
    // The log type for slot calls is borrowed to hold the spawner's registers: its fighter field
    // carries r3, the x, and its r4 field carries the y.
    spawns.push_back({0, g.ctx.r3.u32, g.ctx.r4.u32, g.ctx.r5.u32, g.ctx.r6.u32});
    g.ctx.r3.u64 = 0;
  });
  struct Case {
    int32_t above;  // units above the floor
    int32_t action;
    int16_t gauge;
    int16_t counter;
    bool spawns;
  };
  // The first two rows spawn, and the others each fail on one limit: 64 units above the floor is
  // too high while 63 is not, action 15 is too low while 16 is not, gauge -1 is refused while 0 is
  // not, and counter 2 skips where 0 and 4 spawn.
  const Case cases[] = {{0, 16, 0, 0, true},  {63, 16, 0, 4, true},  {64, 16, 0, 0, false},
                        {0, 15, 0, 0, false}, {0, 16, -1, 0, false}, {0, 16, 0, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.above << " " << c.action << " " << c.gauge);
    spawns.clear();
    action_ = c.action;
    GuestAddr f = Kind09();
    Body(f).position[1] = (200 - c.above) * U;
    F(f).object.actor.gaugeA = c.gauge;
    F(f).object.actor.frameCounter = c.counter;
    ScriptDraws({0, 0});  // angle 0 and n = 1: the point lies on the fighter's x
    K::RunFrame(g(), f);
    ASSERT_EQ(spawns.size(), c.spawns ? 1u : 0u);
    if (c.spawns) {
      EXPECT_EQ(int32_t(spawns[0].r4), Body(f).position[1].get());
      EXPECT_EQ(int32_t(spawns[0].fighter), 500 * U);
    }
  }
}

TEST_F(Kind09FrameTest, TheExitBurstFinishesTheFighterAndStillAnswersOne) {
  HearSoundEffects();
  GuestAddr f = Kind09();
  frame_ = 1;
  new_frame_ = true;
  EXPECT_EQ(K::ExitBurstFrame(g(), f), 1u);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{24}) << "frame 1's first tick";
  new_frame_ = false;
  frame_ = 2;
  EXPECT_EQ(K::ExitBurstFrame(g(), f), 1u);
  EXPECT_EQ(F(f).object.finished, 0);
  // From here the sequence counts as ended. The routine marks the object finished but still
  // answers 1, so a caller learns of the end from the object and not from the answer.
  finished_ = true;
  EXPECT_EQ(K::ExitBurstFrame(g(), f), 1u);
  EXPECT_EQ(F(f).object.finished, 1);
}

TEST_F(Kind09FrameTest, TheShotFiresOnFrame4EvenAsTheSequenceEnds) {
  HearSoundEffects();
  GuestAddr f = Kind09(1);
  frame_ = 4;
  new_frame_ = true;
  // Frame 4's first tick and the end of the sequence fall together. The shot must still go out
  // before the action ends, which the slot order below confirms.
  finished_ = true;
  EXPECT_EQ(K::ShotFrame(g(), f), 0u);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{769});
  EXPECT_EQ(F(f).spawnParams.position[0], 500 * U - 56 * U);  // facing -x
  // Facing -x mirrors the position, 500 - 56 = 444, but the speed written here stays positive.
  EXPECT_EQ(F(f).spawnParams.velocity[0], 8 * U);
  EXPECT_EQ(F(f).spawnParams.extent, 512);
  std::vector<uint32_t> order = SlotOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[1], kind_slot::kSignalAttack);
  EXPECT_EQ(order[2], kind_slot::kEndActionB);
}

TEST_F(Kind09FrameTest, TheLauncherStandsAheadByItsMode) {
  frame_ = 4;
  new_frame_ = true;
  struct Case {
    int32_t mode;
    uint8_t facing;
    int32_t x;
  };
  // The distance is 64 + 128 * mode for modes 0 to 2, so mode 2 stands 320 ahead: 820, or 180 when
  // facing -x. Mode 7 is out of range and uses mode 0's distance, 500 - 64 = 436.
  const Case cases[] = {{0, 0, 564}, {1, 0, 692}, {2, 0, 820}, {2, 1, 180}, {7, 1, 436}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << int(c.facing));
    GuestAddr f = Kind09(c.facing);
    // The mode is a raw integer kept in the acceleration field. Scaling it by U would turn it into
    // another mode.
    Body(f).acceleration[0] = c.mode;
    std::vector<GuestAddr> objects = Made([&] { EXPECT_EQ(K::LauncherFrame(g(), f), 1u); });
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(ObjectBody(objects[0]).position[0], c.x * U);
  }
}

TEST_F(Kind09FrameTest, TheJumpsLandOnTheFloorThroughTheirAction) {
  struct Case {
    int32_t action;
    std::vector<uint32_t> slots;
  };
  const Case cases[] = {
      {60, {kind_slot::kEndAction, kind_slot::kNotFrozen}},
      {117, {kind_slot::kEndAction, kind_slot::kNotFrozen}},
      {61, {kind_slot::kFinishAction}},
  };
  // Both routines end in the same landing, so they share the cases. What happens there depends on
  // the action and not on the routine.
  for (auto routine : {&K::BurstAndLandFrame, &K::AirFlashFrame}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.action);
      action_ = c.action;
      frame_ = 5;
      GuestAddr f = Kind09();
      // Exactly on the floor lands at once.
      slot_calls_.clear();
      EXPECT_EQ(routine(g(), f), 0u);
      std::vector<uint32_t> order;
      // The animation step is logged as well and says nothing about the landing, so it is left out
      // before the order is compared.
      for (uint32_t s : SlotOrder()) {
        if (s != kind_slot::kStepAnimation) order.push_back(s);
      }
      EXPECT_EQ(order, c.slots);
      EXPECT_EQ(F(f).object.actor.byte233, c.action == 61 ? 0 : 7);
    }
  }
  // Rising, then falling: gravity becomes 0.25 the first tick vy turns positive.
  action_ = 61;
  GuestAddr f = Kind09();
  Body(f).position[1] = 100 * U;
  Body(f).velocity[1] = -U;
  Body(f).acceleration[1] = U / 2;
  // Starting at -1.0 with 0.5 added per tick, the speed is -0.5 and then 0. Zero does not yet
  // count as falling, so the gravity stays 0.5; the third tick reaches 0.5 and switches it to
  // 0.25, and the fourth gives 0.75.
  for (int32_t vy : {-U / 2, 0}) {
    EXPECT_EQ(K::AirFlashFrame(g(), f), 1u);
    EXPECT_EQ(Body(f).velocity[1], vy);
    EXPECT_EQ(Body(f).acceleration[1], U / 2);
  }
  EXPECT_EQ(K::AirFlashFrame(g(), f), 1u);
  EXPECT_EQ(Body(f).acceleration[1], 0x4000);
  EXPECT_EQ(K::AirFlashFrame(g(), f), 1u);
  EXPECT_EQ(Body(f).velocity[1], U / 2 + 0x4000);
  EXPECT_EQ(Body(f).acceleration[1], 0x4000);
  // The air follow-up takes over.
  F(f).input.pad.pressed = 1;
  F(f).object.actor.jumpAllowance = 1;
  slot_calls_.clear();
  // The fighter is still above the floor, so the 0 answered here comes from the hand-over to the
  // follow-up and not from a landing.
  EXPECT_EQ(K::BurstAndLandFrame(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kAirFollowUp), 1u);
}

TEST_F(Kind09FrameTest, TheBurstSpraysTwoPiecesEveryFourthTickOfFrame0ForActions27To29) {
  std::vector<GuestAddr> blocks;
  Fake(SpawnEffectB06FromEmitterAddress, [&](Guest g) {
    blocks.push_back(g.ctx.r3.u32);
    g.ctx.r3.u64 = 0;
  });
  for (int32_t action : {27, 28, 29, 30}) {
    SCOPED_TRACE(action);
    action_ = action;
    frame_ = 0;
    blocks.clear();
    GuestAddr f = Kind09();
    // The fighter is held 100 units above the floor, which keeps the landing out of a test that
    // counts pieces only.
    Body(f).position[1] = 100 * U;
    for (int tick = 0; tick < 9; ++tick) {
      // The spray follows the step counter and not the start of the frame: ticks 4 and 8 spray
      // although this is true on tick 0 alone. Three ticks with two pieces each make the six.
      new_frame_ = tick == 0;
      K::BurstAndLandFrame(g(), f);
      NextTick(f);
    }
    EXPECT_EQ(blocks.size(), action == 30 ? 0u : 6u);  // ticks 0, 4 and 8
  }
}

TEST_F(Kind09FrameTest, TheFanFiresTenShotsThroughFiveDirections) {
  GuestAddr f = Kind09();
  frame_ = 2;
  std::vector<int16_t> directions;
  for (int tick = 0; tick < 26; ++tick) {
    new_frame_ = tick == 0;
    // Entry i is the direction before tick i runs. Four shots have gone out before tick 8, giving
    // 4, and the fifth wraps the index to 0 before tick 10.
    directions.push_back(Body(f).actionTimer);
    EXPECT_EQ(K::FanShotFrame(g(), f), 1u);
    NextTick(f);
  }
  // The loop runs 26 ticks, more than ten shots need at this pace, so the count also shows that
  // the fan stops at ten.
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 10u);
  EXPECT_EQ(Body(f).actionTimer, 0);  // 10 shots, 5 directions
  EXPECT_EQ(directions[2], 1);
  EXPECT_EQ(directions[8], 4);
  EXPECT_EQ(directions[10], 0);
  finished_ = true;
  EXPECT_EQ(K::FanShotFrame(g(), f), 0u);
}

TEST_F(Kind09FrameTest, TheSlideKeepsAQuarterUnderTheRuleOptionAndEndsOnItsCounter) {
  RuleOption(true);
  GuestAddr f = Kind09();
  Body(f).velocity[0] = Fixed16(0.3125);
  // The counter lets the slide run for two ticks that answer 1; the third answers 0 and calls the
  // slide-over slot. This end does not need the animation to finish.
  Body(f).actionTimer = 3;
  EXPECT_EQ(K::SlideTrailFrame(g(), f), 1u);
  // The speed drops from 0x5000 to 0x4B00 before the move, so the position advances by the new
  // speed and not the old one.
  EXPECT_EQ(Body(f).velocity[0], 0x4B00);
  EXPECT_EQ(Body(f).position[0], 500 * U + 0x4B00);
  Body(f).velocity[0] = 0x4100;
  EXPECT_EQ(K::SlideTrailFrame(g(), f), 1u);
  // Slowing 0x4100 further would take it under 0x4000, so it is held at that value, 0.25.
  EXPECT_EQ(Body(f).velocity[0], 0x4000);
  EXPECT_EQ(K::SlideTrailFrame(g(), f), 0u);
  EXPECT_EQ(Body(f).velocity[0], 0x4000);
  EXPECT_EQ(CountOf(K::kSlotSlideOver), 1u);
  // Without it the slide ends with its animation.
  RuleOption(false);
  GuestAddr plain = Kind09();
  finished_ = true;
  EXPECT_EQ(K::SlideTrailFrame(g(), plain), 0u);
  EXPECT_EQ(CountOf(kind_slot::kFinishActionAirborne), 1u);
}

TEST_F(Kind09FrameTest, TheSteamPuffsOnEvenTicksAndTheFallLands) {
  std::vector<GuestAddr> puffs;
  Fake(SpawnEffectB06FromEmitterAddress, [&](Guest g) {
    puffs.push_back(g.ctx.r3.u32);
    g.ctx.r3.u64 = 0;  // no object: no draws for its speed
  });
  HearSoundEffects();
  GuestAddr f = Kind09();
  frame_ = 0;
  for (int tick = 0; tick < 4; ++tick) {
    new_frame_ = tick == 0;
    QuietCooldowns();
    // The number of sounds heard so far marks where this tick's sounds begin, so each tick is
    // judged on its own.
    size_t heard = Played().size();
    EXPECT_EQ(K::SteamAndFallFrame(g(), f), 1u);
    EXPECT_EQ(PlayedIds(heard), tick % 2 ? std::vector<int32_t>{} : std::vector<int32_t>{54});
    NextTick(f);
  }
  EXPECT_EQ(puffs.size(), 2u);
  EXPECT_EQ(DrawsMade(), 0u);
  frame_ = 1;
  // One unit above the floor and falling at 2, the fighter would end at 201. It is put back on the
  // floor at 200, and the action finishes.
  Body(f).position[1] = 199 * U;
  Body(f).velocity[1] = 2 * U;
  EXPECT_EQ(K::SteamAndFallFrame(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], 200 * U);
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
}

TEST_F(Kind09FrameTest, ThePillarGrowsHoldsStrikesAt16AndShrinksWithoutLimit) {
  GuestAddr f = Kind09();
  frame_ = 1;
  std::vector<int32_t> heights;
  int strikes = 0;
  for (int tick = 0; tick < 40; ++tick) {
    new_frame_ = tick == 0;
    // The field is zeroed before each tick because the strike's 192 would otherwise remain and be
    // counted again on the following ticks.
    F(f).spawnParams.halves108[3] = 0;
    EXPECT_EQ(K::PillarFrame(g(), f), 1u);
    if (F(f).spawnParams.halves108[3] == 192) {
      ++strikes;
      EXPECT_EQ(tick, 16);
      EXPECT_EQ(F(f).spawnParams.position[0], 564 * U);
      EXPECT_EQ(F(f).spawnParams.position[1], 200 * U - 512 * U);
    }
    heights.push_back(Body(f).acceleration[1]);
    NextTick(f);
  }
  EXPECT_EQ(strikes, 1);
  // The height, kept in the acceleration field, is 16 at tick 7 and still 16 at tick 16. From tick
  // 17 it loses 1 per tick, so tick 39 is 23 lower, at -7.
  EXPECT_EQ(heights[7], 16 * U);
  EXPECT_EQ(heights[16], 16 * U);
  EXPECT_EQ(heights[17], 15 * U);
  EXPECT_EQ(heights[39], 16 * U - 23 * U);  // below 0: no lower limit
  EXPECT_EQ(CountOf(kind_slot::kSignalAttack), 1u);
  // The end by gauge B's sign.
  finished_ = true;
  F(f).object.actor.gaugeB = int16_t(-1);
  EXPECT_EQ(K::PillarFrame(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndActionNegative), 1u);
}

TEST_F(Kind09FrameTest, TheDashFromEightSlowsByAQuarterAndStopsBelowOne) {
  GuestAddr f = Kind09();
  Body(f).velocity[0] = 8 * U;
  Body(f).acceleration[0] = -U / 4;
  // Frame 5 is past the trail, which needs a frame below 3, so only the motion is exercised here.
  frame_ = 5;
  int32_t x = Body(f).position[0];
  EXPECT_EQ(K::DashTrailFrame(g(), f), 1u);
  // The move uses the speed from before the braking: the fighter goes the full 8.0 and only then
  // slows to 7.75.
  EXPECT_EQ(Body(f).position[0], x + 8 * U);
  EXPECT_EQ(Body(f).velocity[0], 8 * U - U / 4);
  int ticks = 1;
  while (Body(f).velocity[0] != 0 && ticks < 100) {
    K::DashTrailFrame(g(), f);
    ++ticks;
  }
  // After 28 ticks the speed is exactly 1.0 and the dash goes on. Tick 29 brings it to 0.75, below
  // one, and it is set to 0 together with the braking.
  EXPECT_EQ(ticks, 29);  // 8.0 - 29 * 0.25 = 0.75
  EXPECT_EQ(Body(f).acceleration[0], 0);
  // The trail: every third tick before frame 3, the counter running on.
  GuestAddr t = Kind09();
  frame_ = 2;
  size_t made = 0;
  for (int tick = 0; tick < 7; ++tick) made += Made([&] { K::DashTrailFrame(g(), t); }).size();
  EXPECT_EQ(made, 3u);  // counters 0, 3, 6
  frame_ = 3;
  EXPECT_TRUE(Made([&] { K::DashTrailFrame(g(), t); }).empty());
  // The trail keeps its own count in actionTimer, which rises on each call: seven calls before
  // frame 3 and one on it. NextTick is not needed here.
  EXPECT_EQ(Body(t).actionTimer, 8);
}

TEST_F(Kind09FrameTest, ThePhasedDashHoldsFourThenSixteenThenBrakesFromEight) {
  GuestAddr f = Kind09();
  Body(f).velocity[0] = 12 * U;
  frame_ = 0;
  K::PhasedDashFrame(g(), f);
  // The incoming 12.0 is replaced, not slowed: the phases set the speed outright, 4.0 on frame 0
  // and 16.0 on frame 9.
  EXPECT_EQ(Body(f).velocity[0], 4 * U);
  frame_ = 9;
  K::PhasedDashFrame(g(), f);
  EXPECT_EQ(Body(f).velocity[0], 16 * U);
  frame_ = 10;
  new_frame_ = true;
  K::PhasedDashFrame(g(), f);
  // On the frame's first tick the speed is set to 8.0 and braked within the same call, giving
  // 7.75. Without that first tick, the call below brakes further and does not set 8.0 again.
  EXPECT_EQ(Body(f).velocity[0], 8 * U - U / 4);
  new_frame_ = false;
  K::PhasedDashFrame(g(), f);
  EXPECT_EQ(Body(f).velocity[0], 8 * U - U / 2);
}

TEST_F(Kind09FrameTest, TheHoverStaysWithinFourAndAHalf) {
  // A step of 0.5 is taken while the speed is above -4.0 (below 4.0): from -1/16 it ends at
  // -4.0625, never at -4.5.
  for (auto [held, start] : {std::pair{1u, -0x1000}, std::pair{2u, 0x1000}}) {
    GuestAddr f = Kind09();
    // The fighter is far above its floor, so twenty ticks at about four units each cannot bring it
    // to a landing, even when moving down.
    Body(f).position[1] = -1000 * U;
    Body(f).velocity[1] = start;
    int32_t limit = start < 0 ? -4 * U - 0x1000 : 4 * U + 0x1000;
    frame_ = 3;
    F(f).input.pad.held = held;
    // Eight steps of 0.5 take 1/16 to 4.0625, and twenty ticks leave ample room to show that no
    // ninth step follows.
    for (int tick = 0; tick < 20; ++tick) K::HoverTrailFrame(g(), f);
    EXPECT_EQ(Body(f).velocity[1], limit);
  }
  // Outside frame 3 it only holds the fighter on its floor.
  GuestAddr f = Kind09();
  frame_ = 2;
  Body(f).position[1] = 250 * U;
  Body(f).velocity[1] = U;
  EXPECT_EQ(K::HoverTrailFrame(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 200 * U);
  EXPECT_EQ(Body(f).position[0], 500 * U);
}

TEST_F(Kind09FrameTest, TheFlashesMeetAtOnePointAndTheSparksKeepTheirFrames) {
  HearSoundEffects();
  std::vector<SlotCall> bursts;
  Fake(SpawnEffectB11AtAddress, [&](Guest g) {
    bursts.push_back({0, g.ctx.r3.u32, g.ctx.r4.u32, g.ctx.r5.u32, g.ctx.r6.u32, 0, 0});
    bursts.back().slot = g.ctx.r7.u32;  // the layer
    g.ctx.r3.u64 = 0;
  });
  struct Flash {
    uint32_t (*run)(Guest, GuestAddr);
    int32_t ahead, up;
  };
  for (const Flash& c : {Flash{&K::FlashHighFrame, 56, 68}, Flash{&K::FlashLowFrame, 72, 48},
                         Flash{&K::AirFlashFrame, 48, 60}}) {
    for (uint8_t facing : {0, 1}) {
      bursts.clear();
      frame_ = 1;
      new_frame_ = true;
      GuestAddr f = Kind09(facing);
      Body(f).drawLayer = 5;
      QuietCooldowns();
      const size_t played = Played().size();
      c.run(g(), f);
      // The distance ahead is mirrored by the facing: 56 gives 556 facing +x and 444 facing -x.
      // The burst and the spawn parameters must both use this x.
      int32_t x = 500 * U + (facing ? -1 : 1) * c.ahead * U;
      ASSERT_EQ(Played().size(), played + 1);
      EXPECT_EQ(Played().back().id, 341) << "the flash's sound";
      ASSERT_EQ(bursts.size(), 1u);
      EXPECT_EQ(int32_t(bursts[0].fighter), x);
      EXPECT_EQ(int32_t(bursts[0].r4), 200 * U - c.up * U);
      // The layer was logged in an unsigned field, so it is narrowed to 16 bits to get its sign
      // back.
      EXPECT_EQ(int16_t(bursts[0].slot), -20);
      EXPECT_EQ(F(f).spawnParams.position[0], x);
      EXPECT_EQ(F(f).spawnParams.drawLayer, 6);
    }
  }
  // The sequence ending on a frame's first tick only hands over.
  bursts.clear();
  // The frame and first tick are still those that made a burst above, so the empty list shows that
  // the end of the sequence is tested before the flash.
  finished_ = true;
  EXPECT_EQ(K::FlashHighFrame(g(), Kind09()), 0u);
  EXPECT_EQ(K::FlashLowFrame(g(), Kind09()), 0u);
  EXPECT_TRUE(bursts.empty());
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
  EXPECT_EQ(CountOf(kind_slot::kEndActionB), 1u);
  finished_ = false;
  struct Sparks {
    uint32_t (*run)(Guest, GuestAddr);
    std::vector<int32_t> on, off;
  };
  // The second routine sparks two frames earlier than the first. Each off list ends with an even
  // frame, 12 or 10, to show that the series stops and does not continue on every even frame.
  for (const Sparks& c : {Sparks{&K::SparkPairFrameA, {4, 6, 8, 10}, {5, 7, 9, 12}},
                          Sparks{&K::SparkPairFrameB, {2, 4, 6, 8}, {3, 5, 7, 10}}}) {
    GuestAddr f = Kind09();
    new_frame_ = true;
    for (int32_t n : c.on) {
      frame_ = n;
      EXPECT_EQ(Made([&] { EXPECT_EQ(c.run(g(), f), 1u); }).size(), 2u) << n;
    }
    for (int32_t n : c.off) {
      frame_ = n;
      EXPECT_TRUE(Made([&] { c.run(g(), f); }).empty()) << n;
    }
  }
}

}  // namespace
}  // namespace qf::test
