// FighterKind12, the class of fighter kind 12: a Fighter without members of its own whose kind
// record and frame table (image data) make the character, and one method that runs the common
// command dispatch. Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// clang-format off
inline constexpr auto kKind12Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind12::FighterKind12", .address = 0x8256D310, .table = 0x82317760, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
inline constexpr auto kKind12Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind12::Init", .address = 0x8256D350, .record = 0x82016C20, .data = 0x8231CFF8},
});
// clang-format on

struct FighterKind12 {
  Fighter base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind12Constructors, "FighterKind12::FighterKind12").table;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind12Constructors,
                      "FighterKind12::FighterKind12");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind12Inits, "FighterKind12::Init");
  // Fighter::DispatchCommand as a tail call on the context (its slot is the image table's).
  static void RunCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr RunCommandAddress = 0x8256D378;
};
static_assert(sizeof(FighterKind12) == 1884);
static_assert(kFighterKindClasses[12].bytes == sizeof(FighterKind12) &&
              kFighterKindClasses[12].constructor == FighterKind12::ConstructAddress);

inline constexpr rex::SlotRow kFighterKind12Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind12::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind12Class{
    .name = "FighterKind12", .image = FighterKind12::kVTable, .rows = kFighterKind12Slots};

}  // namespace qf
