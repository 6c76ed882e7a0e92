/*
 * Gates sound-effect requests and turns a hit into a sound and a screen shake. TriggerSoundEffect
 * tests the id, the mute flag and a per-id cooldown byte in guest memory before it plays anything.
 * PlayHitSound chooses an id by kind or by strength, sends it through that gate, then writes the
 * shake into the play counters. A muted or cooling sound therefore still shakes the screen.
 */
#include "world/fighter_services/sound_trigger.h"
#include "quillfang_pch.h"

#include <array>
#include <utility>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/sound/cue_slot.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf {
namespace {

// Ids come from the game's code, so few distinct bad ones can appear; bounded all the same.
rex::OnceKeys<int32_t> g_bad_ids(64);

// Pairs of kind and effect id. An id of 0 cannot be listed, because PlayHitSound reads 0 as "use
// the strength tiers".
constexpr std::array<std::pair<uint8_t, int32_t>, 9> kKindHitSounds = {{
    {9, 276},
    {26, 814},
    {30, 321},
    {31, 321},
    {33, 326},
    {44, 275},
    {47, 670},
    {53, 670},
    {56, 276},
}};

constexpr int32_t kHitSoundHeavy = 27;   // strength 16 and above
constexpr int32_t kHitSoundMedium = 26;  // 5 .. 15
constexpr int32_t kHitSoundLight = 25;   // below 5

}  // namespace

void TriggerSoundEffect(Guest g, int32_t id, GuestAddr cue_slot) {
  // Must come first: the id indexes the cooldown table below.
  if (id < 0 || id >= int32_t(kSoundEffectIds)) {
    if (g_bad_ids.First(id)) {
      rex::AudioLog().warn("sound effect {} is outside the {} effects; ignored", id,
                           kSoundEffectIds);
    }
    return;
  }
  if (GameStateView(g).effectsMuted != 0) return;
  auto& cooldown = g.ref<int8_t>(kSoundCooldownTable + uint32_t(id));
  if (cooldown > 0) return;
  PlaySoundEffectById(g, id, cue_slot);
  // Armed only by a request that got through, so repeats during the cooldown do not extend it.
  g.ref<int8_t>(kSoundCooldownTable + uint32_t(id)) = int8_t(kSoundCooldownSteps);
}

int32_t KindHitSound(uint8_t kind) {
  for (const auto& [k, id] : kKindHitSounds) {
    if (k == kind) return id;
  }
  return 0;
}

void PlayHitSound(Guest g, GuestAddr fighter, int32_t strength, int16_t frames, uint8_t sound) {
  if (frames == 0) return;
  GuestAddr counters = GlobalRecordAddress(GlobalRecord::kPlayCounters);
  if (sound != 0) {
    if (int32_t id = KindHitSound(g.ref<GameObject>(fighter).body.kind)) {
      TriggerSoundEffect(g, id, 0);
    } else {
      TriggerSoundEffect(g,
                         strength >= 16  ? kHitSoundHeavy
                         : strength >= 5 ? kHitSoundMedium
                                         : kHitSoundLight,
                         0);
      // A kind with its own sound leaves this flag as it was.
      g.ref<CountdownRecord>(counters).endSound = 1;
    }
  }
  auto& c = g.ref<CountdownRecord>(counters);
  // Strength 16 gives 524288, or 8.0 in 16.16; over 8 frames the decay is 65536, or 1.0 a frame.
  int32_t amplitude = int32_t(uint32_t(strength) << 15);
  c.amplitude = amplitude;
  c.countdown = frames;
  c.decay = frames > 0 ? rex::ppc::DivS32(amplitude, frames) : 0;
}

}  // namespace qf
