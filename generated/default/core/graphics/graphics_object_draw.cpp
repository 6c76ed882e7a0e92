// The vertex updates and draws of the four graphics object classes. Arithmetic is single precision
// with every product, sum and difference rounded before the next step, as the game computes it.
#include "quillfang_pch.h"

#include <cmath>

#include "core/drawing/graphics_init.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "platform/d3d/d3d_device.h"
#include "rex/ppc/numeric.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// Gate for the UpdateVertices and Draw methods below: while the texture's resource word is 0, an
// object keeps the vertices it has and submits nothing.
bool HasTexture(Guest g, GuestAddr object) {
  return g.ref<GraphicsObject>(object).texture.resource != 0u;
}

// Colours, textures and the draw of every class (the caller has checked the main texture).
void DrawVertices(Guest g, GuestAddr object, uint32_t primitive, uint32_t count,
                  GuestAddr vertices) {
  // Both colours travel as pixel shader constants 0 and 1, not in the vertices, so a colour change
  // shows at the next draw without UpdateVertices.
  ApplyGraphicsObjectRenderStates(g, object);
  d3d::WriteFloatConstant(g, GetD3DDevice(g), d3d::PixelShaderConstant(0),
                          AddrOf(object, &GraphicsObject::colourA));
  d3d::WriteFloatConstant(g, GetD3DDevice(g), d3d::PixelShaderConstant(1),
                          AddrOf(object, &GraphicsObject::colourB));
  BindTextureToStage(g, 0, AddrOf(object, &GraphicsObject::texture));
  // The palette is optional: with a zero resource word its binding is skipped and the draw goes
  // on.
  if (g.ref<GraphicsObject>(object).palette.resource != 0u) {
    BindPaletteUnfiltered(g, AddrOf(object, &GraphicsObject::palette));
  }
  // The vertices are read straight from the memory at `vertices`, so it must hold `count`
  // SpriteVertex records packed without gaps.
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), primitive, count, vertices,
                                sizeof(SpriteVertex));
}

// The scaled size of a quad: width and height (signed texels) times the scale.
template <class Q>
void ScaledSize(const Q& q, float& w, float& h) {
  // The texel counts become floats before the product, so a width of 64 at scale 0.5 gives 32. A
  // negative size stays negative and puts the right edge left of the left one.
  w = MulS(float(q.base.width.get()), q.scale.x);
  h = MulS(float(q.base.height.get()), q.scale.y);
}

// The texture coordinates after the flips: U0 and U1 exchanged by flip U, V0 and V1 by flip V.
struct Uv {
  float u0, v0, u1, v1;
};
template <class Q>
Uv FlippedUv(const Q& q) {
  // The swap works on a copy. Swapping the stored corners instead would undo the flip at every
  // second update.
  Uv t{q.uv0.x, q.uv0.y, q.uv1.x, q.uv1.y};
  if (q.flipU) std::swap(t.u0, t.u1);
  if (q.flipV) std::swap(t.v0, t.v1);
  return t;
}

// `w` is the vertical texture coordinate here, not a width.
void SetVertex(SpriteVertex& v, float x, float y, float u, float w) {
  v.x = x;
  v.y = y;
  v.u = u;
  v.v = w;
}

// The words are guest addresses, so their difference is in bytes and must be divided by the record
// size; an empty vector gives 0.
int32_t VectorCount(const Vector16& v) {
  return rex::ppc::DivS32(int32_t(v.last.get() - v.first.get()), int32_t(sizeof(SpriteVertex)));
}

}  // namespace

// --- GraphicsObjectQuad -----------------------------------------------------------------------

void GraphicsObjectQuad::UpdateVertices(Guest g, GuestAddr object) {
  if (!HasTexture(g, object)) return;
  auto& q = g.ref<GraphicsObjectQuad>(object);
  float w, h;
  ScaledSize(q, w, h);
  // The pivot is a fraction of the scaled size: position 100, pivot 0.5 and width 64 give left 68
  // and right 132. The right edge is added to the already rounded left, which fixes its last bit.
  float left = SubS(q.position.x, MulS(q.pivot.x, w));
  float top = SubS(q.position.y, MulS(q.pivot.y, h));
  float right = AddS(left, w), bottom = AddS(top, h);
  Uv t = FlippedUv(q);
  // Three corners are enough for a rectangle list, which completes right bottom by itself.
  SetVertex(q.vertex[0], left, top, t.u0, t.v0);
  SetVertex(q.vertex[1], right, top, t.u1, t.v0);
  SetVertex(q.vertex[2], left, bottom, t.u0, t.v1);
}

// Draws what the last UpdateVertices left; a new position, scale or flip shows only after another
// update.
void GraphicsObjectQuad::Draw(Guest g, GuestAddr object) {
  if (!HasTexture(g, object)) return;
  DrawVertices(g, object, d3d::kPrimRectList, 3, AddrOf(object, &GraphicsObjectQuad::vertex));
}

// --- GraphicsObjectRotatedQuad ----------------------------------------------------------------

void GraphicsObjectRotatedQuad::UpdateVertices(Guest g, GuestAddr object) {
  if (!HasTexture(g, object)) return;
  auto& q = g.ref<GraphicsObjectRotatedQuad>(object);
  float w, h;
  ScaledSize(q, w, h);
  // The edges are taken relative to the pivot, which makes it the centre of rotation: width 64 and
  // pivot 0.5 give -32 and 32.
  float px = MulS(q.pivot.x, w), py = MulS(q.pivot.y, h);
  float left = -px, right = SubS(w, px), top = -py, bottom = SubS(h, py);
  // The angle is scaled by a factor from the image; sine and cosine are computed in double and
  // rounded to single once.
  float a = MulS(q.angle, g.f32(addr::kAngleScale));
  float s = float(std::sin(double(a))), c = float(std::cos(double(a)));
  float x0 = q.position.x, y0 = q.position.y;
  Uv t = FlippedUv(q);
  // Rotates an offset from the pivot, then moves it to the position. With s = 1 and c = 0, the
  // offset (-32, -16) lands at (x0 + 16, y0 - 32). Keep the grouping of the sums: each step
  // rounds, so another order can change the last bit.
  auto corner = [&](SpriteVertex& v, float dx, float dy, float u, float tv) {
    float x = SubS(AddS(x0, MulS(c, dx)), MulS(s, dy));
    float y = AddS(y0, AddS(MulS(s, dx), MulS(c, dy)));
    SetVertex(v, x, y, u, tv);
  };
  // A quad list takes its corners around the outline, so right bottom comes third here, where the
  // plain quad has left bottom.
  corner(q.vertex[0], left, top, t.u0, t.v0);
  corner(q.vertex[1], right, top, t.u1, t.v0);
  corner(q.vertex[2], right, bottom, t.u1, t.v1);
  corner(q.vertex[3], left, bottom, t.u0, t.v1);
}

void GraphicsObjectRotatedQuad::Draw(Guest g, GuestAddr object) {
  if (!HasTexture(g, object)) return;
  DrawVertices(g, object, d3d::kPrimQuadList, 4,
               AddrOf(object, &GraphicsObjectRotatedQuad::vertex));
}

// --- GraphicsObjectFixedRect ------------------------------------------------------------------

void GraphicsObjectFixedRect::UpdateVertices(Guest g, GuestAddr object) {
  if (!HasTexture(g, object)) return;
  auto& r = g.ref<GraphicsObjectFixedRect>(object);
  // Only the texture coordinates are refreshed; the x and y already in the vertices stay, and no
  // flip is applied.
  float u0 = r.uv0.x, v0 = r.uv0.y, u1 = r.uv1.x, v1 = r.uv1.y;
  r.vertex[0].u = u0;
  r.vertex[0].v = v0;
  r.vertex[1].u = u1;
  r.vertex[1].v = v0;
  r.vertex[2].u = u0;
  r.vertex[2].v = v1;
}

void GraphicsObjectFixedRect::Draw(Guest g, GuestAddr object) {
  if (!HasTexture(g, object)) return;
  DrawVertices(g, object, d3d::kPrimRectList, 3, AddrOf(object, &GraphicsObjectFixedRect::vertex));
}

// --- GraphicsObjectBandStrip ------------------------------------------------------------------

void GraphicsObjectBandStrip::UpdateVertices(Guest g, GuestAddr object) {
  if (!HasTexture(g, object)) return;
  auto& b = g.ref<GraphicsObjectBandStrip>(object);
  // Emptied, its storage kept for the rows of this frame.
  if (b.vertices.last != b.vertices.first) b.vertices.last = b.vertices.first.get();
  auto rows = [&] {
    return rex::ppc::DivS32(int32_t(b.rowsLast.get() - b.rowsFirst.get()),
                            int32_t(sizeof(BandRow)));
  };
  // One row encloses no area. The vector was emptied above, so Draw then finds no vertices and
  // returns.
  if (rows() < 2) return;
  float left = g.f32(addr::kCoordLow), right = g.f32(addr::kScreenWidth);
  // Vector16Push takes its element by guest address, so the vertex is built on the guest stack,
  // not in a host local.
  rex::GuestStackFrame frame(g, sizeof(SpriteVertex));
  auto& v = g.ref<SpriteVertex>(frame.addr());
  GuestAddr vertices = AddrOf(object, &GraphicsObjectBandStrip::vertices);
  // Each row adds a left and a right vertex, the zigzag order a triangle strip needs: 3 rows give
  // 6 vertices, hence 4 triangles in two bands.
  for (int32_t i = 0; i < rows(); ++i) {
    const auto& row = g.ref<BandRow>(b.rowsFirst + sizeof(BandRow) * uint32_t(i));
    SetVertex(v, left, row.y, row.uLeft, row.v);
    Vector16Push(g, vertices, frame.addr());
    SetVertex(v, right, row.y, row.uRight, row.v);
    Vector16Push(g, vertices, frame.addr());
  }
}

void GraphicsObjectBandStrip::Draw(Guest g, GuestAddr object) {
  if (!HasTexture(g, object)) return;
  const auto& b = g.ref<GraphicsObjectBandStrip>(object);
  int32_t count = VectorCount(b.vertices);
  // A strip's first triangle needs three vertices; the smallest filled strip, two rows, has 4.
  if (count <= 2) return;
  DrawVertices(g, object, d3d::kPrimTriangleStrip, uint32_t(count), b.vertices.first);
}

}  // namespace qf
