/*
 * Builds frame-box data by hand, has an attack register its boxes from it and checks the records
 * that reach the box lists. A test plants shapes, edits the frame entry or the object's body, then
 * calls Register, which runs RegisterFrameBoxes and takes the resulting lists. Planted data stays
 * in place between the calls of one test, so later checks build on earlier edits. The last test
 * needs no attack: it hands identical runs to the plain and the vector writer and compares the
 * bytes they leave.
 */
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/frame_box_runs.h"
#include "world/fighter_services/box_builders.h"

namespace qf::test {
namespace {

using Block = std::array<uint8_t, 12>;

// An attack at (100, 50, 30) whose frame-box data has two animations and twelve shape entries;
// the tests use frame 1 of animation 1.
class AttackFrameBoxesTest : public ObjectFrameTest {
 protected:
  AttackFrameBoxesTest() {
    o_ = NewAttack();
    BodyRecord& b = Obj(o_).body;
    b.position[0] = 100 * kUnit + 0xFFFF;  // the fractions are not read
    b.position[1] = 50 * kUnit;
    b.position[2] = 30 * kUnit;
    data_ = NewFrameBoxData(2, 12);
    AddFrames(data_, 1, 2);
  }
  FighterFrameRecord& Entry() { return FrameEntry(data_, 1, 1); }
  // Each call returns only its own boxes, because TakeBoxes empties the lists; they keep their
  // storage, which the growth test relies on. The defaults of -1 leave both power values as the
  // attribute block has them.
  FrameBoxes Register(int16_t a = -1, int16_t b = -1) {
    AttackObject::RegisterFrameBoxes(g(), o_, data_.table, 1, 1, a, b);
    return TakeBoxes();
  }
  // A block whose bytes are 0x10 + i, the list-1 enable byte +4 `enable`.
  static Block Attributes(uint8_t enable = 1) {
    Block out;
    // The first two big-endian halves read 0x1011 and 0x1213, which the override test expects as
    // power and power2. Byte 4 would be 0x14 and is then replaced.
    for (uint8_t i = 0; i < 12; ++i) out[i] = uint8_t(0x10 + i);
    out[4] = enable;
    return out;
  }
  static Block BlockOf(const HitBoxRecord& r) {
    Block out;
    std::memcpy(out.data(), &r.power, 12);
    return out;
  }
  // `n` geometry entries of size (10, 4, 2), offset (1, 2, 3), kinds first_kind, first_kind + 1 ...
  static std::vector<Geometry> Boxes(uint32_t n, uint8_t first_kind = 0x81) {
    std::vector<Geometry> out;
    for (uint32_t k = 0; k < n; ++k)
      out.push_back({uint8_t(first_kind + k), {10, 4, 2}, {1, 2, 3}});
    return out;
  }

  GuestAddr o_;
  FrameBoxData data_;
};

// Traced for facing 1 and flags 0: the slot offset 1 is mirrored first, and 384 x -1 >> 8 rounds
// down to -2, so the slot is at 98. The box offset is scaled first, 384 x 1 >> 8 = 1, and then
// negated, which gives 97. The odd scale of 1.5 is what makes the two orders distinguishable.
TEST_F(AttackFrameBoxesTest, SlotOffsetsAreMirroredBeforeScalingGeometryOffsetsAfter) {
  AddShape(data_, 0, {{}, {{{}, {}, {}, Boxes(1)}}});
  Entry().slotOffsets[0][0] = 1;
  Entry().slotOffsets[0][1] = 1;
  Obj(o_).body.scaleX = 384;
  Obj(o_).body.scaleY = 384;
  // The third axis takes this scale and has no mirror in the cases below: offset 3 becomes 6 and
  // extent 2 becomes 4.
  Obj(o_).body.scale = 512;
  struct Case {
    uint8_t facing, flags;
    int16_t x, y;
  };
  // Slot x: 100 + (384 x +-1 >> 8) = 101 or 98; the box adds +-(384 x 1 >> 8) = +-1 for its flip,
  // facing XOR the slot's two flag bits (0x10 is no flip bit). y alike: 51 or 48, then +-3.
  for (const Case& c : {Case{0, 0, 102, 54}, Case{1, 0, 97, 54}, Case{1, 1, 99, 54},
                        Case{0, 0x11, 100, 54}, Case{2, 0, 102, 45}, Case{3, 3, 99, 51}}) {
    Obj(o_).body.facing = c.facing;
    Entry().flagBytes[0] = c.flags;
    FrameBoxes boxes = Register();
    ASSERT_EQ(boxes.list4.size(), 1u);
    BoxGeometry geo = GeometryOf(boxes.list4[0]);
    EXPECT_EQ(geo.x, c.x) << int(c.facing) << " " << int(c.flags);
    EXPECT_EQ(geo.y, c.y) << int(c.facing) << " " << int(c.flags);
    EXPECT_EQ(geo.z, 30 + 6);
    EXPECT_EQ(geo.extentX, 15);
    EXPECT_EQ(geo.extentY, 6);
    EXPECT_EQ(geo.extentZ, 4);
    EXPECT_EQ(boxes.list4[0].vtable, BoxRecord::kVTable);
    EXPECT_EQ(boxes.list4[0].owner, o_);
  }
}

// The two overrides act separately: a goes to power and b to power2, in list 1 and list 2 alike.
// Zero counts as no override, just as -1 does.
TEST_F(AttackFrameBoxesTest, OnlyPositiveOverridesReplaceTheAttributeValues) {
  AddShape(data_, 0, {Attributes(), {{Boxes(1), Boxes(1), {}, {}}}});
  struct Case {
    int16_t a, b;
    int16_t power, power2;
  };
  for (const Case& c : {Case{-1, -1, 0x1011, 0x1213}, Case{0, 0, 0x1011, 0x1213},
                        Case{5, -1, 5, 0x1213}, Case{-1, 5, 0x1011, 5}}) {
    FrameBoxes boxes = Register(c.a, c.b);
    ASSERT_EQ(boxes.Counts(), (std::array<size_t, 5>{1, 1, 0, 0, 0}));
    for (const HitBoxRecord& r : {boxes.list1[0], boxes.list2[0]}) {
      EXPECT_EQ(r.power, c.power) << c.a << " " << c.b;
      EXPECT_EQ(r.power2, c.power2) << c.a << " " << c.b;
      EXPECT_EQ(r.timerFlags[0] | r.timerFlags[1] | r.timerFlags[2] | r.timerFlags[3], 0);
      EXPECT_EQ(r.box.vtable, HitBoxRecord::kVTable);
    }
  }
}

// A list-2 box is made in all four cases; only its twelve bytes differ. They are filled when list
// 1 is switched on and has geometry, whatever the enable byte says about making list-1 boxes. The
// flags 0x3F lack 0x40, the bit for list 1.
TEST_F(AttackFrameBoxesTest, ListTwoTakesTheBlockOnlyWhenListOneCopiedIt) {
  struct Case {
    const char* what;
    uint8_t enableLists;
    uint32_t list1Boxes;
    uint8_t enableByte;
    size_t list1;
    Block list2Block;
  };
  for (const Case& c : {
           Case{"served", 255, 1, 1, 1, Attributes()},
           Case{"enable byte 0: no list-1 box, the block all the same", 255, 1, 0, 0,
                Attributes(0)},
           Case{"no list-1 geometry: a zero block", 255, 0, 1, 0, Block{}},
           Case{"list 1 off: a zero block", 0x3F, 1, 1, 0, Block{}},
       }) {
    AddShape(data_, 0, {Attributes(c.enableByte), {{Boxes(c.list1Boxes), Boxes(1), {}, {}}}});
    Obj(o_).small.boxLists = c.enableLists;
    FrameBoxes boxes = Register();
    EXPECT_EQ(boxes.list1.size(), c.list1) << c.what;
    ASSERT_EQ(boxes.list2.size(), 1u) << c.what;
    EXPECT_EQ(BlockOf(boxes.list2[0]), c.list2Block) << c.what;
  }
}

TEST_F(AttackFrameBoxesTest, BoxFlagsChooseTheListsAndBoxesComeInSlotListAndEntryOrder) {
  // Slot i uses shape entry 3 x id + i: ids 0, 2, 1 give entries 0, 7, 5.
  Entry().shapeSets[0] = 0;
  Entry().shapeSets[1] = 2;
  Entry().shapeSets[2] = 1;
  Entry().slotOffsets[2][0] = 20;
  AddShape(data_, 0, {Attributes(), {{Boxes(1, 0x81), Boxes(1, 0x82), Boxes(2, 0x83), Boxes(1)}}});
  AddShape(data_, 7, {Attributes(), {{{}, Boxes(1, 0x91), Boxes(1, 0x92), {}}}});
  AddShape(data_, 5, {Attributes(), {{Boxes(1, 0xA1), {}, Boxes(1, 0xA2), Boxes(1)}}});
  // Entry 2 is what slot 2 would read with id 0. Five boxes a list would push the counts far off
  // if the id were ignored.
  AddShape(data_, 2, {Attributes(), {{Boxes(5), Boxes(5), Boxes(5), Boxes(5)}}});  // never read
  FrameBoxes all = Register();
  EXPECT_EQ(all.Counts(), (std::array<size_t, 5>{2, 2, 4, 2, 0}));
  std::vector<int> kinds;
  for (const HurtBoxRecord& r : all.list3) kinds.push_back(r.hurtKind);
  EXPECT_EQ(kinds, (std::vector<int>{0x03, 0x04, 0x12, 0x22})) << "bit 7 dropped";
  EXPECT_EQ(all.list3[0].box.vtable, HurtBoxRecord::kVTable);
  // What the builders leave is 0, also after another list's record was built in its place.
  for (const HurtBoxRecord& r : all.list3) {
    EXPECT_EQ(r.unused25[0] | r.unused25[1] | r.unused25[2], 0);
    EXPECT_EQ(r.box.unused8[0] | r.box.unused8[1] | r.box.unused22[0] | r.box.unused22[1], 0);
  }
  EXPECT_EQ(GeometryOf(all.list1[1].box).x, 100 + 20 + 1) << "slot 2's";
  // Slot 0 did load a block, so the zeros also show that attributes do not carry over from one
  // slot to the next.
  EXPECT_EQ(BlockOf(all.list2[1]), Block{}) << "slot 1 has no list-1 geometry";

  // Most updates clear 0x08: no list-4 boxes; the other bits one list each.
  struct Case {
    // The bits run downwards: 0x40 for list 1, 0x20 for list 2, 0x10 for list 3 and 0x08 for list
    // 4. The last case, 0x87, sets the four remaining bits and gets no box.
    uint8_t flags;
    std::array<size_t, 5> counts;
  };
  for (const Case& c :
       {Case{0xF7, {2, 2, 4, 0, 0}}, Case{0x40, {2, 0, 0, 0, 0}}, Case{0x10, {0, 0, 4, 0, 0}},
        Case{0x08, {0, 0, 0, 2, 0}}, Case{0x87, {0, 0, 0, 0, 0}}}) {
    Obj(o_).small.boxLists = c.flags;
    EXPECT_EQ(Register().Counts(), c.counts) << int(c.flags);
  }
}

// Takes away one link of the data at a time and restores it before the next, so each empty result
// has a single cause. The first check shows that the complete data does give boxes.
TEST_F(AttackFrameBoxesTest, AbsentDataGivesNoBoxesAndLongListsStopAtTenThousand) {
  AddShape(data_, 0, {Attributes(), {{Boxes(1), Boxes(1), Boxes(1), Boxes(1)}}});
  ASSERT_EQ(Register().Counts(), (std::array<size_t, 5>{1, 1, 1, 1, 0}));

  AttackObject::RegisterFrameBoxes(g(), o_, 0, 1, 1, -1, -1);
  EXPECT_EQ(TakeBoxes().Counts(), (std::array<size_t, 5>{})) << "no data record";
  auto& table = g().ref<FrameBoxTable>(data_.table);
  table.shapeSets = 0;
  EXPECT_EQ(Register().Counts(), (std::array<size_t, 5>{})) << "no shape table";
  table.shapeSets = data_.shapes;
  table.animations = 0;
  EXPECT_EQ(Register().Counts(), (std::array<size_t, 5>{})) << "no animation table";
  table.animations = data_.animations;
  g().ref<AnimationEntry>(data_.animations + sizeof(AnimationEntry)).frames = 0;
  EXPECT_EQ(Register().Counts(), (std::array<size_t, 5>{})) << "no frames";

  // A shape without a block reads a zero block (list-1 enable 0); lists without entries, none.
  AddFrames(data_, 1, 2);
  GuestAddr shape = AddShape(data_, 0, {{}, {{Boxes(1), Boxes(1), Boxes(1), Boxes(1)}}});
  g().ref<BoxShapeSet>(shape).lists[2].elements = 0;
  FrameBoxes boxes = Register();
  EXPECT_EQ(boxes.Counts(), (std::array<size_t, 5>{0, 1, 0, 1, 0}));
  EXPECT_EQ(BlockOf(boxes.list2[0]), Block{});

  g().ref<BoxShapeSet>(shape).lists[3] = {Alloc(sizeof(FrameBox) * 10001), 10001};
  EXPECT_EQ(Register().list4.size(), 10000u);
  // Runs into the limit a second time; the count of 1 below means the message is not repeated.
  Register();
  EXPECT_EQ(logs().Count("boxes of list 4"), 1u);
}

// Whole records must match, unused bytes included. Slot 1 reads entry 3 x 1 + 1 = 4, and slot 2
// keeps id 0 and so asks for entry 2, which is not planted. That gives 3 + 1, 2 + 0, 3 + 2 and 1 +
// 2 boxes in lists 1 to 4.
TEST_F(AttackFrameBoxesTest, RecordsAreTheSameWhetherTheListsGrowOrHaveRoom) {
  // Slot 0 mirrored (facing 1) at scale x 384, slot 1 unmirrored by its flag byte; every list.
  Entry().shapeSets[1] = 1;
  Entry().slotOffsets[1][0] = -7;
  // Facing 1 and flag 1 cancel out for the boxes' own mirror, though the slot offset -7 is still
  // mirrored by facing.
  Entry().flagBytes[1] = 1;
  Obj(o_).body.facing = 1;
  Obj(o_).body.scaleX = 384;
  Obj(o_).body.scale = 300;
  AddShape(data_, 0, {Attributes(), {{Boxes(3), Boxes(2, 0x90), Boxes(3, 0x7F), Boxes(1)}}});
  AddShape(data_, 4, {Attributes(), {{Boxes(1), {}, Boxes(2, 0x05), Boxes(2)}}});
  auto bytes = [](const auto& records) {
    std::vector<uint8_t> out(sizeof(records[0]) * records.size());
    std::memcpy(out.data(), records.data(), out.size());
    return out;
  };
  FrameBoxes grown = Register(7, -1);  // the lists have no storage yet: each grows
  FrameBoxes in_room = Register(7, -1);
  ASSERT_EQ(grown.Counts(), (std::array<size_t, 5>{4, 2, 5, 3, 0}));
  EXPECT_EQ(bytes(grown.list1), bytes(in_room.list1));
  EXPECT_EQ(bytes(grown.list2), bytes(in_room.list2));
  EXPECT_EQ(bytes(grown.list3), bytes(in_room.list3));
  EXPECT_EQ(bytes(grown.list4), bytes(in_room.list4));
}

// The vector writer against the plain one (PlaceFrameBox's arithmetic) over scales of every size
// and sign, both mirrors and boxes of random bytes, in all four lists' layouts.
TEST(FrameBoxRunsTest, BothWritersWriteTheSameBytes) {
#if QF_FMA_CLONES
  // Must come before the vector writer is called, since a host without FMA cannot run its
  // instructions.
  if (!rex::ppc::HostHasFma()) GTEST_SKIP() << "no vector clone on this host";
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  constexpr uint32_t kBoxes = 40;
  // Read 16 bytes a box: the last box's read ends 6 bytes past the entries.
  std::vector<uint8_t> boxes(sizeof(FrameBox) * kBoxes + 16);
  for (uint8_t& b : boxes) b = uint8_t(next() >> 24);
  for (uint32_t k : {0u, 1u}) {  // the extremes of every field
    std::memset(&boxes[sizeof(FrameBox) * k + 1], k ? 0xFF : 0x00, 3);
    boxes[sizeof(FrameBox) * k + 4] = k ? 0x80 : 0x7F;
    boxes[sizeof(FrameBox) * k + 6] = k ? 0x7F : 0x80;
  }
  const int32_t scales[] = {256,
                            384,
                            0,
                            -1,
                            0x7FFF,
                            0x8000,
                            0x12345,
                            -0x10000,
                            0xFFFF,
                            std::numeric_limits<int32_t>::max(),
                            std::numeric_limits<int32_t>::min()};
  // The second and third scales are taken 3 and 7 places further on, so each of the eleven values
  // visits each axis once. Round 0 has 256, -1 and -0x10000.
  for (size_t i = 0; i < std::size(scales); ++i) {
    FrameBoxRuns runs;
    runs.scales[0] = scales[i];
    runs.scales[1] = scales[(i + 3) % std::size(scales)];
    runs.scales[2] = scales[(i + 7) % std::size(scales)];
    runs.scales[3] = 0;
    for (uint32_t list = 0; list < 4; ++list) {
      for (uint8_t& b : runs.heads[list]) b = uint8_t(next() >> 24);
    }
    for (uint32_t s = 0; s < FrameBoxRuns::kSlots; ++s) {
      FrameBoxSlot& slot = runs.slots[s];
      // A flip is a mask, 0 or -1 with all bits set. Bit 0 of the slot number mirrors the first
      // axis and bit 1 the second; the third axis is not mirrored, and the fourth element is held
      // at 0.
      slot.flips[0] = -int32_t(s & 1);
      slot.flips[1] = -int32_t((s >> 1) & 1);
      slot.flips[2] = slot.flips[3] = 0;
      slot.bases[0] = int16_t(next() >> 16);
      slot.bases[1] = int16_t(next() >> 16);
      slot.bases[2] = int16_t(next() >> 16);
      slot.bases[3] = 0;
      for (uint8_t& b : slot.hit) b = uint8_t(next() >> 24);
    }
    // Both buffers start with the same filling, so bytes that neither writer touches compare
    // equal. The runs hold 40 + 30 + 20 + 10 = 100 records in room for 160 hit records, and the
    // spare end is compared too, which can show a write past the last run.
    std::vector<uint8_t> plain(sizeof(HitBoxRecord) * kBoxes * 4, 0xAA), vector = plain;
    // Has to run before each writer, because the runs hold pointers into the destination buffer.
    // Each run starts again at the first geometry entry, so the two extreme boxes pass through all
    // four record layouts.
    auto lay = [&](std::vector<uint8_t>& out) {
      runs.count = 0;
      size_t at = 0;
      for (uint8_t list = 1; list <= 4; ++list) {
        const uint32_t n = kBoxes - 10 * (list - 1);
        runs.runs[runs.count++] = {&out[at], reinterpret_cast<const FrameBox*>(boxes.data()), n,
                                   list, uint8_t(list % FrameBoxRuns::kSlots)};
        at += kBoxListRecordBytes[list - 1] * n;
      }
    };
    lay(plain);
    WriteFrameBoxRunsPlain(runs);
    lay(vector);
    WriteFrameBoxRunsVector(runs);
    EXPECT_EQ(plain, vector) << "scales " << runs.scales[0] << " " << runs.scales[1] << " "
                             << runs.scales[2];
  }
#else
  GTEST_SKIP() << "no vector clone on this host";
#endif
}

}  // namespace
}  // namespace qf::test
