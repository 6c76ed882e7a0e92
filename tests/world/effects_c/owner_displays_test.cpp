/*
 * Tests four effects that carry a display and follow their owner, going through one table of
 * addresses and offsets so that the same checks serve them all. A constructor copies the owner's
 * extent, facing, layer and speed values; a creator adds an offset, kept in the velocity fields
 * and used again by each update. An update ends the effect when its owner is gone or its display
 * reports that it is done. The paired creators make two effects in one call and must cope with
 * either allocation failing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/handles/handle.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/display/display_placement.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/owner_displays.h"

namespace qf::test {
namespace {

// The classes, apart from the code's rows: constructor, update, size, table, done and flip
// bytes, layer (99: the owner's - 4).
struct Expected {
  GuestAddr constructor, update;
  uint32_t size;
  GuestAddr table;
  // Byte offsets from the start of the effect.
  uint32_t done, flip;
  int32_t layer;
};
// The third class differs most: it is by far the largest and uses the fixed layer 20 where the
// others take the owner's minus 4.
const std::vector<Expected> kExpected = {
    {0x82450FA0, 0x82451068, 724, 0x8200F938, 684, 720, 99},
    {0x82451148, 0x82451278, 728, 0x8200F980, 684, 724, 99},
    {0x82451358, 0x82451420, 2272, 0x8200F9C8, 1836, 2268, 20},
    {0x82451500, 0x824515C8, 728, 0x8200FA10, 684, 724, 99},
};

class OwnerDisplayTest : public EffectTest {
 protected:
  GuestAddr Owner(uint8_t facing = 0) {
    GuestAddr f = NewOwner(0);
    GameObject& o = Obj(f);
    o.body.position[0] = 100 * kUnit;
    o.body.position[1] = 50 * kUnit;
    o.body.position[2] = 0;
    // 512 is twice the neutral factor 256, so a scale that ignored its factor would differ from
    // the expected one.
    o.body.scale = 512;
    o.body.facing = facing;
    o.body.drawLayer = 9;
    o.body.frameSpeed = 21;
    o.actor.stats[ActorRecord::kStatSpeed] = 5;
    return f;
  }
};

TEST_F(OwnerDisplayTest, EachConstructorBuildsItsClassOnJunk) {
  // Facing 2 shows that the flip byte is a yes-or-no value: facing is copied as 2 while flip
  // becomes 1.
  for (uint8_t facing : {0, 2}) {
    for (const Expected& c : kExpected) {
      GuestAddr owner = Owner(facing);
      GuestAddr o = crt::OperatorNew(g(), c.size);
      // Junk in the block makes a field the constructor forgot show up as 0xCD bytes.
      std::memset(g().host(o), 0xCD, c.size);
      EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), c.constructor, o, owner), o);
      const GameObject& e = Obj(o);
      EXPECT_EQ(e.base.vtable.get(), c.table);
      EXPECT_EQ(HandleGet(g(), o + 388), owner);
      EXPECT_EQ(e.body.scale, 512);
      EXPECT_EQ(e.body.facing, facing);
      // The owner's layer 9 minus 4 is 5.
      EXPECT_EQ(e.body.drawLayer, c.layer == 99 ? 5 : c.layer);
      EXPECT_EQ(e.body.frameSpeed, 21);
      EXPECT_EQ(e.actor.stats[ActorRecord::kStatSpeed], 5);
      EXPECT_EQ(g().u8(o + c.flip), facing != 0 ? 1 : 0) << c.constructor;
      EXPECT_EQ(g().u8(o + c.done), 0);
    }
  }
}

TEST_F(OwnerDisplayTest, TheCreatorsPlaceTheirEffectsAtTheOffset) {
  for (auto [create, table] :
       {std::pair{&CreateEffectC21, 0x8200F980u}, {&CreateEffectC23, 0x8200FA10u}}) {
    GuestAddr owner = Owner();
    GuestAddr e = create(g(), owner, 0, -10 * kUnit, 2 * kUnit);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(Obj(e).base.vtable.get(), table);
    EXPECT_EQ(Body(e).position[0], 100 * kUnit);
    // 50 - 10 = 40: the creator places the effect at once, without waiting for the first update.
    EXPECT_EQ(Body(e).position[1], 40 * kUnit);
    EXPECT_EQ(Body(e).position[2], 2 * kUnit);
    EXPECT_EQ(Body(e).velocity[1], -10 * kUnit);
    EXPECT_EQ(Body(e).velocity[2], 2 * kUnit);
    // Turned on after the owner exists, and off again before the next pass has to allocate one.
    heap().FailAll(true);
    EXPECT_EQ(create(g(), owner, 0, 0, 0), 0u);
    heap().FailAll(false);
  }
}

TEST_F(OwnerDisplayTest, ThePairedCreatorsPlaceBothAtTheOffset) {
  for (auto [create, tables] :
       {std::pair{&CreateEffectC20AndC21, std::pair{0x8200F938u, 0x8200F980u}},
        {&CreateEffectC22AndC23, std::pair{0x8200F9C8u, 0x8200FA10u}}}) {
    GuestAddr owner = Owner();
    // Taken after the owner is made, so MadeSince reports nothing but the effects.
    std::vector<GuestAddr> before = Objects();
    GuestAddr first = create(g(), owner, 0, -10 * kUnit, 2 * kUnit);
    ASSERT_NE(first, 0u);
    std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(made.size(), 2u) << "the first, then the second";
    // The creator answers with the first effect; the second can be reached only through the list
    // of objects.
    EXPECT_EQ(made[0], first);
    EXPECT_EQ(Obj(made[0]).base.vtable.get(), tables.first);
    EXPECT_EQ(Obj(made[1]).base.vtable.get(), tables.second);
    for (GuestAddr e : made) {
      EXPECT_EQ(HandleGet(g(), e + 388), owner);
      EXPECT_EQ(Body(e).position[0], 100 * kUnit);
      EXPECT_EQ(Body(e).position[1], 40 * kUnit);
      EXPECT_EQ(Body(e).position[2], 2 * kUnit);
      EXPECT_EQ(Body(e).velocity[0], 0);
      EXPECT_EQ(Body(e).velocity[1], -10 * kUnit);
      EXPECT_EQ(Body(e).velocity[2], 2 * kUnit);
    }
  }
}

TEST_F(OwnerDisplayTest, ASecondAllocationFailingKeepsTheFirst) {
  GuestAddr owner = Owner();
  for (auto [create, first_table] :
       {std::pair{&CreateEffectC20AndC21, 0x8200F938u}, {&CreateEffectC22AndC23, 0x8200F9C8u}}) {
    std::vector<GuestAddr> before = Objects();
    // Lets one allocation succeed and fails those after it, which strikes between the two effects.
    // The caller still gets the first, fully built.
    heap().FailAfter(1);
    GuestAddr first = create(g(), owner, 0, 0, 0);
    heap().FailAll(false);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(MadeSince(before), std::vector<GuestAddr>{first});
    EXPECT_EQ(Obj(first).base.vtable.get(), first_table);

    // A fresh snapshot is needed, since the first effect from above is still in the list.
    before = Objects();
    heap().FailAll(true);
    EXPECT_EQ(create(g(), owner, 0, 0, 0), 0u);
    heap().FailAll(false);
    EXPECT_TRUE(MadeSince(before).empty()) << "nothing built after the first failed";
  }
}

TEST_F(OwnerDisplayTest, TheDisplayIsBuiltWithTheFlagOnlyInDisplayModeOne) {
  // Where each display keeps the flag it was built with (member offsets).
  const uint32_t flag_at[] = {325, 329, DisplayObject46::kMode, 329};
  // Mode 2 is there to show that the test is for exactly 1, not for any value other than 0.
  for (uint8_t mode : {0, 1, 2}) {
    SetDisplayMode(mode);
    for (size_t i = 0; i < kExpected.size(); ++i) {
      const Expected& c = kExpected[i];
      GuestAddr o = crt::OperatorNew(g(), c.size);
      std::memset(g().host(o), 0xCD, c.size);
      rex::CallGuest<GuestAddr>(g(), c.constructor, o, Owner());
      EXPECT_EQ(g().u8(o + 396 + flag_at[i]), mode == 1 ? 1 : 0) << int(mode) << " " << i;
    }
  }
}

TEST_F(OwnerDisplayTest, TheUpdateFollowsTheOwnerUntilTheDisplayIsDoneOrTheOwnerGone) {
  for (const Expected& c : kExpected) {
    GuestAddr owner = Owner();
    GuestAddr e = crt::OperatorNew(g(), c.size);
    rex::CallGuest<GuestAddr>(g(), c.constructor, e, owner);
    BodyRecord& o = Body(e);
    // The creator normally stores the offset here. The constructor is called directly, so the test
    // supplies 1.0 itself.
    o.velocity[0] = kUnit;
    o.scaleFactorX = 256;
    o.scaleFactorY = 128;
    rex::CallGuest<void>(g(), c.update, e);
    EXPECT_EQ(Obj(e).finished, 0) << c.update;
    EXPECT_EQ(o.position[0], 101 * kUnit);
    EXPECT_EQ(o.scaleX, 512);
    // 512 * 128 / 256 = 256, while the full factor on x leaves 512.
    EXPECT_EQ(o.scaleY, 256);
    g().set_u8(e + c.done, 1);
    // Moving the owner makes a late placement visible: following it would have put x at 1.0.
    Obj(owner).body.position[0] = 0;
    rex::CallGuest<void>(g(), c.update, e);
    EXPECT_EQ(Obj(e).finished, 1);
    EXPECT_EQ(o.position[0], 101 * kUnit) << "a done display ends the effect where it was";
    // Clears the flag left by the done display, so that the next check can pass only through the
    // missing owner.
    Obj(e).finished = 0;
    GameObject::Destruct(g(), owner);
    // The done byte must be back at 0, or it would end the effect by itself and hide what the
    // empty handle does.
    g().set_u8(e + c.done, 0);
    rex::CallGuest<void>(g(), c.update, e);
    EXPECT_EQ(Obj(e).finished, 1);
  }
}

}  // namespace
}  // namespace qf::test
