/*
 * Starts and ends a frame and runs the deferred releases that link one frame to the next.
 * ReleaseResourceNode and DeferFreeGpuBlock append words to shared lists in guest memory and clear
 * their holder; FrameBegin empties those lists once it has taken the textures off its four
 * samplers. DeleteSlotObject does not wait: it destroys its object at once.
 */
#include "quillfang_pch.h"

#include "core/drawing/frame_begin.h"

#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/files/memory_kinds.h"
#include "platform/crt/std_vector.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_string.h"
#include "rex/logging.h"

namespace qf {
namespace {

// Calls `each` on every element, first to last, then empties the vector (its storage stays).
template <class F>
void Drain(Guest g, GuestAddr vector, F each) {
  auto& v = g.ref<GuestWordVector>(vector);
  // `at` is set once from `first`, so `each` must not append to this vector: growth could move the
  // words away from under the loop.
  for (GuestAddr at = v.first; at < v.last; at += 4) each(g, g.u32(at));
  v.last = v.first.get();
}

}  // namespace

uint32_t GuestWordVectorSize(Guest g, GuestAddr vector) {
  // The fields are guest addresses, so the byte distance is divided by the word size: 0x1010 -
  // 0x1000 gives 4.
  return (g.ref<GuestWordVector>(vector).last - g.ref<GuestWordVector>(vector).first) / 4;
}

void FrameBegin(Guest g) {
  GuestAddr device = GetD3DDevice(g);
  d3d::D3DDevice_SetRenderTarget(g, device, 0, g.u32(gfx::kTargetSurfaceTable));
  d3d::D3DDevice_Clear(g, device, 0, 0, 0x3F, g.u32(gfx::kClearColour), g.f32(addr::kCoordHigh), 0,
                       0);
  // Textures come off before the lists are drained, so that none of these samplers still refers to
  // a resource about to be released.
  for (uint32_t i = 0; i < 4; ++i) {
    uint32_t sampler = g.u32(gfx::kFrameSamplers + 4 * i);
    d3d::D3DDevice_SetTexture(g, device, sampler, 0, d3d::SamplerPendingBit(sampler));
  }
  Drain(g, gfx::kDeferredReleaseList, [](Guest g, uint32_t r) { d3d::D3DResource_Release(g, r); });
  Drain(g, gfx::kDeferredDeleteList, [](Guest g, uint32_t r) { crt::OperatorDelete(g, r); });
  d3d::D3DDevice_SetStreamSource(g, device, 0, 0, 0, 0);
  Drain(g, gfx::kDeferredLateReleaseList,
        [](Guest g, uint32_t r) { d3d::D3DResource_Release(g, r); });
  Drain(g, gfx::kDeferredGpuFreeList,
        [](Guest g, uint32_t b) { FreeMemoryOfKind(g, b, kMemoryKindGpu); });
  // -1 matches no preset index, so the first selection of each kind in the frame goes to its table
  // again.
  g.set_u32(gfx::kPresetCacheA, 0xFFFFFFFF);
  g.set_u32(gfx::kPresetCacheB, 0xFFFFFFFF);
  g.set_u32(gfx::kPresetCacheC, 0xFFFFFFFF);
}

void FramePresent(Guest g) {
  d3d::D3DDevice_Present(g, GetD3DDevice(g));
}

void ResourceNodeInit(Guest g, GuestAddr node) {
  auto& n = g.ref<ResourceNode>(node);
  n.resource = 0;
  n.data = 0;
  n.kind = kResourceFromDevice;
}

void ReleaseResourceNode(Guest g, GuestAddr node) {
  auto& n = g.ref<ResourceNode>(node);
  if (n.resource) {
    stl::VectorAppendWord(g, n.kind ? gfx::kDeferredReleaseList : gfx::kDeferredDeleteList,
                          n.resource);
  }
  ResourceNodeInit(g, node);
}

void ReleaseResourceNodeThunk(Guest g, GuestAddr node) {
  ReleaseResourceNode(g, node);
}

void DeferFreeGpuBlock(Guest g, GuestAddr slot) {
  if (GuestAddr block = g.u32(slot)) {
    stl::VectorAppendWord(g, gfx::kDeferredGpuFreeList, block);
    g.set_u32(slot, 0);
  }
}

void DeleteSlotObject(Guest g, GuestAddr slot) {
  if (GuestAddr object = g.u32(slot)) rex::CallVirtual(g, object, 5, 1u);
  g.set_u32(slot, 0);
}

}  // namespace qf
