// Function-table entries of the kind-14 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind14/fighter_kind14.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers, at compile time, the function records of the kind-14 fighter and its controller, and
// joins them with the entries generated from `kKind14Starts` into one list. The pointers to the
// two class tables stand in a list of their own.
inline constexpr auto kKind14Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind14::Init),
    QF_RAW_ENTRY(FighterKind14::DispatchCommandAddress, FighterKind14::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind14::RunShotMove),
    QF_ROUTINE_ENTRY(FighterKind14::ReturnMinus4Or5),
    QF_ROUTINE_ENTRY(FighterKind14::ArmSequence),
    QF_ROUTINE_ENTRY(ControllerKind37::Construct),
    QF_ROUTINE_ENTRY(FighterKind14::Construct),
    QF_RAW_ENTRY(FighterKind14::CallSlot84Address, FighterKind14::CallSlot84),
    QF_ROUTINE_ENTRY(FighterKind14::DeletingDestructor),
    QF_ROUTINE_ENTRY(FighterKind14::TransformTick),
    QF_ROUTINE_ENTRY(ControllerKind37::ChooseAttackA),
    QF_ROUTINE_ENTRY(ControllerKind37::ChooseAttackB),
});
// Adding or removing an entry above breaks the build here until this count is changed too.
static_assert(kKind14Routines.size() == 12);

// The routines above and the two starts: the kind's fourteen.
inline constexpr auto kKind14Functions =
    rex::JoinFunctionLists(kKind14Routines, KindStartEntries<kKind14Starts>());
// The twelve routines plus two starts give 14, so a third start would also fail here.
static_assert(kKind14Functions.size() == 14);

// The entries are pointers, so the tables are shared with their headers.
inline constexpr auto kKind14ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind14Class,
    &kControllerKind37Class,
});

}  // namespace qf
