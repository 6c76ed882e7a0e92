// The draws of the effects with several graphics members or a member away from the usual places.
// Every member is brought up to date every frame; only the set that the display mode picks is
// registered. Main thread only.
#include "world/effects/layered_draws.h"
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/graphics/graphics_object.h"
#include "rex/ppc/numeric.h"
#include "world/effects/family_b_effects.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// Turns an object's world position into screen values on its graphics members and queues the
// chosen ones for drawing. The usual path runs in one direction: a display is projected or placed,
// a sprite copies the result, each gets its sort key and its vertex or prepare call, and
// registration comes last. That order matters, because the copy takes whatever the display holds
// at that moment. The class draws differ in how many members they feed and in which words supply
// the position, the sort key and the flip.
void ProjectDisplayMember(Guest g, GuestAddr object, GuestAddr display, int32_t sort_key,
                          std::optional<uint8_t> flip) {
  ComputeObjectViewPosition(g, object, AddrOf(display, &DisplayObject::position), 0, 0);
  ComputeObjectViewPositionB(g, object, AddrOf(display, &DisplayObject::scale));
  DisplayObject& d = g.ref<DisplayObject>(display);
  d.base.sortKey = sort_key;
  if (flip) d.flipX = *flip;
  rex::CallVirtual<void>(g, display, GraphicsObject::kSlotUpdateVertices);
}

// Needs a display that is already projected or placed in this frame. Sort key and flip are not
// copied, so the caller sets them on the sprite before its prepare call.
void CopyDisplayToSprite(Guest g, GuestAddr display, GuestAddr sprite, GuestAddr factor) {
  const DisplayObject& d = g.ref<DisplayObject>(display);
  SpriteObjectA& s = g.ref<SpriteObjectA>(sprite);
  float f = g.f32(factor);
  s.position = d.position;
  s.scale.x = MulS(d.scale.x, f);
  s.scale.y = MulS(d.scale.y, f);
}

void PlaceDisplayMember(Guest g, GuestAddr object, GuestAddr display, GuestAddr offset) {
  ComputeObjectViewPosition(g, object, AddrOf(display, &DisplayObject::position), 0, 0);
  const GameObject& o = g.ref<GameObject>(object);
  DisplayObject& d = g.ref<DisplayObject>(display);
  float k = g.f32(addr::kPortionScale);
  d.scale.x = MulS(k, float(o.body.scaleX.get()));
  d.scale.y = MulS(k, float(o.body.scaleY.get()));
  if (offset) {
    // The integer parts (upper halves) of the two 16.16 words.
    const ScreenOffset& w = g.ref<ScreenOffset>(offset);
    // The arithmetic shift rounds down, so 2.5 (0x00028000) gives 2 and moves the display 6 units,
    // while -0.5 (0xFFFF8000) gives -1 and moves it -3. The position was recomputed above, so the
    // offset does not build up from frame to frame.
    int32_t dx = w.x >> 16, dy = w.y >> 16;
    d.position.x = AddS(d.position.x, float(3 * dx));
    d.position.y = SubS(d.position.y, float(3 * dy));
  }
  d.base.sortKey = EffectSortKey(o);
  rex::CallVirtual<void>(g, display, GraphicsObject::kSlotUpdateVertices);
}

void RegisterSpriteOrDisplay(Guest g, GuestAddr sprite, GuestAddr display) {
  RegisterDrawable(g, DisplayModeIs1(g) ? sprite : display);
}

namespace {

// The sprite's sort key and flip (when given), then its slot 6.
void PrepareSprite(Guest g, GuestAddr sprite, int32_t sort_key,
                   std::optional<uint8_t> flip = std::nullopt) {
  SpriteObjectA& s = g.ref<SpriteObjectA>(sprite);
  s.base.sortKey = sort_key;
  // Without a flip value the sprite keeps the flip byte it already has.
  if (flip) s.flipX = *flip;
  rex::CallVirtual<void>(g, sprite, Fighter::kSpriteSlotPrepareDraw);
}

}  // namespace

void EffectB22::Draw(Guest g, GuestAddr object) {
  const GameObject& o = g.ref<GameObject>(object);
  const int32_t z = o.body.position[2];
  const uint8_t flip = o.body.facing != 0 ? 1 : 0;
  // The unsigned arithmetic makes an extreme depth wrap instead of overflowing a signed integer,
  // which would be undefined.
  const int32_t behind = int32_t(uint32_t(z) - uint32_t(kLayerSpread));
  const int32_t in_front = int32_t(uint32_t(z) + uint32_t(kLayerSpread));
  const GuestAddr a = object + kDisplays[0], b = object + kDisplays[1];
  const GuestAddr c = object + kSprites[0], d = object + kSprites[1];

  ProjectDisplayMember(g, object, a, behind, flip);
  // B is not projected again: it takes A's screen values as A's slot 9 left them.
  {
    const DisplayObject& da = g.ref<DisplayObject>(a);
    DisplayObject& db = g.ref<DisplayObject>(b);
    // Both layers share one place and size on screen and differ in sort key, which lies one spread
    // below the object's depth for A and one above for B.
    db.position = da.position;
    db.scale = da.scale;
    db.base.sortKey = in_front;
    db.flipX = flip;
  }
  rex::CallVirtual<void>(g, b, GraphicsObject::kSlotUpdateVertices);
  CopyDisplayToSprite(g, a, c);
  PrepareSprite(g, c, behind, flip);
  // D copies from B and therefore has to wait until B has been filled from A.
  CopyDisplayToSprite(g, b, d);
  PrepareSprite(g, d, in_front, flip);
  if (DisplayModeIs1(g)) {
    RegisterDrawable(g, c);
    RegisterDrawable(g, d);
  } else {
    RegisterDrawable(g, a);
    RegisterDrawable(g, b);
  }
}

void EffectC18::Draw(Guest g, GuestAddr object) {
  const EffectC18& e = g.ref<EffectC18>(object);
  const int32_t key = EffectSortKey(e.effect.object);
  switch (e.mode.get()) {
    case kModeFirst: {
      const GuestAddr display = AddrOf(object, &EffectC18::first);
      const GuestAddr sprite = AddrOf(object, &EffectC18::sprite);
      // No flip is passed, so the facing does not affect this display or its sprite.
      ProjectDisplayMember(g, object, display, key);
      CopyDisplayToSprite(g, display, sprite);
      PrepareSprite(g, sprite, key);
      RegisterSpriteOrDisplay(g, sprite, display);
      break;
    }
    case kModeSecond: {
      // In every display mode: this display has no sprite to stand in for it.
      const GuestAddr display = AddrOf(object, &EffectC18::second);
      ProjectDisplayMember(g, object, display, key);
      RegisterDrawable(g, display);
      break;
    }
    default:
      break;
  }
}

void EffectC50::Draw(Guest g, GuestAddr object) {
  const GuestAddr display = AddrOf(object, &EffectC50::display);
  BodyRecord& b = g.ref<GameObject>(object).body;
  // The projection reads the object's position words, so each end point is loaded into them in
  // turn. The velocity and acceleration words hold points here, not motion.
  for (int i = 0; i < 3; ++i) b.position[i] = b.velocity[i].get();
  ComputeObjectViewPosition(g, object, display + DisplayObject58::kPointA, 0, 0);
  for (int i = 0; i < 3; ++i) b.position[i] = b.acceleration[i].get();
  ComputeObjectViewPosition(g, object, display + DisplayObject58::kPointB, 0, 0);
  // Has to follow the second projection, since the position words now hold point B and the scale
  // is taken from its depth. The sort key below reads the velocity words instead: a depth of 100
  // on draw layer 3 gives 97.
  ComputeObjectViewPositionB(g, object, AddrOf(display, &DisplayObject::scale));
  // The first end point's depth (its z, +32) sorts the line.
  g.ref<DisplayObject>(display).base.sortKey =
      int32_t(uint32_t(b.velocity[2].get()) - uint32_t(int32_t(b.drawLayer.get())));
  rex::CallVirtual<void>(g, display, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, display);
}

void EffectC20::Draw(Guest g, GuestAddr object) {
  const GameObject& o = g.ref<GameObject>(object);
  const GuestAddr display = AddrOf(object, &HandleDisplayEffect::display);
  // Any nonzero facing becomes a flip of 1, and the display is reached through the common head
  // layout, so the larger classes can share this body.
  ProjectDisplayMember(g, object, display, EffectSortKey(o), o.body.facing != 0 ? 1 : 0);
  RegisterDrawable(g, display);
}

}  // namespace qf
