// The scene framework, as the main loop drives it.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

void StartScenes(Guest g);
void SceneTransition(Guest g);
void UpdateCurrentScene(Guest g);
// The current scene as the game-play scene, or 0 when there is none.
GuestAddr GetCurrentGamePlayScene(Guest g);

}  // namespace qf
