// The scene framework, as the main loop drives it.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The Handle of the current scene.
inline constexpr GuestAddr kCurrentSceneHandle = 0x829B2190;

void StartScenes(Guest g);
void SceneTransition(Guest g);
void UpdateCurrentScene(Guest g);

}  // namespace qf
