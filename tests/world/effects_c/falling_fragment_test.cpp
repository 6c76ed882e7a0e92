/*
 * Drives one falling piece through its update by hand and checks its flight, its burst on the
 * ground line, its puffs, its layer switch and its end. The two spawners it calls are replaced by
 * fakes that store the block they are given, so a test can look at what would have been spawned.
 * Heights grow downwards: a negative y is above the ground line at 0, and a piece at y 3 is below
 * it. Each test starts from the same piece and changes the few fields it is about.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/attacks/step_blocks.h"
#include "world/display/display_effect_constants.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighters/transform_record.h"

namespace qf::test {
namespace {

constexpr uint32_t kPuffTimer = 916 + 232;  // the member's second-animator timer
constexpr uint32_t kTurn = 916 + 236;       // the member's turn
constexpr uint32_t kMemberLayer = 920;
constexpr uint32_t kSpriteLayer = 392;
constexpr uint32_t kHighFlag = 242;

class FallingFragmentTest : public EffectTest {
 protected:
  // The fakes copy each block by value, since the tests look at it after the update has returned.
  // Register r3 brings the block's address in and takes the answer out: 0 for a piece,
  // puff_object_ for a puff. The lambdas read puff_object_ when called, so setting it last is
  // enough.
  FallingFragmentTest() {
    HearSoundEffects();
    image().F32(display_effects::kTrailAngleFactor, 162.97466f);
    image().F32(attack_steps::kFlightRotationOffset, 0.1f);
    // The spawners record their blocks; a puff is an effect whose slot 14 records its calls.
    Fake(SpawnEffectB06FromEmitterAddress, [this](Guest g) {
      pieces_.push_back(g.ref<TransformRecord>(g.ctx.r3.u32));
      g.ctx.r3.u64 = 0;
    });
    Fake(SpawnEffectB07FromEmitterAddress, [this](Guest g) {
      puffs_.push_back(g.ref<TransformRecord>(g.ctx.r3.u32));
      g.ctx.r3.u64 = puff_object_;
    });
    puff_object_ = NewEffect();
  }
  // A piece at (5.0, -10.0, 2.0) flying at (1.0, -2.0, 0.5) over the ground line 0, extent 256,
  // layer 6, its member's timer even (no puff).
  GuestAddr Piece() {
    GuestAddr o = crt::OperatorNew(g(), 1156);
    // The fill makes a field that the constructor leaves unset show up as 0xCDCDCDCD instead of
    // passing for zero.
    std::memset(g().host(o), 0xCD, 1156);
    EffectB27::Construct(g(), o, 0);
    EffectBody& b = EffectBody::Of(Body(o));
    b.floorHeight() = 0u;
    b.position[0] = 5 * kUnit;
    b.position[1] = -10 * kUnit;
    b.position[2] = 2 * kUnit;
    b.velocity[0] = kUnit;
    b.velocity[1] = -2 * kUnit;
    b.velocity[2] = kUnit / 2;
    b.drawLayer = 6;
    g().set_u32(o + kPuffTimer, 100);
    return o;
  }
  // The angle is measured from straight up, which is why vy is negated. The factor makes a full
  // turn 1024, so equal speeds right and up give 128 - 0.1 = 127.9. The multiply and subtract
  // round once, and the tests compare the result exactly.
  float Turn(int32_t dx, int32_t vy) {
    float a = float(crt::Atan2(g(), float(dx), float(-vy)));
    return rex::ppc::FmsubS(a, 162.97466f, 0.1f);
  }

  std::vector<TransformRecord> pieces_, puffs_;
  GuestAddr puff_object_ = 0;
};

TEST_F(FallingFragmentTest, ItFliesTurnedAlongItsPathAndMirroredWithItsFacing) {
  for (uint8_t facing : {0, 1}) {
    GuestAddr o = Piece();
    Body(o).facing = facing;
    EffectB27::Update(g(), o);
    const EffectBody& b = EffectBody::Of(Body(o));
    EXPECT_EQ(b.velocity[1], -2 * kUnit + 4096) << "the constructor's gravity";
    EXPECT_EQ(b.position[0], facing ? 4 * kUnit : 6 * kUnit);
    // Gravity is added to the velocity before the move, so the first step is already 4096 shorter:
    // -10 - 2 units + 4096.
    EXPECT_EQ(b.position[1], -12 * kUnit + 4096);
    EXPECT_EQ(b.position[2], 2 * kUnit + kUnit / 2);
    // The turn is taken from the velocity after gravity, with the sideways part negated when the
    // piece faces the other way.
    EXPECT_EQ(g().f32(o + kTurn), Turn(facing ? -kUnit : kUnit, b.velocity[1])) << int(facing);
    EXPECT_EQ(b.life(), 511);
    EXPECT_EQ(b.scale, 256);
    EXPECT_EQ(Obj(o).finished, 0);
  }
  // Shows that the two facings give different turns, so the comparison in the loop would notice a
  // lost sign.
  EXPECT_NE(Turn(kUnit, -kUnit), Turn(-kUnit, -kUnit));
  EXPECT_TRUE(pieces_.empty());
  EXPECT_TRUE(Played().empty());
}

TEST_F(FallingFragmentTest, BelowItsGroundLineItBurstsIntoFourPiecesOnTheLine) {
  GuestAddr o = Piece();
  // One step up of just under 2 units leaves the piece about 1 unit below the line, so it bursts
  // in this update.
  Body(o).position[1] = 3 * kUnit;
  Body(o).facing = 1;
  EffectB27::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].id, 23);
  EXPECT_EQ(Body(o).position[1], 0) << "put on the ground line";
  ASSERT_EQ(pieces_.size(), 4u);
  for (const TransformRecord& p : pieces_) {
    // The pieces start where the fragment stands after its move: 5 - 1 = 4 across and 2 + 0.5 in
    // depth.
    EXPECT_EQ(p.position[0], 4 * kUnit);
    EXPECT_EQ(p.position[1], 0);
    EXPECT_EQ(p.position[2], 2 * kUnit + kUnit / 2);
    EXPECT_EQ(p.velocity[0], 0xC000);
    EXPECT_EQ(p.velocity[1], 0xC000);
    EXPECT_EQ(p.extent, 384);
    EXPECT_EQ(p.displayParam, 0u);
    EXPECT_EQ(p.spriteParam, 0u);
    EXPECT_EQ(p.drawLayer, 6);
    EXPECT_EQ(p.facing, 1);
  }
  EXPECT_TRUE(puffs_.empty()) << "no puff on the burst";
}

TEST_F(FallingFragmentTest, PuffsComeOnOddTimersWithTheMembersLayer) {
  GuestAddr o = Piece();
  g().set_u32(o + kPuffTimer, 101);
  g().set_u32(o + kMemberLayer, 9);
  Body(o).scale = 100;
  std::vector<size_t> counts;
  for (int i = 0; i < 3; ++i) {
    EffectB27::Update(g(), o);
    counts.push_back(puffs_.size());
  }
  // The timer falls by one per update, so the odd values 101 and 99 make a puff and 100 does not.
  EXPECT_EQ(counts, (std::vector<size_t>{1, 1, 2})) << "timers 101, 100, 99";
  const TransformRecord& p = puffs_[0];
  EXPECT_EQ(p.position[0], 6 * kUnit) << "at the new place";
  EXPECT_EQ(p.position[1], -12 * kUnit + 4096);
  EXPECT_EQ(p.extent, 150);
  EXPECT_EQ(p.drawLayer, 5);
  EXPECT_EQ(p.displayParam, 0u);
  EXPECT_EQ(p.spriteParam, 0u);
  std::vector<ObjectCall> layers = ObjectCallsOf(SpriteEffectObject::kSlotMembersDrawLayer);
  ASSERT_EQ(layers.size(), 2u);
  // The puff's layer reaches it through a call on slot 14 with the member's 9, apart from the 5 in
  // its block.
  EXPECT_EQ(layers[0], (ObjectCall{14, puff_object_, 9}));
}

TEST_F(FallingFragmentTest, AboveMinus72ItMovesToLayerFiveOnce) {
  GuestAddr o = Piece();
  Body(o).position[1] = -70 * kUnit;
  // With gravity of 1/16 unit, the steps are 0.9375, 0.875 and 0.8125, so the third update is the
  // first to pass -72.
  Body(o).velocity[1] = -kUnit;
  EffectB27::Update(g(), o);  // -70.94: not yet
  EXPECT_EQ(g().u32(o + kMemberLayer), 3u);
  EXPECT_EQ(g().u8(o + kHighFlag), 0);
  EffectB27::Update(g(), o);  // -71.81
  EffectB27::Update(g(), o);  // -72.62
  EXPECT_EQ(g().u32(o + kMemberLayer), 5u);
  EXPECT_EQ(g().u32(o + kSpriteLayer), 5u);
  EXPECT_EQ(g().u8(o + kHighFlag), 1);
  // Puts the old layer back by hand. The flag at 242 is already set, so a further update above the
  // height must leave the 3 alone.
  g().set_u32(o + kMemberLayer, 3);
  EffectB27::Update(g(), o);
  EXPECT_EQ(g().u32(o + kMemberLayer), 3u) << "the switch happens once";
}

TEST_F(FallingFragmentTest, ItShrinksOverItsLastSixteenFramesAndEndsQuietly) {
  GuestAddr o = Piece();
  EffectBody::Of(Body(o)).life() = 17;
  EffectB27::Update(g(), o);
  EXPECT_EQ(Body(o).scale, 256);
  EffectB27::Update(g(), o);
  // From 16 frames down the scale is 16 times the frames left: 16 gives the full 256, so the
  // shrink starts without a jump, and 15 gives 240.
  EXPECT_EQ(Body(o).scale, 240) << "15 left";
  EffectBody::Of(Body(o)).life() = 0;
  // Below the ground line on purpose: a life that has run out is handled first, so no burst or
  // sound follows.
  Body(o).position[1] = 3 * kUnit;
  EffectB27::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(Body(o).position[1], 3 * kUnit) << "ended before moving";
  EXPECT_TRUE(pieces_.empty());
  EXPECT_TRUE(Played().empty());
}

}  // namespace
}  // namespace qf::test
