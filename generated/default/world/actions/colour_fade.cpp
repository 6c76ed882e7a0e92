// The fighter's colour fade (the sprite's colour vector blended from a start toward a target over
// a number of frames) and its darkening factor, which moves each frame toward the level of the
// fighter's down flag. Main thread only.
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/actions/fighter_colour.h"
#include "world/display/display_placement.h"
#include "world/fighters/fighter.h"

namespace qf {
namespace {

constexpr uint32_t kDarkeningKinds = 57;  // entries of kDownDarkeningKinds; later kinds read 56
// The display mode in which the starters do nothing (the sprite is scaled by the fighter's own
// scale word there).
constexpr uint32_t kOwnScaleDisplayMode = 1;
constexpr int32_t kDefaultFadeFrames = 4;

constexpr GuestAddr kSpriteColour = offsetof(Fighter, sprite) + offsetof(SpriteObjectA, colourB);

bool StartersOff(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == kOwnScaleDisplayMode;
}

void StartFrames(Fighter& f, int32_t frames) {
  f.tintFade.count = frames;
  f.tintFade.total = frames;
}

// The down flag as the darkening sees it: in game mode 0 a stage event or a kind that is not
// darkened clears it.
bool EffectiveDown(Guest g, const Fighter& f) {
  if (f.down == 0) return false;
  const GameState& gs = GameStateView(g);
  if (gs.gameMode != 0) return true;
  if (gs.stageEvent != 0) return false;
  uint32_t kind = f.object.body.kind;
  if (kind >= kDarkeningKinds) kind = kDarkeningKinds - 1;
  return g.u8(kDownDarkeningKinds + kind) != 0;
}

}  // namespace

void Fighter::SetColourVectorsFromSetting(Guest g, GuestAddr fighter, float r, float gr, float b,
                                          int32_t frames) {
  if (StartersOff(g)) return;
  Fighter& f = g.ref<Fighter>(fighter);
  f.tintA = g.ref<Vec4>(fighter + kSpriteColour);
  Set3Floats(g, AddrOf(fighter, &Fighter::tintB), r, gr, b);
  StartFrames(f, frames);
}

void Fighter::SetTintFromSetting(Guest g, GuestAddr fighter, float r0, float g0, float b0, float r1,
                                 float g1, float b1, int32_t frames) {
  if (StartersOff(g)) return;
  Set3Floats(g, AddrOf(fighter, &Fighter::tintA), r0, g0, b0);
  Set3Floats(g, AddrOf(fighter, &Fighter::tintB), r1, g1, b1);
  StartFrames(g.ref<Fighter>(fighter), frames);
}

void Fighter::FadeColourToDefault(Guest g, GuestAddr fighter) {
  if (StartersOff(g)) return;
  float k = g.f32(addr::kCoordLow);
  SetColourVectorsFromSetting(g, fighter, k, k, k, kDefaultFadeFrames);
}

void Fighter::StepColourFade(Guest g, GuestAddr fighter) {
  TimedCallbackSlot::Invoke(g, AddrOf(fighter, &Fighter::tintFade));
  Fighter& f = g.ref<Fighter>(fighter);
  int32_t remaining = f.tintFade.count;
  if (remaining > 0) {
    float t = rex::ppc::DivS(float(remaining), float(f.tintFade.total.get()));
    LerpVec4(g, fighter + kSpriteColour, AddrOf(fighter, &Fighter::tintB),
             AddrOf(fighter, &Fighter::tintA), t);
  } else {
    g.ref<Vec4>(fighter + kSpriteColour) = f.tintB;
  }
  bool down = EffectiveDown(g, f);
  float a = g.f32(down ? kPulseFactor : addr::kFloat8200F544);
  float b = g.f32(down ? kDownDarkeningAddend : addr::kFloat82000D98);
  f.darkeningFactor = rex::ppc::FmaddS(f.darkeningFactor, a, b);
}

}  // namespace qf
