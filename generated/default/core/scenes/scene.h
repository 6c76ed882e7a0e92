// The scene framework, as the main loop drives it.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;

// The current and the requested scene id, committed by the scene switch (StateLatch).
inline constexpr rex::GuestAddr kSceneSwitchLatch = 0x829B2184;

void StartScenes(Guest g);
void SceneTransition(Guest g);
void UpdateCurrentScene(Guest g);

// Guest 0x82495440: the empty constructor of members that need no start state; returns at once,
// whatever object it is handed.
void EmptyFunction(Guest g);

}  // namespace qf
