/*
 * Turns one hit into its visible effect, its sound and a feedback call to both owners. The
 * record's power sets the sound tier and the effect's extent, while `code` picks a table row whose
 * rule may then change the sound, extent or creator. All of these adjustments come before anything
 * is spawned, and the final extent also sets the feedback strength.
 */
#include "world/collision/hit_effects.h"
#include "quillfang_pch.h"

#include <algorithm>

#include "rex/ppc/numeric.h"
#include "world/collision/box_owner.h"
#include "world/collision/box_records.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"

namespace qf {
namespace {

// The second owner takes no spark when it resists them (bit 0x200 of its affinity bits) or is
// of an exempt kind.
bool TakesSpark(Guest g, GuestAddr second) {
  return (Actor(g, second).attributeCodes & 0x200) == 0 && !IsExempt(g, second);
}

bool IsHeavyKind(int16_t kind) {
  return kind == 51 || kind == 52 || kind == 55 || kind == 57;
}

}  // namespace

void SpawnHitEffects(Guest g, int32_t code, GuestAddr point, GuestAddr first, GuestAddr second,
                     GuestAddr record) {
  int32_t power = g.ref<HitBoxRecord>(record).power;
  // Power 10 is tier 0, 11 to 20 tier 1 and 21 upwards tier 2. The tier is added to a base sound,
  // so each base needs three sounds in a row.
  int32_t tier = power > 20 ? 2 : power > 10 ? 1 : 0;
  int32_t extent = std::min<int32_t>(int16_t((power + 8) * 16), kHitEffectExtentCap);
  uint8_t facing = Owner(g, first).body.facing;
  const int16_t layer = kHitEffectLayer;

  // A code outside the table gets a row with no creator and no sound, so only the owner feedback
  // remains.
  HitEffectRow row = code >= 0 && code < int32_t(kHitEffectRows.size())
                         ? kHitEffectRows[size_t(code)]
                         : HitEffectRow{0, -1, HitEffectRule::kPlain};
  int32_t sound = row.soundBase < 0 ? -1 : row.soundBase + tier;
  GuestAddr creator = row.creator;
  switch (row.rule) {
    case HitEffectRule::kPowerSound:
      // Power above 40 takes precedence over the second owner's kind.
      if (power > 40) {
        sound = 61;
      } else if (IsHeavyKind(OwnerKindCode(g, second))) {
        sound = 1065 + tier;
      }
      break;
    case HitEffectRule::kEnlarged:
      extent = extent + extent / 2;
      break;
    case HitEffectRule::kSparkOrC35:
      if (!TakesSpark(g, second)) {
        creator = CreateEffectC35Address;
        sound = 7 + tier;
      }
      break;
    default:
      break;
  }
  if (row.rule == HitEffectRule::kGuard) {
    CreateEffectImpactSet(g, point, extent, layer);
  } else if (creator) {
    rex::CallGuest<GuestAddr>(g, creator, point, extent, layer, facing);
  }
  if (sound >= 0) TriggerSoundEffect(g, sound, 0);
  if (row.rule == HitEffectRule::kSpark && TakesSpark(g, second)) {
    SpawnEffectB10AtPoint(g, point, extent, layer, facing);
  }

  using rex::ppc::MulS;
  float sx = MulS(kFeedbackStrengthX, float(extent));
  float sy = MulS(kFeedbackStrengthY, float(extent));
  if (code == 20) {
    sx = MulS(sx, kFeedbackGuardScale);
    sy = MulS(sy, kFeedbackGuardScale);
  }
  sx = std::min(sx, 1.0f);
  sy = std::min(sy, 1.0f);
  // sy is capped at 1 first, which bounds how far the count can move from 6.
  int32_t count = 6 - rex::ppc::ToInt32(double(MulS(sy, kFeedbackCountScale)));
  for (GuestAddr owner : {first, second}) {
    if (IsExempt(g, owner)) continue;
    rex::CallVirtual<void>(g, owner, GameObject::kSlotHitFeedback, sx, sy, count);
  }
}

}  // namespace qf
