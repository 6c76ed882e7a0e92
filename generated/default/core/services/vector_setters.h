// Setters and interpolation of the small float records almost every subsystem embeds: Vec3 (three
// big-endian singles) and Vec4 (four; colours keep r, g, b, a in that order).
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Stores x, y, z at +0, +4, +8, each rounded to single; a fourth float is left alone.
void Set3Floats(Guest g, GuestAddr v, float x, float y, float z);
// Stores x, y, z, w at +0, +4, +8, +12, each rounded to single. Runs in scalar floating-point mode.
void Set4Floats(Guest g, GuestAddr v, float x, float y, float z, float w);
// out = a * (kCoordHigh - t) + b * t per component (one fused multiply-add, rounded to single),
// t not clamped. Each component is stored before the next is read, so `out` may be `a` or `b`.
void LerpVec4(Guest g, GuestAddr out, GuestAddr a, GuestAddr b, float t);

}  // namespace qf
