#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/containers/guest_containers.h"
#include "tests/support/guest_fixture.h"
#include "world/collision/box_records.h"
#include "world/collision/collision_functions.h"
#include "world/collision/pass_support.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {

class BoxListTest : public GuestTest {
 protected:
  BoxListTest() {
    for (const auto& r : kCollisionFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  }
  uint32_t Count(uint32_t list) {
    return GuestVectorCount(g(), kBoxLists[list - 1], kBoxListRecordBytes[list - 1]);
  }
};

// Each append run at its guest address copies the record to its own list and to no other, as the
// game's list of them pairs addresses and lists.
TEST_F(BoxListTest, EachAppendAtItsAddressCopiesTheRecordToItsList) {
  struct Row {
    GuestAddr address;
    uint32_t list;
  };
  GuestAddr record = Alloc(sizeof(HitBoxRecord));
  for (const Row& r : {Row{0x824A4238, 1}, Row{0x824A4248, 2}, Row{0x824A4258, 3},
                       Row{0x824A4268, 4}, Row{0x824A4278, 5}}) {
    uint32_t bytes = kBoxListRecordBytes[r.list - 1];
    for (uint32_t i = 0; i < bytes; ++i) g().set_u8(record + i, uint8_t(r.list * 16 + i));
    rex::CallGuest<void>(g(), r.address, record);
    for (uint32_t list = 1; list <= 5; ++list) {
      EXPECT_EQ(Count(list), list <= r.list ? 1u : 0u) << std::hex << r.address << " list " << list;
    }
    const auto& v = g().ref<GuestVector>(kBoxLists[r.list - 1]);
    EXPECT_EQ(std::memcmp(g().host(v.first), g().host(record), bytes), 0) << std::hex << r.address;
  }
}

// A frame box's geometry: sizes are unsigned bytes, offsets signed and scaled, x and y mirrored by
// their flip bits, z never; the kind loses bit 7; the attribute block is copied whole.
TEST_F(BoxListTest, FrameBoxesBuildFromTheirTableEntry) {
  GuestAddr owner = Alloc(sizeof(GameObject));
  BodyRecord& body = g().ref<GameObject>(owner).body;
  body.scale = 256;
  body.scaleX = 256;
  body.scaleY = 128;
  GuestAddr box = Alloc(sizeof(FrameBox));
  auto& fb = g().ref<FrameBox>(box);
  fb.kindByte = 0x85;
  fb.size[0] = 200;
  fb.size[1] = 200;
  fb.size[2] = 3;
  fb.offset[0] = 10;
  fb.offset[1] = -3;
  fb.offset[2] = 6;
  struct Case {
    uint8_t mirror;
    int16_t x, y;
  };
  // y scale 128: -3 becomes -2 (arithmetic shift), 2 when mirrored.
  for (const Case& c : {Case{0, 110, 198}, Case{1, 90, 198}, Case{2, 110, 202}, Case{3, 90, 202}}) {
    GuestAddr r = Alloc(sizeof(HurtBoxRecord));
    BuildFrameBoxRecordWithKind(g(), r, owner, 100, 200, 300, c.mirror, box);
    const auto& rec = g().ref<HurtBoxRecord>(r);
    EXPECT_EQ(rec.box.owner, owner);
    EXPECT_EQ(rec.box.x, c.x) << int(c.mirror);
    EXPECT_EQ(rec.box.y, c.y) << int(c.mirror);
    EXPECT_EQ(rec.box.z, 306);
    EXPECT_EQ(rec.box.extentX, 200);
    EXPECT_EQ(rec.box.extentY, 100);
    EXPECT_EQ(rec.hurtKind, 5);
  }

  GuestAddr attributes = Alloc(12), flags = Alloc(4);
  for (uint32_t i = 0; i < 12; ++i) g().set_u8(attributes + i, uint8_t(0xA0 + i));
  g().set_u32(flags, 0x01000200);
  GuestAddr r = Alloc(sizeof(HitBoxRecord));
  g().set_u32(r + 36, 0xFFFFFFFF);
  BuildFrameBoxRecordWithAttributes(g(), r, owner, 0, 0, 0, 0, box, attributes, 0);
  EXPECT_EQ(std::memcmp(g().host(r + 24), g().host(attributes), 12), 0);
  EXPECT_EQ(g().u32(r + 36), 0u);
  BuildFrameBoxRecordWithAttributes(g(), r, owner, 0, 0, 0, 0, box, attributes, flags);
  EXPECT_EQ(g().u32(r + 36), 0x01000200u);
}

// Emptied lists keep their storage: as many records as before go in again without memory.
TEST_F(BoxListTest, EmptiedListsReuseTheirStorage) {
  GuestAddr record = Alloc(sizeof(GrabBoxRecord));
  for (uint32_t list = 1; list <= 5; ++list) {
    for (uint32_t i = 0; i < 7; ++i) AppendToBoxList(g(), list, record);
  }
  ClearAllBoxLists(g());
  for (uint32_t list = 1; list <= 5; ++list) EXPECT_EQ(Count(list), 0u);
  heap().FailAll(true);
  for (uint32_t list = 1; list <= 5; ++list) {
    for (uint32_t i = 0; i < 7; ++i) AppendToBoxList(g(), list, record);
    EXPECT_EQ(Count(list), 7u) << list;
  }
  heap().FailAll(false);
}

// A pass's cursor refreshed after a call that added a box at the list's end, in the storage the
// list already had (only its end word moved), reads the new box.
TEST_F(BoxListTest, APassSeesABoxAddedAtTheListsEnd) {
  const GuestAddr record = Alloc(256);
  const GuestAddr a = Alloc(sizeof(GameObject)), b = Alloc(sizeof(GameObject));
  for (uint32_t i = 0; i < 4; ++i) AppendToBoxList(g(), 1, record);
  ClearAllBoxLists(g());
  g().ref<BoxRecord>(record).owner = a;
  AppendToBoxList(g(), 1, record);
  collision_detail::BoxListCursor<1> cursor(g());
  ASSERT_EQ(cursor.count, 1u);
  const GuestAddr first = cursor.first;
  g().ref<BoxRecord>(record).owner = b;
  AppendToBoxList(g(), 1, record);
  ASSERT_EQ(g().ref<GuestVector>(kBoxLists[0]).first, first);  // the storage stayed
  cursor.Refresh();
  EXPECT_EQ(cursor.count, 2u);
  EXPECT_EQ(cursor.Owner(0), a);
  EXPECT_EQ(cursor.Owner(1), b);
}

// A record appended from its own list, at the moment the list must grow, arrives intact.
TEST_F(BoxListTest, AnElementOfAFullListAppendsAsAnExactCopy) {
  GuestAddr record = Alloc(sizeof(GrabBoxRecord));
  for (uint32_t i = 0; i < 4; ++i) {
    for (uint32_t b = 0; b < sizeof(GrabBoxRecord); ++b)
      g().set_u8(record + b, uint8_t(i * 40 + b));
    AppendToBoxList(g(), 5, record);
  }
  const auto& v = g().ref<GuestVector>(kBoxLists[4]);
  ASSERT_EQ(v.last, v.end);  // capacity 4 after 1, 2, 3, 4: full
  GuestAddr second = BoxListRecord(g(), 5, 1);
  std::vector<uint8_t> before(g().host(second), g().host(second) + sizeof(GrabBoxRecord));
  AppendToBoxList(g(), 5, second);
  ASSERT_EQ(Count(5), 5u);
  EXPECT_EQ(std::memcmp(g().host(BoxListRecord(g(), 5, 4)), before.data(), before.size()), 0);
}

// Boxes collide only when they overlap on all three axes; touching is not overlapping.
TEST_F(BoxListTest, TouchingBoxesDoNotOverlap) {
  auto box = [](int16_t x, int16_t y, int16_t z) {
    BoxRecord b{};
    b.x = x;
    b.y = y;
    b.z = z;
    b.extentX = b.extentY = b.extentZ = 5;
    return b;
  };
  int16_t ox = 0;
  EXPECT_TRUE(BoxesOverlap(box(0, 0, 0), box(9, 0, 0), &ox));
  EXPECT_EQ(ox, 1);
  EXPECT_FALSE(BoxesOverlap(box(0, 0, 0), box(10, 0, 0)));
  EXPECT_FALSE(BoxesOverlap(box(0, 0, 0), box(0, -10, 0)));
  EXPECT_FALSE(BoxesOverlap(box(0, 0, 0), box(0, 0, 10)));
}

}  // namespace
}  // namespace qf::test
