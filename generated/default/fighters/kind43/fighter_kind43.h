// FighterKind43, the class of fighter kind 43: a Fighter without members of its own; its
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
inline constexpr auto kKind43Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind43::FighterKind43", .address = 0x82542650, .table = 0x821EA848, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
inline constexpr auto kKind43Inits = std::to_array<KindInitRow>({
    {.name = "FighterKind43::Init", .address = 0x82542628, .record = 0x82016A40, .data = 0x821EF928},
});
inline constexpr auto kKind43Leaves = std::to_array<KindLeafRow>({
    {.name = "FighterKind43::ReturnTwoAndHalf", .address = 0x82542690, .value = rex::ppc::Fixed16(2.5)},
});
// clang-format on

struct FighterKind43 : MemberlessKind<kKind43Constructors> {
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind43Inits, "FighterKind43::Init");
};
static_assert(kFighterKindClasses[43].bytes == sizeof(FighterKind43) &&
              kFighterKindClasses[43].constructor == FighterKind43::ConstructAddress);

inline constexpr rex::ClassTable kFighterKind43Class{
    .name = "FighterKind43",
    .image = FighterKind43::kVTable,
    .rows = kMemberlessKindSlots<FighterKind43::InitAddress>};

}  // namespace qf
