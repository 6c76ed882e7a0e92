/*
 * Checks how a UiSpriteTriple, one bar quad with two edge quads, is set up, animated, drawn and
 * destroyed. SetupVisuals sizes the quads and shows or hides them, the step slot grows the bar and
 * turns the colour cycle, and the draw slot queues the three quads when the visible flag is set.
 * Stepping does not depend on that flag, so a hidden triple goes on animating. The tests also read
 * guard words, which show that the triple uses zero points and a palette of its own.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/crt/crt.h"
#include "tests/ui/support/element_fixture.h"
#include "ui/elements/sprite_triple.h"
#include "ui/widgets/widget_constants.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

class SpriteTripleTest : public ElementTest {
 protected:
  GuestAddr NewTriple() {
    GuestAddr t = crt::OperatorNew(g(), sizeof(UiSpriteTriple));
    // With 0xA5 in the block beforehand, the zeros checked after construction must have been
    // written by Construct.
    for (uint32_t i = 0; i < sizeof(UiSpriteTriple); ++i) g().set_u8(t + i, 0xA5);
    EXPECT_EQ(UiSpriteTriple::Construct(g(), t), t);
    return t;
  }
  UiSpriteTriple& T(GuestAddr t) { return g().ref<UiSpriteTriple>(t); }
  void Step(GuestAddr t) { rex::CallVirtual<void>(g(), t, UiSpriteTriple::kSlotStepAnimation); }
  void Draw(GuestAddr t) { rex::CallVirtual<void>(g(), t, UiSpriteTriple::kSlotDraw); }
};

TEST_F(SpriteTripleTest, ANewTripleIsVisibleAtCycleZero) {
  GuestAddr t = NewTriple();
  EXPECT_EQ(T(t).cursorVisible, 1);
  EXPECT_EQ(T(t).cursorCycleFrame, 0);
  EXPECT_EQ(T(t).cursorCycleIndex, 0);
  EXPECT_EQ(T(t).cursorColourA.r, 0.0f);  // unset: read as zero
  EXPECT_EQ(T(t).cursorBar.header.layer, 5u);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), t, UiSpriteTriple::kSlotGetCursorVisible), 1u);
}

TEST_F(SpriteTripleTest, SetUpShownThenHidden) {
  GuestAddr t = NewTriple();
  // The bar is 10 wide and 24 high, and the last argument shows it. The edges stand half the width
  // to either side of kLayoutX, at -5 and +5.
  UiSpriteTriple::SetupVisuals(g(), t, 10.0f, 24.0f, 1);
  // This refers to guest memory itself, so the checks after the second SetupVisuals see the new
  // values without fetching the triple again.
  const UiSpriteTriple& s = T(t);
  for (const QuadSpriteC* e : {&s.cursorEdgeA, &s.cursorEdgeB}) {
    EXPECT_EQ(e->first.x, ui::kLayoutX - 5.0f);
    EXPECT_EQ(e->second.x, ui::kLayoutX + 5.0f);
    EXPECT_EQ(e->first.y, ui::kLayoutY);
    EXPECT_EQ(e->width, 1.0f);
    EXPECT_EQ(e->header.layer, kWidgetLayer);
    EXPECT_EQ(e->header.sortKey, kKeyEdge);
  }
  EXPECT_EQ(s.cursorBar.rectangle.scale.x, 1.0f);
  // Even a shown bar starts with no height; the step slot makes it grow.
  EXPECT_EQ(s.cursorBar.rectangle.scale.y, 0.0f);
  EXPECT_EQ(s.cursorBar.rectangle.size.y, 24.0f);
  EXPECT_EQ(s.cursorBar.header.colour[3], kPanelAlphaValue);
  EXPECT_EQ(s.cursorColourB.g, 1.0f);

  UiSpriteTriple::SetupVisuals(g(), t, 10.0f, 24.0f, 0);
  EXPECT_EQ(s.cursorBar.header.colour[3], 0.0f);
  EXPECT_EQ(s.cursorBar.rectangle.scale.x, 0.0f);
  for (const QuadSpriteC* e : {&s.cursorEdgeA, &s.cursorEdgeB}) {
    EXPECT_EQ(e->first.x, 0.0f);
    EXPECT_EQ(e->second.x, 0.0f);
    EXPECT_EQ(e->width, 0.0f);
    EXPECT_EQ(e->header.colour[3], 0.0f);
    EXPECT_EQ(e->header.layer, kWidgetLayer);  // layers and keys stay
    EXPECT_EQ(e->header.sortKey, kKeyEdge);
  }
  EXPECT_EQ(s.cursorColourA.r, 1.0f);
  EXPECT_EQ(s.cursorColourA.a, 1.0f);
  // The triple's own zero points, not the widgets'.
  EXPECT_EQ(g().u32(ui::kTripleZeroPointGuard), 3u);
  EXPECT_EQ(g().u32(ui::kZeroPointGuard), 0u);
}

TEST_F(SpriteTripleTest, TheBarGrowsBackAndTheColoursCycleShownOrNot) {
  GuestAddr t = NewTriple();
  UiSpriteTriple::SetupVisuals(g(), t, 100.0f, 20.0f, 1);
  UiSpriteTriple::SetBarScaleY(g(), t, 0.0f);
  T(t).cursorVisible = 0;
  // Both counters sit at their last value, so one step tests both wraps: frame 59 goes to 0, which
  // moves the index on from 4 to 0. The cycle therefore has five entries.
  T(t).cursorCycleFrame = 59;
  T(t).cursorCycleIndex = 4;
  Step(t);
  EXPECT_EQ(T(t).cursorBar.rectangle.scale.y, ui::kTripleGrowAddend);
  EXPECT_EQ(T(t).cursorCycleFrame, 0);
  EXPECT_EQ(T(t).cursorCycleIndex, 0);
  EXPECT_EQ(T(t).cursorColourA.r, 1.0f);  // red
  EXPECT_EQ(T(t).cursorColourA.g, 0.0f);
  EXPECT_EQ(T(t).cursorColourB.g, 1.0f);  // green
  EXPECT_EQ(T(t).cursorColourB.r, 0.0f);
  Step(t);
  // A step computes scale * factor + addend. From 0 the first step gives the addend alone, and the
  // second gives addend * factor + addend.
  EXPECT_FLOAT_EQ(T(t).cursorBar.rectangle.scale.y,
                  ui::kTripleGrowAddend * ui::kTripleGrowFactor + ui::kTripleGrowAddend);
  EXPECT_EQ(g().u32(ui::kTriplePaletteGuard), 1u);
  EXPECT_EQ(g().u32(ui::kCursorPaletteGuard), 0u);
  Draw(t);
  EXPECT_TRUE(Layer11().empty());

  rex::CallVirtual<void>(g(), t, UiSpriteTriple::kSlotSetCursorVisible, 1u);
  UiSpriteTriple::SetBarPosition(g(), t, 320.0f, 200.0f);
  Draw(t);
  EXPECT_EQ(Layer11().size(), 3u);
  EXPECT_EQ(T(t).cursorEdgeA.first.x, 270.0f);  // the bar's left edge, half of 100 left of x
  EXPECT_EQ(T(t).cursorEdgeA.second.x, 370.0f);
}

TEST_F(SpriteTripleTest, LayerAndOrderKeyGoToAllThreeQuads) {
  GuestAddr t = NewTriple();
  rex::CallVirtual<void>(g(), t, UiSpriteTriple::kSlotSetDrawLayer, 5u);
  // A negative key shows that the sign survives the virtual call and the store into the quads.
  rex::CallVirtual<void>(g(), t, UiSpriteTriple::kSlotSetOrderKey, -17);
  for (const QuadSpriteHeader* h :
       {&T(t).cursorBar.header, &T(t).cursorEdgeA.header, &T(t).cursorEdgeB.header}) {
    EXPECT_EQ(h->layer, 5u);
    EXPECT_EQ(h->sortKey, -17);
  }
}

TEST_F(SpriteTripleTest, DestroyKeepsOrFreesTheMemoryByItsFlag) {
  for (uint32_t flags : {0u, 1u}) {
    GuestAddr t = NewTriple();
    // Clearing the table pointer first gives the check below its meaning, since a non-zero value
    // must then come from the destroy call. It is read for flag 0 alone, because flag 1 has freed
    // the block.
    T(t).cursorBar.header.vtable = 0;
    EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), t, UiSpriteTriple::kSlotDestroy, flags), t);
    EXPECT_EQ(heap().BlockSize(t) != 0, flags == 0) << flags;
    if (flags == 0) {
      EXPECT_NE(T(t).cursorBar.header.vtable, 0u);  // the quad base table back
    }
  }
}

}  // namespace
}  // namespace qf::test
