/*
 * Checks arrays that live in guest memory and hold either 20-byte rows or 8-byte pairs behind a
 * first, last and end pointer. Tests fill an array through the push routines, then read the
 * pointers and words straight from guest memory, so the result does not rest on the routines under
 * test. Heap failure is switched on and off around single calls to show what a refused allocation
 * leaves behind.
 */
#include "world/effects_c/element_arrays.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/crt/crt.h"
#include "tests/support/guest_fixture.h"
#include "world/display/effect_display_members.h"

namespace qf::test {
namespace {

class ElementArraysTest : public GuestTest {
 protected:
  // All three pointers start at 0, which is the state of an array that has not been filled.
  GuestAddr NewArray() {
    GuestAddr a = Alloc(sizeof(ElementArray));
    g().ref<ElementArray>(a) = {};
    return a;
  }
  // A row whose five words all carry `tag`.
  GuestAddr Row(uint32_t tag) {
    GuestAddr r = Alloc(sizeof(StripRow));
    // Word w holds tag * 16 + w, so tag 3 gives 48 to 52. Dividing any of them by 16 gives back 3,
    // which is what Tag relies on.
    for (uint32_t w = 0; w < 5; ++w) g().set_u32(r + 4 * w, tag * 16 + w);
    return r;
  }
  uint32_t Size(GuestAddr a) { return ElementArraySize(g(), a, sizeof(StripRow)); }
  uint32_t Capacity(GuestAddr a) { return ElementArrayCapacity(g(), a, sizeof(StripRow)); }
  uint32_t Tag(GuestAddr a, uint32_t i) {
    return g().u32(g().ref<ElementArray>(a).items.first + i * uint32_t(sizeof(StripRow))) / 16;
  }
};

TEST_F(ElementArraysTest, RowsGrowByHalfTheirCapacityAtLeastOne) {
  GuestAddr a = NewArray();
  std::vector<uint32_t> capacities;
  for (uint32_t i = 0; i < 19; ++i) {
    uint32_t before = Capacity(a);
    RowArrayPushBack(g(), a, Row(i));
    if (Capacity(a) != before) capacities.push_back(Capacity(a));
  }
  // Each step adds half the capacity, rounded down, but at least one: 4 + 2 = 6, 6 + 3 = 9, 9 + 4
  // = 13, 13 + 6 = 19. The nineteenth push therefore fills the last block exactly.
  EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 3, 4, 6, 9, 13, 19}));
  ASSERT_EQ(Size(a), 19u);
  for (uint32_t i = 0; i < 19; ++i) EXPECT_EQ(Tag(a, i), i);
}

TEST_F(ElementArraysTest, ItsOwnLastElementIsAppendedWhileFull) {
  for (bool rows : {true, false}) {
    GuestAddr a = NewArray();
    uint32_t size = rows ? 20 : 8;
    auto push = rows ? &RowArrayPushBack : &Vec2ArrayPushBack;
    for (uint32_t i = 0; i < 4; ++i) {
      GuestAddr e = Alloc(size);
      g().set_u32(e, 100 + i);
      push(g(), a, e);
    }
    // A reference into guest memory, so it shows the pointers as they stand after the next push;
    // old_block is a copy and keeps the earlier address.
    const stl::Vector& v = g().ref<ElementArray>(a).items;
    ASSERT_EQ(v.last.get(), v.end.get());  // full at 4
    GuestAddr old_block = v.first;
    // The argument points into the block that this push replaces, so the value 103 has to reach
    // the new block although its source moves.
    push(g(), a, v.last - size);
    EXPECT_NE(v.first.get(), old_block);
    EXPECT_EQ((v.last - v.first) / size, 5u);
    EXPECT_EQ(g().u32(v.last - size), 103u) << rows;
  }
}

TEST_F(ElementArraysTest, AllocationsPastTheLimitAskNothing) {
  // 0x0CCCCCCC rows ask operator new for 0xFFFFFFF0 bytes (which fails here); one more asks
  // nothing. The heap counts what was asked: one request allowed, then failure.
  heap().FailAfter(1);
  // 0x0CCCCCCD * 20 would wrap to 4 in 32 bits, so the count has to be refused before it is
  // multiplied.
  EXPECT_EQ(AllocateArray20(g(), 0, 0x0CCCCCCDu), 0u);
  EXPECT_NE(crt::OperatorNew(g(), 16), 0u);  // the one request is still there
  heap().FailAfter(1);
  EXPECT_EQ(AllocateArray20(g(), 0, 0x0CCCCCCCu), 0u);
  EXPECT_EQ(crt::OperatorNew(g(), 16), 0u);  // the big request used it
  heap().FailAll(false);
  EXPECT_EQ(AllocateArray20(g(), 0, 0), 0u);
  EXPECT_NE(AllocateArray20(g(), 0, 3), 0u);
}

TEST_F(ElementArraysTest, AnArrayThatCannotGrowKeepsItsBlockAndElements) {
  GuestAddr a = NewArray();
  for (uint32_t i = 0; i < 4; ++i) RowArrayPushBack(g(), a, Row(i));
  // A copy of the pointers, to compare with the live reference taken after the failed push. Four
  // rows fill a capacity of 4, so a fifth has to grow.
  const stl::Vector before = g().ref<ElementArray>(a).items;
  GuestAddr row = Row(9);
  heap().FailAll(true);
  RowArrayPushBack(g(), a, row);
  heap().FailAll(false);
  const stl::Vector& v = g().ref<ElementArray>(a).items;
  EXPECT_EQ(v.first.get(), before.first.get());
  EXPECT_EQ(v.last.get(), before.last.get());
  EXPECT_EQ(v.end.get(), before.end.get());
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Tag(a, i), i);
  // A count past the limit changes nothing either.
  RowArrayReserve(g(), a, kRowArrayLimit + 1);
  Vec2ArrayGrow(g(), a, kVec2ArrayLimit);
  EXPECT_EQ(v.end.get(), before.end.get());
}

TEST_F(ElementArraysTest, ClearKeepsTheBlockAndCopyRangeCopiesInOrder) {
  GuestAddr a = NewArray();
  ClearArray(g(), a);  // never filled
  EXPECT_EQ(g().ref<ElementArray>(a).items.first.get(), 0u);
  for (uint32_t i = 0; i < 3; ++i) RowArrayPushBack(g(), a, Row(i));
  const stl::Vector& v = g().ref<ElementArray>(a).items;
  GuestAddr block = v.first;
  ClearArray(g(), a);
  EXPECT_EQ(v.last.get(), block);
  // Three pushes leave a capacity of exactly 3, hence 60 bytes.
  EXPECT_EQ(v.end.get(), block + 3 * 20);
  ClearArray(g(), a);  // already empty
  EXPECT_EQ(v.last.get(), block);

  // (end, end, begin) answers begin and writes nothing.
  GuestAddr dst = Alloc(60);
  g().set_u32(dst, 0xABCD);
  EXPECT_EQ(CopyVertexRange(g(), block + 40, block + 40, dst), dst);
  EXPECT_EQ(g().u32(dst), 0xABCDu);
  // The array is empty by now, but clearing moved just the last pointer, so the three rows can
  // still be read from the block.
  EXPECT_EQ(CopyVertexRange(g(), block, block + 60, dst), dst + 60);
  for (uint32_t w = 0; w < 15; ++w) EXPECT_EQ(g().u32(dst + 4 * w), g().u32(block + 4 * w));
}

TEST_F(ElementArraysTest, MembersWhoseArraysNeverFilledFreeNothing) {
  GuestAddr member = Alloc(224);
  DestroyThreeArrayDisplayMember(g(), member);
  for (uint32_t at : {160u, 176u, 192u}) EXPECT_EQ(g().u32(member + at), 0u);
}

}  // namespace
}  // namespace qf::test
