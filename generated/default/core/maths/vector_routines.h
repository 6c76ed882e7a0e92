// Leaf arithmetic the whole game shares: Vec2 and its setters, default-setters of two- and
// four-float records, integer trigonometry on angles of 1/1024 turn by table lookup, an integer
// vector length, a guarded square root and small setters. Stateless.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Vec2 {
  be<float> x, y;
};
static_assert(sizeof(Vec2) == 8);

// x, y rounded to single at +0 and +4. Also called Vec2.
QF_ROUTINE(0x82418E28, void, Set2Floats, GuestAddr v, float x, float y);
// Copy the image's default float (kCoordLow) into +4, +0 / into all four floats (+0 first, or
// +12 first for the Alt form).
inline constexpr GuestAddr kSetVec2DefaultEntry = 0x82418E10;
void SetVec2Default(Guest g, GuestAddr v);
// The guest entry of SetVec2Default: it also leaves the default float, widened, in f0.
void SetVec2DefaultEntry(rex::PPCContext& ctx, uint8_t* base);
void SetVec4Default(Guest g, GuestAddr v);
void SetVec4DefaultAlt(Guest g, GuestAddr v);
// x = floor(x), then y = floor(y).
QF_ROUTINE(0x82418E38, void, FloorVec2InPlace, GuestAddr v);

// The sine table's entry for the angle (only its low 10 bits count), zero-extended; callers
// sign-extend it.
uint32_t SinFromTable(Guest g, int32_t angle);
uint32_t CosFromTable(Guest g, int32_t angle);
// The direction of (a, b) in 1/1024 turns from negative b toward positive a (screen coordinates:
// 0 up, 256 right, 512 down, 768 left); only the low 16 bits of each are used. Can answer 1024.
QF_ROUTINE(0x82418AF8, int32_t, ComputeShortRatioSteps, int32_t a, int32_t b);
// hypot(a, b) truncated to an integer; 0x7FFFFFFF from 2^31 up.
QF_ROUTINE(0x82418D80, int32_t, IntFromMath2, int32_t a, int32_t b);
// sqrt(x) when x is above the image's default float, else that float.
float SqrtOrDefault(Guest g, float x);
// The low halves of a, b, c at +0, +2, +4.
QF_ROUTINE(0x82418DD0, void, Set3Shorts, GuestAddr v, int32_t a, int32_t b, int32_t c);
// MatrixIdentity on `m`; answers `m`.
QF_ROUTINE(0x82418EA0, GuestAddr, MatrixIdentityReturn, GuestAddr m);

}  // namespace qf
