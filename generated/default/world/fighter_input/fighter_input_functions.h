// Function-table entries of the fighters' input step, input decisions and follow-ups.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"

namespace qf {

// Gathers the Fighter routines of input reading, action choice and follow-ups into one
// compile-time array of function records, one entry macro per routine. The input step refreshes
// the words that the choosing routines test, while the follow-up routines work from request bits
// and action windows. std::to_array takes the length from the list, so a new routine needs one
// more line and no count.
inline constexpr auto kFighterInputFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Fighter::ClearFollowUpRequests),
    QF_ROUTINE_ENTRY(Fighter::ResetSequenceCounter),
    QF_ROUTINE_ENTRY(Fighter::SetSequence4And5Mode8),
    QF_ROUTINE_ENTRY(Fighter::ProcessFollowUpRequests),
    QF_ROUTINE_ENTRY(Fighter::TryGroundFollowUp),
    QF_ROUTINE_ENTRY(Fighter::TryAirFollowUp),
    QF_ROUTINE_ENTRY(Fighter::UpdateTimersOrLinked),
    QF_ROUTINE_ENTRY(Fighter::ResetLinkedControlState),
    QF_ROUTINE_ENTRY(Fighter::ChooseGroundActionFromInput),
    QF_ROUTINE_ENTRY(Fighter::ChooseAirActionFromInput),
    QF_ROUTINE_ENTRY(Fighter::ChooseMoveFromInput),
    QF_ROUTINE_ENTRY(Fighter::ChooseChainAttackFromInput),
    QF_ROUTINE_ENTRY(Fighter::ChooseReactionButtonAction),
    QF_ROUTINE_ENTRY(Fighter::ChooseReactionSpecialFromInput),
    QF_ROUTINE_ENTRY(Fighter::ChooseUpActionInWindow),
    QF_ROUTINE_ENTRY(Fighter::ChooseSpecialInWindow),
    QF_ROUTINE_ENTRY(Fighter::TryRepelBurstFromInput),
});

}  // namespace qf
