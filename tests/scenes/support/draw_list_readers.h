// Readers of the sixteen draw-layer lists for the scene fixtures: whether a drawable is registered
// this frame, and the lists emptied.
#pragma once

#include <cstdint>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "rex/ppc/guest.h"

namespace qf::test {

inline bool IsRegisteredDrawable(rex::Guest g, rex::GuestAddr drawable) {
  for (uint32_t layer = 0; layer < 16; ++layer) {
    const rex::GuestAddr s = g.u32(gfx::kDrawLayerLists + 12 * layer);
    for (rex::GuestAddr n = s ? g.u32(s) : 0, i = 0; n && n != s && i < 1000; n = g.u32(n), ++i) {
      if (g.u32(n + 8) == drawable) return true;
    }
  }
  return false;
}

inline void ClearDrawLayers(rex::Guest g) {
  for (uint32_t l = 0; l < 16; ++l) ListClearAndFree(g, gfx::kDrawLayerLists + 12 * l);
}

}  // namespace qf::test
