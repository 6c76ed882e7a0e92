/*
 * Checks the allocator pair that takes a memory kind: kinds 1 and 2 have attribute words of their
 * own and give page-aligned blocks, while the other kinds tried share one word. Block sizes stay
 * exactly as asked, and the live block count taken at the start shows that the frees gave
 * everything back.
 */
#include "core/files/memory_kinds.h"

#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

using MemoryKinds = CoreTest;

TEST_F(MemoryKinds, EachKindHasItsAttributeWord) {
  struct Case {
    int32_t kind;
    uint32_t word;
  } cases[] = {{1, 0xBC000000}, {2, 0xAC000000},  {0, 0x31000000},
               {3, 0x31000000}, {-1, 0x31000000}, {0x7FFFFFFF, 0x31000000}};
  for (const auto& c : cases) EXPECT_EQ(MemoryKindAttributes(c.kind), c.word) << c.kind;
}

TEST_F(MemoryKinds, PhysicalKindsArePageAlignedAndEitherWordFreesThem) {
  uint32_t before = heap().live_blocks();
  for (int32_t kind : {1, 2}) {
    GuestAddr b = AllocMemoryOfKind(g(), 3000, kind);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(b % 4096, 0u) << kind;
    EXPECT_EQ(heap().BlockSize(b), 3000u);
    FreeMemoryOfKind(g(), b, 1);  // the game frees kind 2 blocks with kind 1
    // The test heap reports size 0 for an address that is no longer a live block.
    EXPECT_EQ(heap().BlockSize(b), 0u) << kind;
  }
  GuestAddr plain = AllocMemoryOfKind(g(), 5000, 0);
  ASSERT_NE(plain, 0u);
  EXPECT_EQ(heap().BlockSize(plain), 5000u);  // not rounded
  FreeMemoryOfKind(g(), plain, 0);
  FreeMemoryOfKind(g(), 0, 1);  // ignored
  EXPECT_EQ(heap().live_blocks(), before);
}

TEST_F(MemoryKinds, ExhaustedAllocatorAnswersZero) {
  heap().FailAll(true);
  EXPECT_EQ(AllocMemoryOfKind(g(), 64, 1), 0u);
  EXPECT_EQ(AllocMemoryOfKind(g(), 64, 0), 0u);
}

}  // namespace
}  // namespace qf::test
