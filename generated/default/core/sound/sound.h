// The sound front-end, as the main loop drives it.
#pragma once

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;

void SoundInit(Guest g);
void SoundFrameUpdate(Guest g);
// Seeds the sprite-jitter generator at 0x82911D54 from the current date and time.
void SeedJitterRandomFromTime(Guest g);

}  // namespace qf
