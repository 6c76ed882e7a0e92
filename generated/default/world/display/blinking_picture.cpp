// The stage's and scenes 9 and 10's blinking picture (DisplayObject51): its alpha per frame.
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/timing/clamped_counter.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_placement.h"

namespace qf {
namespace {

using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::RemS32;

using rex::ppc::SubS;

// One cycle: fade in over the first 10 frames, hold until `holdEnd`, then fade out; the slow
// cycle's fade-out is one fused step.
struct BlinkCycle {
  int32_t frames;
  int32_t holdEnd;
  GuestAddr fadeOutStep;
  bool fused;
};
constexpr BlinkCycle kSlowBlink{60, 40, kSlowBlinkFadeOutStep, true};
constexpr BlinkCycle kFastBlink{40, 30, addr::kFloat82000D98, false};
constexpr int32_t kFadeInFrames = 10;

}  // namespace

void DisplayObject51::StepBlink(Guest g, GuestAddr object) {
  auto& d = g.ref<DisplayObject51>(object);
  if (d.mode == 0) return;
  GuestAddr counter = AddrOf(object, &DisplayObject51::animator);
  CounterIncrementClamped(g, counter);
  int32_t n = g.ref<ClampedCounter>(counter).count;
  const BlinkCycle& cycle = d.mode == 1 ? kSlowBlink : kFastBlink;
  int32_t p = RemS32(n, cycle.frames);
  float one = g.f32(addr::kCoordHigh), alpha;
  if (p < kFadeInFrames) {
    alpha = MulS(float(p), g.f32(addr::kFloat82000D98));
  } else if (p < cycle.holdEnd) {
    alpha = one;
  } else {
    float out = float(p - cycle.holdEnd), step = g.f32(cycle.fadeOutStep);
    // one - out x step; fused, the product less one negated.
    alpha = cycle.fused ? -FmaddS(out, step, -one) : SubS(one, MulS(out, step));
  }
  Set4Floats(g, AddrOf(object, &GraphicsObject::colourA), one, one, one, alpha);
}

}  // namespace qf
