/*
 * Fills the small state records that drawables carry, sends them to the device and creates the
 * textures behind a ResourceNode. The record fillers touch guest memory only; the ApplyMaterial
 * steps later read a MaterialBlock and make the device calls. Presets pass through three cache
 * words shared with FrameBegin, so an index repeated within a frame costs no second device call.
 * The texture creators first give up what the node held through ReleaseResourceNode, then store
 * the new resource with a kind that decides how it is released later.
 */
#include "quillfang_pch.h"

#include "core/drawing/render_states.h"

#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/files/loaded_extent.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "platform/d3d/texture_loader.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

void Words(Guest g, GuestAddr at, std::initializer_list<uint32_t> words) {
  for (uint32_t w : words) g.set_u32(at, w), at += 4;
}
// Written field by field because `enable` is a single byte: stored as a big-endian guest word, the
// 1 would land in the last padding byte instead.
void Blend(Guest g, GuestAddr at, uint8_t enable, uint32_t src, uint32_t dst, uint32_t op) {
  auto& b = g.ref<BlendState>(at);
  b.enable = enable;
  b.source = src;
  b.destination = dst;
  b.operation = op;
}

using Setter = void (*)(Guest, GuestAddr, GuestAddr);

struct PresetKind {
  GuestAddr cache, table;
  Setter apply;
};
constexpr PresetKind kA{gfx::kPresetCacheA, gfx::kPresetTableA,
                        &d3d::D3DDevice_SetVertexDeclaration};
constexpr PresetKind kB{gfx::kPresetCacheB, gfx::kPresetTableB, &d3d::D3DDevice_SetPixelShader};
constexpr PresetKind kC{gfx::kPresetCacheC, gfx::kPresetTableC, &d3d::D3DDevice_SetVertexShader};

// `index` is not checked against the table size, so callers must keep it in range. Index 2 of
// table A reads the word at 0x8297BD1C + 8 = 0x8297BD24. A zero entry leaves the device's current
// object in place.
void Apply(Guest g, const PresetKind& k, int32_t index) {
  GuestAddr entry = g.u32(k.table + 4 * uint32_t(index));
  if (entry) k.apply(g, GetD3DDevice(g), entry);
}
void Select(Guest g, const PresetKind& k, int32_t index) {
  if (g.s32(k.cache) == index) return;
  // The index is cached even when its entry turns out to be 0, so asking for it again returns
  // early above.
  g.set_u32(k.cache, uint32_t(index));
  Apply(g, k, index);
}
// Leaves out the comparison that Select makes, which puts a preset back after the device object
// was changed without going through the cache.
void Reapply(Guest g, const PresetKind& k) {
  int32_t index = g.s32(k.cache);
  if (index != -1) Apply(g, k, index);
}

void SetNode(Guest g, GuestAddr node, GuestAddr resource, GuestAddr data, uint8_t kind) {
  auto& n = g.ref<ResourceNode>(node);
  n.resource = resource;
  n.data = data;
  n.kind = kind;
}

}  // namespace

void InitSamplerState(Guest g, GuestAddr state) {
  Words(g, state, {0, 0, 2});
}
void SetQuadStateDefaults(Guest g, GuestAddr state) {
  Words(g, state, {1, 1, 2});
}
void SetAddressClampUV(Guest g, GuestAddr pair) {
  Words(g, pair, {2, 2});
}
void SetWordPairOne(Guest g, GuestAddr pair) {
  Words(g, pair, {1, 1});
}
void SetBlendAlpha(Guest g, GuestAddr blend) {
  Blend(g, blend, 1, 6, 7, 0);
}
void SetBlendAdditive(Guest g, GuestAddr blend) {
  Blend(g, blend, 1, 6, 1, 0);
}
void SetBlendSubtract(Guest g, GuestAddr blend) {
  Blend(g, blend, 1, 6, 1, 1);
}
void ClearStateWord(Guest g, GuestAddr word) {
  g.set_u32(word, 0);
}
void SetStateWordOne(Guest g, GuestAddr word) {
  g.set_u32(word, 1);
}
void SetStateWordTwo(Guest g, GuestAddr word) {
  g.set_u32(word, 2);
}

void ApplyMaterialSampler(Guest g, GuestAddr material) {
  const auto& m = g.ref<MaterialBlock>(material);
  GuestAddr device = GetD3DDevice(g);
  d3d::D3DDevice_SetSamplerMagFilter(g, device, 0, m.sampler.magFilter);
  d3d::D3DDevice_SetSamplerMinFilter(g, device, 0, m.sampler.minFilter);
  d3d::WriteFetchField(g, device, 0, d3d::kFetchMipFilter, m.sampler.mipFilter);
  d3d::WriteFetchField(g, device, 0, d3d::kFetchAddressU, m.address.u);
  d3d::WriteFetchField(g, device, 0, d3d::kFetchAddressV, m.address.v);
}

void ApplyMaterialDrawStates(Guest g, GuestAddr material) {
  const auto& m = g.ref<MaterialBlock>(material);
  GuestAddr device = GetD3DDevice(g);
  d3d::D3DDevice_SetAlphaBlendEnable(g, device, m.blend.enable);
  d3d::D3DDevice_SetSrcBlend(g, device, m.blend.source);
  d3d::D3DDevice_SetDestBlend(g, device, m.blend.destination);
  d3d::D3DDevice_SetBlendOp(g, device, m.blend.operation);
  d3d::D3DDevice_SetCullMode(g, device, m.cullMode);
  d3d::D3DDevice_SetViewportEnable(g, device, m.viewport);
  d3d::D3DDevice_SetFillMode(g, device, 0);
  d3d::D3DDevice_SetZEnable(g, device, 0);
}

// The block carries no vertex declaration preset, so the caller passes one. Each selection
// compares with its own cache, so only presets that changed reach the device.
void ApplyMaterialPresets(Guest g, GuestAddr material, int32_t declaration) {
  const auto& m = g.ref<MaterialBlock>(material);
  SelectRenderPresetC(g, m.presetC);
  SelectRenderPresetB(g, m.presetB);
  SelectRenderPresetA(g, declaration);
}

void SelectRenderPresetA(Guest g, int32_t index) {
  Select(g, kA, index);
}
void SelectRenderPresetB(Guest g, int32_t index) {
  Select(g, kB, index);
}
void SelectRenderPresetC(Guest g, int32_t index) {
  Select(g, kC, index);
}
void ReapplyRenderPresetA(Guest g) {
  Reapply(g, kA);
}
void ReapplyRenderPresetB(Guest g) {
  Reapply(g, kB);
}
void ReapplyRenderPresetC(Guest g) {
  Reapply(g, kC);
}

// A node without a resource holds 0 there, which takes the texture off the sampler just as
// FrameBegin does.
void BindTextureToStage(Guest g, uint32_t sampler, GuestAddr object) {
  SetStageTexture(g, sampler, g.u32(object));
}

void SetStageTexture(Guest g, uint32_t sampler, GuestAddr texture) {
  d3d::D3DDevice_SetTexture(g, GetD3DDevice(g), sampler, texture, d3d::SamplerPendingBit(sampler));
}

void BindPaletteUnfiltered(Guest g, GuestAddr node) {
  BindTextureToStage(g, 1, node);
  GuestAddr device = GetD3DDevice(g);
  // A palette is looked up by index, so blending neighbouring entries would give colours that the
  // image does not contain.
  d3d::D3DDevice_SetSamplerMagFilter(g, device, 1, 0);
  d3d::D3DDevice_SetSamplerMinFilter(g, device, 1, 0);
  d3d::WriteFetchField(g, device, 1, d3d::kFetchMipFilter, 2);
}

void CreateTextureView(Guest g, uint32_t width, uint32_t height, uint32_t pitch, GuestAddr data,
                       uint32_t format, GuestAddr node) {
  // Must come first: SetNode overwrites the node, and the old resource would then never reach a
  // deferred list.
  ReleaseResourceNode(g, node);
  GuestAddr descriptor = crt::OperatorNew(g, sizeof(d3d::TextureRecord));
  if (!descriptor) return;  // the node stays {0, 0, 1}
  d3d::DescribeTexture(g, width, height, 1, 0, format, pitch, descriptor);
  d3d::SetTextureBaseAddress(g, descriptor, data);
  // Kind 0 sends the descriptor to the delete list later, matching the OperatorNew above. `data`
  // is only recorded; releasing the node does not free it.
  SetNode(g, node, descriptor, data, kResourceDescriptor);
}

void CreateTextureNode(Guest g, uint32_t width, uint32_t height, uint32_t format, GuestAddr node) {
  ReleaseResourceNode(g, node);
  GuestAddr texture = d3d::D3DDevice_CreateTexture(g, width, height, 1, 0, format);
  // A creation that yields 0 leaves {0, 0, 1}, the same as an empty node.
  SetNode(g, node, texture, texture, kResourceFromDevice);
}

void LoadTextureFromImage(Guest g, GuestAddr image, GuestAddr out_width, GuestAddr out_height,
                          GuestAddr out_format, GuestAddr node) {
  // Released before the checks, so each early return below leaves an empty node and not the
  // previous image.
  ReleaseResourceNode(g, node);
  // The image is read only as far as the file that holds it goes: a pack's images lie inside
  // the pack, whose heap block is the bound.
  LoadedExtent extent;
  if (image && !FindReadableExtent(image, extent)) {
    REX_LOG_ONCE(rex::D3DLog(), warn, "texture file at 0x{:08X} lies in no loaded file; not loaded",
                 image);
    return;
  }
  rex::GuestStackFrame frame(g, sizeof(d3d::TextureFileInfo) + 4);
  GuestAddr info = frame.addr(), texture = frame.addr(sizeof(d3d::TextureFileInfo));
  if (d3d::TextureLoader_CreateTextureFromImage(g, GetD3DDevice(g), image, extent.After(image),
                                                info, texture) != 0) {
    return;
  }
  const auto& i = g.ref<d3d::TextureFileInfo>(info);
  g.set_u32(out_width, i.width);
  g.set_u32(out_height, i.height);
  g.set_u32(out_format, i.format);
  SetNode(g, node, g.u32(texture), g.u32(texture), kResourceFromDevice);
}

}  // namespace qf
