// The display object base: construction, the two vertex builders, the trivial slot answers, two
// small setters and the deleting destructors. Geometry is single precision with each product, sum
// and difference rounded, and one rounding only where the game fuses the multiply-add.
#include "world/display/display_object.h"
#include "world/display/display_geometry.h"
#include "world/display/display_placement.h"
#include "world/display/status_plate.h"

#include <algorithm>
#include <cmath>

#include "core/containers/guest_containers.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/sprites/quad_sprite.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/display/effect_display_members.h"
#include "world/display/transition_panel.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// Constructs display objects, turns sprite cells into screen-space vertices, answers the simple
// virtual slots from table rows and tears the objects down. A cell's corners are first scaled and
// flipped relative to the object's origin, then turned if an angle is given, then moved to the
// position. The slot answers feed the shared draw, so a count given here has to agree with the
// vertices that were built. Destruction runs from the innermost member outwards to the object
// itself.
bool DisplayModeIs1(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == 1;
}

// The graphics object is constructed first, so that the virtual table and the two material fields
// written afterwards are the ones that stay. The same address is returned, so a caller can chain
// on it.
GuestAddr DisplayObject::Construct(Guest g, GuestAddr display) {
  GraphicsObject::Construct(g, display);
  auto& o = g.ref<DisplayObject>(display);
  o.base.vtable = DisplayObject::kVTable;
  SetVec2Default(g, AddrOf(display, &DisplayObject::position));
  SetVec2Default(g, AddrOf(display, &DisplayObject::scale));
  SetVec2Default(g, AddrOf(display, &DisplayObject::extra));
  // Both values are read from the image: position and extra take the low one, scale the high one.
  // These stores replace what SetVec2Default wrote just before.
  float low = g.f32(addr::kCoordLow), high = g.f32(addr::kCoordHigh);
  o.position = {low, low};
  o.scale = {high, high};
  o.extra = {low, low};
  o.flipX = 0;
  o.flipY = 0;
  o.base.material.viewport = 0;  // display vertices are screen pixels
  o.base.material.presetC = 3;
  return display;
}

// Writes four vertices, 64 bytes, so `out` must have room for a whole quad. The anchor is in the
// cell's own units and not a fraction: width 32, anchor -16 and scale 2 give local edges -32 and
// 32, and flipX swaps them to 32 and -32.
void PlaceCellQuad(Guest g, GuestAddr display, GuestAddr out, GuestAddr cell, float sx, float sy,
                   float angle, float ax, float ay) {
  const auto& o = g.ref<DisplayObject>(display);
  const auto& c = g.ref<SpriteCell>(cell);
  display_geometry::Corners k = display_geometry::LocalCorners(o, c, sx, sy, ax, ay);
  // The caller's angle is not in radians; the image's factor converts it before sine and cosine,
  // whose results are narrowed to single precision ahead of the products.
  float theta = MulS(g.f32(addr::kAngleScale), angle);
  float s = float(crt::Sin(g, theta)), co = float(crt::Cos(g, theta));
  float px = o.position.x, py = o.position.y;
  // A plain rotation about the position: with sine 1 and cosine 0, the local point (2, 0) lands at
  // (px, py + 2). Each step rounds, so regrouping the sums can change the last bit of a
  // coordinate.
  auto x_of = [&](float lx, float ly) { return SubS(AddS(px, MulS(co, lx)), MulS(s, ly)); };
  auto y_of = [&](float lx, float ly) { return AddS(AddS(py, MulS(co, ly)), MulS(s, lx)); };
  auto* v = &g.ref<SpriteVertex>(out);
  // Bound as references to the stored big-endian words, so SetVertex copies the texture
  // coordinates without converting them to host floats and back.
  const auto &u0 = c.uvTopLeft.x, &v0 = c.uvTopLeft.y;
  const auto &u1 = c.uvBottomRight.x, &v1 = c.uvBottomRight.y;
  display_geometry::SetVertex(v[0], x_of(k.x0, k.y0), y_of(k.x0, k.y0), u0, v0);
  display_geometry::SetVertex(v[1], x_of(k.x1, k.y0), y_of(k.x1, k.y0), u1, v0);
  display_geometry::SetVertex(v[2], x_of(k.x1, k.y1), y_of(k.x1, k.y1), u1, v1);
  // The fourth corner's y is summed in the other order.
  display_geometry::SetVertex(v[3], x_of(k.x0, k.y1), AddS(AddS(py, MulS(s, k.x0)), MulS(co, k.y1)),
                              u0, v1);
}

// Loads scale and anchor from guest records and leaves the work to PlaceCellRect. It fills three
// vertices, 48 bytes; a rectangle list leaves the fourth corner to the device.
void FlipOffset2D(Guest g, GuestAddr display, GuestAddr out, GuestAddr cell, GuestAddr scale,
                  GuestAddr anchor) {
  const auto& s = g.ref<Vec2>(scale);
  const auto& a = g.ref<Vec2>(anchor);
  PlaceCellRect(g, display, out, cell, s.x, s.y, a.x, a.y);
}

// As above with a turn, but it fills four vertices, 64 bytes, so the two builders are not
// interchangeable on the same buffer.
void FlipOffsetRotated2D(Guest g, GuestAddr display, GuestAddr out, GuestAddr cell, GuestAddr scale,
                         float angle, GuestAddr anchor) {
  const auto& s = g.ref<Vec2>(scale);
  const auto& a = g.ref<Vec2>(anchor);
  PlaceCellQuad(g, display, out, cell, s.x, s.y, angle, a.x, a.y);
}

void SetAnimationSetClamped(Guest g, GuestAddr display, int32_t mode) {
  // Clamping comes before the comparison: a request for 7 while mode 3 is stored becomes 3, counts
  // as no change and leaves the running animation alone.
  mode = std::clamp(mode, 0, 3);
  auto& d = g.ref<DisplayObject51>(display);
  if (d.mode != mode) {
    for (auto& word : d.animator) word = 0;
  }
  d.mode = mode;
}

void SetValueClamped99(Guest g, GuestAddr display, int32_t value) {
  // The clamp works on the signed value, so -5 becomes 0 and 120 becomes 99. Converting to
  // unsigned first would turn -5 into a huge number and store 99.
  g.set_u32(display + 356, uint32_t(std::clamp(value, 0, 99)));
}

// What `value` means depends on `answer`: a result, an offset, or nothing for the mode and vector
// cases, which ignore it.
uint32_t AnswerSlot(Guest g, GuestAddr display, SlotAnswer answer, uint32_t value) {
  switch (answer) {
    case SlotAnswer::kConstant:
      return value;
    // With offset 160 this gives the first pointer of a vertex vector, while kAddressOf with 160
    // gives the address of an array held inside the object. Mixing them up would hand the draw the
    // wrong memory.
    case SlotAnswer::kWordAt:
      return g.u32(display + value);
    case SlotAnswer::kAddressOf:
      return display + value;
    case SlotAnswer::kStripByMode:
      return Settings::GetDisplayMode(g, GetSettings(g)) == 1 ? 14u : 16u;
    case SlotAnswer::kRectsInVector: {
      const auto& v = g.ref<DisplayVertexVector>(display);
      int32_t bytes = int32_t(uint32_t(v.last) - uint32_t(v.first));
      // The shift turns bytes into 16-byte vertices, and three of them make a rectangle: 96 bytes
      // are 6 vertices and 2 rectangles. An incomplete rectangle at the end is not counted.
      return rex::ppc::DivU32(uint32_t(bytes >> 4), 3u);
    }
    case SlotAnswer::kStripInVector: {
      const auto& v = g.ref<DisplayVertexVector>(display);
      int32_t bytes = int32_t(uint32_t(v.last) - uint32_t(v.first));
      // A strip of n vertices holds n - 2 triangles, so 64 bytes give 4 - 2 = 2. An empty vector
      // gives -2 in unsigned form, which DisplayObject::Draw reads back as signed and skips.
      return uint32_t((bytes >> 4) - 2);
    }
    case SlotAnswer::kNothing:
      break;
  }
  return display;  // r3 as the caller left it
}

// --- Destruction ------------------------------------------------------------------------------

void DestroyDisplayObject(Guest g, GuestAddr display) {
  GraphicsObject::Destruct(g, display);
}

// The member lies inside the object's own memory at +1264, so it is destructed before the object
// that contains it.
void DestroyDisplayObject19(Guest g, GuestAddr display) {
  GraphicsObject::Destruct(g, display + DisplayObject19::kMember);
  GraphicsObject::Destruct(g, display);
}

void DestroyDisplayObject20(Guest g, GuestAddr display) {
  // The member DisplayObject19 and its own DisplayObject18.
  GraphicsObject::Destruct(g, display + DisplayObject20::kMember + DisplayObject19::kMember);
  // The order is +1484 (220 + 1264), then +220, then the object, so the nested picture goes before
  // the burst that holds it.
  GraphicsObject::Destruct(g, display + DisplayObject20::kMember);
  GraphicsObject::Destruct(g, display);
}

void DestroyDisplayObject21(Guest g, GuestAddr display) {
  GraphicsObject::Destruct(g, display + DisplayObject21::kMember + DisplayObject19::kMember);
  GraphicsObject::Destruct(g, display + DisplayObject21::kMember);
  GraphicsObject::Destruct(g, display);
}

void DestroyDisplayObject50(Guest g, GuestAddr display) {
  GraphicsObject::Destruct(g, display + DisplayObject50::kMember);
  GraphicsObject::Destruct(g, display);
}

void DestroyDisplayObject55(Guest g, GuestAddr display) {
  // The backdrop is a QuadSprite and goes through that class's own Destruct, not the graphics
  // object's.
  QuadSprite::Destruct(g, AddrOf(display, &DisplayObject55::backdrop));
  GraphicsObject::Destruct(g, display);
}

void DestroyDisplayObject58(Guest g, GuestAddr display) {
  // The dot storage is a separate allocation that the graphics object's destructor is not told
  // about, so it is released here first.
  VectorFreeStorage(g, display + DisplayObject58::kDots);
  GraphicsObject::Destruct(g, display);
}

void DestroyDisplayObject60(Guest g, GuestAddr display) {
  // In this class the vertex field at +160 is a growable vector, not an inline array, so it has
  // storage to release.
  VectorFreeStorage(g, display + kDisplayVertices);
  GraphicsObject::Destruct(g, display);
}

// Gives the callee the signature that the deleting destructor table stores. No
// GraphicsObject::Destruct follows here, so the whole teardown rests with the callee; the same
// holds for the four wrappers below.
void DestroyDisplayObject57(Guest g, GuestAddr display) {
  DestroyThreeArrayDisplayMember(g, display);
}
void DestroyDisplayObject59(Guest g, GuestAddr display) {
  DestroyTwoArrayDisplayMember(g, display);
}
void DestroyDisplayObject61(Guest g, GuestAddr display) {
  DisplayObject61::DestroyMembers(g, display);
}
void DestroyDisplayObject62(Guest g, GuestAddr display) {
  DestroyEffectC53Display(g, display);
}
void DestroyDisplayObject63(Guest g, GuestAddr display) {
  DestroyEffectC51Display(g, display);
}

}  // namespace qf
