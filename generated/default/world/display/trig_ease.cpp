#include "world/display/trig_ease.h"

#include "core/composition/composition_area.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"

namespace qf {

using rex::Guest;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::RoundSingle;
using rex::ppc::SubS;

float TrigEaseLerp(Guest g, float a, float b, float t) {
  // The easing factor is the pooled word that the composition pass reads as its second angle.
  float w = RoundSingle(crt::Sin(g, double(MulS(g.f32(comp::kSecondPassAngle), t))));
  float u = SubS(g.f32(addr::kCoordHigh), w);
  return FmaddS(u, a, MulS(w, b));
}

}  // namespace qf
