// The draws of the display objects (virtual slot 0), run by the draw dispatch. Textured draws use
// stride 16; points and lines are untextured 12-byte vertices. Colours go to pixel-shader
// constants 0 and 1, each fetched device marking its register pending.
#include <array>

#include "core/drawing/graphics_init.h"
#include "core/drawing/render_states.h"
#include "core/image_constants.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sprites/quad_sprite.h"
#include "core/text/overlays.h"
#include "platform/crt/std_vector.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_object.h"

namespace qf {
namespace {

// Sends display objects to the device from vertices that an earlier placement step left in guest
// memory. A draw first leaves if it has nothing to show, then sets material and texture, then the
// colour constants, and issues the draw call last, because that call uses the state set before it.
// Composite classes draw their member through its own virtual slot 0 and set their own state after
// it, since the member's draw may have replaced it. DisplayObject57 and DisplayObject58 read the
// display mode at draw time to choose between a dot list and a strip or line.
constexpr uint32_t kTexture = offsetof(GraphicsObject, texture);
constexpr uint32_t kColourA = offsetof(GraphicsObject, colourA);
constexpr uint32_t kColourB = offsetof(GraphicsObject, colourB);

// A zero resource word counts as no texture. The draws that ask treat this as nothing to show and
// leave before they touch the device.
bool HasTexture(Guest g, GuestAddr display) {
  return g.ref<GraphicsObject>(display).texture.resource != 0u;
}

void PushColourA(Guest g, GuestAddr vec4) {
  d3d::WriteFloatConstant(g, GetD3DDevice(g), d3d::PixelShaderConstant(0), vec4);
}
// Takes host floats, for a colour that is not stored in an object, such as the one DisplayObject50
// changes between its passes. The overload above takes the guest address of four floats instead.
void PushColourA(Guest g, const std::array<float, 4>& v) {
  d3d::WriteFloatConstant(g, GetD3DDevice(g), d3d::PixelShaderConstant(0), v);
}
void PushColourB(Guest g, GuestAddr display) {
  d3d::WriteFloatConstant(g, GetD3DDevice(g), d3d::PixelShaderConstant(1), display + kColourB);
}

// Expects a vertex count, not a primitive count: 2 for one line, 3 for one rectangle, 4 for one
// quad.
void DrawUp(Guest g, uint32_t primitive, uint32_t vertices, GuestAddr data, uint32_t stride) {
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), primitive, vertices, data, stride);
}

// Material and texture of a textured draw.
void BeginTextured(Guest g, GuestAddr display) {
  ApplyGraphicsObjectRenderStates(g, display);
  BindTextureToStage(g, 0, display + kTexture);
}

// A dot list of point vertices: nothing when it is empty.
void DrawDots(Guest g, GuestAddr display, GuestAddr dots) {
  const auto& v = g.ref<stl::Vector>(dots);
  // The byte span over the 12-byte vertex gives the number of dots, so 36 bytes are 3 dots. The
  // zero test comes before any state change, so an empty list leaves the device as it was.
  int32_t n = rex::ppc::DivS32(int32_t(v.last.get() - v.first.get()), int32_t(sizeof(QuadVertex)));
  if (n == 0) return;
  ApplyGraphicsObjectRenderStates(g, display);
  SelectRenderPresetA(g, 0);
  d3d::D3DDevice_SetScaledFloatState16Pair(g, GetD3DDevice(g),
                                           g.u32(addr::kFloat82000E7C) /* the point size */);
  // Only constant 0 is written here; constant 1 keeps what an earlier draw left in it.
  PushColourA(g, display + kColourA);
  DrawUp(g, d3d::kPrimPointList, uint32_t(n), v.first, sizeof(QuadVertex));
}

}  // namespace

void DisplayObject::Draw(Guest g, GuestAddr display) {
  if (!HasTexture(g, display)) return;
  // The count must be read as signed: an empty strip vector answers -2, which stops here but would
  // be a huge count if taken as unsigned.
  if (rex::CallVirtual<int32_t>(g, display, kSlotGetPrimitiveCount) <= 0) return;
  ApplyGraphicsObjectRenderStates(g, display);
  PushColourA(g, display + kColourA);
  PushColourB(g, display);
  BindTextureToStage(g, 0, display + kTexture);
  GuestAddr data = rex::CallVirtual<GuestAddr>(g, display, kSlotGetVertices);
  int32_t n = rex::CallVirtual<int32_t>(g, display, kSlotGetPrimitiveCount);
  uint32_t type = rex::CallVirtual<uint32_t>(g, display, kSlotGetPrimitiveType);
  // Entries are 8 bytes and indexed by primitive type. An entry of {1, 2}, the shape a triangle
  // strip needs, would turn 58 primitives into 58 x 1 + 2 = 60 vertices.
  const auto& k = g.ref<PrimitiveVertexCount>(kPrimitiveVertexCounts + 8u * type);
  uint32_t count = uint32_t(n) * uint32_t(k.multiplier.get()) + uint32_t(k.addend.get());
  DrawUp(g, type, count, data, sizeof(SpriteVertex));
}

// The member burst is drawn even when this object has no texture, because that test sits inside
// DisplayObject::Draw. The base draw then sets its own material, colours and texture, so it does
// not depend on what the member left.
void DisplayObject20::Draw(Guest g, GuestAddr display) {
  rex::CallVirtual(g, display + kMember, GraphicsObject::kSlotDraw);
  DisplayObject::Draw(g, display);
}

void DisplayObject21::Draw(Guest g, GuestAddr display) {
  rex::CallVirtual(g, display + kMember, GraphicsObject::kSlotDraw);
  DisplayObject::Draw(g, display);
}

void DisplayObject19::Draw(Guest g, GuestAddr display) {
  // Here a missing texture suppresses the member picture as well, unlike in DisplayObject20 and
  // DisplayObject21.
  if (!HasTexture(g, display)) return;
  rex::CallVirtual(g, display + kMember, GraphicsObject::kSlotDraw);
  BeginTextured(g, display);
  for (uint32_t i = 0; i < kParticleCount; ++i) {
    // Quad i and record i belong together: for i = 3 the quad starts at 160 + 192 = 352 and the
    // record at 928 + 84 = 1012. The twelve quads end at 928, exactly where the records begin, so
    // neither array can grow without moving the other.
    const auto& particle = g.ref<DisplayParticle>(display + kParticles + kParticleSize * i);
    if (!particle.visible) continue;
    // The particle's value is its alpha; the last visible one stays in the colour.
    g.ref<GraphicsObject>(display).colourA[3] = particle.alpha;
    // Alpha travels in a shader constant and not in the vertices, so every visible particle needs
    // its own push after the store above, and its own draw call.
    PushColourA(g, display + kColourA);
    PushColourB(g, display);
    DrawUp(g, d3d::kPrimQuadList, 4, display + kDisplayVertices + 64 * i, sizeof(SpriteVertex));
  }
}

void DisplayObject50::Draw(Guest g, GuestAddr display) {
  if (!HasTexture(g, display)) return;
  const auto& c = g.ref<std::array<be<float>, 4>>(kFullColour);
  // A host copy, so the alpha changed for the last pass does not reach the shared colour in guest
  // memory. The lambda holds it by reference and therefore picks up that change.
  std::array<float, 4> v = {c[0], c[1], c[2], c[3]};
  auto rects = [&](GuestAddr from, uint32_t vertices) {
    PushColourA(g, v);
    PushColourB(g, display);
    DrawUp(g, d3d::kPrimRectList, vertices, display + from, sizeof(SpriteVertex));
  };
  BeginTextured(g, display);
  // A rectangle is 3 vertices of 16 bytes, 48 in all, which gives the offsets 160, 208 and 256.
  // The last pass takes two rectangles from 304 and ends at 400, where the mode word begins.
  rects(160, 3);
  rex::CallVirtual(g, display + kMember, GraphicsObject::kSlotDraw);
  // The member's draw may have bound another material and texture, so both are set again before
  // the second rectangle.
  BeginTextured(g, display);
  rects(208, 3);
  if (!g.u8(display + kAdditivePass)) return;
  rects(256, 3);
  // These come after the rectangle at 256, which still uses the object's own blending; set any
  // earlier, they would change that one too.
  d3d::D3DDevice_SetSrcBlend(g, GetD3DDevice(g), 6);
  d3d::D3DDevice_SetDestBlend(g, GetD3DDevice(g), 1);
  d3d::D3DDevice_SetBlendOp(g, GetD3DDevice(g), 0);
  // The blend states stay additive after the draw.
  v[3] = g.f32(display + kAdditiveAlpha);
  rects(304, 6);
}

// Changes only the member, so the frame's own texture and colours stay as they are. Blending and
// pivot are set again on each call, after the new picture is bound.
void DisplayObject50::SetItemBlock(Guest g, GuestAddr display, int32_t item) {
  GuestAddr block = GetBlockAfter100(g, GetResourcePack(g), uint32_t(item));
  GuestAddr member = display + kMember;
  rex::CallVirtual(g, member, GraphicsObject::kSlotCreateTexturesFromImageFile, block);
  SetBlendAlphaAt100(g, member);
  float half = g.f32(addr::kHalf);
  g.ref<GraphicsObjectQuad>(member).pivot = {half, half};
}

void DisplayObject57::Draw(Guest g, GuestAddr display) {
  if (!DisplayModeIs1(g)) {
    DisplayObject::Draw(g, display);
    return;
  }
  // There is no texture test on this path; an empty dot list is what ends the draw, inside
  // DrawDots.
  DrawDots(g, display, display + kDots);
}

void DisplayObject58::Draw(Guest g, GuestAddr display) {
  if (DisplayModeIs1(g)) {
    DrawPoints(g, display);
  } else {
    DrawLine(g, display);
  }
}

void DisplayObject58::DrawPoints(Guest g, GuestAddr display) {
  DrawDots(g, display, display + kDots);
}

void DisplayObject58::DrawLine(Guest g, GuestAddr display) {
  ApplyGraphicsObjectRenderStates(g, display);
  SelectRenderPresetA(g, 0);
  d3d::D3DDevice_SetScaledFloatState16(g, GetD3DDevice(g), g.u32(addr::kCoordHigh));
  PushColourA(g, display + kColourA);
  // The two ends lie back to back at +160 and +172, so one pointer with a 12-byte stride covers
  // both. The count is fixed at 2, which is why no emptiness test is made.
  DrawUp(g, d3d::kPrimLineList, 2, display + kDisplayVertices, sizeof(QuadVertex));
}

}  // namespace qf
