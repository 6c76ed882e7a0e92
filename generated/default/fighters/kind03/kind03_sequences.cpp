/*
 * Arms a fighter's input records and timers by move code, steps them with the input, and starts
 * the follow-up moves they allow. The arming table, the stepping calls and the window rows meet
 * only in the fighter's own members, by offset, so a timer moved in one place has to move in the
 * others. The try methods work in a fixed order, stop at the first group that acts and return 1,
 * or 0 when nothing did.
 */
#include "quillfang_pch.h"

#include <array>

#include "core/records/game_state.h"
#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/effects/effect_creators.h"

namespace qf {

using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind03;
using A = ArmingRow;
using W = WindowRow;

constexpr uint32_t kTimerStride = sizeof(SequenceTimer);
// Holds only while k3Timer2 to k3Timer9 lie back to back: Timer(4) is the offset of k3Timer2 plus
// two strides. k3Timer1 is addressed by its own offset instead.
constexpr uint32_t Timer(uint32_t n) {  // k3_timer2 .. k3_timer9 by number
  return offsetof(K, k3Timer2) + (n - 2) * kTimerStride;
}

// clang-format off
constexpr auto kKind03Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = A::kTimer, .offset = offsetof(K, k3Timer1), .mask = 256},
    {.code = 101, .member = A::kTimer, .offset = offsetof(K, k3Timer1), .mask = 512},
    {.code = 102, .member = A::kPressRecord, .offset = offsetof(K, k3Record1), .mask = 0, .ruledOffset = offsetof(K, k3Record2)},
    {.code = 103, .member = A::kTimer, .offset = Timer(2), .mask = 256},
    {.code = 104, .member = A::kTimer, .offset = Timer(2), .mask = 512},
    {.code = 105, .member = A::kTimer, .offset = Timer(3), .mask = 256},
    {.code = 106, .member = A::kTimer, .offset = Timer(3), .mask = 512},
    {.code = 300, .member = A::kTimer, .offset = Timer(4), .mask = 1024},
    {.code = 301, .member = A::kTimer, .offset = Timer(5), .mask = 1024},
    {.code = 302, .member = A::kTimer, .offset = Timer(6), .mask = 1024},
    {.code = 303, .member = A::kTimer, .offset = Timer(7), .mask = 1024},
    {.code = 304, .member = A::kTimer, .offset = Timer(8), .mask = 1024},
    {.code = 305, .member = A::kTimer, .offset = Timer(9), .mask = 1024},
});
// clang-format on
static_assert(kKind03Arming.size() == 13);
static_assert([] {
  // For code 303, 303 - 296 gives 7, so its row has to carry Timer(7). Codes below 300 are not
  // checked here.
  for (const ArmingRow& r : kKind03Arming) {
    // The specials 300 .. 305 arm timers 4 .. 9 with 1024.
    if (r.code >= 300 && (r.offset != Timer(uint32_t(r.code - 296)) || r.mask != 1024)) {
      return false;
    }
  }
  return true;
}());

// The windows of codes 103 to 106 in the order tried (those of 100 and 101 follow, through
// TriggerTimer0FollowUp): the sweep only from a window that saw button bit 0; the other consumed
// even without a variant bit. No facing comes back.
// clang-format off
constexpr auto kWindows = std::to_array<WindowRow>({
    {.gate = 1, .member = Timer(2), .startBit1 = K::kSlotStartSweep,     .startBit0 = K::kSlotStartSweep, .needs = 1},
    {.gate = 0, .member = Timer(3), .startBit1 = K::kSlotStartBounceLow, .startBit0 = K::kSlotStartAirMove},
});
// clang-format on
// The first timer's window: each flare once while its flag bit is set.
// clang-format off
constexpr WindowRow kTimer0Window[] = {
    {.gate = 3, .member = offsetof(K, k3Timer1), .startBit1 = K::kSlotStartFlareB, .startBit0 = K::kSlotStartFlareA, .flagBit1 = 1, .flagBit0 = 0,
     .failUnstarted = true},
};
// clang-format on

// The special windows in the order tried (by code 304, 305, 302, 300, 303, 301): gate, window,
// start, facing restored.
constexpr WindowRow Special(uint32_t gate, uint32_t timer, uint32_t start, bool facing) {
  // One slot fills all three starts, so the same special begins whichever button bit the window
  // saw, or neither.
  return {.gate = gate,
          .member = Timer(timer),
          .startBit1 = start,
          .startBit0 = start,
          .startNone = start,
          .restoreFacing = facing};
}
// clang-format off
constexpr auto kSpecialWindows = std::to_array<WindowRow>({
    Special(9, 8, K::kSlotStartSpecial192, true),
    Special(10, 9, K::kSlotStartSpecial256, true),
    Special(7, 6, K::kSlotStartSpecial96, true),
    Special(5, 4, K::kSlotStartSpecial32, true),
    Special(8, 7, K::kSlotStartSpecial128, false),
    Special(6, 5, K::kSlotStartSpecial64, false),
});
// clang-format on
static_assert([] {
  // For the row with gate 8 this asks for Timer(7) and the slot three past kSlotStartSpecial32. It
  // ties the numbers within a row together but leaves the order of the rows free.
  for (const WindowRow& w : kSpecialWindows) {
    // Gate 5 + i opens timer 4 + i, the special of slot 278 + i.
    if (w.member != Timer(w.gate - 1) || w.startNone != K::kSlotStartSpecial32 + w.gate - 5) {
      return false;
    }
  }
  return true;
}());

constexpr uint32_t kRecordGate = 2;

}  // namespace

void FighterKind03::RequestInputSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind03Arming, code, value);
}

void FighterKind03::StepSequences(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  // Taken once, after the base update, so every record below steps on the same three values.
  auto [input, step, gate] = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::k3Timer1), input, step, gate);
  StepSequenceRecordB(g, AddrOf(fighter, &K::k3Record1), input, step, gate);
  StepSequenceRecordB(g, AddrOf(fighter, &K::k3Record2), input, step, gate);
  // The bound includes timer 9; a timer left out of this loop would be armed but not stepped here.
  for (uint32_t n = 2; n <= 9; ++n) StepSequenceRecordA(g, fighter + Timer(n), input, step, gate);
  StepSequenceRecordC(g, AddrOf(fighter, &K::k3Triple), input, step, gate);
}

uint32_t FighterKind03::TryFollowUps(Guest g, GuestAddr fighter) {
  constexpr RecordFollowUpRow kAction161 = {.gate = kRecordGate,
                                            .record = offsetof(K, k3Record1),
                                            .ruledRecord = offsetof(K, k3Record2),
                                            .start = kSlotStartAction161};
  // The record goes before the windows, so when both are ready its move wins and the windows are
  // not tried in this call.
  if (TryRecordFollowUp(g, fighter, kAction161)) return 1;
  if (TryWindowRows(g, fighter, kWindows)) return 1;
  return TriggerTimer0FollowUp(g, fighter);
}

uint32_t FighterKind03::TriggerTimer0FollowUp(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kTimer0Window) ? 1 : 0;
}

uint32_t FighterKind03::TrySpecialFollowUps(Guest g, GuestAddr fighter) {
  // The special windows come before the button, so a press in the same call as an open window
  // starts the special and not the entry below.
  if (TryWindowRows(g, fighter, kSpecialWindows)) return 1;
  uint32_t button = GameRuleFlagActive(g) ? 0x800u : 0x400u;
  if ((g.ref<Fighter>(fighter).input.pad.pressed & button) == 0) return 0;
  Slot(g, fighter, kind_slot::kSpecialEntry);
  // The scale is read after the slot call, so a change made there counts. A scale of 256 gives 256
  // * 14336 = 3670016, negated to -3670016, which is -56 * 65536.
  int32_t sy = g.ref<Fighter>(fighter).object.body.scaleY;
  CreateEffectC31(g, fighter, 0, SubW(0, MulW(sy, 14336)), 0, 2);
  return 1;
}

uint32_t FighterKind03::TripleWindowOpen(Guest g, GuestAddr fighter) {
  // Only reads the count held in k3Triple, which StepSequences steps, so asking does not use the
  // window up. A count of zero answers 0.
  return g.ref<ChordRecord>(AddrOf(fighter, &K::k3Triple)).output.count > 0 ? 1 : 0;
}

}  // namespace qf
