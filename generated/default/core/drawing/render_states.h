// The render-state records drawables carry in their own memory (sampler filters, address modes,
// blending, single state words), the three render-preset caches that select the heavier device
// objects by index, and the routines that bind textures and create them into a ResourceNode.
// All values are the platform graphics interface's enumeration values.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct SamplerState {
  be<uint32_t> magFilter;
  be<uint32_t> minFilter;
  be<uint32_t> mipFilter;
};
static_assert(sizeof(SamplerState) == 12);

struct AddressPair {
  be<uint32_t> u;
  be<uint32_t> v;
};
static_assert(sizeof(AddressPair) == 8);

struct BlendState {
  uint8_t enable;
  uint8_t pad[3];
  be<uint32_t> source;  // 1 one, 6 source alpha, 7 inverse source alpha
  be<uint32_t> destination;
  be<uint32_t> operation;  // 0 add, 1 subtract
};
static_assert(sizeof(BlendState) == 16);

// The render states of a drawable (52 bytes): at +28 of a quad sprite, +68 of a frame sprite,
// +52 of a sprite object and +80 of a graphics object.
struct MaterialBlock {
  SamplerState sampler;   // +0 sampler 0 filters
  AddressPair address;    // +12 sampler 0 address modes
  BlendState blend;       // +20
  be<uint32_t> cullMode;  // +36
  uint8_t viewport;       // +40: 0 vertices are screen pixels, non-zero transformed
  uint8_t pad[3];
  be<int32_t> presetC;  // +44 vertex shader preset
  be<int32_t> presetB;  // +48 pixel shader preset
};
static_assert(offsetof(MaterialBlock, blend) == 20);
static_assert(offsetof(MaterialBlock, cullMode) == 36);
static_assert(offsetof(MaterialBlock, presetC) == 44);
static_assert(sizeof(MaterialBlock) == 52);

// A textured 2D vertex {x, y, u, v}, drawn from user memory with a stride of 16.
struct SpriteVertex {
  be<float> x, y, u, v;
};
static_assert(sizeof(SpriteVertex) == 16);

// A material block goes to the device in three steps that the drawables put in one order and
// interleave with their own states: sampler 0 (magnification and minification filters through the
// device, mip filter and address modes written into the fetch constant); blending, cull mode,
// viewport, fill mode 0 and no depth test; presets C and B of the block and then preset A
// `declaration`.
void ApplyMaterialSampler(Guest g, GuestAddr material);
void ApplyMaterialDrawStates(Guest g, GuestAddr material);
void ApplyMaterialPresets(Guest g, GuestAddr material, int32_t declaration);

QF_ROUTINE(0x824119F0, void, InitSamplerState, GuestAddr state);  // {0, 0, 2}
void SetQuadStateDefaults(Guest g, GuestAddr state);              // {1, 1, 2}
QF_ROUTINE(0x82411A50, void, SetAddressClampUV, GuestAddr pair);  // {2, 2}
void SetWordPairOne(Guest g, GuestAddr pair);     // {1, 1}; also SetAddressModeOneUV
void SetBlendAlpha(Guest g, GuestAddr blend);     // {1, 6, 7, 0}
void SetBlendAdditive(Guest g, GuestAddr blend);  // {1, 6, 1, 0}
void SetBlendSubtract(Guest g, GuestAddr blend);  // {1, 6, 1, 1}
void ClearStateWord(Guest g, GuestAddr word);
QF_ROUTINE(0x82411A40, void, SetStateWordOne, GuestAddr word);
void SetStateWordTwo(Guest g, GuestAddr word);

// Apply entry `index` of a preset table (A vertex declarations, B pixel shaders, C vertex
// shaders) unless it is already the cached one. A table entry that is 0 (no GPU program file) is
// never handed to the device.
QF_ROUTINE(0x82411EA0, void, SelectRenderPresetA, int32_t index);
QF_ROUTINE(0x82411E38, void, SelectRenderPresetB, int32_t index);
QF_ROUTINE(0x82411DD0, void, SelectRenderPresetC, int32_t index);
// Apply the cached entry again; nothing when nothing is cached.
void ReapplyRenderPresetA(Guest g);
void ReapplyRenderPresetB(Guest g);
void ReapplyRenderPresetC(Guest g);

// Sets the texture that is the first word of `object` (a ResourceNode or the like) on a sampler.
QF_ROUTINE(0x82411F08, void, BindTextureToStage, uint32_t sampler, GuestAddr object);
void SetStageTexture(Guest g, uint32_t sampler, GuestAddr texture);  // also SetTextureOnStage
// The palette of an indexed image: the texture of `node` on sampler 1, sampled without filtering
// (magnification and minification 0, mip filter 2).
void BindPaletteUnfiltered(Guest g, GuestAddr node);

// A texture descriptor over memory the caller owns: node = {descriptor, data, 0}.
void CreateTextureView(Guest g, uint32_t width, uint32_t height, uint32_t pitch, GuestAddr data,
                       uint32_t format, GuestAddr node);
// A texture with its own memory: node = {texture, texture, 1}. Also CreateTextureForNode.
void CreateTextureNode(Guest g, uint32_t width, uint32_t height, uint32_t format, GuestAddr node);
// A texture from a texture file in memory; on success the width, height and format go to the
// three out words and node = {texture, texture, 1}; on failure node = {0, 0, 1}, outs untouched.
// Also CreateTextureFromImageFile (its fourth word a scratch record).
void LoadTextureFromImage(Guest g, GuestAddr image, GuestAddr out_width, GuestAddr out_height,
                          GuestAddr out_format, GuestAddr node);

}  // namespace qf
