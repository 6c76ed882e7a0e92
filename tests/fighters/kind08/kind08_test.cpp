// The kind-8 class: its members, the sequence set-up, the forwarder, the cue stop, the depleted
// check, the paid and plain starts, and the six steps.
#include <gtest/gtest.h>

#include <vector>

#include "core/sound/cue_slot.h"
#include "fighters/kind08/fighter_kind08.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_tables.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind08;

// Drives the kind-8 routines on a fighter placed at x 100, y 200 and depth 30, above a floor at
// 300.0. A test describes the animation through frame_, new_frame_, frame_events_ and finished_,
// runs one step and reads back the slot log, the fighter and its spawn block. The burst spawner is
// replaced by a fake that counts calls or captures the transform it is given. Expected coordinates
// are worked out from that placement, so moving it shifts the numbers in the burst, release and
// air shot tests.
class Kind08Test : public KindFighterTest {
 protected:
  Kind08Test() { HearSoundEffects(); }
  GuestAddr Kind08(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    // Has to come after Construct, which stores the class's own vtable in the same word; the slot
    // log depends on this one being in place.
    g().set_u32(f, vtable_);
    Body(f).kind = 8;
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).familyWord = uint32_t(Fixed16(300));
    Place(f, Fixed16(100), Fixed16(200), Fixed16(30));
    return f;
  }
  K& View(GuestAddr f) { return g().ref<K>(f); }
  // The release and air shot steps fill this record with the position and velocity of what they
  // send out.
  const TransformRecord& Block(GuestAddr f) { return F(f).spawnParams; }
};

TEST_F(Kind08Test, ConstructAndTheSequenceSetUp) {
  // The block starts out full of junk, so the zeros checked below must have been written by
  // Construct, and the tail check catches a write past the class's size.
  GuestAddr f = JunkBlock(sizeof(K));
  EXPECT_EQ(K::Construct(g(), f), f);
  ExpectJunkTailUntouched(f, sizeof(K));
  EXPECT_EQ(g().u32(f), K::kVTable);
  EXPECT_EQ(View(f).timerA.vtable, SequenceTimerVariantB::kVTable);
  EXPECT_EQ(View(f).timers[2].vtable, 0x820B5B70u);
  EXPECT_EQ(View(f).timers[3].vtable, 0x820B5B70u);
  EXPECT_EQ(View(f).blockDepleted, 0);
  EXPECT_EQ(View(f).cue.cue, 0u);
  // Kind byte 3 on B to E; A keeps its own.
  GuestAddr k = Kind08();
  // Taken before the set-up, so the comparison holds for whatever kind byte the constructor gave
  // member A.
  uint8_t kind_a = View(k).timerA.kind;
  K::ConfigureSequences(g(), k);
  EXPECT_EQ(View(k).timerA.kind, kind_a);
  for (const SequenceTimer& t : View(k).timers) EXPECT_EQ(t.kind, 3);
}

TEST_F(Kind08Test, Command48IsSlot272WithTheRegistersAsTheyWere) {
  GuestAddr f = Kind08();
  AnswerConst(K::kSlotCommand48, 0x10006);
  g().ctx.r3.u64 = f;
  g().ctx.r4.u64 = 0x1111;
  K::ForwardCommand48(g().ctx, g().base);
  EXPECT_EQ(g().ctx.r3.u32, 0x10006u);
  ASSERT_EQ(CallsOf(K::kSlotCommand48).size(), 1u);
  EXPECT_EQ(CallsOf(K::kSlotCommand48)[0].r4, 0x1111u);
}

TEST_F(Kind08Test, TheCueStopsOutsideAction227AfterTheSettle) {
  int settles = 0;
  // The routine calls this slot until the answer is nonzero. Counting from 0 it answers 0, 0 and
  // 1, which makes three calls.
  AnswerWith(K::kSlotSettle, [&](GuestAddr) { return ++settles >= 3 ? 1u : 0u; });
  GuestAddr f = Kind08();
  View(f).cue.cue = 0;
  K::SettleAndStopCue(g(), f);  // empty: nothing after the loop
  EXPECT_EQ(settles, 3);
  // A held cue (its stop and destroy answer 0): kept in 227, stopped in any other action.
  GuestAddr table = Alloc(64);
  for (uint32_t slot = 0; slot < 16; ++slot) {
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [](Guest g) { g.ctx.r3.u64 = 0; });
    g().set_u32(table + 4 * slot, fake);
  }
  GuestAddr fake_cue = Alloc(16);
  g().set_u32(fake_cue, table);
  View(f).cue.cue = fake_cue;
  // 227 is the sequence that command 39's start begins, and the cue has to survive the settle
  // while that action runs.
  action_ = K::kCueAction;
  // Starting from 2, the next call counts as the third and answers 1, so the loop ends after one
  // round.
  settles = 2;
  K::SettleAndStopCue(g(), f);
  EXPECT_EQ(View(f).cue.cue, fake_cue);
  action_ = 5;
  settles = 2;
  K::SettleAndStopCue(g(), f);
  EXPECT_EQ(View(f).cue.cue, 0u);
}

TEST_F(Kind08Test, TheDepletedCheckNeedsEveryCondition) {
  struct Case {
    uint8_t block, down, reaction;
    int16_t gauge;
    int32_t yOff;
    uint32_t result;
  };
  // The first case meets every condition and each later one breaks just one. Gauge A has to be
  // below zero, as -1 passes and 0 does not.
  const Case cases[] = {
      {0, 0, 1, -1, 0, 1}, {1, 0, 1, -1, 0, 0}, {0, 1, 1, -1, 0, 0},
      {0, 0, 0, -1, 0, 0}, {0, 0, 1, 0, 0, 0},  {0, 0, 1, -1, -1, 0},
  };
  for (const Case& c : cases) {
    GuestAddr f = Kind08();
    View(f).blockDepleted = c.block;
    F(f).down = c.down;
    F(f).object.actor.reactionCode = c.reaction;
    F(f).object.actor.gaugeA = c.gauge;
    // The offset is in raw units, so -1 is the smallest possible height above the floor, and it is
    // already enough to refuse.
    Body(f).position[1] = Fixed16(300) + c.yOff;
    slot_calls_.clear();
    EXPECT_EQ(K::CheckDepletedOnFloor(g(), f), c.result);
    EXPECT_EQ(CountOf(K::kSlotDepleted), c.result);
  }
}

TEST_F(Kind08Test, TheStartsPayKeepOrClearAndRefuseWithNothingChanged) {
  State().profile.kinds[8].state = 1;
  struct Case {
    GuestAddr address;
    int32_t sequence;
    uint8_t command;
    int16_t cost;
    bool clears;
    int32_t layer, sound;
  };
  const Case cases[] = {
      {0x825635F8, 221, 53, 32, true, 16, -1},  {0x825636E8, 221, 54, 32, true, 16, -1},
      {0x82562978, 162, 42, 4, false, 16, 498}, {0x825632A0, 225, 49, 4, true, 16, 498},
      {0x82563498, 219, 51, 0, true, 16, -1},   {0x825631B8, 227, 39, 0, true, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    QuietCooldowns();
    GuestAddr f = Kind08();
    SetMidAction(f);
    F(f).object.actor.gaugeB = 100;
    F(f).object.actor.gaugeBMax = 100;
    slot_calls_.clear();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(false, c.sequence, false);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(Body(f).velocity[0], c.clears ? 0 : kMidAction);
    EXPECT_EQ(Body(f).acceleration[2], c.clears ? 0 : kMidAction);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, c.layer));
    // The cost serves only as zero or nonzero: a paid start must leave less than 100, while a free
    // one passes with the full 100 because the limit becomes 101.
    EXPECT_LT(F(f).object.actor.gaugeB, c.cost ? 100 : 101);
    EXPECT_EQ(PlayedIds(played),
              c.sound < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.sound});
    if (c.cost == 0) continue;
    // Refused: nothing written.
    GuestAddr r = Kind08();
    SetMidAction(r);
    F(r).object.actor.command = 9;
    Body(r).drawLayer = 77;
    F(r).object.actor.gaugeB = 0;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, r), 0u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(F(r).object.actor.command, 9);
    EXPECT_EQ(Body(r).drawLayer, 77);
    // For the clearing starts this shows that the motion is not wiped until the payment has gone
    // through.
    EXPECT_EQ(Body(r).velocity[0], kMidAction);
  }
}

TEST_F(Kind08Test, EveryStepEndsFirstAndCreatesNothingThen) {
  const GuestAddr steps[] = {K::StepSnapToFloorAddress, K::StepTwinBurstsAddress,
                             K::StepFrontBurstAddress, K::StepReleaseAttackAddress,
                             K::StepOverheadEffectAddress};
  int bursts = 0;
  Fake(SpawnEffectB22FromEmitterAddress, [&](Guest) { ++bursts; });
  // The end of the animation is set together with the frame and the event that would set off a
  // burst or an attack. The log and the burst count can come out right only if each step tests for
  // the end first.
  finished_ = true;
  frame_ = 2;
  new_frame_ = true;
  frame_events_ = {2};
  for (GuestAddr step : steps) {
    GuestAddr f = Kind08();
    slot_calls_.clear();
    EXPECT_EQ(RunAt(step, f), 0u);
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kEndAction}));
  }
  EXPECT_EQ(bursts, 0);
}

TEST_F(Kind08Test, TheBurstsSitBySideAndInFront) {
  std::vector<std::array<int32_t, 3>> bursts;  // x, y, facing byte
  Fake(SpawnEffectB22FromEmitterAddress, [&](Guest g) {
    const TransformRecord& t = g.ref<TransformRecord>(g.ctx.r3.u32);
    // The values are copied out during the call, so a transform record reused for the second burst
    // could not change what was captured for the first.
    bursts.push_back({t.position[0], t.position[1], t.facing});
  });
  frame_events_ = {2};
  GuestAddr f = Kind08();
  EXPECT_EQ(K::StepTwinBursts(g(), f), 1u);
  ASSERT_EQ(bursts.size(), 2u);
  // The pair stands 32 to each side: 100 + 32 = 132 and 100 - 32 = 68, both at 200 - 36 = 164. The
  // second burst carries the opposite facing.
  EXPECT_EQ(bursts[0], (std::array<int32_t, 3>{Fixed16(132), Fixed16(164), 0}));
  EXPECT_EQ(bursts[1], (std::array<int32_t, 3>{Fixed16(68), Fixed16(164), 1}));
  for (uint8_t facing : {0, 1}) {
    bursts.clear();
    GuestAddr b = Kind08(facing);
    K::StepFrontBurst(g(), b);
    ASSERT_EQ(bursts.size(), 1u);
    // Facing 0 looks toward larger x, so the burst lies 32 ahead at 132, and facing 1 mirrors it
    // to 68. Its height is 200 - 48 = 152.
    EXPECT_EQ(bursts[0][0], facing ? Fixed16(68) : Fixed16(132));
    EXPECT_EQ(bursts[0][1], Fixed16(152));
    EXPECT_EQ(bursts[0][2], facing);
  }
}

TEST_F(Kind08Test, EachBurstStepSoundsTheBurstOnItsStep) {
  // With the spawner stubbed out, sound 831 has to come from the step and not from creating the
  // burst.
  Fake(SpawnEffectB22FromEmitterAddress, [](Guest) {});
  ObjectRegistry::Init(g(), 2);
  frame_events_ = {2};
  for (GuestAddr step :
       {K::StepTwinBurstsAddress, K::StepFrontBurstAddress, K::StepOverheadEffectAddress}) {
    SCOPED_TRACE(step);
    QuietCooldowns();
    GuestAddr f = Kind08(1);
    size_t played = Played().size();
    EXPECT_EQ(RunAt(step, f), 1u);
    EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{831});
  }
}

TEST_F(Kind08Test, TheReleasePaysItsForcedPortionOnlyUnderTheOption) {
  frame_ = 2;
  new_frame_ = true;
  image().F32(K::kRatioRelease, 0.5f);
  for (bool ruled : {false, true}) {
    SCOPED_TRACE(ruled);
    RuleOption(ruled);
    GuestAddr f = Kind08(1);
    // A low gauge must not hold the attack back: with 10 of 100 it is signalled in both settings.
    F(f).object.actor.gaugeB = 10;
    F(f).object.actor.gaugeBMax = 100;
    slot_calls_.clear();
    EXPECT_EQ(K::StepReleaseAttack(g(), f), 1u);
    // Facing 1 puts the attack 48 toward smaller x, at 52.
    EXPECT_EQ(Block(f).position[0], Fixed16(100 - 48));
    ASSERT_EQ(CallsOf(kind_slot::kSignalAttack).size(), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 40u);
    // Only under the option is gauge B paid from, and the step's answer stays 1.
    if (ruled) {
      EXPECT_LT(F(f).object.actor.gaugeB, 10);
    } else {
      EXPECT_EQ(F(f).object.actor.gaugeB, 10);
    }
  }
}

TEST_F(Kind08Test, TheAirShotMovesFirstThenFollowsUpOrShootsAndLandsUnsnapped) {
  frame_ = 2;
  new_frame_ = true;
  // The follow-up after the move: no shot in that frame.
  GuestAddr f = Kind08();
  Body(f).velocity[0] = Fixed16(2);
  Body(f).velocity[1] = Fixed16(1);
  Body(f).acceleration[1] = Fixed16(1);
  F(f).input.pad.pressed = 0x01;
  F(f).object.actor.jumpAllowance = 1;
  EXPECT_EQ(K::StepAirShot(g(), f), 0u);
  EXPECT_EQ(Body(f).position[0], Fixed16(102));
  // The acceleration joins the velocity before the move: 1 + 1 = 2 and 200 + 2 = 202. Moving first
  // would give 201.
  EXPECT_EQ(Body(f).position[1], Fixed16(202));
  EXPECT_EQ(CountOf(kind_slot::kAirFollowUp), 1u);
  // The frame and the new-frame flag would allow the shot, so its absence shows that the follow-up
  // ends the step early.
  EXPECT_EQ(CountOf(kind_slot::kAttackEventB), 0u);
  // The shot at an angle of 320 to 382; landing past the floor keeps y and calls slot 64.
  for (uint32_t draw : {0u, 0xFFFFFFFFu}) {
    // The two draws are the extremes of the random range and give its end angles, 320 for 0 and
    // 382 for all bits set.
    ScriptDraws({draw});
    GuestAddr s = Kind08(1);
    // One move takes y from 200 to 350, which is 50 past the floor, and the fighter is left there.
    Body(s).velocity[1] = Fixed16(150);
    slot_calls_.clear();
    EXPECT_EQ(K::StepAirShot(g(), s), 0u);
    EXPECT_EQ(Body(s).position[1], Fixed16(350));
    // The shot comes before the landing call, so a fighter that lands in the firing frame still
    // shoots.
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kAttackEventB,
                                     kind_slot::kFinishAction}));
    int32_t angle = draw == 0 ? 320 : 382;
    EXPECT_EQ(Block(s).velocity[0], int32_t(int16_t(SinFromTable(g(), angle))) * 32);
    // Table entries are read as signed 16-bit values and scaled by 32. The cosine is negated
    // because y grows downward, so a positive cosine sends the shot up.
    EXPECT_EQ(Block(s).velocity[1], -int32_t(int16_t(CosFromTable(g(), angle))) * 32);
    EXPECT_EQ(Block(s).position[0], Fixed16(100 - 64));
  }
}

}  // namespace
}  // namespace qf::test
