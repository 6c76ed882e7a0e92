// The texture views a reader made over a file: a view does not copy its texels, so the reads of
// them happen later, on the GPU's side; a target checks instead that every view's texels lie
// inside the file it was made over.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/drawing/frame_begin.h"
#include "fuzz/support/guarded_file.h"
#include "platform/d3d/d3d_device.h"
#include "rex/ppc/guest.h"

namespace qf::fuzz {

// Aborts when the node holds a view of ours (not a texture the device made and filled) whose
// level-0 texels do not lie inside one of `files`. A view with pitch 0 is block-compressed: at
// least 8 bytes for each 4 x 4 block.
template <class... Files>
void CheckViewInside(rex::Guest g, GuestAddr node, const Files&... files) {
  const auto& n = g.ref<ResourceNode>(node);
  if (!n.resource || n.kind != 0) return;
  const auto& t = g.ref<d3d::TextureRecord>(n.resource);
  const uint64_t w = t.width, h = t.height, pitch = t.pitch;
  const uint64_t bytes = pitch ? pitch * h : (w + 3) / 4 * ((h + 3) / 4) * 8;
  if (!(files.Holds(t.base, bytes) || ...)) std::abort();
}

}  // namespace qf::fuzz
