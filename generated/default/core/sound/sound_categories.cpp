#include "quillfang_pch.h"

#include "core/sound/sound.h"
#include "platform/audio/xact3.h"
#include "rex/logging.h"

namespace qf {
namespace {

// Engine categories by the game's: category 2 drives two, in this order. (A number outside 0..3
// would drive the first; such numbers are refused before they get here.)
constexpr int kEngineIndexOf[kSoundCategoryCount] = {0, 1, 3, 4};
constexpr int kSecondEngineIndexOfCategory2 = 2;
constexpr int kStoppedCategories[] = {3, 4};

uint16_t EngineCategory(Guest g, int index) {
  return g.u16(kEngineCategories + 2 * uint32_t(index));
}

void SetEngineVolume(Guest g, uint16_t category, float volume) {
  rex::CallVirtual<int32_t>(g, g.u32(kSoundEngine), xact3::kEngineSetVolume, category, volume);
}

// Sets the volume of the game category's engine categories (ready mode only).
void ApplyVolume(Guest g, int32_t category, float volume) {
  uint16_t index = EngineCategory(g, kEngineIndexOf[category]);
  if (index == kNoIndex) return;
  SetEngineVolume(g, index, volume);
  if (category == 2) {
    uint16_t second = EngineCategory(g, kSecondEngineIndexOfCategory2);
    if (second != kNoIndex) SetEngineVolume(g, second, volume);
  }
}

GuestAddr LevelOf(int32_t category) {
  return kSoundCategoryLevels + 4 * uint32_t(category);
}

bool KnownCategory(int32_t category) {
  if (uint32_t(category) < kSoundCategoryCount) return true;
  rex::AudioLog().warn("sound category {} does not exist; its level is ignored", category);
  return false;
}

}  // namespace

float GetSoundCategoryLevel(Guest g, int32_t category) {
  return g.f32(LevelOf(category));
}

void SetSoundCategoryLevelA(Guest g, uint32_t unused, int32_t category, float level) {
  if (!KnownCategory(category)) return;
  level = ClampSoundLevel(g, level);
  g.set_f32(LevelOf(category), level);
  if (SoundReady(g)) ApplyVolume(g, category, level);
}

void SetSoundCategory2Level(Guest g, float level) {
  SetSoundCategoryLevelA(g, 0, 2, level);
}

void SetSoundCategoryLevelB(Guest g, uint32_t unused, int32_t category, float factor) {
  if (!SoundReady(g) || !KnownCategory(category)) return;
  factor = ClampSoundLevel(g, factor);
  ApplyVolume(g, category, rex::ppc::MulS(g.f32(LevelOf(category)), factor));
}

void SoundStopAll(Guest g, uint8_t stop_music) {
  if (stop_music) StopMusic(g, 0);
  // Before the engine and its categories exist there is nothing to stop.
  if (!SoundReady(g)) return;
  for (int index : kStoppedCategories) {
    uint16_t category = EngineCategory(g, index);
    if (category != kNoIndex) {
      rex::CallVirtual<int32_t>(g, g.u32(kSoundEngine), xact3::kEngineStop, category, 1u);
    }
  }
}

}  // namespace qf
