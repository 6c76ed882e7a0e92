// Function-table entries of the class of fighter kinds 9 and 56 and of its controller class.
#pragma once

#include <array>

#include "fighters/kind09/fighter_kind09.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Lists, as compile-time data, the routines of two classes with the addresses they are registered
// under. A plain entry takes its address from the routine's own declaration, while the two raw
// entries name an address constant beside the function. The list is then joined with the entries
// made from the rows of kKind09Starts and kKind09Leaves, which need no line of their own here. A
// separate list points at the two class tables.
inline constexpr auto kKind09Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind09::Init),
    QF_ROUTINE_ENTRY(FighterKind09::RunFrame),
    QF_RAW_ENTRY(FighterKind09::DispatchCommandAddress, FighterKind09::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind09::ExitBurstFrame),
    QF_ROUTINE_ENTRY(FighterKind09::FlashHighFrame),
    QF_ROUTINE_ENTRY(FighterKind09::SparkPairFrameA),
    QF_ROUTINE_ENTRY(FighterKind09::FlashLowFrame),
    QF_ROUTINE_ENTRY(FighterKind09::ShotFrame),
    QF_ROUTINE_ENTRY(FighterKind09::SparkPairFrameB),
    QF_ROUTINE_ENTRY(FighterKind09::AirFlashFrame),
    QF_ROUTINE_ENTRY(FighterKind09::HoverTrailFrame),
    QF_ROUTINE_ENTRY(FighterKind09::DashTrailFrame),
    QF_ROUTINE_ENTRY(FighterKind09::PhasedDashFrame),
    QF_ROUTINE_ENTRY(FighterKind09::TrailJumpFrame),
    QF_ROUTINE_ENTRY(FighterKind09::LauncherFrame),
    QF_ROUTINE_ENTRY(FighterKind09::GetRiseSpeed),
    QF_ROUTINE_ENTRY(FighterKind09::OnSequenceEvent),
    QF_ROUTINE_ENTRY(FighterKind09::SetSequenceKinds),
    QF_ROUTINE_ENTRY(FighterKind09::ResetControlAndSequences),
    QF_ROUTINE_ENTRY(ControllerKind34::Construct),
    QF_ROUTINE_ENTRY(FighterKind09::Construct),
    QF_ROUTINE_ENTRY(FighterKind09::BurstAndLandFrame),
    QF_ROUTINE_ENTRY(FighterKind09::FanShotFrame),
    QF_ROUTINE_ENTRY(FighterKind09::SlideTrailFrame),
    QF_ROUTINE_ENTRY(FighterKind09::SteamAndFallFrame),
    QF_ROUTINE_ENTRY(FighterKind09::PillarFrame),
    QF_ROUTINE_ENTRY(FighterKind09::StartCommand36),
    QF_ROUTINE_ENTRY(FighterKind09::StepSequenceTimers),
    QF_RAW_ENTRY(FighterKind09::ReadDashInputsAddress, FighterKind09::ReadDashInputs),
    QF_ROUTINE_ENTRY(FighterKind09::FireReadyTimers),
    QF_ROUTINE_ENTRY(FighterKind09::FireAirTimer0),
    QF_ROUTINE_ENTRY(FighterKind09::FireTimer4),
    QF_ROUTINE_ENTRY(ControllerKind34::DecideMoveA),
    QF_ROUTINE_ENTRY(ControllerKind34::DecideMoveB),
});
// Catches a line dropped or added by accident: without the count, a routine left out would still
// compile and simply be absent from kKind09Functions. Change the number together with the list.
static_assert(kKind09Routines.size() == 34);

// The routines above, the seventeen starts and the three constant leaves at their own addresses.
inline constexpr auto kKind09Functions = rex::JoinFunctionLists(
    kKind09Routines, KindStartEntries<kKind09Starts>(), rex::RowEntries<KindLeaf, kKind09Leaves>());

// The array keeps addresses, not copies, so a table added here must be an object with static
// storage, or the constexpr initialiser does not compile.
inline constexpr auto kKind09ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind09Class,
    &kControllerKind34Class,
});

}  // namespace qf
