/*
 * Builds two display effects for a fighter, one that slides in sideways to a given point and one
 * that hangs above the fighter, and checks their memory, creation, update and destruction. The
 * fixture supplies a fighter in slot 3 and, for the sliding effect, a record with the point, text
 * and wait. Tests then read the effect back through typed views of guest memory. Constructor tests
 * work on raw blocks, while the others go through the creators, which allocate the block
 * themselves and answer zero when they can't.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/composition/composition_area.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/display/player_labels.h"
#include "world/effects_c/player_displays.h"
#include "world/fighters/transform_record.h"

namespace qf::test {
namespace {

class PlayerDisplayTest : public EffectTest {
 protected:
  PlayerDisplayTest() {
    // The slide's ease (the tree's slide tests seed it the same way).
    image().F32(comp::kSecondPassAngle, 1.5707964f);
  }
  // A fighter in player slot 3 with byte +222 = 7 at (10.0, 200.0, 5.0).
  GuestAddr Fighter3() {
    GuestAddr f = NewOwner(0);
    GameObject& o = Obj(f);
    o.actor.slot = 3;
    o.actor.teamB = 7;
    o.body.position[0] = 10 * kUnit;
    o.body.position[1] = 200 * kUnit;
    o.body.position[2] = 5 * kUnit;
    return f;
  }
  // The scene's record: the resting point, the tag's text index (+104) and the wait (+114).
  GuestAddr Record(int32_t x, int32_t y, uint32_t text, int16_t wait) {
    // Both coordinates are raw values, so callers multiply by kUnit. The initialiser runs before
    // the four writes so that it can't overwrite them. The wait is the fourth 16-bit half from
    // offset 108, which is 108 + 3 * 2 = 114.
    GuestAddr r = Alloc(sizeof(TransformRecord));
    InitTransformRecordMember(g(), r);
    TransformRecord& t = g().ref<TransformRecord>(r);
    t.position[0] = x;
    t.position[1] = y;
    t.param104 = text;
    t.halves108[3] = wait;
    return r;
  }
  // Tag and Label read the same offset as different types, so the caller must pick the one that
  // matches the effect it built.
  DisplayObject63& Tag(GuestAddr e) { return g().ref<DisplayObject63>(e + 388); }
  DisplayObject62& Label(GuestAddr e) { return g().ref<DisplayObject62>(e + 388); }
};

TEST_F(PlayerDisplayTest, TheTagStarts640LeftOfItsPointOnJunk) {
  GuestAddr f = Fighter3();
  GuestAddr e = crt::OperatorNew(g(), sizeof(EffectC51));
  // With the block full of 0xCD, a field the constructor forgets can't pass by happening to be
  // zero.
  std::memset(g().host(e), 0xCD, sizeof(EffectC51));
  EXPECT_EQ(ConstructEffectC51(g(), e, f, Record(92 * kUnit, 240 * kUnit, 5, -3)), e);
  const GameObject& o = Obj(e);
  EXPECT_EQ(o.base.vtable.get(), EffectC51::kVTable);
  // The start is the target x less 640 units: 92 - 640 = -548. The y needs no shift, so the slide
  // is purely horizontal.
  EXPECT_EQ(o.body.position[0], -548 * kUnit);
  EXPECT_EQ(o.body.position[1], 240 * kUnit);
  EXPECT_EQ(o.body.position[2], 0);
  EXPECT_EQ(o.body.velocity[0], 92 * kUnit) << "the target point";
  EXPECT_EQ(o.body.velocity[1], 240 * kUnit);
  EXPECT_EQ(o.body.acceleration[0], -548 * kUnit) << "the slide's start";
  EXPECT_EQ(o.body.acceleration[1], 240 * kUnit);
  EXPECT_EQ(o.body.acceleration[2], 0);
  EXPECT_EQ(o.body.drawLayer, 46);
  EXPECT_EQ(Tag(e).base.base.vtable.get(), 0x820131B0u);
  EXPECT_EQ(Tag(e).slot, 3);
  EXPECT_EQ(Tag(e).plate, 7);
  EXPECT_EQ(Tag(e).firstText, 5);
  const EffectC51& c = g().ref<EffectC51>(e);
  // The record holds the wait in 16 bits as 0xFFFD. Widened without its sign it would read 65533
  // instead of -3.
  EXPECT_EQ(c.wait, -3) << "sign-extended";
  EXPECT_EQ(c.latch.current, 0);
  EXPECT_EQ(c.latch.pending, 0);
  EXPECT_EQ(c.timer.table.get(), addr::kDefaultCallbackTable);
  EXPECT_EQ(c.timer.count, 0);
  EXPECT_EQ(c.timer.total, 0);
  EXPECT_EQ(c.timer.floor, 0);
  EXPECT_EQ(Objects().front(), e) << "registered";
}

TEST_F(PlayerDisplayTest, TheLabelStartsHalfTheKindsHeightAboveItsFighter) {
  GuestAddr f = Fighter3();
  GuestAddr kind = NewKindRecord(f);
  struct Case {
    int32_t height;  // raw 16.16 of the kind record
    int32_t y;
  };
  // Halved toward zero; without a kind record at the fighter's feet.
  for (Case c : {Case{101, 200 * kUnit - 50}, {-101, 200 * kUnit + 50}, {0, 200 * kUnit}}) {
    Kind(kind).height = c.height;
    // A height of zero doubles as the switch for a null descriptor, so the last case covers the
    // missing record and not a record of zero height.
    Obj(f).actor.descriptor = c.height ? kind : 0;
    GuestAddr e = crt::OperatorNew(g(), sizeof(EffectC53));
    std::memset(g().host(e), 0xCD, sizeof(EffectC53));
    EXPECT_EQ(ConstructEffectC53(g(), e, f), e);
    const GameObject& o = Obj(e);
    EXPECT_EQ(o.base.vtable.get(), EffectC53::kVTable);
    EXPECT_EQ(o.body.position[0], 10 * kUnit);
    EXPECT_EQ(o.body.position[1], c.y) << c.height;
    EXPECT_EQ(o.body.position[2], 5 * kUnit);
    EXPECT_EQ(o.body.acceleration[1], -2 * kUnit);
    EXPECT_EQ(o.body.velocity[1], 0);
    EXPECT_EQ(o.body.drawLayer, 46);
    EXPECT_EQ(Label(e).base.base.vtable.get(), 0x82013178u);
    EXPECT_EQ(Label(e).slot, 3);
    EXPECT_EQ(Label(e).plate, 7);
    const EffectC53& l = g().ref<EffectC53>(e);
    EXPECT_EQ(l.offset[0], 0);
    EXPECT_EQ(l.offset[1], 0);
    EXPECT_EQ(l.latch.current, 0);
    EXPECT_EQ(l.timer.table.get(), addr::kDefaultCallbackTable);
  }
}

TEST_F(PlayerDisplayTest, TheCreatorsAnswerZeroForNoOwnerOrNoMemory) {
  GuestAddr f = Fighter3();
  GuestAddr r = Record(92 * kUnit, 240 * kUnit, 0, 0);
  // Counted after the fighter and the record exist, so a later difference can only come from the
  // creators.
  uint32_t live = heap().live_blocks();
  EXPECT_EQ(CreateEffectC51(g(), 0, r), 0u);
  EXPECT_EQ(CreateEffectC53(g(), 0), 0u);
  EXPECT_EQ(heap().live_blocks(), live) << "nothing allocated";
  // The arguments are now valid, so zero here comes from the failed allocation. Failing must be
  // switched off again before the successful calls below.
  heap().FailAll(true);
  EXPECT_EQ(CreateEffectC51(g(), f, r), 0u);
  EXPECT_EQ(CreateEffectC53(g(), f), 0u);
  heap().FailAll(false);
  // The snapshot follows the failed attempts, so the comparison sees just the two effects made
  // next, in the order of their creation.
  std::vector<GuestAddr> before = Objects();
  GuestAddr tag = CreateEffectC51(g(), f, r);
  GuestAddr label = CreateEffectC53(g(), f);
  ASSERT_NE(tag, 0u);
  ASSERT_NE(label, 0u);
  EXPECT_EQ(MadeSince(before), (std::vector<GuestAddr>{tag, label}));
  EXPECT_EQ(Obj(tag).body.position[0], -548 * kUnit);
}

TEST_F(PlayerDisplayTest, TheTagsUpdateSlidesItInOverTwentyOneFramesAndRests) {
  GuestAddr e = CreateEffectC51(g(), Fighter3(), Record(92 * kUnit, 240 * kUnit, 0, 0));
  const EffectC51& c = g().ref<EffectC51>(e);
  UpdateEffectC51(g(), e);
  EXPECT_EQ(c.latch.current, 1) << "no wait: the slide starts in the first frame";
  EXPECT_EQ(c.timer.count, 19) << "started at 20, then ticked";
  EXPECT_EQ(Body(e).position[0], -548 * kUnit) << "the first slide frame is at the start";
  int32_t last = Body(e).position[0];
  // Twenty more updates follow the first, giving 21 in all. Only the direction of travel is
  // checked on the way, so the easing curve may change without breaking this loop.
  for (int frame = 2; frame <= 21; ++frame) {
    UpdateEffectC51(g(), e);
    EXPECT_GE(Body(e).position[0], last) << frame;
    last = Body(e).position[0];
  }
  EXPECT_EQ(c.latch.current, 2);
  EXPECT_EQ(Body(e).position[0], 92 * kUnit);
  EXPECT_EQ(Body(e).position[1], 240 * kUnit);
  // One update past the end shows that the resting state holds the point and doesn't restart the
  // slide.
  UpdateEffectC51(g(), e);
  EXPECT_EQ(Body(e).position[0], 92 * kUnit);
  EXPECT_EQ(Obj(e).finished, 0) << "the scene's objects end with the scene";
}

TEST_F(PlayerDisplayTest, TheDeletingDestructorsDetachAndFreeOnlyWithBitZero) {
  GuestAddr f = Fighter3();
  GuestAddr r = Record(0, 0, 0, 0);
  // The destructors are called by guest address. The first is paired with the sliding effect and
  // the second with the label, each tried with bit zero clear and set.
  for (GuestAddr destructor : {0x824571F0u, 0x824576C0u}) {
    for (uint32_t flags : {0u, 1u}) {
      GuestAddr e =
          destructor == 0x824571F0u ? CreateEffectC51(g(), f, r) : CreateEffectC53(g(), f);
      uint32_t live = heap().live_blocks();
      EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), destructor, e, flags), e);
      std::vector<GuestAddr> now = Objects();
      EXPECT_EQ(std::find(now.begin(), now.end(), e), now.end()) << "detached";
      EXPECT_EQ(heap().BlockSize(e) == 0, flags == 1) << destructor;
      // The flag doubles as the least number of blocks that must go: none for 0, one for 1. The
      // bound is an inequality because a destructor may also release blocks the effect owned.
      EXPECT_LE(heap().live_blocks(), live - flags);
    }
  }
}

}  // namespace
}  // namespace qf::test
