#include "quillfang_pch.h"

#include <array>

#include "core/records/game_state.h"
#include "fighters/kind04/fighter_kind04.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"

namespace qf {

using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind04;
using A = ArmingRow;
using W = WindowRow;

constexpr uint32_t kD0 = offsetof(K, directionD0);
constexpr uint32_t kD1 = offsetof(K, directionD1);

// clang-format off
constexpr auto kKind04Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = A::kPressRecord, .offset = kD0, .mask = 0, .ruledOffset = kD1, .alternateByValue = true},
    {.code = 101, .member = A::kTimer, .offset = Kind04Timer(0), .mask = 256},
    {.code = 102, .member = A::kTimer, .offset = Kind04Timer(0), .mask = 512},
    {.code = 103, .member = A::kTimer, .offset = Kind04Timer(1), .mask = 256},
    {.code = 104, .member = A::kTimer, .offset = Kind04Timer(1), .mask = 512},
    {.code = 105, .member = A::kTimer, .offset = Kind04Timer(2), .mask = 256},
    {.code = 106, .member = A::kTimer, .offset = Kind04Timer(2), .mask = 512},
    {.code = 200, .member = A::kTimer, .offset = Kind04Timer(3), .mask = 256},
    {.code = 201, .member = A::kTimer, .offset = Kind04Timer(3), .mask = 512},
    {.code = 202, .member = A::kTimer, .offset = Kind04Timer(4), .mask = 256, .ruledOffset = Kind04Timer(5)},
    {.code = 203, .member = A::kTimer, .offset = Kind04Timer(4), .mask = 512, .ruledOffset = Kind04Timer(5)},
    {.code = 300, .member = A::kTimer, .offset = Kind04Timer(6), .mask = 1024},
    {.code = 301, .member = A::kTimer, .offset = Kind04Timer(7), .mask = 1024},
    {.code = 302, .member = A::kTimer, .offset = Kind04Timer(8), .mask = 1024},
    {.code = 303, .member = A::kTimer, .offset = Kind04Timer(9), .mask = 1024},
});
// clang-format on
static_assert(kKind04Arming.size() == 15);
static_assert([] {
  for (const ArmingRow& r : kKind04Arming) {
    // 101 .. 106 arm T0 .. T2 and 200 .. 201 T3 with 256 on the odd codes, 512 on the even; the
    // late codes 300 .. 303 T6 .. T9 with 1024.
    if (r.code > 100 && r.code < 200 &&
        (r.offset != Kind04Timer(uint32_t(r.code - 101) / 2) ||
         r.mask != (r.code % 2 ? 256u : 512u))) {
      return false;
    }
    if (r.code >= 300 && (r.offset != Kind04Timer(uint32_t(r.code - 294)) || r.mask != 1024)) {
      return false;
    }
  }
  return true;
}());

// T0, T1 and T2 in the order tried, each by its gate, its variant bits and whether the facing
// the window stored comes back; a window without a variant bit is consumed all the same.
// clang-format off
constexpr auto kEarlyWindows = std::to_array<WindowRow>({
    {.gate = 3, .member = Kind04Timer(0), .startBit1 = K::kSlotT0Bit1, .startBit0 = K::kSlotT0Bit0},
    {.gate = 0, .member = Kind04Timer(1), .startBit1 = K::kSlotT1Bit1, .startBit0 = K::kSlotT1Bit0},
    {.gate = 1, .member = Kind04Timer(2), .startBit1 = K::kSlotT2Bit1, .startBit0 = K::kSlotT2Bit0, .restoreFacing = true},
});
// clang-format on
// T7, T6, T8 and T9 in the order tried: one follow-up each, whatever bits the window saw.
constexpr WindowRow Late(uint32_t timer, bool facing) {
  uint32_t start = K::kSlotLateT6 + timer - 6;
  return {.gate = K::kFirstLateGate + timer - 6,
          .member = Kind04Timer(timer),
          .startBit1 = start,
          .startBit0 = start,
          .startNone = start,
          .restoreFacing = facing};
}
// clang-format off
constexpr auto kLateWindows = std::to_array<WindowRow>({
    Late(7, true),
    Late(6, true),
    Late(8, false),
    Late(9, false),
});
// clang-format on
static_assert(kLateWindows[0].gate == 8 && kLateWindows[1].gate == 7 &&
              kLateWindows[3].startNone == K::kSlotLateT9);

// The variants of T3 and of T4/T5: the button bit the window saw, the gate that lets it fire, its
// follow-up and the one-shot flag of +1860 it sets. Bit 0x02 is tried first.
struct FlaggedVariant {
  uint8_t bits;
  uint32_t gate;
  uint32_t start;
  uint32_t flag;
};
constexpr uint32_t kMiddleGate = 4;
constexpr FlaggedVariant kT3Variants[] = {
    {.bits = 0x02, .gate = 6, .start = K::kSlotT3Bit1, .flag = 1},
    {.bits = 0x01, .gate = 5, .start = K::kSlotT3Bit0, .flag = 0},
};
constexpr FlaggedVariant kMiddleVariants[] = {
    {.bits = 0x02, .gate = kMiddleGate, .start = K::kSlotMiddleBit1, .flag = 3},
    {.bits = 0x01, .gate = kMiddleGate, .start = K::kSlotMiddleBit0, .flag = 2},
};

bool Open(Guest g, GuestAddr member) {
  return g.ref<SequenceTimer>(member).output.count > 0;
}

// The first variant whose bit the window saw, whose gate is open (asked only for T3's, which
// differ) and whose flag reads clear fires; true when one did.
bool FireVariant(Guest g, GuestAddr fighter, GuestAddr member,
                 std::span<const FlaggedVariant> variants, bool ask_gate) {
  uint8_t bits = g.ref<SequenceTimer>(member).buttonFlags;
  for (const FlaggedVariant& v : variants) {
    if (ask_gate && !GateOpen(g, fighter, v.gate)) continue;
    if ((bits & v.bits) == 0 || Fighter::TestFlag1860(g, fighter, v.flag) != 0) continue;
    Slot(g, fighter, v.start);
    Fighter::SetFlag1860(g, fighter, v.flag, 1);
    return true;
  }
  return false;
}

}  // namespace

void FighterKind04::ResetSequenceCounter(Guest g, GuestAddr fighter, int32_t selector,
                                         uint32_t facing) {
  ArmByCode(g, fighter, kKind04Arming, selector, facing);
}

void FighterKind04::UpdateTimersOrLinked(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  StepKindMembers(g, fighter, kKind04Members);
}

uint32_t FighterKind04::CheckDashAndEarlySequences(Guest g, GuestAddr fighter) {
  constexpr uint32_t kDashGate = 2;
  if (GateOpen(g, fighter, kDashGate)) {
    for (auto [record, facing] : {std::pair{kD0, uint8_t(0)}, std::pair{kD1, uint8_t(1)}}) {
      if (g.ref<MultiPressRecord>(fighter + record).output.count <= 0) continue;
      Slot(g, fighter, kSlotDash);
      g.ref<Fighter>(fighter).object.body.facing = facing;
      LatchRecordInit(g, fighter + record);
      return 1;
    }
  }
  return TryWindowRows(g, fighter, kEarlyWindows) ? 1 : 0;
}

uint32_t FighterKind04::CheckMiddleSequences(Guest g, GuestAddr fighter) {
  GuestAddr t3 = fighter + Kind04Timer(3);
  if (Open(g, t3)) {
    bool fired = FireVariant(g, fighter, t3, kT3Variants, true);
    SequenceTimerReset(g, t3);
    if (fired) return 1;
  }
  if (!GateOpen(g, fighter, kMiddleGate)) return 0;
  // The member is chosen now, by the rule option as it stands.
  GuestAddr m = fighter + Kind04Timer(GameRuleFlagActive(g) ? 5 : 4);
  if (!Open(g, m)) return 0;
  bool fired = FireVariant(g, fighter, m, kMiddleVariants, false);
  if (fired) g.ref<Fighter>(fighter).object.body.facing = g.ref<SequenceTimer>(m).outputSide;
  SequenceTimerReset(g, m);
  return fired ? 1 : 0;
}

uint32_t FighterKind04::CheckLateSequences(Guest g, GuestAddr fighter) {
  constexpr uint32_t kOptionSet = 3;
  constexpr int32_t kSelectorRise = 0x5800;  // 88.0 at scale 1.0
  if (TryWindowRows(g, fighter, kLateWindows)) return 1;
  uint32_t button = GameRuleFlagActive(g) ? 0x800u : 0x400u;
  if ((g.ref<Fighter>(fighter).input.pad.pressed & button) == 0) return 0;
  Slot(g, fighter, kSlotOptionEntry);
  int32_t sy = g.ref<Fighter>(fighter).object.body.scaleY;
  CreateEffectC31(g, fighter, 0, SubW(0, MulW(sy, kSelectorRise)), 0, kOptionSet);
  return 1;
}

}  // namespace qf
