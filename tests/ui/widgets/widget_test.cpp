#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/ui/support/widget_fixture.h"
#include "world/display/display_object.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

float PanelAlpha(const Widget& w) {
  return w.panelQuad.header.colour[3];
}
float FrameAlpha(const Widget& w) {
  return w.frameQuad.header.colour[3];
}
float Scale(const Widget& w) {
  return w.panelQuad.rectangle.scale.x;
}

// Reached by guest calls at its address: only the x of the element's position changes.
TEST_F(WidgetTest, SetPrimaryVec2XStoresThePositionsXAlone) {
  GuestAddr element = Alloc(sizeof(DisplayObject));
  g().ref<DisplayObject>(element).position.x = 1.0f;
  g().ref<DisplayObject>(element).position.y = 2.0f;
  rex::CallGuest<void>(g(), SetPrimaryVec2XAddress, element, 3.5f);
  EXPECT_EQ(g().ref<DisplayObject>(element).position.x, 3.5f);
  EXPECT_EQ(g().ref<DisplayObject>(element).position.y, 2.0f);
  EXPECT_EQ(g().ref<DisplayObject>(element).scale.x, 0.0f);
}

TEST_F(WidgetTest, ConstructionGivesTheDefaultsAndDrawsNothingVisible) {
  GuestAddr a = NewWidget();
  Widget& w = W(a);
  EXPECT_EQ(w.vtable, Widget::kVTable);
  EXPECT_EQ(w.state.current, 0);
  EXPECT_EQ(w.state.first, 1);
  EXPECT_EQ(w.transitionFrames.table, addr::kDefaultCallbackTable);
  EXPECT_EQ(w.transitionFrames.count, 0);
  EXPECT_EQ(w.selectedIndex, 0);
  EXPECT_EQ(w.closedByBack | w.closedByAltBack | w.closedByAccept | w.closedFlag, 0);
  EXPECT_EQ(w.inputEnabled, 1);
  EXPECT_EQ(w.acceptMask, 0x401000u);
  EXPECT_EQ(w.backMask, 0x802000u);
  EXPECT_EQ(w.altBackMask, 0u);
  EXPECT_EQ(w.claimUiPadOnActivate, 1);
  EXPECT_EQ(w.pulseTimer, 1.0f);
  EXPECT_EQ(w.visible, 1);
  EXPECT_EQ(w.cursorVisible, 1);
  EXPECT_EQ(w.panelImageEnabled, 0);
  EXPECT_EQ(w.baseAlpha, kPanelAlphaValue);
  EXPECT_EQ(w.position.x, ui::kLayoutX);
  EXPECT_EQ(w.position.y, ui::kLayoutY);
  EXPECT_EQ(w.width, 0.0f);
  EXPECT_EQ(w.cursorCycleFrame, 0);
  // Everything of the widget on the UI layer, in its order inside it; the panel and the frame
  // invisible until a state is entered.
  EXPECT_EQ(w.primaryText.layer, kWidgetLayer);
  EXPECT_EQ(w.secondaryText.sortKey, kKeyText);
  EXPECT_EQ(w.secondaryText.shadow, 1);
  EXPECT_EQ(w.panelQuad.header.layer, kWidgetLayer);
  EXPECT_EQ(w.panelQuad.header.sortKey, kKeyPanel);
  EXPECT_EQ(w.frameQuad.header.sortKey, kKeyFrame);
  EXPECT_EQ(w.panelImage.base.sortKey, kKeyPanel);
  EXPECT_EQ(w.panelImage.base.layer, kWidgetLayer);
  EXPECT_EQ(PanelAlpha(w), 0.0f);
  EXPECT_EQ(FrameAlpha(w), 0.0f);
  EXPECT_EQ(Scale(w), 0.0f);
  EXPECT_EQ(w.frameQuad.rectangle.scale.y, 0.0f);
  EXPECT_EQ(w.panelQuad.rectangle.pivot.x, 0.5f);
  EXPECT_EQ(w.frameQuad.width, 1.0f);
  EXPECT_EQ(w.panelImage.base.colourA[0], ui::kImageGrey);
  EXPECT_EQ(w.panelImage.base.colourA[3], 0.0f);
  EXPECT_EQ(w.panelQuad.rectangle.position.x, ui::kLayoutX);  // the shared origin
  // The listener reads the physical pad and its set-up flag is back at rest.
  EXPECT_EQ(w.input.source, kListenerSourcePad);
  EXPECT_EQ(w.input.frozenWithGame, 0);

  // In Idle an update runs no operation; only the timers move.
  Update(a);
  EXPECT_EQ(CallCount(on_activated_) + CallCount(update_active_), 0u);
  EXPECT_EQ(w.state.current, 0);
  EXPECT_EQ(w.state.first, 0);
  EXPECT_EQ(w.pulseTimer, rex::ppc::SubS(1.0f, ui::kPulseStep));
  Widget::Destruct(g(), a);
}

// Requests made from a given state: what is pending afterwards and whether the result flags and
// the pulse were reset.
TEST_F(WidgetTest, RequestsFollowTheTransitionTable) {
  struct Case {
    int16_t from;
    void (*request)(rex::Guest, GuestAddr);
    int16_t pending;
    bool refused;
  };
  const Case cases[] = {
      {kWidgetIdle, &Widget::RequestState1, kWidgetOpeningFromZero, false},
      {kWidgetClosed, &Widget::RequestState2, kWidgetOpeningFromPreset, false},
      {kWidgetActive, &Widget::RequestState1, kWidgetActive, true},
      {kWidgetActive, &Widget::RequestState2, kWidgetActive, true},
      {kWidgetActive, &Widget::RequestState3, kWidgetActive, false},
      {kWidgetOpeningFromZero, &Widget::RequestState4, kWidgetClosing, false},
      {kWidgetClosed, &Widget::ForceState5, kWidgetClosed, false},
  };
  GuestAddr a = NewWidget();
  Widget& w = W(a);
  for (const Case& c : cases) {
    w.state.current = c.from;
    w.state.pending = c.from;
    w.state.first = 0;
    w.closedByBack = w.closedByAccept = w.closedFlag = 1;
    w.pulseTimer = 0.25f;
    c.request(g(), a);
    EXPECT_EQ(w.state.pending, c.pending) << c.from << " -> " << c.pending;
    EXPECT_EQ(w.closedByAccept, c.refused ? 1 : 0) << c.from << " -> " << c.pending;
    EXPECT_EQ(w.closedFlag, c.refused ? 1 : 0);
    EXPECT_EQ(w.pulseTimer, c.refused ? 0.25f : 1.0f);
    EXPECT_EQ(w.state.first, c.request == &Widget::ForceState5 ? 1 : 0);
  }
  for (int16_t s : {-1, 0, 1, 2, 3, 4, 5, 6, 7}) {
    w.state.current = s;
    EXPECT_EQ(Widget::IsInStates1To3(g(), a), s >= 1 && s <= 3 ? 1u : 0u) << s;
  }
}

TEST_F(WidgetTest, OpeningRunsThirteenFramesAndEndsActiveInTheSameFrame) {
  g().set_u32(kUiPadWord, 0x102);
  GuestAddr a = NewWidget();
  Widget& w = W(a);
  Widget::RequestState1(g(), a);
  Update(a);
  float s = rex::ppc::RoundSingle(crt::Sin(g(), double(ui::kTransitionAngle)));
  EXPECT_EQ(w.state.current, kWidgetOpeningFromZero);
  EXPECT_EQ(PanelAlpha(w), 0.0f);
  EXPECT_EQ(FrameAlpha(w), 0.0f);
  EXPECT_EQ(Scale(w), rex::ppc::SubS(1.0f, s));
  EXPECT_EQ(w.transitionFrames.count, 11);  // lowered after the state operation
  for (int frame = 2; frame <= 12; ++frame) Update(a);
  EXPECT_EQ(w.state.current, kWidgetOpeningFromZero);
  float s12 = rex::ppc::RoundSingle(
      crt::Sin(g(), double(rex::ppc::MulS(ui::kTransitionAngle, rex::ppc::DivS(1.0f, 12.0f)))));
  EXPECT_EQ(Scale(w), rex::ppc::SubS(1.0f, s12));  // t = 1/12
  Update(a);  // frame 13: t = 0, the final values, and Active in the same frame
  EXPECT_EQ(w.state.current, kWidgetActive);
  EXPECT_EQ(PanelAlpha(w), kPanelAlphaValue);
  EXPECT_EQ(FrameAlpha(w), 1.0f);
  EXPECT_EQ(Scale(w), 1.0f);
  EXPECT_EQ(w.frameQuad.rectangle.scale.y, 1.0f);
  EXPECT_EQ(CallCount(on_activated_), 1u);
  EXPECT_EQ(CallCount(update_active_), 1u);
  EXPECT_EQ(w.input.memberIndex, 2);  // the UI pad word's low byte

  // A request for Active while Active clears the flags but does not enter it again.
  w.closedByAccept = 1;
  Widget::RequestState3(g(), a);
  Update(a);
  EXPECT_EQ(w.closedByAccept, 0);
  EXPECT_EQ(CallCount(on_activated_), 1u);
  EXPECT_EQ(CallCount(update_active_), 2u);
}

TEST_F(WidgetTest, OpeningFromThePresetStartsAtThePresetScale) {
  GuestAddr a = NewWidget();
  Widget::RequestState2(g(), a);
  Update(a);
  float s = rex::ppc::RoundSingle(crt::Sin(g(), double(ui::kTransitionAngle)));
  EXPECT_EQ(Scale(W(a)), std::fmaf(ui::kPresetStartScale, s, rex::ppc::SubS(1.0f, s)));
}

TEST_F(WidgetTest, StateThreeAtOnceThenBackClosesKeepingTheFlags) {
  GuestAddr a = NewWidget();
  Widget& w = W(a);
  Widget::RequestState4(g(), a);
  Widget::RequestState3(g(), a);  // the last request before the update wins
  Update(a);
  EXPECT_EQ(w.state.current, kWidgetActive);
  EXPECT_EQ(PanelAlpha(w), kPanelAlphaValue);
  EXPECT_EQ(Scale(w), 1.0f);

  w.altBackMask = 0x4000;
  w.input.pad.pressed = 0x4000;
  EXPECT_EQ(Widget::PollBackInput(g(), a), 0u);
  EXPECT_EQ(w.state.pending, kWidgetClosing);
  Update(a);
  EXPECT_EQ(w.state.current, kWidgetClosing);
  EXPECT_EQ(PanelAlpha(w), kPanelAlphaValue);  // t = 1: closing starts from full
  EXPECT_EQ(w.closedByBack, 1);
  EXPECT_EQ(w.closedByAltBack, 1);
  for (int frame = 2; frame <= 13; ++frame) Update(a);
  EXPECT_EQ(w.state.current, kWidgetClosed);
  EXPECT_EQ(Scale(w), 0.0f);
  EXPECT_EQ(PanelAlpha(w), 0.0f);
  EXPECT_EQ(FrameAlpha(w), 0.0f);
  EXPECT_EQ(w.closedByBack, 1);
  EXPECT_EQ(w.closedByAltBack, 1);
  EXPECT_EQ(w.closedFlag, 1);

  // Forcing Closed while Closed runs its entry again.
  Widget::ForceState5(g(), a);
  EXPECT_EQ(w.closedFlag, 0);
  Update(a);
  EXPECT_EQ(w.closedFlag, 1);

  // States outside 0 to 5 run nothing.
  for (int16_t s : {7, -1}) {
    w.state.current = s;
    w.state.pending = s;
    EXPECT_EQ(Widget::UpdateState(g(), a), 1u) << s;
  }
}

TEST_F(WidgetTest, PollsReadThePressedBitsThroughTheInputGate) {
  struct Case {
    uint32_t pressed, altMask;
    uint8_t enabled;
    uint32_t accept, back;  // results
    uint8_t byBack, byAlt, byAccept;
  };
  const Case cases[] = {
      {0x1000, 0, 1, 0, 1, 0, 0, 1},           // A accepts
      {0x400000, 0, 1, 0, 1, 0, 0, 1},         // START accepts
      {0x2000, 0, 1, 1, 0, 1, 0, 0},           // B goes back
      {0x800000, 0x800000, 1, 1, 0, 1, 1, 0},  // BACK in both masks
      {0x2000, 0x800000, 1, 1, 0, 1, 0, 0},    // an alt mask that is not pressed
      {0x3000, 0, 0, 1, 1, 0, 0, 0},           // input disabled: nothing seen
      {0x4000, 0, 1, 1, 1, 0, 0, 0},           // X: neither
  };
  GuestAddr a = NewWidget();
  Widget& w = W(a);
  for (const Case& c : cases) {
    w.closedByBack = w.closedByAltBack = w.closedByAccept = 0;
    w.state.pending = kWidgetActive;
    w.altBackMask = c.altMask;
    Widget::SetInputEnabled(g(), a, c.enabled);
    w.input.pad.pressed = c.pressed;
    EXPECT_EQ(Widget::GetPadPressedBits(g(), a), c.enabled ? c.pressed : 0u);
    EXPECT_EQ(Widget::PollAcceptInput(g(), a), c.accept) << std::hex << c.pressed;
    EXPECT_EQ(Widget::PollBackInput(g(), a), c.back) << std::hex << c.pressed;
    EXPECT_EQ(w.closedByBack, c.byBack) << std::hex << c.pressed;
    EXPECT_EQ(w.closedByAltBack, c.byAlt) << std::hex << c.pressed;
    EXPECT_EQ(w.closedByAccept, c.byAccept) << std::hex << c.pressed;
    EXPECT_EQ(w.state.pending, c.accept && c.back ? kWidgetActive : kWidgetClosing);
  }
}

TEST_F(WidgetTest, PulseRunsDownAndWrapsToOne) {
  GuestAddr a = NewWidget();
  Widget& w = W(a);
  std::vector<float> seen;
  float expected = 1.0f;
  for (int frame = 0; frame < 40; ++frame) {
    Update(a);
    float next = rex::ppc::SubS(expected, ui::kPulseStep);
    expected = next < ui::kPulseFloor ? 1.0f : next;
    ASSERT_EQ(w.pulseTimer, expected) << frame;
    seen.push_back(w.pulseTimer);
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), 1.0f), seen.end());
}

TEST_F(WidgetTest, CursorBarShownThenHidden) {
  GuestAddr a = NewWidget();
  Widget& w = W(a);
  Widget::SetupFrameVisuals(g(), a, 200.0f, 30.0f, 1);
  EXPECT_EQ(w.cursorBar.header.sortKey, kKeyBar);
  EXPECT_EQ(w.cursorBar.header.colour[3], kPanelAlphaValue);
  EXPECT_EQ(w.cursorBar.rectangle.scale.x, 1.0f);
  EXPECT_EQ(w.cursorBar.rectangle.scale.y, 0.0f);  // no height until shown full
  EXPECT_EQ(w.cursorBar.rectangle.size.x, 200.0f);
  for (const QuadSpriteC* e : {&w.cursorEdgeA, &w.cursorEdgeB}) {
    EXPECT_EQ(e->header.sortKey, kKeyEdge);
    EXPECT_EQ(e->first.x, ui::kLayoutX - 100.0f);
    EXPECT_EQ(e->second.x, ui::kLayoutX + 100.0f);
    EXPECT_EQ(e->width, 1.0f);
  }
  Widget::ShowCursorBarFull(g(), a);
  EXPECT_EQ(w.cursorBar.rectangle.scale.y, 1.0f);

  w.cursorColourA.r = 0.5f;
  Widget::SetupFrameVisuals(g(), a, 200.0f, 30.0f, 0);
  EXPECT_EQ(w.cursorBar.header.colour[3], 0.0f);
  EXPECT_EQ(w.cursorBar.rectangle.scale.y, 0.0f);
  for (const QuadSpriteC* e : {&w.cursorEdgeA, &w.cursorEdgeB}) {
    EXPECT_EQ(e->header.colour[3], 0.0f);
    EXPECT_EQ(e->first.x, 0.0f);
    EXPECT_EQ(e->second.x, 0.0f);
    EXPECT_EQ(e->width, 0.0f);
  }
  EXPECT_EQ(w.cursorColourA.r, 1.0f);
  EXPECT_EQ(w.cursorColourB.a, 1.0f);
}

TEST_F(WidgetTest, PanelPlacementPadAndLayer) {
  GuestAddr a = NewWidget();
  Widget& w = W(a);
  w.position.x = 100.0f;
  UiQuadPairUpdate(g(), a, 300.0f, 120.0f, 3);
  EXPECT_EQ(w.panelQuad.rectangle.position.x, 100.0f);
  EXPECT_EQ(w.frameQuad.rectangle.size.y, 120.0f);
  EXPECT_EQ(w.width, 300.0f);
  EXPECT_EQ(w.input.memberIndex, 3);
  // Entering Active takes the pad back from the UI pad word.
  g().set_u32(kUiPadWord, 1);
  Widget::RequestState3(g(), a);
  Update(a);
  EXPECT_EQ(w.input.memberIndex, 1);

  rex::CallVirtual<void>(g(), a, Widget::kSlotSetDrawLayer, 14u);
  EXPECT_EQ(w.primaryText.layer, 14u);
  EXPECT_EQ(w.panelImage.base.layer, 14u);
  EXPECT_EQ(w.frameQuad.header.layer, 14u);
  EXPECT_EQ(w.cursorBar.header.layer, 5u);  // the bar keeps its layer
}

// The menus' row height: the font's line spacing times the primary text's horizontal scale (not
// its vertical one); without a font 0.
TEST_F(WidgetTest, ScaledLineHeightUsesTheHorizontalScale) {
  GuestAddr a = NewWidget();
  W(a).primaryText.scaleX = 1.5f;
  W(a).primaryText.scaleY = 4.0f;
  EXPECT_EQ(GetScaledTextLineHeight(g(), a), 1.5f * TestFont::kLineSpacing);
  W(a).primaryText.font = 3;  // no font there
  EXPECT_EQ(GetScaledTextLineHeight(g(), a), 0.0f);
}

// An Active widget whose UpdateActive is not built answers 0 without asking for a state: the
// update stops for the frame with one log line instead of spinning.
TEST_F(WidgetTest, ActiveHookThatIsNotBuiltDoesNotSpin) {
  GuestAddr a = NewWidget();
  update_active_result_ = 0;
  Widget::RequestState3(g(), a);
  Update(a);
  Update(a);
  EXPECT_EQ(W(a).state.current, kWidgetActive);
  EXPECT_EQ(CallCount(update_active_), 2u);
  EXPECT_EQ(logs().Count("state update stops"), 1u);
}

}  // namespace
}  // namespace qf::test
