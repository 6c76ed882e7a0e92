/*
 * Keeps a panel quad and a frame quad at one shared spot and animates their common height.
 * Requests only write `state.pending`; Update settles the latch, which leads through UpdateState's
 * slot table to the run routine of the current state, and that routine writes the height to both
 * quads. `targetHeight` links the steps: an opening sets it, RunActive applies it and a closing
 * starts from it. Draw reads the settled state, so a request shows nothing until an Update has
 * taken it up.
 */
#include "quillfang_pch.h"

#include "ui/elements/sprite_pair.h"

#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "platform/crt/crt.h"
#include "platform/guest_string.h"
#include "rex/ppc/numeric.h"
#include "ui/elements/element_constants.h"
#include "ui/widgets/element_states.h"
#include "ui/widgets/widget.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using ui::SetPair;

namespace {

// Both quads take the same scale, which keeps the frame on the panel's edge at every height.
void SetHeights(UiSpritePair& p, float one, float height) {
  SetPair(p.panelQuad.rectangle.scale, one, height);
  SetPair(p.frameQuad.rectangle.scale, one, height);
}

}  // namespace

GuestAddr UiSpritePair::Construct(Guest g, GuestAddr pair) {
  // Clearing comes first because it covers the whole pair, the two quads included; SetUpVisuals
  // comes last because it writes into the constructed quads.
  GuestMemset(g.base, pair, 0, sizeof(UiSpritePair));
  g.ref<UiSpritePair>(pair).vtable = UiSpritePair::kVTable;
  StateLatchInit(g, AddrOf(pair, &UiSpritePair::state), kWidgetIdle);
  TimedCallbackSlot::Init(g, AddrOf(pair, &UiSpritePair::transitionFrames));
  QuadSpriteA::Construct(g, AddrOf(pair, &UiSpritePair::panelQuad));
  QuadSpriteD::Construct(g, AddrOf(pair, &UiSpritePair::frameQuad));
  SetUpVisuals(g, pair);
  return pair;
}

// Takes the quads down in the reverse of their construction order.
void UiSpritePair::Destruct(Guest g, GuestAddr pair) {
  g.ref<UiSpritePair>(pair).vtable = UiSpritePair::kVTable;
  QuadSprite::Destruct(g, AddrOf(pair, &UiSpritePair::frameQuad));
  QuadSprite::Destruct(g, AddrOf(pair, &UiSpritePair::panelQuad));
}

GuestAddr UiSpritePair::Destroy(Guest g, GuestAddr pair, uint32_t flags) {
  Destruct(g, pair);
  if (flags & 1u) crt::OperatorDelete(g, pair);
  return pair;
}

void UiSpritePair::SetUpVisuals(Guest g, GuestAddr pair) {
  // Bit 0 of the guard marks the shared origin as filled. The first pair set up computes it and
  // later pairs reuse it, so a screen height changed afterwards does not move them.
  uint32_t guard = g.u32(ui::kPairOriginGuard);
  if (!(guard & 1u)) {
    g.set_u32(ui::kPairOriginGuard, guard | 1u);
    SetPair(g.ref<Vec2>(ui::kPairOrigin), ui::kLayoutX, g.f32(addr::kScreenHeight));
  }
  const Vec2 origin = g.ref<Vec2>(ui::kPairOrigin);
  auto& p = g.ref<UiSpritePair>(pair);
  float one = g.f32(addr::kCoordHigh), z = g.f32(addr::kCoordLow), half = g.f32(addr::kHalf);
  float alpha = g.f32(ui::kPanelAlpha);

  GuestAddr panel = AddrOf(pair, &UiSpritePair::panelQuad);
  p.panelQuad.header.sortKey = ui::kOrderPanel;
  p.panelQuad.header.layer = ui::kUiLayer;
  p.baseAlpha = alpha;
  SetPair(p.panelQuad.rectangle.pivot, half, half);
  Set4Floats(g, ui::QuadColour(panel), z, z, z, alpha);
  SetBlendAlphaAt48(g, panel);
  // Full width and no height: this is the line from which the first opening reads its start.
  SetPair(p.panelQuad.rectangle.scale, one, z);
  ui::PlaceQuad(p.panelQuad.rectangle, origin, ui::kPairWidth, ui::kPairHeight);

  GuestAddr frame = AddrOf(pair, &UiSpritePair::frameQuad);
  SetPair(p.frameQuad.rectangle.pivot, half, half);
  p.frameQuad.header.layer = ui::kUiLayer;
  p.frameQuad.header.sortKey = ui::kOrderFrame;
  p.frameQuad.width = ui::kPresetStartScale;
  Set4Floats(g, ui::QuadColour(frame), one, one, one, one);
  SetBlendAdditiveAt48(g, frame);
  SetPair(p.frameQuad.rectangle.scale, one, z);
  ui::PlaceQuad(p.frameQuad.rectangle, origin, ui::kPairWidth, ui::kPairHeight);

  // Lets RequestState3 show a pair that was never opened: RunActive then finds full height here.
  p.targetHeight = one;
}

// The sort keys stay as they are, so panel and frame keep their order within the new layer.
void UiSpritePair::SetDrawLayer(Guest g, GuestAddr pair, uint32_t layer) {
  auto& p = g.ref<UiSpritePair>(pair);
  p.panelQuad.header.layer = layer;
  p.frameQuad.header.layer = layer;
}

void UiSpritePair::RequestState1(Guest g, GuestAddr pair) {
  auto& p = g.ref<UiSpritePair>(pair);
  // Both tests are needed: an Active pair at the reduced height must still accept the request and
  // grow. The exact float comparison works because the target was copied from this same word.
  if (p.state.current == kWidgetActive && p.targetHeight == g.f32(addr::kCoordHigh)) return;
  p.state.pending = kWidgetOpeningFromZero;
}

void UiSpritePair::RequestState2(Guest g, GuestAddr pair) {
  auto& p = g.ref<UiSpritePair>(pair);
  // The word that gives the panel its alpha also serves as the reduced height, so changing it
  // changes both.
  if (p.state.current == kWidgetActive && p.targetHeight == g.f32(ui::kPanelAlpha)) return;
  p.state.pending = kWidgetOpeningFromPreset;
}

void UiSpritePair::RequestState3(Guest g, GuestAddr pair) {
  g.ref<UiSpritePair>(pair).state.pending = kWidgetActive;
}

void UiSpritePair::RequestState4(Guest g, GuestAddr pair) {
  auto& p = g.ref<UiSpritePair>(pair);
  // Relies on the numeric order of the states: 0 to 3 accept the close, 4 and 5 keep what they
  // have.
  if (p.state.current < kWidgetClosing) p.state.pending = kWidgetClosing;
}

// Skips the closing movement and leaves the quads' scale alone, so an opening that follows starts
// from the height left behind.
void UiSpritePair::ForceState5(Guest g, GuestAddr pair) {
  g.ref<UiSpritePair>(pair).state.pending = kWidgetClosed;
}

void UiSpritePair::Update(Guest g, GuestAddr pair) {
  ui::SettleStates(g, pair, kSlotUpdateState, g.ref<UiSpritePair>(pair).state);
  TimedCallbackSlot::Invoke(g, AddrOf(pair, &UiSpritePair::transitionFrames));
}

uint32_t UiSpritePair::UpdateState(Guest g, GuestAddr pair) {
  // Entries for states 1 to 5. Both openings share one routine, which tells them apart by
  // `state.current`.
  static constexpr uint32_t kStateSlots[5] = {kSlotRunOpening, kSlotRunOpening, kSlotRunActive,
                                              kSlotRunClosing, kSlotRunClosed};
  return ui::DispatchState(g, pair, AddrOf(pair, &UiSpritePair::state), kStateSlots);
}

uint32_t UiSpritePair::RunOpening(Guest g, GuestAddr pair) {
  auto& p = g.ref<UiSpritePair>(pair);
  float one = g.f32(addr::kCoordHigh);
  if (p.state.changed) {
    // Taken from the panel itself, so an opening that interrupts another movement goes on from the
    // visible height without a jump.
    p.startHeight = p.panelQuad.rectangle.scale.y;
    p.targetHeight = p.state.current == kWidgetOpeningFromZero ? one : g.f32(ui::kPanelAlpha);
  }
  ui::Transition tr = ui::TransitionStep(g, p.state, p.transitionFrames);
  // Height is (1 - s) * target + s * start: s of 1 gives the start, 0 the target. From 0.0 to 1.0,
  // an s of 0.25 gives 0.75.
  SetHeights(p, one, FmaddS(SubS(one, tr.s), p.targetHeight, MulS(tr.s, p.startHeight)));
  return ui::FinishTransition(p.state, p.transitionFrames, kWidgetActive);
}

uint32_t UiSpritePair::RunActive(Guest g, GuestAddr pair) {
  auto& p = g.ref<UiSpritePair>(pair);
  // Written on entry only; this is what sizes the quads when Active was requested without an
  // opening.
  if (p.state.changed) SetHeights(p, g.f32(addr::kCoordHigh), p.targetHeight);
  return 1;
}

uint32_t UiSpritePair::RunClosing(Guest g, GuestAddr pair) {
  auto& p = g.ref<UiSpritePair>(pair);
  float one = g.f32(addr::kCoordHigh);
  ui::Transition tr = ui::TransitionStep(g, p.state, p.transitionFrames);
  // The same blend from `targetHeight` down to the line; `startHeight` plays no part here.
  SetHeights(p, one, FmaddS(SubS(one, tr.s), g.f32(addr::kCoordLow), MulS(tr.s, p.targetHeight)));
  return ui::FinishTransition(p.state, p.transitionFrames, kWidgetClosed);
}

// Nothing to do: a closed pair is not drawn.
uint32_t UiSpritePair::RunClosed(Guest, GuestAddr) {
  return 1;
}

void UiSpritePair::Draw(Guest g, GuestAddr pair) {
  int16_t s = g.ref<UiSpritePair>(pair).state.current;
  if (s == kWidgetIdle || s == kWidgetClosed) return;
  ui::RefreshAndRegister(g, AddrOf(pair, &UiSpritePair::panelQuad));
  ui::RefreshAndRegister(g, AddrOf(pair, &UiSpritePair::frameQuad));
}

}  // namespace qf
