/*
 * Registers box records for a fighter and reads them back from the guest lists, to check how
 * position, facing and scale enter each record. Every test starts from the same fighter, offsets
 * and extents; it changes the body, calls a builder and looks at the newest record through Last
 * and at the list's length through Count.
 */
#include "world/fighter_services/box_builders.h"

#include "core/containers/guest_containers.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/collision/box_records.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

class BoxBuilderTest : public SlotFighterTest {
 protected:
  BoxBuilderTest() {
    o_ = NewFighter();
    Scales(256, 256, 256);
    offsets_ = Triple(10, -4, 6);
    extents_ = Triple(20, 30, 40);
  }
  // A scale of 256 is 1.0, so 128 halves an offset or extent and 512 doubles it.
  void Scales(int32_t x, int32_t y, int32_t z) {
    F(o_).object.body.scaleX = x;
    F(o_).object.body.scaleY = y;
    F(o_).object.body.scale = z;
  }
  GuestAddr Triple(int16_t x, int16_t y, int16_t z) {
    GuestAddr t = Alloc(6);
    auto& v = g().ref<ShortTriple>(t);
    v.v[0] = x;
    v.v[1] = y;
    v.v[2] = z;
    return t;
  }
  uint32_t Count(uint32_t list) {
    return GuestVectorCount(g(), kBoxLists[list - 1], kBoxListRecordBytes[list - 1]);
  }
  // List numbers start at 1. The list must hold a record, and R must be that list's record type,
  // because the address is counted back from the list's end by sizeof(R).
  template <class R>
  R& Last(uint32_t list) {
    const auto& v = g().ref<GuestVector>(kBoxLists[list - 1]);
    return g().ref<R>(v.last - sizeof(R));
  }

  GuestAddr o_, offsets_, extents_;
};

TEST_F(BoxBuilderTest, FacingMirrorsOnlyTheXAndYOffsets) {
  F(o_).object.body.position[0] = 100 << 16;
  F(o_).object.body.position[1] = 50 << 16;
  F(o_).object.body.position[2] = Fixed16(-0.5);  // whole unit -1
  struct Case {
    uint8_t facing;
    int16_t x, y;
  };
  // Bit 0 of facing turns the x offset round and bit 1 the y offset: for 3, x is 100 - 10 = 90 and
  // y is 50 + 4 = 54.
  for (const Case& c : {Case{0, 110, 46}, Case{1, 90, 46}, Case{2, 110, 54}, Case{3, 90, 54}}) {
    F(o_).object.body.facing = c.facing;
    RegisterBoxList4Record(g(), o_, offsets_, extents_);
    const auto& b = Last<BoxRecord>(4);
    EXPECT_EQ(b.vtable, BoxRecord::kVTable);
    EXPECT_EQ(b.owner, o_);
    EXPECT_EQ(b.x, c.x) << int(c.facing);
    EXPECT_EQ(b.y, c.y) << int(c.facing);
    // The position -0.5 rounds down to -1, and -1 + 6 = 5; rounding towards zero would give 6.
    EXPECT_EQ(b.z, 5) << "never mirrored";
    EXPECT_EQ(b.extentX, 20);
    EXPECT_EQ(b.extentY, 30);
    EXPECT_EQ(b.extentZ, 40);
  }
  EXPECT_EQ(Count(4), 4u);
}

TEST_F(BoxBuilderTest, ScalesShiftArithmetically) {
  Scales(128, 512, 256);
  // -3 x 128 = -384, and -384 >> 8 is -2, where a division towards zero would give -1.
  GuestAddr odd = Triple(-3, 3, 0);
  RegisterBoxList4Record(g(), o_, odd, extents_);
  const auto& b = Last<BoxRecord>(4);
  EXPECT_EQ(b.x, -2);
  EXPECT_EQ(b.y, 6);
  EXPECT_EQ(b.extentX, 10);
  EXPECT_EQ(b.extentY, 60);
}

TEST_F(BoxBuilderTest, HitBoxesCarryTheAttributesWithBytes8And9Swapped) {
  GuestAddr attributes = Alloc(12);
  for (uint32_t i = 0; i < 12; ++i) g().set_u8(attributes + i, uint8_t(0x10 + i));
  RegisterBoxList1Record(g(), o_, offsets_, extents_, attributes);
  RegisterBoxList2Record(g(), o_, offsets_, extents_, attributes);
  for (uint32_t list : {1u, 2u}) {
    const auto& r = Last<HitBoxRecord>(list);
    EXPECT_EQ(r.box.vtable, HitBoxRecord::kVTable);
    EXPECT_EQ(uint16_t(r.power.get()), 0x1011);
    EXPECT_EQ(uint16_t(r.power2.get()), 0x1213);
    // Input bytes 5 to 11 in the record's order, with 9 ahead of 8.
    const uint8_t bytes[7] = {0x15, 0x16, 0x17, 0x19, 0x18, 0x1A, 0x1B};
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ((&r.hitReaction)[i], bytes[i]) << i;
    for (uint8_t flag : r.timerFlags) EXPECT_EQ(flag, 0);
    EXPECT_EQ(Count(list), 1u);
  }
}

TEST_F(BoxBuilderTest, HurtKindLosesBit7AndGrabBoxesScaleTheHoldOffsets) {
  RegisterBoxList3Record(g(), o_, offsets_, extents_, 0x85);
  EXPECT_EQ(Last<HurtBoxRecord>(3).hurtKind, 0x05);
  EXPECT_EQ(Last<HurtBoxRecord>(3).box.vtable, HurtBoxRecord::kVTable);

  Scales(512, 256, 128);
  F(o_).object.body.facing = 1;
  // Facing 1 would turn a mirrored x into 6. The z offset gives -3 x 128 >> 8 = -2.
  RegisterFighterBoxList5(g(), o_, offsets_, extents_, 7, 9, Triple(-3, 5, -3));
  const auto& r = Last<GrabBoxRecord>(5);
  EXPECT_EQ(r.box.vtable, GrabBoxRecord::kVTable);
  EXPECT_EQ(r.grabberReaction, 7);
  EXPECT_EQ(r.grabbedReaction, 9);
  EXPECT_EQ(r.holdOffset[0], -6) << "not mirrored";
  EXPECT_EQ(r.holdOffset[1], 5);
  EXPECT_EQ(r.holdOffset[2], -2);
}

TEST_F(BoxBuilderTest, AListThatCannotGrowKeepsItsRecords) {
  RegisterBoxList4Record(g(), o_, offsets_, extents_);
  // With allocations refused the second record is dropped, and the first must survive the failed
  // growth.
  heap().FailAll(true);
  RegisterBoxList4Record(g(), o_, offsets_, extents_);
  heap().FailAll(false);
  EXPECT_EQ(Count(4), 1u);
  EXPECT_EQ(Last<BoxRecord>(4).owner, o_);
}

}  // namespace
}  // namespace qf::test
