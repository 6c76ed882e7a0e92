// The fade-in, hold and fade-out phase steps of EffectC38 (its own alpha) and EffectC34 (a colour
// fader). Each update runs its step again at once while it answers 0, so a newly asked-for
// state's entry runs in the frame in which the previous one ended. Main thread only.
#include "quillfang_pch.h"

#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_steps.h"

namespace qf {
namespace {

using rex::ppc::DivS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr int16_t kFadeIn = 0, kHold = 1, kFadeOut = 2, kHeld = 3;

uint32_t RequestNext(StateLatch& latch) {
  latch.pending = int16_t(latch.current + 1);
  return 0;
}

// The countdown's mark over its length, in single precision.
float MarkRatio(const TimedCallbackSlot& t) {
  return DivS(float(t.count.get()), float(t.total.get()));
}

}  // namespace

uint32_t EffectC38::StepPhase(Guest g, GuestAddr object) {
  EffectC38& e = g.ref<EffectC38>(object);
  const GuestAddr timer = AddrOf(object, &EffectC38::timer);
  StateLatchCommit(g, AddrOf(object, &EffectC38::latch));
  // The picture's full alpha.
  const float full = g.f32(addr::kFloat8200F544);
  // A zero length is never divided by: its phase ends on entry.
  switch (uint16_t(e.latch.current.get())) {
    case kFadeIn:
      if (e.latch.changed) {
        if (e.fadeIn == 0) return RequestNext(e.latch);
        TimedCallbackSlot::Start(g, timer, e.fadeIn);
      }
      if (e.timer.count <= 0) return RequestNext(e.latch);
      e.alpha = MulS(full, SubS(g.f32(addr::kCoordHigh), MarkRatio(e.timer)));
      return 1;
    case kHold:
      if (e.latch.changed) {
        if (e.hold == 0) return RequestNext(e.latch);
        TimedCallbackSlot::Start(g, timer, e.hold);
        e.alpha = full;
      }
      return e.timer.count > 0 ? 1 : RequestNext(e.latch);
    case kFadeOut:
      if (e.latch.changed) {
        if (e.fadeOut == 0) return RequestNext(e.latch);
        TimedCallbackSlot::Start(g, timer, e.fadeOut);
      }
      if (e.timer.count <= 0) {
        e.alpha = g.f32(addr::kCoordLow);
        return RequestNext(e.latch);
      }
      e.alpha = MulS(full, MarkRatio(e.timer));
      return 1;
    default:
      e.effect.object.finished = 1;
      return 1;
  }
}

uint32_t EffectC34::StepPhase(Guest g, GuestAddr object) {
  EffectC34& e = g.ref<EffectC34>(object);
  StateLatchCommit(g, AddrOf(object, &EffectC34::latch));
  switch (e.latch.current.get()) {
    case kFadeIn:
      // The constructor started the fade-in; its end is the fader's idle byte.
      return e.fader.idle != 0 ? RequestNext(e.latch) : 1;
    case kHold:
      if (e.latch.changed) {
        if (e.hold < 0) {
          // Held for good: the fade-out is skipped and nothing changes again.
          e.latch.pending = kHeld;
          return 0;
        }
        TimedCallbackSlot::Start(g, AddrOf(object, &EffectC34::timer), e.hold);
      }
      return e.timer.count > 0 ? 1 : RequestNext(e.latch);
    case kFadeOut:
      if (e.latch.changed) FaderFadeToClear(g, AddrOf(object, &EffectC34::fader), e.fadeOut);
      if (e.fader.idle != 0) e.effect.object.finished = 1;
      return 1;
    default:
      return 1;
  }
}

}  // namespace qf
