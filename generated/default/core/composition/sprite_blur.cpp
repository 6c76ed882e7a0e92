/*
 * Renders a blurred sprite texture in two passes and looks after the graphics slots that hold
 * loaded texture objects. RenderSpriteBlurTexture draws two inputs into a work surface, resolves
 * the result into a third texture, then filters that texture with a Gaussian kernel and resolves
 * it again. The kernel weights must have been built by BuildGaussianKernels beforehand. Slots are
 * filled by GraphicsSlotLoad and read by GraphicsSlotTexture, both by number.
 */
#include "quillfang_pch.h"

#include "core/composition/sprite_blur.h"

#include "core/composition/composition_area.h"
#include "core/composition/composition_subpass.h"
#include "core/composition/gaussian_kernels.h"
#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/drawing/render_states.h"
#include "core/graphics/graphics_object.h"
#include "platform/d3d/d3d_device.h"
#include "rex/logging.h"

namespace qf {
namespace {

// The pass rectangle: corners (near, near), (far, near), (near, far), texture coordinates 0..1.
void DrawPass(Guest g, GuestAddr device, float near, float far) {
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  rex::GuestStackFrame frame(g, 3 * sizeof(CompositionVertex));
  GuestAddr v = frame.addr();
  auto* p = &g.ref<CompositionVertex>(v);
  p[0] = {near, near, lo, lo};
  p[1] = {far, near, hi, lo};
  p[2] = {near, far, lo, hi};
  d3d::D3DDevice_DrawVerticesUP(g, device, d3d::kPrimRectList, 3, v, sizeof(CompositionVertex));
}

// Blending stays on through both passes, so pixels left from earlier would mix into the new
// picture if a pass did not clear first.
void ClearWorkSurface(Guest g, GuestAddr device) {
  d3d::D3DDevice_Clear(g, device, 0, 0, comp::kClearAll, comp::kBlurClearColour,
                       g.f32(addr::kCoordHigh), 0, 0);
}

constexpr uint32_t kBlurKernel = 1;
// Tap offsets are divided by this size, so the two-tap reach of the 5 x 5 kernel is 2 / 64 =
// 0.03125 in texture coordinates.
constexpr int32_t kBlurKernelSize = 64;

}  // namespace

void RenderSpriteBlurTexture(Guest g, GuestAddr texture_a, GuestAddr texture_b,
                             GuestAddr texture_c) {
  GuestAddr device = GetD3DDevice(g);
  float hi = g.f32(addr::kCoordHigh);
  rex::GuestStackFrame frame(g, 16);
  GuestAddr unit = frame.addr();
  for (uint32_t i = 0; i < 4; ++i) g.set_f32(unit + 4 * i, hi);

  d3d::D3DDevice_SetSamplerMagFilter(g, device, 0, 1);
  d3d::D3DDevice_SetSamplerMinFilter(g, device, 0, 1);
  d3d::WriteFetchField(g, device, 0, d3d::kFetchAddressU, 2);
  d3d::WriteFetchField(g, device, 0, d3d::kFetchAddressV, 2);
  d3d::D3DDevice_SetAlphaBlendEnable(g, device, 1);
  d3d::D3DDevice_SetSrcBlend(g, device, 6);
  d3d::D3DDevice_SetDestBlend(g, device, 7);
  d3d::D3DDevice_SetBlendOp(g, device, 0);
  d3d::D3DDevice_SetCullMode(g, device, 0);
  d3d::D3DDevice_SetViewportEnable(g, device, 0);
  d3d::D3DDevice_SetFillMode(g, device, 0);
  d3d::D3DDevice_SetZEnable(g, device, 0);
  SelectRenderPresetC(g, 3);
  SelectRenderPresetA(g, 1);

  // Pass 1: A and B drawn together into the work surface, kept in C.
  d3d::D3DDevice_SetRenderTarget(g, device, 0, g.u32(comp::kBlurWorkSurface));
  ClearWorkSurface(g, device);
  SelectRenderPresetB(g, 4);
  d3d::WriteFloatConstant(g, device, 0, unit);
  d3d::D3DDevice_SetTexture(g, device, 0, texture_a, d3d::SamplerPendingBit(0));
  d3d::D3DDevice_SetTexture(g, device, 1, texture_b, d3d::SamplerPendingBit(1));
  DrawPass(g, device, g.f32(comp::kBlurRectNear), g.f32(comp::kBlurRectFar));
  ResolveToTexture(g, texture_c);

  // Pass 2: C through the 5 x 5 kernel, back into C. Sampler 1 keeps B.
  ClearWorkSurface(g, device);
  SelectRenderPresetB(g, 6);
  d3d::WriteFloatConstant(g, device, 0, unit);
  // Must come before the upload below, which reads the table filled here.
  PrepareKernelConstants(g, kBlurKernel, kBlurKernelSize, kBlurKernelSize);
  // Register 0 holds unit, so the kernel starts at 1. Each tap takes one four-float register, and
  // 25 taps fill 1 to 25.
  d3d::D3DDevice_SetShaderFloatConstants(g, device, 1, GetKernelConstantTable(g, kBlurKernel),
                                         uint32_t(GetKernelTapCount(g, kBlurKernel)));
  d3d::D3DDevice_SetTexture(g, device, 0, texture_c, d3d::SamplerPendingBit(0));
  DrawPass(g, device, g.f32(addr::kCoordLow), g.f32(comp::kBlurRectExtent));
  ResolveToTexture(g, texture_c);

  // The target bound before the call is not remembered; drawing goes on with entry 0 of the
  // surface table.
  d3d::D3DDevice_SetRenderTarget(g, device, 0, g.u32(gfx::kTargetSurfaceTable));
}

void ResolveToTexture(Guest g, GuestAddr texture) {
  d3d::D3DDevice_Resolve(g, GetD3DDevice(g), 0, 0, texture, 0, 0, 0, 0, g.f32(addr::kCoordLow), 0,
                         0);
}

void GraphicsSlotLoad(Guest g, uint32_t index, GuestAddr data) {
  if (index >= kGraphicsSlotCount) {
    rex::GfxLog().error("graphics slot {} does not exist (0 to 2); the block is not loaded", index);
    return;
  }
  // A null block leaves the slot's present object untouched.
  if (!data) return;
  GuestAddr slot = gfx::kGraphicsSlots + 4 * index;
  // The old object goes before the new one is allocated. If the allocation fails, the slot is set
  // to 0 below and does not keep the deleted object's address.
  DeleteSlotObject(g, slot);
  GuestAddr object = crt::OperatorNew(g, sizeof(GraphicsObject));
  if (object) object = GraphicsObject::Construct(g, object);
  g.set_u32(slot, object);
  if (object) rex::CallVirtual(g, object, GraphicsObject::kSlotCreateTexturesFromImageFile, data);
}

// An index out of range and an empty slot both give 0.
GuestAddr GraphicsSlotTexture(Guest g, uint32_t index) {
  if (index >= kGraphicsSlotCount) return 0;
  GuestAddr object = g.u32(gfx::kGraphicsSlots + 4 * index);
  return object ? g.u32(AddrOf(object, &GraphicsObject::texture)) : 0;
}

}  // namespace qf
