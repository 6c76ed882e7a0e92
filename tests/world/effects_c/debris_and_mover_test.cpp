/*
 * Steps two kinds of effect through their updates by hand and compares the resulting fixed-point
 * motion exactly. One is a falling piece that ends at its ground line and, depending on a
 * generation counter, bursts into two smaller ones. The other moves and fades while a timer runs
 * and its owner exists. Larger y is lower, so a piece has landed when its y passes the ground
 * line.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/lists/list_node.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighter_services/world_random.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

class DebrisTest : public EffectTest {
 protected:
  // A piece at (x, -1.0, z) falling at 0.9 with gravity 0.25 onto the ground line 0.
  GuestAddr Piece(int16_t generation) {
    GuestAddr e = SpawnEffectB21WithVelocity(g(), 5 * kUnit, -kUnit, 7 * kUnit, 2 * kUnit,
                                             kUnit * 9 / 10, kUnit / 2, kUnit / 4, 300, -6, 0);
    EXPECT_NE(e, 0u);
    // The spawner is not handed a ground line or a generation, so both are written after it
    // returns. Generation 1 bursts on landing; generation 0 just ends.
    EffectBody::Of(Body(e)).floorHeight() = 0u;
    EffectBody::Of(Body(e)).life() = generation;
    return e;
  }
  // The objects in the registry's list of all objects other than `except`, with its class table.
  std::vector<GuestAddr> PiecesBut(GuestAddr except, GuestAddr table) {
    std::vector<GuestAddr> out;
    // The address holds a pointer to the list head, whose first word is the first node. A null
    // head gives an empty result, and the walk stops once 64 matches are found.
    GuestAddr head = g().u32(kAllObjectsHeadAddress);
    for (GuestAddr n = head ? g().u32(head) : 0; n && out.size() < 64;
         n = g().ref<ListNode>(n).next) {
      GuestAddr o = g().ref<ListNode>(n).owner;
      if (o != except && Obj(o).base.vtable == table) out.push_back(o);
    }
    return out;
  }
};

TEST_F(DebrisTest, APieceFallsThroughItsGroundLineInOneUpdate) {
  HearSoundEffects();
  GuestAddr e = Piece(0);
  GuestAddr table = Obj(e).base.vtable;
  EffectB21::Update(g(), e);
  const BodyRecord& o = Body(e);
  // Gravity joins the speed before the move: 0.9 + 0.25 = 1.15, and -1 + 1.15 = 0.15. Moving first
  // would leave the piece at -0.1, still above the line.
  EXPECT_EQ(o.velocity[1], kUnit * 9 / 10 + kUnit / 4);
  EXPECT_EQ(o.position[1], -kUnit + kUnit * 9 / 10 + kUnit / 4);  // 0.15: past the line
  EXPECT_EQ(o.position[0], 7 * kUnit);
  EXPECT_EQ(Obj(e).finished, 1);
  EXPECT_TRUE(Played().empty()) << "generation 0 ends silently";
  EXPECT_TRUE(PiecesBut(e, table).empty());
}

TEST_F(DebrisTest, AFirstGenerationPieceBurstsIntoTwoMirroredPieces) {
  HearSoundEffects();
  GuestAddr e = Piece(1);
  GuestAddr table = Obj(e).base.vtable;
  // Draws the two numbers the burst will draw, then restores the generator so that the update gets
  // the same ones. The order matters: sideways speed first, depth speed second.
  RandomGenerator saved = Generator(kPrimaryRandomGenerator);
  int32_t a = RandomBelow(g(), 0x40000) - 0x20000;
  int32_t c = RandomBelow(g(), 0x40000) - 0x20000;
  Generator(kPrimaryRandomGenerator) = saved;
  EffectB21::Update(g(), e);
  EXPECT_EQ(Obj(e).finished, 1);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].id, 36);
  std::vector<GuestAddr> pieces = PiecesBut(e, table);
  ASSERT_EQ(pieces.size(), 2u);
  const int32_t vy = kUnit * 9 / 10 + kUnit / 4;
  // The registry lists the newest first: the second spawned, with the mirrored speeds.
  for (size_t i = 0; i < 2; ++i) {
    const EffectBody& p = EffectBody::Of(Body(pieces[i]));
    int32_t sign = i == 0 ? -1 : 1;
    EXPECT_EQ(p.velocity[0], sign * a);
    EXPECT_EQ(p.velocity[2], sign * c);
    // The landing speed of 1.15, gravity included, is turned upward.
    EXPECT_EQ(p.velocity[1], -vy);
    EXPECT_EQ(p.acceleration[1], 0x3800);
    EXPECT_EQ(p.position[0], 7 * kUnit);
    EXPECT_EQ(p.position[1], 0) << "at the ground line";
    EXPECT_EQ(p.position[2], 7 * kUnit + kUnit / 2);
    // Half of the parent's 300.
    EXPECT_EQ(p.scale, 150);
    EXPECT_EQ(p.drawLayer, -6);
    // The new pieces are generation 0, so their own landing ends them and the bursting stops after
    // one round.
    EXPECT_EQ(p.life(), 0);
  }
}

TEST_F(DebrisTest, AMirroredPieceMovesLeft) {
  GuestAddr e = Piece(0);
  Body(e).facing = 1;
  // A ground line far below keeps the piece falling through both updates. Facing 1 subtracts the
  // sideways speed: 5 - 2 - 2 = 1.
  EffectBody::Of(Body(e)).floorHeight() = uint32_t(100 * kUnit);
  EffectB21::Update(g(), e);
  EffectB21::Update(g(), e);
  EXPECT_EQ(Body(e).position[0], kUnit);
  EXPECT_EQ(Obj(e).finished, 0);
}

class FadingMoverTest : public EffectTest {
 protected:
  FadingMoverTest() {
    // The update blends these: the elapsed share weighs 0.7 and the remaining share weighs 0.3, so
    // the fade climbs from 0.3 towards 0.7.
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kFloat82008814, 0.3f);
    image().F32(addr::kCoordLow, 0.7f);
  }
  // Builds the effect by hand. The memory is zeroed before the base constructor runs, since
  // clearing it later would wipe the class table. `owner_` keeps the owner of the latest mover, so
  // a second call replaces it.
  GuestAddr Mover(int32_t remaining, int32_t total) {
    GuestAddr owner = NewOwner(0);
    owner_ = owner;
    GuestAddr e = crt::OperatorNew(g(), sizeof(EffectC39));
    std::memset(g().host(e), 0, sizeof(EffectC39));
    EffectObject::Construct(g(), e);
    HandleConstructEmpty(g(), e + 916);
    HandleRelease(g(), e + 916, owner);
    EffectC39& c = g().ref<EffectC39>(e);
    TimedCallbackSlot::Init(g(), e + 924);
    c.count.count = remaining;
    c.count.total = total;
    BodyRecord& o = Body(e);
    o.velocity[0] = 3;
    o.velocity[1] = -4;
    o.scale = 300;
    o.scaleFactorX = 256;
    o.scaleFactorY = -128;
    return e;
  }
  float Fade(GuestAddr e) { return g().f32(e + 388 + 48); }
  GuestAddr owner_ = 0;
};

TEST_F(FadingMoverTest, TheFadeFollowsTheRemainingShare) {
  GuestAddr e = Mover(15, 30);
  EffectC39::Update(g(), e);
  EXPECT_EQ(Obj(e).finished, 0);
  // 15 / 30 leaves a share of 0.5, giving 0.5 * 0.7 + 0.5 * 0.3. The fused multiply-add rounds
  // once, as the guest instruction does, which allows an exact comparison. The share uses 15,
  // before the countdown to 14.
  EXPECT_EQ(Fade(e), rex::ppc::FmaddS(1.0f - 0.5f, 0.7f, 0.5f * 0.3f));
  EXPECT_EQ(g().ref<EffectC39>(e).count.count, 14) << "the default table counts down";
  EXPECT_EQ(Body(e).position[0], 3);
  EXPECT_EQ(Body(e).position[1], -4);
  EXPECT_EQ(Body(e).scaleX, 300);
  // 300 * -128 / 256: the factor's sign survives.
  EXPECT_EQ(Body(e).scaleY, -150);
}

TEST_F(FadingMoverTest, ItEndsAfterMovingOnceWhenNoTimeIsLeftAndAtOnceWithoutOwner) {
  GuestAddr e = Mover(0, 30);
  Body(e).facing = 1;
  EffectC39::Update(g(), e);
  EXPECT_EQ(Obj(e).finished, 1);
  // Facing 1 turns the speed of 3 into -3, and the move happens even though the timer had already
  // run out.
  EXPECT_EQ(Body(e).position[0], -3);
  EXPECT_EQ(Fade(e), 0.0f) << "not faded";

  GuestAddr f = Mover(10, 30);
  GameObject::Destruct(g(), owner_);
  EffectC39::Update(g(), f);
  EXPECT_EQ(Obj(f).finished, 1);
  // Without an owner the update ends before moving or counting, so the position stays 0 and the
  // count 10.
  EXPECT_EQ(Body(f).position[0], 0);
  EXPECT_EQ(g().ref<EffectC39>(f).count.count, 10);
}

}  // namespace
}  // namespace qf::test
