// Function-table entries of the common action and controller routines built so far.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "world/actions/fighter_queries.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

inline constexpr auto kActionsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8246B0E0, FighterActionIn96To159),
    QF_ENTRY(0x8246C588, FighterController::RollDifficultyChance),
    QF_ENTRY(0x824782B8, FighterController::RandomInputStepB),
    QF_ENTRY(0x824783E0, FighterController::RandomInputStep),
    QF_ENTRY(0x82478778, FighterController::CountTeamOnSameLane),
});

}  // namespace qf
