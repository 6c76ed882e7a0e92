// The standard strings of the game image in guest memory: inline while short, heap beyond.
#include "platform/guest_std_string.h"
#include "tests/core/support/text_fixture.h"

namespace qf::test {
namespace {

using StdString = TextTest;

// The seven units fill the inline room exactly, and one more forces a heap block that Destroy must
// give back.
TEST_F(StdString, InlineUpToTheLimitThenHeapAndBackOnDestroy) {
  uint32_t s = Alloc(stl::kStringSize);
  stl::WString::Init(g(), s);
  uint32_t seven = Wide(u"1234567");
  ASSERT_TRUE(stl::WString::Append(g(), s, seven, 7));
  EXPECT_EQ(stl::WString::Capacity(g(), s), 7u);
  EXPECT_EQ(stl::WString::Data(g(), s), s) << "seven units stay inline";
  // Counted once the text and the string both exist, so the later difference of one block is the
  // string's own growth.
  uint32_t live = heap().live_blocks();
  ASSERT_TRUE(stl::WString::Append(g(), s, seven, 1));
  EXPECT_GT(stl::WString::Capacity(g(), s), 7u);
  EXPECT_NE(stl::WString::Data(g(), s), s);
  EXPECT_EQ(heap().live_blocks(), live + 1);
  EXPECT_EQ(stl::ReadWString(g(), s), u"12345671");
  stl::WString::Destroy(g(), s);
  EXPECT_EQ(heap().live_blocks(), live);
  EXPECT_EQ(stl::WString::Length(g(), s), 0u);
  EXPECT_EQ(stl::WString::Capacity(g(), s), 7u);
}

TEST_F(StdString, AppendOfItsOwnTextAndRepeatsAndFailedGrowth) {
  uint32_t s = Alloc(stl::kStringSize);
  stl::String::Init(g(), s);
  stl::String::Assign(g(), s, Narrow("abcdefghij"), 10);
  // The source lies inside the string's own buffer, so growth that freed the old buffer before
  // copying would read dead text.
  ASSERT_TRUE(stl::String::Append(g(), s, stl::String::Data(g(), s), 10));
  EXPECT_EQ(stl::ReadString(g(), s), "abcdefghijabcdefghij");
  ASSERT_TRUE(stl::String::AppendRepeated(g(), s, 3, '.'));
  EXPECT_EQ(stl::ReadString(g(), s), "abcdefghijabcdefghij...");
  // Made before the heap starts to fail, so that what fails is the string's own growth from 23 to
  // 123 characters.
  uint32_t more = Narrow(std::string(100, 'x'));
  heap().FailAll(true);
  EXPECT_FALSE(stl::String::Append(g(), s, more, 100));
  heap().FailAll(false);
  EXPECT_EQ(stl::ReadString(g(), s), "abcdefghijabcdefghij...") << "unchanged when it cannot grow";
  stl::String::Destroy(g(), s);
}

}  // namespace
}  // namespace qf::test
