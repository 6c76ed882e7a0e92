// FighterKind50, the class of fighter kind 50: a Fighter without members of its own whose kind
// record and frame table (image data) make the character; its init puts the sprite in layer 6
// without glow or shadow. Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/memberless_kind.h"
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

struct FighterKind50 : MemberlessKind<kKind50Constructors> {
  static constexpr uint32_t kSpriteLayer = 6;

  // The row, then (after InitFighterBase, so that they outlast its reset) the sprite's shadow and
  // glow off and its layer 6.
  QF_STATIC_ROUTINE(0x8256D3C0, void, Init, GuestAddr fighter);
};
static_assert(kKind50Init.address == FighterKind50::InitAddress);
static_assert(kFighterKindClasses[50].bytes == sizeof(FighterKind50) &&
              kFighterKindClasses[50].constructor == FighterKind50::ConstructAddress);

inline constexpr rex::ClassTable kFighterKind50Class{
    .name = "FighterKind50",
    .image = FighterKind50::kVTable,
    .rows = kMemberlessKindSlots<FighterKind50::InitAddress>};

}  // namespace qf
