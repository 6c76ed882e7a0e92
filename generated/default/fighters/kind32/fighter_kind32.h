// FighterKind32, the class of fighter kind 32: a Fighter without members or code of its own; its
// kind record and frame table (image data) make the character. Main thread only; no locks.
#pragma once

#include <array>

#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/memberless_kind.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// clang-format off
inline constexpr auto kKind32Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind32::FighterKind32", .address = 0x8256CDE0, .table = 0x8230BD98, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
inline constexpr auto kKind32Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind32::Init", .address = 0x8256CE20, .record = 0x82016C80, .data = 0x82310438},
});
// clang-format on

struct FighterKind32 : MemberlessKind<kKind32Constructors> {
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind32Inits, "FighterKind32::Init");
};
static_assert(kFighterKindClasses[32].bytes == sizeof(FighterKind32) &&
              kFighterKindClasses[32].constructor == FighterKind32::ConstructAddress);

inline constexpr rex::ClassTable kFighterKind32Class{
    .name = "FighterKind32",
    .image = FighterKind32::kVTable,
    .rows = kMemberlessKindSlots<FighterKind32::InitAddress>};

}  // namespace qf
