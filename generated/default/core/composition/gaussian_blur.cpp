// The directional Gaussian blur of the composition sub-pass: a 15-tap kernel along an angle,
// applied in two passes (along the angle, then across it).
#include "quillfang_pch.h"

#include <cmath>

#include "core/composition/composition_area.h"
#include "core/composition/composition_subpass.h"
#include "core/image_constants.h"
#include "platform/d3d/d3d_device.h"

namespace qf {
namespace {

constexpr uint32_t kTaps = 15;
// One centre tap and two sides of seven make the fifteen of kTaps, so the two constants have to
// change together.
constexpr uint32_t kSideTaps = 7;

struct KernelEntry {
  be<float> x, y, weight, fourth;
};
static_assert(sizeof(KernelEntry) == 16);

// The math functions work in double; rounding each result at once keeps the arithmetic that
// follows in single precision.
float Single(double v) {
  return rex::ppc::RoundSingle(v);
}

}  // namespace

void BuildBlurKernel(Guest g, GuestAddr context, uint32_t width, uint32_t height, GuestAddr kernel,
                     float angle_offset, float sigma, float gain) {
  const auto& p = ContextView(g, context).params;
  float lo = g.f32(addr::kCoordLow);
  float theta = angle_offset + p.blurAngle.get();
  float spacing = p.tapSpacing;
  // The step is in texture coordinates: at angle 0, a spacing of 1 and a width of 320 it is 1/320,
  // which puts the seventh tap at 7/320. Dividing x by the width and y by the height keeps the
  // angle true in pixels.
  float dx = (spacing / float(width)) * Single(std::cos(double(theta)));
  float dy = (spacing / float(height)) * Single(std::sin(double(theta)));
  // Sigma must not be 0, because q and root_r, both derived from its square, are divisors below.
  float sigma2 = sigma * sigma;
  float q = g.f32(addr::kKernelFactor) * sigma2;
  float r = g.f32(comp::kNormFactor) * sigma2;
  float root_r = Single(std::sqrt(double(r)));
  float n = g.f32(addr::kCoordHigh) / root_r;

  auto* k = &g.ref<KernelEntry>(kernel);
  float centre = Single(std::exp(double(g.f32(comp::kCentreExponent) / q)));
  // The centre divides by root_r while the side taps multiply by its reciprocal n; the two can
  // round differently, so merging them may change the last bit.
  k[0] = {lo, lo, (centre / root_r) * gain, lo};
  for (uint32_t i = 1; i <= kSideTaps; ++i) {
    float fi = float(i);
    float e = Single(std::exp(-double((fi * fi) / q)));
    k[i] = {fi * dx, fi * dy, (e * n) * gain, lo};
  }
  float mirror = g.f32(addr::kMinusOne);
  for (uint32_t j = 1; j <= kSideTaps; ++j) {
    KernelEntry e = k[j];
    e.x = e.x.get() * mirror;
    e.y = e.y.get() * mirror;
    // Tap 3, for example, lands in entry 10 with both offsets negated and the same weight.
    k[kSideTaps + j] = e;
  }
}

void SeparableBlur(Guest g, GuestAddr context, GuestAddr a, GuestAddr b) {
  const auto& c = ContextView(g, context);
  rex::GuestStackFrame frame(g, sizeof(d3d::LevelDesc) + kTaps * sizeof(KernelEntry) + 16);
  GuestAddr desc = frame.addr();
  GuestAddr kernel = frame.addr(sizeof(d3d::LevelDesc));
  GuestAddr textures = kernel + kTaps * sizeof(KernelEntry);
  d3d::D3DTexture_GetLevelDesc(g, a, 0, desc);
  uint32_t width = g.ref<d3d::LevelDesc>(desc).width;
  uint32_t height = g.ref<d3d::LevelDesc>(desc).height;
  float sigma = c.params.blurSigma, gain = g.f32(addr::kCoordHigh);
  // This word serves both passes, so the second samples what the first resolved into `b`.
  g.set_u32(textures, b);

  BuildBlurKernel(g, context, width, height, kernel, g.f32(addr::kCoordLow), sigma, gain);
  RenderFullScreenPass(g, context, b, c.psBlur, kernel, kTaps, textures, 1, 1);
  // The kernel memory can be reused because the first pass has already loaded its vectors into the
  // device. Both kernels use the size of `a`, so `b` should match it.
  BuildBlurKernel(g, context, width, height, kernel, g.f32(comp::kSecondPassAngle), sigma, gain);
  RenderFullScreenPass(g, context, a, c.psBlur, kernel, kTaps, textures, 1, 1);
}

}  // namespace qf
