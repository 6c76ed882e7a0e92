#include "core/files/loaded_extent.h"

#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class LoadedExtentTest : public CoreTest {
 protected:
  LoadedExtent Find(GuestAddr at) {
    LoadedExtent e;
    found = FindLoadedExtent(at, e);
    return e;
  }
  bool found = false;
};

// A loaded block is found from its start and from inside it, and the answer follows the heap: a
// block freed is no longer found, and a block made again at the same address is measured afresh,
// for large blocks (whose answers are remembered across calls) and small ones alike.
TEST_F(LoadedExtentTest, AnswersFollowTheHeapAfterFreesAndNewBlocks) {
  GuestAddr pack = heap().Alloc(3 * 4096, 4096);
  LoadedExtent e = Find(pack);
  EXPECT_TRUE(found);
  EXPECT_EQ(e.start, pack);
  EXPECT_EQ(e.size, 3u * 4096);
  e = Find(pack + 2 * 4096 + 100);  // a record inside the third page
  EXPECT_TRUE(found);
  EXPECT_EQ(e.start, pack);
  Find(pack);  // asked again: the remembered answer
  EXPECT_TRUE(found);

  heap().Free(pack);
  Find(pack);
  EXPECT_FALSE(found) << "a freed block is never answered from memory";
  Find(pack + 2 * 4096 + 100);
  EXPECT_FALSE(found);

  GuestAddr again = heap().Alloc(4096, 4096);
  ASSERT_EQ(again, pack) << "the first-fit range hands the same block out again";
  e = Find(again);
  EXPECT_TRUE(found);
  EXPECT_EQ(e.size, 4096u) << "measured afresh, not the old three pages";
  Find(again + 2 * 4096 + 100);
  EXPECT_FALSE(found) << "the smaller block does not reach the old third page";

  GuestAddr small = heap().Alloc(40);
  EXPECT_EQ(Find(small).size, 40u);
  heap().Free(small);
  GuestAddr small_again = heap().Alloc(60);
  ASSERT_EQ(small_again, small);
  EXPECT_EQ(Find(small_again).size, 60u);
  Find(0);
  EXPECT_FALSE(found);
}

// A file in a block larger than it (whole sectors) ends with the file: from its start, from inside
// it, and not at all past its last byte. The length goes with the block: the same address handed
// out again is a block of its own size.
TEST_F(LoadedExtentTest, AFileKeptInALargerBlockEndsWithTheFile) {
  GuestAddr file = heap().Alloc(2 * 4096, 4096);
  EXPECT_EQ(Find(file + 3000).size, 2u * 4096) << "asked before the length is kept";
  KeepLoadedLength(file, 3000);
  EXPECT_EQ(Find(file).size, 3000u);
  EXPECT_EQ(Find(file + 2999).size, 3000u);
  EXPECT_TRUE(found);
  Find(file + 3000);
  EXPECT_FALSE(found) << "the block's bytes after the file are nobody's";
  Find(file + 4096 + 8);
  EXPECT_FALSE(found);
  KeepLoadedLength(file, 0);
  Find(file);
  EXPECT_FALSE(found) << "an empty file holds nothing";

  heap().Free(file);
  GuestAddr again = heap().Alloc(2 * 4096, 4096);
  ASSERT_EQ(again, file);
  EXPECT_EQ(Find(again + 3000).size, 2u * 4096);
  heap().Free(again);
}

// Page-aligned memory comes from the first-fit range whatever its size, so a file of 256 bytes or
// less keeps its length as a larger one does. A small cell keeps none: it is bounded by its size.
TEST_F(LoadedExtentTest, ASmallFileKeptInAPageAlignedBlockEndsWithTheFile) {
  GuestAddr file = heap().Alloc(200, 4096);
  EXPECT_FALSE(heap().InSmallCell(file));
  KeepLoadedLength(file, 5);
  EXPECT_EQ(Find(file).size, 5u);
  Find(file + 5);
  EXPECT_FALSE(found);
  heap().Free(file);
  GuestAddr again = heap().Alloc(200, 4096);
  ASSERT_EQ(again, file);
  EXPECT_EQ(Find(again).size, 200u) << "the length went with the freed block";
  heap().Free(again);

  GuestAddr cell = heap().Alloc(200);
  ASSERT_TRUE(heap().InSmallCell(cell));
  KeepLoadedLength(cell, 5);
  EXPECT_EQ(Find(cell).size, 200u);
  heap().Free(cell);
}

}  // namespace
}  // namespace qf::test
