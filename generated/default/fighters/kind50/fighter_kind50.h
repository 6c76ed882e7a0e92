// FighterKind50, the class of fighter kind 50: a Fighter without members of its own whose kind
// record and frame table (image data) make the character; its init puts the sprite in layer 6
// without glow or shadow. Main thread only; no locks.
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
inline constexpr auto kKind50Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind50::FighterKind50", .address = 0x8256D380, .table = 0x8231D008, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
inline constexpr KindInitRow kKind50Init = {.name = "FighterKind50::Init", .address = 0x8256D3C0, .record = 0x82016E00, .data = 0x82322C08};
// clang-format on

struct FighterKind50 {
  Fighter base;

  static constexpr GuestAddr kVTable = kKind50Constructors[0].table;
  static constexpr uint32_t kSpriteLayer = 6;

  QF_STATIC_ROW_ROUTINE(Construct, KindConstruct, kKind50Constructors, 0);
  // The row, then (after InitFighterBase, so that they outlast its reset) the sprite's shadow and
  // glow off and its layer 6.
  QF_STATIC_ROUTINE(0x8256D3C0, void, Init, GuestAddr fighter);
};
static_assert(sizeof(FighterKind50) == 1884);
static_assert(kKind50Init.address == FighterKind50::InitAddress);
static_assert(kFighterKindClasses[50].bytes == sizeof(FighterKind50) &&
              kFighterKindClasses[50].constructor == FighterKind50::ConstructAddress);

inline constexpr rex::SlotRow kFighterKind50Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind50::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind50Class{
    .name = "FighterKind50", .image = FighterKind50::kVTable, .rows = kFighterKind50Slots};

}  // namespace qf
