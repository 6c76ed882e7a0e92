// What the player sees and hears when boxes meet: an effect object at the contact point chosen by
// an effect code, a sound whose id rises with the hit's power, an extra spark for some codes, and a
// feedback call on both owners. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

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

// Codes 1 .. 23: the effect each makes and the base of its sound id (the tier is added).
enum class HitEffect : uint8_t {
  kNone,
  kC35,  // code 1 also chooses its sound by power and the second owner's kind
  kC36,
  kC08,
  kC09,
  kC37,
  kC10,
  kC11,
  kB28Variant3,
  kB28Variant0,
  kB28Variant6,
  kGuard,       // point, extent and layer only
  kB11Enlarged,  // the extent grows by half, for the feedback too
  kB10OrC35,     // B10 unless the second owner resists sparks, else C35
};
struct HitEffectRow {
  HitEffect effect;
  int32_t sound_base;  // -1: no sound
  bool spark;          // also a B10 spark, unless the second owner resists it
};
inline constexpr std::array<HitEffectRow, 24> kHitEffectRows = {{
    {HitEffect::kNone, -1, false},          // 0
    {HitEffect::kC35, 7, false},            // 1
    {HitEffect::kC36, 10, true},            // 2
    {HitEffect::kC08, 10, true},            // 3
    {HitEffect::kC09, 10, true},            // 4
    {HitEffect::kC37, 10, true},            // 5
    {HitEffect::kC10, 10, true},            // 6
    {HitEffect::kC11, 10, true},            // 7
    {HitEffect::kNone, -1, false},          // 8
    {HitEffect::kNone, -1, false},          // 9
    {HitEffect::kNone, -1, false},          // 10
    {HitEffect::kNone, -1, false},          // 11
    {HitEffect::kNone, -1, false},          // 12
    {HitEffect::kNone, -1, false},          // 13
    {HitEffect::kNone, -1, false},          // 14
    {HitEffect::kNone, -1, false},          // 15
    {HitEffect::kB28Variant3, 16, false},   // 16
    {HitEffect::kB28Variant3, 16, false},   // 17
    {HitEffect::kB28Variant0, 19, false},   // 18
    {HitEffect::kB28Variant6, 16, false},   // 19
    {HitEffect::kGuard, 13, false},         // 20
    {HitEffect::kB11Enlarged, 13, false},   // 21
    {HitEffect::kNone, -1, false},          // 22
    {HitEffect::kB10OrC35, 10, false},      // 23
}};
static_assert(kHitEffectRows[22].effect == HitEffect::kNone && kHitEffectRows[23].sound_base == 10);

// (code, point as three 16.16 words, first owner, second owner, the dealing box's record; only its
// power is read).
QF_ROUTINE(0x8249F048, void, SpawnHitEffects, int32_t code, GuestAddr point, GuestAddr first, GuestAddr second, GuestAddr record);

}  // namespace qf
