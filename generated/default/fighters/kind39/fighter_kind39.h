// FighterKind39, the class of fighter kind 39: a Fighter without members of its own; its
// constructor, init and one constant leaf. Main thread only; no locks.
#pragma once

#include <array>

#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/memberless_kind.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// clang-format off
inline constexpr auto kKind39Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind39::FighterKind39", .address = 0x82541178, .table = 0x821D6940, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
inline constexpr auto kKind39Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind39::Init", .address = 0x82541150, .record = 0x820168C0, .data = 0x821DB968},
});
inline constexpr auto kKind39Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind39::Return3", .address = 0x825411B8, .value = rex::ppc::Fixed16(3)},
});
// clang-format on

struct FighterKind39 : MemberlessKind<kKind39Constructors> {
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind39Inits, "FighterKind39::Init");
};
static_assert(kFighterKindClasses[39].bytes == sizeof(FighterKind39) &&
              kFighterKindClasses[39].constructor == FighterKind39::ConstructAddress);

inline constexpr rex::ClassTable kFighterKind39Class{
    .name = "FighterKind39",
    .image = FighterKind39::kVTable,
    .rows = kMemberlessKindSlots<FighterKind39::InitAddress>};

}  // namespace qf
