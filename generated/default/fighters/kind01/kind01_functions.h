// Function-table entries of the kind-1 fighter class, kind 13's class on it and their controller
// class.
#pragma once

#include <array>

#include "fighters/kind01/controller_kind02.h"
#include "fighters/kind01/fighter_kind01.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers this fighter family's routines and class tables into arrays fixed at compile time. Most
// routines are listed by name alone, while the three raw entries pair an address constant with the
// function by hand, so both arguments must refer to the same routine. The joined list further down
// starts with this array and appends rows expanded from the start, constructor and init tables, so
// those routines are not repeated here. The class tables stay in a list of their own because they
// are pointers to tables, not function records.
inline constexpr auto kKind01Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind01::Init),
    QF_RAW_ENTRY(FighterKind01::DispatchCommandAddress, FighterKind01::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateDropAndLand),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateAttack22AtFrame3),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateBurstAtFrame18),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateArcToLanding),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateFallUntilGround),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateUntilContact),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateDiveAndRebound),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateCountdownFollowUp),
    QF_RAW_ENTRY(FighterKind01::StartSequence170Address, FighterKind01::StartSequence170),
    QF_RAW_ENTRY(FighterKind01::ForwardSlot74Or76Address, FighterKind01::ForwardSlot74Or76),
    QF_ROUTINE_ENTRY(FighterKind01::ConfigureTimers),
    QF_ROUTINE_ENTRY(FighterKind01::Reset),
    QF_ROUTINE_ENTRY(ControllerKind02::Construct),
    QF_ROUTINE_ENTRY(ControllerKind02::StepState),
    QF_ROUTINE_ENTRY(ControllerKind02::Think),
    QF_ROUTINE_ENTRY(FighterKind01::Construct),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateFanVolley),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateNarrowFanVolley),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateSpiralVolley),
    QF_ROUTINE_ENTRY(FighterKind01::ArmSpecialWindow),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateTimersOrLinked),
    QF_ROUTINE_ENTRY(FighterKind01::ReleaseSpecialMove),
    QF_ROUTINE_ENTRY(FighterKind01::ReleaseSpecialMoveB),
    QF_ROUTINE_ENTRY(FighterKind01::ReleaseSpecialMoveC),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateDoubleBlast),
    QF_ROUTINE_ENTRY(FighterKind01::UpdateChargedBlast),
    QF_ROUTINE_ENTRY(ControllerKind02::ThinkA),
    QF_ROUTINE_ENTRY(ControllerKind02::ThinkB),
});

// The routines above, the twenty starts and kind 13's constructor and init at their own
// addresses.
inline constexpr auto kKind01Functions = rex::JoinFunctionLists(
    kKind01Routines, KindStartEntries<kKind01Starts>(), KindStartEntries<kKind01GaugeStarts>(),
    rex::RowEntries<KindConstruct, kKind13Constructors>(),
    rex::RowEntries<KindInit, kKind13Inits>());

// Holds addresses, not copies, so each table named here must have static storage for the array to
// stay a constant expression. The list spans both fighter kinds, the controller and a timer
// variant.
inline constexpr auto kKind01ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind01Class,
    &kControllerKind02Class,
    &kTimerVariantHClass,
    &kFighterKind13Class,
});

}  // namespace qf
