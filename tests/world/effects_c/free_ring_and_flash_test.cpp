/*
 * Covers two short effects built on a shared ring or flash display: a ring that has no owner and
 * accelerates upwards, and a flash that copies its owner's look and stays at an offset from it.
 * Constructors run on memory filled with 0xCD, then the creators are used for placed objects. The
 * flash is updated by hand while its owner moves, shrinks it or is destroyed. The last test plants
 * the class tables and lets a whole frame update and reap both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/sprites/sprite_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/free_ring_and_flash.h"
#include "world/fighter_services/vector_presets.h"

namespace qf::test {
namespace {

constexpr uint32_t kRingAnimation = 924 + 208;  // the ring display's animation index
constexpr uint32_t kMemberTable = 924;

class FreeRingAndFlashTest : public EffectTest {
 protected:
  FreeRingAndFlashTest() {
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(addr::kFloat82000D9C, 0.5f);  // each fading frame halves the alpha
  }
  // A fighter at (10.0, -20.0, 3.0), extent 300, facing left, layer 9, speed stat 7, frame
  // accumulator 21.
  GuestAddr Owner() {
    GuestAddr f = NewOwner(0);
    GameObject& o = Obj(f);
    o.body.position[0] = 10 * kUnit;
    o.body.position[1] = -20 * kUnit;
    o.body.position[2] = 3 * kUnit;
    o.body.scale = 300;
    o.body.facing = 1;
    o.body.drawLayer = 9;
    o.body.frameSpeed = 21;
    o.actor.stats[ActorRecord::kStatSpeed] = 7;
    return f;
  }
  // Builds a fresh sprite, makes it additive if asked, and compares the whole material block byte
  // by byte, so a difference in any blend word fails, not just one chosen flag.
  bool SameBlend(GuestAddr sprite, bool additive) {
    GuestAddr reference = Alloc(sizeof(SpriteObjectA));
    SpriteObject::Construct(g(), reference);
    if (additive) SetBlendAdditiveAt72(g(), reference);
    return std::memcmp(g().host(rex::AddrOf(sprite, &SpriteObject::material)),
                       g().host(rex::AddrOf(reference, &SpriteObject::material)),
                       sizeof(MaterialBlock)) == 0;
  }
  float Fade(GuestAddr e) { return g().f32(e + EffectC33::kFade); }
};

TEST_F(FreeRingAndFlashTest, TheFreeRingIsTheFirstLookWithoutOwnerFallingUpwards) {
  GuestAddr scene = GetSceneWork(g()) + 48;
  // Four different values, 0.25 to 3.25, so that a swapped or repeated component shows when they
  // are looked for at offset 964.
  for (uint32_t i = 0; i < 4; ++i) g().set_f32(scene + 4 * i, 0.25f + float(i));
  GuestAddr o = crt::OperatorNew(g(), 1148);
  // Fields that the constructor forgets keep the 0xCD pattern and fail the zero checks below.
  std::memset(g().host(o), 0xCD, 1148);
  EXPECT_EQ(EffectC32::Construct(g(), o), o);
  EXPECT_EQ(Obj(o).base.vtable.get(), 0x8200FCE8u);
  EXPECT_EQ(HandleGet(g(), o + 916), 0u) << "no owner";
  EXPECT_EQ(g().s32(o + kRingAnimation), 1) << "ring kind 1";
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(g().f32(o + 964 + 4 * i), 0.25f + float(i));
  const EffectBody& b = EffectBody::Of(Body(o));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.velocity[i], 0);
  EXPECT_EQ(b.acceleration[0], 0);
  EXPECT_EQ(b.acceleration[1], -0x2000);
  EXPECT_EQ(b.acceleration[2], 0);
  EXPECT_EQ(b.life(), 64);
  EXPECT_EQ(b.scale, 384);
  EXPECT_TRUE(SameBlend(o + 388, false)) << "not additive";

  GuestAddr e = CreateEffectC32(g(), kUnit, -2 * kUnit, 3 * kUnit);
  ASSERT_NE(e, 0u);
  EXPECT_EQ(Body(e).position[0], kUnit);
  EXPECT_EQ(Body(e).position[1], -2 * kUnit);
  EXPECT_EQ(Body(e).position[2], 3 * kUnit);
  // The owner is made while the heap still works, so the failing calls below are the two creators
  // alone. Both must answer 0.
  GuestAddr owner = Owner();
  heap().FailAll(true);
  EXPECT_EQ(CreateEffectC32(g(), 0, 0, 0), 0u);
  EXPECT_EQ(CreateEffectC33(g(), owner, 0, 0, 0, 0, 0), 0u);
  heap().FailAll(false);
}

TEST_F(FreeRingAndFlashTest, TheFlashTakesItsOwnersLookAndPlace) {
  GuestAddr owner = Owner();
  GuestAddr o = crt::OperatorNew(g(), 1136);
  std::memset(g().host(o), 0xCD, 1136);
  EXPECT_EQ(EffectC33::Construct(g(), o, owner), o);
  EXPECT_EQ(Obj(o).base.vtable.get(), 0x8200FD40u);
  EXPECT_EQ(HandleGet(g(), o + 916), owner);
  EXPECT_EQ(g().u32(o + kMemberTable), 0x820127C0u) << "a DisplayObject18";
  GuestAddr colour = Alloc(12);
  SetVec3Preset(g(), 0, 1, colour);
  // The colour is compared with the preset as the service itself answers it, so the test holds no
  // colour values of its own.
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(g().f32(o + 980 + 4 * i), g().f32(colour + 4 * i));
  const GameObject& c = Obj(o);
  EXPECT_EQ(c.body.scale, 300);
  EXPECT_EQ(c.body.facing, 1);
  // The one placement field here that is not the owner's: the owner is on layer 9.
  EXPECT_EQ(c.body.drawLayer, 5);
  EXPECT_EQ(c.body.frameSpeed, 21);
  EXPECT_EQ(c.actor.stats[ActorRecord::kStatSpeed], 7);
  EXPECT_TRUE(SameBlend(o + 388, true)) << "additive";

  GuestAddr e = CreateEffectC33(g(), owner, kUnit, 2 * kUnit, -kUnit, -3, 10);
  ASSERT_NE(e, 0u);
  const EffectBody& b = EffectBody::Of(Body(e));
  // The given offset is added to the owner's place: 10 + 1 = 11, -20 + 2 = -18 and 3 - 1 = 2.
  EXPECT_EQ(b.position[0], 11 * kUnit);
  EXPECT_EQ(b.position[1], -18 * kUnit);
  EXPECT_EQ(b.position[2], 2 * kUnit);
  // The velocity words hold the offset from the owner rather than a speed; each update adds them
  // to the owner's place again. In the same way acceleration[2] holds the growth of the extent per
  // update.
  EXPECT_EQ(b.velocity[0], kUnit);
  EXPECT_EQ(b.velocity[1], 2 * kUnit);
  EXPECT_EQ(b.velocity[2], -kUnit);
  EXPECT_EQ(b.acceleration[2], -3);
  EXPECT_EQ(b.life(), 10);
}

TEST_F(FreeRingAndFlashTest, TenFramesFadeOnTheUpdatesLeavingSevenToZeroAndEndOnTheNext) {
  GuestAddr owner = Owner();
  GuestAddr e = CreateEffectC33(g(), owner, kUnit, 0, 0, 16, 10);
  // Starting from 1.0 makes every halving exact in a float, so the end value can be compared
  // without a tolerance.
  g().set_f32(e + EffectC33::kFade, 1.0f);
  std::vector<int16_t> faded;
  for (int n = 1; n <= 10; ++n) {
    float before = Fade(e);
    // Moving the owner before each update shows that the flash reads its place anew: owner at n,
    // offset 1, flash at n + 1.
    Obj(owner).body.position[0] = n * kUnit;
    EffectC33::Update(g(), e);
    ASSERT_EQ(Obj(e).finished, 0) << n;
    if (Fade(e) != before) faded.push_back(EffectBody::Of(Body(e)).life());
    EXPECT_EQ(Body(e).position[0], (n + 1) * kUnit) << "it follows the owner";
    EXPECT_EQ(Body(e).scale, 300 + 16 * n);
  }
  // Of the ten updates the first two leave 9 and 8 and do not fade. The other eight halve the
  // value, giving 1/256.
  EXPECT_EQ(faded, (std::vector<int16_t>{7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(Fade(e), 1.0f / 256);
  // The counter stands at 0 here, so this eleventh update ends the flash before it can grow: 300 +
  // 10 * 16 = 460 stays.
  EffectC33::Update(g(), e);
  EXPECT_EQ(Obj(e).finished, 1);
  EXPECT_EQ(Body(e).scale, 300 + 160) << "the ending update does not grow";
}

TEST_F(FreeRingAndFlashTest, ANegativeGrowthShrinksTheExtentUnclamped) {
  GuestAddr owner = Owner();
  Obj(owner).body.scale = 10;
  // Twenty frames keep the three updates clear of the end. The extent goes 10 - 8 = 2, then -6 and
  // -14, with no stop at 0.
  GuestAddr e = CreateEffectC33(g(), owner, 0, 0, 0, -8, 20);
  for (int32_t expected : {2, -6, -14}) {
    EffectC33::Update(g(), e);
    EXPECT_EQ(Body(e).scale, expected);
  }
}

TEST_F(FreeRingAndFlashTest, WithoutItsOwnerTheFlashEndsWhereItIs) {
  GuestAddr owner = Owner();
  GuestAddr e = CreateEffectC33(g(), owner, kUnit, 0, 0, 16, 0);
  // Destroying the owner empties the flash's handle. The missing owner is noticed before the
  // countdown, so the counter stays at 0 and does not become -1.
  GameObject::Destruct(g(), owner);
  EffectC33::Update(g(), e);
  EXPECT_EQ(Obj(e).finished, 1);
  EXPECT_EQ(Body(e).position[0], 11 * kUnit);
  EXPECT_EQ(EffectBody::Of(Body(e)).life(), 0) << "the counter is not touched";

  // Created for no owner: nothing is read at 0, it stands at its offset and ends at once.
  GuestAddr none = CreateEffectC33(g(), 0, kUnit, 2 * kUnit, 0, 16, 30);
  ASSERT_NE(none, 0u);
  EXPECT_EQ(Body(none).position[0], kUnit);
  EXPECT_EQ(Body(none).position[1], 2 * kUnit);
  EXPECT_EQ(Body(none).scale, 256);
  EffectC33::Update(g(), none);
  EXPECT_EQ(Obj(none).finished, 1);
}

TEST_F(FreeRingAndFlashTest, TheRegistryReapsBothThroughTheSharedDestructor) {
  // DeleteOwnerDisplayEffect: the deleting destructor row over DestroyOwnerDisplayEffect.
  GuestAddr remove = 0;
  // Looks the address up by the destructor it runs, so the test follows the table of deleting
  // destructors and holds no address itself.
  for (const DeletingDestructorOf& r : kEffectCDeletingDestructors) {
    if (r.destruct == &DestroyOwnerDisplayEffect) remove = r.address;
  }
  ASSERT_NE(remove, 0u);
  // The flash needs slot 2 as well, because the frame updates it through its table and that update
  // is what ends it. The ring is marked finished by hand and needs just slot 0 for the reaping.
  PlantTable(EffectC33::kVTable, 3, {{0, remove}, {2, EffectC33::UpdateAddress}});
  PlantTable(EffectC32::kVTable, 3, {{0, remove}});
  GuestAddr flash = CreateEffectC33(g(), Owner(), 0, 0, 0, 0, 0);
  GuestAddr ring = CreateEffectC32(g(), 0, 0, 0);
  Obj(ring).finished = 1;
  Frame();
  std::vector<GuestAddr> left = Objects();
  EXPECT_EQ(std::count(left.begin(), left.end(), flash), 0)
      << "frames 0: ended on its first update";
  EXPECT_EQ(std::count(left.begin(), left.end(), ring), 0);
}

}  // namespace
}  // namespace qf::test
