// FighterKind41, the class of fighter kind 41: a Fighter without members of its own; its
// constructor and init; the rest of its table is the image's. Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "fighters/kind_shapes/kind_classes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// clang-format off
inline constexpr auto kKind41Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind41::FighterKind41", .address = 0x825423F8, .table = 0x821E06D0, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
inline constexpr auto kKind41Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind41::Init", .address = 0x825423D0, .record = 0x82016980, .data = 0x821E5948},
});
// clang-format on

// 1,884 bytes: the Fighter.
struct FighterKind41 {
  Fighter base;

  static constexpr GuestAddr kVTable = kKind41Constructors[0].table;

  QF_STATIC_ROW_ROUTINE(Construct, KindConstruct, kKind41Constructors, 0);
  QF_STATIC_ROW_ROUTINE(Init, KindInit, kKind41Inits, 0);
};
static_assert(sizeof(FighterKind41) == 1884);
static_assert(kFighterKindClasses[41].bytes == sizeof(FighterKind41) &&
              kFighterKindClasses[41].constructor == FighterKind41::ConstructAddress);

inline constexpr rex::SlotRow kFighterKind41Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind41::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind41Class{
    .name = "FighterKind41", .image = FighterKind41::kVTable, .rows = kFighterKind41Slots};

}  // namespace qf
