// The collision system's global objects as the game-play scene's constructor resets them (their
// routines are not built yet). Main thread only.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

// Replaces the collision system's global object with a newly allocated, freshly constructed one.
void CollisionSystemReset(rex::Guest g);
// Releases the storage of the global box lists and sets them up empty again.
void CollisionBoxListsReset(rex::Guest g);

}  // namespace qf
