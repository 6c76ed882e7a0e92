/*
 * Exercises a UiTextBoxList, a row of ten text boxes stored inside the list object, from adding a
 * text to destroying the row. Adding fills the next box, measures its text and sets a pending
 * state; UpdateAll then carries the boxes through opening, active, closing and closed, and the
 * draw slot places them side by side and queues their quads and text. The row's count and a box's
 * state are separate: a removed box leaves the count at once but goes on closing in later updates.
 * Several tests write state or alpha fields directly to reach a case or to see whether an update
 * touched them.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crt/crt.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/ui/support/element_fixture.h"
#include "ui/elements/text_box_list.h"
#include "ui/widgets/widget_constants.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

class TextBoxListTest : public ElementTest {
 protected:
  GuestAddr NewList() {
    GuestAddr l = Alloc(sizeof(UiTextBoxList));
    // The garbage fill exposes fields that Construct does not set, in the row as well as in the
    // boxes embedded in it.
    for (uint32_t i = 0; i < sizeof(UiTextBoxList); ++i) g().set_u8(l + i, 0xA5);
    EXPECT_EQ(UiTextBoxList::Construct(g(), l), l);
    return l;
  }
  UiTextBoxList& L(GuestAddr l) { return g().ref<UiTextBoxList>(l); }
  static GuestAddr BoxAt(GuestAddr l, int i) {
    // The boxes lie inside the list object, so box i is found by plain address arithmetic and
    // stays valid as long as the list does.
    return AddrOf(l, &UiTextBoxList::boxes) + uint32_t(i) * sizeof(UiTextBox);
  }
  UiTextBox& B(GuestAddr l, int i) { return g().ref<UiTextBox>(BoxAt(l, i)); }
  std::u16string Text(GuestAddr l, int i) {
    return stl::WString::Read(g(), AddrOf(BoxAt(l, i), &UiTextBox::text));
  }
  void Add(GuestAddr l, std::u16string_view s) {
    rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotAdd, Wide(s));
  }
  void UpdateAll(GuestAddr l, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotUpdateAll);
    }
  }
  float PanelAlpha(const UiTextBox& b) { return b.panelQuad.header.colour[3]; }
  float FrameAlpha(const UiTextBox& b) { return b.frameQuad.header.colour[3]; }
  float Scale(const UiTextBox& b) { return b.panelQuad.rectangle.scale.x; }
  // The label keeps its queued nodes between two guest addresses, so the byte distance divided by
  // the node size is their number; equal addresses mean none.
  uint32_t QueuedTexts(GuestAddr l, int i) {
    const TextObject& t = B(l, i).label;
    return (t.nodesEnd - t.nodesBegin) / uint32_t(sizeof(TextNode));
  }
  float SinA(float t) {
    return float(crt::Sin(g(), double(rex::ppc::MulS(ui::kTransitionAngle, t))));
  }
};

TEST_F(TextBoxListTest, ANewRowDrawsNothingAndTakesTenTexts) {
  GuestAddr l = NewList();
  EXPECT_EQ(L(l).count, 0);
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotDraw);
  EXPECT_TRUE(Layer11().empty());
  // Eleven texts, "a" to "k", go to a row of ten. Index 9 must still hold "j", which shows that
  // "k" was dropped and did not overwrite the last box.
  for (int i = 0; i < 11; ++i) Add(l, std::u16string(1, char16_t(u'a' + i)));
  EXPECT_EQ(L(l).count, 10);
  EXPECT_EQ(Text(l, 9), u"j");  // the eleventh was dropped
  EXPECT_EQ(B(l, 9).state.pending, kWidgetOpeningFromZero);
}

TEST_F(TextBoxListTest, BoxesLineUpFromTheRowStartEachCentredInItsAdvance) {
  GuestAddr l = NewList();
  Add(l, u"A");
  // The three ways to add differ in the state they request: Add opens with an animation, AddShown
  // goes straight to active, and AddHidden goes straight to closed.
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotAddShown, Wide(u"B"));
  UiTextBoxList::AddHidden(g(), l, Wide(u""));
  EXPECT_EQ(B(l, 1).state.pending, kWidgetActive);
  EXPECT_EQ(B(l, 2).state.pending, kWidgetClosed);
  const float widths[] = {TestFont::kAdvanceA, TestFont::kAdvanceB, 0.0f};
  for (int i = 0; i < 3; ++i) {
    // The empty third text has width 0 but still gets its padding and gap, so a hidden box takes
    // up room in the row.
    EXPECT_EQ(B(l, i).frameQuad.rectangle.size.x, ui::kTextBoxPadX + widths[i]) << i;
    EXPECT_EQ(B(l, i).panelQuad.rectangle.size.y, ui::kTextBoxPadY + TestFont::kLineSpacing);
    EXPECT_EQ(B(l, i).advance, ui::kTextBoxGap + ui::kTextBoxPadX + widths[i]) << i;
  }
  // Positions are checked after this call because drawing lays out the row. A box is centred in
  // its advance: the first is at kTextBoxRowX + a / 2, and the next starts at kTextBoxRowX + a.
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotDraw);
  float x = ui::kTextBoxRowX;
  for (int i = 0; i < 3; ++i) {
    float a = B(l, i).advance;
    EXPECT_EQ(B(l, i).position.x, x + a / 2) << i;
    EXPECT_EQ(B(l, i).position.y, ui::kTextBoxRowY) << i;
    x += a;
  }
  // Boxes never filled (advance 0) stand where the row ends and draw nothing.
  EXPECT_EQ(B(l, 3).position.x, x);
  EXPECT_TRUE(Layer11().empty());  // all three still in state 0 until an update
}

TEST_F(TextBoxListTest, AnOpeningTakesThirteenFramesAndShowsTheTextOnlyOnceOpen) {
  GuestAddr l = NewList();
  Add(l, u"A");
  UpdateAll(l);
  const UiTextBox& b = B(l, 0);
  EXPECT_EQ(b.state.current, kWidgetOpeningFromZero);
  // After the first update both alphas are still exactly 0, while the scale has already left its
  // start value.
  EXPECT_EQ(PanelAlpha(b), 0.0f);
  EXPECT_EQ(FrameAlpha(b), 0.0f);
  EXPECT_FLOAT_EQ(Scale(b), 1.0f - SinA(1.0f));
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotDraw);
  EXPECT_EQ(Layer11().size(), 2u);  // the backdrop and the frame, no text yet
  EXPECT_EQ(QueuedTexts(l, 0), 0u);
  // With the first update these make twelve, one short of the end, so the box must still be
  // opening.
  UpdateAll(l, 11);
  EXPECT_EQ(b.state.current, kWidgetOpeningFromZero);
  UpdateAll(l);  // the 13th frame: the end values, and Active in the same frame
  EXPECT_EQ(b.state.current, kWidgetActive);
  EXPECT_EQ(PanelAlpha(b), WidgetTest::kPanelAlphaValue);
  EXPECT_EQ(FrameAlpha(b), 1.0f);
  EXPECT_EQ(Scale(b), 1.0f);
  EXPECT_EQ(b.frameQuad.rectangle.scale.y, 1.0f);
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotDraw);
  ASSERT_GT(QueuedTexts(l, 0), 0u);  // the text (after its shadow copy, when it has one)
  // nodesEnd points just past the last node, so the newest one starts one node size before it.
  const TextNode& node = g().ref<TextNode>(b.label.nodesEnd - uint32_t(sizeof(TextNode)));
  EXPECT_EQ(stl::WString::Read(g(), b.label.nodesEnd - uint32_t(sizeof(TextNode)) + kTextNodeText),
            u"A");
  EXPECT_EQ(node.flags, kTextAlignCentre | kTextCentreVertically);
  EXPECT_EQ(node.anchorX, b.position.x);
}

TEST_F(TextBoxListTest, ReopeningStartsFromThePresetScale) {
  GuestAddr l = NewList();
  Add(l, u"A");
  // This replaces the opening that Add requested, as no update has run yet. The blend then starts
  // from kPresetStartScale instead of 0, which adds the second term below.
  UiTextBox::RequestState2(g(), BoxAt(l, 0));
  UpdateAll(l);
  EXPECT_FLOAT_EQ(Scale(B(l, 0)), (1.0f - SinA(1.0f)) + ui::kPresetStartScale * SinA(1.0f));
  // Open boxes refuse both openings.
  UpdateAll(l, 13);
  ASSERT_EQ(B(l, 0).state.current, kWidgetActive);
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotReopenAll);
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotOpenAll);
  EXPECT_EQ(B(l, 0).state.pending, kWidgetActive);
}

TEST_F(TextBoxListTest, ClosingIsRefusedFromStateFourOnAndStartsFromFullElsewhere) {
  GuestAddr l = NewList();
  Add(l, u"A");
  GuestAddr box = BoxAt(l, 0);
  UiTextBox& b = B(l, 0);
  // States -1 to 3 accept the close request and get kWidgetClosing as pending; 4, 5 and 7 keep
  // what they had. The test is thus a comparison with 4, not a list of known states.
  for (int16_t state : {-1, 0, 1, 2, 3, 4, 5, 7}) {
    b.state.current = state;
    b.state.pending = state;
    UiTextBox::RequestState4(g(), box);
    EXPECT_EQ(b.state.pending, state >= 4 ? state : int16_t(kWidgetClosing)) << state;
  }
  b.state.current = kWidgetActive;
  b.state.pending = kWidgetClosing;
  // The first closing frame overwrites this value with the full panel alpha, so closing does not
  // carry on from what was visible.
  b.panelQuad.header.colour[3] = 0.1f;  // whatever is on screen
  UpdateAll(l);
  EXPECT_EQ(PanelAlpha(b), WidgetTest::kPanelAlphaValue);
  EXPECT_EQ(FrameAlpha(b), 1.0f);
  EXPECT_FLOAT_EQ(Scale(b), SinA(1.0f));
  UpdateAll(l, 12);
  EXPECT_EQ(b.state.current, kWidgetClosed);
  EXPECT_EQ(PanelAlpha(b), 0.0f);
  EXPECT_EQ(Scale(b), 0.0f);
  // Closed boxes are still registered, with both alphas 0.
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotDraw);
  EXPECT_EQ(Layer11().size(), 2u);
}

TEST_F(TextBoxListTest, StatesOutsideTheProtocolRunNothing) {
  GuestAddr l = NewList();
  GuestAddr box = BoxAt(l, 0);
  for (int16_t state : {int16_t(0), int16_t(6), int16_t(-1)}) {
    B(l, 0).state.pending = state;
    // The value 0.3 is a marker: if it is unchanged after UpdateState, no state code wrote the
    // alpha. The return value is still 1.
    B(l, 0).panelQuad.header.colour[3] = 0.3f;
    EXPECT_EQ(UiTextBox::UpdateState(g(), box), 1u) << state;
    EXPECT_EQ(PanelAlpha(B(l, 0)), 0.3f) << state;
  }
}

TEST_F(TextBoxListTest, ActiveThenHiddenInOneFrameEndsHiddenAndHidingTwiceEntersOnce) {
  GuestAddr l = NewList();
  Add(l, u"A");
  GuestAddr box = BoxAt(l, 0);
  UiTextBox::RequestState3(g(), box);
  UiTextBox::ForceState5(g(), box);
  UpdateAll(l);
  EXPECT_EQ(B(l, 0).state.current, kWidgetClosed);
  EXPECT_EQ(PanelAlpha(B(l, 0)), 0.0f);
  // Closing had set this alpha to 0. Planting 0.3 reveals whether the second hide runs the entry
  // code again, since that would reset it.
  B(l, 0).panelQuad.header.colour[3] = 0.3f;
  UiTextBox::ForceState5(g(), box);
  UpdateAll(l);
  EXPECT_EQ(PanelAlpha(B(l, 0)), 0.3f);  // state 5 is not entered again
}

TEST_F(TextBoxListTest, AnAddAfterRemoveLastReusesTheClosingBoxFromAFreshEntry) {
  GuestAddr l = NewList();
  Add(l, u"A");
  Add(l, u"B");
  UpdateAll(l, 13);
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotRemoveLast);
  // The count drops at once, while box 1 stays in memory and plays its closing.
  EXPECT_EQ(L(l).count, 1);
  EXPECT_EQ(B(l, 1).state.pending, kWidgetClosing);
  UpdateAll(l, 3);
  ASSERT_EQ(B(l, 1).state.current, kWidgetClosing);
  Add(l, u"AB");
  EXPECT_EQ(L(l).count, 2);
  EXPECT_EQ(Text(l, 1), u"AB");
  // Add puts the half-closed box back to idle, so the next update enters the opening afresh, with
  // a full frame total and alpha 0, and does not continue from the closing values.
  EXPECT_EQ(B(l, 1).state.current, kWidgetIdle);
  UpdateAll(l);
  EXPECT_EQ(B(l, 1).state.current, kWidgetOpeningFromZero);
  EXPECT_EQ(B(l, 1).transitionFrames.total, kAnimationFrames);
  EXPECT_EQ(PanelAlpha(B(l, 1)), 0.0f);
  // An empty row removes nothing.
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotRemoveLast);
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotRemoveLast);
  // Two texts were left, so the third removal meets an empty row and must leave the count at 0,
  // not -1.
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotRemoveLast);
  EXPECT_EQ(L(l).count, 0);
}

TEST_F(TextBoxListTest, ClearHidesOnlyTheBoxesInUseAndEmptiesTheRow) {
  GuestAddr l = NewList();
  for (auto s : {u"A", u"B", u"AB"}) Add(l, s);
  UpdateAll(l, 13);
  // The row now counts two boxes while the third is closing, so Clear hides boxes 0 and 1 and
  // leaves box 2 alone.
  UiTextBoxList::RemoveLast(g(), l);
  UpdateAll(l, 2);
  UiTextBoxList::Clear(g(), l);
  EXPECT_EQ(L(l).count, 0);
  UpdateAll(l);
  for (int i : {0, 1}) {
    EXPECT_EQ(B(l, i).state.current, kWidgetClosed) << i;
    EXPECT_EQ(PanelAlpha(B(l, i)), 0.0f) << i;
  }
  EXPECT_EQ(B(l, 2).state.current, kWidgetClosing);  // it finishes its closing
  // Box 2 has had two updates before Clear and one after it; ten more make the thirteen that a
  // closing needs.
  UpdateAll(l, 10);
  EXPECT_EQ(B(l, 2).state.current, kWidgetClosed);
}

TEST_F(TextBoxListTest, TheLayerGoesToAllThirtyDrawablesAndTheOrderKeysStay) {
  GuestAddr l = NewList();
  Add(l, u"A");
  rex::CallVirtual<void>(g(), l, UiTextBoxList::kSlotSetDrawLayer, 7u);
  // The loop covers ten boxes with three drawables apiece, although one box has a text, so boxes
  // filled later already have the right layer.
  for (int i = 0; i < UiTextBoxList::kBoxes; ++i) {
    const UiTextBox& b = B(l, i);
    EXPECT_EQ(b.label.layer, 7u) << i;
    EXPECT_EQ(b.panelQuad.header.layer, 7u) << i;
    EXPECT_EQ(b.frameQuad.header.layer, 7u) << i;
    EXPECT_EQ(b.label.sortKey, kKeyText) << i;
    EXPECT_EQ(b.panelQuad.header.sortKey, kKeyPanel) << i;
    EXPECT_EQ(b.frameQuad.header.sortKey, kKeyFrame) << i;
  }
}

TEST_F(TextBoxListTest, DestroyingTheRowFreesTheLongTexts) {
  GuestAddr l = NewList();
  Add(l, u"a longer text");
  GuestAddr block = B(l, 0).text.heap_text;
  // The text must have outgrown the inline buffer here; otherwise the capacity check after
  // Destruct would hold without any work done.
  ASSERT_GT(B(l, 0).text.capacity, stl::WString::kInline);
  UiTextBoxList::Destruct(g(), l);
  EXPECT_EQ(B(l, 0).text.capacity, stl::WString::kInline);
  EXPECT_EQ(L(l).vtable, UiTextBoxList::kVTable);
  EXPECT_NE(block, 0u);
}

}  // namespace
}  // namespace qf::test
