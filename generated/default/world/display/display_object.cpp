// The display object base: construction, the two vertex builders, the trivial slot answers, two
// small setters and the deleting destructors. Geometry is single precision with each product, sum
// and difference rounded, and one rounding only where the game fuses the multiply-add.
#include "world/display/display_object.h"

#include <algorithm>
#include <cmath>

#include "core/containers/guest_containers.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sprites/quad_sprite.h"
#include "generated/default/core/image_constants.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_display_members.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

void SetVertex(SpriteVertex& v, float x, float y, const be<float>& u, const be<float>& tv) {
  v.x = x;
  v.y = y;
  v.u = u;  // texture words are copied as they stand
  v.v = tv;
}

// The local corner coordinates of a cell: anchor and far corner, times the scale with the flips.
struct Corners {
  float x0, y0, x1, y1;
};
Corners LocalCorners(Guest g, GuestAddr object, GuestAddr cell, GuestAddr scale,
                     GuestAddr anchor) {
  const auto& o = g.ref<DisplayObject>(object);
  const auto& c = g.ref<SpriteCell>(cell);
  const auto& s = g.ref<Vec2>(scale);
  const auto& a = g.ref<Vec2>(anchor);
  float sx = s.x, sy = s.y;
  if (o.flip_x) sx = -sx;
  if (o.flip_y) sy = -sy;
  float x0 = MulS(a.x, sx), y0 = MulS(a.y, sy);
  return {x0, y0, FmaddS(c.size.x, sx, x0), FmaddS(c.size.y, sy, y0)};
}

}  // namespace

GuestAddr DisplayObject::Construct(Guest g, GuestAddr object) {
  GraphicsObject::Construct(g, object);
  auto& o = g.ref<DisplayObject>(object);
  o.base.vtable = kDisplayObjectTable;
  SetVec2Default(g, object + offsetof(DisplayObject, position));
  SetVec2Default(g, object + offsetof(DisplayObject, scale));
  SetVec2Default(g, object + offsetof(DisplayObject, extra));
  float low = g.f32(addr::kCoordLow), high = g.f32(addr::kCoordHigh);
  o.position = {low, low};
  o.scale = {high, high};
  o.extra = {low, low};
  o.flip_x = 0;
  o.flip_y = 0;
  o.base.material.viewport = 0;  // display vertices are screen pixels
  o.base.material.preset_c = 3;
  return object;
}

void FlipOffset2D(Guest g, GuestAddr object, GuestAddr out, GuestAddr cell, GuestAddr scale,
                  GuestAddr anchor) {
  Corners k = LocalCorners(g, object, cell, scale, anchor);
  const auto& o = g.ref<DisplayObject>(object);
  const auto& c = g.ref<SpriteCell>(cell);
  float x = o.position.x, y = o.position.y;
  auto* v = &g.ref<SpriteVertex>(out);
  SetVertex(v[0], AddS(x, k.x0), AddS(y, k.y0), c.uv_top_left.x, c.uv_top_left.y);
  SetVertex(v[1], AddS(x, k.x1), AddS(y, k.y0), c.uv_bottom_right.x, c.uv_top_left.y);
  SetVertex(v[2], AddS(x, k.x0), AddS(y, k.y1), c.uv_top_left.x, c.uv_bottom_right.y);
}

void FlipOffsetRotated2D(Guest g, GuestAddr object, GuestAddr out, GuestAddr cell,
                         GuestAddr scale, float angle, GuestAddr anchor) {
  Corners k = LocalCorners(g, object, cell, scale, anchor);
  const auto& o = g.ref<DisplayObject>(object);
  const auto& c = g.ref<SpriteCell>(cell);
  float theta = MulS(g.f32(addr::kAngleScale), angle);
  float s = float(crt::Sin(g, theta)), co = float(crt::Cos(g, theta));
  float px = o.position.x, py = o.position.y;
  auto x_of = [&](float lx, float ly) { return SubS(AddS(px, MulS(co, lx)), MulS(s, ly)); };
  auto y_of = [&](float lx, float ly) { return AddS(AddS(py, MulS(co, ly)), MulS(s, lx)); };
  auto* v = &g.ref<SpriteVertex>(out);
  const auto &u0 = c.uv_top_left.x, &v0 = c.uv_top_left.y;
  const auto &u1 = c.uv_bottom_right.x, &v1 = c.uv_bottom_right.y;
  SetVertex(v[0], x_of(k.x0, k.y0), y_of(k.x0, k.y0), u0, v0);
  SetVertex(v[1], x_of(k.x1, k.y0), y_of(k.x1, k.y0), u1, v0);
  SetVertex(v[2], x_of(k.x1, k.y1), y_of(k.x1, k.y1), u1, v1);
  // The fourth corner's y is summed in the other order.
  SetVertex(v[3], x_of(k.x0, k.y1), AddS(AddS(py, MulS(s, k.x0)), MulS(co, k.y1)), u0, v1);
}

void SetAnimationSetClamped(Guest g, GuestAddr object, int32_t mode) {
  mode = std::clamp(mode, 0, 3);
  if (int32_t(g.u32(object + 220)) != mode) {
    g.set_u32(object + 208, 0u);
    g.set_u32(object + 212, 0u);
    g.set_u32(object + 216, 0u);
  }
  g.set_u32(object + 220, uint32_t(mode));
}

void SetValueClamped99(Guest g, GuestAddr object, int32_t value) {
  g.set_u32(object + 356, uint32_t(std::clamp(value, 0, 99)));
}

uint32_t AnswerSlot(Guest g, GuestAddr object, SlotAnswer answer, uint32_t value) {
  switch (answer) {
    case SlotAnswer::kConstant:
      return value;
    case SlotAnswer::kWordAt:
      return g.u32(object + value);
    case SlotAnswer::kAddressOf:
      return object + value;
    case SlotAnswer::kStripByMode:
      return Settings::GetDisplayMode(g, GetSettings(g)) == 1 ? 14u : 16u;
    case SlotAnswer::kRectsInVector: {
      int32_t bytes = int32_t(g.u32(object + 164) - g.u32(object + 160));
      return rex::ppc::DivU32(uint32_t(bytes >> 4), 3u);
    }
    case SlotAnswer::kStripInVector: {
      int32_t bytes = int32_t(g.u32(object + 164) - g.u32(object + 160));
      return uint32_t((bytes >> 4) - 2);
    }
    case SlotAnswer::kNothing:
      break;
  }
  return object;  // r3 as the caller left it
}

// --- Destruction ------------------------------------------------------------------------------

void DestroyDisplayObject(Guest g, GuestAddr object) { GraphicsObject::Destruct(g, object); }

void DestroyDisplayObject19(Guest g, GuestAddr object) {
  GraphicsObject::Destruct(g, object + DisplayObject19::kMember);
  GraphicsObject::Destruct(g, object);
}

void DestroyDisplayObject20(Guest g, GuestAddr object) {
  // The member DisplayObject19 and its own DisplayObject18.
  GraphicsObject::Destruct(g, object + DisplayObject20::kMember + DisplayObject19::kMember);
  GraphicsObject::Destruct(g, object + DisplayObject20::kMember);
  GraphicsObject::Destruct(g, object);
}

void DestroyDisplayObject21(Guest g, GuestAddr object) {
  GraphicsObject::Destruct(g, object + DisplayObject21::kMember + DisplayObject19::kMember);
  GraphicsObject::Destruct(g, object + DisplayObject21::kMember);
  GraphicsObject::Destruct(g, object);
}

void DestroyDisplayObject50(Guest g, GuestAddr object) {
  GraphicsObject::Destruct(g, object + DisplayObject50::kMember);
  GraphicsObject::Destruct(g, object);
}

void DestroyDisplayObject55(Guest g, GuestAddr object) {
  QuadSprite::Destruct(g, object + 208);  // its member quad
  GraphicsObject::Destruct(g, object);
}

void DestroyDisplayObject58(Guest g, GuestAddr object) {
  VectorFreeStorage(g, object + DisplayObject58::kDots);
  GraphicsObject::Destruct(g, object);
}

void DestroyDisplayObject60(Guest g, GuestAddr object) {
  VectorFreeStorage(g, object + kDisplayVertices);
  GraphicsObject::Destruct(g, object);
}

void DestroyDisplayObject57(Guest g, GuestAddr object) {
  DestroyThreeArrayDisplayMember(g, object);
}
void DestroyDisplayObject59(Guest g, GuestAddr object) { DestroyTwoArrayDisplayMember(g, object); }
void DestroyDisplayObject61(Guest g, GuestAddr object) { DisplayObject61::DestroyMembers(g, object); }
void DestroyDisplayObject62(Guest g, GuestAddr object) { DestroyEffectC53Display(g, object); }
void DestroyDisplayObject63(Guest g, GuestAddr object) { DestroyEffectC51Display(g, object); }

}  // namespace qf
