// Rows of the fighter kinds' own sounds (Fighter::PlayKindFrameSound, Fighter::PlayKindSound) and
// of the kind table (Fighter::GetKindTableValue).
#pragma once

#include <array>
#include <cstdint>

namespace qf {

// What lets a kind's frame-event sound play. "Event n": the fighter's slot 250 with n answers
// non-zero; "gate": slot 10's answer, then slot 249 must answer non-zero.
enum class KindFrameTest : uint8_t {
  // Silent, with no slot asked. Kinds 8, 20, 21, 23 and 35 need rows that say so, because without
  // a row they would take the default sounds.
  kNone,
  // Slot 250 alone decides; neither the gate nor slot 249 is asked. Kind 9 plays 748 this way.
  kEvent0,
  // Kinds 6 and 34 play 875 on either event.
  kEvent0Else4,                    // event 0, or else event 4: one sound at most
  // The second id is computed, not stored, so changing frameId moves both sounds: 1028 also gives
  // 1029.
  kEvent0And1,                     // event 0 plays the id, event 1 the id + 1; both may play
  // Kind 29 can play 740 and then 328 in one call; while stageEvent is non-zero only 328 remains
  // possible.
  kEvent0NoStageEventThenDefault,  // event 0 outside a stage event, then the default row
  // Other odd answers such as 3 stay silent. Kinds 30 and 31 use it with id 320.
  kGateOneOrFive,                  // the gate is exactly 1 or 5
  // Looks at the low bit only, so 0, 2 and 4 pass. The default row uses this test, so a change to
  // it reaches every kind without a row, and kind 29 as well.
  kGateEven,                       // the gate is even
};
// Chosen separately from the frame test, and read by PlayKindSound only.
enum class KindShotTest : uint8_t {
  kNone,
  kAlways,
  // Wants slot 249 to answer zero, the opposite of the two gate tests above. A non-zero gate ends
  // the test before slot 249 is asked.
  kGateZeroAndNoNewFrame,  // slot 10 answers 0, then slot 249 answers 0
};

// A row replaces the default as a whole; nothing is merged field by field. The designated
// initializers must follow the order of these fields, and a field left out becomes zero, which for
// both tests means kNone.
struct KindSoundRow {
  // The search key, matched against the fighter's kind byte.
  uint8_t kind;
  KindFrameTest frame;
  // Not read when the frame test is kNone, so those rows hold 0.
  int16_t frameId;
  KindShotTest shot;
  // Kind 29 repeats the default's 329 here because its own row hides the default one.
  int16_t shotId;
};

// Every kind not in the rows, including 0 .. 5 and 57 and above.
inline constexpr KindSoundRow kDefaultKindSoundRow = {0xFF, KindFrameTest::kGateEven, 328,
                                                      KindShotTest::kAlways, 329};

// clang-format off
inline constexpr auto kKindSoundRows = std::to_array<KindSoundRow>({
    {.kind = 6,  .frame = KindFrameTest::kEvent0Else4,                   .frameId = 875,  .shot = KindShotTest::kAlways,                .shotId = 876},
    {.kind = 34, .frame = KindFrameTest::kEvent0Else4,                   .frameId = 875,  .shot = KindShotTest::kAlways,                .shotId = 876},
    {.kind = 8,  .frame = KindFrameTest::kNone,                          .frameId = 0,    .shot = KindShotTest::kNone,                  .shotId = 0},
    {.kind = 20, .frame = KindFrameTest::kNone,                          .frameId = 0,    .shot = KindShotTest::kNone,                  .shotId = 0},
    {.kind = 21, .frame = KindFrameTest::kNone,                          .frameId = 0,    .shot = KindShotTest::kNone,                  .shotId = 0},
    {.kind = 23, .frame = KindFrameTest::kNone,                          .frameId = 0,    .shot = KindShotTest::kNone,                  .shotId = 0},
    {.kind = 35, .frame = KindFrameTest::kNone,                          .frameId = 0,    .shot = KindShotTest::kNone,                  .shotId = 0},
    {.kind = 9,  .frame = KindFrameTest::kEvent0,                        .frameId = 748,  .shot = KindShotTest::kAlways,                .shotId = 749},
    {.kind = 56, .frame = KindFrameTest::kEvent0,                        .frameId = 748,  .shot = KindShotTest::kAlways,                .shotId = 749},
    {.kind = 19, .frame = KindFrameTest::kEvent0And1,                    .frameId = 1028, .shot = KindShotTest::kGateZeroAndNoNewFrame, .shotId = 1029},
    {.kind = 25, .frame = KindFrameTest::kEvent0,                        .frameId = 647,  .shot = KindShotTest::kAlways,                .shotId = 654},
    {.kind = 26, .frame = KindFrameTest::kEvent0,                        .frameId = 812,  .shot = KindShotTest::kAlways,                .shotId = 813},
    {.kind = 27, .frame = KindFrameTest::kEvent0,                        .frameId = 893,  .shot = KindShotTest::kAlways,                .shotId = 894},
    {.kind = 28, .frame = KindFrameTest::kEvent0,                        .frameId = 893,  .shot = KindShotTest::kAlways,                .shotId = 894},
    {.kind = 29, .frame = KindFrameTest::kEvent0NoStageEventThenDefault, .frameId = 740,  .shot = KindShotTest::kAlways,                .shotId = 329},
    {.kind = 30, .frame = KindFrameTest::kGateOneOrFive,                 .frameId = 320,  .shot = KindShotTest::kAlways,                .shotId = 320},
    {.kind = 31, .frame = KindFrameTest::kGateOneOrFive,                 .frameId = 320,  .shot = KindShotTest::kAlways,                .shotId = 320},
    {.kind = 33, .frame = KindFrameTest::kGateEven,                      .frameId = 473,  .shot = KindShotTest::kAlways,                .shotId = 474},
    {.kind = 36, .frame = KindFrameTest::kGateEven,                      .frameId = 446,  .shot = KindShotTest::kAlways,                .shotId = 447},
    {.kind = 45, .frame = KindFrameTest::kEvent0,                        .frameId = 873,  .shot = KindShotTest::kAlways,                .shotId = 874},
    {.kind = 47, .frame = KindFrameTest::kEvent0,                        .frameId = 668,  .shot = KindShotTest::kAlways,                .shotId = 669},
    {.kind = 53, .frame = KindFrameTest::kEvent0,                        .frameId = 668,  .shot = KindShotTest::kAlways,                .shotId = 669},
    {.kind = 51, .frame = KindFrameTest::kEvent0,                        .frameId = 883,  .shot = KindShotTest::kAlways,                .shotId = 884},
    {.kind = 52, .frame = KindFrameTest::kEvent0,                        .frameId = 888,  .shot = KindShotTest::kAlways,                .shotId = 889},
});
// clang-format on

// Fighter::GetKindTableValue by kind 0 .. 56.
inline constexpr auto kKindTableValues = std::to_array<uint16_t>({
    1110, 148,  100,  112, 138,  128, 0,   100, 164,  1198, 156,  0,    0,    207,  195,
    230,  0,    0,    0,   1100, 643, 404, 0,   630,  1156, 663,  1183, 171,  214,  237,
    444,  1177, 0,    482, 0,    471, 453, 0,   0,    1087, 1092, 1083, 1085, 1089, 1195,
    1165, 1081, 1124, 797, 242,  0,   219, 226, 1141, 214,  0,    1198,
});

// Evaluated at compile time. It rejects a kind above 56 and a repeated kind, whose second row
// RowOf would never reach.
constexpr bool KindSoundRowsAreWellFormed() {
  for (size_t i = 0; i < kKindSoundRows.size(); ++i) {
    if (kKindSoundRows[i].kind > 56) return false;
    // Comparing with earlier rows only still covers each pair once: 276 pairs for 24 rows.
    for (size_t j = 0; j < i; ++j) {
      if (kKindSoundRows[j].kind == kKindSoundRows[i].kind) return false;
    }
  }
  return true;
}
// The kind is the index, so a dropped entry would shift the values of all later kinds. This
// catches a wrong count, but not two entries swapped.
static_assert(kKindTableValues.size() == 57);
// Adding or removing a row means changing this number too.
static_assert(kKindSoundRows.size() == 24);
static_assert(KindSoundRowsAreWellFormed());

}  // namespace qf
