// The fighter's draw: its sprite's draw parameters filled afresh from the fighter every frame,
// then the sprite handed to the draw lists. Main thread only.
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/numeric.h"
#include "world/actions/fighter_colour.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_progress.h"

namespace qf {
namespace {

using rex::ppc::MulS;

// The display mode in which the sprite is scaled by the fighter's own scale word.
constexpr uint32_t kOwnScaleDisplayMode = 1;
constexpr uint32_t kSceneColour = 3;  // SceneWork vector at +48

constexpr GuestAddr kSprite = offsetof(Fighter, sprite);

// Writes one level to all three components of colourB, leaving the material colour alone.
void SetGrey(Guest g, GuestAddr fighter, float v) {
  const GuestAddr colour =
      rex::GuestPtr<Fighter>(fighter).field(&Fighter::sprite).field(&SpriteObjectA::colourB).addr();
  Set3Floats(g, colour, v, v, v);
}

}  // namespace

// Both view position calls come first because they supply the sprite's position and scale; the
// later factors multiply that scale in place, so a frame does not build on the previous frame's
// factors.
void Fighter::PrepareSpriteDraw(Guest g, GuestAddr fighter) {
  GuestAddr sprite = fighter + kSprite;
  ComputeObjectViewPosition(g, fighter, AddrOf(sprite, &SpriteObjectA::position), 0, 0);
  ComputeObjectViewPositionB(g, fighter, AddrOf(sprite, &SpriteObjectA::scale));
  Fighter& f = g.ref<Fighter>(fighter);
  SpriteObjectA& s = f.sprite;
  if (Settings::GetDisplayMode(g, GetSettings(g)) == kOwnScaleDisplayMode) {
    float k = MulS(g.f32(addr::kFloat82000E7C),
                   MulS(float(f.object.body.scale.get()), g.f32(addr::kPortionScale)));
    s.scale.x = MulS(s.scale.x, k);
    s.scale.y = MulS(s.scale.y, k);
  }

  const auto& scene = g.ref<SceneWork>(GetSceneWork(g)).vectors[kSceneColour];
  // The fighter's own colour is tinted by the scene's, component by component: 0.5 under a scene
  // value of 0.5 gives 0.25.
  const Vec4& base = f.vector1776;
  const float material[4] = {MulS(base.r, scene[0]), MulS(base.g, scene[1]), MulS(base.b, scene[2]),
                             MulS(base.a, scene[3])};
  for (int i = 0; i < 4; ++i) s.base.colour[i] = material[i];

  // One effect applies at a time, in this priority: the override, then down, then the two
  // countdowns. Hence a downed fighter shows no flash even while a countdown runs. The flash level
  // is proportional to the count left, so it fades as the count falls.
  if (f.greyOverride != 0) {
    SetGrey(g, fighter, f.greyLevel);
  } else if (f.down != 0) {
    float d = f.darkeningFactor;
    // Darkening starts from the material just computed and covers red, green and blue; alpha is
    // not scaled.
    Set3Floats(g, AddrOf(sprite, &SpriteObject::colour), MulS(s.base.colour[0], d),
               MulS(s.base.colour[1], d), MulS(s.base.colour[2], d));
  } else if (f.countdown1865 > 0) {
    SetGrey(g, fighter, MulS(float(f.countdown1865), g.f32(kBurstFlashStep)));
  } else if (f.countdown1866 > 0) {
    SetGrey(g, fighter, MulS(float(f.countdown1866.get()), g.f32(kWaitFlashStep)));
  }

  float shadow_base = ComputeObjectViewPositionC(g, fighter);
  f.sprite.shadowBase = shadow_base;
  float shadow_factor = RecordSpanToFloat(g, fighter);
  f.sprite.shadowFactor = shadow_factor;
  f.sprite.paletteSelect = f.object.word340.get();
  float m = f.viewScale;
  f.sprite.scale.x = MulS(f.sprite.scale.x, m);
  f.sprite.scale.y = MulS(f.sprite.scale.y, m);
  // Depth minus draw layer: at equal depth, a higher layer gives a smaller key. The unsigned
  // subtraction wraps instead of overflowing.
  f.sprite.base.sortKey = int32_t(uint32_t(f.object.body.position[2].get()) -
                                  uint32_t(int32_t(f.object.body.drawLayer.get())));
  f.sprite.flipX = f.object.body.facing != 0 ? 1 : 0;
  // The sprite's own preparation needs the fields filled above, and registration comes last.
  rex::CallVirtual<void>(g, sprite, kSpriteSlotPrepareDraw);
  RegisterDrawable(g, sprite);
}

}  // namespace qf
