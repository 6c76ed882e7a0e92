// Function-table entries and class tables of the front-end scenes 4 (fighter choice) and 7
// (fighter selection).
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/fighter_select/fighter_choice.h"
#include "scenes/fighter_select/fighter_selection.h"

namespace qf {

inline constexpr auto kFighterSelectFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Scene4::Create),
    QF_ROUTINE_ENTRY(Scene7::Create),
});

inline constexpr auto kFighterSelectClassTables = std::to_array<const rex::ClassTable*>({
    &kScene4Class,
    &kChoicePanelClass,
    &kScene7Class,
    &kSelectionPanelClass,
    &kFighterGridCellClass,
    &kReadyBannerClass,
    &kCursorMarkerClass,
});

}  // namespace qf
