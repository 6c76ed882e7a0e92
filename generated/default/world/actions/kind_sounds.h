// Rows of the fighter kinds' own sounds (Fighter::PlayKindFrameSound, Fighter::PlayKindSound) and
// of the kind table (Fighter::GetKindTableValue).
#pragma once

#include <array>
#include <cstdint>

namespace qf {

// What lets a kind's frame-event sound play. "Event n": the fighter's slot 250 with n answers
// non-zero; "gate": slot 10's answer, then slot 249 must answer non-zero.
enum class KindFrameTest : uint8_t {
  kNone,
  kEvent0,
  kEvent0Else4,                    // event 0, or else event 4: one sound at most
  kEvent0And1,                     // event 0 plays the id, event 1 the id + 1; both may play
  kEvent0NoStageEventThenDefault,  // event 0 outside a stage event, then the default row
  kGateOneOrFive,                  // the gate is exactly 1 or 5
  kGateEven,                       // the gate is even
};
enum class KindShotTest : uint8_t {
  kNone,
  kAlways,
  kGateZeroAndNoNewFrame,  // slot 10 answers 0, then slot 249 answers 0
};

struct KindSoundRow {
  uint8_t kind;
  KindFrameTest frame;
  int16_t frame_id;
  KindShotTest shot;
  int16_t shot_id;
};

// Every kind not in the rows, including 0 .. 5 and 57 and above.
inline constexpr KindSoundRow kDefaultKindSoundRow = {0xFF, KindFrameTest::kGateEven, 328,
                                                      KindShotTest::kAlways, 329};

inline constexpr auto kKindSoundRows = std::to_array<KindSoundRow>({
    {6, KindFrameTest::kEvent0Else4, 875, KindShotTest::kAlways, 876},
    {34, KindFrameTest::kEvent0Else4, 875, KindShotTest::kAlways, 876},
    {8, KindFrameTest::kNone, 0, KindShotTest::kNone, 0},
    {20, KindFrameTest::kNone, 0, KindShotTest::kNone, 0},
    {21, KindFrameTest::kNone, 0, KindShotTest::kNone, 0},
    {23, KindFrameTest::kNone, 0, KindShotTest::kNone, 0},
    {35, KindFrameTest::kNone, 0, KindShotTest::kNone, 0},
    {9, KindFrameTest::kEvent0, 748, KindShotTest::kAlways, 749},
    {56, KindFrameTest::kEvent0, 748, KindShotTest::kAlways, 749},
    {19, KindFrameTest::kEvent0And1, 1028, KindShotTest::kGateZeroAndNoNewFrame, 1029},
    {25, KindFrameTest::kEvent0, 647, KindShotTest::kAlways, 654},
    {26, KindFrameTest::kEvent0, 812, KindShotTest::kAlways, 813},
    {27, KindFrameTest::kEvent0, 893, KindShotTest::kAlways, 894},
    {28, KindFrameTest::kEvent0, 893, KindShotTest::kAlways, 894},
    {29, KindFrameTest::kEvent0NoStageEventThenDefault, 740, KindShotTest::kAlways, 329},
    {30, KindFrameTest::kGateOneOrFive, 320, KindShotTest::kAlways, 320},
    {31, KindFrameTest::kGateOneOrFive, 320, KindShotTest::kAlways, 320},
    {33, KindFrameTest::kGateEven, 473, KindShotTest::kAlways, 474},
    {36, KindFrameTest::kGateEven, 446, KindShotTest::kAlways, 447},
    {45, KindFrameTest::kEvent0, 873, KindShotTest::kAlways, 874},
    {47, KindFrameTest::kEvent0, 668, KindShotTest::kAlways, 669},
    {53, KindFrameTest::kEvent0, 668, KindShotTest::kAlways, 669},
    {51, KindFrameTest::kEvent0, 883, KindShotTest::kAlways, 884},
    {52, KindFrameTest::kEvent0, 888, KindShotTest::kAlways, 889},
});

// Fighter::GetKindTableValue by kind 0 .. 56.
inline constexpr auto kKindTableValues = std::to_array<uint16_t>({
    1110, 148,  100,  112, 138,  128, 0,   100, 164,  1198, 156,  0,    0,    207,  195,
    230,  0,    0,    0,   1100, 643, 404, 0,   630,  1156, 663,  1183, 171,  214,  237,
    444,  1177, 0,    482, 0,    471, 453, 0,   0,    1087, 1092, 1083, 1085, 1089, 1195,
    1165, 1081, 1124, 797, 242,  0,   219, 226, 1141, 214,  0,    1198,
});

constexpr bool KindSoundRowsAreWellFormed() {
  for (size_t i = 0; i < kKindSoundRows.size(); ++i) {
    if (kKindSoundRows[i].kind > 56) return false;
    for (size_t j = 0; j < i; ++j) {
      if (kKindSoundRows[j].kind == kKindSoundRows[i].kind) return false;
    }
  }
  return true;
}
static_assert(kKindTableValues.size() == 57);
static_assert(kKindSoundRows.size() == 24);
static_assert(KindSoundRowsAreWellFormed());

}  // namespace qf
