// Function-table entries of the kind-5 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind05/controller_kind40.h"
#include "fighters/kind05/fighter_kind05.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers the routines of the kind-5 fighter and its controller as compile-time records for the
// guest function table. The rows written out by hand cover routines with a body of their own,
// while the starts described by kKind05Starts get generated entries that the join appends.
// DispatchCommand passes its address beside the function, unlike its neighbours, which are given
// by name alone. The class tables form a separate list, and the size checks stop the build when a
// list changes length unnoticed.
inline constexpr auto kKind05Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind05::Init),
    QF_RAW_ENTRY(FighterKind05::DispatchCommandAddress, FighterKind05::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind05::RunCommandLoop),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateAirborneSteering),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateCountdownFollowUp),
    QF_ROUTINE_ENTRY(FighterKind05::StartCommand2OrSlot78),
    QF_ROUTINE_ENTRY(FighterKind05::StartCommand37),
    QF_ROUTINE_ENTRY(FighterKind05::StartCommand41),
    QF_ROUTINE_ENTRY(FighterKind05::StartCommand45To47),
    QF_ROUTINE_ENTRY(FighterKind05::StartCommand49To51),
    QF_ROUTINE_ENTRY(FighterKind05::ConfigureTimers),
    QF_ROUTINE_ENTRY(FighterKind05::Reset),
    QF_ROUTINE_ENTRY(FighterKind05::StepGuardOrIdleVariant),
    QF_ROUTINE_ENTRY(ControllerKind40::Construct),
    QF_ROUTINE_ENTRY(FighterKind05::Construct),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateSparkFan),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateGroundShot),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateAirSpray),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateAirShot),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateRisingSpin),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateLeapStrike),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateAfterImageSpecial),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateProjectileFan),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateGaugeARefill),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateTrailStrike),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateSkyDrops),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateGroundDrops),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateDropLauncher),
    QF_ROUTINE_ENTRY(FighterKind05::StartCommand48),
    QF_ROUTINE_ENTRY(FighterKind05::ResetSequenceCounter),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateTimersOrLinked),
    QF_ROUTINE_ENTRY(FighterKind05::CheckEarlySequences),
    QF_ROUTINE_ENTRY(FighterKind05::CheckFirstSequenceOnce),
    QF_ROUTINE_ENTRY(FighterKind05::CheckLateSequences),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateLoopedStrike),
    QF_ROUTINE_ENTRY(FighterKind05::UpdateGaugeAWave),
    QF_ROUTINE_ENTRY(ControllerKind40::ThinkButton200),
    QF_ROUTINE_ENTRY(ControllerKind40::ThinkButton400),
});
// A routine added or dropped above changes this count and the total below together: 38 rows here
// and 10 generated starts make 48.
static_assert(kKind05Routines.size() == 38);

// The routines above and the ten starts that are rows alone: the kind's forty-eight.
inline constexpr auto kKind05Functions =
    rex::JoinFunctionLists(kKind05Routines, KindStartEntries<kKind05Starts>());
// With the 38 rows fixed above, this check catches a change in the number of generated start
// entries.
static_assert(kKind05Functions.size() == 48);

// The list holds pointers, so both class objects need static storage for this to remain a constant
// expression.
inline constexpr auto kKind05ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind05Class,
    &kControllerKind40Class,
});

}  // namespace qf
