#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "core/handles/handle.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighters/fighter.h"

namespace qf::test {
namespace {

// The classes as their description gives them: constructor, size, class table, owner handle (0:
// none), layer relative to the owner's (99: left as it was), placed at the owner.
struct Expected {
  uint8_t number;
  GuestAddr constructor;
  uint32_t size;
  GuestAddr table;
  uint32_t handle;
  int32_t layer;
  bool at_owner;
};
const std::vector<Expected> kExpected = {
    {39, 0x82454E80, 944, 0x8200FED8, 916, 99, true},
    {40, 0x82455090, 916, 0x8200FF38, 0, 1, false},
    {41, 0x824551A0, 1008, 0x82010110, 756, 1, false},
    {42, 0x824552F0, 1008, 0x8200FF98, 756, 1, false},
    {43, 0x82455440, 924, 0x8200FFF0, 916, 1, false},
    {44, 0x82455668, 924, 0x82010050, 916, 1, true},
    {45, 0x824557D8, 924, 0x82010050, 916, 1, false},
    {46, 0x82455930, 924, 0x820100B0, 916, -4, true},
    {47, 0x82455A78, 1008, 0x82010110, 756, 1, false},
    {48, 0x82455C38, 924, 0x82010168, 916, 1, false},
};

class OwnerSpriteTest : public EffectTest {
 protected:
  OwnerSpriteTest() {
    // The owner's table: slot 244 answers animation 12, slot 10 frame 0; each call counted.
    owner_table_ = Alloc(4 * (Fighter::kSlotAnimationNumber + 1));
    for (uint32_t slot : {Fighter::kSlotAnimationNumber, Fighter::kSlotShownFrame}) {
      GuestAddr fake = NextFakeAddress();
      Fake(fake, [this, slot](Guest g) {
        ++owner_calls_[slot];
        g.ctx.r3.u64 = slot == Fighter::kSlotAnimationNumber ? 12 : 0;
      });
      g().set_u32(owner_table_ + 4 * slot, fake);
    }
    image().F32(kAttackAngleFactor, 0.25f);
    image().F32(addr::kCoordHigh, 0.625f);
  }

  // A fighter at (x, y, z) with extent 300, layer 7, speed stat 9 and frame accumulator 21, whose
  // kind record names a file that is not loaded.
  GuestAddr Owner(uint8_t facing = 0) {
    GuestAddr f = NewOwner(0);
    g().set_u32(f, owner_table_);
    GameObject& o = Obj(f);
    o.body.position[0] = 0x100000;
    o.body.position[1] = -0x200000;
    o.body.position[2] = 0x30000;
    o.body.scale = 300;
    o.body.facing = facing;
    o.body.draw_layer = 7;
    o.body.frame_speed = 21;
    o.actor.stats[ActorRecord::kStatSpeed] = 9;
    g().ref<Fighter>(f).float1856 = 1.5f;
    Kind(NewKindRecord(f)).name = Text("nobody");
    return f;
  }
  GuestAddr Junk(uint32_t size) {
    GuestAddr o = crt::OperatorNew(g(), size);
    std::memset(g().host(o), 0xCD, size);
    return o;
  }

  GuestAddr owner_table_ = 0;
  std::map<uint32_t, int> owner_calls_;
};

TEST_F(OwnerSpriteTest, EachConstructorBuildsItsClassOnJunk) {
  for (const Expected& c : kExpected) {
    GuestAddr owner = Owner();
    GuestAddr o = Junk(c.size);
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), c.constructor, o, owner, 5u), o);
    const GameObject& e = Obj(o);
    EXPECT_EQ(e.base.vtable.get(), c.table) << int(c.number);
    if (c.handle) {
      EXPECT_EQ(HandleGet(g(), o + c.handle), owner) << int(c.number);
    }
    EXPECT_EQ(e.body.scale, 300) << int(c.number);
    EXPECT_EQ(e.body.draw_layer, c.layer == 99 ? 0 : 7 + c.layer) << int(c.number);
    EXPECT_EQ(e.body.position[0], c.at_owner ? 0x100000 : 0) << int(c.number);
    EXPECT_EQ(e.body.position[1], c.at_owner ? -0x200000 : 0) << int(c.number);
    EXPECT_EQ(e.body.acceleration[1], c.number == 40 ? 0x4000 : 0) << int(c.number);
    EXPECT_EQ(e.body.half80, c.number == 43 ? 1 : 0) << int(c.number);
    // The sprite-and-handle classes after C39 take the owner's speed stat and accumulator.
    bool copies = c.handle == 916 && c.number != 39;
    EXPECT_EQ(e.actor.stats[ActorRecord::kStatSpeed], copies ? 9 : 0) << int(c.number);
    EXPECT_EQ(e.body.frame_speed, copies ? 21 : 0) << int(c.number);
  }
}

TEST_F(OwnerSpriteTest, TheRotatedAngleIsMirroredAndWrapped) {
  struct Case {
    uint8_t facing;
    int32_t angle;
    float stored;  // units x the factor 0.25
  };
  for (Case c : {Case{1, 256, 768 * 0.25f}, Case{0, 1024, 0.0f}, Case{0, 256, 64.0f},
                 Case{1, 0, 0.0f}, Case{0, -1, 1023 * 0.25f}}) {
    for (auto create : {&CreateEffectC41, &CreateEffectC42, &CreateEffectC47}) {
      GuestAddr owner = Owner(c.facing);
      GuestAddr e = create(g(), owner, 1, 2, 3, c.angle);
      ASSERT_NE(e, 0u);
      EXPECT_EQ(g().f32(e + 1000), c.stored) << int(c.facing) << " " << c.angle;
      EXPECT_EQ(g().f32(e + 752), c.stored) << "the sprite's rotation";
      EXPECT_EQ(GetEffectAngle(g(), e), c.stored);
      EXPECT_EQ(Body(e).position[2], 3);
      EXPECT_EQ(Body(e).facing, c.facing);
    }
  }
}

TEST_F(OwnerSpriteTest, C44AndC45DifferOnlyInWhereTheyStart) {
  GuestAddr owner = Owner();
  GuestAddr a = CreateEffectC44(g(), owner);
  GuestAddr b = CreateEffectC45(g(), owner, 0x100000, -0x200000, 0x30000);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  // Both at the owner's place (C45 by its creator); their bodies and speed stats the same.
  EXPECT_EQ(HandleGet(g(), a + 916), HandleGet(g(), b + 916));
  EXPECT_EQ(std::memcmp(&Body(a), &Body(b), sizeof(BodyRecord)), 0);
  EXPECT_EQ(Obj(a).actor.stats[ActorRecord::kStatSpeed],
            Obj(b).actor.stats[ActorRecord::kStatSpeed]);
  EXPECT_EQ(Obj(a).base.vtable, Obj(b).base.vtable);
  GuestAddr c = CreateEffectC45(g(), owner, 0, 0, 0);
  EXPECT_EQ(Body(c).position[0], 0) << "C45 is placed by its creator only";
}

TEST_F(OwnerSpriteTest, C39TakesItsCountFromTheLowHalfAndNothingWithoutOwner) {
  GuestAddr owner = Owner();
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), 0x82455D90u, owner, 0u, 0u, 0u, 0u, 0x10000u), 0u);
  EXPECT_EQ(CreateEffectC39(g(), 0, 0, 0, 0, 0, 8), 0u);
  EXPECT_EQ(owner_calls_[Fighter::kSlotAnimationNumber], 0) << "nothing constructed";
  GuestAddr e = CreateEffectC39(g(), owner, 4, 5, 6, -20, -1);
  ASSERT_NE(e, 0u);
  const EffectC39& c = g().ref<EffectC39>(e);
  EXPECT_EQ(c.count.count, -1);
  EXPECT_EQ(c.count.total, -1);
  EXPECT_EQ(c.count.floor, 0);
  EXPECT_EQ(c.view_scale, 1.5f);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(g().f32(e + 424 + 4 * i), 0.625f);
  EXPECT_EQ(Body(e).draw_layer, -20);
  EXPECT_EQ(Body(e).velocity[2], 6);
  EXPECT_EQ(owner_calls_[Fighter::kSlotAnimationNumber], 1);
  EXPECT_EQ(owner_calls_[Fighter::kSlotShownFrame], 1);
}

TEST_F(OwnerSpriteTest, CreatorsPlaceAndMoveTheirEffects) {
  GuestAddr owner = Owner();
  GuestAddr c43 = CreateEffectC43(g(), owner, 0x10000, -0x10000, 2, 3);
  EXPECT_EQ(Body(c43).position[0], 0x110000);
  EXPECT_EQ(Body(c43).position[1], -0x210000);
  EXPECT_EQ(Body(c43).acceleration[0], 0x10000);
  EXPECT_EQ(Body(c43).acceleration[2], 2);
  GuestAddr c48 = CreateEffectC48(g(), owner, 1, 2, 3, 4, 5, 6);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Body(c48).position[i], i + 1);
    EXPECT_EQ(Body(c48).velocity[i], i + 4);
  }
  GuestAddr c40 = CreateEffectC40(g(), owner, 7, 8, 9, 2);
  EXPECT_EQ(Body(c40).position[1], 8);
  heap().FailAll(true);
  EXPECT_EQ(CreateEffectC46(g(), owner), 0u);
  EXPECT_EQ(CreateEffectC41(g(), owner, 0, 0, 0, 0), 0u);
  heap().FailAll(false);
}

TEST_F(OwnerSpriteTest, AnOwnerWithoutKindRecordGivesAnEmptySprite) {
  GuestAddr owner = Owner();
  Obj(owner).actor.descriptor = 0;
  GuestAddr e = CreateEffectC44(g(), owner);
  ASSERT_NE(e, 0u);
  EXPECT_EQ(Sprite(e).base.animation, -1);
  EXPECT_EQ(Body(e).draw_layer, 8);
}

TEST_F(OwnerSpriteTest, TheDestructorsReleaseTheirLayouts) {
  for (GuestAddr table : {0x82010050u, 0x82010110u}) {
    PlantTable(table, kTableSlots, {{0, table == 0x82010050u ? 0x82455618u : 0x82455BD8u}});
  }
  GuestAddr owner = Owner();
  for (GuestAddr e : {CreateEffectC44(g(), owner), CreateEffectC41(g(), owner, 0, 0, 0, 9)}) {
    GuestAddr watch = Alloc(sizeof(Handle));
    HandleConstructEmpty(g(), watch);
    HandleRelease(g(), watch, e);
    Obj(e).finished = 1;
    ObjectRegistry::ReapPass(g());
    EXPECT_EQ(HandleGet(g(), watch), 0u);
  }
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), 0x82455BC8u, 0x1000u), 0x1000u + 764);
}

}  // namespace
}  // namespace qf::test
