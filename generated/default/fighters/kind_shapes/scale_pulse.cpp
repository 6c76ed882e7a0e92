#include "quillfang_pch.h"

#include "fighters/kind_shapes/scale_pulse.h"

#include "core/maths/vector_routines.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;

void RunScalePulse(Guest g, GuestAddr fighter, int32_t k, int32_t t) {
  constexpr int32_t kOne = 256;  // scale 1.0 (8.8)
  constexpr int32_t kTurn = 1023, kHalfTurn = 512, kFullSize = 16384;
  // A size of 0 or beyond the full size gives a divisor of 0, whose quotient is 0: no pulse.
  int32_t d = DivS32(kFullSize, k);
  uint16_t p = uint16_t(int16_t(PulsePhase(g.ref<Fighter>(fighter).object.body)));
  int32_t s1 = int16_t(SinFromTable(g, p & kTurn));
  int32_t s2 = int16_t(SinFromTable(g, (int32_t(p) - kHalfTurn) & kTurn));
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  b.scaleFactorX = AddW(kOne, DivS32(s1, d));
  b.scaleFactorY = AddW(kOne, DivS32(s2, d));
  PulsePhase(b) = int16_t(uint16_t(p + uint32_t(t)));
}

}  // namespace qf
