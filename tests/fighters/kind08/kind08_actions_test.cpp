// The kind-8 class's action routines: the key-frame spawns, the frame-2 pair and the two shots,
// the ring specials, the charge and release, the gauge charge and the lift.
#include <gtest/gtest.h>

#include <vector>

#include "core/sound/cue_slot.h"
#include "fighters/kind08/fighter_kind08.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind08;

// These tests play the animation by hand: frame_, new_frame_, finished_ and frame_events_ are what
// the routines see, and each call to an Update routine is one tick. A routine returns 1 while its
// action or state goes on and 0 on the tick that ends it or moves its latch. Results are read from
// the objects made since a snapshot, the fighter's spawn block, the sounds played and the order of
// slot calls. Counters do not advance by themselves, so tests that need them call StepCounters or
// set the count directly.
class Kind08ActionsTest : public KindFighterTest {
 protected:
  // Sounds must be heard and the registry ready before any routine runs, since the tests count
  // both the sounds and the objects made.
  Kind08ActionsTest() {
    HearSoundEffects();
    ObjectRegistry::Init(g(), 2);
  }
  // The expected positions below all derive from this stance: x 200.0, y 300.0 on a floor of
  // 300.0, depth 30.0 and scales of 256. Facing 0 looks toward +x and 1 toward -x, so an offset of
  // 36.0 gives 236.0 or 164.0.
  GuestAddr Kind08(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = 8;
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).familyWord = uint32_t(Fixed16(300));
    Place(f, Fixed16(200), Fixed16(300), Fixed16(30));
    return f;
  }
  K& View(GuestAddr f) { return g().ref<K>(f); }
  // This is a live reference into the fighter, so it shows what the latest spawn left there, not a
  // copy from an earlier one.
  const TransformRecord& Block(GuestAddr f) { return F(f).spawnParams; }
  // Objects are told apart by class table, so a shot of another number made in the same tick is
  // not counted.
  std::vector<GuestAddr> Shots(uint8_t number, const std::vector<GuestAddr>& before) {
    return MadeOf(before, rex::ClassTableAddress(g(), DeclaredAttackClass(number)));
  }
  // One tick of a latch routine: the state it leaves pending becomes current on the next.
  void Latch(GuestAddr f, int16_t state, bool entered) {
    // With current and pending equal, the routine finds itself in the middle of the state and
    // skips the entry work.
    F(f).actionState.current = state;
    F(f).actionState.pending = state;
    F(f).actionState.changed = 0;
    // A current state one below the pending one makes the next tick an entry: Latch(f, 2, true)
    // leaves current 1 and pending 2.
    if (entered) F(f).actionState.current = int16_t(state - 1);
  }
};

TEST_F(Kind08ActionsTest, KeyFrameSpawnsMirrorTheirOffsets) {
  frame_ = 2;
  new_frame_ = true;
  // Facing -x at 200.0: the 40 and 16 objects at 120.0.
  for (auto [routine, number] : {std::pair{&K::UpdateAttack40Action, uint8_t(40)},
                                 {&K::UpdateAttack16Action, uint8_t(16)}}) {
    GuestAddr f = Kind08(1);
    auto before = Objects();
    // Slot calls pile up across the loop, so they are cleared for the signal count of 1 to hold
    // for each routine.
    slot_calls_.clear();
    EXPECT_EQ(routine(g(), f), 1u);
    auto made = Shots(number, before);
    ASSERT_EQ(made.size(), 1u) << int(number);
    // The 80.0 offset is mirrored for facing 1: 200.0 - 80.0 = 120.0.
    EXPECT_EQ(g().ref<GameObject>(made[0]).body.position[0], Fixed16(120));
    ASSERT_EQ(CallsOf(kind_slot::kSignalAttack).size(), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, number == 40 ? 80u : 50u);
  }
  // The 01 shot on frame 1: 36.0 ahead, speed -4.0 facing -x, +4.0 facing +x.
  frame_ = 1;
  // Position and speed must flip together; if only one did, the shot would start on one side and
  // fly through its owner. The height does not depend on the facing: 300.0 - 50.0 = 250.0.
  for (uint8_t facing : {0, 1}) {
    GuestAddr f = Kind08(facing);
    slot_calls_.clear();
    EXPECT_EQ(K::UpdateAttack01Action(g(), f), 1u);
    EXPECT_EQ(Block(f).position[0], facing ? Fixed16(164) : Fixed16(236));
    EXPECT_EQ(Block(f).position[1], Fixed16(250));
    EXPECT_EQ(Block(f).velocity[0], facing ? Fixed16(-4) : Fixed16(4));
    EXPECT_EQ(CountOf(kind_slot::kAttackEventB), 1u);
  }
}

TEST_F(Kind08ActionsTest, TheEndingTickAndAHeldFrameSpawnNothing) {
  const GuestAddr routines[] = {K::UpdateAttack01ActionAddress, K::UpdateAttack40ActionAddress,
                                K::UpdateAttack16ActionAddress, K::UpdateAttack02ActionAddress,
                                K::UpdateAttack08ActionAddress, K::UpdateSpawnPairAddress,
                                K::UpdateGroundShotAddress};
  // Each entry pairs with the routine at the same index. The routines do not share one way out, so
  // the lists must be kept in step when a routine is added.
  const uint32_t ends[] = {53, 54, 54, K::kSlotEnd, K::kSlotEnd, 53, 53};
  for (size_t i = 0; i < std::size(routines); ++i) {
    SCOPED_TRACE(i);
    GuestAddr f = Kind08();
    // The 01 shot has its key frame at 1, the others at 2.
    frame_ = i == 0 ? 1 : 2;
    new_frame_ = true;
    // Here the key frame arrives on the very tick the animation ends. The end wins: the routine
    // calls its end slot, returns 0 and makes no object.
    finished_ = true;
    auto before = Objects();
    slot_calls_.clear();
    EXPECT_EQ(RunAt(routines[i], f), 0u);
    EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, ends[i]}));
    EXPECT_TRUE(MadeSince(before).empty());
    // The key frame held without the new-frame flag: nothing, and the action goes on.
    finished_ = false;
    new_frame_ = false;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(routines[i], f), 1u);
    EXPECT_TRUE(MadeSince(before).empty());
  }
}

TEST_F(Kind08ActionsTest, TheBlockKeepsWhatTheStepsDoNotWrite) {
  frame_ = 2;
  new_frame_ = true;
  GuestAddr f = Kind08();
  // The spawn block is reused between spawns. These two marks stand for leftovers of an earlier
  // one, and a routine that cleared the whole block first would lose them.
  F(f).spawnParams.param52 = 0x1234;
  F(f).spawnParams.acceleration[0] = 0x777;
  K::UpdateAttack08Action(g(), f);
  EXPECT_EQ(Block(f).param52, 0x1234);
  EXPECT_EQ(Block(f).acceleration[0], 0x777);
  EXPECT_EQ(Block(f).position[1], 0);
  // The x offset is 48.0 ahead: 200.0 + 48.0 = 248.0.
  EXPECT_EQ(Block(f).position[0], Fixed16(248));
  EXPECT_EQ(Block(f).spriteParam, 2u);
}

TEST_F(Kind08ActionsTest, TheAngledShotKeepsItsSpeedForBothFacings) {
  frame_ = 2;
  new_frame_ = true;
  std::vector<int32_t> speeds;
  for (uint8_t facing : {0, 1}) {
    // The same draw is scripted for both facings; otherwise a different random angle could explain
    // a difference in speed.
    ScriptDraws({0});
    GuestAddr f = Kind08(facing);
    EXPECT_EQ(K::UpdateAttack02Action(g(), f), 1u);
    speeds.push_back(Block(f).velocity[0]);
    speeds.push_back(Block(f).velocity[1]);
    // The start point is mirrored by 64.0, to 264.0 or 136.0, while the velocity below is not.
    EXPECT_EQ(Block(f).position[0], facing ? Fixed16(136) : Fixed16(264));
  }
  EXPECT_EQ(speeds[0], speeds[2]);
  EXPECT_EQ(speeds[1], speeds[3]);
  // With a draw of 0 the angle index is 320. The table value is narrowed to a signed 16-bit number
  // before the multiplication by 32, so the sign survives.
  EXPECT_EQ(speeds[0], int32_t(int16_t(SinFromTable(g(), 320))) * 32);
}

TEST_F(Kind08ActionsTest, TheChainStartsSequence114WhenTheAnimationEnds) {
  GuestAddr f = Kind08();
  // An unusual layer is set beforehand to show that starting the next sequence leaves it alone.
  Body(f).drawLayer = 33;
  EXPECT_EQ(K::UpdateChainToAction114(g(), f), 1u);
  EXPECT_TRUE(ActionsStarted().empty());
  finished_ = true;
  EXPECT_EQ(K::UpdateChainToAction114(g(), f), 0u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{114});
  EXPECT_EQ(F(f).object.actor.command, 17);
  EXPECT_EQ(Body(f).drawLayer, 33);
}

TEST_F(Kind08ActionsTest, ThePairsSecondObjectComesAtCount16InFrameTwoOnly) {
  GuestAddr f = Kind08();
  frame_ = 2;
  new_frame_ = true;
  // The count is already at 16, the value that brings the second object, so only the clearing on
  // frame entry can hold that object back.
  F(f).stepCounter.count = 16;
  auto before = Objects();
  K::UpdateSpawnPair(g(), f);
  // Entering frame 2 clears the counter first: only the 08 object.
  EXPECT_EQ(Shots(8, before).size(), 1u);
  EXPECT_EQ(Shots(13, before).size(), 0u);
  EXPECT_EQ(F(f).stepCounter.count, 0);
  ASSERT_EQ(CallsOf(kind_slot::kSignalAttack).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 60u);
  // Without the new-frame flag the counter is no longer cleared, and the counts set in the loop
  // reach the test for 16.
  new_frame_ = false;
  // The match is exact: 15 and 17 make nothing, so three ticks give one object. A tick that
  // skipped 16 would lose it.
  for (int32_t count : {15, 16, 17}) {
    F(f).stepCounter.count = count;
    K::UpdateSpawnPair(g(), f);
  }
  EXPECT_EQ(Shots(13, before).size(), 1u);
  // Frame 3 at 16: nothing.
  frame_ = 3;
  F(f).stepCounter.count = 16;
  K::UpdateSpawnPair(g(), f);
  EXPECT_EQ(Shots(13, before).size(), 1u);
}

TEST_F(Kind08ActionsTest, TheShotsFollowTheOwnerAndTheAirShotLandsAtTheFloor) {
  frame_ = 2;
  new_frame_ = true;
  action_ = 150;
  GuestAddr f = Kind08(1);
  EXPECT_EQ(K::UpdateGroundShot(g(), f), 1u);
  // The fighter keeps the shot by handle, which is how a later tick can find it again.
  GuestAddr shot = HandleGet(g(), rex::AddrOf(f, &Fighter::handle384));
  EXPECT_NE(shot, 0u);
  // The owner-following shot takes offsets from the fighter instead of a position, mirrored in x
  // only: -36.0 for facing 1, and -50.0 upward either way.
  EXPECT_EQ(Block(f).offset[0], Fixed16(-36));
  EXPECT_EQ(Block(f).offset[1], Fixed16(-50));
  EXPECT_EQ(Block(f).extent, 64);
  EXPECT_EQ(Block(f).param88, 150);
  EXPECT_EQ(Block(f).param92, 2);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 1u);
  // The air shot: moved first, a shot on entering frame 2, and at y = floor it lands and the
  // shot is finished.
  GuestAddr a = Kind08();
  Place(a, Fixed16(200), Fixed16(290), 0);
  Body(a).velocity[0] = Fixed16(2);
  Body(a).velocity[1] = Fixed16(4);
  Body(a).acceleration[1] = Fixed16(1);
  slot_calls_.clear();
  // Acceleration joins the velocity before the move: 4.0 + 1.0 = 5.0, so y goes from 290.0 to
  // 295.0.
  EXPECT_EQ(K::UpdateAirShot(g(), a), 1u);  // 295: still above the floor
  EXPECT_EQ(Body(a).position[0], Fixed16(202));
  GuestAddr air = HandleGet(g(), rex::AddrOf(a, &Fighter::handle384));
  ASSERT_NE(air, 0u);
  EXPECT_EQ(Block(a).offset[0], Fixed16(64));
  EXPECT_EQ(Block(a).extent, 128);
  EXPECT_EQ(g().ref<GameObject>(air).finished, 0);
  new_frame_ = false;
  // Both values are set again so that the next move is 5.0 once more and y comes to exactly 300.0,
  // proving that touching the floor is enough to land.
  Body(a).velocity[1] = Fixed16(4);
  Body(a).acceleration[1] = Fixed16(1);
  EXPECT_EQ(K::UpdateAirShot(g(), a), 0u);  // 300: on the floor
  EXPECT_EQ(Body(a).position[1], Fixed16(300));
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
  // Landing ends the shot by marking it finished through the handle, so it does not outlive the
  // action.
  EXPECT_EQ(g().ref<GameObject>(air).finished, 1);
  action_ = 0;
}

TEST_F(Kind08ActionsTest, TheRingPlanMovesOneStateATick) {
  GuestAddr f = Kind08();
  // State 0: the step, then the move; the entry work of 1 waits for the next tick.
  slot_calls_.clear();
  // A return of 0 means the latch moved on this tick; the state it moved to does its first work on
  // the following call.
  EXPECT_EQ(K::UpdateSpiralBurst(g(), f), 0u);
  EXPECT_EQ(F(f).actionState.pending, 1);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kStepAnimation});
  frame_ = 1;
  EXPECT_EQ(K::UpdateSpiralBurst(g(), f), 1u);
  frame_ = 2;
  EXPECT_EQ(K::UpdateSpiralBurst(g(), f), 0u);
  // Entering state 2: +78 from 0, a shot every second tick.
  auto before = Objects();
  // A stale 9 shows that entry resets the timer: it goes to 0, the shot for an even count is made,
  // and the count ends at 1.
  Body(f).actionTimer = 9;
  size_t played = Played().size();
  EXPECT_EQ(K::UpdateSpiralBurst(g(), f), 1u);
  EXPECT_EQ(Body(f).actionTimer, 1);
  EXPECT_EQ(PlayedIds(played), (std::vector<int32_t>{503, 35}));
  EXPECT_EQ(Shots(14, before).size(), 1u);
  EXPECT_EQ(Block(f).position[0], Fixed16(208));
  // The timer is now 1, an odd count, so this tick adds no shot.
  K::UpdateSpiralBurst(g(), f);
  EXPECT_EQ(Shots(14, before).size(), 1u);
  // Frame 3 leaves state 2 before spawning.
  frame_ = 3;
  // A timer of 2 would be due a shot, so the unchanged total proves that the frame is tested
  // before the spawn.
  Body(f).actionTimer = 2;
  EXPECT_EQ(K::UpdateSpiralBurst(g(), f), 0u);
  EXPECT_EQ(Shots(14, before).size(), 1u);
  // State 3 ends through slot 53 once the animation has finished.
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateSpiralBurst(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
  // A latch of 4 only idles.
  F(f).actionState.current = 4;
  F(f).actionState.pending = 4;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateSpiralBurst(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Kind08ActionsTest, TheStrikeSpawnsEveryFourthTickAndOnceMoreOnLeaving) {
  GuestAddr f = Kind08(1);
  F(f).object.actor.stats[2] = 2;
  // The routine is put straight into the entry of its spawning state, which makes the single 34
  // object and stores its handle.
  Latch(f, 2, true);
  frame_ = 2;
  auto before = Objects();
  // The counter steps after each call, so the ticks see counts 0 to 7 and spawn at 0 and 4, which
  // makes two.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(K::UpdateRingStrike(g(), f), 1u);
    StepCounters(f);
  }
  EXPECT_EQ(Shots(34, before).size(), 1u);
  EXPECT_NE(HandleGet(g(), rex::AddrOf(rex::AddrOf(f, &GameObject::actor), &ActorRecord::handles)),
            0u);
  EXPECT_EQ(Shots(13, before).size(), 2u);
  EXPECT_EQ(Block(f).position[0], Fixed16(164));
  // The extent grows with the stat set above: (2 + 22) * 8 = 192.
  EXPECT_EQ(Block(f).extent, (2 + 22) * 8);
  // Leaving at count 8: the last spawn, then the move.
  frame_ = 3;
  // The order is the reverse of the spiral burst's: the spawn due at count 8 is made first and the
  // state changes after it, giving the third object.
  EXPECT_EQ(K::UpdateRingStrike(g(), f), 0u);
  EXPECT_EQ(Shots(13, before).size(), 3u);
}

TEST_F(Kind08ActionsTest, TheOrbitTrailCountsOnItsOwnWord) {
  GuestAddr f = Kind08();
  F(f).object.actor.stats[2] = 1;
  auto before = Objects();
  // State 1 below frame 2 idles through the trail: effects at work ticks 0 and 20.
  Latch(f, 1, false);
  frame_ = 1;
  // The trail keeps its count in acceleration[2], apart from stepCounter. Twenty-one ticks run it
  // through 0 to 20, which holds two multiples of 20, so two effects appear and the word ends at
  // 21.
  for (int i = 0; i < 21; ++i) EXPECT_EQ(K::UpdateOrbitBurst(g(), f), 1u);
  EXPECT_EQ(Body(f).acceleration[2], 21);
  EXPECT_EQ(MadeSince(before).size(), 2u);
  // Frame 3 or later: no count.
  frame_ = 3;
  Latch(f, 4, false);
  K::UpdateOrbitBurst(g(), f);
  EXPECT_EQ(Body(f).acceleration[2], 21);
  // State 0 never runs it.
  Latch(f, 0, false);
  frame_ = 0;
  // State 0 moves on at once and returns 0, leaving the trail's word as it was.
  EXPECT_EQ(K::UpdateOrbitBurst(g(), f), 0u);
  EXPECT_EQ(Body(f).acceleration[2], 21);
  // The spawning phase: a ring object on even counts, then the trail.
  Latch(f, 2, true);
  frame_ = 2;
  // A fresh snapshot keeps the effects made earlier out of the ring count.
  before = Objects();
  EXPECT_EQ(K::UpdateOrbitBurst(g(), f), 1u);
  EXPECT_EQ(Shots(21, before).size(), 1u);
  EXPECT_EQ(F(f).stepCounter.count, 0);
  // Entering the spawning state does not reset the trail's word: it goes from 21 to 22 while
  // stepCounter stands at 0.
  EXPECT_EQ(Body(f).acceleration[2], 22);
}

TEST_F(Kind08ActionsTest, TheChargeGlowsSixPointsAndSparksOnEighthTicks) {
  std::vector<std::pair<size_t, std::array<int32_t, 3>>> sparks;  // objects made before, x, y, ax
  // The fake notes how many objects exist at the moment of each spark, which is what lets the test
  // check the order of glows and sparks.
  Fake(SpawnEffectB18AtAddress, [&](Guest g) {
    sparks.push_back(
        {Objects().size(), {int32_t(g.ctx.r3.u32), int32_t(g.ctx.r4.u32), int32_t(g.ctx.r6.u32)}});
    g.ctx.r3.u64 = 0;
  });
  GuestAddr f = Kind08();
  // In this routine the same word holds the ring's size as fixed point, not a tick count.
  Body(f).acceleration[2] = Fixed16(48);
  Latch(f, 1, true);
  frame_ = 2;
  ScriptDraws({});
  size_t start = Objects().size();
  EXPECT_EQ(K::UpdateChargeRelease(g(), f), 1u);
  // Count 0: six glows, each followed by its spark with two draws.
  ASSERT_EQ(sparks.size(), 6u);
  // If all glows were made before the sparks, every entry would read start + 6. Instead the first
  // reads start + 1 and the last start + 6, so they alternate.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(sparks[i].first, start + i + 1) << i;
  EXPECT_EQ(DrawsMade(), 12u);
  EXPECT_EQ(sparks[0].second[2], Fixed16(200));  // the first ring point's x (angle 0)
  EXPECT_EQ(Body(f).actionTimer, 1);
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 1u);
  // Count 1: glows only.
  StepCounters(f);
  // The count is now 1, not a multiple of 8, so the number of sparks stays at 6.
  K::UpdateChargeRelease(g(), f);
  EXPECT_EQ(sparks.size(), 6u);
}

TEST_F(Kind08ActionsTest, TheChargeReleasesOnBitsAfterFourTicksOrOnAnEmptyGauge) {
  Fake(SpawnEffectB18AtAddress, [](Guest g) { g.ctx.r3.u64 = 0; });
  struct Case {
    int16_t timer;
    uint32_t bits;
    bool ruled;
    int16_t gauge;
    bool releases;
  };
  // A press counts only once the timer is past 4: 4 with a bit held stays, 5 with a bit releases,
  // and 5 without one stays. An emptied gauge releases even at timer 0, unless the option is on.
  const Case cases[] = {
      {4, 0x100, false, 100, false}, {5, 0x400, false, 100, true}, {5, 0, false, 100, false},
      {0, 0, false, -5, true},       {0, 0, true, -5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timer << " bits " << c.bits << " ruled " << c.ruled);
    RuleOption(c.ruled);
    GuestAddr f = Kind08();
    Body(f).acceleration[2] = Fixed16(48);
    Body(f).actionTimer = c.timer;
    F(f).input.pad.pressed = c.bits;
    F(f).object.actor.gaugeB = c.gauge;
    F(f).object.actor.gaugeBMax = 100;
    Latch(f, 1, false);
    frame_ = 2;
    EXPECT_EQ(K::UpdateChargeRelease(g(), f), c.releases ? 0u : 1u);
    // A release only sets the pending state to 2; the throw itself belongs to the next tick.
    EXPECT_EQ(F(f).actionState.pending, c.releases ? 2 : 1);
    // Unpaid under the option.
    if (c.ruled) {
      EXPECT_EQ(F(f).object.actor.gaugeB, c.gauge);
    }
  }
}

TEST_F(Kind08ActionsTest, TheReleaseThrowsSixAndAddsTheLongSoundAfterForty) {
  for (int32_t run : {40, 41}) {
    // Both passes expect sound 29, so the cooldowns are quieted before each.
    QuietCooldowns();
    GuestAddr f = Kind08();
    // This feeds the extent checked below. 64.0 is 4194304, and with a scale of 256 that gives
    // 4194304 / 256 = 16384, then 16384 / 256 = 64.
    Body(f).acceleration[2] = Fixed16(64);
    // The bound is strict: a run of 40 plays sound 29 alone, and 41 adds 505.
    F(f).updateCounterA.count = run;
    Latch(f, 2, true);
    auto before = Objects();
    size_t played = Played().size();
    slot_calls_.clear();
    // The release state needs a single tick: it throws all six shots and returns 0 at once.
    EXPECT_EQ(K::UpdateChargeRelease(g(), f), 0u);
    auto thrown = Shots(6, before);
    ASSERT_EQ(thrown.size(), 6u);
    // The ring size: (+44 / +52) / 256.
    EXPECT_EQ(Block(f).extent, 64);
    EXPECT_EQ(PlayedIds(played),
              run > 40 ? (std::vector<int32_t>{29, 505}) : (std::vector<int32_t>{29}));
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{kind_slot::kLandWithImpact, kind_slot::kSignalAttack}));
  }
}

TEST_F(Kind08ActionsTest, TheGaugeChargeRefillsAndKeepsItsCueInto227) {
  struct Refill {
    int16_t cur, max, after;
  };
  // The step depends on the maximum: 1 at 100 and 2 at 512. The result is capped, so 511 + 2 stops
  // at 512 and a full gauge stays put.
  for (const Refill& r :
       {Refill{10, 100, 11}, Refill{100, 100, 100}, Refill{500, 512, 502}, Refill{511, 512, 512}}) {
    GuestAddr f = Kind08();
    F(f).object.actor.gaugeB = r.cur;
    F(f).object.actor.gaugeBMax = r.max;
    K::UpdateGaugeCharge(g(), f);
    EXPECT_EQ(F(f).object.actor.gaugeB, r.after) << r.cur;
  }
  // Frame 0 entered: the loop into the cue slot while it is empty, the burst every time.
  GuestAddr f = Kind08();
  frame_events_ = {0};
  size_t played = Played().size();
  K::UpdateGaugeCharge(g(), f);
  ASSERT_EQ(PlayedIds(played), (std::vector<int32_t>{832, 833}));
  // The loop sound is tied to the fighter's cue slot, which lets a later tick see that it is still
  // playing.
  EXPECT_EQ(Played()[played].holder, rex::AddrOf(f, &K::cue));
  QuietCooldowns();
  // Any value other than 0 marks the slot as taken, so the loop is not started a second time over
  // the first.
  View(f).cue.cue = 0x1000;  // a cue playing
  played = Played().size();
  K::UpdateGaugeCharge(g(), f);
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{833});
  View(f).cue.cue = 0;
  // The end: the cue kept into 227, stopped otherwise.
  finished_ = true;
  action_ = K::kCueAction;
  View(f).cue.cue = 0;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateGaugeCharge(g(), f), 0u);
  // The order is part of the contract: the animation steps first, the action ends next, and
  // kNotFrozen is asked last.
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kEndAction,
                                                kind_slot::kNotFrozen}));
  EXPECT_EQ(F(f).object.actor.byte233, 7);
  action_ = 0;
}

TEST_F(Kind08ActionsTest, TheLiftRisesEachFrame16TickAndTrailsByItsOwnCount) {
  GuestAddr f = Kind08();
  frame_ = 16;
  frame_events_ = {16};
  size_t played = Played().size();
  // Two ticks at frame 16 raise the body twice by 8.0: 300.0 - 16.0 = 284.0. The rise follows the
  // frame and the sounds follow the event, so the second tick climbs in silence.
  K::UpdateLiftAction(g(), f);
  frame_events_ = {};
  K::UpdateLiftAction(g(), f);
  EXPECT_EQ(Body(f).position[1], Fixed16(284));
  EXPECT_EQ(PlayedIds(played), (std::vector<int32_t>{835, 502}));
  // Frame event 0 sounds 834 alone (and frame 16's pair is not asked beside it).
  frame_events_ = {0, 16};
  played = Played().size();
  K::UpdateLiftAction(g(), f);
  frame_events_ = {};
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{834});
  // Below frame 14: an effect on work ticks 0 and 20.
  frame_ = 3;
  auto before = Objects();
  for (int i = 0; i < 21; ++i) K::UpdateLiftAction(g(), f);
  EXPECT_EQ(MadeSince(before).size(), 2u);
  // The count is exactly 21, so the three earlier ticks at frame 16 did not add to the trail's
  // word.
  EXPECT_EQ(Body(f).acceleration[2], 21);
  finished_ = true;
  // A leftover of 9 makes the clearing at the end of the action visible.
  F(f).updateCounterB.count = 9;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateLiftAction(g(), f), 0u);
  EXPECT_EQ(F(f).updateCounterB.count, 0);
  EXPECT_EQ(CountOf(K::kSlotEnd), 1u);
}

}  // namespace
}  // namespace qf::test
