// Function-table entries of the common action and controller routines built so far.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/actions/fighter_queries.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

inline constexpr auto kActionsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(FighterActionIn96To159),
    QF_ROUTINE_ENTRY(FighterController::RollDifficultyChance),
    QF_ROUTINE_ENTRY(FighterController::RandomInputStepB),
    QF_ROUTINE_ENTRY(FighterController::RandomInputStep),
    QF_ROUTINE_ENTRY(FighterController::CountTeamOnSameLane),
});

}  // namespace qf
