// Function-table entries and class tables of the leaderboard result screen (scene 20).
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/leaderboard_result/scene20.h"

namespace qf {

inline constexpr auto kLeaderboardResultFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Scene20::Create),
});

inline constexpr auto kLeaderboardResultClassTables = std::to_array<const rex::ClassTable*>({
    &kScene20Class,
});

}  // namespace qf
