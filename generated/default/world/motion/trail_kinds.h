// Kind groups and per-kind sounds of the jump, run, slide and fall steps, as rows.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace qf::trail {

// Kinds whose run lays an EffectB02 pair from the emit block and speeds up by +36.
inline constexpr auto kRunPairKinds = std::to_array<uint8_t>({9, 56});
// The slide's pair kinds, which also brake to a floor of 24 times their acceleration.
inline constexpr auto kSlidePairKinds = std::to_array<uint8_t>({9, 44, 56});
// Kinds whose run skids: speed x 2/3 at each dust puff.
inline constexpr auto kSkidKinds = std::to_array<uint8_t>({20, 21, 35});
// Kinds of the ended run that neither a held reaction button ends nor the default rhythm paces.
inline constexpr auto kRunOwnEndKinds = std::to_array<uint8_t>({9, 20, 21, 23, 35, 56});
inline constexpr uint8_t kScatterKind = 23;
inline constexpr uint8_t kSlideDustKind = 3;
static_assert(kRunPairKinds.size() == 2 && kSlidePairKinds.size() == 3 && kSkidKinds.size() == 3);
static_assert(kRunOwnEndKinds.size() == kRunPairKinds.size() + kSkidKinds.size() + 1);

struct KindSound {
  uint8_t kind;
  int32_t sound;
};

// The end of a jump.
inline constexpr auto kJumpSounds =
    std::to_array<KindSound>({{47, 671}, {53, 671}, {33, 327}, {44, 944}});
inline constexpr int32_t kJumpSoundDefault = 343;
// The first landing of a fall.
inline constexpr auto kLandingSounds = std::to_array<KindSound>({{6, 877},
                                                                 {9, 276},
                                                                 {26, 814},
                                                                 {30, 321},
                                                                 {31, 321},
                                                                 {33, 326},
                                                                 {34, 877},
                                                                 {44, 275},
                                                                 {45, 868},
                                                                 {47, 670},
                                                                 {53, 670},
                                                                 {56, 276}});
inline constexpr int32_t kLandingSoundDefault = 28;
static_assert(kJumpSounds.size() == 4 && kLandingSounds.size() == 12);

template <size_t N>
constexpr bool InKinds(const std::array<uint8_t, N>& kinds, uint8_t kind) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

template <size_t N>
constexpr int32_t SoundOf(const std::array<KindSound, N>& rows, uint8_t kind, int32_t fallback) {
  for (const KindSound& r : rows) {
    if (r.kind == kind) return r.sound;
  }
  return fallback;
}

}  // namespace qf::trail
