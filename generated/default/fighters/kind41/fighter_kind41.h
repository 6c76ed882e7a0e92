// FighterKind41, the class of fighter kind 41: a Fighter without members of its own; its
// constructor and init; the rest of its table is the image's. Main thread only; no locks.
#pragma once

#include <array>

#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/memberless_kind.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/routine.h"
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

struct FighterKind41 : MemberlessKind<kKind41Constructors> {
  QF_STATIC_NAMED_ROW(Init, KindInit, kKind41Inits, "FighterKind41::Init");
};
static_assert(kFighterKindClasses[41].bytes == sizeof(FighterKind41) &&
              kFighterKindClasses[41].constructor == FighterKind41::ConstructAddress);

inline constexpr rex::ClassTable kFighterKind41Class{
    .name = "FighterKind41",
    .image = FighterKind41::kVTable,
    .rows = kMemberlessKindSlots<FighterKind41::InitAddress>};

}  // namespace qf
