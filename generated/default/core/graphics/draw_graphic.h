// A graphics object drawn this frame: prepared by its slot 9, then queued in its layer's list.
#pragma once

#include "core/drawing/draw_lists.h"
#include "core/graphics/graphics_object.h"
#include "rex/ppc/guest.h"

namespace qf {

inline void DrawGraphic(rex::Guest g, rex::GuestAddr object) {
  rex::CallVirtual<void>(g, object, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, object);
}

}  // namespace qf
