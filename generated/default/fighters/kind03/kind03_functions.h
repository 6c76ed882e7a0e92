// Function-table entries of the kind-3 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind03/fighter_kind03.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kKind03Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind03::Init),
    QF_ROUTINE_ENTRY(FighterKind03::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind03::ResetControlState),
    QF_ROUTINE_ENTRY(ControllerKind04::Construct),
    QF_ROUTINE_ENTRY(FighterKind03::Construct),
    QF_ROUTINE_ENTRY(FighterKind03::UpdateDebrisBurst),
    QF_ROUTINE_ENTRY(FighterKind03::UpdateAirChain),
    QF_ROUTINE_ENTRY(FighterKind03::UpdateFollowUpCountdown),
    QF_ROUTINE_ENTRY(FighterKind03::UpdateChargedShot),
    QF_ROUTINE_ENTRY(FighterKind03::UpdateChargedBeam),
    QF_ROUTINE_ENTRY(FighterKind03::TriggerTimer0FollowUp),
});

// The routines above and the two starts at their own addresses.
inline constexpr auto kKind03Functions =
    rex::JoinFunctionLists(kKind03Routines, KindStartEntries<kKind03AddressStarts>());

inline constexpr auto kKind03ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind03Class,
    &kControllerKind04Class,
});

}  // namespace qf
