// Function-table entries of the kind-46 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind46/fighter_kind46.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Lists the kind's routines for lookup by address and joins them with the entries made from the
// start rows. DispatchCommand and CallSlot82 work on the raw register context, so they go in as
// raw entries with their addresses given. The list is not in address order: the two ChooseAttack
// routines stand before the window checks, which have lower addresses.
inline constexpr auto kKind46Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind46::Init),
    QF_RAW_ENTRY(FighterKind46::DispatchCommandAddress, FighterKind46::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind46::BurstTick),
    QF_ROUTINE_ENTRY(FighterKind46::DashTick),
    QF_ROUTINE_ENTRY(FighterKind46::ArmSpecialWindow),
    QF_ROUTINE_ENTRY(FighterKind46::ConfigureWindows),
    QF_ROUTINE_ENTRY(ControllerKind35::Construct),
    QF_ROUTINE_ENTRY(FighterKind46::Construct),
    QF_RAW_ENTRY(FighterKind46::CallSlot82Address, FighterKind46::CallSlot82),
    QF_ROUTINE_ENTRY(FighterKind46::StrikeStep),
    QF_ROUTINE_ENTRY(FighterKind46::UpdateTimersOrLinked),
    QF_ROUTINE_ENTRY(ControllerKind35::ChooseAttackA),
    QF_ROUTINE_ENTRY(ControllerKind35::ChooseAttackB),
    QF_ROUTINE_ENTRY(FighterKind46::TryStartTimer1Move),
    QF_ROUTINE_ENTRY(FighterKind46::TryStartTimer2Or3Move),
    QF_ROUTINE_ENTRY(FighterKind46::StepRenewedAttack),
});
// Catches a line lost or added, but not one replaced by another.
static_assert(kKind46Routines.size() == 16);

// The routines above and the five starts: the kind's twenty-one.
inline constexpr auto kKind46Functions =
    rex::JoinFunctionLists(kKind46Routines, KindStartEntries<kKind46Starts>());
// 16 routines and 5 starts; a new start row must raise this count too.
static_assert(kKind46Functions.size() == 21);

// Kept by hand apart from the function lists: a class can have its routines listed above and still
// lack its table here.
inline constexpr auto kKind46ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind46Class,
    &kControllerKind35Class,
});

}  // namespace qf
