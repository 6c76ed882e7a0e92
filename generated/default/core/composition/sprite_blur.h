// The graphics services the sprite classes rely on: the off-screen blur texture of a sprite (two
// textures drawn into a work surface, resolved, drawn again through the 5 x 5 Gaussian kernel and
// resolved back), and the three graphics slots the resource-pack loader fills from the main pack.
// Guest main thread only; the device and the preset caches are used without locks.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Draws textures A and B into work surface 5, resolves into C, draws C through kernel 1 (sized
// for 64 x 64) and resolves into C again; render target 0 is surface 0 afterwards. The states,
// samplers, presets and textures it sets stay set. Texture A must not be 0 (the callers test it).
// Also called DrawSpriteQuadsD3D.
void RenderSpriteBlurTexture(Guest g, GuestAddr texture_a, GuestAddr texture_b,
                             GuestAddr texture_c);
// Copies render target 0 into level 0 of `texture`.
void ResolveToTexture(Guest g, GuestAddr texture);

// The three graphics slots (guest 0x8297b8ac): GraphicsObject pointers, 0 when empty.
inline constexpr uint32_t kGraphicsSlotCount = 3;
// Replaces slot `index`'s object by a new one set up from `data`; a data block of 0 leaves the
// slot as it is. An index outside 0 .. 2 is refused with a log line.
void GraphicsSlotLoad(Guest g, uint32_t index, GuestAddr data);
// The texture of slot `index`'s object; 0 for an empty slot or an index outside 0 .. 2. Also
// called GetSurfaceTableTexture.
GuestAddr GraphicsSlotTexture(Guest g, uint32_t index);

}  // namespace qf
