// Routines of other subsystems that the records call. Each is reached by its guest address through
// the indirect-call path, so that it answers as soon as its owner registers it; until then the
// call is logged once as not built and answers 0.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf::records_calls {

using rex::Guest;
using rex::GuestAddr;

// Queues the award {kind, id} (kinds 0, 1 and 2) for the signed-in user of the active pad; 1 when
// queued.
uint32_t QueueAward(Guest g, uint32_t kind, uint32_t id);
// Stores a sound category's level and applies it to the engine when the sound front-end is ready.
void SetSoundCategoryLevel(Guest g, uint32_t category, float level);

}  // namespace qf::records_calls
