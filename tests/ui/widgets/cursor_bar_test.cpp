/*
 * Checks how a widget's cursor bar is drawn and how its two colours cycle through a palette. The
 * fixture builds a widget with a 200 by 20 frame, and the tests write the cycle's frame and step
 * straight into its fields, so a single draw reaches the case of interest. Each draw first
 * advances the cycle and then, for a visible cursor, places and registers the bar and its two edge
 * lines.
 */
#include <vector>

#include <gtest/gtest.h>

#include "tests/ui/support/widget_fixture.h"
#include "ui/widgets/widget_constants.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

class CursorBarTest : public WidgetTest {
 protected:
  CursorBarTest() {
    widget_ = NewWidget();
    Widget::SetupFrameVisuals(g(), widget_, 200.0f, 20.0f, 1);
    W(widget_).cursorBar.rectangle.scale.y = 1.0f;
  }
  void Draw() { Widget::DrawCursorBar(g(), widget_); }
  // Compares exactly, without a tolerance, and leaves out alpha, which the cycle does not touch.
  void ExpectRgb(const Vec4& c, const float (&rgb)[4]) {
    EXPECT_EQ(c.r, rgb[0]);
    EXPECT_EQ(c.g, rgb[1]);
    EXPECT_EQ(c.b, rgb[2]);
  }
  GuestAddr widget_ = 0;
  // Palette entries 2, 3, 5, 6, 7 of the UI colour table.
  static constexpr int kRed = 2, kGreen = 3, kYellow = 5, kMagenta = 6;
};

// Frame 59 is the last of a step and 4 the last step, so one draw takes both counters back to 0.
TEST_F(CursorBarTest, TheCycleWrapsToTheFirstColoursExactly) {
  Widget& w = W(widget_);
  w.cursorCycleFrame = 59;
  w.cursorCycleIndex = 4;
  Draw();
  EXPECT_EQ(w.cursorCycleFrame, 0);
  EXPECT_EQ(w.cursorCycleIndex, 0);
  ExpectRgb(w.cursorColourA, kUiColours[kRed]);
  ExpectRgb(w.cursorColourB, kUiColours[kGreen]);
  EXPECT_EQ(w.cursorColourA.a, 1.0f);  // alphas stay as set up
}

TEST_F(CursorBarTest, FrameTwentyNineBlendsHalfway) {
  Widget& w = W(widget_);
  w.cursorCycleFrame = 29;
  w.cursorCycleIndex = 1;
  Draw();
  const float t = 30 * ui::kFadeStep;
  auto lerp = [t](float a, float b) { return a * (1 - t) + b * t; };
  EXPECT_EQ(w.cursorCycleFrame, 30);
  // Each component checked differs between its two ends: A's red rises from 0 to 1 while B's green
  // falls from 1 to 0, so a swapped pair or a stuck blend shows.
  EXPECT_FLOAT_EQ(w.cursorColourA.r, lerp(kUiColours[kGreen][0], kUiColours[kYellow][0]));
  EXPECT_FLOAT_EQ(w.cursorColourB.g, lerp(kUiColours[kYellow][1], kUiColours[kMagenta][1]));
  EXPECT_FLOAT_EQ(w.cursorColourB.b, lerp(kUiColours[kYellow][2], kUiColours[kMagenta][2]));
}

TEST_F(CursorBarTest, TheEdgesRunAlongTheBarWithOppositeGradients) {
  Widget& w = W(widget_);
  w.cursorBar.rectangle.position.x = 640.0f;
  w.cursorBar.rectangle.position.y = 300.0f;
  w.cursorColourA.a = -1.0f;  // packs to the low byte of -255
  Draw();
  std::vector<uint32_t> layer = Layer11();
  EXPECT_EQ(layer, (std::vector<uint32_t>{widget_ + uint32_t(offsetof(Widget, cursorBar)),
                                          widget_ + uint32_t(offsetof(Widget, cursorEdgeA)),
                                          widget_ + uint32_t(offsetof(Widget, cursorEdgeB))}));
  const QuadVertex* c = w.cursorBar.vertex;
  EXPECT_EQ(w.cursorEdgeA.first.x, c[0].x);
  EXPECT_EQ(w.cursorEdgeA.first.y, c[0].y);
  EXPECT_EQ(w.cursorEdgeA.second.x, c[1].x);
  EXPECT_EQ(w.cursorEdgeA.second.y, c[0].y);
  // Edge B is moved back from corner 2 by its own line width.
  EXPECT_EQ(w.cursorEdgeB.first.y, c[2].y - w.cursorEdgeB.width);
  EXPECT_EQ(w.cursorEdgeB.second.x, c[1].x);
  EXPECT_EQ(float(c[1].x) - float(c[0].x), 200.0f);
  // Frame 1 of red towards green: each component times 255, truncated, its low byte.
  const uint32_t a = w.cursorEdgeA.vertex[0].colour, b = w.cursorEdgeA.vertex[1].colour;
  // The cast goes through a signed integer because converting a negative float straight to an
  // unsigned one is undefined; -255 then keeps its low byte, 0x01.
  auto byte = [](float v) { return uint32_t(int64_t(v * 255.0f)) & 0xFFu; };
  EXPECT_EQ(a, 0x01u << 24 | byte(w.cursorColourA.r) << 16 | byte(w.cursorColourA.g) << 8);
  // One of 60 frames leaves red at 59/60, and 250.75 truncates to 250.
  EXPECT_EQ(byte(w.cursorColourA.r), 250u);
  EXPECT_EQ(b >> 24, 0xFFu);
  EXPECT_EQ(w.cursorEdgeB.vertex[0].colour, b);
  EXPECT_EQ(w.cursorEdgeB.vertex[1].colour, a);
}

TEST_F(CursorBarTest, AHiddenCursorStillCyclesButRegistersNothing) {
  Widget& w = W(widget_);
  w.cursorVisible = 0;
  // Marker values that a draw of the edges would overwrite.
  w.cursorEdgeA.vertex[0].colour = 0x12345678u;
  w.cursorEdgeA.first.x = 5.0f;
  Draw();
  Draw();
  EXPECT_EQ(w.cursorCycleFrame, 2);
  EXPECT_TRUE(Layer11().empty());
  EXPECT_EQ(w.cursorEdgeA.vertex[0].colour, 0x12345678u);
  EXPECT_EQ(w.cursorEdgeA.first.x, 5.0f);
}

TEST_F(CursorBarTest, ThePaletteIsCopiedOnceAndTheBaseTableAnswersSlot13) {
  Draw();
  EXPECT_EQ(g().u32(ui::kCursorPaletteGuard) & 1u, 1u);
  EXPECT_EQ(g().ref<Vec4>(ui::kCursorPalette).r, 1.0f);
  // A later change of the UI colours does not reach the copy.
  image().Floats(kFullColour + 16 * kRed, {0.25f, 0.0f, 0.0f, 1.0f});
  // Forces the wrap, so the next draw takes red from the palette again: 1.0 from the copy, not the
  // new 0.25.
  W(widget_).cursorCycleFrame = 59;
  W(widget_).cursorCycleIndex = 4;
  Draw();
  EXPECT_EQ(W(widget_).cursorColourA.r, 1.0f);
  // The stand-alone cursor's copy has a guard of its own.
  EXPECT_EQ(g().u32(ui::kTriplePaletteGuard), 0u);

  // The plain widget's slot 13, once its word is in the image, is the colour cycle.
  GuestAddr word = NextFakeAddress();
  // The fixture leaves this slot zero, so it needs an address and a second class pass before the
  // virtual call can reach a routine.
  image().U32(Widget::kVTable + 4 * Widget::kSlotDrawActiveHook3, word);
  BindClasses();
  GuestAddr other = NewWidget();
  W(other).cursorVisible = 0;
  rex::CallVirtual<void>(g(), other, Widget::kSlotDrawActiveHook3);
  EXPECT_EQ(W(other).cursorCycleFrame, 1);
}

}  // namespace
}  // namespace qf::test
