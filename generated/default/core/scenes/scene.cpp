#include "quillfang_pch.h"

#include "core/scenes/scene.h"

namespace qf {

QF_PLACEHOLDER(void, StartScenes, Guest g)
QF_PLACEHOLDER(void, SceneTransition, Guest g)
QF_PLACEHOLDER(void, UpdateCurrentScene, Guest g)
QF_PLACEHOLDER(GuestAddr, GetCurrentGamePlayScene, Guest g)

}  // namespace qf
