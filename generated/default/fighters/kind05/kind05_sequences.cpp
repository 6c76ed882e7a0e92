/*
 * Turns completed button sequences into special moves of the kind-5 fighter. An arming code
 * selects a timer or the chord record through a table, the update steps those members, and the
 * check methods look for one with a positive output count and an open gate, then call its start
 * slot. The members live in the fighter and are reached by byte offset, so arming, stepping and
 * checking have to agree on the same layout. The order of the window tables is the order of the
 * attempts, so moving a row changes priority.
 */
#include "quillfang_pch.h"

#include <array>

#include "core/records/game_state.h"
#include "fighters/kind05/fighter_kind05.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"

namespace qf {

using rex::ppc::MulW;

namespace {

using K = FighterKind05;
using A = ArmingRow;
using W = WindowRow;

// These are byte offsets from the start of the fighter, so fighter + kA is the guest address of
// timerA; offsetof keeps the tables in step with the class layout.
constexpr uint32_t kA = offsetof(K, timerA);
constexpr uint32_t kB = offsetof(K, timerB);
constexpr uint32_t kC = offsetof(K, timerC);
constexpr uint32_t kChord = offsetof(K, chordRecord);
constexpr uint32_t kD = offsetof(K, timerD);
constexpr uint32_t kE = offsetof(K, timerE);
constexpr uint32_t kF = offsetof(K, timerF);
constexpr uint32_t kG = offsetof(K, timerG);

// clang-format off
constexpr auto kKind05Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = A::kTimer, .offset = kA, .mask = 256},
    {.code = 101, .member = A::kTimer, .offset = kA, .mask = 512},
    {.code = 102, .member = A::kTimer, .offset = kB, .mask = 256},
    {.code = 103, .member = A::kTimer, .offset = kB, .mask = 512},
    {.code = 104, .member = A::kTimer, .offset = kC, .mask = 256},
    {.code = 105, .member = A::kTimer, .offset = kC, .mask = 512},
    {.code = 106, .member = A::kChordRecord, .offset = kChord, .mask = 0},
    {.code = 300, .member = A::kTimer, .offset = kD, .mask = 1024},
    {.code = 301, .member = A::kTimer, .offset = kE, .mask = 1024},
    {.code = 302, .member = A::kTimer, .offset = kF, .mask = 1024},
    {.code = 303, .member = A::kTimer, .offset = kG, .mask = 1024},
});
// clang-format on
static_assert(kKind05Arming.size() == 11);
// Ties the table to its numbering at compile time. Code 103 gives (103 - 100) / 2 = 1, so it must
// arm kB, and being odd it must carry 512.
static_assert([] {
  constexpr uint32_t kEarly[] = {kA, kB, kC};
  constexpr uint32_t kLate[] = {kD, kE, kF, kG};
  for (const ArmingRow& r : kKind05Arming) {
    // 100 .. 105 arm A, B, C, 256 on the even codes and 512 on the odd; 300 .. 303 D .. G with
    // 1024.
    if (r.code < 106 &&
        (r.offset != kEarly[(r.code - 100) / 2] || r.mask != (r.code % 2 ? 512u : 256u))) {
      return false;
    }
    // Code 302 must name kLate[2], which is kF. Code 106 meets neither test, because the chord
    // record has no mask to compare.
    if (r.code >= 300 && (r.offset != kLate[r.code - 300] || r.mask != 1024)) return false;
  }
  return true;
}());

// B (its bit-1 variant only, its facing back), C and A, in the order tried after the chord.
// clang-format off
constexpr auto kEarlyWindows = std::to_array<WindowRow>({
    {.gate = K::kGateB, .member = kB, .startBit1 = K::kSlotB,                               .restoreFacing = true, .needs = 0x02},
    {.gate = K::kGateC, .member = kC, .startBit1 = K::kSlotCBit1, .startBit0 = K::kSlotCBit0},
    {.gate = K::kGateA, .member = kA, .startBit1 = K::kSlotABit1, .startBit0 = K::kSlotABit0},
});
// clang-format on
// G, D, F and E in the order tried: one follow-up each, whatever bits the timer saw.
constexpr WindowRow Late(uint32_t member, uint32_t index, bool facing) {
  // Relies on the gates and start slots of D, E, F and G being numbered consecutively: index 3
  // gives gate 9 and kSlotG.
  return {.gate = K::kGateD + index,
          .member = member,
          .startBit1 = K::kSlotD + index,
          .startBit0 = K::kSlotD + index,
          .startNone = K::kSlotD + index,
          .restoreFacing = facing};
}
// clang-format off
constexpr auto kLateWindows = std::to_array<WindowRow>({
    Late(kG, 3, true),
    Late(kD, 0, true),
    Late(kF, 2, false),
    Late(kE, 1, false),
});
// clang-format on
static_assert(kLateWindows[0].gate == 9 && kLateWindows[0].startNone == K::kSlotG &&
              kLateWindows[3].gate == 7 && kLateWindows[3].startNone == K::kSlotE);

bool Fired(Guest g, GuestAddr member) {
  return g.ref<SequenceTimer>(member).output.count > 0;
}

}  // namespace

// Despite its name this arms a member: selector is looked up as the code of a row in
// kKind05Arming.
void FighterKind05::ResetSequenceCounter(Guest g, GuestAddr fighter, int32_t selector,
                                         uint32_t facing) {
  ArmByCode(g, fighter, kKind05Arming, selector, facing);
}

// The shared fighter update runs first, then the timers and chord record that this kind adds.
void FighterKind05::UpdateTimersOrLinked(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  StepKindMembers(g, fighter, kKind05Members);
}

uint32_t FighterKind05::CheckEarlySequences(Guest g, GuestAddr fighter) {
  GuestAddr chord = fighter + kChord;
  if (GateOpen(g, fighter, kGateChord) && g.ref<ChordRecord>(chord).output.count > 0) {
    Slot(g, fighter, kSlotChord);
    // Clearing the record consumes the chord; a positive count left behind would start the move
    // again at the next check.
    ClearSequenceWords(g, chord);
    return 1;
  }
  return TryWindowRows(g, fighter, kEarlyWindows) ? 1 : 0;
}

// Allows each variant of A once, remembered in two flags. With both button bits set, the bit-1
// variant is tried first and the bit-0 variant is taken once the other is used up.
uint32_t FighterKind05::CheckFirstSequenceOnce(Guest g, GuestAddr fighter) {
  constexpr uint32_t kUsedBit0 = 0, kUsedBit1 = 1;
  GuestAddr a = fighter + kA;
  if (!GateOpen(g, fighter, kGateA) || !Fired(g, a)) return 0;
  uint8_t bits = g.ref<SequenceTimer>(a).buttonFlags;
  uint32_t result = 0;
  if ((bits & 0x02) && Fighter::TestFlag1860(g, fighter, kUsedBit1) == 0) {
    Slot(g, fighter, kSlotABit1);
    Fighter::SetFlag1860(g, fighter, kUsedBit1, 1);
    result = 1;
  } else if ((bits & 0x01) && Fighter::TestFlag1860(g, fighter, kUsedBit0) == 0) {
    Slot(g, fighter, kSlotABit0);
    Fighter::SetFlag1860(g, fighter, kUsedBit0, 1);
    result = 1;
  }
  // The timer is reset even when no variant was left to start, so a fired sequence is spent either
  // way; a closed gate returns earlier and leaves it alone.
  SequenceTimerReset(g, a);
  return result;
}

uint32_t FighterKind05::CheckLateSequences(Guest g, GuestAddr fighter) {
  constexpr uint32_t kOptionButton = 0x400, kOptionButtonRuled = 0x800;
  constexpr uint32_t kFlashParameter = 4;
  if (TryWindowRows(g, fighter, kLateWindows)) return 1;
  const Fighter& f = g.ref<Fighter>(fighter);
  // The active game rule moves the option entry to another button, and the usual one then does
  // nothing here.
  uint32_t button = GameRuleFlagActive(g) ? kOptionButtonRuled : kOptionButton;
  if ((f.input.pad.pressed & button) == 0) return 0;
  // Up is negative y: at scale 1.0, which is 256, 0x4000 gives 64.0 in 16.16 units.
  int32_t up = MulW(-f.object.body.scaleY, 0x4000);
  Slot(g, fighter, kSlotOptionEntry);
  CreateEffectC31(g, fighter, 0, up, 0, kFlashParameter);
  return 1;
}

}  // namespace qf
