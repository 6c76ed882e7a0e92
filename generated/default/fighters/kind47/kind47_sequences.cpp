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
    {.code = 100, .member = A::kTimer, .offset = offsetof(K, followUpWindowA), .mask = 256, .ruled_offset = 0},
    {.code = 101, .member = A::kTimer, .offset = offsetof(K, followUpWindowA), .mask = 512, .ruled_offset = 0},
    {.code = 102, .member = A::kTimer, .offset = offsetof(K, sequenceB), .mask = 512, .ruled_offset = 0},
    {.code = 103, .member = A::kChordRecord, .offset = offsetof(K, counterRecord), .mask = 0, .ruled_offset = 0},
    // Kind byte 2 takes 256 and 512 and refuses 4096: code 106 arms nothing.
    {.code = 104, .member = A::kTimer, .offset = offsetof(K, sequenceC), .mask = 256, .ruled_offset = 0},
    {.code = 105, .member = A::kTimer, .offset = offsetof(K, sequenceC), .mask = 512, .ruled_offset = 0},
    {.code = 106, .member = A::kTimer, .offset = offsetof(K, sequenceC), .mask = 4096, .ruled_offset = 0},
    {.code = 200, .member = A::kTimer, .offset = offsetof(K, followUpWindowB), .mask = 256, .ruled_offset = 0},
    {.code = 201, .member = A::kTimer, .offset = offsetof(K, followUpWindowB), .mask = 512, .ruled_offset = 0},
});
// clang-format on
static_assert(kKind47Arming.size() == 9);

constexpr uint8_t kChoice0 = 1;  // input bit 256
constexpr uint8_t kChoice1 = 2;  // input bit 512

// One follow-up window: the bit-1 follow-up unless used, else the bit-0 one unless used, each
// marking its use in flagWord; the window is consumed whether or not one started.
struct Window {
  uint32_t gate;
  size_t member;
  uint32_t start1, used1;  // choice bit 1
  uint32_t start0, used0;  // choice bit 0
  bool restore_facing;
};
constexpr std::array<Window, 2> kWindows = {{
    {4, offsetof(K, followUpWindowA), K::kSlotFollowUpA2, 1, K::kSlotFollowUpA1, 0, true},
    {5, offsetof(K, followUpWindowB), K::kSlotFollowUpB2, 3, K::kSlotFollowUpB1, 2, false},
}};

bool TryWindow(Guest g, GuestAddr fighter, const Window& w) {
  GuestAddr member = fighter + w.member;
  if (!GateOpen(g, fighter, w.gate) || g.ref<SequenceTimer>(member).output.count <= 0) {
    return false;
  }
  uint8_t bits = g.ref<SequenceTimer>(member).buttonFlags;
  uint32_t start = 0, used = 0;
  if ((bits & kChoice1) && Fighter::TestFlag1860(g, fighter, w.used1) == 0) {
    start = w.start1;
    used = w.used1;
  } else if ((bits & kChoice0) && Fighter::TestFlag1860(g, fighter, w.used0) == 0) {
    start = w.start0;
    used = w.used0;
  }
  if (start == 0) {
    SequenceTimerReset(g, member);
    return false;
  }
  Slot(g, fighter, start);
  Fighter::SetFlag1860(g, fighter, used, 1);
  if (w.restore_facing) {
    g.ref<Fighter>(fighter).object.body.facing = g.ref<SequenceTimer>(member).outputSide;
  }
  SequenceTimerReset(g, member);
  return true;
}

}  // namespace

void FighterKind47::RequestInputSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind47Arming, code, value);
}

void FighterKind47::StepSequences(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  auto [input, step, gate] = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::followUpWindowA), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::sequenceB), input, step, gate);
  StepSequenceRecordC(g, AddrOf(fighter, &K::counterRecord), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::sequenceC), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::followUpWindowB), input, step, gate);
}

uint32_t FighterKind47::TryFollowUps(Guest g, GuestAddr fighter) {
  for (const Window& w : kWindows) {
    if (TryWindow(g, fighter, w)) return 1;
  }
  return 0;
}

void FighterKind47::ResetSequences(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  SequenceTimerReset(g, AddrOf(fighter, &K::followUpWindowA));
  SequenceTimerReset(g, AddrOf(fighter, &K::sequenceB));
  ClearSequenceWords(g, AddrOf(fighter, &K::counterRecord));
  SequenceTimerReset(g, AddrOf(fighter, &K::sequenceC));
  SequenceTimerReset(g, AddrOf(fighter, &K::followUpWindowB));
}

void FighterKind47::ConfigureSequences(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, AddrOf(fighter, &K::sequenceC), 2);
}

}  // namespace qf
