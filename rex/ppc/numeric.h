// PowerPC arithmetic the host does differently: saturating float-to-integer conversions, division
// without host faults, shifts by 32 to 63, single-precision rounding, fused multiply-add and floor.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace rex::ppc {

// fctiwz: truncate toward zero, saturating; NaN gives 0x80000000.
inline int32_t ToInt32(double v) {
  if (std::isnan(v)) return std::numeric_limits<int32_t>::min();
  if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(v);
}
// fctidz: the doubleword form; NaN gives 0x8000000000000000.
inline int64_t ToInt64(double v) {
  if (std::isnan(v)) return std::numeric_limits<int64_t>::min();
  if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
  if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
  return int64_t(v);
}
// Unsigned word conversion (vctuxs-style): negative and NaN give 0, large values saturate.
inline uint32_t ToUint32(double v) {
  if (std::isnan(v) || v <= 0.0) return 0;
  if (v >= 4294967295.0) return std::numeric_limits<uint32_t>::max();
  return uint32_t(v);
}

// frsp and every single-precision operation: round the double result to single.
inline float RoundSingle(double v) {
  return float(v);
}

// Single-precision arithmetic (fadds, fsubs, fmuls, fdivs): the guest computes in double and
// rounds the result to single once. For these four that is the same as the host's float
// operation, which the build never contracts (-ffp-contract=off).
inline float AddS(float a, float b) {
  return RoundSingle(double(a) + double(b));
}
inline float SubS(float a, float b) {
  return RoundSingle(double(a) - double(b));
}
inline float MulS(float a, float b) {
  return RoundSingle(double(a) * double(b));
}
inline float DivS(float a, float b) {
  return RoundSingle(double(a) / double(b));
}

// a * b + c where the guest multiplies and adds apart (fmuls, then fadds): two roundings.
inline float MulAddS(float a, float b, float c) {
  return AddS(MulS(a, b), c);
}

// Fused multiply-add, only where the guest instruction is fused. The single forms (fmadds, fmsubs)
// round the exact a * b + c to single once; a double fma rounded to single afterwards would round
// twice and can land one unit off.
inline float FmaddS(float a, float b, float c) {
  return std::fmaf(a, b, c);
}
inline float FmsubS(float a, float b, float c) {
  return std::fmaf(a, b, -c);
}
// Whether the host has fused multiply-add instructions, asked once. A routine that runs for every
// shown object each frame may take a clone built for them (`QF_FMA_TARGET`) when it is so: the
// instruction rounds exactly as fmaf does, so both give the same bits.
#if defined(__x86_64__) || defined(__i386__)
#define QF_FMA_CLONES 1
#define QF_FMA_TARGET __attribute__((target("fma"), flatten))
inline const bool kHostHasFma = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma") != 0;
}();
inline bool HostHasFma() {
  return kHostHasFma;
}
#else
#define QF_FMA_CLONES 0
inline bool HostHasFma() {
  return false;
}
#endif
// The double forms (fmadd, fmsub, fnmsub).
inline double Fmadd(double a, double b, double c) {
  return std::fma(a, b, c);
}
inline double Fmsub(double a, double b, double c) {
  return std::fma(a, b, -c);
}
inline double Fnmsub(double a, double b, double c) {
  return -std::fma(a, b, -c);
}

// The C runtime's floor of a single (computed in double and rounded back, which is exact): the
// sign of zero is kept (floor(-0) is -0), NaN and infinities pass through. Inline and without a
// library call, as layout code takes it several times per glyph.
inline float FloorS(float v) {
  if (!(std::fabs(v) < 8388608.0f)) return v;  // 2^23 and above are whole already
  float t = float(int32_t(v));
  if (t > v) t -= 1.0f;
  return std::copysign(t, v);  // floor never changes the sign; this restores -0
}

// 32-bit wrapping integer arithmetic, as the guest's add, subtract and low-word multiply.
inline int32_t AddW(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) + uint32_t(b));
}
inline int32_t SubW(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) - uint32_t(b));
}
inline int32_t MulW(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) * uint32_t(b));
}
// 16.16 fixed point, the game's positions, distances and speeds: Fixed16(80) is 80.0 (the shift
// wraps as the guest's does), Fixed16(-0.5) a constant with a fraction, Fixed16Whole the whole
// part, rounded toward minus infinity.
constexpr int32_t Fixed16(int32_t whole) {
  return int32_t(uint32_t(whole) << 16);
}
// Only a constant that 16.16 holds exactly: 1.25 builds, 0.1 or 40000.0 stops the build.
template <std::floating_point T>
consteval int32_t Fixed16(T value) {
  const double scaled = double(value) * 65536.0;
  if (!(scaled >= -2147483648.0 && scaled <= 2147483647.0) || scaled != double(int64_t(scaled))) {
    throw "not a 16.16 value";
  }
  return int32_t(scaled);
}
constexpr int32_t Fixed16Whole(int32_t fixed) {
  return fixed >> 16;
}
// The guest's absolute value: the most negative word stays itself.
inline int32_t AbsW(int32_t v) {
  return v < 0 ? int32_t(0u - uint32_t(v)) : v;
}
// Division as the guest sees it, without ever faulting on the host: a zero divisor gives 0, and
// the overflowing INT_MIN / -1 gives 0 as well (the PowerPC leaves both undefined). Where the guest
// guards the division with a trap, CheckedDivS32 and CheckedDivU32 (rex/ppc/ppc_trap.h) report it.
inline int32_t DivS32(int32_t a, int32_t b) {
  if (b == 0 || (a == std::numeric_limits<int32_t>::min() && b == -1)) return 0;
  return a / b;
}
inline uint32_t DivU32(uint32_t a, uint32_t b) {
  return b == 0 ? 0 : a / b;
}
inline int64_t DivS64(int64_t a, int64_t b) {
  if (b == 0 || (a == std::numeric_limits<int64_t>::min() && b == -1)) return 0;
  return a / b;
}
inline uint64_t DivU64(uint64_t a, uint64_t b) {
  return b == 0 ? 0 : a / b;
}
// Remainders built from the division above (the guest computes a - (a / b) * b).
inline int32_t RemS32(int32_t a, int32_t b) {
  return int32_t(uint32_t(a) - uint32_t(DivS32(a, b)) * uint32_t(b));
}
inline uint32_t RemU32(uint32_t a, uint32_t b) {
  return a - DivU32(a, b) * b;
}

// slw / srw / sraw take the shift count from the low six bits: 32 to 63 shift everything out.
inline uint32_t Slw(uint32_t v, uint32_t n) {
  n &= 63;
  return n > 31 ? 0 : v << n;
}
inline uint32_t Srw(uint32_t v, uint32_t n) {
  n &= 63;
  return n > 31 ? 0 : v >> n;
}
inline int32_t Sraw(int32_t v, uint32_t n) {
  n &= 63;
  return n > 31 ? (v < 0 ? -1 : 0) : v >> n;
}
inline uint64_t Sld(uint64_t v, uint32_t n) {
  n &= 127;
  return n > 63 ? 0 : v << n;
}
inline uint64_t Srd(uint64_t v, uint32_t n) {
  n &= 127;
  return n > 63 ? 0 : v >> n;
}

}  // namespace rex::ppc
