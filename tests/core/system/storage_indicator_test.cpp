/*
 * Drives the storage indicator one frame at a time by setting its guest flags and hold word,
 * calling the update, then reading the text nodes it queued. The fixture stores the caption
 * pointers first, creates the indicator and keeps its text object's address. Tests share that
 * object, so each frame's nodes must be dropped before the next update.
 */
#include <gtest/gtest.h>

#include "core/storage/content_requests.h"
#include "core/system/service_overlays.h"
#include "platform/crt/std_string.h"
#include "tests/core/support/text_draw_fixture.h"

namespace qf::test {
namespace {

class StorageIndicatorTest : public TextDrawTest {
 protected:
  StorageIndicatorTest() {
    image().U32(0x82911E64, Wide(u"Saving"));  // save text, language 0
    image().U32(0x82911E80, Wide(u"Loading"));
    image().WideString(0x820024EC, u".");
    CreateStorageIndicator(g());
    text_ = g().u32(kStorageIndicatorText);
  }

  // One frame of the indicator: the texts it queued (shadow entries counted once).
  std::vector<std::u16string> Frame() {
    UpdateStorageIndicator(g());
    std::vector<std::u16string> out;
    auto& t = T(text_);
    for (uint32_t n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
      std::u16string s = stl::WString::Read(g(), n + kTextNodeText);
      // A text and its shadow are neighbouring nodes with equal strings, so comparing with the
      // last kept string is enough to fold them into one.
      if (out.empty() || out.back() != s) out.push_back(s);
    }
    t.nodesEnd = uint32_t(t.nodesBegin);  // drawn
    return out;
  }

  uint32_t text_ = 0;
};

TEST_F(StorageIndicatorTest, SaveTextIsHeldForSixtyFramesAfterAShortSave) {
  ASSERT_NE(text_, 0u);
  image().U32(kStorageIndicatorHold, 60);
  image().U8(kSaveInProgressFlag, 1);
  int shown = 0;
  for (int frame = 1; frame <= 100; ++frame) {
    // The hold runs down from the first frame, not from the end of the save: 10 frames with the
    // flag plus 50 without make 60. The remaining 40 frames check that it stops at 0.
    if (frame == 11) image().U8(kSaveInProgressFlag, 0);  // the save ended after 10 frames
    auto texts = Frame();
    if (!texts.empty() && texts.front() == u"Saving") ++shown;
  }
  EXPECT_EQ(shown, 60);
  EXPECT_EQ(g().s32(kStorageIndicatorHold), 0);
}

TEST_F(StorageIndicatorTest, DotsCycleWithTheFrameCounterAndSavingWinsOverLoading) {
  image().U8(kLoadInProgressFlag, 1);
  for (uint32_t frame = 1; frame <= 80; ++frame) {
    auto texts = Frame();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], u"Loading");
    // The counter is raised before drawing, so the first call sees 1. Calls 1 to 15 give one dot,
    // 16 to 31 two, 48 to 63 four, and 64 starts again at one.
    EXPECT_EQ(texts[1], std::u16string(((frame >> 4) & 3) + 1, u'.')) << frame;
  }
  image().U8(kSaveInProgressFlag, 1);
  EXPECT_EQ(Frame().front(), u"Saving");
}

TEST_F(StorageIndicatorTest, IdleDrawsNothingButCounts) {
  EXPECT_TRUE(Frame().empty());
  EXPECT_TRUE(Frame().empty());
  EXPECT_EQ(g().u32(kStorageIndicatorFrames), 2u);
  // Without its text object nothing happens at all.
  image().U32(kStorageIndicatorText, 0);
  image().U8(kSaveInProgressFlag, 1);
  image().U32(kStorageIndicatorHold, 5);
  UpdateStorageIndicator(g());
  EXPECT_EQ(g().u32(kStorageIndicatorFrames), 2u);
  EXPECT_EQ(g().s32(kStorageIndicatorHold), 5);
}

TEST_F(StorageIndicatorTest, FailedAllocationLeavesNoTextObject) {
  // The fixture has already stored a text object, so the second creation must overwrite that
  // pointer with 0 when it fails.
  heap().FailAll(true);
  CreateStorageIndicator(g());
  heap().FailAll(false);
  EXPECT_EQ(g().u32(kStorageIndicatorText), 0u);
}

}  // namespace
}  // namespace qf::test
