/*
 * Fills the guest-memory tables of square Gaussian kernels in two stages: BuildGaussianKernels
 * computes the weights, and FillKernelConstants later pairs them with offsets divided by a texture
 * size. The weights have to be built first, since the constant entries copy them. Both stages walk
 * the square in the same row order, which keeps entry k matched to weight k.
 */
#include "quillfang_pch.h"

#include <cmath>

#include "core/composition/composition_area.h"
#include "core/composition/gaussian_kernels.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"

namespace qf {

namespace {

// Half the side of a square kernel of `taps` taps, at least 1.
int32_t HalfSide(Guest g, int32_t taps) {
  // 25 taps give a side of 5 and 5 / 2 = 2, so the loops run from -2 to 2. The tap count must be
  // an odd square, because the loops write (2h + 1) squared entries.
  int32_t side = rex::ppc::ToInt32(SqrtOrDefault(g, float(taps)));
  return std::max(side / 2, 1);
}

const GaussianKernel& KernelOrFirst(int32_t index) {
  return kGaussianKernels[index >= 1 && index <= 6 ? index : 0];
}

}  // namespace

void BuildGaussianKernels(Guest g) {
  float scale = g.f32(addr::kCoordHigh);
  for (const auto& k : kGaussianKernels) {
    BuildGaussianWeights(g, k.weights, k.taps, g.f32(k.sigma), scale);
  }
}

void BuildGaussianWeights(Guest g, GuestAddr table, int32_t taps, float sigma, float scale) {
  int32_t h = HalfSide(g, taps);
  float s = sigma * sigma;
  float d = s * g.f32(addr::kKernelFactor);
  float k = g.f32(addr::kMinusOne) / d;
  float m = d * g.f32(comp::kWeightNormFactor);
  float root_m = SqrtOrDefault(g, m);
  float sum = g.f32(addr::kCoordLow);
  GuestAddr at = table;
  for (int32_t y = -h; y <= h; ++y) {
    for (int32_t x = -h; x <= h; ++x) {
      float fx = float(x), fy = float(y);
      float r = rex::ppc::FmaddS(fx, fx, fy * fy);
      float w = rex::ppc::RoundSingle(std::exp(double(r * k))) / root_m;
      g.set_f32(at, w);
      at += 4;
      sum = sum + w;
    }
  }
  // The sum is complete only now, so normalising takes a second pass. root_m divided every weight
  // alike and cancels here, apart from rounding.
  float f = g.f32(addr::kCoordHigh) / sum;
  for (int32_t i = 0; i < taps; ++i) {
    GuestAddr a = table + 4 * uint32_t(i);
    g.set_f32(a, (g.f32(a) * f) * scale);
  }
}

void FillKernelConstants(Guest g, GuestAddr constants, GuestAddr weights, int32_t taps,
                         int32_t first_size, int32_t second_size) {
  int32_t h = HalfSide(g, taps);
  float hi = g.f32(addr::kCoordHigh);
  float su = hi / float(first_size), sv = hi / float(second_size);
  uint32_t k = 0;
  for (int32_t y = -h; y <= h; ++y) {
    for (int32_t x = -h; x <= h; ++x, ++k) {
      // In a 5 x 5 kernel the centre tap is k = 12, at byte 192.
      GuestAddr entry = constants + 16 * k;
      g.set_f32(entry, float(x) * su);
      g.set_f32(entry + 4, float(y) * sv);
      g.set_f32(entry + 8, g.f32(weights + 4 * k));
    }
  }
}

void PrepareKernelConstants(Guest g, uint32_t index, int32_t first_size, int32_t second_size) {
  if (index >= kKernelCount) return;
  const auto& k = kGaussianKernels[index];
  FillKernelConstants(g, k.constants, k.weights, k.taps, first_size, second_size);
}

GuestAddr GetKernelConstantTable(Guest g, int32_t index) {
  return KernelOrFirst(index).constants;
}
int32_t GetKernelTapCount(Guest g, int32_t index) {
  return KernelOrFirst(index).taps;
}

}  // namespace qf
