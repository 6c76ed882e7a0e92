// Kind 28's class on kind 27's body: its own members, their set-up, reset and per-frame step, and
// the release of K4 and K5.
#include "quillfang_pch.h"

#include <cstring>

#include "core/input/sequence_records.h"
#include "fighters/kind27/fighter_kind27.h"
#include "fighters/kind_shapes/kind_shapes.h"

namespace qf {

namespace {

using K = FighterKind28;

// The entries of timersK lie back to back, so entry i starts at offsetof(K, timersK) + i * stride,
// both in the table below and in Construct.
constexpr uint32_t kTimerStride = sizeof(SequenceTimer);

// The kind's own members in their stepping and reset order: a chord record (step C, cleared) or
// a timer (step A, reset).
struct OwnMember {
  uint32_t offset;
  bool chord;
};
// ResetMembers and UpdateFrame both walk this table from top to bottom, so a member without a row
// is neither reset nor stepped there, and moving a row changes both orders.
constexpr OwnMember kOwnMembers[] = {
    {offsetof(K, chordA), true},
    {offsetof(K, timersK) + 0 * kTimerStride, false},
    {offsetof(K, timersK) + 1 * kTimerStride, false},
    {offsetof(K, timersK) + 2 * kTimerStride, false},
    {offsetof(K, timersK) + 3 * kTimerStride, false},
    {offsetof(K, chordB), true},
    {offsetof(K, k4), false},
    {offsetof(K, k5), false},
};
static_assert(std::size(kOwnMembers) == 8);

// clang-format off
constexpr WindowRow kKind28ReleasesB[] = {
    {.gate = FighterKind27::kGateLongRangeA, .member = offsetof(K, k4), .startBit1 = FighterKind27::kSlotStartLongRangeA,
     .startBit0 = FighterKind27::kSlotStartLongRangeA, .startNone = FighterKind27::kSlotStartLongRangeA, .restoreFacing = true},
    {.gate = FighterKind27::kGateLongRangeB, .member = offsetof(K, k5), .startBit1 = FighterKind27::kSlotStartLongRangeB,
     .startBit0 = FighterKind27::kSlotStartLongRangeB, .startNone = FighterKind27::kSlotStartLongRangeB},
};
// clang-format on

}  // namespace

GuestAddr FighterKind28::Construct(Guest g, GuestAddr fighter) {
  if (FighterKind27::Construct(g, fighter) == 0) return 0;
  // The heap hands out used memory: the kind's own part reads zero where no member writes.
  constexpr uint32_t kOwn = offsetof(K, chordA);
  // Has to come after the base constructor and before the records below are set up, which it would
  // otherwise wipe. It clears from chordA to the end of the class, so chordA must stay the first
  // of the kind's own members.
  std::memset(g.host(fighter + kOwn), 0, sizeof(FighterKind28) - kOwn);
  g.set_u32(fighter, kVTable);
  InitTripleCallbackRecord(g, fighter + offsetof(K, chordA), 256, 512, 0);
  for (size_t i = 0; i < kTimersA; ++i) {
    ConstructTimer(g, fighter + offsetof(K, timersK) + uint32_t(i) * kTimerStride,
                   kKind28Timers[i]);
  }
  InitTripleCallbackRecord(g, fighter + offsetof(K, chordB), 256, 512, 0);
  // The loop above takes the timer rows from 0 upwards for timersK; rows 4 and 5 belong to k4 and
  // k5.
  ConstructTimer(g, fighter + offsetof(K, k4), kKind28Timers[4]);
  ConstructTimer(g, fighter + offsetof(K, k5), kKind28Timers[5]);
  return fighter;
}

void FighterKind28::SetupSequenceModes(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, fighter + offsetof(K, k4), kTimerKind);
  SetSequenceKindByte(g, fighter + offsetof(K, k5), kTimerKind);
}

void FighterKind28::ResetMembers(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  for (const OwnMember& m : kOwnMembers) {
    if (m.chord) {
      ClearSequenceWords(g, fighter + m.offset);
    } else {
      SequenceTimerReset(g, fighter + m.offset);
    }
  }
}

void FighterKind28::UpdateFrame(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  for (const OwnMember& m : kOwnMembers) {
    // Fetched again for each member, so a step works on the fighter's state as the member before
    // it left it.
    MemberStep s = MemberStepOf(g, fighter);
    if (m.chord) {
      StepSequenceRecordC(g, fighter + m.offset, s.input, s.step, s.gate);
    } else {
      StepSequenceRecordA(g, fighter + m.offset, s.input, s.step, s.gate);
    }
  }
}

void FighterKind28::OnSequenceEvent(Guest g, GuestAddr fighter, int32_t event, uint32_t argument) {
  ArmByCode(g, fighter, kKind28Arming, event, argument);
}

// Tries the moves in a fixed order and stops at the first that starts, returning 1: the grab, the
// K3 row, move B, then K0 to K2. With chordA and chordB both recorded and both gates open, left or
// right held gives the grab; with neither held, move B follows unless K3 starts first.
uint32_t FighterKind28::CheckSpecialInputs(Guest g, GuestAddr fighter) {
  constexpr uint32_t kHorizontal = Fighter::kInputLeft | Fighter::kInputRight;
  const K& k = g.ref<K>(fighter);
  auto held = [&] { return (g.u32(Fighter::InputWordAddress(g, fighter)) & kHorizontal) != 0; };
  if (GateOpen(g, fighter, kGateBox) && k.chordA.output.count > 0 && held()) {
    RegisterKind27GrabBox(g, fighter);
    // The chord is used up with the move, so one recorded input does not start it again at the
    // next check.
    ClearSequenceWords(g, fighter + offsetof(K, chordA));
    return 1;
  }
  if (TryWindowRows(g, fighter, kKind28MoveK3)) return 1;
  if (GateOpen(g, fighter, kGateB) && k.chordB.output.count > 0 && !held()) {
    Slot(g, fighter, kSlotMoveB);
    ClearSequenceWords(g, fighter + offsetof(K, chordB));
    return 1;
  }
  return TryWindowRows(g, fighter, kKind28MovesK0ToK2) ? 1 : 0;
}

// The k4 row is tried before the k5 row. Each names the same start slot for bit 1, bit 0 and
// neither, so the recorded bits do not change the move; only the k4 row sets restoreFacing.
uint32_t FighterKind28::TryStartSpecialMoveB(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind28ReleasesB) ? 1 : 0;
}

}  // namespace qf
