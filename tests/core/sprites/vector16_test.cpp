// Vector16Insert: the range copy the displays use to empty their vertex vectors.
#include "core/sprites/vector16.h"

#include "tests/support/guest_fixture.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

class Vector16InsertTest : public GuestTest {};

TEST_F(Vector16InsertTest, CopiesUpwardAndAnswersTheDestinationPastTheCopy) {
  GuestAddr block = Alloc(16 * 5);
  for (uint32_t w = 0; w < 20; ++w) image().U32(block + 4 * w, w);
  // Elements 2..4 down onto 1..3: the overlap reads each element before it is overwritten.
  GuestAddr end = Vector16Insert(g(), block + 32, block + 80, block + 16);
  EXPECT_EQ(end, block + 64);
  for (uint32_t w = 4; w < 16; ++w) EXPECT_EQ(g().u32(block + 4 * w), w + 4) << w;
  EXPECT_EQ(g().u32(block + 64), 16u);
  // An empty range answers the destination itself: how a vector is emptied.
  EXPECT_EQ(Vector16Insert(g(), block + 80, block + 80, block), block);
  EXPECT_EQ(g().u32(block), 0u);
}

}  // namespace
}  // namespace qf::test
