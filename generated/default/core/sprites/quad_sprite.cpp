#include "quillfang_pch.h"

#include "core/sprites/quad_sprite.h"

#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/services/vector_routines.h"
#include "core/services/vector_setters.h"
#include "generated/default/core/image_constants.h"
#include "platform/d3d/d3d_device.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FloorS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr uint32_t kQuadVertices = 80;
constexpr uint32_t kWhite = 0xFFFFFFFF;

float Low(Guest g) {
  return g.f32(addr::kCoordLow);
}
float High(Guest g) {
  return g.f32(addr::kCoordHigh);
}

// The constructor steps every kind shares before its own fields.
void ConstructHeader(Guest g, GuestAddr quad, GuestAddr table, uint32_t vertices) {
  auto& h = g.ref<QuadSpriteHeader>(quad);
  h.vtable = gfx::kQuadSpriteBaseTable;
  h.layer = 0;
  h.sort_key = 0;
  h.layer = 5;
  QuadSprite::InitCommon(g, quad);
  h.vtable = table;
  for (uint32_t i = 0; i < vertices; ++i) SetVec2Default(g, quad + kQuadVertices + 12 * i);
}

void SetPair(Guest g, GuestAddr at, float x, float y) {
  g.set_f32(at, x);
  g.set_f32(at + 4, y);
}

// Position, size and pivot defaults of the rectangle kinds (the scale is left to Place).
void RectangleDefaults(Guest g, GuestAddr fields) {
  float lo = Low(g), hi = High(g);
  SetPair(g, fields + 0, lo, lo);
  SetPair(g, fields + 8, hi, hi);
  SetPair(g, fields + 16, lo, lo);
}

void FinishConstruct(Guest g, GuestAddr quad) {
  auto& m = g.ref<QuadSpriteHeader>(quad).material;
  m.viewport = 0;
  m.preset_c = 1;
}

void SetVertexColours(Guest g, GuestAddr quad, std::initializer_list<uint32_t> which,
                      uint32_t colour) {
  for (uint32_t v : which) g.set_u32(quad + kQuadVertices + 12 * v + 8, colour);
}

void PlaceRectangle(Guest g, GuestAddr quad, GuestAddr fields, uint32_t vertices,
                    GuestAddr position, float scale_x, float scale_y) {
  g.set_u32(fields + 0, g.u32(position));
  g.set_u32(fields + 4, g.u32(position + 4));
  g.set_f32(fields + 24, scale_x);
  g.set_f32(fields + 28, scale_y);
  for (uint32_t i = 0; i < vertices; ++i) SetVertexColours(g, quad, {i}, kWhite);
}

struct Rect {
  float left, top, right, bottom, width, height;
};
// The whole-pixel rectangle of the rectangle kinds from position, size, pivot and scale at
// `fields` (+0, +8, +16, +24).
Rect Rectangle(Guest g, GuestAddr fields) {
  float w = MulS(g.f32(fields + 8), g.f32(fields + 24));
  float h = MulS(g.f32(fields + 12), g.f32(fields + 28));
  float left = SubS(FloorS(g.f32(fields + 0)), FloorS(MulS(g.f32(fields + 16), w)));
  float top = SubS(FloorS(g.f32(fields + 4)), FloorS(MulS(g.f32(fields + 20), h)));
  return {left, top, AddS(left, FloorS(w)), AddS(top, FloorS(h)), w, h};
}

void SetVertex(Guest g, GuestAddr quad, uint32_t i, float x, float y) {
  g.set_f32(quad + kQuadVertices + 12 * i, x);
  g.set_f32(quad + kQuadVertices + 12 * i + 4, y);
}

// The colour word of four floats: each channel times the scale constant, truncated to a 64-bit
// integer (saturating), of which the low byte is kept, so 256 wraps to 0 and -1 gives 255.
uint32_t PackColour(Guest g, GuestAddr rgba) {
  float k = g.f32(gfx::kColourScale);
  auto channel = [&](uint32_t offset) {
    return uint32_t(uint64_t(rex::ppc::ToInt64(MulS(g.f32(rgba + offset), k))) & 0xFF);
  };
  return channel(12) << 24 | channel(0) << 16 | channel(4) << 8 | channel(8);
}

// `line_width` is the offset of the kind's line width, or 0 for the filled kinds.
void DrawQuad(Guest g, GuestAddr quad, uint32_t primitive, uint32_t vertices, uint32_t line_width) {
  QuadSprite::ApplyStates(g, quad);
  if (line_width)
    d3d::D3DDevice_SetScaledFloatState16(g, GetD3DDevice(g), g.u32(quad + line_width));
  d3d::WriteFloatConstant(g, GetD3DDevice(g), 0, quad + 12);
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), primitive, vertices, quad + kQuadVertices, 12);
}

}  // namespace

// --- Shared -------------------------------------------------------------------------------

void QuadSprite::InitCommon(Guest g, GuestAddr quad) {
  float hi = High(g);
  Set4Floats(g, quad + 12, hi, hi, hi, hi);
  SetQuadStateDefaults(g, quad + 28);
  SetAddressClampUV(g, quad + 40);
  SetBlendAlpha(g, quad + 48);
  auto& m = g.ref<QuadSpriteHeader>(quad).material;
  m.cull_mode = 0;
  m.viewport = 1;
  m.preset_c = 0;
  m.preset_b = 0;
}

void QuadSprite::Destruct(Guest g, GuestAddr quad) {
  g.set_u32(quad, gfx::kQuadSpriteBaseTable);
}

GuestAddr QuadSprite::DeletingDestructor(Guest g, GuestAddr quad, uint32_t flags) {
  Destruct(g, quad);
  if (flags & 1) crt::OperatorDelete(g, quad);
  return quad;
}

void QuadSprite::ApplyStates(Guest g, GuestAddr quad) {
  const auto& m = g.ref<QuadSpriteHeader>(quad).material;
  d3d::D3DDevice_SetSamplerMagFilter(g, GetD3DDevice(g), 0, m.sampler.mag_filter);
  d3d::D3DDevice_SetSamplerMinFilter(g, GetD3DDevice(g), 0, m.sampler.min_filter);
  d3d::WriteFetchField(g, GetD3DDevice(g), 0, d3d::kFetchMipFilter, m.sampler.mip_filter);
  d3d::WriteFetchField(g, GetD3DDevice(g), 0, d3d::kFetchAddressU, m.address.u);
  d3d::WriteFetchField(g, GetD3DDevice(g), 0, d3d::kFetchAddressV, m.address.v);
  d3d::D3DDevice_SetAlphaBlendEnable(g, GetD3DDevice(g), m.blend.enable);
  d3d::D3DDevice_SetSrcBlend(g, GetD3DDevice(g), m.blend.source);
  d3d::D3DDevice_SetDestBlend(g, GetD3DDevice(g), m.blend.destination);
  d3d::D3DDevice_SetBlendOp(g, GetD3DDevice(g), m.blend.operation);
  d3d::D3DDevice_SetCullMode(g, GetD3DDevice(g), m.cull_mode);
  d3d::D3DDevice_SetViewportEnable(g, GetD3DDevice(g), m.viewport);
  d3d::D3DDevice_SetFillMode(g, GetD3DDevice(g), 0);
  d3d::D3DDevice_SetZEnable(g, GetD3DDevice(g), 0);
  SelectRenderPresetC(g, m.preset_c);
  SelectRenderPresetB(g, m.preset_b);
  SelectRenderPresetA(g, 0);
}

void QuadSprite::Nothing(Guest g, GuestAddr quad) {}
uint8_t QuadSprite::NotInPass(Guest g, GuestAddr quad) {
  return 0;
}

void SetBlendAlphaAt48(Guest g, GuestAddr quad) {
  SetBlendAlpha(g, quad + 48);
}
void SetBlendAdditiveAt48(Guest g, GuestAddr quad) {
  SetBlendAdditive(g, quad + 48);
}
void SetBlendSubtractAt48(Guest g, GuestAddr quad) {
  SetBlendSubtract(g, quad + 48);
}

// --- A: filled rectangle -----------------------------------------------------------------

GuestAddr QuadSpriteA::Construct(Guest g, GuestAddr quad) {
  ConstructHeader(g, quad, gfx::kQuadSpriteATable, 3);
  RectangleDefaults(g, quad + 116);
  FinishConstruct(g, quad);
  return quad;
}

void QuadSpriteA::Place(Guest g, GuestAddr quad, GuestAddr position, float scale_x, float scale_y) {
  PlaceRectangle(g, quad, quad + 116, 3, position, scale_x, scale_y);
}

void QuadSpriteA::BuildVertices(Guest g, GuestAddr quad) {
  Rect r = Rectangle(g, quad + 116);
  SetVertex(g, quad, 0, r.left, r.top);
  SetVertex(g, quad, 1, r.right, r.top);
  SetVertex(g, quad, 2, r.left, r.bottom);
}

void QuadSpriteA::Draw(Guest g, GuestAddr quad) {
  DrawQuad(g, quad, d3d::kPrimRectList, 3, 0);
}

// --- B: four quadrants -------------------------------------------------------------------

GuestAddr QuadSpriteB::Construct(Guest g, GuestAddr quad) {
  ConstructHeader(g, quad, gfx::kQuadSpriteBTable, 16);
  RectangleDefaults(g, quad + 272);
  FinishConstruct(g, quad);
  return quad;
}

void QuadSpriteB::Place(Guest g, GuestAddr quad, GuestAddr position, float scale_x, float scale_y) {
  PlaceRectangle(g, quad, quad + 272, 16, position, scale_x, scale_y);
}

void QuadSpriteB::SetColour(Guest g, GuestAddr quad, GuestAddr rgba) {
  SetVertexColours(g, quad, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                   PackColour(g, rgba));
}
void QuadSpriteB::SetTopColour(Guest g, GuestAddr quad, GuestAddr rgba) {
  SetVertexColours(g, quad, {0, 1, 4, 5}, PackColour(g, rgba));
}
void QuadSpriteB::SetBottomColour(Guest g, GuestAddr quad, GuestAddr rgba) {
  SetVertexColours(g, quad, {10, 11, 14, 15}, PackColour(g, rgba));
}

void QuadSpriteB::BuildVertices(Guest g, GuestAddr quad) {
  Rect r = Rectangle(g, quad + 272);
  float c = g.f32(addr::kHalf);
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
  for (uint32_t i = 0; i < 16; ++i) SetVertex(g, quad, i, corners[i][0], corners[i][1]);
}

void QuadSpriteB::Draw(Guest g, GuestAddr quad) {
  DrawQuad(g, quad, d3d::kPrimQuadList, 16, 0);
}

// --- C: line segment ---------------------------------------------------------------------

GuestAddr QuadSpriteC::Construct(Guest g, GuestAddr quad) {
  ConstructHeader(g, quad, gfx::kQuadSpriteCTable, 2);
  float lo = Low(g);
  SetPair(g, quad + 104, lo, lo);
  SetPair(g, quad + 112, lo, lo);
  InitFields(g, quad);
  return quad;
}

void QuadSpriteC::InitFields(Guest g, GuestAddr quad) {
  float lo = Low(g), hi = High(g);
  Set3Floats(g, quad + 12, hi, hi, hi);
  auto& m = g.ref<QuadSpriteHeader>(quad).material;
  m.viewport = 0;
  m.preset_c = 1;
  m.preset_b = 0;
  SetPair(g, quad + 104, lo, lo);
  SetPair(g, quad + 112, lo, lo);
  g.set_f32(quad + 120, hi);
  SetVertexColours(g, quad, {0, 1}, kWhite);
}

void QuadSpriteC::SetPoints(Guest g, GuestAddr quad, GuestAddr first, GuestAddr second,
                            float width) {
  g.set_u32(quad + 104, g.u32(first));
  g.set_u32(quad + 108, g.u32(first + 4));
  g.set_u32(quad + 112, g.u32(second));
  g.set_u32(quad + 116, g.u32(second + 4));
  g.set_f32(quad + 120, width);
}

void QuadSpriteC::BuildVertices(Guest g, GuestAddr quad) {
  for (uint32_t i = 0; i < 2; ++i) {
    g.set_u32(quad + kQuadVertices + 12 * i, g.u32(quad + 104 + 8 * i));
    g.set_u32(quad + kQuadVertices + 12 * i + 4, g.u32(quad + 108 + 8 * i));
  }
}

void QuadSpriteC::Draw(Guest g, GuestAddr quad) {
  // A width not above the low constant (or NaN) draws nothing and touches no state.
  if (!(g.f32(quad + 120) > Low(g))) return;
  DrawQuad(g, quad, d3d::kPrimLineList, 2, 120);
}

// --- D: rectangle outline ----------------------------------------------------------------

GuestAddr QuadSpriteD::Construct(Guest g, GuestAddr quad) {
  ConstructHeader(g, quad, gfx::kQuadSpriteDTable, 5);
  RectangleDefaults(g, quad + 140);
  g.set_f32(quad + 172, High(g));
  FinishConstruct(g, quad);
  return quad;
}

void QuadSpriteD::Place(Guest g, GuestAddr quad, GuestAddr position, float scale_x, float scale_y) {
  PlaceRectangle(g, quad, quad + 140, 5, position, scale_x, scale_y);
}

void QuadSpriteD::BuildVertices(Guest g, GuestAddr quad) {
  Rect r = Rectangle(g, quad + 140);
  SetVertex(g, quad, 0, r.left, r.top);
  SetVertex(g, quad, 1, r.right, r.top);
  SetVertex(g, quad, 2, r.right, r.bottom);
  SetVertex(g, quad, 3, r.left, r.bottom);
  SetVertex(g, quad, 4, r.left, r.top);
}

void QuadSpriteD::Draw(Guest g, GuestAddr quad) {
  DrawQuad(g, quad, d3d::kPrimLineStrip, 5, 172);
}

// --- E: downward triangle ----------------------------------------------------------------

GuestAddr QuadSpriteE::Construct(Guest g, GuestAddr quad) {
  ConstructHeader(g, quad, gfx::kQuadSpriteETable, 3);
  float lo = Low(g), hi = High(g);
  SetPair(g, quad + 116, lo, lo);
  SetPair(g, quad + 124, hi, hi);
  g.set_f32(quad + 132, hi);
  SetVertexColours(g, quad, {0, 1, 2}, kWhite);
  FinishConstruct(g, quad);
  return quad;
}

void QuadSpriteE::Place(Guest g, GuestAddr quad, GuestAddr position, float scale) {
  g.set_u32(quad + 116, g.u32(position));
  g.set_u32(quad + 120, g.u32(position + 4));
  g.set_f32(quad + 132, scale);
}

void QuadSpriteE::BuildVertices(Guest g, GuestAddr quad) {
  float scale = g.f32(quad + 132), c = g.f32(addr::kHalf);
  float x = g.f32(quad + 116), y = g.f32(quad + 120);
  float hw = MulS(MulS(g.f32(quad + 124), scale), c);
  float hh = MulS(MulS(g.f32(quad + 128), scale), c);
  SetVertex(g, quad, 0, FloorS(SubS(x, hw)), FloorS(SubS(y, hh)));
  SetVertex(g, quad, 1, FloorS(AddS(x, hw)), FloorS(SubS(y, hh)));
  SetVertex(g, quad, 2, FloorS(x), FloorS(AddS(y, hh)));
}

void QuadSpriteE::Draw(Guest g, GuestAddr quad) {
  DrawQuad(g, quad, d3d::kPrimTriangleList, 3, 0);
}

// --- Virtual tables ----------------------------------------------------------------------

namespace {
template <auto F>
constexpr rex::GuestFunction E() {
  return &rex::GuestEntry<F>;
}
constexpr auto kNothing = E<&QuadSprite::Nothing>();
constexpr auto kNotInPass = E<&QuadSprite::NotInPass>();
constexpr auto kDelete = E<&QuadSprite::DeletingDestructor>();
}  // namespace

const std::array<QuadSpriteTableImage, 6> kQuadSpriteTables = {{
    {gfx::kQuadSpriteBaseTable,
     {kNothing, kNothing, kNothing, kNotInPass, kNotInPass, kDelete, kNothing}},
    {gfx::kQuadSpriteATable,
     {E<&QuadSpriteA::Draw>(), kNothing, kNothing, kNotInPass, kNotInPass, kDelete,
      E<&QuadSpriteA::BuildVertices>()}},
    {gfx::kQuadSpriteBTable,
     {E<&QuadSpriteB::Draw>(), kNothing, kNothing, kNotInPass, kNotInPass, kDelete,
      E<&QuadSpriteB::BuildVertices>()}},
    {gfx::kQuadSpriteCTable,
     {E<&QuadSpriteC::Draw>(), kNothing, kNothing, kNotInPass, kNotInPass, kDelete,
      E<&QuadSpriteC::BuildVertices>()}},
    {gfx::kQuadSpriteDTable,
     {E<&QuadSpriteD::Draw>(), kNothing, kNothing, kNotInPass, kNotInPass, kDelete,
      E<&QuadSpriteD::BuildVertices>()}},
    {gfx::kQuadSpriteETable,
     {E<&QuadSpriteE::Draw>(), kNothing, kNothing, kNotInPass, kNotInPass, kDelete,
      E<&QuadSpriteE::BuildVertices>()}},
}};

}  // namespace qf
