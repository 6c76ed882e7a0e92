/*
 * Draws five kinds of plain coloured 2D shapes without binding a texture: a filled rectangle, one
 * split into quadrants, a line, an outline and a triangle. A constructor sets the shared header
 * and material, Place or SetPoints stores the inputs, BuildVertices turns them into corners, and
 * Draw applies the material and sends the stored corners. Nothing is rebuilt by itself, so a build
 * must follow each change of placement. The rectangle kinds get their scale and vertex colours
 * only from Place, which must therefore come before the first build and before any colouring of
 * the quadrants.
 */
#include "quillfang_pch.h"

#include "core/sprites/quad_sprite.h"

#include <cmath>
#include <initializer_list>
#include <type_traits>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "platform/d3d/d3d_device.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FloorS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr uint32_t kWhite = 0xFFFFFFFF;

float Low(Guest g) {
  return g.f32(addr::kCoordLow);
}
float High(Guest g) {
  return g.f32(addr::kCoordHigh);
}

using rex::GuestPtr;
using HeaderPtr = GuestPtr<QuadSpriteHeader>;

// The count comes from the length of the kind's vertex array, so the constructor loop and the draw
// call follow when the array changes.
template <class Q>
constexpr uint32_t kVertexCount = uint32_t(std::extent_v<decltype(Q::vertex)>);

GuestPtr<MaterialBlock> Material(GuestAddr quad) {
  return HeaderPtr(quad).field(&QuadSpriteHeader::material);
}
GuestAddr ColourOf(GuestAddr quad) {
  return HeaderPtr(quad).field(&QuadSpriteHeader::colour).addr();
}

void SetPair(Vec2& v, float x, float y) {
  v.x = x;
  v.y = y;
}

// The constructor steps every kind shares before its own fields.
template <class Q>
void ConstructHeader(Guest g, GuestPtr<Q> quad, GuestAddr table) {
  auto& h = quad.ref(g).header;
  h.vtable = QuadSprite::kVTable;
  h.layer = 0;
  h.sortKey = 0;
  h.layer = 5;
  // The base table is in place during the shared set-up, and the kind's own table goes in only
  // afterwards.
  QuadSprite::InitCommon(g, quad.addr());
  h.vtable = table;
  GuestPtr<QuadVertex> vertex = quad.field(&Q::vertex);
  // This sets only the position pair of each vertex. The colour is written later: by Place for the
  // rectangle kinds, by InitFields for the line and by the constructor for the triangle.
  for (uint32_t i = 0; i < kVertexCount<Q>; ++i) SetVec2Default(g, (vertex + i).addr());
}

// Position, size and pivot defaults of the rectangle kinds (the scale is left to Place).
void RectangleDefaults(Guest g, QuadRectangle& r) {
  float lo = Low(g), hi = High(g);
  SetPair(r.position, lo, lo);
  SetPair(r.size, hi, hi);
  SetPair(r.pivot, lo, lo);
}

// Must run after ConstructHeader, whose InitCommon call sets viewport 1 and preset C 0; these
// stores replace both.
void FinishConstruct(Guest g, GuestAddr quad) {
  auto& m = Material(quad).ref(g);
  m.viewport = 0;
  m.presetC = 1;
}

// The indices are not checked against the array, so callers must list only vertices their kind
// has.
template <class Q>
void SetVertexColours(Q& quad, std::initializer_list<uint32_t> which, uint32_t colour) {
  for (uint32_t v : which) quad.vertex[v].colour = colour;
}

// Placing also resets every vertex to white, so vertex colours set earlier are lost and must be
// set again after each Place.
template <class Q>
void PlaceRectangle(Guest g, GuestPtr<Q> quad, GuestAddr position, float scale_x, float scale_y) {
  Q& q = quad.ref(g);
  q.rectangle.position = g.ref<Vec2>(position);
  SetPair(q.rectangle.scale, scale_x, scale_y);
  for (QuadVertex& v : q.vertex) v.colour = kWhite;
}

struct Rect {
  float left, top, right, bottom, width, height;
};
// The whole-pixel rectangle of the rectangle kinds from position, size, pivot and scale.
Rect Rectangle(const QuadRectangle& r) {
  // Position and pivot offset are floored apart, so the drawn width is the floor of w wherever the
  // rectangle stands. Position 100.7, size 50, scale 1.5 and pivot 0.5 give w = 75, left = 100 -
  // 37 = 63 and right = 138. The width and height returned are the values before flooring.
  float w = MulS(r.size.x, r.scale.x);
  float h = MulS(r.size.y, r.scale.y);
  float left = SubS(FloorS(r.position.x), FloorS(MulS(r.pivot.x, w)));
  float top = SubS(FloorS(r.position.y), FloorS(MulS(r.pivot.y, h)));
  return {left, top, AddS(left, FloorS(w)), AddS(top, FloorS(h)), w, h};
}

void SetVertex(QuadVertex& v, float x, float y) {
  v.x = x;
  v.y = y;
}

// `line_width` is the kind's line width, or null for the filled kinds.
template <class Q>
void DrawQuad(Guest g, GuestPtr<Q> quad, uint32_t primitive,
              GuestPtr<be<float>> line_width = GuestPtr<be<float>>()) {
  QuadSprite::ApplyStates(g, quad.addr());
  if (line_width)
    d3d::D3DDevice_SetScaledFloatState16(g, GetD3DDevice(g), g.u32(line_width.addr()));
  // The header colour goes to the shader as constant 0, apart from the colours stored in the
  // vertices.
  d3d::WriteFloatConstant(g, GetD3DDevice(g), 0, ColourOf(quad.addr()));
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), primitive, kVertexCount<Q>,
                                quad.field(&Q::vertex).addr(), sizeof(QuadVertex));
}

}  // namespace

// The four floats are red, green, blue and alpha in memory, and the result is packed as ARGB:
// scaled values 16, 32, 48 and 255 give 0xFF102030. Each channel keeps its low eight bits and is
// not clamped, so a scaled 300 becomes 44.
uint32_t PackColour(Guest g, GuestAddr rgba) {
  float k = g.f32(gfx::kColourScale);
  auto channel = [&](uint32_t offset) {
    return uint32_t(uint64_t(rex::ppc::ToInt64(rex::ppc::MulS(g.f32(rgba + offset), k))) & 0xFF);
  };
  return channel(12) << 24 | channel(0) << 16 | channel(4) << 8 | channel(8);
}

// --- Shared -------------------------------------------------------------------------------

void QuadSprite::InitCommon(Guest g, GuestAddr quad) {
  float hi = High(g);
  Set4Floats(g, ColourOf(quad), hi, hi, hi, hi);
  GuestPtr<MaterialBlock> material = Material(quad);
  SetQuadStateDefaults(g, material.field(&MaterialBlock::sampler).addr());
  SetAddressClampUV(g, material.field(&MaterialBlock::address).addr());
  SetBlendAlpha(g, material.field(&MaterialBlock::blend).addr());
  auto& m = material.ref(g);
  // These are starting values: all five constructors afterwards set the viewport to 0 and preset C
  // to 1.
  m.cullMode = 0;
  m.viewport = 1;
  m.presetC = 0;
  m.presetB = 0;
}

// A quad releases nothing here; it only leaves the draw lists and takes the base table back.
void QuadSprite::Destruct(Guest g, GuestAddr quad) {
  LeaveDrawLists(g, quad);
  HeaderPtr(quad).ref(g).vtable = QuadSprite::kVTable;
}

// Only the material block may be read here. Frame sprites call this with a shifted address at
// which the other header fields do not exist.
void QuadSprite::ApplyStates(Guest g, GuestAddr quad) {
  GuestAddr material = Material(quad).addr();
  ApplyMaterialSampler(g, material);
  ApplyMaterialDrawStates(g, material);
  ApplyMaterialPresets(g, material, 0);
}

void QuadSprite::Nothing(Guest g, GuestAddr drawable) {}
uint8_t QuadSprite::NotInPass(Guest g, GuestAddr drawable) {
  return 0;
}

// This and the two setters below change just the blend part of the material, which takes effect at
// the next Draw, when the block is applied again.
void SetBlendAlphaAt48(Guest g, GuestAddr quad) {
  SetBlendAlpha(g, Material(quad).field(&MaterialBlock::blend).addr());
}
void SetBlendAdditiveAt48(Guest g, GuestAddr quad) {
  SetBlendAdditive(g, Material(quad).field(&MaterialBlock::blend).addr());
}
void SetBlendSubtractAt48(Guest g, GuestAddr quad) {
  SetBlendSubtract(g, Material(quad).field(&MaterialBlock::blend).addr());
}

// --- A: filled rectangle -----------------------------------------------------------------

GuestAddr QuadSpriteA::Construct(Guest g, GuestAddr quad) {
  GuestPtr<QuadSpriteA> q(quad);
  ConstructHeader(g, q, QuadSpriteA::kVTable);
  RectangleDefaults(g, q.ref(g).rectangle);
  FinishConstruct(g, quad);
  return quad;
}

void QuadSpriteA::Place(Guest g, GuestAddr quad, GuestAddr position, float scale_x, float scale_y) {
  PlaceRectangle(g, GuestPtr<QuadSpriteA>(quad), position, scale_x, scale_y);
}

void QuadSpriteA::BuildVertices(Guest g, GuestAddr quad) {
  auto& q = g.ref<QuadSpriteA>(quad);
  Rect r = Rectangle(q.rectangle);
  // Three corners are enough, since a rectangle list derives the one at right and bottom.
  SetVertex(q.vertex[0], r.left, r.top);
  SetVertex(q.vertex[1], r.right, r.top);
  SetVertex(q.vertex[2], r.left, r.bottom);
}

void QuadSpriteA::Draw(Guest g, GuestAddr quad) {
  DrawQuad(g, GuestPtr<QuadSpriteA>(quad), d3d::kPrimRectList);
}

// --- B: four quadrants -------------------------------------------------------------------

GuestAddr QuadSpriteB::Construct(Guest g, GuestAddr quad) {
  GuestPtr<QuadSpriteB> q(quad);
  ConstructHeader(g, q, QuadSpriteB::kVTable);
  RectangleDefaults(g, q.ref(g).rectangle);
  FinishConstruct(g, quad);
  return quad;
}

void QuadSpriteB::Place(Guest g, GuestAddr quad, GuestAddr position, float scale_x, float scale_y) {
  PlaceRectangle(g, GuestPtr<QuadSpriteB>(quad), position, scale_x, scale_y);
}

void QuadSpriteB::SetColour(Guest g, GuestAddr quad, GuestAddr rgba) {
  // The sixteen vertices are four quads of four, in the order top left, top right, bottom right,
  // bottom left.
  SetVertexColours(g.ref<QuadSpriteB>(quad), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                   PackColour(g, rgba));
}
void QuadSpriteB::SetTopColour(Guest g, GuestAddr quad, GuestAddr rgba) {
  // These are the vertices on the top edge of the two upper quadrants. Those on the middle row
  // keep their colour, so the new one fades out towards the middle.
  SetVertexColours(g.ref<QuadSpriteB>(quad), {0, 1, 4, 5}, PackColour(g, rgba));
}
void QuadSpriteB::SetBottomColour(Guest g, GuestAddr quad, GuestAddr rgba) {
  // The same for the bottom edge of the two lower quadrants; the middle row again keeps its
  // colour.
  SetVertexColours(g.ref<QuadSpriteB>(quad), {10, 11, 14, 15}, PackColour(g, rgba));
}

void QuadSpriteB::BuildVertices(Guest g, GuestAddr quad) {
  auto& q = g.ref<QuadSpriteB>(quad);
  Rect r = Rectangle(q.rectangle);
  float c = g.f32(addr::kHalf);
  // The middle is floored like the edges: left 10 and width 25 put it at 10 + 12 = 22, so the left
  // half is 12 pixels wide and the right half 13.
  float mx = AddS(r.left, FloorS(MulS(r.width, c)));
  float my = AddS(r.top, FloorS(MulS(r.height, c)));
  const float corners[16][2] = {
      {r.left, r.top},    {mx, r.top},      {mx, my},
      {r.left, my},  // top-left
      {mx, r.top},        {r.right, r.top}, {r.right, my},
      {mx, my},  // top-right
      {mx, my},           {r.right, my},    {r.right, r.bottom},
      {mx, r.bottom},  // bottom-right
      {r.left, my},       {mx, my},         {mx, r.bottom},
      {r.left, r.bottom},  // bottom-left
  };
  // Corners shared by quadrants are stored once for each of them, which lets one point carry
  // different colours in different quadrants.
  for (uint32_t i = 0; i < 16; ++i) SetVertex(q.vertex[i], corners[i][0], corners[i][1]);
}

void QuadSpriteB::Draw(Guest g, GuestAddr quad) {
  DrawQuad(g, GuestPtr<QuadSpriteB>(quad), d3d::kPrimQuadList);
}

// --- C: line segment ---------------------------------------------------------------------

GuestAddr QuadSpriteC::Construct(Guest g, GuestAddr quad) {
  GuestPtr<QuadSpriteC> q(quad);
  ConstructHeader(g, q, QuadSpriteC::kVTable);
  float lo = Low(g);
  SetPair(q.ref(g).first, lo, lo);
  SetPair(q.ref(g).second, lo, lo);
  InitFields(g, quad);
  return quad;
}

void QuadSpriteC::InitFields(Guest g, GuestAddr quad) {
  float lo = Low(g), hi = High(g);
  // Only three floats are written; the fourth keeps the value InitCommon gave it, or whatever the
  // owner has set since.
  Set3Floats(g, ColourOf(quad), hi, hi, hi);
  auto& m = Material(quad).ref(g);
  m.viewport = 0;
  m.presetC = 1;
  // The line does not call FinishConstruct, so its viewport and presets are set here, where they
  // are also restored if this runs again.
  m.presetB = 0;
  auto& q = g.ref<QuadSpriteC>(quad);
  SetPair(q.first, lo, lo);
  SetPair(q.second, lo, lo);
  q.width = hi;
  SetVertexColours(q, {0, 1}, kWhite);
}

void QuadSpriteC::SetPoints(Guest g, GuestAddr quad, GuestAddr first, GuestAddr second,
                            float width) {
  // Only the inputs are stored; the vertices keep the old line until the next build, and their
  // colours are untouched.
  auto& q = g.ref<QuadSpriteC>(quad);
  q.first = g.ref<Vec2>(first);
  q.second = g.ref<Vec2>(second);
  q.width = width;
}

void QuadSpriteC::BuildVertices(Guest g, GuestAddr quad) {
  auto& q = g.ref<QuadSpriteC>(quad);
  const Vec2* points[2] = {&q.first, &q.second};
  // The end points are used without flooring, unlike the corners of the rectangle kinds.
  for (uint32_t i = 0; i < 2; ++i) {
    q.vertex[i].x = points[i]->x;
    q.vertex[i].y = points[i]->y;
  }
}

void QuadSpriteC::Draw(Guest g, GuestAddr quad) {
  GuestPtr<QuadSpriteC> q(quad);
  // A width not above the low constant (or NaN) draws nothing and touches no state.
  if (!(q.ref(g).width > Low(g))) return;
  DrawQuad(g, q, d3d::kPrimLineList, q.field(&QuadSpriteC::width));
}

// --- D: rectangle outline ----------------------------------------------------------------

GuestAddr QuadSpriteD::Construct(Guest g, GuestAddr quad) {
  GuestPtr<QuadSpriteD> q(quad);
  ConstructHeader(g, q, QuadSpriteD::kVTable);
  RectangleDefaults(g, q.ref(g).rectangle);
  // The outline adds a line width to the rectangle fields; Place does not change it.
  q.ref(g).width = High(g);
  FinishConstruct(g, quad);
  return quad;
}

void QuadSpriteD::Place(Guest g, GuestAddr quad, GuestAddr position, float scale_x, float scale_y) {
  PlaceRectangle(g, GuestPtr<QuadSpriteD>(quad), position, scale_x, scale_y);
}

void QuadSpriteD::BuildVertices(Guest g, GuestAddr quad) {
  auto& q = g.ref<QuadSpriteD>(quad);
  Rect r = Rectangle(q.rectangle);
  SetVertex(q.vertex[0], r.left, r.top);
  SetVertex(q.vertex[1], r.right, r.top);
  SetVertex(q.vertex[2], r.right, r.bottom);
  SetVertex(q.vertex[3], r.left, r.bottom);
  // The fifth vertex repeats the first, so the strip closes: without it the left side would be
  // missing.
  SetVertex(q.vertex[4], r.left, r.top);
}

void QuadSpriteD::Draw(Guest g, GuestAddr quad) {
  GuestPtr<QuadSpriteD> q(quad);
  // The width is handed over without the test the line makes, so the outline is submitted whatever
  // its width.
  DrawQuad(g, q, d3d::kPrimLineStrip, q.field(&QuadSpriteD::width));
}

// --- E: downward triangle ----------------------------------------------------------------

GuestAddr QuadSpriteE::Construct(Guest g, GuestAddr quad) {
  GuestPtr<QuadSpriteE> q(quad);
  ConstructHeader(g, q, QuadSpriteE::kVTable);
  float lo = Low(g), hi = High(g);
  auto& e = q.ref(g);
  SetPair(e.position, lo, lo);
  SetPair(e.size, hi, hi);
  e.scale = hi;
  // Place leaves the colours of this kind alone, so they have to start white here.
  SetVertexColours(e, {0, 1, 2}, kWhite);
  FinishConstruct(g, quad);
  return quad;
}

// One scale serves both axes, and the position is the centre of the triangle's box, not a corner.
void QuadSpriteE::Place(Guest g, GuestAddr quad, GuestAddr position, float scale) {
  auto& q = g.ref<QuadSpriteE>(quad);
  q.position = g.ref<Vec2>(position);
  q.scale = scale;
}

void QuadSpriteE::BuildVertices(Guest g, GuestAddr quad) {
  auto& q = g.ref<QuadSpriteE>(quad);
  float scale = q.scale, c = g.f32(addr::kHalf);
  float x = q.position.x, y = q.position.y;
  // Half extents are added before flooring, so the rounded width can depend on the position.
  // Position (50, 30), size (21, 10) and scale 1 give the top corners (39, 25) and (60, 25) and
  // the tip (50, 35).
  float hw = MulS(MulS(q.size.x, scale), c);
  float hh = MulS(MulS(q.size.y, scale), c);
  SetVertex(q.vertex[0], FloorS(SubS(x, hw)), FloorS(SubS(y, hh)));
  SetVertex(q.vertex[1], FloorS(AddS(x, hw)), FloorS(SubS(y, hh)));
  SetVertex(q.vertex[2], FloorS(x), FloorS(AddS(y, hh)));
}

void QuadSpriteE::Draw(Guest g, GuestAddr quad) {
  DrawQuad(g, GuestPtr<QuadSpriteE>(quad), d3d::kPrimTriangleList);
}

}  // namespace qf
