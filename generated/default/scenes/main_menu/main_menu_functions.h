// Function-table entries and class tables of the front-end scenes 2 (logo screen) and 3 (title
// screen and main menu).
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/main_menu/logo_screen.h"
#include "scenes/main_menu/main_menu_scene.h"

namespace qf {

inline constexpr auto kMainMenuFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Scene2::Create),
    QF_ROUTINE_ENTRY(Scene3::Create),
    QF_ROUTINE_ENTRY(AdvanceSceneStateWhenWorkersIdle),
});

inline constexpr auto kMainMenuClassTables = std::to_array<const rex::ClassTable*>({
    &kScene2Class,
    &kScene3Class,
    &kMainMenuPadMenuAClass,
    &kMainMenuPadMenuBClass,
    &kMainMenuListMap8Class,
    &kMainMenuGameOptionsClass,
    &kMainMenuLevelSettingsClass,
    &kMainMenuTextRollClass,
});

}  // namespace qf
