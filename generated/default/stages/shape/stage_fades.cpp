// The scripts' music fades, fade levels and scene colour shifts.
#include "stages/shape/stage_fades.h"

#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"

namespace qf {

// Turns the stage scripts' tick counts into music levels, a fade factor and blended scene colours.
// The music fades keep their place in the caller's countdown and change it by one per call, so
// they must be called once per tick until they answer true. A count of 1 plays one step's level,
// stores 0 and answers true.
bool FadeStageMusic(Guest g, be<int32_t>& countdown, GuestAddr per_pass) {
  const int32_t n = countdown;
  if (n <= 0) return true;
  SetMusicLevel(g, rex::ppc::MulS(float(n), g.ref<be<float>>(per_pass)));
  countdown = n - 1;
  return n - 1 <= 0;
}

bool RaiseStageMusic(Guest g, be<int32_t>& countdown, int32_t until) {
  const int32_t n = countdown;
  if (n >= until) return true;
  SetMusicLevel(g, rex::ppc::MulS(float(n), g.ref<be<float>>(kStageMusicLevelPerPass)));
  countdown = n + 1;
  return false;
}

float FadeAtCount(Guest g, int32_t n) {
  return -rex::ppc::FmsubS(float(n), g.f32(addr::kFloat82014150), g.f32(addr::kCoordHigh));
}

void ShiftSceneColours(Guest g, std::span<const SceneColourShiftRow> rows, float t) {
  const bool mode1 = Settings::GetDisplayMode(g, GetSettings(g)) == 1;
  const GuestAddr work = GetSceneWork(g);
  // The start comes from the row's image float, not from the colour now in SceneWork, so repeated
  // calls with a growing t do not compound.
  for (const SceneColourShiftRow& r : rows) {
    const float from = g.ref<be<float>>(mode1 ? r.mode1From : r.otherFrom);
    LerpFloat(g, from, work + r.offset, g.ref<be<float>>(r.to), t);
  }
}

}  // namespace qf
