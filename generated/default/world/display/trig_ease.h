// The eased interpolation that effect, display and widget code use for slides and fades.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// From a (t = 0) to b along a sine of t times the image's easing factor: (one - w) a + w b with
// w = sin(factor t), the last step fused. Callers pass t as the ratio of a countdown.
QF_ROUTINE(0x824494D0, float, TrigEaseLerp, float a, float b, float t);

}  // namespace qf
