// The composition sub-pass and its filter passes.
#include "quillfang_pch.h"

#include "core/composition/composition_area.h"
#include "core/composition/composition_subpass.h"
#include "core/image_constants.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "platform/guest_string.h"

namespace qf {
namespace {

using Vec4 = std::array<float, 4>;

uint32_t Width(Guest g, GuestAddr desc) {
  return g.ref<d3d::LevelDesc>(desc).width;
}
uint32_t Height(Guest g, GuestAddr desc) {
  return g.ref<d3d::LevelDesc>(desc).height;
}

// Writes `vectors` into guest memory at `at` (the pass constants live on the guest stack).
void PutVectors(Guest g, GuestAddr at, std::initializer_list<Vec4> vectors) {
  for (const Vec4& v : vectors) {
    for (float f : v) g.set_f32(at, f), at += 4;
  }
}

// A pass that draws `texture` into a surface of `size_of`'s size with the plain-copy shader, for
// the stencil-masked redraw and the debug views; resolves into `resolve_into` when it is not 0.
void DrawCopyAtSizeOf(Guest g, GuestAddr context, GuestAddr size_of, GuestAddr texture,
                      GuestAddr resolve_into) {
  // The surface takes its size from `size_of`, not from `texture`, so a quarter texture drawn at
  // the size of a 1280 x 720 picture is stretched over all of it.
  const auto& c = ContextView(g, context);
  GuestAddr device = c.device;
  rex::GuestStackFrame frame(g, sizeof(d3d::LevelDesc) + sizeof(d3d::SurfaceRecord));
  GuestAddr desc = frame.addr(), surface = frame.addr(sizeof(d3d::LevelDesc));
  d3d::D3DTexture_GetLevelDesc(g, size_of, 0, desc);
  DescribeTargetSurface(g, context, desc, surface, 1);
  GuestAddr previous = d3d::D3DDevice_GetRenderTarget(g, device, 0);
  d3d::D3DDevice_SetRenderTarget(g, device, 0, surface);
  d3d::D3DDevice_SetTexture(g, device, 0, texture, d3d::SamplerPendingBit(0));
  DrawScreenRect(g, context, c.psCopy, Width(g, desc), Height(g, desc));
  // The resolve reads colour target 0, so it has to run before the previous target is put back.
  if (resolve_into) {
    d3d::D3DDevice_Resolve(g, device, 0, 0, resolve_into, 0, 0, 0, 0, g.f32(addr::kCoordHigh), 0,
                           0);
  }
  d3d::D3DDevice_SetTexture(g, device, 0, 0, d3d::SamplerPendingBit(0));
  d3d::D3DDevice_SetRenderTarget(g, device, 0, previous);
  if (previous) d3d::D3DResource_Release(g, previous);
}

// Each run is two passes, so a count of 3 renders six; a count of 0 or below leaves the texture as
// it was.
void BlurRuns(Guest g, GuestAddr context, GuestAddr texture) {
  int32_t runs = ContextView(g, context).params.blurRuns;
  for (int32_t i = 0; i < runs; ++i) SeparableBlur(g, context, texture, texture);
}

}  // namespace

// With `resolve` 0 the result exists in EDRAM alone and `dest` supplies just the size and format,
// so the next step must be the one that reads the picture from there.
void PrefilterPass(Guest g, GuestAddr context, GuestAddr dest, GuestAddr source, uint32_t resolve) {
  const auto& c = ContextView(g, context);
  float lo = g.f32(addr::kCoordLow);
  rex::GuestStackFrame frame(g, 16 + 4);
  GuestAddr constants = frame.addr(), textures = frame.addr(16);
  PutVectors(g, constants, {{c.params.prefilterX, c.params.prefilterY, lo, lo}});
  g.set_u32(textures, source);
  RenderFullScreenPass(g, context, dest, c.psPrefilter, constants, 1, textures, 1, resolve);
}

void SecondaryPrefilterPass(Guest g, GuestAddr context, GuestAddr dest, GuestAddr source,
                            uint32_t resolve) {
  const auto& c = ContextView(g, context);
  float hi = g.f32(addr::kCoordHigh);
  rex::GuestStackFrame frame(g, sizeof(d3d::LevelDesc) + 16 + 4);
  GuestAddr desc = frame.addr(), constants = frame.addr(sizeof(d3d::LevelDesc));
  GuestAddr textures = constants + 16;
  d3d::D3DTexture_GetLevelDesc(g, dest, 0, desc);
  float w = float(Width(g, desc)), h = float(Height(g, desc));
  float scaled = c.params.secondaryW;
  // The scale applies to a local copy, so the stored secondaryW does not grow from run to run
  // while the switch is on.
  if (g.u8(comp::kSecondaryScaleSwitch) != 0) scaled = scaled * g.f32(comp::kSecondaryScale);
  // c0.xy is the size of one texel of `dest` in texture coordinates: 1/1280 and 1/720 for a 1280 x
  // 720 texture.
  PutVectors(g, constants, {{hi / w, hi / h, c.params.secondaryZ, scaled}});
  g.set_u32(textures, source);
  RenderFullScreenPass(g, context, dest, c.psSecondary, constants, 1, textures, 1, resolve);
}

// Filters along x into `b`, then along y into `a`. Both passes sample `b`, so the second reads
// what the first resolved, and `b` ends up holding the half-filtered picture unless it is the same
// texture as `a`. The offsets are scaled by the size of `b`, so `a` needs the same size.
void FiveTapSeparableFilter(Guest g, GuestAddr context, GuestAddr a, GuestAddr b) {
  const auto& c = ContextView(g, context);
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  float k = g.f32(addr::kKernelFactor);
  rex::GuestStackFrame frame(g, sizeof(d3d::LevelDesc) + 32 + 4);
  GuestAddr desc = frame.addr(), constants = frame.addr(sizeof(d3d::LevelDesc));
  GuestAddr textures = constants + 32;
  d3d::D3DTexture_GetLevelDesc(g, b, 0, desc);
  float w = float(Width(g, desc)), h = float(Height(g, desc));
  g.set_u32(textures, b);

  // Three bilinear fetches per pass: each outer pair of weights is fetched once, between its two
  // texels where the weight ratio puts it; c1 holds the pair sums and the centre weight.
  auto weights = [&](uint32_t at) {
    std::array<float, 5> v;
    for (uint32_t i = 0; i < 5; ++i) v[i] = g.f32(at + 4 * i);
    return v;
  };
  auto near_offset = [&](const std::array<float, 5>& v) { return v[0] / (v[0] + v[1]) - k; };
  auto far_offset = [&](const std::array<float, 5>& v) { return v[3] / (v[3] + v[4]) + hi; };
  // Weights of 1, 4, 6, 4, 1 would give {5, 6, 5, 0}: three fetches stand for five taps.
  auto sums = [&](const std::array<float, 5>& v) -> Vec4 {
    return {v[0] + v[1], v[2], v[3] + v[4], lo};
  };

  auto first = weights(comp::kFiveTapWeightsFirst);
  // c0 carries two offsets as x, y pairs. Filling the x halves and leaving y at 0 makes this pass
  // horizontal; the second pass fills the y halves and divides by the height instead.
  PutVectors(g, constants, {{near_offset(first) / w, lo, far_offset(first) / w, lo}, sums(first)});
  RenderFullScreenPass(g, context, b, c.psFiveTap, constants, 2, textures, 1, 1);

  auto second = weights(comp::kFiveTapWeightsSecond);
  PutVectors(g, constants,
             {{lo, near_offset(second) / h, lo, far_offset(second) / h}, sums(second)});
  RenderFullScreenPass(g, context, a, c.psFiveTap, constants, 2, textures, 1, 1);
}

// The order of the words in `textures` fixes the samplers: the plain picture, quarter A, then the
// secondary picture. `dest` may be one of them, since the draw goes to EDRAM and the texture is
// written by the closing resolve, after it has been sampled.
void CompositePass(Guest g, GuestAddr context, GuestAddr dest, GuestAddr textures, uint32_t count) {
  const auto& c = ContextView(g, context);
  const auto& p = c.params;
  float lo = g.f32(addr::kCoordLow);
  rex::GuestStackFrame frame(g, 32);
  GuestAddr constants = frame.addr();
  PutVectors(g, constants,
             {{p.compositeX, p.compositeY, p.secondaryAmount, p.compositeW},
              {-p.compositeC1.get(), lo, lo, lo}});
  RenderFullScreenPass(g, context, dest, c.psComposite, constants, 2, textures, count, 1);
}

// The source is what the last pass left in EDRAM, not the contents of `full`, so no other draw may
// come in between. A 1280 x 720 picture becomes a 640 x 360 view, and drawing that at the size of
// `quarter` does the second reduction.
void DownsampleToQuarter(Guest g, GuestAddr context, GuestAddr quarter, GuestAddr full) {
  const auto& c = ContextView(g, context);
  GuestAddr device = c.device;
  float hi = g.f32(addr::kCoordHigh);
  constexpr uint32_t kDesc = sizeof(d3d::LevelDesc), kSurface = sizeof(d3d::SurfaceRecord);
  rex::GuestStackFrame frame(g, 2 * kDesc + 2 * kSurface + sizeof(d3d::TextureRecord));
  GuestAddr full_desc = frame.addr(), quarter_desc = full_desc + kDesc;
  GuestAddr half_surface = quarter_desc + kDesc, quarter_surface = half_surface + kSurface;
  GuestAddr view = quarter_surface + kSurface;

  d3d::D3DTexture_GetLevelDesc(g, full, 0, full_desc);
  d3d::D3DTexture_GetLevelDesc(g, quarter, 0, quarter_desc);
  GuestAddr target = d3d::D3DDevice_GetRenderTarget(g, device, 0);
  GuestAddr depth = d3d::D3DDevice_GetDepthStencilSurface(g, device);
  d3d::D3DDevice_SetDepthStencilSurface(g, device, 0);

  // Half width, half height and four samples: the EDRAM layout of a full-size single-sample
  // picture, each pixel's samples a 2 x 2 block of it, so the resolve averages them.
  auto& fd = g.ref<d3d::LevelDesc>(full_desc);
  // This alters the local description, not the texture. It has to precede DescribeTargetSurface,
  // which passes the multisample type on to the surface.
  fd.multisample = 2;
  DescribeTargetSurface(g, context, full_desc, half_surface, 2);
  // The half-size view lives in the full texture's own memory and overwrites its start.
  d3d::DescribeTexture(g, fd.width.get() / 2, fd.height.get() / 2, 1, 0, fd.format, 0, view);
  d3d::SetTextureBaseAddress(g, view, full ? g.ref<d3d::TextureRecord>(full).base.get() : 0);

  d3d::D3DDevice_SetRenderTarget(g, device, 0, half_surface);
  d3d::D3DDevice_Resolve(g, device, 0, 0, view, 0, 0, 0, 0, hi, 0, 0);
  d3d::D3DDevice_SetRenderTarget(g, device, 0, target);
  // The target is released here and fetched anew below, so each get has its own release.
  if (target) d3d::D3DResource_Release(g, target);

  // This surface also starts at EDRAM offset 0 and overwrites the picture being reduced, so the
  // resolve into the view must be done by now.
  DescribeTargetSurface(g, context, quarter_desc, quarter_surface, 1);
  GuestAddr previous = d3d::D3DDevice_GetRenderTarget(g, device, 0);
  d3d::D3DDevice_SetRenderTarget(g, device, 0, quarter_surface);
  d3d::D3DDevice_SetTexture(g, device, 0, view, d3d::SamplerPendingBit(0));
  DrawScreenRect(g, context, c.psCopy, Width(g, quarter_desc), Height(g, quarter_desc));
  d3d::D3DDevice_Resolve(g, device, 0, 0, quarter, 0, 0, 0, 0, hi, 0, 0);

  // The view's texture record lives in this stack frame, so sampler 0 is emptied before the frame
  // goes.
  d3d::D3DDevice_SetTexture(g, device, 0, 0, d3d::SamplerPendingBit(0));
  d3d::D3DDevice_SetRenderTarget(g, device, 0, previous);
  if (previous) d3d::D3DResource_Release(g, previous);
  d3d::D3DDevice_SetDepthStencilSurface(g, device, depth);
  if (depth) d3d::D3DResource_Release(g, depth);
}

void CompositionSubPass(Guest g, GuestAddr context, GuestAddr input) {
  if (!context) return;
  auto& c = ContextView(g, context);
  // The test looks at the current set's `enabled`, before the alternate set is copied in. Leaving
  // here keeps alternateArmed as it is, so an armed set waits for a run that gets past this line.
  if (c.params.enabled == 0u || !c.fullTexture || !c.quarterA || !c.quarterB) return;
  GuestAddr device = c.device;
  bool alternate = c.alternateArmed != 0u;

  rex::GuestStackFrame frame(g, sizeof(CompositionParams) + 12);
  GuestAddr kept = frame.addr(), textures = frame.addr(sizeof(CompositionParams));
  GuestAddr params = AddrOf(context, &CompositionContext::params);
  // The passes read their values from c.params, so the alternate set is copied over it for the
  // length of the run while the current one is kept on the guest stack.
  if (alternate) {
    GuestMemmove(g.base, kept, params, sizeof(CompositionParams));
    GuestMemmove(g.base, params, AddrOf(context, &CompositionContext::alternate),
                 sizeof(CompositionParams));
  }

  SavePassStates(g, context, 1);
  GuestAddr target = d3d::D3DDevice_GetRenderTarget(g, device, 0);
  GuestAddr depth = d3d::D3DDevice_GetDepthStencilSurface(g, device);
  d3d::D3DDevice_SetDepthStencilSurface(g, device, 0);

  // The prefiltered picture stays in EDRAM: the reduction reads it from there.
  PrefilterPass(g, context, c.fullTexture, input, 0);
  DownsampleToQuarter(g, context, c.quarterA, c.fullTexture);
  BlurRuns(g, context, c.quarterA);

  if (alternate) {
    // An alternate run goes without the secondary chain, and c0.z of the composition becomes 0
    // with it. secondaryFull lies outside the parameter set, so it is still 0 after the run, while
    // secondaryAmount gets its old value back.
    c.params.secondaryAmount = g.f32(addr::kCoordLow);
    c.secondaryFull = 0;
  }
  if (c.params.secondaryAmount.get() > g.f32(addr::kCoordLow)) {
    // A full-size secondary picture is sampled by the composition, so it is resolved into
    // fullTexture; otherwise it stays in EDRAM for the reduction. Quarter A has been made by now,
    // so fullTexture can be overwritten.
    SecondaryPrefilterPass(g, context, c.fullTexture, input, c.secondaryFull);
    if (c.secondaryFull == 0u) {
      DownsampleToQuarter(g, context, c.quarterB, c.fullTexture);
      if (c.secondaryGaussian == 0u) {
        FiveTapSeparableFilter(g, context, c.quarterB, c.quarterB);
      } else {
        BlurRuns(g, context, c.quarterB);
      }
    }
  }

  GuestAddr secondary = c.secondaryFull != 0u ? c.fullTexture : c.quarterB;
  g.set_u32(textures, input);
  g.set_u32(textures + 4, c.quarterA);
  g.set_u32(textures + 8, secondary);

  // With the alternate set armed over a stencil mask, the plain picture is drawn back first and
  // the composition then lands only where the stencil test passes.
  if (c.saved.stencil != 0u && depth && alternate) {
    // Depth is still detached here, so this copy covers the whole surface. The composition goes to
    // the same EDRAM offset, so pixels that fail the stencil test keep the copy and the resolve
    // takes both.
    DrawCopyAtSizeOf(g, context, input, input, 0);
    d3d::D3DDevice_SetDepthStencilSurface(g, device, depth);
    // SavePassStates switched stencil and hierarchical depth off; the values it kept bring them
    // back for the draws that follow, the debug views included.
    d3d::D3DDevice_SetStencilEnable(g, device, c.saved.stencil);
    d3d::D3DDevice_SetHiZEnable(g, device, c.saved.hiz);
  }

  CompositePass(g, context, input, textures, 3);
  // With both debug switches on, quarter A is what shows, since it is drawn and resolved last.
  if (c.debugSecondary != 0u) DrawCopyAtSizeOf(g, context, input, secondary, input);
  if (c.debugQuarterA != 0u) DrawCopyAtSizeOf(g, context, input, c.quarterA, input);

  d3d::D3DDevice_SetRenderTarget(g, device, 0, target);
  if (target) d3d::D3DResource_Release(g, target);
  d3d::D3DDevice_SetDepthStencilSurface(g, device, depth);
  if (depth) d3d::D3DResource_Release(g, depth);
  RestorePassStates(g, context, 1);

  if (alternate) {
    GuestMemmove(g.base, params, kept, sizeof(CompositionParams));
    c.alternateArmed = 0;
  }
}

}  // namespace qf
