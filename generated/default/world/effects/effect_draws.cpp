// The effect draws that bring a sprite and a display member up to date from the object and hand
// one of them to the draw lists (the sprite in display mode 1, the display member in the others),
// and the colours effects take from the scene or their owner. Nothing is kept between frames.
// Main thread only.
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/initialisers/service_globals.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/numeric.h"
#include "world/display/display_object.h"
#include "world/effects/effect_object.h"
#include "world/effects/family_b_effects.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter.h"

namespace qf {
namespace {

using rex::ppc::MulS;
using rex::ppc::RoundSingle;

constexpr uint32_t kSpriteDisplayMode = 1;
constexpr uint32_t kSceneColour = 3;      // SceneWork +48
constexpr uint32_t kSceneTeamColour = 8;  // SceneWork +128
constexpr uint32_t kColourTableRecords = 12;
constexpr uint32_t kSprite = offsetof(SpriteEffectObject, sprite);

// The sprite member, typed, for its fields' addresses.
rex::GuestPtr<SpriteObjectA> SpriteOf(GuestAddr object) {
  return rex::GuestPtr<SpriteEffectObject>(object).field(&SpriteEffectObject::sprite);
}

// GCC's straight-line vectoriser reads the incoming two-register Guest back from its stack home as
// one 16-byte load, right after the two 8-byte stores that put it there: the load cannot be
// forwarded from them and waits for both to reach the cache. The per-frame draws that spill it are
// compiled without that pass (clang does not pair the halves).
#if defined(__GNUC__) && !defined(__clang__)
#define QF_NO_SLP_VECTORIZE __attribute__((optimize("no-tree-slp-vectorize")))
#else
#define QF_NO_SLP_VECTORIZE
#endif

bool SpriteDisplayMode(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == kSpriteDisplayMode;
}

// Inlined into the draws: each of their seven fetches is a slot call of its own, and a helper left
// out of line would add a call, a frame and a return to each.
[[gnu::always_inline]] inline GuestAddr DisplayMember(Guest g, GuestAddr object) {
  return rex::CallVirtual<GuestAddr>(g, object, EffectObject::kSlotDisplayMember);
}

// The draw of the sprite classes with a display member, on either sprite class (their position,
// scale, flip and sort key share offsets). The display member is fetched again before each use.
template <typename Sprite, bool kWithExtra>
void DrawSpriteAndDisplay(Guest g, GuestAddr object) {
  ComputeObjectViewPosition(g, object, AddrOf(DisplayMember(g, object), &DisplayObject::position),
                            0, 0);
  ComputeObjectViewPositionB(g, object, AddrOf(DisplayMember(g, object), &DisplayObject::scale));
  const GameObject& o = g.ref<GameObject>(object);
  g.ref<DisplayObject>(DisplayMember(g, object)).base.sortKey = EffectSortKey(o);
  uint8_t display_flip =
      uint8_t(rex::CallVirtual<uint32_t>(g, object, EffectObject::kSlotDisplayFlip));
  g.ref<DisplayObject>(DisplayMember(g, object)).flipX = display_flip;
  rex::CallVirtual<void>(g, DisplayMember(g, object), GraphicsObject::kSlotUpdateVertices);

  const DisplayObject& d = g.ref<DisplayObject>(DisplayMember(g, object));
  Sprite& s = g.ref<Sprite>(object + kSprite);
  float k = g.f32(addr::kFloat82000E7C);
  s.position = d.position;
  s.scale.x = MulS(k, d.scale.x);
  s.scale.y = MulS(d.scale.y, k);
  s.base.sortKey = EffectSortKey(o);
  s.flipX = uint8_t(rex::CallVirtual<uint32_t>(g, object, EffectObject::kSlotSpriteFlip));
  if constexpr (kWithExtra) {
    s.angle = RoundSingle(rex::CallVirtual<double>(g, object, EffectObject::kSlotSpriteExtra));
  }
  rex::CallVirtual<void>(g, object + kSprite, Fighter::kSpriteSlotPrepareDraw);
  RegisterDrawable(g, SpriteDisplayMode(g) ? object + kSprite : DisplayMember(g, object));
}

// The draw of a display member alone at +388: projected, flipped for any facing, sorted, its
// placement slot, then registered unless the sprites are shown (or in every mode).
void DrawDisplayAt388Member(Guest g, GuestAddr object, bool in_every_mode) {
  GuestAddr display = object + sizeof(EffectObject);
  ComputeObjectViewPosition(g, object, AddrOf(display, &DisplayObject::position), 0, 0);
  ComputeObjectViewPositionB(g, object, AddrOf(display, &DisplayObject::scale));
  const GameObject& o = g.ref<GameObject>(object);
  DisplayObject& d = g.ref<DisplayObject>(display);
  d.flipX = o.body.facing != 0 ? 1 : 0;
  d.base.sortKey = EffectSortKey(o);
  rex::CallVirtual<void>(g, display, GraphicsObject::kSlotUpdateVertices);
  if (in_every_mode || !SpriteDisplayMode(g)) RegisterDrawable(g, display);
}

// A sprite alone at +388 projected; answers the sprite.
SpriteObjectA& ProjectSpriteAt388(Guest g, GuestAddr object) {
  const auto sprite = SpriteOf(object);
  ComputeObjectViewPosition(g, object, sprite.field(&SpriteObjectA::position).addr(), 0, 0);
  ComputeObjectViewPositionB(g, object, sprite.field(&SpriteObjectA::scale).addr());
  return g.ref<SpriteEffectObject>(object).sprite;
}

}  // namespace

void DrawDisplayAt388UnlessMode1(Guest g, GuestAddr object) {
  DrawDisplayAt388Member(g, object, false);
}

void DrawDisplayAt388(Guest g, GuestAddr object) {
  DrawDisplayAt388Member(g, object, true);
}

void EffectB13::Draw(Guest g, GuestAddr object) {
  SpriteObjectA& s = ProjectSpriteAt388(g, object);
  float k = g.f32(addr::kFloat82000E7C);
  s.scale.x = MulS(s.scale.x, k);
  s.scale.y = MulS(s.scale.y, k);
  const GameObject& o = g.ref<GameObject>(object);
  s.base.sortKey = EffectSortKey(o);
  s.flipX = o.body.facing != 0 ? 1 : 0;
  rex::CallVirtual<void>(g, object + kSprite, Fighter::kSpriteSlotPrepareDraw);
  if (SpriteDisplayMode(g)) RegisterDrawable(g, object + kSprite);
}

void DrawScaledSpriteAt388(Guest g, GuestAddr object) {
  SpriteObjectA& s = ProjectSpriteAt388(g, object);
  float factor = g.ref<ScaledSpriteEffect>(object).sizeFactor;
  s.scale.x = MulS(s.scale.x, factor);
  s.scale.y = MulS(s.scale.y, factor);
  const GameObject& o = g.ref<GameObject>(object);
  GuestAddr sprite = object + kSprite;
  float one = g.f32(addr::kCoordHigh);
  if (SpriteDisplayMode(g)) {
    float k1 = g.f32(addr::kPortionScale);
    float k2 = g.f32(addr::kFloat82000E7C);
    s.scale.x = MulS(MulS(MulS(float(o.body.scaleX.get()), k1), s.scale.x), k2);
    s.scale.y = MulS(MulS(MulS(float(o.body.scaleY.get()), k1), s.scale.y), k2);
    Set4Floats(g, AddrOf(sprite, &SpriteObject::colour), one, one, one, g.f32(addr::kHalf));
    SetBlendAdditiveAt72(g, sprite);
  } else {
    float glow = g.f32(kScaledSpriteGlowLevel);
    Set3Floats(g, AddrOf(sprite, &SpriteObjectA::colourB), glow, glow, one);
  }
  s.flipX = o.body.facing != 0 ? 1 : 0;
  s.base.sortKey = EffectSortKey(o);
  rex::CallVirtual<void>(g, sprite, Fighter::kSpriteSlotPrepareDraw);
  RegisterDrawable(g, sprite);
}

void SpriteEffectObject::DrawSprite(Guest g, GuestAddr object) {
  SpriteObjectA& s = g.ref<SpriteEffectObject>(object).sprite;
  ComputeObjectViewPosition(g, object, SpriteOf(object).field(&SpriteObjectA::position).addr(), 0,
                            0);
  const EffectObject& e = g.ref<EffectObject>(object);
  const BodyRecord& b = e.object.body;
  float k1 = g.f32(addr::kPortionScale);
  if (e.fixedScale) {
    s.scale.x = MulS(float(b.scaleX.get()), k1);
    s.scale.y = MulS(float(b.scaleY.get()), k1);
  } else {
    ComputeObjectViewPositionB(g, object, SpriteOf(object).field(&SpriteObjectA::scale).addr());
  }
  if (SpriteDisplayMode(g)) {
    // The 8.8 scales enter once more on top of the scale just written.
    float k2 = g.f32(addr::kFloat82000E7C);
    s.scale.x = MulS(k2, MulS(MulS(float(b.scaleX.get()), k1), s.scale.x));
    s.scale.y = MulS(k2, MulS(s.scale.y, MulS(float(b.scaleY.get()), k1)));
  }
  s.flipX = b.facing != 0 ? 1 : 0;
  s.base.sortKey = EffectSortKey(e.object);
  rex::CallVirtual<void>(g, object + kSprite, Fighter::kSpriteSlotPrepareDraw);
  RegisterDrawable(g, object + kSprite);
}

QF_NO_SLP_VECTORIZE void SpriteEffectObjectB::Draw(Guest g, GuestAddr object) {
  DrawSpriteAndDisplay<SpriteObjectB, true>(g, object);
}

QF_NO_SLP_VECTORIZE void DrawSpriteDisplayEffect(Guest g, GuestAddr object) {
  DrawSpriteAndDisplay<SpriteObjectA, false>(g, object);
}

void EffectC31::Draw(Guest g, GuestAddr object) {
  const GuestAddr display = AddrOf(object, &EffectC31::display);
  ComputeObjectViewPosition(g, object, AddrOf(display, &DisplayObject::position), 0, 0);
  ComputeObjectViewPositionB(g, object, AddrOf(display, &DisplayObject::scale));
  EffectC31& e = g.ref<EffectC31>(object);
  const GameObject& o = e.effect.object;
  DisplayObject& d = e.display.base;
  d.base.sortKey = EffectSortKey(o);
  rex::CallVirtual<void>(g, display, GraphicsObject::kSlotUpdateVertices);
  auto sprite = [object](uint32_t i) {
    return object + uint32_t(offsetof(EffectC31, sprites) + sizeof(SpriteObjectA) * i);
  };
  float k = g.f32(addr::kFloat82000E7C);
  for (uint32_t i = 0; i < std::size(e.sprites); ++i) {
    SpriteObjectA& s = e.sprites[i];
    s.position = d.position;
    s.scale.x = MulS(d.scale.x, k);
    s.scale.y = MulS(d.scale.y, k);
    s.base.sortKey = EffectSortKey(o);
    rex::CallVirtual<void>(g, sprite(i), Fighter::kSpriteSlotPrepareDraw);
  }
  if (!SpriteDisplayMode(g)) {
    RegisterDrawable(g, display);
    return;
  }
  RegisterDrawable(g, sprite(0));
  if (e.display.showDigit) RegisterDrawable(g, sprite(1));
  if (e.display.showMark) RegisterDrawable(g, sprite(2));
}

void DrawWithSceneTint(Guest g, GuestAddr object) {
  const auto& scene = g.ref<SceneWork>(GetSceneWork(g)).vectors[kSceneColour];
  SpriteObjectA& s = g.ref<SpriteEffectObject>(object).sprite;
  for (int i = 0; i < 4; ++i) s.base.colour[i] = scene[i].get();
  SpriteEffectObject::DrawSprite(g, object);
}

void SetEffectTintFromOwner(Guest g, GuestAddr object, GuestAddr owner) {
  GuestAddr source;
  if (GameStateView(g).gameMode == 0) {
    source = AddrOf(GetSceneWork(g), &SceneWork::vectors) +
             sizeof(SceneWork::vectors[0]) * kSceneTeamColour;
  } else {
    // Callers pass the fighter they were made for; without one the team reads as 0.
    uint8_t team = owner ? g.ref<GameObject>(owner).actor.teamB : 0;
    source = kColourTable + 16u * (team % kColourTableRecords);
  }
  SpriteObjectA& s = g.ref<SpriteEffectObject>(object).sprite;
  for (uint32_t i = 0; i < 4; ++i) s.glowColour[i] = g.f32(source + 4 * i);
}

}  // namespace qf
