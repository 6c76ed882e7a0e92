// What the widget and the small elements of the menus (text boxes, sprite pairs, the cursor bar's
// copies) share: the 12-frame open-and-close parameter, the state loop of their `Update`, the
// placing of their quads, and the binding of their image tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/sprites/quad_sprite.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"

namespace qf::ui {
using rex::AddrOf;

using rex::Guest;
using rex::GuestAddr;

inline void SetPair(Vec2& v, float x, float y) {
  v.x = x;
  v.y = y;
}

inline GuestAddr QuadColour(GuestAddr quad) {
  return AddrOf(quad, &QuadSpriteHeader::colour);
}
// The colour's fourth float, where the interpolations write.
inline GuestAddr QuadAlpha(GuestAddr quad) {
  return QuadColour(quad) + 3 * sizeof(float);
}

// QuadObjectUpdateB / QuadObjectUpdateA: position and size copied; the vertices are rebuilt from
// them at the quad's next refresh.
inline void PlaceQuad(QuadRectangle& r, const Vec2& position, float width, float height) {
  r.position = position;
  SetPair(r.size, width, height);
}

// The quad's refresh operation (it rebuilds its corners), then its registration for the frame.
void RefreshAndRegister(Guest g, GuestAddr quad);

// The parameter of an opening or closing frame: t runs 12/12 down to 0/12 over 13 frames, s is
// sin(A t). Entering the state starts the 12-frame countdown.
struct Transition {
  float t, s;
};
Transition TransitionStep(Guest g, const StateLatch& latch, TimedCallbackSlot& frames);
// When the countdown is below 1: `next` becomes pending and the answer is 0 (run again); else 1.
uint32_t FinishTransition(StateLatch& latch, const TimedCallbackSlot& frames, int16_t next);

// The fading animations of a panel and frame pair (R: a record with `state`, `transitionFrames`,
// `panelQuad`, `frameQuad` and `baseAlpha`): the panel's alpha between 0 and `baseAlpha`, the
// frame's between 0 and 1, both scaled alike in both axes.
template <class R>
void SetPanelScales(R& r, float scale) {
  SetPair(r.panelQuad.rectangle.scale, scale, scale);
  SetPair(r.frameQuad.rectangle.scale, scale, scale);
}
// An opening (states 1 and 2) from `start_scale` to 1.0; Active (3) follows.
template <class R>
uint32_t RunPanelOpening(Guest g, GuestAddr at, float start_scale) {
  auto& r = g.ref<R>(at);
  Transition tr = TransitionStep(g, r.state, r.transitionFrames);
  float z = g.f32(addr::kCoordLow), one = g.f32(addr::kCoordHigh);
  LerpFloat(g, r.baseAlpha, QuadAlpha(AddrOf(at, &R::panelQuad)), z, tr.t);
  LerpFloat(g, one, QuadAlpha(AddrOf(at, &R::frameQuad)), z, tr.t);
  SetPanelScales(r, rex::ppc::FmaddS(start_scale, tr.s, rex::ppc::SubS(one, tr.s)));
  return FinishTransition(r.state, r.transitionFrames, 3);
}
// A closing (state 4) from full to nothing; Closed (5) follows.
template <class R>
uint32_t RunPanelClosing(Guest g, GuestAddr at) {
  auto& r = g.ref<R>(at);
  Transition tr = TransitionStep(g, r.state, r.transitionFrames);
  float z = g.f32(addr::kCoordLow), one = g.f32(addr::kCoordHigh);
  LerpFloat(g, z, QuadAlpha(AddrOf(at, &R::panelQuad)), r.baseAlpha, tr.t);
  LerpFloat(g, z, QuadAlpha(AddrOf(at, &R::frameQuad)), one, tr.t);
  SetPanelScales(r, rex::ppc::FmaddS(rex::ppc::SubS(one, tr.s), z, tr.s));
  return FinishTransition(r.state, r.transitionFrames, 5);
}
// The open look (Active's entry): full alphas, scale 1.0.
template <class R>
void ShowPanelOpen(Guest g, R& r) {
  float one = g.f32(addr::kCoordHigh);
  r.panelQuad.header.colour[3] = r.baseAlpha;
  SetPair(r.panelQuad.rectangle.scale, one, one);
  r.frameQuad.header.colour[3] = one;
  SetPair(r.frameQuad.rectangle.scale, one, one);
}
// The closed look (Closed's entry): both alphas 0, the scales as they are.
template <class R>
void ShowPanelClosed(Guest g, R& r) {
  r.panelQuad.header.colour[3] = g.f32(addr::kCoordLow);
  r.frameQuad.header.colour[3] = g.f32(addr::kCoordLow);
}

// The state loop of an element's `Update`: the slot `update_state` of the object's table until its
// low byte answers "done". An answer "not done" that asks for no other state (an operation not
// built answers so) ends the loop for this frame, and so do a state update that nothing answers
// and 10,000 passes; each logs once.
void SettleStates(Guest g, GuestAddr object, uint32_t update_state, const StateLatch& latch);

// `UpdateState` of the elements: commits the latch and, for states 1 to 5, answers the operation in
// `slots[state - 1]` of the object's table (its low byte); for 0 and every other value 1.
uint32_t DispatchState(Guest g, GuestAddr object, GuestAddr latch, const uint32_t (&slots)[5]);

}  // namespace qf::ui
