// The full-screen pass primitives of the composition sub-pass and the device-state guard around it.
#include "quillfang_pch.h"

#include "core/composition/composition_subpass.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "platform/guest_string.h"

namespace qf {
namespace {

GuestAddr DeviceOf(Guest g, GuestAddr context) {
  return ContextView(g, context).device;
}

}  // namespace

void DescribeTargetSurface(Guest g, GuestAddr context, GuestAddr desc, GuestAddr surface,
                           uint32_t divisor) {
  rex::GuestStackFrame frame(g, sizeof(d3d::SurfaceParams));
  GuestAddr params = frame.addr();  // zeroed by the frame
  GuestMemset(g.base, surface, 0, sizeof(d3d::SurfaceRecord));
  const auto& d = g.ref<d3d::LevelDesc>(desc);
  // Integer division drops the remainder: a width of 1281 with divisor 2 gives 640.
  uint32_t width = rex::ppc::CheckedDivU32(g.ctx, g.base, d.width, divisor);
  uint32_t height = rex::ppc::CheckedDivU32(g.ctx, g.base, d.height, divisor);
  d3d::DescribeSurface(g, width, height, d.format, d.multisample, params, surface);
  // Set after DescribeSurface has filled the record, so that offset 0 stands whatever was written
  // there. DownsampleToQuarter relies on it to find the picture of the pass before.
  g.ref<d3d::SurfaceRecord>(surface).edram_base = 0;
}

void DrawScreenRect(Guest g, GuestAddr context, GuestAddr pixel_shader, uint32_t width,
                    uint32_t height) {
  const auto& c = ContextView(g, context);
  GuestAddr device = c.device;
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  float w = float(width), h = float(height);
  rex::GuestStackFrame frame(g, 3 * sizeof(CompositionVertex));
  GuestAddr v = frame.addr();
  auto* vertex = &g.ref<CompositionVertex>(v);
  // A rectangle list takes three corners and the hardware derives the fourth. For 320 x 180 these
  // are (0, 0), (320, 0) and (0, 180), which leaves (320, 180) with texture coordinate (1, 1).
  vertex[0] = {lo, lo, lo, lo};
  vertex[1] = {w, lo, hi, lo};
  vertex[2] = {lo, h, lo, hi};
  // The declaration and both shaders stay set on the device after the draw; RestorePassStates does
  // not put earlier ones back either.
  d3d::D3DDevice_SetVertexDeclaration(g, device, c.declaration);
  d3d::D3DDevice_SetVertexShader(g, device, c.vertexShader);
  d3d::D3DDevice_SetPixelShader(g, device, pixel_shader);
  d3d::D3DDevice_DrawVerticesUP(g, device, d3d::kPrimRectList, 3, v, sizeof(CompositionVertex));
}

void RenderFullScreenPass(Guest g, GuestAddr context, GuestAddr dest, GuestAddr pixel_shader,
                          GuestAddr constants, uint32_t constant_count, GuestAddr textures,
                          uint32_t texture_count, uint32_t resolve) {
  GuestAddr device = DeviceOf(g, context);
  rex::GuestStackFrame frame(g, sizeof(d3d::LevelDesc) + sizeof(d3d::SurfaceRecord));
  GuestAddr desc = frame.addr(), surface = frame.addr(sizeof(d3d::LevelDesc));
  d3d::D3DTexture_GetLevelDesc(g, dest, 0, desc);
  DescribeTargetSurface(g, context, desc, surface, 1);
  // The reference obtained here keeps the old target until it is bound again at the end, and is
  // then released.
  GuestAddr previous = d3d::D3DDevice_GetRenderTarget(g, device, 0);
  d3d::D3DDevice_SetRenderTarget(g, device, 0, surface);
  // With a count of 0 the registers keep what an earlier pass loaded.
  if (constant_count != 0) {
    d3d::D3DDevice_SetShaderFloatConstants(g, device, 0, constants, constant_count);
  }
  for (uint32_t i = 0; i < texture_count; ++i) {
    d3d::D3DDevice_SetTexture(g, device, i, g.u32(textures + 4 * i), d3d::SamplerPendingBit(i));
  }
  const auto& d = g.ref<d3d::LevelDesc>(desc);
  DrawScreenRect(g, context, pixel_shader, d.width, d.height);
  // The resolve copies from colour target 0, so it must come after the draw and before the
  // previous target returns. Because `dest` is written this late, it can also be one of the source
  // textures.
  if (resolve != 0) {
    d3d::D3DDevice_Resolve(g, device, 0, 0, dest, 0, 0, 0, 0, g.f32(addr::kCoordHigh), 0, 0);
  }
  // Emptying the same samplers that were filled keeps a source from staying bound when a later
  // pass resolves into it.
  for (uint32_t i = 0; i < texture_count; ++i) {
    d3d::D3DDevice_SetTexture(g, device, i, 0, d3d::SamplerPendingBit(i));
  }
  d3d::D3DDevice_SetRenderTarget(g, device, 0, previous);
  if (previous) d3d::D3DResource_Release(g, previous);
}

// The context has one set of saved values, so a second save before the restore would replace the
// caller's states with the chain's own. The getters run before the matching setters for the same
// reason.
void SavePassStates(Guest g, GuestAddr context, uint32_t also_stencil) {
  GuestAddr device = DeviceOf(g, context);
  auto& s = ContextView(g, context).saved;
  s.halfPixel = d3d::D3DDevice_GetHalfPixelOffset(g, device);
  s.blend = d3d::D3DDevice_GetAlphaBlendEnable(g, device);
  s.alphaTest = d3d::D3DDevice_GetAlphaTestEnable(g, device);
  s.colourWrite = d3d::D3DDevice_GetColorWriteEnable(g, device);
  s.zEnable = d3d::D3DDevice_GetZEnable(g, device);
  s.zWrite = d3d::D3DDevice_GetZWriteEnable(g, device);
  // Stencil and hierarchical depth are recorded even when `also_stencil` is 0; CompositionSubPass
  // reads both values from the context to switch masking back on in mid-chain.
  s.stencil = d3d::D3DDevice_GetStencilEnable(g, device);
  s.hiz = d3d::D3DDevice_GetHiZEnable(g, device);
  if (also_stencil != 0) {
    d3d::D3DDevice_SetStencilEnable(g, device, 0);
    d3d::D3DDevice_SetHiZEnable(g, device, 0);
  }
  // Three samplers are enough for the chain: the composition, its widest pass, binds three
  // textures.
  for (uint32_t i = 0; i < 3; ++i) {
    auto& k = s.sampler[i];
    k.addressU = d3d::D3DDevice_GetSamplerAddressU(g, device, i);
    k.addressV = d3d::D3DDevice_GetSamplerAddressV(g, device, i);
    k.minFilter = d3d::D3DDevice_GetSamplerMinFilter(g, device, i);
    k.magFilter = d3d::D3DDevice_GetSamplerMagFilter(g, device, i);
    d3d::WriteFetchField(g, device, i, d3d::kFetchAddressU, 2);
    d3d::WriteFetchField(g, device, i, d3d::kFetchAddressV, 2);
    d3d::D3DDevice_SetSamplerMinFilter(g, device, i, 1);
    d3d::D3DDevice_SetSamplerMagFilter(g, device, i, 1);
  }
  d3d::D3DDevice_SetZEnable(g, device, 0);
  d3d::D3DDevice_SetZWriteEnable(g, device, 0);
  // 15 sets the four write bits: red, green, blue and alpha.
  d3d::D3DDevice_SetColorWriteEnable(g, device, 15);
  d3d::D3DDevice_SetHalfPixelOffset(g, device, 1);
  d3d::D3DDevice_SetAlphaBlendEnable(g, device, 0);
  d3d::D3DDevice_SetAlphaTestEnable(g, device, 0);
}

// Needs a SavePassStates before it, since it writes whatever the context holds to the device. The
// saved values are left in place afterwards.
void RestorePassStates(Guest g, GuestAddr context, uint32_t also_stencil) {
  GuestAddr device = DeviceOf(g, context);
  const auto& s = ContextView(g, context).saved;
  d3d::D3DDevice_SetZEnable(g, device, s.zEnable);
  d3d::D3DDevice_SetZWriteEnable(g, device, s.zWrite);
  d3d::D3DDevice_SetHalfPixelOffset(g, device, s.halfPixel);
  d3d::D3DDevice_SetAlphaBlendEnable(g, device, s.blend);
  d3d::D3DDevice_SetAlphaTestEnable(g, device, s.alphaTest);
  d3d::D3DDevice_SetColorWriteEnable(g, device, s.colourWrite);
  // The switch must match the one given to the save: with 0 here after a save with 1, stencil and
  // hierarchical depth would stay off.
  if (also_stencil != 0) {
    d3d::D3DDevice_SetStencilEnable(g, device, s.stencil);
    d3d::D3DDevice_SetHiZEnable(g, device, s.hiz);
  }
  for (uint32_t i = 0; i < 3; ++i) {
    const auto& k = s.sampler[i];
    // The address modes are written straight into the fetch constant, so the mask limits the
    // stored word to its low three bits; a mode of 2 passes unchanged.
    d3d::WriteFetchField(g, device, i, d3d::kFetchAddressU, k.addressU.get() & 7);
    d3d::WriteFetchField(g, device, i, d3d::kFetchAddressV, k.addressV.get() & 7);
    d3d::D3DDevice_SetSamplerMinFilter(g, device, i, k.minFilter);
    d3d::D3DDevice_SetSamplerMagFilter(g, device, i, k.magFilter);
  }
}

}  // namespace qf
