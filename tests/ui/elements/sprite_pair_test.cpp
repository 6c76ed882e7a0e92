/*
 * Drives a UiSpritePair through its virtual slots and checks the height, state and drawing that
 * result. A test builds a pair in guest memory, calls a request slot to set the pending state,
 * then calls the update slot frame by frame, which makes that state current and moves the height.
 * Expected heights are a sine blend between a start and a target height, and a transition takes
 * thirteen updates to finish. The fixture plants the screen height in the image before a pair
 * exists, because construction takes its vertical origin from there.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/image_constants.h"
#include "platform/crt/crt.h"
#include "rex/ppc/numeric.h"
#include "tests/ui/support/element_fixture.h"
#include "ui/elements/sprite_pair.h"
#include "ui/widgets/widget_constants.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

class SpritePairTest : public ElementTest {
 protected:
  static constexpr float kOriginY = 500.0f;
  SpritePairTest() { image().F32(addr::kScreenHeight, kOriginY); }

  GuestAddr NewPair() {
    GuestAddr p = crt::OperatorNew(g(), sizeof(UiSpritePair));
    // The block is filled with 0xA5 first, so a field that Construct leaves unset shows up as
    // garbage instead of passing as a lucky zero.
    for (uint32_t i = 0; i < sizeof(UiSpritePair); ++i) g().set_u8(p + i, 0xA5);
    EXPECT_EQ(UiSpritePair::Construct(g(), p), p);
    return p;
  }
  UiSpritePair& P(GuestAddr p) { return g().ref<UiSpritePair>(p); }
  void Call(GuestAddr p, uint32_t slot) { rex::CallVirtual<void>(g(), p, slot); }
  void Update(GuestAddr p, int frames = 1) {
    for (int i = 0; i < frames; ++i) Call(p, UiSpritePair::kSlotUpdate);
  }
  float Height(GuestAddr p) { return P(p).panelQuad.rectangle.scale.y; }
  // MulS rounds the angle to single precision before the guest sine sees it. SinA(1.0f) is the
  // weight that the start value still has after the first update of a transition.
  float SinA(float t) {
    return float(crt::Sin(g(), double(rex::ppc::MulS(ui::kTransitionAngle, t))));
  }
};

TEST_F(SpritePairTest, ANewPairIsAFlatLineAtTheSharedOriginAndDrawsNothing) {
  GuestAddr a = NewPair();
  const UiSpritePair& p = P(a);
  EXPECT_EQ(p.targetHeight, 1.0f);
  for (const QuadRectangle* r : {&p.panelQuad.rectangle, &p.frameQuad.rectangle}) {
    EXPECT_EQ(r->scale.x, 1.0f);
    EXPECT_EQ(r->scale.y, 0.0f);
    EXPECT_EQ(r->position.x, ui::kLayoutX);
    EXPECT_EQ(r->position.y, kOriginY);
    EXPECT_EQ(r->size.x, ui::kPairWidth);
  }
  EXPECT_EQ(p.frameQuad.header.colour[3], 1.0f);
  EXPECT_EQ(p.panelQuad.header.colour[3], kPanelAlphaValue);
  EXPECT_EQ(p.frameQuad.width, ui::kPresetStartScale);
  Call(a, UiSpritePair::kSlotDraw);
  EXPECT_TRUE(Layer11().empty());
  // The origin is taken once: a later pair stays there when the image's value changes.
  image().F32(addr::kScreenHeight, 100.0f);
  GuestAddr b = NewPair();
  EXPECT_EQ(P(b).panelQuad.rectangle.position.y, kOriginY);
}

// An image whose state-update slot nothing answers: the update asks once a frame and goes on
// (a state update that commits nothing would otherwise be asked 10,000 times a frame).
TEST_F(SpritePairTest, AStateUpdateNothingAnswersIsAskedOnceAFrame) {
  // Guest table entries are four bytes wide, hence the factor 4. The entry is zeroed before
  // BindClasses() and before the pair is built.
  image().U32(UiSpritePair::kVTable + 4 * UiSpritePair::kSlotUpdateState, 0);
  BindClasses();
  GuestAddr a = NewPair();
  Call(a, UiSpritePair::kSlotRequestState1);
  Update(a, 3);
  EXPECT_EQ(P(a).state.current, 0);
  EXPECT_EQ(P(a).state.pending, kWidgetOpeningFromZero);
  EXPECT_EQ(logs().Count("its state update (0x00000000) is not built"), 1u);
  EXPECT_EQ(logs().Count("did not settle"), 0u);
}

TEST_F(SpritePairTest, OpensToEitherHeightAndMovesBetweenThem) {
  GuestAddr a = NewPair();
  Call(a, UiSpritePair::kSlotRequestState1);
  Update(a);
  EXPECT_FLOAT_EQ(Height(a), 1.0f - SinA(1.0f));  // from 0 towards 1
  EXPECT_EQ(P(a).panelQuad.rectangle.scale.x, 1.0f);
  // One update has already run, so these twelve make thirteen. That frame sets the exact end
  // height and makes the state active, which is why the checks below compare without tolerance.
  Update(a, 12);
  ASSERT_EQ(P(a).state.current, kWidgetActive);
  EXPECT_EQ(Height(a), 1.0f);
  EXPECT_EQ(P(a).frameQuad.rectangle.scale.y, 1.0f);
  Call(a, UiSpritePair::kSlotDraw);
  EXPECT_EQ(Layer11().size(), 2u);

  Call(a, UiSpritePair::kSlotRequestState1);  // the height it has: refused
  EXPECT_EQ(P(a).state.pending, kWidgetActive);
  Call(a, UiSpritePair::kSlotRequestState2);
  Update(a);
  // The height reached last becomes the start of the next blend; the reduced target uses the same
  // constant as the panel's alpha.
  EXPECT_EQ(P(a).startHeight, 1.0f);
  EXPECT_EQ(P(a).targetHeight, kPanelAlphaValue);
  Update(a, 12);
  EXPECT_EQ(Height(a), kPanelAlphaValue);
  Call(a, UiSpritePair::kSlotRequestState2);  // refused now
  EXPECT_EQ(P(a).state.pending, kWidgetActive);
  Call(a, UiSpritePair::kSlotRequestState1);  // grows back from the reduced height
  Update(a);
  EXPECT_EQ(P(a).startHeight, kPanelAlphaValue);
  // The blend is (1 - s) * target + s * start with s = SinA(1.0f); here the target is 1 and the
  // start is the reduced height.
  EXPECT_FLOAT_EQ(Height(a), (1.0f - SinA(1.0f)) * 1.0f + SinA(1.0f) * kPanelAlphaValue);
}

TEST_F(SpritePairTest, ClosingStartsFromTheLastTargetNotFromTheScreen) {
  GuestAddr a = NewPair();
  Call(a, UiSpritePair::kSlotRequestState2);
  Update(a, 13);
  ASSERT_EQ(Height(a), kPanelAlphaValue);
  // Puts a height on screen that is not the last target, so the two possible starting points give
  // different results. Closing heads for 0, so the target term drops out and s * kPanelAlphaValue
  // remains.
  P(a).panelQuad.rectangle.scale.y = 0.1f;
  Call(a, UiSpritePair::kSlotRequestState4);
  Update(a);
  EXPECT_FLOAT_EQ(Height(a), SinA(1.0f) * kPanelAlphaValue);
  Update(a, 12);
  EXPECT_EQ(P(a).state.current, kWidgetClosed);
  EXPECT_EQ(Height(a), 0.0f);
  Call(a, UiSpritePair::kSlotRequestState4);  // refused in 5
  EXPECT_EQ(P(a).state.pending, kWidgetClosed);
  Call(a, UiSpritePair::kSlotDraw);
  EXPECT_TRUE(Layer11().empty());  // a closed pair is not drawn
}

TEST_F(SpritePairTest, ShownThenHiddenInOneFrameVanishesAndHidingAgainChangesNothing) {
  GuestAddr a = NewPair();
  Call(a, UiSpritePair::kSlotRequestState3);
  // Both calls come before the update, so the later one replaces the pending state and a single
  // update ends closed.
  Call(a, UiSpritePair::kSlotForceState5);
  Update(a);
  EXPECT_EQ(P(a).state.current, kWidgetClosed);
  Call(a, UiSpritePair::kSlotForceState5);
  Update(a);
  EXPECT_EQ(P(a).state.changed, 0);                              // state 5 is not entered again
  EXPECT_EQ(P(a).panelQuad.header.colour[3], kPanelAlphaValue);  // alphas never animate
}

TEST_F(SpritePairTest, LayerAndDestroy) {
  GuestAddr a = NewPair();
  rex::CallVirtual<void>(g(), a, UiSpritePair::kSlotSetDrawLayer, 3u);
  EXPECT_EQ(P(a).panelQuad.header.layer, 3u);
  EXPECT_EQ(P(a).frameQuad.header.layer, 3u);
  EXPECT_EQ(P(a).frameQuad.header.sortKey, kKeyFrame);
  // Flag 0 keeps the block, so the second call can still find its slot through the table pointer
  // in it. Flag 1 must come last because it frees that memory.
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), a, UiSpritePair::kSlotDestroy, 0u), a);
  EXPECT_NE(heap().BlockSize(a), 0u);
  EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), a, UiSpritePair::kSlotDestroy, 1u), a);
  EXPECT_EQ(heap().BlockSize(a), 0u);
}

}  // namespace
}  // namespace qf::test
