// Function-table entries of the kind-26 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind26/fighter_kind26.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// The array takes its length from its rows, 21 here, and the four row lists joined to it below
// bring the other 12 of the asserted 33, so adding or dropping a row means changing that number
// too. A routine entry needs just the routine, while the two raw entries, DispatchCommand and
// DoNothing, are each given their address as well.
inline constexpr auto kKind26Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_RAW_ENTRY(FighterKind26::DispatchCommandAddress, FighterKind26::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind26::RequestMove),
    QF_ROUTINE_ENTRY(FighterKind26::StepSpritePage),
    QF_RAW_ENTRY(FighterKind26::DoNothingAddress, FighterKind26::DoNothing),
    QF_ROUTINE_ENTRY(FighterKind26::ConfigureSequences),
    QF_ROUTINE_ENTRY(FighterKind26::ResetMembers),
    QF_ROUTINE_ENTRY(FighterKind26::StepEmitterAttack),
    QF_ROUTINE_ENTRY(FighterKind26::EmitterActionStep),
    QF_ROUTINE_ENTRY(FighterKind26::UpdateLoopSound),
    QF_ROUTINE_ENTRY(FighterKind26::HandleJumpCommand),
    QF_ROUTINE_ENTRY(FighterKind26::UpdateFrame),
    QF_ROUTINE_ENTRY(FighterKind26::TryStartSpecialMove),
    QF_ROUTINE_ENTRY(FighterKind26::TryStartSpecialMoveFromCommand26),
    QF_ROUTINE_ENTRY(FighterKind26::StepStreamAttack),
    QF_ROUTINE_ENTRY(FighterKind26::StepLaunchAttack),
    QF_ROUTINE_ENTRY(FighterKind26::StepTwinBurstAttack),
    QF_ROUTINE_ENTRY(FighterKind26::StepChargeAttack),
    QF_ROUTINE_ENTRY(ControllerKind31::Think),
    QF_ROUTINE_ENTRY(ControllerKind31::ChooseGroundMove),
    QF_ROUTINE_ENTRY(ControllerKind31::ChooseMove),
    QF_ROUTINE_ENTRY(ControllerKind31::HoverAndChooseMove),
});

// The routines above, the constructors, the init, the starts and the constants at their own
// addresses.
inline constexpr auto kKind26Functions = rex::JoinFunctionLists(
    kKind26Routines, rex::RowEntries<KindConstruct, kKind26Constructors>(),
    rex::RowEntries<KindInit, kKind26Inits>(), KindStartEntries<kKind26Starts>(),
    rex::RowEntries<KindLeaf, kKind26Leaves>());
// Thirty-three: the class's and its controller's routines, starts and constants.
static_assert(kKind26Functions.size() == 33);

// These are pointers to the class tables, not copies, one for each of the two classes whose
// routines stand above. The asserted count covers functions only, so a table left out here would
// not trip it.
inline constexpr auto kKind26ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind26Class,
    &kControllerKind31Class,
});

}  // namespace qf
