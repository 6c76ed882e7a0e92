/*
 * Runs a panel and its backdrop through fading in, settling, a steady state and fading out, driven
 * by a state latch and a frame countdown. Show and Hide only leave a request in the latch;
 * StepState commits it, runs Enter on a change and lets Frame set alpha and scale from the
 * countdown. Update repeats StepState until a state is done for the frame and ticks the countdown
 * last. UpdateGeometry then builds vertices from the values left by that step, so it belongs after
 * Update.
 */
#include "world/display/transition_panel.h"

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/image_constants.h"
#include "core/shared/step_until_done.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/display/trig_ease.h"

namespace qf {
namespace {

using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr int32_t kFadeInFrames = 20, kSettleFrames = 60, kFadeOutFrames = 12;

GuestAddr Countdown(GuestAddr object) {
  return AddrOf(object, &DisplayObject55::countdown);
}
float One(Guest g) {
  return g.f32(addr::kCoordHigh);
}
float Zero(Guest g) {
  return g.f32(addr::kCoordLow);
}

void Request(Guest g, GuestAddr object, DisplayObject55::State state) {
  auto& latch = g.ref<DisplayObject55>(object).latch;
  // There is one pending field, so of several requests made before the next step the last one
  // wins.
  latch.pending = int16_t(state);
  latch.first = 1;
}
bool StateIs(Guest g, GuestAddr object, DisplayObject55::State state) {
  // Reads the committed state, so a query straight after Show or Hide still answers for the old
  // one.
  return g.ref<DisplayObject55>(object).latch.current == state;
}

void SetScale(DisplayObject55& p, float x, float y) {
  p.base.scale.x = x;
  p.base.scale.y = y;
}

// The entry of states 1, 2 and 4, on the step that entered them.
void Enter(Guest g, GuestAddr object, int16_t state) {
  auto& p = g.ref<DisplayObject55>(object);
  switch (state) {
    case DisplayObject55::kFadingIn:
      p.visible = 1;
      TimedCallbackSlot::Start(g, Countdown(object), kFadeInFrames);
      // The panel's own alpha and scale are left to Frame, which runs in this same step because
      // the countdown has just been armed.
      p.backdrop.header.colour[3] = One(g);
      break;
    case DisplayObject55::kSettling: {
      p.visible = 1;
      TimedCallbackSlot::Start(g, Countdown(object), kSettleFrames);
      float one = One(g);
      // Fading in ends with a ratio of 1/20, not 0, so its easing stops just short of the end; the
      // exact full values are set here.
      p.base.base.colourA[3] = one;
      SetScale(p, one, one);
      p.backdrop.header.colour[3] = one;
      p.backdrop.rectangle.size.y = one;
      break;
    }
    default:  // fading out
      TimedCallbackSlot::Start(g, Countdown(object), kFadeOutFrames);
      // Hiding can interrupt a fade in, so the fade starts from the alpha reached: from 0.4, a
      // ratio of 6/12 gives 0.2. The backdrop's alpha is not touched in this state; it disappears
      // with the visible flag in state 5.
      p.savedAlpha = p.base.base.colourA[3];
      break;
  }
}

// One frame of states 1, 2 and 4 at `ratio` (the countdown's part left, 1 down to 1/length).
void Frame(Guest g, GuestAddr object, int16_t state, float ratio) {
  float one = One(g), zero = Zero(g);
  switch (state) {
    case DisplayObject55::kFadingIn: {
      // The end value comes first and the start value second, because the ratio falls as the state
      // goes on.
      float alpha = TrigEaseLerp(g, one, zero, ratio);
      float sx = TrigEaseLerp(g, one, g.f32(addr::kFloat82000E7C), ratio);
      float sy = TrigEaseLerp(g, one, zero, ratio);
      auto& p = g.ref<DisplayObject55>(object);
      p.base.base.colourA[3] = alpha;
      SetScale(p, sx, sy);
      // The backdrop's height uses the panel's vertical scale, so the two open together.
      p.backdrop.rectangle.size.y = sy;
      break;
    }
    case DisplayObject55::kSettling: {
      float alpha = TrigEaseLerp(g, g.f32(addr::kFloat82000D98), one, ratio);
      g.ref<DisplayObject55>(object).backdrop.header.colour[3] = alpha;
      break;
    }
    default: {  // fading out: saved x ratio + zero x (one - ratio), the last step fused
      auto& p = g.ref<DisplayObject55>(object);
      p.base.base.colourA[3] = FmaddS(p.savedAlpha, ratio, MulS(zero, SubS(one, ratio)));
      break;
    }
  }
}

}  // namespace

void DisplayObject55::Show(Guest g, GuestAddr object) {
  Request(g, object, kFadingIn);
}
void DisplayObject55::Hide(Guest g, GuestAddr object) {
  Request(g, object, kFadingOut);
}

uint32_t DisplayObject55::IsShown(Guest g, GuestAddr object) {
  return StateIs(g, object, kSettling) || StateIs(g, object, kShown);
}
uint32_t DisplayObject55::IsSteady(Guest g, GuestAddr object) {
  return StateIs(g, object, kShown);
}
uint32_t DisplayObject55::IsHidden(Guest g, GuestAddr object) {
  // The idle state before the first showing does not count, so this answers 0 there.
  return StateIs(g, object, kHiddenAfterUse);
}

uint32_t DisplayObject55::StepState(Guest g, GuestAddr object) {
  // Has to come before the state and the changed flag are read, or a request would wait another
  // step.
  StateLatchCommit(g, AddrOf(object, &DisplayObject55::latch));
  auto& p = g.ref<DisplayObject55>(object);
  uint16_t state = uint16_t(p.latch.current.get());
  switch (state) {
    case kHidden:
    case kHiddenAfterUse:
      p.visible = 0;
      return 1;
    case kShown:
      if (p.latch.changed) {
        p.visible = 1;
        // Settling stops at a ratio of 1/60, so the resting alpha is set exactly on entry.
        p.backdrop.header.colour[3] = g.f32(addr::kFloat82000D98);
      }
      return 1;
    case kFadingIn:
    case kSettling:
    case kFadingOut:
      if (p.latch.changed) Enter(g, object, int16_t(state));
      if (g.ref<DisplayObject55>(object).countdown.count <= 0) {
        // Relies on the numbering of the states: 1 leads to 2, 2 to 3, and 4 to 5. The 0 returned
        // makes Update step again at once, so no frame is lost between states.
        g.ref<DisplayObject55>(object).latch.pending = int16_t(state + 1);
        return 0;
      }
      Frame(g, object, int16_t(state), GetProgressRatio(g, Countdown(object)));
      return 1;
    default:  // no such state: nothing changes
      return 1;
  }
}

void DisplayObject55::Update(Guest g, GuestAddr object) {
  // A state that has just ended hands over to the next within the frame.
  StepUntilDone(rex::WorldLog(), "a transition panel's states",
                [&] { return (StepState(g, object) & 0xFF) != 0; });
  // Ticking after the step lets the entry frame see the full count, so fading in starts at 20/20.
  TimedCallbackSlot::Invoke(g, Countdown(object));
}

void DisplayObject55::UpdateGeometry(Guest g, GuestAddr object) {
  if (g.ref<DisplayObject55>(object).visible == 0) return;
  // Only the panel's rectangle is written here; registering the panel itself is left to the owner,
  // unlike the backdrop below.
  FlipOffset2D(g, object, AddrOf(object, &DisplayObject55::panel), kTransitionPanelCell,
               AddrOf(object, &DisplayObject::scale),
               AddrOf(kTransitionPanelCell, &SpriteCell::offset));
  GuestAddr backdrop = AddrOf(object, &DisplayObject55::backdrop);
  rex::CallVirtual(g, backdrop, kQuadSpriteSlotBuildVertices);
  RegisterDrawable(g, backdrop);
}

}  // namespace qf
