// FighterKind34, the class of fighter kind 34: a kind-6 character (its chord record at +1884
// included) under its own table, whose init installs kind 34's records. It adds no members and no
// other code. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fighters/kind06/fighter_kind06.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// clang-format off
inline constexpr auto kKind34Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind34::FighterKind34", .address = 0x8256CDA0, .table = 0x822E49D0, .bytes = sizeof(FighterKind06), .base = &FighterKind06::Construct},
});
inline constexpr auto kKind34Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind34::Init", .address = 0x8256CD78, .record = 0x82016860, .data = 0x8230BD88},
});
// clang-format on

// 1,960 bytes: the kind-6 fighter.
struct FighterKind34 {
  FighterKind06 base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind34Constructors, "FighterKind34::FighterKind34").table;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind34Constructors,
                      "FighterKind34::FighterKind34");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind34Inits, "FighterKind34::Init");
};
static_assert(sizeof(FighterKind34) == 1960);
static_assert(kFighterKindClasses[34].bytes == sizeof(FighterKind34) &&
              kFighterKindClasses[34].constructor == FighterKind34::ConstructAddress);

// Kind 6's rows, the set-up after the factory (16) answered by kind 34's init.
inline constexpr auto kFighterKind34Slots = [] {
  std::array<rex::SlotRow, std::size(kFighterKind06Slots)> rows{};
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i] = kFighterKind06Slots[i].slot == Fighter::kSlotSpawned
                  ? QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind34::InitAddress)
                  : kFighterKind06Slots[i];
  }
  return rows;
}();
static_assert(DistinctSlots(kFighterKind34Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind34Class{
    .name = "FighterKind34", .image = FighterKind34::kVTable, .rows = kFighterKind34Slots};

}  // namespace qf
