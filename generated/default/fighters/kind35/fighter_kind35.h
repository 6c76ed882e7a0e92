// FighterKind35, the class of fighter kind 35: a Fighter without members of its own, whose table
// holds its init, two starts that continue into the common starts of actions 161 and 169, and
// five constant leaves (two of which stage tables also hold). Its computer player is
// ControllerKind07 (controller_kind07.h). Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "fighters/kind_shapes/kind_classes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// clang-format off
inline constexpr auto kKind35Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind35::FighterKind35", .address = 0x825409A8, .table = 0x821CD7E8, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
inline constexpr auto kKind35Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind35::Init", .address = 0x82540A20, .record = 0x820166E0, .data = 0x821D6930},
});
inline constexpr auto kKind35Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind35::ReturnMinus3", .address = 0x825409F8, .value = rex::ppc::Fixed16(-3)},
    {.name = "FighterKind35::ReturnMinus32", .address = 0x82540A00, .value = -32},
    {.name = "FighterKind35::Return48", .address = 0x82540A08, .value = 48},
    {.name = "FighterKind35::Return16", .address = 0x82540A10, .value = 16},
    {.name = "FighterKind35::Return32", .address = 0x82540A18, .value = 32},
});
// clang-format on

// 1,884 bytes: the Fighter.
struct FighterKind35 {
  Fighter base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind35Constructors, "FighterKind35::FighterKind35").table;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind35Constructors,
                      "FighterKind35::FighterKind35");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind35Inits, "FighterKind35::Init");
  // Fighter::StartAction161 and Fighter::StartAction169 as tail calls: every register as the
  // caller left it, their answer (1) the answer.
  static void StartAction161(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr StartAction161Address = 0x825409E8;
  static void StartAction16(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr StartAction16Address = 0x825409F0;
};
static_assert(sizeof(FighterKind35) == 1884);
static_assert(kFighterKindClasses[35].bytes == sizeof(FighterKind35) &&
              kFighterKindClasses[35].constructor == FighterKind35::ConstructAddress);

inline constexpr rex::SlotRow kFighterKind35Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind35::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind35Class{
    .name = "FighterKind35", .image = FighterKind35::kVTable, .rows = kFighterKind35Slots};

}  // namespace qf
