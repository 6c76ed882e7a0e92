// The texture views a reader made over a file: a view does not copy its texels, so the reads of
// them happen later, on the GPU's side; a target checks instead that every view's texels lie
// inside the file it was made over.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/drawing/frame_begin.h"
#include "core/graphics/graphics_object.h"
#include "fuzz/support/guarded_file.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "rex/ppc/guest.h"

namespace qf::fuzz {

// The quads' picture binding (slot 6 of their table) made the real texture loader, where the
// front-end fixture records the binds instead.
template <class Image>
void BindRealTextureLoader(Image& image) {
  image.U32(GraphicsObjectQuad::kVTable + 4 * GraphicsObject::kSlotCreateTexturesFromImageFile,
            GraphicsObject::CreateTexturesFromImageFileAddress);
}

// Aborts when the node holds a view of ours (not a texture the device made and filled) whose
// level-0 texels, as the device reads them (rows of the view's pitch; a block format's rows are
// rows of 4 x 4 blocks), do not lie inside one of `files`.
template <class... Files>
void CheckViewInside(rex::Guest g, GuestAddr node, const Files&... files) {
  const auto& n = g.ref<ResourceNode>(node);
  if (!n.resource || n.kind != 0) return;
  const auto& t = g.ref<d3d::TextureRecord>(n.resource);
  const uint32_t kind = d3d::FormatKind(t.format);
  const uint64_t h = t.height, rows = kind >= 18 && kind <= 20 ? (h + 3) / 4 : h;
  if (!(files.Holds(t.base, uint64_t(t.pitch) * rows) || ...)) std::abort();
}

}  // namespace qf::fuzz
