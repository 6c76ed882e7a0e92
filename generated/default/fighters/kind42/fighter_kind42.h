// FighterKind42, the class of fighter kind 42: a Fighter without members of its own, with a hop
// (its start and the tick that carries it along its arc to the ground). Its file holds no command
// dispatch: which slot leads command 35 to the hop's tick is the image's table. Main thread only;
// no locks.
#pragma once

#include <array>
#include <cstdint>

#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

inline constexpr uint8_t kKind42HopCommand = 35;

// clang-format off
inline constexpr auto kKind42Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind42::FighterKind42", .address = 0x825425E8, .table = 0x821E5958, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
inline constexpr auto kKind42Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind42::Init", .address = 0x82542438, .record = 0x820169E0, .data = 0x821EA838},
});
inline constexpr auto kKind42Starts = std::to_array<KindStartRow>({
    {.name = "FighterKind42::StartHop", .hooks = start::kBeforeAndAfter, .action = 160, .command = kKind42HopCommand,
     .stores = {{{start::kVelX, Fixed16(4)}, {start::kVelY, Fixed16(-2.5)}, {start::kAccY, Fixed16(0.125)}}}, .address = 0x82542530, .afterWithArgs = true,
     .afterArgs = {Fixed16(-2.5), Fixed16(4), 0}},
});
// clang-format on
static_assert(RowNamed(kKind42Starts, "FighterKind42::StartHop").afterArgs[0] ==
                  RowNamed(kKind42Starts, "FighterKind42::StartHop").stores[1].value &&
              RowNamed(kKind42Starts, "FighterKind42::StartHop").afterArgs[1] ==
                  RowNamed(kKind42Starts, "FighterKind42::StartHop").stores[0].value);

// 1,884 bytes: the Fighter.
struct FighterKind42 {
  Fighter base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind42Constructors, "FighterKind42::FighterKind42").table;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind42Constructors,
                      "FighterKind42::FighterKind42");
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind42Inits, "FighterKind42::Init");
  QF_STATIC_NAMED_ROW(StartHop, KindStart, kKind42Starts, "FighterKind42::StartHop");
  // Still on animation frame 0 (1); then the landing hop: 1 in the air, 0 on landing.
  QF_STATIC_ROUTINE(0x82542460, uint32_t, HopTick, GuestAddr fighter);
};
static_assert(sizeof(FighterKind42) == 1884);
static_assert(kFighterKindClasses[42].bytes == sizeof(FighterKind42) &&
              kFighterKindClasses[42].constructor == FighterKind42::ConstructAddress);

inline constexpr rex::SlotRow kFighterKind42Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind42::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind42Class{
    .name = "FighterKind42", .image = FighterKind42::kVTable, .rows = kFighterKind42Slots};

}  // namespace qf
