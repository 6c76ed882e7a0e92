/*
 * Fills small float and short records in guest memory and does integer trigonometry by table. The
 * angle routines share one unit, 1024 steps to a turn, so an answer of ComputeShortRatioSteps can
 * go straight into SinFromTable or CosFromTable: their mask folds its possible 1024 back to 0.
 */
#include "core/maths/vector_routines.h"

#include <cmath>

#include "core/maths/matrix_identity.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"

namespace qf {

void Set2Floats(Guest g, GuestAddr v, float x, float y) {
  auto& out = g.ref<Vec2>(v);
  out.x = x;
  out.y = y;
}

void SetVec2Default(Guest g, GuestAddr v) {
  // Copied as a raw word, so the float's bits arrive unchanged.
  uint32_t d = g.u32(addr::kCoordLow);
  g.set_u32(v + 4, d);
  g.set_u32(v, d);
}

void SetVec2DefaultEntry(rex::PPCContext& ctx, uint8_t* base) {
  Guest g{ctx, base};
  SetVec2Default(g, ctx.r3.u32);
  ctx.f[0].f64 = g.f32(addr::kCoordLow);
}

void SetVec4Default(Guest g, GuestAddr v) {
  uint32_t d = g.u32(addr::kCoordLow);
  for (uint32_t i = 0; i < 16; i += 4) g.set_u32(v + i, d);
}

void SetVec4DefaultAlt(Guest g, GuestAddr v) {
  uint32_t d = g.u32(addr::kCoordLow);
  for (int i = 12; i >= 0; i -= 4) g.set_u32(v + uint32_t(i), d);
}

void FloorVec2InPlace(Guest g, GuestAddr v) {
  auto& p = g.ref<Vec2>(v);
  p.x = rex::ppc::FloorS(p.x);
  p.y = rex::ppc::FloorS(p.y);
}

uint32_t SinFromTable(Guest g, int32_t angle) {
  return g.u16(addr::kSineTable + 2 * (uint32_t(angle) & 1023));
}

uint32_t CosFromTable(Guest g, int32_t angle) {
  // The cosine is the sine a quarter turn further on: angle 900 reads entry (900 + 256) & 1023 =
  // 132.
  return g.u16(addr::kSineTable + 2 * ((uint32_t(angle) + 256) & 1023));
}

int32_t ComputeShortRatioSteps(Guest g, int32_t a32, int32_t b32) {
  int32_t a = int16_t(a32), b = int16_t(b32);
  // v: the arctangent entry of (smaller magnitude * 256) / larger magnitude, in 1/65536 turn.
  auto atan = [&](int32_t small, int32_t large) {
    // With small below large the quotient stays within 0 to 255; equal magnitudes, which would
    // give 256, are answered before this is called.
    return int32_t(
        g.u16(addr::kArcTangentTable + 2 * uint32_t(rex::ppc::DivS32(small * 256, large))));
  };
  int32_t turns;  // in 1/65536 turn
  if (a == 0) return b > 0 ? 512 : 0;
  if (b == 0) return a > 0 ? 256 : 768;
  if (a > 0 && b < 0) {
    if (a == -b) return 128;
    turns = a < -b ? atan(a, -b) : 16384 - atan(-b, a);
  } else if (a > 0) {
    if (a == b) return 384;
    // For a = 100, b = 50 the table index is 50 * 256 / 100 = 128, and its entry is added to the
    // quarter turn 16384.
    turns = a > b ? 16384 + atan(b, a) : 32768 - atan(a, b);
  } else if (b > 0) {
    if (-a == b) return 640;
    turns = -a < b ? 32768 + atan(-a, b) : 49152 - atan(b, -a);
  } else {
    if (a == b) return 896;
    turns = -a > -b ? 49152 + atan(-b, -a) : 65536 - atan(-a, -b);
  }
  // Dropping 6 bits turns 1/65536 into 1/1024 turns: 16384 becomes 256. In the last branch an
  // entry of 0 leaves 65536, which becomes 1024.
  return turns >> 6;
}

int32_t IntFromMath2(Guest g, int32_t a, int32_t b) {
  return rex::ppc::ToInt32(std::hypot(double(a), double(b)));
}

float SqrtOrDefault(Guest g, float x) {
  float d = g.f32(addr::kCoordLow);
  // A NaN fails this comparison and so gives the default too.
  if (x > d) return rex::ppc::RoundSingle(std::sqrt(double(x)));
  return d;
}

void Set3Shorts(Guest g, GuestAddr v, int32_t a, int32_t b, int32_t c) {
  g.set_u16(v, uint16_t(a));
  g.set_u16(v + 2, uint16_t(b));
  g.set_u16(v + 4, uint16_t(c));
}

GuestAddr MatrixIdentityReturn(Guest g, GuestAddr m) {
  MatrixIdentity(g, m);
  return m;
}

}  // namespace qf
