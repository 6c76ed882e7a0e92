// Function-table entries and class tables of the fighter setup screen (scenes 5 and 6).
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/fighter_setup/fighter_setup_panel.h"
#include "scenes/fighter_setup/scene5or6.h"

namespace qf {

inline constexpr auto kFighterSetupFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Scene5Or6::Create),
});

inline constexpr auto kFighterSetupClassTables = std::to_array<const rex::ClassTable*>({
    &kScene5Or6Class,
    &kFighterSetupPanelClass,
});

}  // namespace qf
