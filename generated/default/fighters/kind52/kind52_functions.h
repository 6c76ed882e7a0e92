// Function-table entries of the kind-52 fighter class and its controller class. The constructor
// joins them with the kind's initialisation method.
#pragma once

#include <array>

#include "fighters/kind52/fighter_kind52.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// QF_ROUTINE_ENTRY takes a routine's name alone, while QF_RAW_ENTRY is given the address and the
// function separately, as for the three forwarders and DispatchCommand. The array takes its length
// from the list, so a new entry needs no count changed.
inline constexpr auto kKind52Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(ControllerKind43::Construct),
    QF_ROUTINE_ENTRY(ControllerKind43::DecideMoveA),
    QF_ROUTINE_ENTRY(ControllerKind43::DecideMoveB),
    QF_ROUTINE_ENTRY(FighterKind52::ResetMembers),
    QF_ROUTINE_ENTRY(FighterKind52::TryStartSpecialMoveB),
    QF_RAW_ENTRY(FighterKind52::ForwardToSlot77Address, FighterKind52::ForwardToSlot77),
    QF_RAW_ENTRY(FighterKind52::ForwardToSlot74Address, FighterKind52::ForwardToSlot74),
    QF_RAW_ENTRY(FighterKind52::ForwardToSlot81Address, FighterKind52::ForwardToSlot81),
    QF_ROUTINE_ENTRY(FighterKind52::StepSteeredFlight),
    QF_ROUTINE_ENTRY(FighterKind52::StepJumpLanding),
    QF_ROUTINE_ENTRY(FighterKind52::StepTwoStageAttack),
    QF_ROUTINE_ENTRY(FighterKind52::StepTransformIntoKind53),
    QF_RAW_ENTRY(FighterKind52::DispatchCommandAddress, FighterKind52::DispatchCommand),
    QF_ROUTINE_ENTRY(FighterKind52::OnSequenceEvent),
    QF_ROUTINE_ENTRY(FighterKind52::StepSequenceMembers),
    QF_ROUTINE_ENTRY(FighterKind52::TryGroundSpecial),
    QF_ROUTINE_ENTRY(FighterKind52::TryAirSpecial),
    QF_ROUTINE_ENTRY(FighterKind52::SetSequenceKinds),
    QF_ROUTINE_ENTRY(FighterKind52::UpdateChargeBurst),
    QF_ROUTINE_ENTRY(FighterKind52::UpdateStraightMove),
    QF_ROUTINE_ENTRY(FighterKind52::UpdateArcMove),
    QF_ROUTINE_ENTRY(FighterKind52::UpdateArcAndLanding),
    QF_ROUTINE_ENTRY(FighterKind52::Construct),
});

// Joined at compile time from the list above and four row tables. A routine described by a row
// gets its entry from that table, so it needs no line in the list.
inline constexpr auto kKind52Functions = rex::JoinFunctionLists(
    kKind52Routines, rex::RowEntries<KindInit, kKind52Inits>(), KindStartEntries<kKind52Starts>(),
    KindStartEntries<kKind52ActionStarts>(), rex::RowEntries<KindLeaf, kKind52Leaves>());

// Holds the tables' addresses, not copies. The controller is numbered 43 rather than 52; its table
// stands here beside its three routines in the list above.
inline constexpr auto kKind52ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind52Class,
    &kControllerKind43Class,
});

}  // namespace qf
