// FighterKind33, the class of fighter kind 33 (its computer player is ControllerKind17). The class
// adds a cue slot, a flag byte and two sequence members after the Fighter base, its own commands
// 35 to 38, the pulses that swing its two scale words in opposite phase while some actions run,
// and the release of the commands its members hold. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// One pulse: the scale words +64 = base64 + sin(p) / d and +68 = base68 + sin(p - 512) / d
// (truncating), p the phase word +44 (1024 a turn), which then moves on by `step`.
struct Kind33PulseRow {
  const char* name;
  GuestAddr address;
  int32_t divisor;
  int32_t base64;
  int32_t base68;
  int32_t step;
};
void RunKind33Pulse(Guest g, GuestAddr fighter, const Kind33PulseRow& row);
template <const auto& Rows, size_t I>
struct Kind33Pulse {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static void Run(Guest g, GuestAddr fighter) { RunKind33Pulse(g, fighter, Rows[I]); }
};
inline constexpr auto kKind33Pulses = std::to_array<Kind33PulseRow>({
    {"FighterKind33::PulseScaleFast", 0x82547480, 128, 256, 256, 64},
    {"FighterKind33::PulseScaleMedium", 0x825474F8, 128, 256, 256, 32},
    {"FighterKind33::PulseScaleSlow", 0x82547570, 2048, 384, 128, 16},
});
static_assert([] {
  // Each speed comes round in a whole number of calls (16, 32 and 64).
  for (const Kind33PulseRow& r : kKind33Pulses) {
    if (1024 % r.step != 0 || r.divisor <= 0) return false;
  }
  return kKind33Pulses[0].step == 2 * kKind33Pulses[1].step &&
         kKind33Pulses[1].step == 2 * kKind33Pulses[2].step;
}());

// 2,172 bytes.
struct FighterKind33 {
  Fighter base;
  CueSlot cue;   // +1884
  uint8_t flag;  // +1896: 0 after construction
  uint8_t unused1897[3];
  SequenceTimer memberA;  // +1900: variant A
  SequenceTimer memberB;  // +2036: variant D

  static constexpr GuestAddr kVTable = 0x82212FE0;

  // The class's slots the held commands start.
  static constexpr uint32_t kSlotMemberABit0 = 261;
  static constexpr uint32_t kSlotMemberABit1 = 262;
  static constexpr uint32_t kSlotMemberB = 263;

  // Builds the class (its other routines' module): not built yet.
  QF_STATIC_FORWARDER(0x825477E8, GuestAddr, Construct, GuestAddr fighter);
  // Commands 35 to 38 to slots 257 to 260, every other to Fighter::DispatchCommand; a tail call on
  // the context.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x825473A0;
  // The pulses the update runs in actions 25, 26 and 101.
  QF_STATIC_ROW_ROUTINE(PulseScaleFast, Kind33Pulse, kKind33Pulses, 0);
  QF_STATIC_ROW_ROUTINE(PulseScaleMedium, Kind33Pulse, kKind33Pulses, 1);
  QF_STATIC_ROW_ROUTINE(PulseScaleSlow, Kind33Pulse, kKind33Pulses, 2);
  // 1 under the rule option, else 0.
  QF_STATIC_ROUTINE(0x82547770, uint32_t, OptionIsOn, GuestAddr fighter);
  // Member A (gate 0) by its bits, giving back its facing, else member B with bit 0x02 (gate 1):
  // 1 when a held command was carried out.
  QF_STATIC_ROUTINE(0x82548710, uint32_t, RunArmedSequence, GuestAddr fighter);
};
static_assert(offsetof(FighterKind33, cue) == 1884);
static_assert(offsetof(FighterKind33, flag) == 1896);
static_assert(offsetof(FighterKind33, memberA) == 1900);
static_assert(offsetof(FighterKind33, memberB) == 2036);
static_assert(sizeof(FighterKind33) == 2172);
static_assert(kFighterKindClasses[33].bytes == sizeof(FighterKind33) &&
              kFighterKindClasses[33].constructor == FighterKind33::ConstructAddress);

// Member A's bits (0x02 before 0x01; neither starts nothing, the facing comes back either way),
// then member B, which needs bit 0x02.
// clang-format off
inline constexpr auto kKind33Windows = std::to_array<WindowRow>({
    {.gate = 0, .member = offsetof(FighterKind33, memberA), .start_bit1 = FighterKind33::kSlotMemberABit1, .start_bit0 = FighterKind33::kSlotMemberABit0, .start_none = WindowRow::kNoStart, .restore_facing = true},
    {.gate = 1, .member = offsetof(FighterKind33, memberB), .start_bit1 = FighterKind33::kSlotMemberB, .start_bit0 = WindowRow::kNoStart, .start_none = WindowRow::kNoStart, .restore_facing = false, .needs = 0x02},
});
// clang-format on

inline constexpr rex::SlotRow kFighterKind33Slots[] = {
    QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind33::DispatchCommandAddress),
};
inline constexpr rex::ClassTable kFighterKind33Class{
    .name = "FighterKind33", .image = FighterKind33::kVTable, .rows = kFighterKind33Slots};

}  // namespace qf
