// Function-table entries of the kind-30 fighter class and its controller class.
#pragma once

#include <array>

#include "fighters/kind30/fighter_kind30.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Registers the routines that are reached by an address of their own. The start operations, four
// of the five command handlers and the follow-up routine have none, so they are answered through
// the slot rows of kFighterKind30Class instead. kKind30Functions then adds kind 31's init, whose
// entry is generated from its row.
inline constexpr auto kKind30Routines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterKind30::Init),
    QF_ROUTINE_ENTRY(FighterKind30::DispatchCommand),
    QF_ROUTINE_ENTRY(ControllerKind12::Construct),
    QF_ROUTINE_ENTRY(FighterKind30::Construct),
    QF_ROUTINE_ENTRY(FighterKind30::RequestInputSequence),
    QF_ROUTINE_ENTRY(FighterKind30::StepSequences),
    QF_ROUTINE_ENTRY(ControllerKind12::Decide),
    QF_ROUTINE_ENTRY(ControllerKind12::DecideB),
    QF_ROUTINE_ENTRY(FighterKind30::UpdateStrikeB),
    QF_ROUTINE_ENTRY(FighterKind30::Reset),
    QF_ROUTINE_ENTRY(FighterKind30::PlayFrameHitSounds),
    QF_ROUTINE_ENTRY(FighterKind31::Construct),
});

// The routines above and kind 31's init at its own address.
inline constexpr auto kKind30Functions =
    rex::JoinFunctionLists(kKind30Routines, rex::RowEntries<KindInit, kKind31Inits>());

// Kind 31 has its own entry because its table replaces the init; the timer variant's entry gives a
// name and an image address but no rows.
inline constexpr auto kKind30ClassTables = std::to_array<const rex::ClassTable*>({
    &kFighterKind30Class,
    &kFighterKind31Class,
    &kControllerKind12Class,
    &kTimerVariantGClass,
});

}  // namespace qf
