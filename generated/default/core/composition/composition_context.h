// The CompositionContext: everything the composition sub-pass works with, in one 304-byte guest
// object that GraphicsInit creates and GetGraphicsAuxPointer hands out. Game code outside the
// drawing core writes its parameter sets and switches between frames; the sub-pass reads them
// once per run.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// One parameter set (56 bytes). The current set sits at +52 of the context, the alternate one,
// armed for a single run, at +128.
struct CompositionParams {
  be<uint32_t> enabled;       // +52: the chain runs when non-zero
  be<int32_t> blurRuns;       // +56: SeparableBlur runs per chain
  be<float> tapSpacing;       // +60: blur tap spacing in texels
  be<float> blurAngle;        // +64: radians, direction of the first blur pass
  be<float> blurSigma;        // +68: in taps
  be<float> prefilterX;       // +72: prefilter c0.x
  be<float> compositeX;       // +76: composition c0.x
  be<float> compositeY;       // +80: composition c0.y
  be<float> prefilterY;       // +84: prefilter c0.y
  be<float> secondaryAmount;  // +88: secondary chain runs when above kCoordLow; composition c0.z
  be<float> secondaryW;       // +92: secondary prefilter c0.w (before the scale switch)
  be<float> secondaryZ;       // +96: secondary prefilter c0.z
  be<float> compositeW;       // +100: composition c0.w
  be<float> compositeC1;      // +104: composition c1.x is its negation
};
static_assert(sizeof(CompositionParams) == 56);

// The device states SavePassStates keeps (80 bytes at +184).
struct SavedPassStates {
  struct Sampler {
    be<uint32_t> addressU, addressV, minFilter, magFilter;
  };
  Sampler sampler[3];        // +184: samplers 0, 1, 2
  be<uint32_t> zEnable;      // +232
  be<uint32_t> zWrite;       // +236
  be<uint32_t> halfPixel;    // +240
  be<uint32_t> blend;        // +244
  be<uint32_t> alphaTest;    // +248
  be<uint32_t> colourWrite;  // +252
  be<uint32_t> stencil;      // +256
  be<uint32_t> hiz;          // +260
};
static_assert(sizeof(SavedPassStates) == 80);

struct CompositionContext {
  uint8_t unused0[32];             // +0: not used by the composition code
  be<uint32_t> device;             // +32
  be<uint32_t> fullTexture;        // +36: size and format of the frame's colour target
  be<uint32_t> quarterA;           // +40: the blurred main chain
  be<uint32_t> quarterB;           // +44: the blurred secondary chain
  be<uint32_t> declaration;        // +48: CompositionVertex
  CompositionParams params;        // +52
  be<uint32_t> debugSecondary;     // +108: show the secondary result instead of the composition
  be<uint32_t> debugQuarterA;      // +112: show quarter texture A instead
  be<uint32_t> secondaryFull;      // +116: secondary chain at full size (no reduction, no blur)
  be<uint32_t> secondaryGaussian;  // +120: 0 five-tap filter, otherwise Gaussian
  be<uint32_t> alternateArmed;     // +124: the alternate set is used by the next run only
  CompositionParams alternate;     // +128
  SavedPassStates saved;           // +184
  be<uint32_t> vertexShader;       // +264: vertex-shader table entry 5
  be<uint32_t> psCopy;             // +268: pixel shader 19, plain copy
  be<uint32_t> ps20;               // +272: loaded, not used by the chain
  be<uint32_t> ps23;               // +276: loaded, not used by the chain
  be<uint32_t> psPrefilter;        // +280: pixel shader 21
  be<uint32_t> psSecondary;        // +284: pixel shader 22
  be<uint32_t> psBlur;             // +288: pixel shader 24, Gaussian blur
  be<uint32_t> psFiveTap;          // +292: pixel shader 25
  be<uint32_t> psComposite;        // +296: pixel shader 26
  be<uint32_t> ps27;               // +300: loaded, not used by the chain
};
static_assert(offsetof(CompositionContext, device) == 32);
static_assert(offsetof(CompositionContext, declaration) == 48);
static_assert(offsetof(CompositionContext, params) == 52);
static_assert(offsetof(CompositionContext, debugSecondary) == 108);
static_assert(offsetof(CompositionContext, alternateArmed) == 124);
static_assert(offsetof(CompositionContext, alternate) == 128);
static_assert(offsetof(CompositionContext, saved) == 184);
static_assert(offsetof(CompositionContext, saved.zEnable) == 232);
static_assert(offsetof(CompositionContext, saved.stencil) == 256);
static_assert(offsetof(CompositionContext, vertexShader) == 264);
static_assert(offsetof(CompositionContext, psBlur) == 288);
static_assert(offsetof(CompositionContext, ps27) == 300);
static_assert(sizeof(CompositionContext) == 304);

inline CompositionContext& ContextView(Guest g, GuestAddr context) {
  return g.ref<CompositionContext>(context);
}

// Constructs the context in `context` (304 bytes): no device, textures, declaration or shaders,
// the current parameter set at its start values, the alternate set and the switches zero.
// Result: the context.
GuestAddr CompositionContextConstruct(Guest g, GuestAddr context);
// Puts the fields from +68 to +120 back to their start values: the parameter floats from the
// sigma on take their constants again, the four switches +108 to +120 read 0. The chain switch,
// the run count, the tap spacing and the angle (+52 to +64) keep what scenes set.
void CompositionContextReset(Guest g, GuestAddr context);

}  // namespace qf
