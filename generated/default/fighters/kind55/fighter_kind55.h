// FighterKind55, the class of fighter kind 55: a destructible fixture without members of its own.
// It stays pinned where its init left it while gauge A is not negative, is drawn in layer 0,
// smokes and throws sparks the more often the more it is damaged, and once its gauge is negative
// (with a reaction pending) plays its destruction: sparks, an explosion attack and a flash, and
// the fighter removed when the sequence ends. Main thread only; no locks.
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
inline constexpr auto kKind55Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind55::FighterKind55", .address = 0x8256D420, .table = 0x82322C18, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
inline constexpr KindInitRow kKind55Init = {.name = "FighterKind55::Init", .address = 0x8256D468, .record = 0x82016CE0, .data = 0x82327D68};
// clang-format on

// 1,884 bytes: the Fighter. Its anchor is the ActorRecord's +176 and +184.
struct FighterKind55 {
  Fighter base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind55Constructors, "FighterKind55::FighterKind55").table;
  static constexpr uint8_t kDestructionCommand = 17;  // sent by the common dispatch to slot 45
  static constexpr uint32_t kSlotUpdateDestruction = 45;
  static constexpr int32_t kDestructionSequence = 114;
  static constexpr uint8_t kExplosionTeam = 254;  // belongs to no fighter team

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind55Constructors,
                      "FighterKind55::FighterKind55");
  // The row, then the anchor taken from the position InitFighterBase leaves.
  QF_STATIC_ROUTINE(0x8256D468, void, Init, GuestAddr fighter);
  // The command step (slot 256) until it answers, then the smoke and sparks of the damage.
  QF_STATIC_ROUTINE(0x8256D4C8, void, RunFrame, GuestAddr fighter);
  // The team taken again from +222, the pin while gauge A is not negative, and the destruction's
  // start once it is negative while a reaction is pending.
  QF_STATIC_ROUTINE(0x8256D6F8, void, HoldAnchorOrFall, GuestAddr fighter);
  // Draw layer 0, then Fighter::PrepareSpriteDraw.
  QF_STATIC_ROUTINE(0x8256D798, void, DrawInLayer0, GuestAddr fighter);
  // The destruction's frame: sparks every fourth tick of step 0, the explosion on entering step
  // 1, the fighter finished when the sequence ends. Answers 1.
  QF_STATIC_ROUTINE(0x8256D7A8, uint32_t, UpdateDestruction, GuestAddr fighter);
};
static_assert(sizeof(FighterKind55) == 1884);
static_assert(kKind55Init.address == FighterKind55::InitAddress);
static_assert(kFighterKindClasses[55].bytes == sizeof(FighterKind55) &&
              kFighterKindClasses[55].constructor == FighterKind55::ConstructAddress);

// The set-up after the factory (16, chosen as the other kinds') and the destruction's slot.
inline constexpr rex::SlotRow kFighterKind55Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind55::InitAddress),
    QF_SLOT_ADDRESS(FighterKind55::kSlotUpdateDestruction, FighterKind55::UpdateDestructionAddress),
};
inline constexpr rex::ClassTable kFighterKind55Class{
    .name = "FighterKind55", .image = FighterKind55::kVTable, .rows = kFighterKind55Slots};

}  // namespace qf
