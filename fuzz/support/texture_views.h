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
#include "rex/ppc/guest_ptr.h"

namespace qf::fuzz {

// The picture binding of a graphics class's table (slot 6; the quads' table unless another is
// named) made the real texture loader, where the front-end fixture records the binds instead.
template <class Image>
void BindRealTextureLoader(Image& image, GuestAddr table = GraphicsObjectQuad::kVTable) {
  image.U32(table + 4 * GraphicsObject::kSlotCreateTexturesFromImageFile,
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

// Both views of a graphics object, its texture's and its palette's.
template <class... Files>
void CheckObjectInside(rex::Guest g, GuestAddr object, const Files&... files) {
  CheckViewInside(g, rex::AddrOf(object, &GraphicsObject::texture), files...);
  CheckViewInside(g, rex::AddrOf(object, &GraphicsObject::palette), files...);
}

// Both views of each of `count` quads that lie side by side from `first`.
template <class... Files>
void CheckQuadsInside(rex::Guest g, GuestAddr first, uint32_t count, const Files&... files) {
  for (uint32_t k = 0; k < count; ++k) {
    CheckObjectInside(g, first + uint32_t(sizeof(GraphicsObjectQuad)) * k, files...);
  }
}

}  // namespace qf::fuzz
