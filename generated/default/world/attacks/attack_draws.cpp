/*
 * Draws attack objects by projecting their body record into view space, filling in the sprite and
 * display members embedded in them, and registering the finished members with the draw lists. The
 * paths share one order: position and scale first, then flip and sort key, then the member's own
 * virtual prepare call, and registration last. The display mode decides which member is
 * registered, or whether the sprite joins the display. Drawing is not read-only, as a beam can
 * move its object to follow the owner and store a new angle.
 */
#include "quillfang_pch.h"

#include "world/attacks/attack_draws.h"

#include "core/composition/composition_area.h"
#include "core/drawing/draw_lists.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/sprites/sprite_object_a.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_classes.h"
#include "world/display/display_object.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter_progress.h"

namespace qf {
namespace {

using rex::ppc::MulS;

static_assert(kBeamDraws[0].address == AttackObject07::DrawAddress);
static_assert(kBeamDraws[1].address == AttackObject09::DrawAddress);
// DrawBeam finds the sprite through the row's offset, so a row that disagrees with its class would
// write over other fields.
static_assert(kBeamDraws[0].sprite == offsetof(AttackObject09, sprite));
static_assert(kBeamDraws[2].sprite == offsetof(AttackObject11, sprite));
// DrawBeam handles all three classes through AttackObject09, so the angle it writes must fall on
// AttackObject11's rotation.
static_assert(offsetof(AttackObject11, rotation) == offsetof(AttackObject09, angle));

// The mode in which the two-member classes show their sprite.
constexpr uint32_t kSpriteDisplayMode = 1;
constexpr uint32_t kSceneColour = 3;  // SceneWork vector at +48
constexpr GuestAddr kSprite = offsetof(SpriteAttackObject, sprite);

bool SpriteMode(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == kSpriteDisplayMode;
}

// Depth less draw layer: z 1000 on layer 3 gives 997. The subtraction is unsigned so that it
// wraps.
int32_t SortWord(const GameObject& o) {
  return int32_t(uint32_t(o.body.position[2].get()) - uint32_t(int32_t(o.body.drawLayer.get())));
}
uint8_t Mirror(const GameObject& o) {
  return o.body.facing != 0 ? 1 : 0;
}

// The scale written here is the plain view scale; callers that want another factor must apply it
// afterwards, or it is overwritten.
void PlaceDisplay(Guest g, GuestAddr object, GuestAddr display) {
  ComputeObjectViewPosition(g, object, AddrOf(display, &DisplayObject::position), 0, 0);
  ComputeObjectViewPositionB(g, object, AddrOf(display, &DisplayObject::scale));
}

// Flip and sort key are stored before the virtual call, so that the vertex update finds them in
// place.
void PrepareDisplay(Guest g, GuestAddr display, int32_t sort, uint8_t mirror) {
  DisplayObject& d = g.ref<DisplayObject>(display);
  d.flipX = mirror;
  d.base.sortKey = sort;
  rex::CallVirtual<void>(g, display, GraphicsObject::kSlotUpdateVertices);
}

}  // namespace

// For classes with a sprite and no display member. The row chooses whether the scene colour is
// copied in and whether a float in the object scales the result.
void DrawSpriteOnly(Guest g, GuestAddr object, const SpriteDraw& row) {
  GuestAddr sprite = object + kSprite;
  SpriteObjectA& s = g.ref<SpriteObjectA>(sprite);
  if (row.sceneColour) {
    const auto& scene = g.ref<SceneWork>(GetSceneWork(g)).vectors[kSceneColour];
    for (int i = 0; i < 4; ++i) s.base.colour[i] = scene[i].get();
  }
  ComputeObjectViewPosition(g, object, AddrOf(sprite, &SpriteObjectA::position), 0, 0);
  ComputeObjectViewPositionB(g, object, AddrOf(sprite, &SpriteObjectA::scale));
  const GameObject& o = g.ref<GameObject>(object);
  if (SpriteMode(g)) {
    float k1 = g.f32(addr::kPortionScale), k2 = g.f32(addr::kFloat82000E7C);
    // Sprite mode multiplies in the body's own scale and two constants. Keep the nesting, because
    // each single-precision product is rounded and another order can change the last bits.
    s.scale.x = MulS(k2, MulS(MulS(float(o.body.scaleX.get()), k1), s.scale.x));
    s.scale.y = MulS(k2, MulS(MulS(float(o.body.scaleY.get()), k1), s.scale.y));
  }
  float base = ComputeObjectViewPositionC(g, object);
  s.shadowBase = base;
  float factor = RecordSpanToFloat(g, object);
  s.shadowFactor = factor;
  // An offset into the object, with 0 meaning that no extra factor applies.
  if (row.scaleFloatAt) {
    float m = g.f32(object + row.scaleFloatAt);
    s.scale.x = MulS(s.scale.x, m);
    s.scale.y = MulS(s.scale.y, m);
  }
  s.flipX = Mirror(o);
  s.base.sortKey = SortWord(o);
  rex::CallVirtual<void>(g, sprite, kAttackSpritePrepareSlot);
  RegisterDrawable(g, sprite);
}

void DrawSpriteAndDisplay(Guest g, GuestAddr object, const TwoMemberDraw& row) {
  GuestAddr display = object + row.displayAt;
  GuestAddr sprite = object + kSprite;
  PlaceDisplay(g, object, display);
  DisplayObject& d = g.ref<DisplayObject>(display);
  // The sprite is sized from the view scale before the display's factor.
  const float kept_x = d.scale.x, kept_y = d.scale.y;
  // The row holds the guest address of a float; 0 selects the fixed twin scale instead.
  float k = row.factor ? g.f32(row.factor) : kTwinDisplayScale;
  d.scale.x = MulS(kept_x, k);
  d.scale.y = MulS(kept_y, k);
  const GameObject& o = g.ref<GameObject>(object);
  const int32_t sort = SortWord(o);
  const uint8_t mirror = Mirror(o);
  PrepareDisplay(g, display, sort, mirror);

  SpriteObjectA& s = g.ref<SpriteObjectA>(sprite);
  // The sprite takes over the display's projected position rather than projecting again, so both
  // sit at the same point.
  s.position.x = d.position.x.get();
  s.position.y = d.position.y.get();
  float k2 = g.f32(addr::kFloat82000E7C);
  s.scale.x = MulS(kept_x, k2);
  s.scale.y = MulS(kept_y, k2);
  s.flipX = mirror;
  s.base.sortKey = sort;
  rex::CallVirtual<void>(g, sprite, kAttackSpritePrepareSlot);
  // Both members are prepared on each call but only one is registered, so the object never appears
  // twice.
  RegisterDrawable(g, SpriteMode(g) ? sprite : display);
}

namespace {

// The display member answered by slot 17 (asked afresh for each use) with its flip from slot 19,
// the sprite at +420 (a `Sprite`) with its flip from slot 20 and, with `Turned`, its rotation
// from slot 21.
template <typename Sprite, bool Turned>
void DrawThroughSlots(Guest g, GuestAddr object) {
  auto member = [&] {
    return rex::CallVirtual<GuestAddr>(g, object, AttackObject::kSlotDisplayMember);
  };
  GuestAddr sprite = object + kSprite;
  ComputeObjectViewPosition(g, object, AddrOf(member(), &DisplayObject::position), 0, 0);
  ComputeObjectViewPositionB(g, object, AddrOf(member(), &DisplayObject::scale));
  const int32_t sort = SortWord(g.ref<GameObject>(object));
  g.ref<DisplayObject>(member()).base.sortKey = sort;
  uint8_t display_flip = rex::CallVirtual<uint8_t>(g, object, AttackObject::kSlotDisplayFlip);
  g.ref<DisplayObject>(member()).flipX = display_flip;
  rex::CallVirtual<void>(g, member(), GraphicsObject::kSlotUpdateVertices);

  const DisplayObject& d = g.ref<DisplayObject>(member());
  Sprite& s = g.ref<Sprite>(sprite);
  float k2 = g.f32(addr::kFloat82000E7C);
  s.position.x = d.position.x.get();
  s.position.y = d.position.y.get();
  s.scale.x = MulS(d.scale.x, k2);
  s.scale.y = MulS(d.scale.y, k2);
  s.base.sortKey = sort;
  uint8_t sprite_flip = rex::CallVirtual<uint8_t>(g, object, AttackObject::kSlotSpriteFlip);
  // The sprite is looked up again after the virtual call rather than through the earlier
  // reference, and the turned form does the same for its angle.
  g.ref<Sprite>(sprite).flipX = sprite_flip;
  if constexpr (Turned) {
    float rotation = rex::CallVirtual<float>(g, object, AttackObject::kSlotSpriteRotation);
    g.ref<Sprite>(sprite).angle = rotation;
  }
  rex::CallVirtual<void>(g, sprite, kAttackSpritePrepareSlot);
  RegisterDrawable(g, SpriteMode(g) ? sprite : member());
}

}  // namespace

void DrawAttackSpriteAndDisplayMember(Guest g, GuestAddr object) {
  DrawThroughSlots<SpriteObjectA, false>(g, object);
}

// Same path as the function above, but the sprite is a SpriteObjectB and takes a rotation. The
// assertion is needed because the shared code uses one fixed sprite offset.
void SpriteBAttackObject::Draw(Guest g, GuestAddr object) {
  static_assert(offsetof(SpriteBAttackObject, sprite) == kSprite);
  DrawThroughSlots<SpriteObjectB, true>(g, object);
}

// Draws the display in both modes and adds the sprite on top of it in sprite mode, unlike the
// two-member classes, which register one or the other.
void DrawBeam(Guest g, GuestAddr object, const BeamDraw& row) {
  AttackObject09& beam = g.ref<AttackObject09>(object);
  GameObject& o = beam.attack.object;
  // Without an owner the beam stays where it is.
  if (row.follow && HandleGet(g, AddrOf(object, &AttackObject::owner)) != 0) {
    const GameObject& w =
        g.ref<GameObject>(HandleGetUnchecked(g, AddrOf(object, &AttackObject::owner)));
    for (int i = 0; i < 3; ++i) {
      o.body.position[i] =
          int32_t(uint32_t(w.body.position[i].get()) + uint32_t(beam.ownerOffset[i].get()));
    }
  }
  GuestAddr display = AddrOf(object, &AttackObject09::display);
  PlaceDisplay(g, object, display);
  if (row.turn) {
    int32_t a = AttackBody::Of(o.body).angle();
    if (o.body.facing != 0) a = -a;
    // Wraps into 0 to 1023, also for negative values: a facing beam at 256 becomes -256 and then
    // 768.
    a &= 0x3FF;
    // Stored in the beam and read again for the sprite below. A row without turn leaves the angle
    // already there.
    beam.angle = MulS(float(a), g.f32(kAttackAngleFactor));
  }
  const int32_t sort = SortWord(o);
  const uint8_t mirror = Mirror(o);
  PrepareDisplay(g, display, sort, mirror);

  SpriteObjectB& s = g.ref<SpriteObjectB>(object + row.sprite);
  s.position.x = beam.display.position.x.get();
  s.position.y = beam.display.position.y.get();
  // The sprite is sized from a scale of its own for one call; the object's come back after.
  const int32_t kept_x = o.body.scaleX, kept_y = o.body.scaleY;
  // With scale 256 and factor 0 this gives 256 * 32 / 256 = 32, and a factor of 224 gives back
  // 256. The division is signed and rounds towards zero.
  int32_t scale =
      int32_t(uint32_t(o.body.scale.get()) * uint32_t(o.body.scaleFactorX.get() + 32)) / 256;
  o.body.scaleX = scale;
  o.body.scaleY = scale;
  GuestAddr sprite = object + row.sprite;
  // Takes its scale from the object rather than from an argument, which is why scaleX and scaleY
  // are replaced around this call.
  ComputeObjectViewPositionB(g, object, AddrOf(sprite, &SpriteObjectB::scale));
  float k5 = g.f32(comp::kStartCompositeX);
  s.scale.x = MulS(s.scale.x, k5);
  s.scale.y = MulS(s.scale.y, k5);
  s.angle = beam.angle.get();
  // Must be put back before returning, or the next draw would start from the sprite's scale.
  o.body.scaleX = kept_x;
  o.body.scaleY = kept_y;
  s.base.sortKey = sort;
  s.flipX = mirror;
  rex::CallVirtual<void>(g, sprite, kAttackSpritePrepareSlot);
  RegisterDrawable(g, display);
  if (SpriteMode(g)) RegisterDrawable(g, sprite);
}

void AttackObject07::Draw(Guest g, GuestAddr object) {
  DrawBeam(g, object, kBeamDraws[0]);
}
void AttackObject09::Draw(Guest g, GuestAddr object) {
  DrawBeam(g, object, kBeamDraws[1]);
}
// Row 2 is the one whose sprite offset is checked against this class at the top.
void AttackObject11::Draw(Guest g, GuestAddr object) {
  DrawBeam(g, object, kBeamDraws[2]);
}

}  // namespace qf
