// FighterKind54, the class of fighter kind 54: the kind-2 class with its own table, set-up and
// gauge-paid start (sequence 226 as command 42, which the inherited dispatch sends to slot 262).
// Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// 2,632 bytes: exactly the FighterKind02 object.
struct FighterKind54 {
  FighterKind02 base;

  static constexpr GuestAddr kVTable = 0x8217A8C0;
  static constexpr GuestAddr kKindRecord = 0x82015C00;
  static constexpr GuestAddr kAnimationTable = 0x8218D640;
  static constexpr int32_t kScale = 256;  // 1.0
  // The start's ratio under the rule option (image data).
  static constexpr GuestAddr kGaugeRatio = 0x8217A8BC;
  static constexpr uint32_t kGaugeCost = 16;

  // FighterKind02::Construct, then the class table; 0 when the base answers 0.
  QF_STATIC_ROUTINE(0x8253E020, GuestAddr, Construct, GuestAddr fighter);
  // The kind record, the data table and scale 1.0, then InitFighterBase.
  QF_STATIC_ROUTINE(0x8253DF08, void, Init, GuestAddr fighter);
};
static_assert(sizeof(FighterKind54) == sizeof(FighterKind02));

// clang-format off
inline constexpr auto kKind54Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind54::StartGaugeAction",
     .action = 226, .command = 42, .cost = FighterKind54::kGaugeCost, .ratio = FighterKind54::kGaugeRatio, .address = 0x8253DF30},
});
// clang-format on
static_assert(kKind54Starts.size() == 1 &&
              RowNamed(kKind54Starts, "FighterKind54::StartGaugeAction").address == 0x8253DF30);

// The image's table: kind 2's rows wherever the class does not replace them (kind 2's table is
// laid out at run time, so this table's words at the slots of kind 2's routines are bound here),
// over which the class answers the set-up after the factory (16, as the base's) and the base's
// gauge special slot.
inline constexpr auto kFighterKind54Slots = OverBaseRows(
    std::to_array<rex::SlotRow>({
        QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind54::InitAddress),
        QF_SLOT_ADDRESS(FighterKind02::kSlotStartGaugeSpecial,
                        RowNamed(kKind54Starts, "FighterKind54::StartGaugeAction").address),
    }),
    kFighterKind02Slots);
static_assert(DistinctSlots(kFighterKind54Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind54Class{
    .name = "FighterKind54", .image = FighterKind54::kVTable, .rows = kFighterKind54Slots};

}  // namespace qf
