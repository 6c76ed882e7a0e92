// The diagnostic overlay on the global text object: which sections print, where each line goes,
// its colour and the values it shows.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/core/support/text_draw_fixture.h"

namespace qf::test {
namespace {

// One whole unit in 16.16 fixed point.
constexpr int32_t kUnit = 65536;

class DiagnosticOverlayTest : public TextDrawTest {
 protected:
  struct Line {
    float x, y, green;
    std::string text;
    std::vector<double> numbers;  // the line's numeric fields, in order
  };

  DiagnosticOverlayTest() {
    image().F64(addr::kProfilerUnitScale, 1.0);
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(kDepthScale, 1.0f / 65536.0f);
    FrameGlobalsInit(g());
    text_ = rex::LoadU32(base(), kGlobalTextObject);
    T(text_).shadow = 0;  // one queued node a line
    scene_ = Alloc(sizeof(GamePlayScene));
    // 992 has its low three bits clear. Those bits turn on the sections tested here: 0x1 the view,
    // 0x2 the projection and 0x4 the flow.
    Switches().displaySwitches = 992u;
  }

  SystemSwitches& Switches() { return g().ref<SystemSwitches>(GetSystemSwitches(g())); }
  PlayWork& Work() { return g().ref<PlayWork>(GetPlayWork(g())); }

  std::vector<Line> Printed() {
    std::vector<Line> out;
    for (uint32_t n = T(text_).nodesBegin; n < T(text_).nodesEnd; n += sizeof(TextNode)) {
      const auto& node = g().ref<TextNode>(n);
      Line line{node.anchorX, node.anchorY, node.colour[1], {}, {}};
      // Cuts each character to one byte, which is enough for the plain text of this overlay.
      for (char16_t c : stl::WString::Read(g(), n + kTextNodeText)) line.text += char(c);
      std::istringstream words(line.text);
      for (std::string w; words >> w;) {
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        // Only a word that is a number to its last character counts, so labels drop out and the
        // tests depend on the values and their order, not on the wording.
        if (end != w.c_str() && *end == 0) line.numbers.push_back(v);
      }
      out.push_back(line);
    }
    return out;
  }
  static constexpr float kY0 = kDiagnosticTop + kDiagnosticTopMargin;

  uint32_t text_ = 0;
  GuestAddr scene_ = 0;
};

TEST_F(DiagnosticOverlayTest, TheDefaultSwitchesPrintNothingButResetTheTextModeAndScale) {
  rex::StoreU32(base(), kFrameTextFlags, 7u);
  GamePlayScene::DrawDiagnostics(g(), scene_);
  EXPECT_TRUE(Printed().empty());
  // The low three flag bits are cleared even when no section prints, as are both scales set.
  EXPECT_EQ(rex::LoadU32(base(), kFrameTextFlags) & 7u, 0u);
  EXPECT_EQ(rex::LoadF32(base(), GetTextScale(g())), kDiagnosticTextScale);
  EXPECT_EQ(rex::LoadF32(base(), GetTextScale(g()) + 4), kDiagnosticTextScale);
}

TEST_F(DiagnosticOverlayTest, ProjectionAndFlowSectionsAloneStartAtTheTopLine) {
  auto& scale = g().ref<ScaleRecord>(GetScaleRecord(g()));
  scale.viewX = 5;
  scale.viewY = -7;
  scale.viewZ = 9;
  auto& p = g().ref<GamePlayScene>(scene_).layerProjection;
  for (uint32_t k = 0; k < 3; ++k) {
    p.offsets[k] = qf::Vec2{1.25f + float(k), -2.5f};
    p.scales[k] = 0.5f * float(k + 1);
  }
  auto& gs = GameStateView(g());
  gs.stageEvent = 12;
  // 0x90 is -112 as a signed byte; the overlay must print it as 144.
  gs.scriptByte945 = int8_t(0x90);
  gs.sceneByte = 200;
  gs.scriptByte947 = 3;
  Switches().displaySwitches = 992u | 0x2 | 0x4;

  GamePlayScene::DrawDiagnostics(g(), scene_);
  const auto lines = Printed();
  ASSERT_EQ(lines.size(), 10u);
  const float height = GetTextLineHeight(g());
  ASSERT_GT(height, 0.0f);
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i].text);
    EXPECT_EQ(lines[i].x, kDiagnosticLeft);
    // With the view section off, the first heading takes the top line and no gap is left: line i
    // lies i line heights below it.
    EXPECT_FLOAT_EQ(lines[i].y, kY0 + height * float(i));
    // Five lines belong to each section: a heading, the view and three layers, then a heading, the
    // event and three bytes.
    const bool heading = i == 0 || i == 5;
    EXPECT_EQ(lines[i].green, heading ? kDiagnosticHeadingGreenBlue : 1.0f);
    if (heading) {
      EXPECT_TRUE(lines[i].numbers.empty());
    }
  }
  EXPECT_EQ(lines[1].numbers, (std::vector<double>{5, -7, 9}));
  for (uint32_t k = 0; k < 3; ++k) {
    ASSERT_EQ(lines[2 + k].numbers.size(), 3u);
    // The values have passed through printed decimals, hence the tolerance.
    EXPECT_NEAR(lines[2 + k].numbers[0], 1.25 + k, 1e-6);
    EXPECT_NEAR(lines[2 + k].numbers[1], -2.5, 1e-6);
    EXPECT_NEAR(lines[2 + k].numbers[2], 0.5 * (k + 1), 1e-6);
  }
  // The event number, then the flow bytes C, B and A, unsigned.
  EXPECT_EQ(lines[6].numbers, (std::vector<double>{12}));
  EXPECT_EQ(lines[7].numbers, (std::vector<double>{3}));
  EXPECT_EQ(lines[8].numbers, (std::vector<double>{200}));
  EXPECT_EQ(lines[9].numbers, (std::vector<double>{144}));
}

TEST_F(DiagnosticOverlayTest, TheViewSectionPrintsFloatsWholeUnitsAndDifferences) {
  // -0x18000 is -98304, and -98304 / 65536 is -1.5. The float line shows that, while the
  // whole-unit line rounds towards minus infinity and not towards zero.
  Work().centreX = -0x18000;  // -1.5: its whole-unit part rounds down to -2
  Work().heightY = 0x28000;
  Work().depthZ = 0;
  Work().edgeLeft = 10 * kUnit;       // the scroll mark
  Work().edgeRight = 31 * kUnit / 2;  // the scroll
  Work().scrollLeft = kUnit;          // script word A
  Work().scrollRight = -2 * kUnit;
  Work().depthMin = 7;       // script half A
  Work().depthMax = 0xFFFF;  // script half B, signed
  Work().count = 0;
  Switches().displaySwitches = 0x1;

  GamePlayScene::DrawDiagnostics(g(), scene_);
  const auto lines = Printed();
  ASSERT_EQ(lines.size(), 9u) << "two headings, seven value lines and no points";
  EXPECT_EQ(lines[0].green, kDiagnosticHeadingGreenBlue);
  EXPECT_EQ(lines[8].green, kDiagnosticHeadingGreenBlue);
  EXPECT_EQ(lines[1].numbers, (std::vector<double>{-1.5, 2.5, 0}));
  EXPECT_EQ(lines[2].numbers, (std::vector<double>{-2, 2, 0}));
  // The third number is the second less the first in whole units: 15.5 - 10 is 5.5 and prints as
  // 5, even on the line that shows the floats.
  EXPECT_EQ(lines[3].numbers, (std::vector<double>{10, 15.5, 5}));
  EXPECT_EQ(lines[4].numbers, (std::vector<double>{10, 15, 5}));
  EXPECT_EQ(lines[5].numbers, (std::vector<double>{1, -2, -3}));
  EXPECT_EQ(lines[6].numbers, (std::vector<double>{1, -2, -3}));
  // The second half comes first, and 0xFFFF is read as signed, hence -1 before 7.
  EXPECT_EQ(lines[7].numbers, (std::vector<double>{-1, 7}));
  // The heading of the point list is printed even when the count is 0.
  EXPECT_FLOAT_EQ(lines[8].y, kY0 + 8 * GetTextLineHeight(g()));
}

TEST_F(DiagnosticOverlayTest, PointLinesFollowTheCountUpToTheListsSixtyFour) {
  for (uint32_t i = 0; i < PlayWork::kMaxPoints; ++i) {
    Work().x[i] = int32_t(i) * kUnit;
    Work().h[i] = -int32_t(i) * kUnit / 2;
  }
  struct Case {
    uint8_t count;
    size_t points;
  };
  // The count is a byte and can exceed the list; 200 must stop at 64 points, which makes 73 lines.
  for (const Case& c : {Case{0, 0}, Case{3, 3}, Case{200, 64}}) {
    SCOPED_TRACE(int(c.count));
    Work().count = c.count;
    Switches().displaySwitches = 0x1;
    // Empties the text queue, or the lines of the case before would be counted again.
    T(text_).nodesEnd = T(text_).nodesBegin.get();
    GamePlayScene::DrawDiagnostics(g(), scene_);
    const auto lines = Printed();
    ASSERT_EQ(lines.size(), 9u + c.points);
    for (size_t i = 0; i < c.points; ++i) {
      const double n = double(i);
      // A point line shows its index, x and height in units: point 3 gives 3, 3 and -1.5.
      EXPECT_EQ(lines[9 + i].numbers, (std::vector<double>{n, n, -n / 2})) << i;
      EXPECT_EQ(lines[9 + i].green, 1.0f);
    }
  }
}

}  // namespace
}  // namespace qf::test
