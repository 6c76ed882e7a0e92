/*
 * Drives small widget operations on objects built in guest memory: a list's opening request, its
 * draw layer, a state query, a forwarding call and several resets. Fields are often given values
 * beforehand that the operation must either change or leave alone, and are read back after the
 * call. An opening request is checked by the pending state it leaves, and Update then makes that
 * state current.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/containers/guest_containers.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/option_pages/option_pages_fixture.h"
#include "ui/option_pages/paged_menus.h"
#include "ui/option_pages/small_operations.h"
#include "ui/option_pages/text_roll.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

constexpr uint32_t kStart = 0x400000, kA = 0x1000;

using SmallOperationsTest = OptionPagesTest;

TEST_F(SmallOperationsTest, ListOpeningRequest) {
  GuestAddr menu = NewObject(sizeof(MenuWidget), kListWidgetSlots);
  auto& m = g().ref<MenuWidget>(menu);
  W(menu).position.x = 300.0f;
  W(menu).position.y = 200.0f;
  // Gives the panel a size, so that an ignored request (50 stays) differs from an empty list's
  // opening (0).
  UiQuadPairUpdate(g(), menu, 50.0f, 40.0f, 0);
  // Active: nothing at all, not even the result flags.
  W(menu).state.current = kWidgetActive;
  W(menu).state.pending = kWidgetActive;
  // Neither value is what an accepted request writes (0 and 1.0), which makes an unwanted reset
  // visible.
  W(menu).closedByBack = 1;
  W(menu).pulseTimer = 0.25f;
  rex::CallVirtual<void>(g(), menu, Widget::kSlotOpen);
  EXPECT_EQ(W(menu).closedByBack, 1);
  EXPECT_EQ(W(menu).pulseTimer, 0.25f);
  EXPECT_EQ(W(menu).width, 50.0f);

  // An empty list opens at once, without a panel and without the opening frames.
  W(menu).state.current = kWidgetIdle;
  W(menu).state.pending = kWidgetIdle;
  m.plainItemCount = 0;
  m.selectableCount = 0;
  rex::CallVirtual<void>(g(), menu, Widget::kSlotOpen);
  EXPECT_EQ(W(menu).state.pending, kWidgetActive);
  EXPECT_EQ(W(menu).closedByBack, 0);
  EXPECT_EQ(W(menu).pulseTimer, 1.0f);
  EXPECT_EQ(W(menu).width, 0.0f);
  EXPECT_EQ(W(menu).height, 0.0f);
  for (const QuadRectangle* r : {&W(menu).panelQuad.rectangle, &W(menu).frameQuad.rectangle}) {
    EXPECT_EQ(r->size.x, 0.0f);
    EXPECT_EQ(r->size.y, 0.0f);
    EXPECT_EQ(r->position.x, 300.0f);
  }
  // The total of one activation also shows that the request made while the list was already active
  // did not activate it again.
  Update(menu);
  EXPECT_EQ(W(menu).state.current, kWidgetActive);
  EXPECT_EQ(CallCount(on_activated_), 1u);

  // A list with entries opens from nothing.
  W(menu).state.current = kWidgetClosed;
  // The plain count is still 0, so selectable entries alone make the list count as filled.
  m.selectableCount = 2;
  rex::CallVirtual<void>(g(), menu, Widget::kSlotOpen);
  EXPECT_EQ(W(menu).state.pending, kWidgetOpeningFromZero);
}

TEST_F(SmallOperationsTest, ListDrawLayerReachesTheCursorBar) {
  GuestAddr menu = NewObject(sizeof(MenuWidget), kListWidgetSlots);
  rex::CallVirtual<void>(g(), menu, Widget::kSlotSetDrawLayer, 13u);
  const Widget& w = W(menu);
  // The casts give the braced list a single element type, which the range-for needs to deduce it.
  for (uint32_t layer :
       {uint32_t(w.primaryText.layer), uint32_t(w.secondaryText.layer),
        uint32_t(w.panelQuad.header.layer), uint32_t(w.frameQuad.header.layer),
        uint32_t(w.panelImage.base.layer), uint32_t(w.cursorBar.header.layer),
        uint32_t(w.cursorEdgeA.header.layer), uint32_t(w.cursorEdgeB.header.layer)}) {
    EXPECT_EQ(layer, 13u);
  }
}

TEST_F(SmallOperationsTest, QueriesAndForwarding) {
  GuestAddr w = NewObject(sizeof(Widget));
  // Starting below zero and running past the active state shows that the query matches one state,
  // not a range.
  for (int16_t s = -1; s <= 6; ++s) {
    W(w).state.current = s;
    EXPECT_EQ(IsStateActive(g(), w), s == kWidgetActive ? 1 : 0) << s;
  }
  GuestAddr step = NextFakeAddress();
  Fake(step, [](rex::Guest t) { t.ctx.r3.u64 = 7; });
  // Vtable entries are four bytes wide, hence the factor. The fake's 7 in r3 must come back as the
  // forwarder's own result.
  g().set_u32(W(w).vtable + 4 * Widget::kSlotOnShoulderStep, step);
  W(w).cursorVisible = 0;
  EXPECT_EQ(ShowCursorAndForward(g(), w), 7u);
  EXPECT_EQ(W(w).cursorVisible, 1);
}

TEST_F(SmallOperationsTest, ResetsOfTheRollAndThePanels) {
  // A reset puts scrollY at this height, so 720 is expected after each kind of reset that checks
  // it.
  image().F32(addr::kScreenHeight, 720.0f);
  GuestAddr roll = NewObject(sizeof(TextRollWidget));
  auto& r = g().ref<TextRollWidget>(roll);
  ResetPanelFields(g(), roll);
  EXPECT_EQ(r.firstLine, 0);
  EXPECT_EQ(r.scrollY, 720.0f);
  EXPECT_EQ(r.holdFrames, 0);
  EXPECT_EQ(r.rollEnded, 0);
  EXPECT_EQ(r.rollFinished, 0);
  EXPECT_EQ(W(roll).acceptMask, kWidgetAcceptBits);

  // The listener's key-repeat records are freed with the fields.
  r.rollEnded = r.rollFinished = 1;
  GuestAddr slot0 = AddrOf(AddrOf(roll, &Widget::input), &InputListener::actions);
  // Gives the reset a record to free; the slot must read 0 afterwards so that no pointer to the
  // freed record is left.
  g().set_u32(slot0, Alloc(sizeof(ActionRecord)));
  ResetPanelFieldsAndActions(g(), roll);
  EXPECT_EQ(g().u32(slot0), 0u);
  EXPECT_EQ(r.rollEnded + r.rollFinished, 0);
  EXPECT_EQ(r.scrollY, 720.0f);

  GuestAddr panel = NewObject(sizeof(SubStateMenuPanel));
  auto& p = g().ref<SubStateMenuPanel>(panel);
  SubStateMenuPanel::ClearFourFlags(g(), panel);
  EXPECT_EQ(p.keepSubState + p.loadMode + p.forceDeviceSelection + p.overwriteConfirmed, 0);
  // Both flags are raised to show that the next call clears the first and keeps the second.
  p.keepSubState = p.loadMode = 1;
  SubStateMenuPanel::ClearFirstFlag(g(), panel);
  EXPECT_EQ(p.keepSubState, 0);
  EXPECT_EQ(p.loadMode, 1);

  // After the A-only set-ups START no longer accepts: it closes as the alternative back.
  ResetPanelFieldsAcceptAOnly(g(), roll);
  p.keepSubState = 1;
  SubStateMenuPanel::ClearFirstFlagAcceptAOnly(g(), panel);
  EXPECT_EQ(p.keepSubState, 0);
  for (GuestAddr w : {roll, panel}) {
    Press(w, kStart);
    // The accept poll returns 1 when it does not take the press and 0 when it does. START
    // therefore gives 1 here and is left for PollBackInput, while A below gives 0.
    EXPECT_EQ(Widget::PollAcceptInput(g(), w), 1u);
    EXPECT_EQ(W(w).closedByAccept, 0);
    EXPECT_EQ(Widget::PollBackInput(g(), w), 0u);
    EXPECT_EQ(W(w).closedByBack, 1);
    EXPECT_EQ(W(w).closedByAltBack, 1);
    Press(w, kA);
    EXPECT_EQ(Widget::PollAcceptInput(g(), w), 0u);
  }
}

TEST_F(SmallOperationsTest, FramedListAcceptAOnly) {
  GuestAddr menu = NewObject(sizeof(FramedMenuWidget) + 256);
  // The reset calls the slot after kSlotDrawHeaderAt; the fake there counts the calls, and exactly
  // one is expected.
  GuestAddr setup = FakeSlot(menu, Widget::kSlotDrawHeaderAt + 1);
  // Starts at 0 so that the 1 checked below must come from the reset.
  g().ref<FramedMenuWidget>(menu).dimOnPaging = 0;
  FramedMenuWidget::ResetListAcceptAOnly(g(), menu);
  EXPECT_EQ(CallCount(setup), 1u);
  EXPECT_EQ(W(menu).acceptMask, kA);
  EXPECT_EQ(W(menu).altBackMask, kStart);
  EXPECT_EQ(g().ref<FramedMenuWidget>(menu).dimOnPaging, 1);
}

}  // namespace
}  // namespace qf::test
