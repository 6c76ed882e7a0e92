// Graphics initialisation (start-up step 5 of GameMain): the device for a 1280 x 720 display, the
// render-preset tables built from the GPU program file, the render targets and textures, the
// camera matrices, the graphics-state block that scenes read and write, and the composition
// context. Also the accessors of the graphics area and the reset every scene runs. Declared here
// for everything that draws; the bodies build the composition context too and live above it
// (core/composition/graphics_init.cpp).
#pragma once

#include "core/drawing/graphics_area.h"
#include "core/drawing/render_states.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The graphics-state block (88 bytes at guest 0x8297bf28): the composition pass reads it, scenes
// write it.
struct GraphicsStateBlock {
  be<float> adjust[4];     // +0 colour-adjust parameters a, b, c, d
  BlendState blend;        // +16 blending of the recombination passes
  be<float> rampStart[4];  // +32 tint colour at the start of the recombination ramp
  be<float> rampEnd[4];    // +48 tint colour at its end
  uint8_t flag0;           // +64 colour-adjust pass
  uint8_t flagA;           // +65 multi-level blur and recombination
  uint8_t flagC;           // +66 composition sub-pass
  uint8_t flagB;           // +67 master switch of the composition pass
  uint8_t zoomOverlay;     // +68
  uint8_t pad[3];
  be<float> zoomScale;    // +72
  be<float> zoomCentreX;  // +76
  be<float> zoomCentreY;  // +80
  be<float> zoomOpacity;  // +84
};
static_assert(offsetof(GraphicsStateBlock, blend) == 16);
static_assert(offsetof(GraphicsStateBlock, rampStart) == 32);
static_assert(offsetof(GraphicsStateBlock, flag0) == 64);
static_assert(offsetof(GraphicsStateBlock, zoomOverlay) == 68);
static_assert(offsetof(GraphicsStateBlock, zoomScale) == 72);
static_assert(sizeof(GraphicsStateBlock) == 88);

// A render-target descriptor of the image (20 bytes) and a texture descriptor (16 bytes).
struct RenderTargetDescriptor {
  be<uint32_t> index;
  be<uint32_t> format;
  be<uint32_t> width;
  be<uint32_t> height;
  uint8_t sharedBase;  // non-zero: the target starts at EDRAM tile 0
  uint8_t pad[3];
};
static_assert(sizeof(RenderTargetDescriptor) == 20);
struct TextureDescriptor {
  be<uint32_t> node;
  be<uint32_t> format;
  be<uint32_t> width;
  be<uint32_t> height;
};
static_assert(sizeof(TextureDescriptor) == 16);

void GraphicsInit(Guest g);
// The clear colour, the graphics-state block and the composition parameters back to their start
// values, and screen fader 0 clear at once. Every scene's constructor runs it.
QF_ROUTINE(0x82412B40, void, GraphicsStateReset);
QF_ROUTINE(0x82412560, void, GraphicsStateBlockInit, GuestAddr block);

// The steps of GraphicsInit.
void VideoDeviceCreate(Guest g);
void BuildRenderPresetTableC(Guest g);
void BuildRenderPresetTableB(Guest g);
void BuildRenderPresetTableA(Guest g);
void CreateRenderTargets(Guest g);
void CreateTextureNodes(Guest g);
QF_ROUTINE(0x824123D8, void, CameraMatricesInit);
// Fills the device-dependent fields of the composition context from the full-screen target's
// description (whose width and height words it divides by 4); 1 when every creation succeeded.
uint32_t CompositionContextSetup(Guest g, GuestAddr context, GuestAddr device, GuestAddr desc);

QF_ROUTINE(0x824118F0, GuestAddr, GetD3DDevice);
QF_ROUTINE(0x82411930, GuestAddr, GetGraphicsState);
// Both are read around every device call of a draw: defined here, so that they cost a load.
inline GuestAddr GetD3DDevice(Guest g) {
  return g.u32(gfx::kDevice);
}
inline GuestAddr GetGraphicsState(Guest) {
  return gfx::kGraphicsStateBlock;
}
GuestAddr GetGraphicsAuxPointer(Guest g);
// The screen flags of the graphics-state block: one getter and one setter shape over the flag's
// field; the setter answers the byte it stored.
template <uint8_t GraphicsStateBlock::*Flag>
uint8_t GetScreenFlag(Guest g) {
  return g.ref<GraphicsStateBlock>(gfx::kGraphicsStateBlock).*Flag;
}
template <uint8_t GraphicsStateBlock::*Flag>
uint8_t SetScreenFlag(Guest g, uint8_t value) {
  g.ref<GraphicsStateBlock>(gfx::kGraphicsStateBlock).*Flag = value;
  return value;
}
inline constexpr auto& GetScreenFlag0 = GetScreenFlag<&GraphicsStateBlock::flag0>;
inline constexpr auto& GetScreenFlagA = GetScreenFlag<&GraphicsStateBlock::flagA>;
inline constexpr auto& GetScreenFlagC = GetScreenFlag<&GraphicsStateBlock::flagC>;
inline constexpr auto& GetScreenFlagB = GetScreenFlag<&GraphicsStateBlock::flagB>;
inline constexpr auto& SetScreenFlag0 = SetScreenFlag<&GraphicsStateBlock::flag0>;
inline constexpr auto& SetScreenFlagA = SetScreenFlag<&GraphicsStateBlock::flagA>;
inline constexpr auto& SetScreenFlagC = SetScreenFlag<&GraphicsStateBlock::flagC>;
inline constexpr auto& SetScreenFlagB = SetScreenFlag<&GraphicsStateBlock::flagB>;
GuestAddr GetRenderPresetB(Guest g, int32_t n);
GuestAddr GetRenderPresetC(Guest g, int32_t n);
// ClearColour = 0xFF000000 | red << 16 | green << 8 | blue, low bytes of each.
void SetClearColour(Guest g, uint32_t red, uint32_t green, uint32_t blue);
// ClearColour = 0xFF000000 | a << 16 | b << 8 | its previous low byte; answers the new word.
uint32_t SetPackedDisplayWord(Guest g, uint8_t a, uint8_t b);

}  // namespace qf
