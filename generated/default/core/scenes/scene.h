// The scene framework, as the main loop drives it.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;

void StartScenes(Guest g);
void SceneTransition(Guest g);
void UpdateCurrentScene(Guest g);

}  // namespace qf
