#include "quillfang_pch.h"

#include <array>
#include <cstddef>

#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "fighters/kind01/fighter_kind01.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"

namespace qf {

namespace {

using K = FighterKind01;
using W = WindowRow;

// The special-move requests: the timers for 9 frames with their mask (0x100 sets a window's flag
// 0x01, 0x200 its flag 0x02; 0x400 arms the last five, whose kind byte marks all three flags), 106
// with the direction inverted; 12 and 13 restart a press record (13 the third under the rule
// option, else the second).
// clang-format off
constexpr auto kKind01Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW1), .mask = 0x100},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW1), .mask = 0x200},
    {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW2), .mask = 0x100},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW2), .mask = 0x200},
    {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW3), .mask = 0x100},
    {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW3), .mask = 0x200},
    {.code = 106, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW4), .mask = 0x200, .value = ArmingRow::kInverted},
    {.code = 200, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW5), .mask = 0x100},
    {.code = 201, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW5), .mask = 0x200},
    {.code = 300, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW6), .mask = 0x400},
    {.code = 301, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW7), .mask = 0x400},
    {.code = 302, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW8), .mask = 0x400},
    {.code = 303, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW9), .mask = 0x400},
    {.code = 304, .member = ArmingRow::kTimer, .offset = offsetof(K, windowW10), .mask = 0x400},
    {.code = 12, .member = ArmingRow::kPressRecord, .offset = offsetof(K, recordS1), .mask = 0},
    {.code = 13, .member = ArmingRow::kPressRecord, .offset = offsetof(K, recordS2), .mask = 0, .ruledOffset = offsetof(K, recordS3)},
});
// clang-format on
static_assert(kKind01Arming.size() == 16);
static_assert([] {
  // The fourteen timer codes each arm once; the inverted direction is 106's alone.
  int timers = 0;
  for (const ArmingRow& r : kKind01Arming) {
    if (r.member == ArmingRow::kTimer) ++timers;
    if ((r.value == ArmingRow::kInverted) != (r.code == 106)) return false;
  }
  return timers == 14;
}());

// The first release: W1 (facing from its direction), W2, W3, W4 (only with flag 0x02, facing
// inverted) and record E. W1 .. W3 without a flag start nothing but are consumed all the same.
// clang-format off
constexpr auto kReleasesA = std::to_array<WindowRow>({
    {.gate = 0, .member = offsetof(K, windowW1), .startBit1 = K::kSlotSpecialW1B, .startBit0 = K::kSlotSpecialW1A, .restoreFacing = true},
    {.gate = 1, .member = offsetof(K, windowW2), .startBit1 = K::kSlotSpecialW2B, .startBit0 = K::kSlotSpecialW2A},
    {.gate = 2, .member = offsetof(K, windowW3), .startBit1 = K::kSlotSpecialW3B, .startBit0 = K::kSlotSpecialW3A},
    {.gate = 3, .member = offsetof(K, windowW4), .startBit1 = K::kSlotSpecialW4, .restoreFacing = true, .needs = 0x02, .invertFacing = true},
    {.gate = 4, .member = offsetof(K, recordE),  .startNone = K::kSlotSpecialE, .record = W::kChordRecord},
});
// clang-format on

// W5 of the second release: each flag's move once (once-flags 3 and 2); a window whose moves are
// used is consumed and the release goes on.
// clang-format off
constexpr auto kReleaseW5 = std::to_array<WindowRow>({
    {.gate = 6, .member = offsetof(K, windowW5), .startBit1 = K::kSlotSpecialW5B, .startBit0 = K::kSlotSpecialW5A, .flagBit1 = K::kOnceW5B,
     .flagBit0 = K::kOnceW5A, .passUnstarted = true},
});
// clang-format on
constexpr uint32_t kPressRecordGate = 5;

// The third release: the last five windows in the order W9, W10, W7, W6, W8, whatever their flags;
// W10 and W6 turn the fighter the way they were armed.
constexpr WindowRow LastFive(uint32_t gate, uint32_t member, uint32_t slot, bool facing) {
  return {.gate = gate,
          .member = member,
          .startBit1 = slot,
          .startBit0 = slot,
          .startNone = slot,
          .restoreFacing = facing};
}
// clang-format off
constexpr auto kReleasesC = std::to_array<WindowRow>({
    LastFive(10, offsetof(K, windowW9), K::kSlotSpecialW6 + 3, false),
    LastFive(11, offsetof(K, windowW10), K::kSlotSpecialW6 + 4, true),
    LastFive(8, offsetof(K, windowW7), K::kSlotSpecialW6 + 1, false),
    LastFive(7, offsetof(K, windowW6), K::kSlotSpecialW6, true),
    LastFive(9, offsetof(K, windowW8), K::kSlotSpecialW6 + 2, false),
});
// clang-format on
static_assert([] {
  // Window Wn (n = 6 .. 10) opens at gate n + 1 and starts slot 276 + n.
  for (const WindowRow& r : kReleasesC) {
    uint32_t n = (r.member - offsetof(K, windowW6)) / sizeof(SequenceTimer) + 6;
    if (r.gate != n + 1 || r.startNone != 276 + n) return false;
  }
  return true;
}());

// One press record of the second release: its move once (its once-flag), the record restarted
// either way.
struct PressRelease {
  uint32_t member;
  uint32_t ruledMember;  // the record under the rule option (0: `member` either way)
  uint32_t slot;
  uint8_t once;
};
constexpr PressRelease kPressReleases[] = {
    {offsetof(K, recordS2), offsetof(K, recordS3), K::kSlotSpecialS23, K::kOnceS23},
    {offsetof(K, recordS1), 0, K::kSlotSpecialS1, K::kOnceS1},
};

}  // namespace

void FighterKind01::ArmSpecialWindow(Guest g, GuestAddr fighter, int32_t code, uint8_t direction) {
  ArmByCode(g, fighter, kKind01Arming, code, direction);
}

void FighterKind01::UpdateTimersOrLinked(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  StepKindMembers(g, fighter, kKind01Members);
}

uint32_t FighterKind01::ReleaseSpecialMove(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kReleasesA) ? 1 : 0;
}

uint32_t FighterKind01::ReleaseSpecialMoveB(Guest g, GuestAddr fighter) {
  if (TryWindowRows(g, fighter, kReleaseW5)) return 1;
  if (!GateOpen(g, fighter, kPressRecordGate)) return 0;
  bool ruled = GameRuleFlagActive(g);
  for (const PressRelease& p : kPressReleases) {
    GuestAddr record = fighter + (ruled && p.ruledMember ? p.ruledMember : p.member);
    if (g.ref<MultiPressRecord>(record).output.count <= 0) continue;
    bool free = Fighter::TestFlag1860(g, fighter, p.once) == 0;
    if (free) {
      Slot(g, fighter, p.slot);
      Fighter::SetFlag1860(g, fighter, p.once, 1);
    }
    LatchRecordInit(g, record);
    // A used S1 ends the release with nothing started; a used S2 or S3 goes on to S1.
    if (free || p.member == offsetof(K, recordS1)) return free ? 1 : 0;
  }
  return 0;
}

uint32_t FighterKind01::ReleaseSpecialMoveC(Guest g, GuestAddr fighter) {
  constexpr uint32_t kButton = 0x400, kRuledButton = 0x800;
  constexpr int32_t kSelectorUp = 16384;  // 64.0 at scale 1.0
  constexpr uint32_t kSelectorSet = 5;
  if (TryWindowRows(g, fighter, kReleasesC)) return 1;
  uint32_t button = GameRuleFlagActive(g) ? kRuledButton : kButton;
  if ((g.ref<Fighter>(fighter).input.pad.pressed & button) == 0) return 0;
  Slot(g, fighter, kSlotButtonMove);
  int32_t up = rex::ppc::MulW(g.ref<Fighter>(fighter).object.body.scaleY, kSelectorUp);
  CreateEffectC31(g, fighter, 0, rex::ppc::SubW(0, up), 0, kSelectorSet);
  return 1;
}

}  // namespace qf
