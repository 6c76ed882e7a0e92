// What the player sees and hears when boxes meet: an effect object at the contact point chosen by
// an effect code, a sound whose id rises with the hit's power, an extra spark for some codes, and a
// feedback call on both owners. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The feedback strengths grow with the extent up to 1.0, code 20 scales both, and the count falls
// from 6 as the second strength grows. The factors are the image's; no table gives their
// addresses, so they are chosen here: a full-size hit (extent 352) gives strengths of 1.0 and a
// count of 2.
inline constexpr float kFeedbackStrengthX = 1.0f / 352.0f;
inline constexpr float kFeedbackStrengthY = 1.0f / 352.0f;
inline constexpr float kFeedbackGuardScale = 0.5f;
inline constexpr float kFeedbackCountScale = 4.0f;
inline constexpr int16_t kHitEffectLayer = 20;
inline constexpr int32_t kHitEffectExtentCap = 352;

// Codes 0 .. 23: the effect each makes at the point (a creator taking the point, the extent, the
// layer and the first owner's facing), the base of its sound id (the tier is added) and what is
// particular to it.
enum class HitEffectRule : uint8_t {
  kPlain,
  kSpark,       // also a B10 spark, unless the second owner resists sparks
  kPowerSound,  // the sound goes by power and by the second owner's kind
  kGuard,       // the guard effect: point, extent and layer only
  kEnlarged,    // the extent grows by half, for the feedback too
  kSparkOrC35,  // the B10 spark, or C35 with sound 7 when the second owner resists sparks
};
struct HitEffectRow {
  GuestAddr creator;  // 0: no effect
  int32_t soundBase;  // -1: no sound
  HitEffectRule rule;
};
inline constexpr std::array<HitEffectRow, 24> kHitEffectRows = {{
    {0, -1, HitEffectRule::kPlain},                                     // 0
    {CreateEffectC35Address, 7, HitEffectRule::kPowerSound},            // 1
    {CreateEffectC36Address, 10, HitEffectRule::kSpark},                // 2
    {CreateEffectC08Address, 10, HitEffectRule::kSpark},                // 3
    {CreateEffectC09Address, 10, HitEffectRule::kSpark},                // 4
    {CreateEffectC37Address, 10, HitEffectRule::kSpark},                // 5
    {CreateEffectC10Address, 10, HitEffectRule::kSpark},                // 6
    {CreateEffectC11Address, 10, HitEffectRule::kSpark},                // 7
    {0, -1, HitEffectRule::kPlain},                                     // 8
    {0, -1, HitEffectRule::kPlain},                                     // 9
    {0, -1, HitEffectRule::kPlain},                                     // 10
    {0, -1, HitEffectRule::kPlain},                                     // 11
    {0, -1, HitEffectRule::kPlain},                                     // 12
    {0, -1, HitEffectRule::kPlain},                                     // 13
    {0, -1, HitEffectRule::kPlain},                                     // 14
    {0, -1, HitEffectRule::kPlain},                                     // 15
    {SpawnEffectB28Variant3AtPointAddress, 16, HitEffectRule::kPlain},  // 16
    {SpawnEffectB28Variant3AtPointAddress, 16, HitEffectRule::kPlain},  // 17
    {SpawnEffectB28Variant0AtPointAddress, 19, HitEffectRule::kPlain},  // 18
    {SpawnEffectB28Variant6AtPointAddress, 16, HitEffectRule::kPlain},  // 19
    {CreateEffectImpactSetAddress, 13, HitEffectRule::kGuard},          // 20
    {SpawnEffectB11AtPointAddress, 13, HitEffectRule::kEnlarged},       // 21
    {0, -1, HitEffectRule::kPlain},                                     // 22
    {SpawnEffectB10AtPointAddress, 10, HitEffectRule::kSparkOrC35},     // 23
}};
static_assert(kHitEffectRows[22].creator == 0 && kHitEffectRows[23].soundBase == 10);

// (code, point as three 16.16 words, first owner, second owner, the dealing box's record; only its
// power is read).
QF_ROUTINE(0x8249F048, void, SpawnHitEffects, int32_t code, GuestAddr point, GuestAddr first,
           GuestAddr second, GuestAddr record);

}  // namespace qf
