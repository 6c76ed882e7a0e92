// Setters and interpolation of the small records almost every module embeds: Vec3 (three
// big-endian singles), Vec4 (four; colours keep r, g, b, a in that order) and the packed colour.
// Interpolation is a * (U - t) + b * t per component with U the image's unit float (kCoordHigh),
// b * t and U - t rounded to single, and one fused multiply-add for the rest; t is not clamped.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Vec3 {
  be<float> x, y, z;
};
static_assert(sizeof(Vec3) == 12);

struct Vec4 {
  be<float> r, g, b, a;
};
static_assert(sizeof(Vec4) == 16);

// The big-endian word 0xAARRGGBB that every reader of a packed colour takes.
struct PackedColour {
  uint8_t alpha, red, green, blue;
};
static_assert(sizeof(PackedColour) == 4);

// Stores x, y, z at +0, +4, +8, each rounded to single; a fourth is left alone. Also called Vec3.
QF_ROUTINE(0x8242A730, void, Set3Floats, GuestAddr v, float x, float y, float z);
// Stores the low bytes of alpha at +0 and of red, green, blue at +1, +2, +3: the big-endian word
// 0xAARRGGBB every reader of a packed colour expects. Also called Set4Bytes.
QF_ROUTINE(0x8242A740, void, SetPackedColour, GuestAddr colour, uint32_t red, uint32_t green,
           uint32_t blue, uint32_t alpha);
// Stores x, y, z, w at +0, +4, +8, +12, each rounded to single, in scalar mode. Also called Vec4.
QF_ROUTINE(0x8242A758, void, Set4Floats, GuestAddr v, float x, float y, float z, float w);
// Stores the interpolation of a and b at `out`. The guest passes a, b, t in f1 to f3 and `out` in
// r4 (r3 is the place of a, unread).
QF_ROUTINE(0x8242A770, void, LerpFloat, float a, GuestAddr out, float b, float t);
// out = the interpolation of a and b, component by component; each component is stored before the
// next is read, so `out` may be `a` or `b`.
QF_ROUTINE(0x8242A790, void, LerpVec3, GuestAddr out, GuestAddr a, GuestAddr b, float t);
QF_ROUTINE(0x8242A7E0, void, LerpVec4, GuestAddr out, GuestAddr a, GuestAddr b, float t);

}  // namespace qf
