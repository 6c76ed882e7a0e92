// The debug-hook notice: nothing while the flag is clear; else the image's text, printed as its
// own format, at the notice's place in text mode two.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "scenes/gameplay/debug_hook_notice.h"
#include "tests/core/support/text_draw_fixture.h"

namespace qf::test {
namespace {

class DebugHookNoticeTest : public TextDrawTest {
 protected:
  // The constants are planted with values that differ from each other, so a result shows which one
  // was read. The text object's address is read only after FrameGlobalsInit.
  DebugHookNoticeTest() {
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kOne, 0.75f);
    image().F32(addr::kScreenCentreX, 40.0f);
    image().F32(addr::kScreenHeight, 720.0f);
    image().F32(addr::kKernelFactor, 1.3f);
    FrameGlobalsInit(g());
    text_ = rex::LoadU32(base(), kGlobalTextObject);
    // Without a shadow each line queues a single node, which lets the tests count nodes as lines.
    T(text_).shadow = 0;
    const char16_t text[] = u"DEBUG HOOK";
    // The size includes the closing zero, which ends the text in the image.
    for (uint32_t i = 0; i < std::size(text); ++i)
      g().set_u16(kDebugHookNoticeText + 2 * i, text[i]);
  }
  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> out;
    for (uint32_t n = T(text_).nodesBegin; n < T(text_).nodesEnd; n += sizeof(TextNode)) {
      out.push_back(stl::WString::Read(g(), n + kTextNodeText));
    }
    return out;
  }
  uint32_t text_ = 0;
};

TEST_F(DebugHookNoticeTest, NothingWhileTheFlagIsClear) {
  rex::StoreU32(base(), kFrameTextFlags, 0u);
  DrawDebugHookNotice(g());
  EXPECT_TRUE(Texts().empty());
  // The low two bits hold the text mode: 0 here, 2 once the notice is drawn.
  EXPECT_EQ(rex::LoadU32(base(), kFrameTextFlags) & 3u, 0u);
}

TEST_F(DebugHookNoticeTest, TheNoticeLineAtItsPlaceInModeTwo) {
  g().set_u8(kDebugHookFlag, 1);
  DrawDebugHookNotice(g());
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0], u"DEBUG HOOK");
  EXPECT_EQ(rex::LoadU32(base(), kFrameTextFlags) & 3u, 2u);
  const auto& node = g().ref<TextNode>(T(text_).nodesBegin);
  EXPECT_EQ(node.anchorX, 40.0f);
  float h = GetTextLineHeight(g());
  // The line sits 1.3 line heights above the bottom: a height of 20 would give 720 - 26 = 694. The
  // fused form rounds once, and the exact comparison needs the same rounding.
  EXPECT_EQ(node.anchorY, std::fmaf(-h, 1.3f, 720.0f));
  float scale[2] = {g().f32(GetTextScale(g())), g().f32(GetTextScale(g()) + 4)};
  EXPECT_EQ(scale[0], 0.75f);
  EXPECT_EQ(scale[1], 0.75f);
}

}  // namespace
}  // namespace qf::test
