// Function-table entries of the kind-0 fighter class, kind 24's class on it and their controller
// class.
#pragma once

#include <array>

#include "fighters/kind00/fighter_kind00.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Pairs the routines with their guest addresses. DispatchCommand takes the raw context instead of
// typed arguments and has its address in a separate constant, so it needs the raw form of entry.
// The six starts are left out because their rows carry their own addresses and are joined on
// below.
inline constexpr auto kKind00Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind00::Init),
    QF_RAW_ENTRY(FighterKind00::DispatchCommandAddress, FighterKind00::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind00::RunStepUntilDone),
    QF_ROUTINE_ENTRY(FighterKind00::PieceBurstTick),
    QF_ROUTINE_ENTRY(FighterKind00::ShotTick),
    QF_ROUTINE_ENTRY(FighterKind00::JumpTick),
    QF_ROUTINE_ENTRY(FighterKind00::PulseTick),
    QF_ROUTINE_ENTRY(FighterKind00::ArmSpecialWindow),
    QF_ROUTINE_ENTRY(FighterKind00::ConfigureWindows),
    QF_ROUTINE_ENTRY(FighterKind00::ResetLinkedControlState),
    QF_ROUTINE_ENTRY(ControllerKind01::Construct),
    QF_ROUTINE_ENTRY(FighterKind00::UpdateTimersOrLinked),
    QF_ROUTINE_ENTRY(FighterKind00::ReleaseSpecialMove),
    QF_ROUTINE_ENTRY(FighterKind00::Construct),
    QF_ROUTINE_ENTRY(FighterKind00::RunChargeRelease),
    QF_ROUTINE_ENTRY(ControllerKind01::Think),
    QF_ROUTINE_ENTRY(ControllerKind01::ChooseAttackA),
    QF_ROUTINE_ENTRY(ControllerKind01::ChooseAttackB),
    QF_ROUTINE_ENTRY(FighterKind24::Init),
    QF_ROUTINE_ENTRY(FighterKind24::Construct),
});
// Fourteen routines of kind 0, four of the controller and two of kind 24; the joined list has 26
// with the starts. Raise the count with a new entry.
static_assert(kKind00Routines.size() == 20);

// The routines above and the six starts at their own addresses.
inline constexpr auto kKind00Functions =
    rex::JoinFunctionLists(kKind00Routines, KindStartEntries<kKind00Starts>());

// Controller kind 22 shares its slot rows with kind 1 but has a table at another address, so it
// needs an entry of its own.
inline constexpr auto kKind00ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind00Class,
    &kFighterKind24Class,
    &kControllerKind01Class,
    &kControllerKind22Class,
    &kTimerVariantW4Class,
});

}  // namespace qf
