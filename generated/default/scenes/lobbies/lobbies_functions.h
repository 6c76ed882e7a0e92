// Function-table entries and class tables of the lobby scenes 15 to 19.
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/lobbies/lobby_steps.h"
#include "scenes/lobbies/scene15or16.h"
#include "scenes/lobbies/scene17.h"
#include "scenes/lobbies/scene18or19.h"

namespace qf {

// Lists, as compile-time constants, what the lobbies offer for registration: a function record for
// each scene's creation routine, and the addresses of the class tables.
inline constexpr auto kLobbiesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Scene15Or16::Create),
    QF_ROUTINE_ENTRY(Scene17::Create),
    QF_ROUTINE_ENTRY(Scene18Or19::Create),
});

// One entry more than the routines above: the status panel has a class table but no creation
// routine.
inline constexpr auto kLobbiesClassTables = std::to_array<const rex::ClassTable*>({
    &kScene15Or16Class,
    &kScene17Class,
    &kScene18Or19Class,
    &kLobbyStatusPanelClass,
});

}  // namespace qf
