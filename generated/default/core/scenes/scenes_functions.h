// Function-table entries of the scene framework: the routines that guest data or guest code
// reaches by address.
#pragma once

#include <array>

#include "core/scenes/scene.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kScenesFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x824891C0, Scene::Construct),   QF_ENTRY(0x82489230, Scene::Destruct),
    QF_ENTRY(0x82489318, GetCurrentScene),    QF_ENTRY(0x82489328, Scene::Destroy),
    QF_ENTRY(0x8248A698, UpdateCurrentScene), QF_ENTRY(0x8248A6F0, SceneSwitch),
    QF_ENTRY(0x824892D0, EnterScene1),        QF_ENTRY(0x82489390, EnterScene2),
    QF_ENTRY(0x82489418, EnterScene3),        QF_ENTRY(0x82489660, EnterScene4),
    QF_ENTRY(0x824897C0, EnterScene5Or6),     QF_ENTRY(0x824898A8, EnterScene7),
    QF_ENTRY(0x824899E8, EnterScene8),        QF_ENTRY(0x82489D80, EnterScene9),
    QF_ENTRY(0x82489F38, EnterScene10),       QF_ENTRY(0x8248A030, EnterScene11),
    QF_ENTRY(0x8248A130, EnterScene12),       QF_ENTRY(0x8248A1D8, EnterScene13),
    QF_ENTRY(0x8248A258, EnterScene14),       QF_ENTRY(0x8248A2E0, EnterScene15Or16),
    QF_ENTRY(0x8248A3A8, EnterScene17),       QF_ENTRY(0x8248A480, EnterScene18Or19),
    QF_ENTRY(0x8248A568, EnterScene20),       QF_ENTRY(0x82489270, StartScenes),
    QF_ENTRY(0x8248A9B0, SceneTransition),
});

}  // namespace qf
