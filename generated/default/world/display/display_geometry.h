// The rectangle builder with the scale and anchor as values: the body of FlipOffset2D, inline for
// the placement methods that run it for every shown sprite each frame.
#pragma once

#include "core/drawing/render_states.h"
#include "core/initialisers/sprite_cell.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_object.h"

namespace qf {
namespace display_geometry {

// The local corner coordinates of a cell: anchor and far corner, times the scale with the flips;
// the far corner fused.
struct Corners {
  float x0, y0, x1, y1;
};
[[gnu::always_inline]] inline Corners LocalCorners(const DisplayObject& o, const SpriteCell& c,
                                                   float sx, float sy, float ax, float ay) {
  if (o.flipX) sx = -sx;
  if (o.flipY) sy = -sy;
  float x0 = rex::ppc::MulS(ax, sx), y0 = rex::ppc::MulS(ay, sy);
  return {x0, y0, rex::ppc::FmaddS(c.size.x, sx, x0), rex::ppc::FmaddS(c.size.y, sy, y0)};
}

// Texture words are copied as they stand.
[[gnu::always_inline]] inline void SetVertex(SpriteVertex& v, float x, float y, const be<float>& u,
                                             const be<float>& tv) {
  v.x = x;
  v.y = y;
  v.u = u;
  v.v = tv;
}

}  // namespace display_geometry

// Three corners (top-left, top-right, bottom-left) of `cell` at the object's position.
inline void PlaceCellRect(Guest g, GuestAddr display, GuestAddr out, GuestAddr cell, float sx,
                          float sy, float ax, float ay) {
  using rex::ppc::AddS;
  const auto& o = g.ref<DisplayObject>(display);
  const auto& c = g.ref<SpriteCell>(cell);
  display_geometry::Corners k = display_geometry::LocalCorners(o, c, sx, sy, ax, ay);
  float x = o.position.x, y = o.position.y;
  auto* v = &g.ref<SpriteVertex>(out);
  display_geometry::SetVertex(v[0], AddS(x, k.x0), AddS(y, k.y0), c.uvTopLeft.x, c.uvTopLeft.y);
  display_geometry::SetVertex(v[1], AddS(x, k.x1), AddS(y, k.y0), c.uvBottomRight.x, c.uvTopLeft.y);
  display_geometry::SetVertex(v[2], AddS(x, k.x0), AddS(y, k.y1), c.uvTopLeft.x, c.uvBottomRight.y);
}

}  // namespace qf
