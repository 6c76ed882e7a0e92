// The kind-23 class's construction, init and reset, its move request, its starts, and the steps of
// its shots, bursts, scatters and strikes.
#include <gtest/gtest.h>

#include <vector>

#include "core/input/sequence_records.h"
#include "core/records/profile_records.h"
#include "fighters/kind23/fighter_kind23.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind23;

// Kind-23 fighters are built in guest memory here and their steps called directly, with no game
// loop running. A test scripts what a step sees through the base fixture's frame_, new_frame_,
// finished_ and frame_events_ and the fighter's own stepCounter, then reads back body fields,
// recorded slot calls, sounds or new objects. Scripted values stay set between calls within a
// test, so a later case must change whatever it does not want to inherit.
class Kind23ActionsTest : public KindFighterTest {
 protected:
  // Runs the timer's constructor only, not FighterKind23's, so inputRecord has no class set-up; a
  // test that depends on the kind bytes calls InitSequenceKinds itself.
  GuestAddr Kind23() {
    GuestAddr f = NewKind(sizeof(FighterKind23));
    SequenceTimer::Construct(g(), f + offsetof(FighterKind23, member));
    return f;
  }
  FighterKind23& View(GuestAddr f) { return g().ref<FighterKind23>(f); }
  // Puts a recorder in place of the scatter effect, so no effect object is made. It keeps r4 to r8
  // as signed numbers, since offsets such as -24 arrive in unsigned registers.
  void HoldScatters() {
    Fake(ScatterEffectB01OverOwnerAddress, [this](Guest g) {
      scatters_.push_back({int32_t(g.ctx.r4.u32), int32_t(g.ctx.r5.u32), int32_t(g.ctx.r6.u32),
                           int32_t(g.ctx.r7.u32), int32_t(g.ctx.r8.u32)});
      g.ctx.r3.u64 = 0;
    });
  }
  std::vector<std::vector<int32_t>> scatters_;
};

// In a junk-filled block a field the constructor skipped would still hold junk, and a write beyond
// sizeof would disturb the tail. Offsets 1932 and 1948 lie 48 and 64 bytes into inputRecord, which
// starts at 1884, and hold the mask 256 and count 4 of its constructor row.
TEST_F(Kind23ActionsTest, ConstructionInJunkInitAndReset) {
  GuestAddr f = JunkBlock(sizeof(FighterKind23));
  EXPECT_EQ(K::Construct(g(), f), f);
  EXPECT_EQ(g().u32(f), K::kVTable);
  EXPECT_EQ(g().u32(f + 1932), 256u);
  EXPECT_EQ(g().u8(f + 1948), 4u);
  EXPECT_EQ(g().u32(f + 1952), SequenceTimerVariantD::kVTable);
  EXPECT_EQ(View(f).inputRecord.output.count, 0);
  ExpectJunkTailUntouched(f, sizeof(FighterKind23));
  GuestAddr c = JunkBlock(sizeof(ControllerKind16));
  EXPECT_EQ(ControllerKind16::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), ControllerKind16::kVTable);
  ExpectJunkTailUntouched(c, sizeof(ControllerKind16));

  GuestAddr k = Kind23();
  F(k).object.actor.slot = 2;
  Body(k).scale = 77;
  K::Init(g(), k);
  EXPECT_EQ(F(k).object.actor.descriptor, 0x82016440u);
  EXPECT_EQ(F(k).animations, 0x82224948u);
  EXPECT_EQ(Body(k).scale, 256);
  EXPECT_EQ(Body(k).scaleFactorX, 256);

  // The reset without a controller still brings both members back.
  View(f).inputRecord.output.count = 4;
  View(f).member.output.count = 7;
  K::ResetMembers(g(), f);
  EXPECT_EQ(View(f).inputRecord.output.count, 0);
  EXPECT_EQ(View(f).member.output.count, 0);
}

TEST_F(Kind23ActionsTest, TheMoveRequestRestartsTheRecordOrArmsTheMember) {
  GuestAddr f = Kind23();
  // The record restarts at its length + 1, read signed.
  for (auto [length, count] : {std::pair<int8_t, int32_t>{5, 6}, {-1, 0}}) {
    // Length 5 gives 5 + 1 = 6. Length -1 gives 0; as an unsigned byte it would be 255 and give
    // 256.
    View(f).inputRecord.outputLength = length;
    K::RequestMove(g(), f, 100, 0);
    EXPECT_EQ(View(f).inputRecord.output.count, count);
    EXPECT_EQ(View(f).inputRecord.output.total, count);
  }
  // The member by its kind byte's mask: kind 2 takes 256 and 512, not 4096 (kept as the class
  // sets it up).
  K::InitSequenceKinds(g(), f);
  struct Case {
    int32_t code;
    int32_t count;
  };
  // Codes 101, 102 and 103 carry the masks 256, 512 and 4096; the kind byte admits the first two,
  // which arm the member with count 9. 99 and 104 lie just outside the known codes and change
  // nothing.
  for (const Case& c : {Case{101, 9}, Case{102, 9}, Case{103, 0}, Case{99, 0}, Case{104, 0}}) {
    SCOPED_TRACE(c.code);
    // Without this the 9 left by code 102 would still be there when 103 is expected to leave 0.
    SequenceTimerReset(g(), f + offsetof(FighterKind23, member));
    View(f).inputRecord.output.count = 3;
    K::RequestMove(g(), f, c.code, 1);
    EXPECT_EQ(View(f).member.output.count, c.count);
    EXPECT_EQ(View(f).inputRecord.output.count, 3);
    if (c.count) {
      EXPECT_EQ(View(f).member.outputSide, 1);
    }
  }
}

TEST_F(Kind23ActionsTest, TheStartsAndTheirPrice) {
  // Together these give kind 23 a rate of 1.0, 256 being one whole, so the costs come off
  // unscaled: 100 - 32 = 68.
  State().profile.kinds[23].state = 1;
  image().U32(kWordTableA + 4, 256);
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    int32_t variant;
    int16_t cost;
  };
  const Case cases[] = {
      {0x82549968, 216, 37, kMidAction, 0},
      {0x82549888, 168, 40, 0, 0},
      {0x82549AC8, 217, 42, 0, 32},
      {0x82549BC0, 217, 42, 1, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Kind23();
    Body(f).kind = 23;
    F(f).object.actor.gaugeB = 100;
    F(f).object.actor.gaugeBMax = 100;
    SetMidAction(f);
    // Seeded so that the clearing is visible. Where the expected variant is 0, the reset and a
    // store of 0 look alike, so only the row with variant 1 shows a store by itself.
    Body(f).acceleration[0] = kMidAction;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(false, c.action, false);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    // The per-action reset clears the variant word; only its own stores set it again.
    EXPECT_EQ(Body(f).acceleration[0], c.variant == kMidAction ? 0 : c.variant);
    EXPECT_EQ(Body(f).velocity[0], 0);
    EXPECT_EQ(F(f).object.actor.gaugeB, 100 - c.cost);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
    if (c.cost == 0) continue;
    // Refused at half the cost: 0, nothing written.
    F(f).object.actor.gaugeB = 16;
    // The gauge of 16 is exactly half of 32 and has to be above half, so the boundary itself is
    // refused. Command 9 is a marker that a refused start must leave in place.
    F(f).object.actor.command = 9;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, f), 0u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(F(f).object.actor.command, 9);
    EXPECT_EQ(F(f).object.actor.gaugeB, 16);
  }
}

TEST_F(Kind23ActionsTest, VariantFortyOnlyWhenSlot264Agrees) {
  GuestAddr f = Kind23();
  Body(f).acceleration[1] = 5;
  EXPECT_EQ(K::SetVariant40OnSlot264(g(), f), 0u);
  EXPECT_EQ(Body(f).acceleration[1], 5);
  AnswerConst(264, 0x100);  // only the low byte counts
  EXPECT_EQ(K::SetVariant40OnSlot264(g(), f), 0u);
  AnswerConst(264, 1);
  EXPECT_EQ(K::SetVariant40OnSlot264(g(), f), 1u);
  EXPECT_EQ(Body(f).acceleration[1], 1);
}

// With the animation finished a step calls slot 253, then its end slot, and returns 0. The whole
// call order is compared while new_frame_ is set, so a step that also called an attack slot would
// fail here.
TEST_F(Kind23ActionsTest, EveryStepEndsThroughItsOwnSlot) {
  struct Case {
    uint32_t (*step)(Guest, GuestAddr);
    // Decides the end slot of StepScatterTwice: 0 ends through slot 53, -1 through slot 184.
    int16_t gaugeC;
    uint32_t end;
  };
  const Case cases[] = {
      {&K::StepShot, 0, 54},           {&K::StepPlacedBurst, 0, 53},
      {&K::StepScatterOnce, 0, 53},    {&K::StepScatterTwice, 0, 53},
      {&K::StepScatterTwice, -1, 184}, {&K::StepBurstStrike, 0, 53},
      {&K::StepRepeatedStrike, 0, 53},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    GuestAddr f = Kind23();
    F(f).object.actor.gaugeC = c.gaugeC;
    finished_ = true;
    new_frame_ = true;
    slot_calls_.clear();
    EXPECT_EQ(c.step(g(), f), 0u);
    EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{253, c.end}));
  }
}

TEST_F(Kind23ActionsTest, TheStepsSoundTheirIdsOnTheirFrames) {
  ObjectRegistry::Init(g(), 2);
  FakeReturning(SpawnEffectB11AtAddress, 0);
  FakeReturning(SpawnEffectB17WithMotionAddress, 0);
  auto make = [this] {
    GuestAddr f = Kind23();
    Body(f).scale = Body(f).scaleX = Body(f).scaleY = 256;
    return f;
  };
  // A row gives the label, step, frame, first-tick flag, stepCounter count and expected sound ids.
  // The second row differs from the first only in the first-tick flag, which silences 626.
  ExpectStepSounds(
      make, {{"shot, frame 0", &K::StepShot, 0, true, 0, {626}},
             {"shot, frame 0 later", &K::StepShot, 0, false, 0, {}},
             {"placed burst, frame 0", &K::StepPlacedBurst, 0, true, 0, {627}},
             {"placed burst, frame 2", &K::StepPlacedBurst, 2, true, 0, {31}},
             {"burst strike, frame 0", &K::StepBurstStrike, 0, true, 0, {629}},
             {"burst strike's flash, frame 1", &K::StepBurstStrike, 1, true, 0, {325}},
             {"burst strike's attack, tick 16", &K::StepBurstStrike, 1, false, 16, {32}},
             {"repeated strike, frame 0", &K::StepRepeatedStrike, 0, true, 0, {628}},
             {"repeated strike, frame 4 tick 4", &K::StepRepeatedStrike, 4, false, 4, {29}}});
  // The release's start-up sounds 632 on frame event 0.
  GuestAddr f = Kind23();
  frame_ = 0;
  frame_events_ = {0};
  size_t heard = Played().size();
  K::ReleaseActionStep(g(), f);
  EXPECT_EQ(PlayedIds(heard), std::vector<int32_t>{632});
}

// The shot starts scale * 8192 ahead, 32.0 at scale 256, so facing -x it appears at 100 - 32 =
// 68.0. Its size is scale / 4 * 3 with the division first: 256 gives 192, and 2 gives 0 where
// multiplying first would give 1. Variant 1 flies at 6.0, variant 0 at 2.0.
TEST_F(Kind23ActionsTest, TheShotBySpeedVariantAndScale) {
  ObjectRegistry::Init(g(), 2);
  struct Case {
    int32_t variant, scale;
    int32_t vx, size;
    int16_t a, b;
  };
  const Case cases[] = {
      {1, 256, 0x60000, 192, 2048, 768},
      {0, 256, 0x20000, 192, 8192, 1536},
      {0, 2, 0x20000, 0, 8192, 1536},
      {0, -5, 0x20000, -3, 8192, 1536},  // -5 / 4 truncates to -1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    GuestAddr f = Kind23();
    Place(f, Fixed16(100), Fixed16(50), Fixed16(4));
    Body(f).scale = c.scale;
    Body(f).facing = 1;
    Body(f).acceleration[0] = c.variant;
    frame_ = 2;
    new_frame_ = true;
    std::vector<GuestAddr> before = Objects();
    slot_calls_.clear();
    EXPECT_EQ(K::StepShot(g(), f), 1u);
    std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(made.size(), 1u);
    const GameObject& o = g().ref<GameObject>(made[0]);
    EXPECT_EQ(o.body.position[0], Fixed16(100) - c.scale * 8192);
    EXPECT_EQ(o.body.position[1], Fixed16(50));
    // Positive even though facing is 1: the facing's sign goes into the start position but not
    // into this velocity.
    EXPECT_EQ(o.body.velocity[0], c.vx);
    EXPECT_EQ(o.body.scale, c.size);
    EXPECT_EQ(o.body.half80, c.a);
    EXPECT_EQ(o.body.actionTimer, c.b);
    EXPECT_EQ(CountOf(kind_slot::kAttackEventB), 1u);
  }
  // Not on the first tick of frame 2: nothing.
  GuestAddr f = Kind23();
  new_frame_ = false;
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::StepShot(g(), f), 1u);
  EXPECT_TRUE(MadeSince(before).empty());
}

// Variant 2 places the burst 320.0 ahead and variant 1 160.0, while 0 and 5 both give 64.0, so 5
// has no distance of its own. Facing 1 subtracts: 500 - 320 = 180.
TEST_F(Kind23ActionsTest, TheBurstIsPlacedByItsVariant) {
  ObjectRegistry::Init(g(), 2);
  struct Case {
    int32_t variant;
    uint8_t facing;
    int32_t x;
  };
  const Case cases[] = {
      {2, 1, Fixed16(500 - 320)},
      {1, 0, Fixed16(500 + 160)},
      {5, 0, Fixed16(500 + 64)},
      {0, 1, Fixed16(500 - 64)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    GuestAddr f = Kind23();
    Place(f, Fixed16(500), Fixed16(50), 0);
    Body(f).scale = 256;
    Body(f).facing = c.facing;
    Body(f).acceleration[0] = c.variant;
    frame_ = 2;
    new_frame_ = true;
    std::vector<GuestAddr> before = Objects();
    slot_calls_.clear();
    EXPECT_EQ(K::StepPlacedBurst(g(), f), 1u);
    std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(g().ref<GameObject>(made[0]).body.position[0], c.x);
    ASSERT_EQ(CallsOf(kind_slot::kSignalAttack).size(), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 50u);
  }
}

// The first four arguments follow from the kind record's width and height, which is why they are
// all 0 in the last case. The fifth does not: it is 0, or -0x200000 (-32.0) for the high scatter.
TEST_F(Kind23ActionsTest, TheScattersTakeTheirSizesFromTheKindRecord) {
  HoldScatters();
  GuestAddr f = Kind23();
  GuestAddr rec = NewKindRecord(f);
  Kind(rec).width = 48;
  Kind(rec).height = 96;
  // Frame 0's first event: the narrow scatter.
  frame_events_ = {0};
  EXPECT_EQ(K::StepScatterOnce(g(), f), 1u);
  ASSERT_EQ(scatters_.size(), 1u);
  EXPECT_EQ(scatters_[0], (std::vector<int32_t>{64, 96, 48, -24, 0}));
  // Frame 1 at tick 16: again, with z from +44.
  frame_events_ = {};
  frame_ = 1;
  Body(f).acceleration[2] = Fixed16(30);
  F(f).stepCounter.count = 16;
  EXPECT_EQ(K::StepScatterOnce(g(), f), 1u);
  EXPECT_EQ(scatters_.size(), 2u);
  EXPECT_EQ(Body(f).position[2], Fixed16(30));
  F(f).stepCounter.count = 15;
  EXPECT_EQ(K::StepScatterOnce(g(), f), 1u);
  EXPECT_EQ(scatters_.size(), 2u);
  // The wide one on frame 0, the high one at frame 1's tick 8.
  scatters_.clear();
  frame_ = 0;
  new_frame_ = true;
  K::StepScatterTwice(g(), f);
  new_frame_ = false;
  frame_ = 1;
  F(f).stepCounter.count = 8;
  K::StepScatterTwice(g(), f);
  ASSERT_EQ(scatters_.size(), 2u);
  EXPECT_EQ(scatters_[0], (std::vector<int32_t>{96, 24, 48, -48, 0}));
  EXPECT_EQ(scatters_[1], (std::vector<int32_t>{64, 96, 48, -24, -0x200000}));
  // Without a kind record both sizes are 0.
  scatters_.clear();
  // Without the descriptor the fighter no longer reaches its kind record. Frame 1 and tick 8 still
  // hold, so the high scatter runs again.
  F(f).object.actor.descriptor = 0;
  K::StepScatterTwice(g(), f);
  ASSERT_EQ(scatters_.size(), 1u);
  EXPECT_EQ(scatters_[0], (std::vector<int32_t>{0, 0, 0, 0, -0x200000}));
}

// Multiples of 4 from 0 to 28 make eight strikes; 32 is also a multiple but lies outside the
// limit, so the loop runs past it.
TEST_F(Kind23ActionsTest, TheRepeatedStrikeComesEveryFourthTickOfFrame4Below32) {
  ObjectRegistry::Init(g(), 2);
  GuestAddr f = Kind23();
  Body(f).scaleX = 256;
  Body(f).scaleY = 256;
  frame_ = 4;
  // The tick counter never cleared (slot 249 never answering): still every multiple of 4.
  std::vector<int32_t> struck;
  for (int32_t tick = 0; tick <= 33; ++tick) {
    F(f).stepCounter.count = tick;
    slot_calls_.clear();
    EXPECT_EQ(K::StepRepeatedStrike(g(), f), 1u);
    if (CountOf(kind_slot::kAttackEventB)) struck.push_back(tick);
  }
  EXPECT_EQ(struck, (std::vector<int32_t>{0, 4, 8, 12, 16, 20, 24, 28}));
  // Other frames strike nothing.
  frame_ = 3;
  F(f).stepCounter.count = 0;
  slot_calls_.clear();
  K::StepRepeatedStrike(g(), f);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventB), 0u);
}

// Two calls play out frame 1: on its first tick the flash signals an attack with 60 and zeroes the
// counter, and at tick 16 the attack is written to spawnParams. Variant 0 adds no offset, so its x
// is the fighter's own 300.0.
TEST_F(Kind23ActionsTest, TheBurstStrikeWithVariant0AttacksAtTheFightersX) {
  ObjectRegistry::Init(g(), 2);
  GuestAddr f = Kind23();
  Place(f, Fixed16(300), Fixed16(80), Fixed16(2));
  Body(f).scale = 256;
  Body(f).scaleX = 256;
  Body(f).acceleration[0] = 0;
  frame_ = 1;
  new_frame_ = true;
  F(f).stepCounter.count = 9;
  K::StepBurstStrike(g(), f);  // the flash clears the counter
  EXPECT_EQ(F(f).stepCounter.count, 0);
  ASSERT_EQ(CallsOf(kind_slot::kSignalAttack).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack)[0].r4, 60u);
  // Otherwise the second call would count as a first tick again and run the flash, which clears
  // the counter.
  new_frame_ = false;
  F(f).stepCounter.count = 16;
  K::StepBurstStrike(g(), f);
  const TransformRecord& e = F(f).spawnParams;
  EXPECT_EQ(e.position[0], Fixed16(300));
  EXPECT_EQ(e.position[2], Fixed16(2));
  EXPECT_EQ(e.velocity[0], 0x40000);
  EXPECT_EQ(e.halves108[0], 32);
  EXPECT_EQ(e.extent, 256);
}

}  // namespace
}  // namespace qf::test
