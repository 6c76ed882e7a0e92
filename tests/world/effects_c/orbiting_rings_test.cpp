/*
 * Tests the ring effect EffectC02 and the five looks built on it, each with its own constructor
 * and creator. An update checks the owner first, then places the ring on a circle around it and
 * advances the angle by 16 of 1024, so a full turn takes 64 updates. The fixture replaces the sine
 * table and the ring animations with simple ones, and Sin and Cos repeat that table so that
 * expected positions can be computed in the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/global_records.h"
#include "core/sprites/sprite_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/orbiting_rings.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

// The looks, apart from the code's rows: constructor, creator, ring kind, animation, page.
struct Look {
  GuestAddr constructor;
  GuestAddr creator;
  // Expected back as the animation index of the ring's display, the word at kRingAnimation.
  uint32_t ringKind;
  int32_t animation;  // the sprite's, in main-pack block 1 (not bound in these tests)
  int32_t page;
};
const std::vector<Look> kLooks = {
    {0x8244F940, 0x824536D0, 1, 69, 5}, {0x8244F9E8, 0x82453728, 3, 77, 1},
    {0x8244FA90, 0x82453780, 4, 78, 1}, {0x8244FB38, 0x824537D8, 2, 76, 4},
    {0x8244FBE0, 0x82453830, 0, 68, 0},
};
constexpr uint32_t kRingAnimation = 924 + 208;  // the display's animator: index, frame, timer
constexpr uint32_t kRingFrame = 924 + 212;

class OrbitingRingTest : public EffectTest {
 protected:
  OrbitingRingTest() {
    // DisplayObject34's animations: each 4 frames of 2 steps.
    GuestAddr frames = Alloc(12 * 4);
    for (uint32_t f = 0; f < 4; ++f) g().set_u16(frames + 12 * f + 2, 2);
    // The five animations share the same frames. A record is the frames' address and a count, here
    // 4, so with 2 steps per frame a loop lasts 8 updates.
    for (uint32_t a = 0; a < 5; ++a) {
      g().set_u32(kRingAnimations + 8 * a, frames);
      g().set_u32(kRingAnimations + 8 * a + 4, 4);
    }
    // A sine table whose entries name their angle: sin(a) = a - 512, so half of it is negative.
    for (uint32_t a = 0; a < 1024; ++a) {
      // Stored as a 16-bit pattern: entry 0 is -512, or 0xFE00, and must be read back as signed.
      g().set_u16(addr::kSineTable + 2 * a, uint16_t(int32_t(a) - 512));
    }
    owner_table_ = PlantTable(0, 12);
    AnswerSlot(GameObject::kSlotCurrentAction, [this](GuestAddr) { return action_; });
  }
  static constexpr GuestAddr kRingAnimations = 0x82013E38;

  // A fighter draining gauge C (+210 negative) in action 5 with a kind record of width w and
  // height h (16.16).
  GuestAddr Owner(int32_t w = 0x200000, int32_t h = 0x500000) {
    GuestAddr f = NewOwner(0);
    g().set_u32(f, owner_table_);  // slot 7 answers action_
    GameObject& o = Obj(f);
    o.body.position[0] = Fixed16(256);
    o.body.position[1] = Fixed16(48);
    o.body.position[2] = Fixed16(4);
    o.body.scale = 300;
    o.body.facing = 1;
    o.body.drawLayer = 7;
    // Has to be negative for the ring to live; 0 already ends it.
    o.actor.gaugeC = -20;
    FighterKindRecord& k = Kind(NewKindRecord(f));
    // The width gives the radius and the height the lift. The default 0x200000 is 32.0 and yields
    // a radius of 64.
    k.width = w;
    k.height = h;
    return f;
  }
  // The mask wraps negative and large angles into one turn, as the lookup must do to stay inside
  // 1024 entries.
  static int32_t Sin(int32_t a) { return (a & 1023) - 512; }
  // A quarter turn ahead of Sin: for 800 the index is 1056 & 1023 = 32, giving -480.
  static int32_t Cos(int32_t a) { return ((a + 256) & 1023) - 512; }
  int16_t Angle(GuestAddr e) { return Body(e).actionTimer; }

  GuestAddr owner_table_ = 0;
  uint32_t action_ = 5;
};

TEST_F(OrbitingRingTest, EachLookBuildsItsRingOnJunk) {
  GuestAddr owner = Owner();
  GuestAddr scene = GetSceneWork(g()) + 48;
  // Four distinct values, so that a swapped or skipped component in the copy at +964 would be
  // noticed.
  for (uint32_t i = 0; i < 4; ++i) g().set_f32(scene + 4 * i, 1.5f + float(i));
  GuestAddr reference = Alloc(sizeof(SpriteObjectA));
  SpriteObject::Construct(g(), reference);
  // A plain sprite with the additive blend set serves as the model, so the blend bytes need not be
  // spelled out.
  SetBlendAdditiveAt72(g(), reference);
  const SpriteObject& additive = g().ref<SpriteObject>(reference);
  for (const Look& l : kLooks) {
    GuestAddr o = crt::OperatorNew(g(), 1148);
    std::memset(g().host(o), 0xCD, 1148);
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), l.constructor, o, owner), o);
    EXPECT_EQ(Obj(o).base.vtable.get(), 0x8200F5F8u);
    EXPECT_EQ(HandleGet(g(), o + 916), owner);
    EXPECT_EQ(g().s32(o + kRingAnimation), int32_t(l.ringKind));
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(g().f32(o + 964 + 4 * i), 1.5f + float(i));
    const BodyRecord& b = Body(o);
    EXPECT_EQ(b.scale, 300);
    EXPECT_EQ(b.facing, 1);
    EXPECT_EQ(b.drawLayer, 7);
    EXPECT_EQ(b.actionTimer, 0);
    EXPECT_EQ(
        std::memcmp(&Sprite(o).base.material.blend, &additive.material.blend, sizeof(BlendState)),
        0)
        << "additive";

    GuestAddr e = rex::CallGuest<GuestAddr>(g(), l.creator, owner);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(g().s32(e + kRingAnimation), int32_t(l.ringKind));
    // Bytes 388 to 915 hold the sprite; the comparison stops just before the owner handle at 916.
    EXPECT_EQ(std::memcmp(g().host(e + 388), g().host(o + 388), 916 - 388), 0)
        << "the creator's sprite is the constructor's";
  }
}

TEST_F(OrbitingRingTest, TheBaseConstructorAttachesNoSpriteData) {
  GuestAddr owner = Owner();
  GuestAddr o = crt::OperatorNew(g(), 1148);
  std::memset(g().host(o), 0xCD, 1148);
  // The base class takes the ring kind as an argument and leaves the sprite bare; attaching its
  // data is left to the looks.
  EffectC02::Construct(g(), o, owner, 3);
  GuestAddr reference = Alloc(sizeof(SpriteObjectA));
  SpriteObject::Construct(g(), reference);
  EXPECT_EQ(
      std::memcmp(&Sprite(o).base.material,
                  g().host(rex::AddrOf(reference, &SpriteObject::material)), sizeof(MaterialBlock)),
      0)
      << "the sprite as its constructor left it";
  EXPECT_EQ(g().s32(o + kRingAnimation), 3);
}

TEST_F(OrbitingRingTest, ACreatorWithoutMemoryAnswers0) {
  GuestAddr owner = Owner();
  heap().FailAll(true);
  EXPECT_EQ(CreateEffectC03(g(), owner), 0u);
  EXPECT_EQ(CreateEffectC07(g(), owner), 0u);
  heap().FailAll(false);
}

TEST_F(OrbitingRingTest, TheRingCirclesItsOwnerOnceAndEndsOnThe65thUpdate) {
  GuestAddr owner = Owner();
  GuestAddr e = CreateEffectC06(g(), owner);
  ASSERT_NE(e, 0u);
  // Half the width, brought from 16.16 down to a small integer that can be multiplied by a sine
  // entry.
  const int32_t r = (0x200000 / 2) / 16384;  // 64
  const GameObject& ow = Obj(owner);
  for (int32_t n = 0; n < 64; ++n) {
    int32_t a = 16 * n;
    ASSERT_EQ(Angle(e), a);
    EffectC02::Update(g(), e);
    ASSERT_EQ(Obj(e).finished, 0) << n;
    // The division comes before the multiplication by the extent. At angle 0 this is 64 * -512 /
    // 256 = -128, then -38,400. With radius 64 and angles in steps of 16 nothing is lost to
    // rounding.
    EXPECT_EQ(Body(e).position[0], ow.body.position[0] + 300 * ((r * Sin(a)) / 256)) << n;
    // The whole height is subtracted without being scaled by the extent: 48 - 80 = -32.
    EXPECT_EQ(Body(e).position[1], ow.body.position[1] - 0x500000);
    EXPECT_EQ(Body(e).position[2], ow.body.position[2] + 300 * ((r * Cos(a)) / 256)) << n;
    EXPECT_EQ(Angle(e), a + 16);
  }
  EXPECT_EQ(g().s32(e + kRingFrame), 0) << "4 frames of 2 steps wrap every 8 updates";
  std::vector<uint8_t> before(g().host(e), g().host(e) + 1148);
  EffectC02::Update(g(), e);
  EXPECT_EQ(Obj(e).finished, 1);
  std::vector<uint8_t> after(g().host(e), g().host(e) + 1148);
  // The finished flag is the one byte allowed to change, so it is put back before comparing.
  // Angle, position and animation must all have stood still.
  after[364] = before[364];
  EXPECT_EQ(after, before) << "the 65th update ends the ring without moving it";
}

TEST_F(OrbitingRingTest, NegativeProductsRoundTowardsZero) {
  // R = 3 (width 98,304 / 2 / 16,384); sin(412) = -100: R x s = -300 gives -1, not -2.
  GuestAddr owner = Owner(0x18000);
  GuestAddr e = CreateEffectC04(g(), owner);
  Body(e).actionTimer = 412;
  // An extent of 256 makes the two roundings easy to tell apart: -1 gives -256, while -2 would
  // give -512.
  Body(e).scale = 256;
  EffectC02::Update(g(), e);
  EXPECT_EQ(Body(e).position[0], Obj(owner).body.position[0] - 256);
}

TEST_F(OrbitingRingTest, TheOwnersStateEndsTheRing) {
  struct Case {
    int16_t gaugeC;
    uint32_t action;
    bool ends;
  };
  // The ring lives while the gauge is below 0 and the action is 5 or in the reaction range, tested
  // at 96, 97 and 159. Actions 6 and 160 end it.
  for (Case c :
       {Case{-1, 5, false}, Case{0, 5, true}, Case{100, 5, true}, Case{-20, 97, false},
        Case{-20, 96, false}, Case{-20, 159, false}, Case{-20, 6, true}, Case{-20, 160, true}}) {
    GuestAddr owner = Owner();
    GuestAddr e = CreateEffectC05(g(), owner);
    // Changed after the ring is made, so it is the update that has to notice.
    Obj(owner).actor.gaugeC = c.gaugeC;
    action_ = c.action;
    EffectC02::Update(g(), e);
    EXPECT_EQ(Obj(e).finished, c.ends ? 1 : 0) << c.gaugeC << " " << c.action;
    EXPECT_EQ(Angle(e), c.ends ? 0 : 16) << "an ended ring does not move";
  }
}

TEST_F(OrbitingRingTest, AGoneOwnerEndsTheRingAndAnOwnerWithoutKindRecordOrbitsInPlace) {
  GuestAddr owner = Owner();
  GuestAddr e = CreateEffectC07(g(), owner);
  GameObject::Destruct(g(), owner);
  EffectC02::Update(g(), e);
  EXPECT_EQ(Obj(e).finished, 1);

  GuestAddr bare = Owner();
  // Without the record, width and height count as 0, so the ring sits exactly on its owner.
  Obj(bare).actor.descriptor = 0;
  GuestAddr f = CreateEffectC03(g(), bare);
  // At angle 100 the sine is -412 and the cosine -156, so any radius other than 0 would move the
  // ring.
  Body(f).actionTimer = 100;
  EffectC02::Update(g(), f);
  EXPECT_EQ(Obj(f).finished, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Body(f).position[i], Obj(bare).body.position[i]);
}

}  // namespace
}  // namespace qf::test
