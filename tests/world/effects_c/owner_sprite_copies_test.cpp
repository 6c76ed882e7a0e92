/*
 * Tests the effects C39 to C48, which are built from an owner fighter and its kind record.
 * Construction goes through one table of expected sizes, offsets and layers; the creators are then
 * checked for placement, and the updates for when they end and what they move. The owner is faked
 * with a function table whose three answers are counted, so a test can tell whether the owner was
 * asked at all. The update tests use a derived fixture that also records the slots the effects
 * call on themselves.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "core/handles/handle.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighters/fighter.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

// The classes, apart from the code's rows: constructor, size, class table, owner handle (0:
// none), layer relative to the owner's (99: left as it was), placed at the owner.
struct Expected {
  uint8_t number;
  GuestAddr constructor;
  uint32_t size;
  GuestAddr table;
  // Two layouts occur: with the handle at 756 a rotated display follows it, with 916 the sprite
  // comes first and the handle after it.
  uint32_t handle;
  int32_t layer;
  bool atOwner;
};
// C44 and C45 share a class table, as do C41 and C47, so the members of each pair also share their
// update and destructor.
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
    // The owner's table: slot 244 answers animation 12, slot 10 the frame `shown_` (0), slot 7
    // the action `action_`; each call counted.
    owner_table_ = Alloc(4 * (Fighter::kSlotAnimationNumber + 1));
    for (uint32_t slot :
         {Fighter::kSlotAnimationNumber, Fighter::kSlotShownFrame, Fighter::kSlotActionNumber}) {
      GuestAddr fake = NextFakeAddress();
      Fake(fake, [this, slot](Guest g) {
        // Counted per slot, so a test can show that a refused creation or an ended effect did not
        // consult the owner.
        ++owner_calls_[slot];
        g.ctx.r3.u64 = slot == Fighter::kSlotAnimationNumber ? 12
                       : slot == Fighter::kSlotShownFrame    ? shown_
                                                             : action_;
      });
      g().set_u32(owner_table_ + 4 * slot, fake);
    }
    // A quarter is exact in binary, so the angle tests can compare floats for equality: 256 units
    // give 64.
    image().F32(kAttackAngleFactor, 0.25f);
    // A value found nowhere else in the setup, which makes it recognizable in the three floats C39
    // copies.
    image().F32(addr::kCoordHigh, 0.625f);
  }

  // A fighter at (x, y, z) with extent 300, layer 7, speed stat 9 and frame accumulator 21, whose
  // kind record names a file that is not loaded.
  GuestAddr Owner(uint8_t facing = 0) {
    GuestAddr f = NewOwner(0);
    // Must be set before an effect is made, because constructors already call through the owner's
    // table.
    g().set_u32(f, owner_table_);
    GameObject& o = Obj(f);
    // In 16.16 the place is (0x100000, -0x200000, 0x30000), the form in which the expected values
    // below are written.
    o.body.position[0] = Fixed16(16);
    o.body.position[1] = Fixed16(-32);
    o.body.position[2] = Fixed16(3);
    o.body.scale = 300;
    o.body.facing = facing;
    o.body.drawLayer = 7;
    o.body.frameSpeed = 21;
    o.actor.stats[ActorRecord::kStatSpeed] = 9;
    g().ref<Fighter>(f).viewScale = 1.5f;
    // No file is loaded under this name, so the effects must build without sprite data.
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
  uint32_t shown_ = 0, action_ = 0;
};

TEST_F(OwnerSpriteTest, EachConstructorBuildsItsClassOnJunk) {
  for (const Expected& c : kExpected) {
    GuestAddr owner = Owner();
    GuestAddr o = Junk(c.size);
    // The same third argument goes to every constructor, so that one call can serve the whole
    // table.
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), c.constructor, o, owner, 5u), o);
    const GameObject& e = Obj(o);
    EXPECT_EQ(e.base.vtable.get(), c.table) << int(c.number);
    if (c.handle) {
      EXPECT_EQ(HandleGet(g(), o + c.handle), owner) << int(c.number);
    }
    EXPECT_EQ(e.body.scale, 300) << int(c.number);
    // C39 does not take the owner's layer and leaves 0; its creator sets one later. For the others
    // the owner's 7 is shifted, so C46 gets 3.
    EXPECT_EQ(e.body.drawLayer, c.layer == 99 ? 0 : 7 + c.layer) << int(c.number);
    EXPECT_EQ(e.body.position[0], c.atOwner ? 0x100000 : 0) << int(c.number);
    EXPECT_EQ(e.body.position[1], c.atOwner ? -0x200000 : 0) << int(c.number);
    EXPECT_EQ(e.body.acceleration[1], c.number == 40 ? 0x4000 : 0) << int(c.number);
    // C43 starts with one update to live, which its update counts down.
    EXPECT_EQ(EffectBody::Of(e.body).life(), c.number == 43 ? 1 : 0) << int(c.number);
    // The sprite-and-handle classes after C39 take the owner's speed stat and accumulator.
    bool copies = c.handle == 916 && c.number != 39;
    EXPECT_EQ(e.actor.stats[ActorRecord::kStatSpeed], copies ? 9 : 0) << int(c.number);
    EXPECT_EQ(e.body.frameSpeed, copies ? 21 : 0) << int(c.number);
  }
}

TEST_F(OwnerSpriteTest, TheRotatedAngleIsMirroredAndWrapped) {
  struct Case {
    uint8_t facing;
    int32_t angle;
    float stored;  // units x the factor 0.25
  };
  // Facing 1 mirrors the angle as 1024 - a, and the result is wrapped to 0 .. 1023. So 256 becomes
  // 768, a mirrored 0 becomes 1024 and wraps to 0, and -1 becomes 1023.
  for (Case c : {Case{1, 256, 768 * 0.25f}, Case{0, 1024, 0.0f}, Case{0, 256, 64.0f},
                 Case{1, 0, 0.0f}, Case{0, -1, 1023 * 0.25f}}) {
    for (auto create : {&CreateEffectC41, &CreateEffectC42, &CreateEffectC47}) {
      GuestAddr owner = Owner(c.facing);
      GuestAddr e = create(g(), owner, 1, 2, 3, c.angle);
      ASSERT_NE(e, 0u);
      // The angle is kept twice, in the effect at +1000 and as the sprite's rotation at +752, and
      // the two must agree.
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
  // These are the owner's own coordinates, so C45 ends up where C44 places itself and the two
  // bodies can be compared byte for byte.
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
  // 0x10000 is not 0 as a whole, but its low half is. The count is the low half, so nothing is
  // made.
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), 0x82455D90u, owner, 0u, 0u, 0u, 0u, 0x10000u), 0u);
  EXPECT_EQ(CreateEffectC39(g(), 0, 0, 0, 0, 0, 8), 0u);
  EXPECT_EQ(owner_calls_[Fighter::kSlotAnimationNumber], 0) << "nothing constructed";
  // A count of -1 is accepted, unlike 0, and is stored in both count and total.
  GuestAddr e = CreateEffectC39(g(), owner, 4, 5, 6, -20, -1);
  ASSERT_NE(e, 0u);
  const EffectC39& c = g().ref<EffectC39>(e);
  EXPECT_EQ(c.count.count, -1);
  EXPECT_EQ(c.count.total, -1);
  EXPECT_EQ(c.count.floor, 0);
  EXPECT_EQ(c.viewScale, 1.5f);
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(g().f32(e + 424 + 4 * i), 0.625f);
  // The layer comes from the creator's argument, not from the owner's 7.
  EXPECT_EQ(Body(e).drawLayer, -20);
  EXPECT_EQ(Body(e).velocity[2], 6);
  // One call each over the whole test, so the two refused creations above did not reach the
  // constructor.
  EXPECT_EQ(owner_calls_[Fighter::kSlotAnimationNumber], 1);
  EXPECT_EQ(owner_calls_[Fighter::kSlotShownFrame], 1);
}

TEST_F(OwnerSpriteTest, CreatorsPlaceAndMoveTheirEffects) {
  GuestAddr owner = Owner();
  GuestAddr c43 = CreateEffectC43(g(), owner, 0x10000, -0x10000, 2, 3);
  // Owner plus offset: 16 + 1 = 17, or 0x110000. The offset is also kept in the acceleration
  // fields, from which the update places the effect again.
  EXPECT_EQ(Body(c43).position[0], 0x110000);
  EXPECT_EQ(Body(c43).position[1], -0x210000);
  EXPECT_EQ(Body(c43).acceleration[0], 0x10000);
  EXPECT_EQ(Body(c43).acceleration[2], 2);
  GuestAddr c48 = CreateEffectC48(g(), owner, 1, 2, 3, 4, 5, 6);
  for (int i = 0; i < 3; ++i) {
    // C48 takes its place as given, without adding the owner's position, followed by its velocity.
    EXPECT_EQ(Body(c48).position[i], i + 1);
    EXPECT_EQ(Body(c48).velocity[i], i + 4);
  }
  GuestAddr c40 = CreateEffectC40(g(), owner, 7, 8, 9, 2);
  EXPECT_EQ(Body(c40).position[1], 8);
  // Set once the owner and its kind record exist, so that only the effects fail to get memory.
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
  // An animation of -1 marks a sprite with nothing to show. Creation still succeeds and the layer
  // is still the owner's plus 1.
  EXPECT_EQ(Sprite(e).base.animation, -1);
  EXPECT_EQ(Body(e).drawLayer, 8);
}

TEST_F(OwnerSpriteTest, TheDestructorsReleaseTheirLayouts) {
  for (GuestAddr table : {0x82010050u, 0x82010110u}) {
    // Slot 0 holds the deleting destructor, and the two layouts need different ones. Planting them
    // lets the reap pass reach the real routines.
    PlantTable(table, kTableSlots, {{0, table == 0x82010050u ? 0x82455618u : 0x82455BD8u}});
  }
  GuestAddr owner = Owner();
  for (GuestAddr e : {CreateEffectC44(g(), owner), CreateEffectC41(g(), owner, 0, 0, 0, 9)}) {
    GuestAddr watch = Alloc(sizeof(Handle));
    HandleConstructEmpty(g(), watch);
    HandleRelease(g(), watch, e);
    // The reap pass takes objects whose flag is set; afterwards the handle must read 0.
    Obj(e).finished = 1;
    ObjectRegistry::ReapPass(g());
    EXPECT_EQ(HandleGet(g(), watch), 0u);
  }
  // The answer is the argument plus 764, where the rotated display begins, so no object has to
  // exist at 0x1000.
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), 0x82455BC8u, 0x1000u), 0x1000u + 764);
}

// --- Per-frame methods ---------------------------------------------------------------------------

class OwnerSpriteUpdateTest : public OwnerSpriteTest {
 protected:
  // The base constructor has already run and planted the owner's table, so Owner() can be called
  // here.
  OwnerSpriteUpdateTest() {
    // The class tables record the objects' own slots (8, 11, 22).
    for (GuestAddr table : {0x8200FFF0u, 0x82010050u, 0x820100B0u, 0x82010168u}) {
      PlantTable(table, kTableSlots);
    }
    owner_ = Owner();
  }
  // Each class with its update, made by its creator for `owner_`.
  struct Made {
    uint8_t number;
    GuestAddr object;
    void (*update)(Guest, GuestAddr);
  };
  // Makes a new set of effects at each call. C45 and C47 are paired with the updates of C44 and
  // C41, whose class tables they share.
  std::vector<Made> Each() {
    return {
        {41, CreateEffectC41(g(), owner_, 0, 0, 0, 0), &EffectC41::Update},
        {42, CreateEffectC42(g(), owner_, 0, 0, 0, 0), &EffectC42::Update},
        {43, CreateEffectC43(g(), owner_, 0, 0, 0, 251), &EffectC43::Update},
        {44, CreateEffectC44(g(), owner_), &EffectC44::Update},
        {45, CreateEffectC45(g(), owner_, 0, 0, 0), &EffectC44::Update},
        {46, CreateEffectC46(g(), owner_), &EffectC46::Update},
        {47, CreateEffectC47(g(), owner_, 0, 0, 0, 0), &EffectC41::Update},
        {48, CreateEffectC48(g(), owner_, 0, 0, 0, 1, 1, 1), &EffectC48::Update},
    };
  }
  // The rotated display's animator (+764 + 224), and a table of one animation of `count` frames of
  // duration 1 for the display step at `table`.
  DisplayAnimator& Animator(GuestAddr e) { return g().ref<DisplayAnimator>(e + 764 + 224); }
  // With a duration of 1 the display moves on at each step, so a single update is enough to tell a
  // long animation from one that has run out.
  void PlantAnimation(GuestAddr table, int32_t count) {
    GuestAddr frames = Alloc(12 * uint32_t(count));
    for (int32_t f = 0; f < count; ++f)
      g().ref<AnimationFrame>(frames + 12 * uint32_t(f)).duration = 1;
    image().U32(table, frames);
    image().U32(table + 4, uint32_t(count));
  }
  GuestAddr owner_ = 0;
};

TEST_F(OwnerSpriteUpdateTest, EveryUpdateEndsAtOnceWithoutAnOwner) {
  std::vector<Made> made = Each();
  for (const Made& m : made) ASSERT_NE(m.object, 0u) << int(m.number);
  // The constructors asked the owner too. Their calls are dropped so that the check at the end
  // covers the updates alone.
  owner_calls_.clear();
  GameObject::Destruct(g(), owner_);
  for (const Made& m : made) {
    m.update(g(), m.object);
    EXPECT_EQ(Obj(m.object).finished, 1) << int(m.number);
  }
  // The owner check has to come before everything else, including the effect's own pre-step.
  EXPECT_TRUE(object_calls_.empty()) << "no slot of the objects was called";
  EXPECT_TRUE(owner_calls_.empty());
}

TEST_F(OwnerSpriteUpdateTest, TheRotatedUpdatesStepTheirOwnDisplayUntilItHasRunOut) {
  // C41's and C47's display (DisplayObject37) runs five frames, C42's (DisplayObject38) one.
  PlantAnimation(kTableAnimators[12].table, 5);
  PlantAnimation(kTableAnimators[13].table, 1);
  for (auto [create, update, ends] : {std::tuple{&CreateEffectC41, &EffectC41::Update, false},
                                      {&CreateEffectC47, &EffectC41::Update, false},
                                      {&CreateEffectC42, &EffectC42::Update, true}}) {
    GuestAddr e = create(g(), owner_, 0, 0, 0, 0);
    // Animation 0 at frame 0 with one step left, so the coming update must change frames. Of five
    // it goes to frame 1; of one it returns to 0 and sets the done byte at +1004.
    Animator(e) = {0, 0, 1};
    g().set_u8(e + 1004, 0);
    update(g(), e);
    EXPECT_EQ(Obj(e).finished, ends ? 1 : 0);
    EXPECT_EQ(Animator(e).frame, ends ? 0 : 1) << "the class's own table";
    EXPECT_EQ(g().u8(e + 1004), ends ? 1 : 0);
  }
}

TEST_F(OwnerSpriteUpdateTest, C44AndC45StandC46FollowsBehindItsOwnerC48MovesAgainstItsFacing) {
  GuestAddr c44 = CreateEffectC44(g(), owner_);
  GuestAddr c45 = CreateEffectC45(g(), owner_, 5, 6, 7);
  GuestAddr c46 = CreateEffectC46(g(), owner_);
  GuestAddr c48 = CreateEffectC48(g(), owner_, 100, 200, 300, 10, -20, 30);
  GuestAddr c48b = CreateEffectC48(g(), owner_, 100, 200, 300, 10, -20, 30);
  // Set on the effect itself, since the direction of its motion follows its own facing.
  Body(c48b).facing = 1;
  // A velocity that would shift x by 99 if an update applied it, which C44, C45 and C46 must not
  // do.
  for (GuestAddr e : {c44, c45, c46}) Body(e).velocity[0] = 99;  // no motion of their own
  GameObject& w = Obj(owner_);
  // The owner moves to x = 80 and layer 30 after the effects are made. C46 takes both, with 30 - 4
  // = 26; the others keep place and layer.
  w.body.position[0] = Fixed16(80);
  w.body.drawLayer = 30;
  struct Case {
    GuestAddr e;
    void (*update)(Guest, GuestAddr);
    std::array<int32_t, 3> at;
    int16_t layer;
  };
  // C48 adds its velocity: (100 + 10, 200 - 20, 300 + 30). With facing 1 just x is reversed,
  // giving 90.
  const Case cases[] = {
      {c44, &EffectC44::Update, {0x100000, -0x200000, 0x30000}, 8},
      {c45, &EffectC44::Update, {5, 6, 7}, 8},
      {c46, &EffectC46::Update, {0x500000, -0x200000, 0x30000}, 26},
      {c48, &EffectC48::Update, {110, 180, 330}, 8},
      {c48b, &EffectC48::Update, {90, 180, 330}, 8},
  };
  for (const Case& c : cases) {
    object_calls_.clear();
    c.update(g(), c.e);
    EXPECT_EQ(Obj(c.e).finished, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Body(c.e).position[i], c.at[i]) << c.e << " " << i;
    EXPECT_EQ(Body(c.e).drawLayer, c.layer);
    // The pre-step comes first, then the finished test, whose answer decides whether the effect
    // still moves.
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{EffectObject::kSlotPreStep, EffectObject::kSlotFinishedTest}));
  }
  // Slot 11's low byte ends the effect before it moves.
  for (uint32_t answer : {0x100u, 1u}) {
    AnswerSlot(EffectObject::kSlotFinishedTest, [answer](GuestAddr) { return answer; });
    for (auto [e, update] : {std::pair{c46, &EffectC46::Update}, {c48, &EffectC48::Update}}) {
      // A marker: C46 would jump to its owner's 80 and C48 would move by 10, so an x still at 0
      // means the update stopped before moving.
      Body(e).position[0] = 0;
      update(g(), e);
      EXPECT_EQ(Obj(e).finished, answer == 1 ? 1 : 0);
      EXPECT_EQ(Body(e).position[0] == 0, answer == 1) << "moved only when not ended";
    }
  }
}

TEST_F(OwnerSpriteUpdateTest, C43ShowsThePoseTheOwnerPicksOnceWhileItKeepsAction163) {
  GameObject& w = Obj(owner_);
  for (uint32_t shown : {0u, 1u, 2u}) {
    GuestAddr e = CreateEffectC43(g(), owner_, 0x10000, -0x20000, 3, 251);
    object_calls_.clear();
    action_ = 163;
    shown_ = shown;
    // Moved after creation to show that the update places the effect anew: 112 + 1 = 113, or
    // 0x710000, and -32 - 2 = -34.
    w.body.position[0] = Fixed16(112);
    EffectC43::Update(g(), e);
    EXPECT_EQ(Obj(e).finished, 0);
    // The pose is the creator's number plus the frame the owner answers: 251, 252 or 253.
    EXPECT_EQ(ObjectCallsOf(EffectC43::kSlotShowPose),
              (std::vector<ObjectCall>{{EffectC43::kSlotShowPose, e, 251 + shown}}));
    EXPECT_EQ(Body(e).position[0], 0x710000);
    EXPECT_EQ(Body(e).position[1], -0x220000);
    EXPECT_EQ(Body(e).position[2], 0x30003);
    // The single life is used up by the update that shows the pose. The next one finds 0 and ends
    // without asking for a pose again.
    EXPECT_EQ(EffectBody::Of(Body(e)).life(), 0);
    EffectC43::Update(g(), e);
    EXPECT_EQ(Obj(e).finished, 1) << "its counter has run out";
    EXPECT_EQ(ObjectCallsOf(EffectC43::kSlotShowPose).size(), 1u);
  }
  // Another action, or a frame outside 0 .. 2 (3, or -1 taken as unsigned), ends it at once.
  for (auto [action, shown] : {std::pair{162u, 0u}, {163u, 3u}, {163u, 0xFFFFFFFFu}}) {
    w.body.position[0] = Fixed16(112);
    GuestAddr e = CreateEffectC43(g(), owner_, 0, 0, 0, 251);
    object_calls_.clear();
    action_ = action;
    shown_ = shown;
    // Moved from 112 to 144 after creation, so an x still at 0x700000 shows that the update ended
    // before placing the effect.
    w.body.position[0] = Fixed16(144);
    EffectC43::Update(g(), e);
    EXPECT_EQ(Obj(e).finished, 1) << action << " " << shown;
    EXPECT_TRUE(ObjectCallsOf(EffectC43::kSlotShowPose).empty());
    EXPECT_EQ(Body(e).position[0], 0x700000) << "not placed";
  }
}

}  // namespace
}  // namespace qf::test
