// Function-table entries of the reactions to hits: the dispatch of the reaction code, the flight,
// the escapes and the three families of reaction starts.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/reactions/mash_escapes.h"
#include "world/reactions/reaction_starts.h"

namespace qf {

inline constexpr auto kReactionsRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Fighter::DispatchReactionCode),
    QF_ROUTINE_ENTRY(Fighter::StepKnockbackFlight),
    QF_ROUTINE_ENTRY(Fighter::StepMashEscapeGround),
});

inline constexpr auto kReactionsFunctions =
    rex::JoinFunctionLists(kReactionsRoutines, rex::RowEntries<AirMashEscape, kAirMashRows>(),
                           rex::RowEntries<ReactionStart, kReactionStartRows>(),
                           rex::RowEntries<ReactionStart, kFloorImpactRows>(),
                           rex::RowEntries<LaunchStart, kLaunchRows>());
static_assert(kReactionsFunctions.size() == 42);

}  // namespace qf
