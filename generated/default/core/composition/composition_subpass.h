// The composition sub-pass: the filter chain the screen composition runs when screen flag C is
// set. It extracts a filtered full-size picture from the frame, reduces it to a quarter, blurs it
// (and optionally a second, separately filtered picture) and composes the plain picture with both
// through one pixel shader, straight into the frame's EDRAM surface.
//
// Built from the full-screen pass primitives (a described EDRAM surface, one textured rectangle, a
// pass that renders into a texture's size and optionally resolves) and a separable 15-tap
// Gaussian blur. Every routine takes the CompositionContext first and draws on the device held in
// its word +32. Guest main thread only, inside DrawScreenComposition.
#pragma once

#include "core/composition/composition_context.h"
#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// A vertex of every full-screen rectangle: position in pixels, texture coordinate.
struct CompositionVertex {
  be<float> x, y, u, v;
};
static_assert(sizeof(CompositionVertex) == 16);

// --- Full-screen pass primitives ------------------------------------------------------------

// Describes into `surface` (48 bytes) a colour target of (width / divisor) x (height / divisor)
// with the level description's format and multisample type, at EDRAM offset 0, so that every
// surface of the chain overlays the previous pass's picture. A divisor of 0 raises the divide
// trap (reported, execution goes on) and gives a size of 0.
void DescribeTargetSurface(Guest g, GuestAddr context, GuestAddr desc, GuestAddr surface,
                           uint32_t divisor);
// One rectangle (0, 0)-(width, height) with texture coordinates 0..1, drawn with the context's
// declaration and vertex shader and `pixel_shader` set on the device directly.
void DrawScreenRect(Guest g, GuestAddr context, GuestAddr pixel_shader, uint32_t width,
                    uint32_t height);
// Renders one pass at the size of `dest`: its surface as colour target 0, `constant_count`
// vectors from register 0, `textures` (words) on samplers 0 .. count - 1, one rectangle, the
// resolve into `dest` when `resolve` is non-zero, then the samplers emptied and the previous
// target restored.
void RenderFullScreenPass(Guest g, GuestAddr context, GuestAddr dest, GuestAddr pixel_shader,
                          GuestAddr constants, uint32_t constant_count, GuestAddr textures,
                          uint32_t texture_count, uint32_t resolve);
// Keeps the states the chain changes in the context and sets the chain's: samplers 0-2 clamped
// and bilinear, no depth test or writes, all colour channels, half-pixel offset on, no blending,
// no alpha test; with `also_stencil` stencil and hierarchical depth off too.
void SavePassStates(Guest g, GuestAddr context, uint32_t also_stencil);
// Puts back what SavePassStates kept (with the same switch).
void RestorePassStates(Guest g, GuestAddr context, uint32_t also_stencil);

// --- Directional Gaussian blur ----------------------------------------------------------------

// Fills `kernel` with fifteen vectors {x offset, y offset, weight, 0} of a 15-tap Gaussian along
// the context's angle plus `angle_offset`: the centre tap, seven taps along the direction, their
// seven mirror images. The weights are not renormalised.
void BuildBlurKernel(Guest g, GuestAddr context, uint32_t width, uint32_t height, GuestAddr kernel,
                     float angle_offset, float sigma, float gain);
// Blurs `a` in two passes (along the angle into `b`, then across it back into `a`). Callers pass
// the same texture twice, which blurs it in place: each pass reads its source while drawing into
// EDRAM and writes the texture only in its closing resolve.
void SeparableBlur(Guest g, GuestAddr context, GuestAddr a, GuestAddr b);

// --- The composition sub-pass -------------------------------------------------------------

// Runs the chain on `input` (the scene copy of the frame, 1280 x 720). Does nothing without a
// context, with the chain switched off or with any of its three textures missing.
void CompositionSubPass(Guest g, GuestAddr context, GuestAddr input);
// The filter passes of the chain.
void PrefilterPass(Guest g, GuestAddr context, GuestAddr dest, GuestAddr source, uint32_t resolve);
void SecondaryPrefilterPass(Guest g, GuestAddr context, GuestAddr dest, GuestAddr source,
                            uint32_t resolve);
void FiveTapSeparableFilter(Guest g, GuestAddr context, GuestAddr a, GuestAddr b);
void CompositePass(Guest g, GuestAddr context, GuestAddr dest, GuestAddr textures, uint32_t count);
// Halves the picture left in EDRAM by the previous pass through a four-sample resolve into a
// half-size view of `full`'s memory, then draws that view into `quarter`'s size and resolves it.
void DownsampleToQuarter(Guest g, GuestAddr context, GuestAddr quarter, GuestAddr full);

}  // namespace qf
