// Function-table entries of the scene framework: the routines that guest data or guest code
// reaches by address.
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr auto kScenesRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(Scene::Construct),
    QF_ROUTINE_ENTRY(Scene::Destruct),
    QF_ROUTINE_ENTRY(GetCurrentScene),
    QF_ROUTINE_ENTRY(UpdateCurrentScene),
    QF_ROUTINE_ENTRY(SceneSwitch),
    QF_ROUTINE_ENTRY(StartScenes),
    QF_ROUTINE_ENTRY(SceneTransition),
});

// The scene base class's deleting destructor: rows {address, destructor}.
inline constexpr DeletingDestructorOf kSceneDeletingDestructors[] = {
    {0x82489328, &Scene::Destruct},
};

inline constexpr auto kScenesFunctions =
    rex::JoinFunctionLists(kScenesRoutines, rex::RowEntries<SceneEnter, kSceneSwitchRows>(),
                           rex::RowEntries<DeletingDestructorRow, kSceneDeletingDestructors>());

inline constexpr auto kScenesClassTables = std::to_array<const rex::ClassTable*>({
    &kSceneClass,
});

}  // namespace qf
