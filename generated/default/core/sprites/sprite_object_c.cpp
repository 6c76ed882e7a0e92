/*
 * Turns a list of ribbon points into textured vertices and submits them as one triangle strip. The
 * owner fills the points and the two spans; UpdateVertices discards the previous vertices and
 * builds two for each point, and Draw reads only the vertices, so a changed point shows after the
 * next update. Both lists are growable arrays in guest memory, which Destruct frees before it runs
 * the base destructor.
 */
#include "quillfang_pch.h"

#include "core/sprites/sprite_object_c.h"

#include "core/drawing/graphics_init.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "platform/d3d/d3d_device.h"
#include "rex/ppc/numeric.h"

namespace qf {
namespace {

using rex::ppc::DivS;
using rex::ppc::DivS32;
using rex::ppc::MulS;

// Elements between a vector's first and last word, a signed division as the game does it.
int32_t Count(const Vector16& v, uint32_t element) {
  // The element size is a parameter because points take 20 bytes and vertices 16: 100 bytes are 5
  // points, where a division by 16 would give 6.
  return DivS32(int32_t(v.last.get() - v.first.get()), int32_t(element));
}

void Empty(Vector16& v) {
  if (v.first != v.last) v.last = v.first.get();
}

}  // namespace

GuestAddr SpriteObjectC::Construct(Guest g, GuestAddr sprite) {
  SpriteObject::ConstructBase(g, sprite);
  auto& s = g.ref<SpriteObjectC>(sprite);
  s.base.vtable = SpriteObjectC::kVTable;
  // The bounds have to be zero before InitFields runs, because Empty compares first with last.
  s.vertices.first = 0u;
  s.vertices.last = 0u;
  s.vertices.end = 0u;
  s.points.first = 0u;
  s.points.last = 0u;
  s.points.end = 0u;
  InitFields(g, sprite);
  return sprite;
}

void SpriteObjectC::InitFields(Guest g, GuestAddr sprite) {
  auto& s = g.ref<SpriteObjectC>(sprite);
  s.base.material.presetB = 2;
  s.base.material.viewport = 0;
  s.base.material.presetC = 3;
  s.base.layer = 2u;
  Empty(s.vertices);
  Empty(s.points);
  s.uSpan = 0;
  s.vSpan = 0;
}

void SpriteObjectC::Destruct(Guest g, GuestAddr sprite) {
  Vector16Free(g, AddrOf(sprite, &SpriteObjectC::points));
  Vector16Free(g, AddrOf(sprite, &SpriteObjectC::vertices));
  SpriteObject::Destruct(g, sprite);
}

void SpriteObjectC::EmptyVirtual(Guest g, GuestAddr sprite) {}

void SpriteObjectAttachIfData(Guest g, GuestAddr sprite, GuestAddr pack, int32_t animation,
                              int32_t page) {
  if (pack) SpriteObjectBindPack(g, sprite, pack, animation, page);
}

void SpriteObjectC::UpdateVertices(Guest g, GuestAddr sprite) {
  auto& s = g.ref<SpriteObjectC>(sprite);
  // Emptied before the early return, so that a list of fewer than two points leaves Draw nothing
  // instead of the old ribbon.
  s.vertices.last = s.vertices.first.get();
  if (Count(s.points, sizeof(StripPoint)) < 2) return;
  // A cell of width or height 0 gives an infinity or a NaN here, as on the console.
  float u_end = DivS(float(s.uSpan.get()), float(s.base.cellWidth.get()));
  // With vSpan 32 and a cell height of 64 the scale is 0.5, so a point whose v is 3 gets the
  // texture coordinate 1.5.
  float v_scale = DivS(float(s.vSpan.get()), float(s.base.cellHeight.get()));
  float lo = g.f32(addr::kCoordLow);
  // Vector16Push takes a guest address, so the scratch vertex lives on the guest stack; it can be
  // reused because the push copies its 16 bytes.
  rex::GuestStackFrame frame(g, sizeof(SpriteVertex));
  auto& v = g.ref<SpriteVertex>(frame.addr());
  GuestAddr vertices = AddrOf(sprite, &SpriteObjectC::vertices);
  for (int32_t i = 0; i < Count(s.points, sizeof(StripPoint)); ++i) {
    const auto& p = g.ref<StripPoint>(s.points.first + sizeof(StripPoint) * uint32_t(i));
    float scaled = MulS(p.v, v_scale);
    v = {p.x0, p.y0, lo, scaled};
    Vector16Push(g, vertices, frame.addr());
    v = {p.x1, p.y1, u_end, scaled};
    Vector16Push(g, vertices, frame.addr());
  }
}

void SpriteObjectC::Draw(Guest g, GuestAddr sprite) {
  const auto& s = g.ref<SpriteObjectC>(sprite);
  if (s.base.cellTexture.resource == 0u) return;
  if (uint32_t(Count(s.vertices, sizeof(SpriteVertex))) <= 2) return;
  SpriteObjectDrawWithPalette(g, sprite, d3d::kPrimTriangleStrip,
                              uint32_t(Count(s.vertices, sizeof(SpriteVertex))), s.vertices.first);
}

}  // namespace qf
