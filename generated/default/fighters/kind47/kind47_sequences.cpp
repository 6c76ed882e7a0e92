/*
 * Arms, advances, resets and reads the input records through which the fighter recognises button
 * sequences. A request code picks a record and a mask from the arming table, the step routine then
 * feeds the same input to the five records, and the follow-up check spends the two windows at
 * gates 4 and 5. The state lives in the fighter's own members, while the tables hold offsets into
 * them. The kind byte written by the configuration decides which masks sequenceC accepts, so it
 * has to be in place before codes 104 to 106 are requested.
 */
#include "quillfang_pch.h"

#include <array>

#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind_shapes/kind_shapes.h"

namespace qf {

namespace {

using K = FighterKind47;
using A = ArmingRow;

// clang-format off
constexpr auto kKind47Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = A::kTimer, .offset = offsetof(K, followUpWindowA), .mask = 256},
    {.code = 101, .member = A::kTimer, .offset = offsetof(K, followUpWindowA), .mask = 512},
    {.code = 102, .member = A::kTimer, .offset = offsetof(K, sequenceB), .mask = 512},
    {.code = 103, .member = A::kChordRecord, .offset = offsetof(K, counterRecord), .mask = 0},
    // Kind byte 2 takes 256 and 512 and refuses 4096: code 106 arms nothing.
    {.code = 104, .member = A::kTimer, .offset = offsetof(K, sequenceC), .mask = 256},
    {.code = 105, .member = A::kTimer, .offset = offsetof(K, sequenceC), .mask = 512},
    {.code = 106, .member = A::kTimer, .offset = offsetof(K, sequenceC), .mask = 4096},
    {.code = 200, .member = A::kTimer, .offset = offsetof(K, followUpWindowB), .mask = 256},
    {.code = 201, .member = A::kTimer, .offset = offsetof(K, followUpWindowB), .mask = 512},
});
// clang-format on
static_assert(kKind47Arming.size() == 9);

// The follow-up windows at gates 4 and 5: the bit-1 follow-up unless used, else the bit-0 one
// unless used, each marking its use in flagWord; a window that starts nothing is consumed and the
// next tried.
// clang-format off
constexpr auto kWindows = std::to_array<WindowRow>({
    {.gate = 4, .member = offsetof(K, followUpWindowA), .startBit1 = K::kSlotFollowUpA2, .startBit0 = K::kSlotFollowUpA1, .restoreFacing = true,
     .flagBit1 = 1, .flagBit0 = 0, .passUnstarted = true},
    {.gate = 5, .member = offsetof(K, followUpWindowB), .startBit1 = K::kSlotFollowUpB2, .startBit0 = K::kSlotFollowUpB1, .flagBit1 = 3, .flagBit0 = 2,
     .passUnstarted = true},
});
// clang-format on

}  // namespace

// Several codes may share a record and differ in the mask alone: 100 and 101 both reach
// followUpWindowA, with 256 and 512.
void FighterKind47::RequestInputSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind47Arming, code, value);
}

void FighterKind47::StepSequences(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  // Taken once, after the base update, so that the five records judge the same input, step and
  // gate.
  auto [input, step, gate] = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::followUpWindowA), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::sequenceB), input, step, gate);
  // The chord record needs the C stepper; this choice has to agree with its kChordRecord row in
  // the arming table.
  StepSequenceRecordC(g, AddrOf(fighter, &K::counterRecord), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::sequenceC), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::followUpWindowB), input, step, gate);
}

uint32_t FighterKind47::TryFollowUps(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kWindows) ? 1 : 0;
}

void FighterKind47::ResetSequences(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  SequenceTimerReset(g, AddrOf(fighter, &K::followUpWindowA));
  SequenceTimerReset(g, AddrOf(fighter, &K::sequenceB));
  // The chord record is cleared as plain words, where the other four take a timer reset.
  ClearSequenceWords(g, AddrOf(fighter, &K::counterRecord));
  SequenceTimerReset(g, AddrOf(fighter, &K::sequenceC));
  SequenceTimerReset(g, AddrOf(fighter, &K::followUpWindowB));
}

void FighterKind47::ConfigureSequences(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, AddrOf(fighter, &K::sequenceC), 2);
}

}  // namespace qf
