// Setters and interpolation of the small records almost every subsystem embeds: Vec3 (three
// big-endian singles), Vec4 (four; colours keep r, g, b, a in that order) and the packed colour.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Vec4 {
  be<float> r, g, b, a;
};
static_assert(sizeof(Vec4) == 16);

// The big-endian word 0xAARRGGBB that every reader of a packed colour takes.
struct PackedColour {
  uint8_t alpha, red, green, blue;
};
static_assert(sizeof(PackedColour) == 4);

// Stores x, y, z at +0, +4, +8, each rounded to single; a fourth float is left alone.
void Set3Floats(Guest g, GuestAddr v, float x, float y, float z);
// Stores x, y, z, w at +0, +4, +8, +12, each rounded to single. Runs in scalar floating-point mode.
inline constexpr GuestAddr kSet4FloatsEntry = 0x8242A758;
void Set4Floats(Guest g, GuestAddr v, float x, float y, float z, float w);
// The low bytes of red, green, blue at +1, +2, +3 and of alpha at +0.
inline constexpr GuestAddr kSetPackedColourEntry = 0x8242A740;
void SetPackedColour(Guest g, GuestAddr colour, uint32_t red, uint32_t green, uint32_t blue,
                     uint32_t alpha);
// out = a * (kCoordHigh - t) + b * t per component (one fused multiply-add, rounded to single),
// t not clamped. Each component is stored before the next is read, so `out` may be `a` or `b`.
void LerpVec4(Guest g, GuestAddr out, GuestAddr a, GuestAddr b, float t);

}  // namespace qf
